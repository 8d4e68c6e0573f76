/*
 * Gives stores a shared type-mismatch warning and the empty snapshot shape, keeping no state.
 */
#include "engine/store/store.h"

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace sp {

const char* store_type_name(StoreType t) {
    switch (t) {
        case StoreType::Int: return "int";
        case StoreType::Float: return "float";
        case StoreType::String: return "string";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// Only logs: the caller must return its default itself.
void warn_type_mismatch(const std::string& key, StoreType stored, StoreType wanted) {
    log::warn("store: key '{}' holds a {}, read as {}; using the default", shorten_for_echo(key), store_type_name(stored),
              store_type_name(wanted));
}

// object() makes an empty kind print as {} rather than null.
nlohmann::json empty_snapshot() {
    return {{"ints", nlohmann::json::object()}, {"floats", nlohmann::json::object()},
            {"strings", nlohmann::json::object()}};
}

}  // namespace sp
