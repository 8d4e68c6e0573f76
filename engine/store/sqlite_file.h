#pragma once
// The store's SQLite file: opened only once it is sure to be a sound store of ours, read whole
// into memory, and written through one connection's prepared statements.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/store/change.h"
#include "engine/store/value_table.h"

namespace sp::store_file {

// What opening a file found.
enum class Verdict { Ready, Bad, Unusable };
struct Opened {
    Verdict verdict = Verdict::Unusable;
    sqlite3* db = nullptr;
    std::string reason;
    // The file's own identity, which the journal beside it must repeat; 0 when it has none.
    std::uint64_t store_id = 0;
};

// Opens `file` (creating it) in WAL mode and makes sure it is a store of ours: a fresh file gets the
// schema and an identity; a file that is damaged or holds something else is Bad; a sound file made
// before files had an identity is given one.
Opened open_checked(const std::filesystem::path& file);
// Every row of a store that cannot be opened for writing (a read-only file or folder), so what the
// player has is still shown; false when nothing can be read.
bool read_only_load(const std::filesystem::path& file, ValueTable& table);
// A second connection to a store already opened, for the thread that writes behind the game;
// null when the file cannot take one.
sqlite3* open_writer(const std::filesystem::path& file);
// Renames `file` (a link itself, never what it names) to a timestamped name beside it; that name,
// or empty when it cannot be moved.
std::filesystem::path set_aside(const std::filesystem::path& file);
// Moves a bad store file out of the way with everything that belongs to it; the new name, or empty.
std::filesystem::path move_aside(const std::filesystem::path& file);
// Every row into `table`, kept as found so reads judge each; false (with SQLite's reason) on failure.
bool load(sqlite3* db, ValueTable& table, std::string& why);
// Writes the schema version as it stands: a write that changes nothing, to learn whether writes work.
bool rewrite_version(sqlite3* db);

// A prepared statement, reset and unbound after every use so it never holds a read open.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Changes applied through one connection, each on its own or many in one transaction.
class Writer {
public:
    explicit Writer(sqlite3* db);
    bool ok() const { return upsert_.ok() && clear_.ok() && begin_.ok() && commit_.ok() && rollback_.ok(); }
    bool apply(const Change& c);
    bool begin() { return run(begin_); }
    bool commit() { return run(commit_); }
    void rollback() { run(rollback_); }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    bool run(Statement& s);
    sqlite3* db_;
    Statement upsert_, clear_, begin_, commit_, rollback_;
};

}  // namespace sp::store_file
