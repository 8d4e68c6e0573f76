#include "engine/store/store.h"

namespace sp {

const MemoryStore::Value* MemoryStore::typed(const std::string& key, StoreType type) {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (it->second.type != type) {
        warn_type_mismatch(key, it->second.type, type);
        return nullptr;
    }
    return &it->second;
}

int MemoryStore::get_int(const std::string& key, int fallback) {
    auto* v = typed(key, StoreType::Int);
    return v ? v->i : fallback;
}
float MemoryStore::get_float(const std::string& key, float fallback) {
    auto* v = typed(key, StoreType::Float);
    return v ? v->f : fallback;
}
std::string MemoryStore::get_string(const std::string& key, const std::string& fallback) {
    auto* v = typed(key, StoreType::String);
    return v ? v->s : fallback;
}
void MemoryStore::set_int(const std::string& key, int value) { values_[key] = Value{StoreType::Int, value, 0.0f, ""}; }
void MemoryStore::set_float(const std::string& key, float value) { values_[key] = Value{StoreType::Float, 0, value, ""}; }
void MemoryStore::set_string(const std::string& key, const std::string& value) {
    values_[key] = Value{StoreType::String, 0, 0.0f, value};
}
bool MemoryStore::has_key(const std::string& key) { return values_.count(key) != 0; }
void MemoryStore::clear_all() { values_.clear(); }

nlohmann::json MemoryStore::snapshot() {
    nlohmann::json out = empty_snapshot();
    for (auto& [k, v] : values_) {
        if (v.type == StoreType::Int) out["ints"][k] = v.i;
        else if (v.type == StoreType::Float) out["floats"][k] = v.f;
        else out["strings"][k] = v.s;
    }
    return out;
}

}  // namespace sp
