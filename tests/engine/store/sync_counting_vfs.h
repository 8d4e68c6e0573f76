#pragma once
// A file system layer over SQLite's default one that counts the syncs it is asked for, on the
// calling thread and in all: so a test can tell whether a store write waited for the disk on the
// thread that made it. Installed as the default while it lives.

#include <sqlite3.h>

#include <atomic>

namespace sp::testing {

class SyncCountingVfs {
public:
    SyncCountingVfs();
    ~SyncCountingVfs();
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    bool installed() const { return installed_; }
    // Syncs asked for on this thread since the last reset, and on every thread.
    static int syncs_here();
    static int syncs_anywhere() { return anywhere_; }
    static void reset_here();

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the default layer's file, placed right after
    };
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out_flags);
    static int sync(sqlite3_file* f, int flags);
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static const sqlite3_io_methods kMethods;
    static inline std::atomic<int> anywhere_{0};

    sqlite3_vfs vfs_{};
    sqlite3_vfs* base_ = nullptr;
    bool installed_ = false;
};

}  // namespace sp::testing
