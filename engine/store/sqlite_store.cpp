#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace sp {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours, so another program's SQLite file is never mistaken for a store.
constexpr int kApplicationId = 0x53505046;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = R"sql(
    CREATE TABLE prefs (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
        value
    ) WITHOUT ROWID;
)sql";

// A prepared statement, reset and unbound after every use so it never holds a read open.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }

    // One use of the statement; resets it on the way out.
    class Use {
    public:
        explicit Use(Statement& s) : s_(s) {}
        ~Use() {
            sqlite3_reset(s_.stmt_);
            sqlite3_clear_bindings(s_.stmt_);
        }
        sqlite3_stmt* operator*() const { return s_.stmt_; }
        void bind(int i, const std::string& text) {
            sqlite3_bind_text(s_.stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        int step() { return sqlite3_step(s_.stmt_); }

    private:
        Statement& s_;
    };

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::optional<StoreType> type_from_text(const unsigned char* text) {
    if (!text) return std::nullopt;
    std::string t(reinterpret_cast<const char*>(text));
    for (StoreType type : {StoreType::Int, StoreType::Float, StoreType::String})
        if (t == store_type_name(type)) return type;
    return std::nullopt;
}

std::string column_string(sqlite3_stmt* s, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

// What opening a file found.
enum class Verdict { Ready, Bad, Unusable };
struct Opened {
    Verdict verdict = Verdict::Unusable;
    sqlite3* db = nullptr;
    std::string reason;
};

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a single-value query; the value's text, or the SQLite result code on failure.
struct QueryResult {
    int rc = SQLITE_OK;
    std::string text;
};
QueryResult query_one(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    QueryResult r;
    r.rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (r.rc == SQLITE_OK) {
        int step = sqlite3_step(s);
        if (step == SQLITE_ROW) r.text = column_string(s, 0);
        else if (step != SQLITE_DONE) r.rc = step;
    }
    if (r.rc != SQLITE_OK) r.rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(s);
    return r;
}

// Rows of a query as text, or the SQLite result code on failure.
struct Rows {
    int rc = SQLITE_OK;
    std::vector<std::vector<std::string>> rows;
};
Rows query_rows(sqlite3* db, const char* sql) {
    sqlite3_stmt* s = nullptr;
    Rows r;
    r.rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (r.rc == SQLITE_OK) {
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) row.push_back(column_string(s, c));
            r.rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) r.rc = step;
    }
    if (r.rc != SQLITE_OK) r.rc = sqlite3_extended_errcode(db);
    sqlite3_finalize(s);
    return r;
}

bool same_word(std::string a, std::string b) {
    for (auto* t : {&a, &b})
        for (char& c : *t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a == b;
}

// What is wrong with the file's layout, empty when it is the one a store of ours has: a `prefs`
// table (nothing else but its own key index) whose text key is the primary key. A view, a table
// without its key or with other columns would open and then lose or misread every write.
struct SchemaCheck {
    int rc = SQLITE_OK;
    std::string problem;
};
SchemaCheck check_schema(sqlite3* db) {
    auto objects = query_rows(db, "SELECT type, name FROM sqlite_master ORDER BY type, name");
    if (objects.rc != SQLITE_OK) return {objects.rc, sqlite3_errstr(objects.rc)};
    bool table = false;
    for (auto& row : objects.rows) {
        if (row[0] == "table" && row[1] == "prefs") table = true;
        else if (row[0] == "index" && row[1].rfind("sqlite_autoindex_prefs_", 0) == 0) continue;
        else return {SQLITE_OK, "it holds a " + row[0] + " named '" + row[1] + "'"};
    }
    if (!table) return {SQLITE_OK, "no prefs table"};
    auto columns = query_rows(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (columns.rc != SQLITE_OK) return {columns.rc, sqlite3_errstr(columns.rc)};
    const std::vector<std::vector<std::string>> expected = {{"key", "TEXT", "1"}, {"type", "TEXT", "0"}, {"value", "", "0"}};
    bool ok = columns.rows.size() == expected.size();
    for (std::size_t i = 0; ok && i < expected.size(); ++i)
        ok = columns.rows[i][0] == expected[i][0] && same_word(columns.rows[i][1], expected[i][1]) &&
             columns.rows[i][2] == expected[i][2];
    if (!ok) return {SQLITE_OK, "the prefs table does not have the columns key (text, primary key), type (text) and value"};
    return {};
}

Opened fail(sqlite3* db, Verdict verdict, std::string reason) {
    sqlite3_close(db);
    return Opened{verdict, nullptr, std::move(reason)};
}

// Opens `file` and makes sure it is a sound store of ours, creating the schema in a new file.
Opened open_checked(const fs::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(db, Verdict::Unusable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, Verdict::Unusable, "the file is read-only");

    auto app_id = query_one(db, "PRAGMA application_id");
    if (is_damage(app_id.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(app_id.rc));
    if (app_id.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
    auto tables = query_one(db, "SELECT count(*) FROM sqlite_master");
    if (is_damage(tables.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(tables.rc));
    if (tables.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));

    bool fresh = app_id.text == "0" && tables.text == "0";
    if (!fresh) {
        if (app_id.text != std::to_string(kApplicationId)) return fail(db, Verdict::Bad, "not a preference store");
        auto check = query_one(db, "PRAGMA quick_check");
        if (check.rc != SQLITE_OK || check.text != "ok")
            return fail(db, Verdict::Bad, check.rc != SQLITE_OK ? sqlite3_errstr(check.rc) : "failed its integrity check");
        SchemaCheck schema = check_schema(db);
        if (is_damage(schema.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(schema.rc));
        if (schema.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
        if (!schema.problem.empty()) return fail(db, Verdict::Bad, "not a preference store (" + schema.problem + ")");
    }

    auto mode = query_one(db, "PRAGMA journal_mode = WAL");
    if (is_damage(mode.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(mode.rc));
    if (mode.rc != SQLITE_OK || mode.text != "wal")
        return fail(db, Verdict::Unusable, "cannot keep a write-ahead log beside it");
    // A commit reaches the log without a sync, so it survives a killed process at once; the
    // store's syncer gets it onto the disk moments later, off the main thread. The main
    // connection never checkpoints on its own, since a checkpoint syncs.
    // Every write binds its type from the store's own type names, so the type check of the
    // table (an IN list SQLite builds a scratch table for, on every write) has nothing to catch
    // here; other programs opening the file still check it.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
    sqlite3_wal_autocheckpoint(db, 0);

    if (fresh) {
        std::string init = std::string("BEGIN;") + kCreateSchema + "PRAGMA application_id = " +
                           std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                           std::to_string(kSchemaVersion) + "; COMMIT;";
        if (sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
    }
    return Opened{Verdict::Ready, db, ""};
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves a bad store file and its -wal and -shm companions out of the way; the new name, or empty.
fs::path move_aside(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) return {};
    // A stale log left beside a new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

// Checkpoints the log, which syncs it and then the main file, on a thread and connection of its
// own, shortly after writes: a write is on the disk within a second and no frame waits for it.
class Syncer {
public:
    using Report = std::function<void(const std::string&)>;
    // Null when the file cannot take a second connection.
    static std::unique_ptr<Syncer> start(const fs::path& file, Report report) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 500);
        // A connection learns that the file keeps a log only once it has read it; until then
        // a checkpoint does nothing.
        if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        auto version = query_one(db, "PRAGMA user_version");
        if (version.rc != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        auto syncer = std::unique_ptr<Syncer>(new Syncer(db, "PRAGMA user_version = " + version.text, std::move(report)));
        // A store opened again finds its log folded away; starting it here, while the store
        // opens, spares the game's first write the sync of its header.
        syncer->restart_log();
        return syncer;
    }
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }
    // Called after every committed write; only the first of a burst touches the lock.
    void written() {
        if (pending_.exchange(true)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_one();
    }

private:
    static constexpr auto kGather = std::chrono::milliseconds(150);

    Syncer(sqlite3* db, std::string restart, Report report) : db_(db), restart_(std::move(restart)), report_(std::move(report)) {
        thread_ = std::thread([this] { loop(); });
    }
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || pending_.load(); });
            if (stop_) return;
            // A burst of writes (a kill, a reward) shares one sync.
            wake_.wait_for(lock, kGather, [&] { return stop_; });
            pending_ = false;
            lock.unlock();
            int in_log = 0, copied = 0;
            int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &in_log, &copied);
            if (rc == SQLITE_BUSY) pending_ = true;  // tried again on the next round
            else if (rc != SQLITE_OK) report_(sqlite3_errmsg(db_));
            else if (in_log > 0 && copied == in_log) restart_log();
            lock.lock();
        }
    }

    // Once the whole log is in the main file, the next write starts the log over and syncs its
    // new header. A write of the schema version as it stands (no change to any value) makes that
    // happen here rather than in the game's next write on the main thread. Busy means the game
    // is writing now and the log goes on from where it is.
    void restart_log() { sqlite3_exec(db_, restart_.c_str(), nullptr, nullptr, nullptr); }

    sqlite3* db_;
    std::string restart_;
    Report report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> pending_{false};
    bool stop_ = false;
    std::thread thread_;
};

// Whether a row's value can be read as the type its tag names; a row that cannot reads as absent.
bool readable(sqlite3_stmt* s, int column, StoreType type) {
    int stored = sqlite3_column_type(s, column);
    switch (type) {
        case StoreType::Int: {
            if (stored != SQLITE_INTEGER) return false;
            sqlite3_int64 v = sqlite3_column_int64(s, column);
            return v >= INT_MIN && v <= INT_MAX;
        }
        case StoreType::Float: {
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return false;
            double v = sqlite3_column_double(s, column);
            return std::isfinite(v) && std::fabs(v) <= FLT_MAX;
        }
        case StoreType::String: return stored == SQLITE_TEXT;
    }
    return false;
}

}  // namespace

struct SqliteStore::Impl {
    sqlite3* db;
    fs::path file;
    Statement select{db, "SELECT type, value FROM prefs WHERE key = ?1"};
    Statement upsert{db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"};
    Statement exists{db, "SELECT 1 FROM prefs WHERE key = ?1"};
    Statement clear{db, "DELETE FROM prefs"};
    Statement all{db, "SELECT key, type, value FROM prefs ORDER BY key"};

    std::unique_ptr<Syncer> syncer;
    // Keys whose stored value was found unreadable, so each is warned about once.
    std::set<std::string> warned;
    std::atomic<bool> failed{false};
    mutable std::mutex failure_mutex;
    std::string failure;

    Impl(sqlite3* d, fs::path f) : db(d), file(std::move(f)) {}
    bool ready() const { return select.ok() && upsert.ok() && exists.ok() && clear.ok() && all.ok(); }

    void report(const char* what, const std::string& key) {
        log::error("store: could not {} '{}' in '{}': {}", what, escape_control(key), file.string(), sqlite3_errmsg(db));
    }

    // A write that did not become durable: logged the first time, kept for the rest of the run.
    // Any thread may call it (the syncer does).
    void write_failed(const std::string& what) {
        std::lock_guard<std::mutex> lock(failure_mutex);
        if (failed) return;
        failure = "could not " + what + " in '" + file.string() + "'";
        failed = true;
        log::error("store: {}; progress from now on may not be saved", failure);
    }
    void write_failed(const char* what, const std::string& key) {
        write_failed(std::string(what) + " '" + escape_control(key) + "' (" + sqlite3_errmsg(db) + ")");
    }
    void committed() {
        if (syncer) syncer->written();
    }

    void warn_once(const std::string& key, const std::string& what) {
        if (warned.insert(key).second)
            log::warn("store: key '{}' in '{}' {}; using the default", escape_control(key), file.string(), what);
    }

    // Steps the read of `key`; true when it holds a value of `type`, the statement then on its row.
    bool find(Statement::Use& use, const std::string& key, StoreType type) {
        use.bind(1, key);
        int rc = use.step();
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) {
            report("read", key);
            return false;
        }
        auto stored = type_from_text(sqlite3_column_text(*use, 0));
        if (!stored) {
            log::warn("store: key '{}' has an unknown type in '{}'; using the default", key, file.string());
            return false;
        }
        if (*stored != type) {
            warn_type_mismatch(key, *stored, type);
            return false;
        }
        if (!readable(*use, 1, type)) {
            warn_once(key, std::string("holds a value that is not a valid ") + store_type_name(type));
            return false;
        }
        return true;
    }

    // Stored text as it may be shown: a damaged byte must not break a label or a report.
    std::string shown_text(sqlite3_stmt* s, int column, const std::string& key) {
        std::string text = column_string(s, column);
        if (is_valid_utf8(text)) return text;
        warn_once(key, "holds text that is not valid UTF-8");
        return to_valid_utf8(text);
    }

    template <class Bind>
    void write(const std::string& key, StoreType type, Bind bind_value) {
        Statement::Use use(upsert);
        use.bind(1, key);
        sqlite3_bind_text(*use, 2, store_type_name(type), -1, SQLITE_STATIC);
        bind_value(*use);
        if (use.step() != SQLITE_DONE) write_failed("write", key);
        else committed();
    }
};

// Stops the syncer and closes the statements before the connection they belong to; the last
// connection to close folds the log into the main file and syncs it.
SqliteStore::~SqliteStore() {
    sqlite3* db = impl_->db;
    impl_->syncer.reset();
    impl_.reset();
    sqlite3_close(db);
}

SqliteStore::SqliteStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SqliteStore> SqliteStore::open(const fs::path& file) {
    Opened opened = open_checked(file);
    if (opened.verdict == Verdict::Bad) {
        fs::path aside = move_aside(file);
        if (aside.empty()) {
            log::error("store: '{}' is unreadable ({}) and could not be moved aside; keeping preferences in memory",
                       file.string(), opened.reason);
            return nullptr;
        }
        log::error("store: '{}' is corrupt or not a preference store ({}); moved it to '{}' and started from defaults",
                   file.string(), opened.reason, aside.string());
        opened = open_checked(file);
    }
    if (opened.verdict != Verdict::Ready) {
        log::error("store: cannot open '{}' for writing: {}", file.string(), opened.reason);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(opened.db, file);
    if (!impl->ready()) {
        log::error("store: cannot prepare the store in '{}': {}", file.string(), sqlite3_errmsg(opened.db));
        impl.reset();
        sqlite3_close(opened.db);
        return nullptr;
    }
    Impl* raw = impl.get();
    impl->syncer = Syncer::start(file, [raw](const std::string& why) { raw->write_failed("sync the log (" + why + ")"); });
    if (!impl->syncer) {
        // Without a second connection every commit syncs itself, as slow but as safe.
        log::warn("store: cannot sync '{}' in the background; every write waits for the disk", file.string());
        sqlite3_exec(opened.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
}

bool SqliteStore::write_failed() const { return impl_->failed; }

std::string SqliteStore::write_failure() const {
    std::lock_guard<std::mutex> lock(impl_->failure_mutex);
    return impl_->failure;
}

const fs::path& SqliteStore::file() const { return impl_->file; }

int SqliteStore::get_int(const std::string& key, int fallback) {
    Statement::Use use(impl_->select);
    return impl_->find(use, key, StoreType::Int) ? static_cast<int>(sqlite3_column_int64(*use, 1)) : fallback;
}

float SqliteStore::get_float(const std::string& key, float fallback) {
    Statement::Use use(impl_->select);
    return impl_->find(use, key, StoreType::Float) ? static_cast<float>(sqlite3_column_double(*use, 1)) : fallback;
}

std::string SqliteStore::get_string(const std::string& key, const std::string& fallback) {
    Statement::Use use(impl_->select);
    return impl_->find(use, key, StoreType::String) ? impl_->shown_text(*use, 1, key) : fallback;
}

void SqliteStore::set_int(const std::string& key, int value) {
    impl_->write(key, StoreType::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

void SqliteStore::set_float(const std::string& key, float value) {
    impl_->write(key, StoreType::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void SqliteStore::set_string(const std::string& key, const std::string& value) {
    impl_->write(key, StoreType::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool SqliteStore::has_key(const std::string& key) {
    Statement::Use use(impl_->exists);
    use.bind(1, key);
    int rc = use.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->report("look up", key);
    return rc == SQLITE_ROW;
}

void SqliteStore::save() {
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) impl_->write_failed(std::string("save (") + sqlite3_errmsg(impl_->db) + ")");
}

void SqliteStore::clear_all() {
    Statement::Use use(impl_->clear);
    if (use.step() != SQLITE_DONE) impl_->write_failed(std::string("clear the store (") + sqlite3_errmsg(impl_->db) + ")");
    else impl_->committed();
}

nlohmann::json SqliteStore::snapshot() {
    nlohmann::json out = empty_snapshot();
    Statement::Use use(impl_->all);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        std::string key = column_string(*use, 0);
        auto type = type_from_text(sqlite3_column_text(*use, 1));
        // A row no read would return is left out, as an absent key would be.
        if (!type || !readable(*use, 2, *type)) continue;
        std::string shown = to_valid_utf8(key);
        if (type == StoreType::Int) out["ints"][shown] = static_cast<int>(sqlite3_column_int64(*use, 2));
        else if (type == StoreType::Float) out["floats"][shown] = static_cast<float>(sqlite3_column_double(*use, 2));
        else out["strings"][shown] = impl_->shown_text(*use, 2, key);
    }
    if (rc != SQLITE_DONE)
        log::error("store: could not list '{}': {}", impl_->file.string(), sqlite3_errmsg(impl_->db));
    return out;
}

}  // namespace sp
