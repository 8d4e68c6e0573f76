/*
 * Holds a getter and a reset callback per name and runs them in name order, because the map is
 * sorted by it.
 */
#include "engine/core/statics.h"

namespace sp {

Statics& Statics::instance() {
    static Statics s;
    return s;
}

void Statics::add(const std::string& name, Getter get, Reset reset) {
    entries_[name] = Entry{std::move(get), std::move(reset)};
}

void Statics::reset_all() {
    for (auto& [name, e] : entries_) e.reset();
}

nlohmann::json Statics::snapshot() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, e] : entries_) out[name] = e.get();
    return out;
}

}  // namespace sp
