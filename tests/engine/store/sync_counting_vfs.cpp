/*
 * Puts a thin wrapper around each file that SQLite opens, so that sync requests can be counted on
 * their way to the real file. The constructor copies the default layer, replaces its open call and
 * registers the copy as the default. Each later open builds a wrapper with the real file behind
 * it, and SQLite then calls through the wrapper's method table. The sync entry counts before it
 * forwards, and the others only forward. Connections opened through the layer must be closed
 * before it is destroyed, because they keep using it.
 */
#include "tests/engine/store/sync_counting_vfs.h"

namespace sp::testing {

namespace {
// One counter for each thread, so syncs made by a background thread do not show up in the count of
// the thread that made the write.
thread_local int t_syncs = 0;
// Kept outside the object because open() is a static callback that has no instance to ask.
sqlite3_vfs* g_base = nullptr;
}  // namespace

int SyncCountingVfs::syncs_here() { return t_syncs; }
// Resets the calling thread's count only. The total over all threads keeps growing, so a test has
// to compare it before and after.
void SyncCountingVfs::reset_here() { t_syncs = 0; }

int SyncCountingVfs::sync(sqlite3_file* f, int flags) {
    // Counted before the call is passed on, so a sync that fails is counted as well.
    ++t_syncs;
    ++anywhere_;
    return real(f)->pMethods->xSync(real(f), flags);
}

// Everything else goes straight to the default layer's file.
const sqlite3_io_methods SyncCountingVfs::kMethods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), buf, n, at); },
    [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) { return real(f)->pMethods->xWrite(real(f), buf, n, at); },
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    &SyncCountingVfs::sync,
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); },
    [](sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); },
};

int SyncCountingVfs::open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    File* f = reinterpret_cast<File*>(file);
    // SQLite hands over one block of szOsFile bytes. The wrapper takes the front, and the default
    // layer's file starts right behind it.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    int rc = g_base->xOpen(g_base, name, f->real, flags, out_flags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the real
    // file's pointer closes it exactly when it needs closing and never calls through a null table.
    f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
    return rc;
}

SyncCountingVfs::SyncCountingVfs() : base_(sqlite3_vfs_find(nullptr)) {
    // The default layer's files speak version 3 (memory-mapped reads, shared memory); a layer that
    // does not cannot be stood in for.
    if (!base_ || base_->iVersion < 3) return;
    // Set before registering, since an open may arrive as soon as the layer is the default.
    g_base = base_;
    // The copy brings along the calls that are not about an open file, such as delete and path
    // lookup, so they run the default layer's own functions.
    vfs_ = *base_;
    // Room for both parts of the block that open() divides. With the wrapper's size alone, the
    // real file would run past the end.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    vfs_.zName = "sp-sync-counting";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &SyncCountingVfs::open;
    installed_ = sqlite3_vfs_register(&vfs_, 1) == SQLITE_OK;
}

SyncCountingVfs::~SyncCountingVfs() {
    if (installed_) sqlite3_vfs_unregister(&vfs_);
    // Registering a layer again with 1 makes it the default once more. This runs even if the
    // constructor stopped early, where it changes nothing.
    if (base_) sqlite3_vfs_register(base_, 1);
}

}  // namespace sp::testing
