#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <ctime>
#include <optional>

#include "engine/core/log.h"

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
        sqlite3_stmt* probe = nullptr;
        bool has_table = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (!has_table) return fail(db, Verdict::Bad, "not a preference store (no prefs table)");
    }

    auto mode = query_one(db, "PRAGMA journal_mode = WAL");
    if (is_damage(mode.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(mode.rc));
    if (mode.rc != SQLITE_OK || mode.text != "wal")
        return fail(db, Verdict::Unusable, "cannot keep a write-ahead log beside it");
    // FULL syncs the log on every commit: a write survives a power cut, not only a killed process.
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, Verdict::Unusable, sqlite3_errmsg(db));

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

}  // namespace

struct SqliteStore::Impl {
    sqlite3* db;
    fs::path file;
    Statement select{db, "SELECT type, value FROM prefs WHERE key = ?1"};
    Statement upsert{db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"};
    Statement exists{db, "SELECT 1 FROM prefs WHERE key = ?1"};
    Statement clear{db, "DELETE FROM prefs"};
    Statement all{db, "SELECT key, type, value FROM prefs ORDER BY key"};

    Impl(sqlite3* d, fs::path f) : db(d), file(std::move(f)) {}
    bool ready() const { return select.ok() && upsert.ok() && exists.ok() && clear.ok() && all.ok(); }

    void report(const char* what, const std::string& key) {
        log::error("store: could not {} '{}' in '{}': {}", what, key, file.string(), sqlite3_errmsg(db));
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
        return true;
    }

    template <class Bind>
    void write(const std::string& key, StoreType type, Bind bind_value) {
        Statement::Use use(upsert);
        use.bind(1, key);
        sqlite3_bind_text(*use, 2, store_type_name(type), -1, SQLITE_STATIC);
        bind_value(*use);
        if (use.step() != SQLITE_DONE) report("write", key);
    }
};

// Closes the statements before the connection they belong to.
SqliteStore::~SqliteStore() {
    sqlite3* db = impl_->db;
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
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(impl)));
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
    return impl_->find(use, key, StoreType::String) ? column_string(*use, 1) : fallback;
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
    if (rc != SQLITE_OK)
        log::error("store: could not save '{}': {}", impl_->file.string(), sqlite3_errmsg(impl_->db));
}

void SqliteStore::clear_all() {
    Statement::Use use(impl_->clear);
    if (use.step() != SQLITE_DONE)
        log::error("store: could not clear '{}': {}", impl_->file.string(), sqlite3_errmsg(impl_->db));
}

nlohmann::json SqliteStore::snapshot() {
    nlohmann::json out = empty_snapshot();
    Statement::Use use(impl_->all);
    int rc;
    while ((rc = use.step()) == SQLITE_ROW) {
        std::string key = column_string(*use, 0);
        auto type = type_from_text(sqlite3_column_text(*use, 1));
        if (type == StoreType::Int) out["ints"][key] = static_cast<int>(sqlite3_column_int64(*use, 2));
        else if (type == StoreType::Float) out["floats"][key] = static_cast<float>(sqlite3_column_double(*use, 2));
        else if (type == StoreType::String) out["strings"][key] = column_string(*use, 2);
    }
    if (rc != SQLITE_DONE)
        log::error("store: could not list '{}': {}", impl_->file.string(), sqlite3_errmsg(impl_->db));
    return out;
}

}  // namespace sp
