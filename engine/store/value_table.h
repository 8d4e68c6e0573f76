#pragma once
// Every value of a store, in memory, read with the one set of rules every store follows: an
// absent key or a value that cannot be read as the asked type gives the caller's default; a
// stored value that cannot be read as its own type, or text that is not UTF-8, is warned about
// once a key. Writing an existing key allocates nothing (a kill writes one in the frame).

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/store/change.h"

namespace sp {

class ValueTable {
public:
    // A value as a file may hold it: its tag may be one no store writes, its value unreadable.
    struct Value {
        std::optional<StoreType> tag;
        bool readable = true;
        int i = 0;
        float f = 0.0f;
        std::string s;
    };

    // `where` follows the key in warnings (" in 'prefs.db'"); empty for memory.
    explicit ValueTable(std::string where = {}) : where_(std::move(where)) {}

    int get_int(const std::string& key, int fallback);
    float get_float(const std::string& key, float fallback);
    std::string get_string(const std::string& key, const std::string& fallback);
    bool has(const std::string& key) const { return values_.find(key) != values_.end(); }
    void apply(const Change& c);
    // A row as found on disk, kept as it is so reads can judge it.
    void put(std::string key, Value v) { values_[std::move(key)] = std::move(v); }
    nlohmann::json snapshot();

private:
    const Value* typed(const std::string& key, StoreType type);
    void warn_once(const std::string& key, const std::string& what);
    std::string shown_text(const std::string& key, const std::string& text);

    std::string where_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys already warned about, so each is warned about once however often it is read.
    std::set<std::string> warned_;
};

}  // namespace sp
