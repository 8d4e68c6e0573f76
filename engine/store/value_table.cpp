#include "engine/store/value_table.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace sp {

const ValueTable::Value* ValueTable::typed(const std::string& key, StoreType type) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const Value& v = it->second;
    if (!v.tag) {
        log::warn("store: key '{}' has an unknown type{}; using the default", shorten_for_echo(key), where_);
        return nullptr;
    }
    if (*v.tag != type) {
        warn_type_mismatch(key, *v.tag, type);
        return nullptr;
    }
    if (!v.readable) {
        warn_once(key, std::string("holds a value that is not a valid ") + store_type_name(type));
        return nullptr;
    }
    return &v;
}

void ValueTable::warn_once(const std::string& key, const std::string& what) {
    if (warned_.insert(key).second)
        log::warn("store: key '{}'{} {}; using the default", escape_control(shorten_for_echo(key)), where_, what);
}

// Stored text as it may be shown: a damaged byte must not break a label or a report.
std::string ValueTable::shown_text(const std::string& key, const std::string& text) {
    if (is_valid_utf8(text)) return text;
    warn_once(key, "holds text that is not valid UTF-8");
    return to_valid_utf8(text);
}

int ValueTable::get_int(const std::string& key, int fallback) {
    auto* v = typed(key, StoreType::Int);
    return v ? v->i : fallback;
}

float ValueTable::get_float(const std::string& key, float fallback) {
    auto* v = typed(key, StoreType::Float);
    return v ? v->f : fallback;
}

std::string ValueTable::get_string(const std::string& key, const std::string& fallback) {
    auto* v = typed(key, StoreType::String);
    return v ? shown_text(key, v->s) : fallback;
}

void ValueTable::apply(const Change& c) {
    if (c.op == Change::Op::Clear) {
        values_.clear();
        return;
    }
    auto it = values_.find(c.key);
    if (it == values_.end()) it = values_.emplace(std::string(c.key), Value{}).first;
    // Assigned field by field, so an existing key keeps its buffers.
    Value& v = it->second;
    v.tag = c.type;
    // Judged as a value read from the file is: a record replayed from the journal may carry a
    // float no read should hand out.
    v.readable = c.type != StoreType::Float || std::isfinite(c.f);
    v.i = c.i;
    v.f = c.f;
    v.s.assign(c.s.data(), c.s.size());
}

nlohmann::json ValueTable::snapshot() {
    nlohmann::json out = empty_snapshot();
    for (auto& [key, v] : values_) {
        // A value no read would return is left out, as an absent key would be.
        if (!v.tag || !v.readable) continue;
        // nlohmann::json throws by default when it dumps invalid UTF-8, so keys are repaired as
        // well as values.
        std::string shown = to_valid_utf8(key);
        if (*v.tag == StoreType::Int) out["ints"][shown] = v.i;
        else if (*v.tag == StoreType::Float) out["floats"][shown] = v.f;
        else out["strings"][shown] = shown_text(key, v.s);
    }
    return out;
}

}  // namespace sp
