#include "engine/store/sqlite_file.h"

#include "engine/store/intent_journal.h"

#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include <sys/random.h>

namespace sp::store_file {
namespace {

namespace fs = std::filesystem;

// Marks a file as ours, so another program's SQLite file is never mistaken for a store.
constexpr int kApplicationId = 0x53505046;
// 2: the file names itself (store_identity), so a journal written for another file is told apart.
constexpr int kSchemaVersion = 2;

constexpr const char* kCreateSchema = R"sql(
    CREATE TABLE prefs (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
        value
    ) WITHOUT ROWID;
)sql";
// One row: a random number drawn when the file was made (or first opened by a game that names
// its files), which the journal beside it repeats in its header.
constexpr const char* kCreateIdentity = "CREATE TABLE IF NOT EXISTS store_identity (id INTEGER NOT NULL);";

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

bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What a file that SQLite cannot make sense of gives on the fixed queries that judge it: damage,
// or a general error such as "unsupported file format" after one header byte changes. These
// queries fail in no other way with a general error.
bool is_unreadable(int rc) { return is_damage(rc) || (rc & 0xff) == SQLITE_ERROR || (rc & 0xff) == SQLITE_FORMAT; }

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
        else if (row[0] == "table" && row[1] == "store_identity") continue;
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
    // Absent from a file made before files named themselves; it is added at open.
    auto identity = query_rows(db, "SELECT name, type, pk FROM pragma_table_info('store_identity') ORDER BY cid");
    if (identity.rc != SQLITE_OK) return {identity.rc, sqlite3_errstr(identity.rc)};
    if (!identity.rows.empty() &&
        (identity.rows.size() != 1 || identity.rows[0][0] != "id" || !same_word(identity.rows[0][1], "INTEGER")))
        return {SQLITE_OK, "the store_identity table does not have the one column id (integer)"};
    return {};
}

Opened fail(sqlite3* db, Verdict verdict, std::string reason) {
    sqlite3_close(db);
    return Opened{verdict, nullptr, std::move(reason)};
}

// Never 0, which stands for "names no file".
std::uint64_t new_identity() {
    std::uint64_t id = 0;
    while (id == 0) {
#if defined(__EMSCRIPTEN__)
        // The web's C library draws from the browser's generator through getentropy alone.
        if (getentropy(&id, sizeof id) != 0) {
#else
        if (getrandom(&id, sizeof id, 0) != static_cast<ssize_t>(sizeof id)) {
#endif
            std::random_device device;
            id = (std::uint64_t{device()} << 32) ^ device();
        }
    }
    return id;
}

// The file's identity, 0 when it has none (or not exactly one readable row).
std::uint64_t read_identity(sqlite3* db) {
    auto rows = query_rows(db, "SELECT id, typeof(id) FROM store_identity");
    if (rows.rc != SQLITE_OK || rows.rows.size() != 1 || rows.rows[0][1] != "integer") return 0;
    return static_cast<std::uint64_t>(std::stoll(rows.rows[0][0]));
}

std::string identity_sql(std::uint64_t id) {
    return std::string(kCreateIdentity) + " DELETE FROM store_identity; INSERT INTO store_identity (id) VALUES (" +
           std::to_string(static_cast<std::int64_t>(id)) + ");";
}

// Gives a file made before files named themselves an identity, in one transaction that looks
// again first. 0 when it cannot be written (the journal beside it then names no file either).
std::uint64_t ensure_identity(sqlite3* db) {
    if (std::uint64_t id = read_identity(db)) return id;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 0;
    std::uint64_t id = read_identity(db);
    if (id == 0) {
        id = new_identity();
        const std::string sql = identity_sql(id) + " PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) id = 0;
    }
    if (id == 0 || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return 0;
    }
    return id;
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

Opened open_checked(const fs::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return fail(db, Verdict::Unusable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
#if defined(__EMSCRIPTEN__)
    // The browser's file system has no shared memory for the log's index: this connection, the
    // only one there, keeps it in its own.
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
#endif
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, Verdict::Unusable, "the file is read-only");

    // Judged in one transaction; a file that looks new is judged again and laid out in one
    // exclusive transaction, so another connection finds it either empty or whole, never between
    // its table and its mark. A file already laid out needs no write to be judged.
    QueryResult app_id, tables;
    for (const char* begin : {"BEGIN", "BEGIN EXCLUSIVE"}) {
        if (std::strcmp(begin, "BEGIN") != 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
            const int began = sqlite3_extended_errcode(db);
            return fail(db, is_unreadable(began) ? Verdict::Bad : Verdict::Unusable, sqlite3_errmsg(db));
        }
        app_id = query_one(db, "PRAGMA application_id");
        if (is_unreadable(app_id.rc)) return fail(db, Verdict::Bad, sqlite3_errmsg(db));
        if (app_id.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
        tables = query_one(db, "SELECT count(*) FROM sqlite_master");
        if (is_unreadable(tables.rc)) return fail(db, Verdict::Bad, sqlite3_errmsg(db));
        if (tables.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
        if (app_id.text != "0" || tables.text != "0") break;
    }

    bool fresh = app_id.text == "0" && tables.text == "0";
    if (!fresh) {
        if (app_id.text != std::to_string(kApplicationId)) return fail(db, Verdict::Bad, "not a preference store");
        auto check = query_one(db, "PRAGMA quick_check");
        if (check.rc != SQLITE_OK || check.text != "ok")
            return fail(db, Verdict::Bad, check.rc != SQLITE_OK ? sqlite3_errstr(check.rc) : "failed its integrity check");
        SchemaCheck schema = check_schema(db);
        if (is_unreadable(schema.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(schema.rc));
        if (schema.rc != SQLITE_OK) return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
        if (!schema.problem.empty()) return fail(db, Verdict::Bad, "not a preference store (" + schema.problem + ")");
    } else {
        std::string init = std::string(kCreateSchema) + identity_sql(new_identity()) +
                           " PRAGMA application_id = " + std::to_string(kApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        if (sqlite3_exec(db, init.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, Verdict::Unusable, sqlite3_errmsg(db));

    // The switch needs the file to itself: a second store opening it at the same moment (still
    // reading in the old mode) makes it return the old mode at once, without waiting. It is asked
    // again for as long as the busy wait would have waited.
    auto mode = query_one(db, "PRAGMA journal_mode = WAL");
    for (int tries = 0; tries < 200 && mode.text != "wal" && !is_unreadable(mode.rc); ++tries) {
        sqlite3_sleep(10);
        mode = query_one(db, "PRAGMA journal_mode = WAL");
    }
    if (is_unreadable(mode.rc)) return fail(db, Verdict::Bad, sqlite3_errstr(mode.rc));
    if (mode.rc != SQLITE_OK || mode.text != "wal")
        return fail(db, Verdict::Unusable, "cannot keep a write-ahead log beside it");
    // A commit on this connection reaches the log without a sync, so it survives a killed process
    // at once; the store's background writer folds the log and syncs it moments later. This
    // connection never checkpoints on its own, since a checkpoint syncs. The table's type check
    // is left to other programs (see Writer::apply).
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, Verdict::Unusable, sqlite3_errmsg(db));
    sqlite3_wal_autocheckpoint(db, 0);
    return Opened{Verdict::Ready, db, "", ensure_identity(db)};
}

namespace {

// Percent-escapes a path for an SQLite file URI.
std::string file_uri(const fs::path& file) {
    std::string out = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') out += static_cast<char>(c);
        else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

bool load_from(const std::string& name, int flags, ValueTable& table) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
    std::string why;
    if (ok) {
        // A read-only file cannot be judged by writing to it: it is only read, and rows are judged
        // one by one as every load does.
        auto app_id = query_one(db, "PRAGMA application_id");
        ok = app_id.rc == SQLITE_OK && app_id.text == std::to_string(kApplicationId) && check_schema(db).problem.empty() &&
             load(db, table, why);
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

bool read_only_load(const fs::path& file, ValueTable& table) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    // A log beside it is read through the normal path; with none and no rights to make one, the
    // file alone is the whole store.
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW;
    if (load_from(file.string(), flags, table)) return true;
    if (fs::exists(file.string() + "-wal", ec)) return false;
    return load_from(file_uri(file) + "?immutable=1", flags | SQLITE_OPEN_URI, table);
}

fs::path set_aside(const fs::path& file) {
    std::string base = file.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    return ec ? fs::path() : aside;
}

fs::path move_aside(const fs::path& file) {
    fs::path aside = set_aside(file);
    if (aside.empty()) return {};
    // A stale log or journal left beside a new file would be replayed into it.
    std::error_code ec;
    for (const char* suffix : {"-wal", "-shm", IntentJournal::kSuffix}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

namespace {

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

bool load(sqlite3* db, ValueTable& table, std::string& why) {
    Statement all(db, "SELECT key, type, value FROM prefs");
    if (!all.ok()) {
        why = sqlite3_errmsg(db);
        return false;
    }
    sqlite3_stmt* s = all.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ValueTable::Value v;
        v.tag = type_from_text(sqlite3_column_text(s, 1));
        v.readable = v.tag && readable(s, 2, *v.tag);
        if (v.readable) {
            if (*v.tag == StoreType::Int) v.i = static_cast<int>(sqlite3_column_int64(s, 2));
            else if (*v.tag == StoreType::Float) v.f = static_cast<float>(sqlite3_column_double(s, 2));
            else v.s = column_string(s, 2);
        }
        table.put(column_string(s, 0), std::move(v));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

sqlite3* open_writer(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 500);
    // This connection commits what the journal holds; once it returns the records may be
    // dropped, so every commit syncs. It folds the log itself, at times of its choosing.
    if (sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA ignore_check_constraints = ON",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_wal_autocheckpoint(db, 0);
    return db;
}

bool rewrite_version(sqlite3* db) {
    auto version = query_one(db, "PRAGMA user_version");
    if (version.rc != SQLITE_OK) return false;
    std::string sql = "PRAGMA user_version = " + version.text;
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement::Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Writer::Writer(sqlite3* db)
    : db_(db),
      upsert_(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"),
      clear_(db, "DELETE FROM prefs"),
      begin_(db, "BEGIN IMMEDIATE"),
      commit_(db, "COMMIT"),
      rollback_(db, "ROLLBACK") {}

bool Writer::run(Statement& s) {
    int rc = sqlite3_step(s.get());
    sqlite3_reset(s.get());
    sqlite3_clear_bindings(s.get());
    return rc == SQLITE_DONE;
}

bool Writer::apply(const Change& c) {
    if (c.op == Change::Op::Clear) return run(clear_);
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    // Every write binds its type from the store's own names, so the table's type check (an IN
    // list SQLite builds a scratch table for, on every write) is left to other programs.
    sqlite3_bind_text(s, 2, store_type_name(c.type), -1, SQLITE_STATIC);
    if (c.type == StoreType::Int) sqlite3_bind_int64(s, 3, c.i);
    else if (c.type == StoreType::Float) sqlite3_bind_double(s, 3, c.f);
    else sqlite3_bind_text64(s, 3, c.s.data(), c.s.size(), SQLITE_STATIC, SQLITE_UTF8);
    return run(upsert_);
}

}  // namespace sp::store_file
