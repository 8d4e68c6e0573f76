#pragma once
// The player's preference store on disk: one SQLite file in WAL mode. Every write is its own
// committed transaction: once the call returns it survives the process being killed, and a
// background sync puts it on the disk within a second, so no frame waits for the disk.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/store.h"

namespace sp {

class SqliteStore : public Store {
public:
    // Opens the store file, creating it when missing. A file that is corrupt, holds something
    // other than a preference store or lays out its table otherwise is moved aside under a timestamped name and replaced by an
    // empty store. Returns null, having logged why, when the file cannot be opened for writing.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);
    ~SqliteStore() override;

    int get_int(const std::string& key, int fallback = 0) override;
    float get_float(const std::string& key, float fallback = 0.0f) override;
    std::string get_string(const std::string& key, const std::string& fallback = "") override;
    void set_int(const std::string& key, int value) override;
    void set_float(const std::string& key, float value) override;
    void set_string(const std::string& key, const std::string& value) override;
    bool has_key(const std::string& key) override;
    // Folds the write-ahead log into the main file.
    void save() override;
    void clear_all() override;
    nlohmann::json snapshot() override;
    bool write_failed() const override;
    std::string write_failure() const override;

    const std::filesystem::path& file() const;

private:
    struct Impl;
    explicit SqliteStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sp
