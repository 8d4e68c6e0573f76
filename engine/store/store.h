#pragma once
// The per-user preference store: ints, floats and strings under string keys. Reads take the
// caller's default for an absent key, or for a stored value that cannot be read as its type.
// A write that has returned survives the process being killed.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace sp {

enum class StoreType { Int, Float, String };

class ValueTable;

class Store {
public:
    virtual ~Store() = default;

    virtual int get_int(const std::string& key, int fallback = 0) = 0;
    virtual float get_float(const std::string& key, float fallback = 0.0f) = 0;
    virtual std::string get_string(const std::string& key, const std::string& fallback = "") = 0;
    virtual void set_int(const std::string& key, int value) = 0;
    virtual void set_float(const std::string& key, float value) = 0;
    virtual void set_string(const std::string& key, const std::string& value) = 0;
    virtual bool has_key(const std::string& key) = 0;
    // Writes are already durable; save() is a checkpoint for callers that ask for one.
    virtual void save() = 0;
    // A write that could not be made durable is kept here for the rest of the run, so the
    // player can be told and a scripted session can fail. Cheap enough to ask every frame.
    virtual bool write_failed() const { return false; }
    // What failed first, in the store's words; empty while nothing has.
    virtual std::string write_failure() const { return {}; }
    // Waits for the writes made so far to be applied, so a failure found behind the game's back
    // is known before a run reports how it went.
    virtual void settle() {}
    virtual void clear_all() = 0;
    // {"ints":{},"floats":{},"strings":{}}
    virtual nlohmann::json snapshot() = 0;
};

// Values kept in memory only: tests and runs that must not touch the player's data.
class MemoryStore : public Store {
public:
    MemoryStore();
    // Starts from values already read (from a file that cannot be written, say).
    explicit MemoryStore(std::unique_ptr<ValueTable> values);
    ~MemoryStore() override;
    int get_int(const std::string& key, int fallback = 0) override;
    float get_float(const std::string& key, float fallback = 0.0f) override;
    std::string get_string(const std::string& key, const std::string& fallback = "") override;
    void set_int(const std::string& key, int value) override;
    void set_float(const std::string& key, float value) override;
    void set_string(const std::string& key, const std::string& value) override;
    bool has_key(const std::string& key) override;
    void save() override { ++saves_; }
    void clear_all() override;
    nlohmann::json snapshot() override;
    // How many saves were asked for, so tests can see an explicit save happen.
    int saves() const { return saves_; }

private:
    std::unique_ptr<ValueTable> values_;
    int saves_ = 0;
};

// The player's values when their file cannot keep writes: shown as read, kept in memory, and
// counted as failed from the start, so the player is told and the run says so.
class UnsavedStore : public MemoryStore {
public:
    UnsavedStore(std::unique_ptr<ValueTable> values, std::string failure);
    bool write_failed() const override { return true; }
    std::string write_failure() const override { return failure_; }

private:
    std::string failure_;
};

const char* store_type_name(StoreType t);
// The one warning every store gives for a read under the wrong type.
void warn_type_mismatch(const std::string& key, StoreType stored, StoreType wanted);
// {"ints":{},"floats":{},"strings":{}}, the shape every snapshot has.
nlohmann::json empty_snapshot();

}  // namespace sp
