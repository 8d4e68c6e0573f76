#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/core/text.h"
#include "engine/store/background_writer.h"
#include "engine/store/intent_journal.h"
#include "engine/store/sqlite_file.h"
#include "engine/store/value_table.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// A value too large for the journal waits for it to empty, then commits on its own; that and a
// save may take a slow disk's while.
constexpr std::chrono::milliseconds kDrainWait{10000};

}  // namespace

struct SqliteStore::Impl {
    fs::path file;
    // The file's identity, which its journal must name (0: the file has none).
    std::uint64_t store_id = 0;
    Options options;
    sqlite3* db;
    ValueTable values;
    store_file::Writer direct{db};
    // Null: every write commits on this connection, on the caller's thread.
    std::unique_ptr<IntentJournal> journal;
    std::unique_ptr<BackgroundWriter> writer;
    // The journal held writes the file would not take at open: writes stay in memory this run,
    // and the journal keeps them for the next.
    bool offline = false;
    // A full journal's wait already failed: later writes do not wait again until it has room.
    bool stalled = false;
    bool nudged = false;

    std::atomic<bool> failed{false};
    mutable std::mutex failure_mutex;
    std::string failure;

    Impl(sqlite3* d, fs::path f, const Options& o)
        : file(std::move(f)), options(o), db(d), values(" in '" + file.string() + "'") {}

    // A write that did not become durable: logged the first time, kept for the rest of the run.
    // Any thread may call it (the background writer does).
    void write_failed(const std::string& what) {
        std::lock_guard<std::mutex> lock(failure_mutex);
        if (failed) return;
        failure = "could not " + what + " in '" + file.string() + "'";
        failed = true;
        log::error("store: {}; progress from now on may not be saved", failure);
    }
    void write_failed(const Change& c, const std::string& why) {
        if (c.op == Change::Op::Clear) write_failed("clear the store (" + why + ")");
        else write_failed("write '" + escape_control(shorten_for_echo(c.key)) + "' (" + why + ")");
    }

    void open_journal();
    std::optional<std::size_t> replay();
    void write(const Change& c);
    void direct_write(const Change& c);
};

// Takes over the journal beside the file: what a killed run left in it goes into memory and the
// file before anything new is written.
void SqliteStore::Impl::open_journal() {
    std::string why;
    IntentJournal::Refusal refusal;
    const fs::path path = IntentJournal::path_for(file);
    journal = IntentJournal::open(path, why, refusal);
    // Records written for another store file (this one restored from a backup, or made anew where
    // the old one was deleted) would overwrite what this file holds. A journal that names no file
    // comes from an older game, whose journal could only be this file's: it is replayed once.
    if (journal && journal->store_id() != 0 && journal->store_id() != store_id) {
        journal.reset();
        refusal = IntentJournal::Refusal::Untrusted;
        why = "it was written for another store file";
    }
    if (!journal && refusal == IntentJournal::Refusal::Untrusted) {
        // Its records can be neither replayed in order nor left where a later run would put them
        // back over newer writes: kept aside, for whoever wants to look, and said so.
        fs::path aside = store_file::set_aside(path);
        if (aside.empty()) {
            journal.reset();
            offline = true;
            write_failed("use the journal '" + path.string() + "' (" + why + "), nor move it aside");
            return;
        }
        log::error("store: the journal '{}' cannot be trusted ({}); moved it to '{}': writes it may hold are not "
                   "applied",
                   path.string(), why, aside.string());
        journal = IntentJournal::open(path, why, refusal);
    }
    if (!journal) {
        log::warn("store: cannot keep a journal beside '{}' ({}); every write commits on the caller's thread",
                  file.string(), why);
        return;
    }
    // Every header written from now on names this file.
    journal->belongs_to(store_id);
    std::optional<std::size_t> replayed = replay();
    if (!replayed || *replayed > 0) return;
    // A write that changes nothing tells whether this file takes writes at all (a replay just
    // showed it does); one that cannot is written on the caller's thread, so each failure names
    // its key as it happens.
    if (!store_file::rewrite_version(db)) {
        log::warn("store: '{}' does not take writes ({}); every write commits on the caller's thread", file.string(),
                  sqlite3_errmsg(db));
        journal.reset();
        return;
    }
    journal->start_over(false);
}

// How many writes a stopped run left; none when the file would not take them (the store then
// stays offline).
std::optional<std::size_t> SqliteStore::Impl::replay() {
    // This one commit syncs, as the background writer's do: the journal is emptied right after.
    sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    bool applied = direct.begin();
    std::size_t count = journal->replay([&](const Change& c) {
        values.apply(c);
        applied = applied && direct.apply(c);
    });
    // The records are put on the disk before the file takes them, as the background writer does.
    if (count > 0) applied = applied && journal->sync_records() && direct.commit();
    const std::string why = sqlite3_errmsg(db);
    if (count == 0 || !applied) direct.rollback();
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (count == 0) return 0;
    if (!applied) {
        journal.reset();
        offline = true;
        write_failed("apply the " + std::to_string(count) + " writes the journal kept from the last run (" + why + ")");
        return std::nullopt;
    }
    // A header that does not reach the disk only means the same writes are replayed once more.
    journal->start_over(true);
    log::info("store: replayed {} writes a stopped run left in '{}'", count, journal->path().string());
    return count;
}

void SqliteStore::Impl::direct_write(const Change& c) {
    if (!direct.apply(c)) return write_failed(c, direct.error());
    if (writer) writer->committed_elsewhere();
    platform::persist_saved_files();
}

void SqliteStore::Impl::write(const Change& c) {
    values.apply(c);
    if (offline) return;
    if (!journal) return direct_write(c);
    IntentJournal::Append result = journal->append(c);
    if (result == IntentJournal::Append::Full && !stalled && writer && writer->settle(false, options.full_wait))
        result = journal->append(c);
    if (result == IntentJournal::Append::Done) {
        stalled = false;
        // Half full: the writer starts early, so a burst rarely finds the journal full.
        const bool half = journal->bytes_in_use() >= IntentJournal::kRingBytes / 2;
        if (half && !nudged && writer) writer->nudge();
        nudged = half;
        return;
    }
    if (result == IntentJournal::Append::TooLarge) {
        // Everything before it reaches the file first, so the file sees the writes in order.
        if (writer && writer->settle(false, kDrainWait)) return direct_write(c);
        return write_failed(c, "the journal could not be emptied before a large value");
    }
    stalled = true;
    write_failed(c, "the journal stayed full");
}

SqliteStore::~SqliteStore() {
    sqlite3* db = impl_->db;
    impl_->writer.reset();
    impl_.reset();
    // The last connection to close folds the log into the main file and syncs it.
    sqlite3_close(db);
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file, const Options& options) {
    using store_file::Verdict;
    store_file::Opened opened = store_file::open_checked(file);
    if (opened.verdict == Verdict::Bad) {
        fs::path aside = store_file::move_aside(file);
        if (aside.empty()) {
            log::error("store: '{}' is unreadable ({}) and could not be moved aside; keeping preferences in memory",
                       file.string(), opened.reason);
            return nullptr;
        }
        log::error("store: '{}' is corrupt or not a preference store ({}); moved it to '{}' and started from defaults",
                   file.string(), opened.reason, aside.string());
        opened = store_file::open_checked(file);
    }
    if (opened.verdict != Verdict::Ready) {
        log::error("store: cannot open '{}' for writing: {}", file.string(), opened.reason);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(opened.db, file, options);
    impl->store_id = opened.store_id;
    std::string why;
    if (!impl->direct.ok() || !store_file::load(opened.db, impl->values, why)) {
        log::error("store: cannot read the store in '{}': {}", file.string(),
                   why.empty() ? sqlite3_errmsg(opened.db) : why);
        impl.reset();
        sqlite3_close(opened.db);
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    // In the browser the files live in memory until the page writes them to IndexedDB: a mapped
    // journal and a writer thread would add no durability, so every write commits directly and
    // the page is asked to store the folder.
    sqlite3_exec(opened.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    const bool background = false;
#else
    impl->open_journal();
    const bool background = !options.hold_background_writer && !impl->offline;
#endif
    if (background) {
        Impl* raw = impl.get();
        impl->writer = BackgroundWriter::start(file, impl->journal.get(), [raw](const std::string& what) { raw->write_failed(what); });
        if (!impl->writer) {
            // Without a second connection every commit syncs itself, as slow but as safe.
            log::warn("store: cannot write '{}' in the background; every write waits for the disk", file.string());
            impl->journal.reset();
            sqlite3_exec(opened.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        } else {
            // Opening wrote to the log (the replay, the version written back): the first round folds it.
            impl->writer->committed_elsewhere();
        }
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

bool SqliteStore::write_failed() const { return impl_->failed; }

std::string SqliteStore::write_failure() const {
    std::lock_guard<std::mutex> lock(impl_->failure_mutex);
    return impl_->failure;
}

const fs::path& SqliteStore::file() const { return impl_->file; }

int SqliteStore::get_int(const std::string& key, int fallback) { return impl_->values.get_int(key, fallback); }
float SqliteStore::get_float(const std::string& key, float fallback) { return impl_->values.get_float(key, fallback); }
std::string SqliteStore::get_string(const std::string& key, const std::string& fallback) {
    return impl_->values.get_string(key, fallback);
}
bool SqliteStore::has_key(const std::string& key) { return impl_->values.has(key); }
nlohmann::json SqliteStore::snapshot() { return impl_->values.snapshot(); }

void SqliteStore::set_int(const std::string& key, int value) { impl_->write(Change::set_int(key, value)); }
void SqliteStore::set_float(const std::string& key, float value) { impl_->write(Change::set_float(key, value)); }
void SqliteStore::set_string(const std::string& key, const std::string& value) {
    impl_->write(Change::set_string(key, value));
}
void SqliteStore::clear_all() { impl_->write(Change::clear()); }

void SqliteStore::save() {
    Impl& s = *impl_;
    if (s.offline) return;
    if (s.writer) {
        if (!s.writer->settle(true, kDrainWait)) s.write_failed("save (the background writer did not finish)");
        return;
    }
    if (s.journal) return s.write_failed("save (no background writer applies the journal)");
    if (sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK)
        return s.write_failed(std::string("save (") + sqlite3_errmsg(s.db) + ")");
    platform::persist_saved_files();
}

}  // namespace sp
