#include "engine/session/registry.h"

namespace sp::session {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

const nlohmann::json& require(const CommandContext& c, const std::string& field) {
    auto it = c.command.find(field);
    if (it == c.command.end()) throw ScriptError("\"" + c.command.value("do", "") + "\" needs \"" + field + "\"");
    return *it;
}

std::string require_string(const CommandContext& c, const std::string& field) {
    const auto& v = require(c, field);
    if (!v.is_string()) throw ScriptError("\"" + field + "\" must be a string");
    return v.get<std::string>();
}

double require_number(const CommandContext& c, const std::string& field) {
    const auto& v = require(c, field);
    if (!v.is_number()) throw ScriptError("\"" + field + "\" must be a number");
    return v.get<double>();
}

}  // namespace sp::session
