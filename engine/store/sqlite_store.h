#pragma once
// The player's preference store on disk: one SQLite file in WAL mode, held whole in memory, with
// a journal of intents beside it. A write updates memory and copies one record into the mapped
// journal, which survives the process being killed the moment the call returns; the store's
// background writer syncs the records and applies them to the file within a fraction of a second.
// No write waits for the disk or commits on the caller's thread. Where no journal can be kept,
// every write commits on the caller's thread instead, as durable but slower.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/store.h"

namespace sp {

class SqliteStore : public Store {
public:
    struct Options {
        // How long a write waits for the background writer when the journal is full (a write storm
        // far beyond play) before it counts as failed.
        std::chrono::milliseconds full_wait{2000};
        // For tests: no background writer runs, so the journal only fills (as in a run killed at once).
        bool hold_background_writer = false;
    };

    // Opens the store file, creating it when missing, and replays what a killed run left in the
    // journal. A file that is corrupt, holds something other than a preference store or lays out
    // its table otherwise is moved aside under a timestamped name and replaced by an empty store.
    // Returns null, having logged why, when the file cannot be opened for writing.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file) { return open(file, Options{}); }
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, const Options& options);
    // Applies what the journal holds and folds the log into the main file.
    ~SqliteStore() override;

    int get_int(const std::string& key, int fallback = 0) override;
    float get_float(const std::string& key, float fallback = 0.0f) override;
    std::string get_string(const std::string& key, const std::string& fallback = "") override;
    void set_int(const std::string& key, int value) override;
    void set_float(const std::string& key, float value) override;
    void set_string(const std::string& key, const std::string& value) override;
    bool has_key(const std::string& key) override;
    // Waits until every write is applied and the log folded into the main file.
    void save() override;
    void clear_all() override;
    nlohmann::json snapshot() override;
    bool write_failed() const override;
    void settle() override { save(); }
    std::string write_failure() const override;

    const std::filesystem::path& file() const;

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
