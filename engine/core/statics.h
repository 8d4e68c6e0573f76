#pragma once
// Class-level state. Each class that keeps static state registers it once with its process-start
// value, so tests can start from a clean process state and snapshots can report it.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace sp {

class Statics {
public:
    using Getter = std::function<nlohmann::json()>;
    using Reset = std::function<void()>;

    static Statics& instance();
    // Name is "Class.field". Registering the same name again replaces the entry.
    void add(const std::string& name, Getter get, Reset reset);
    void reset_all();
    nlohmann::json snapshot() const;
    bool has(const std::string& name) const { return entries_.count(name) != 0; }

private:
    struct Entry { Getter get; Reset reset; };
    std::map<std::string, Entry> entries_;
};

// Registers a static variable with its initial value as the reset value:
//   SP_STATIC(GameController, isGameover)   // at namespace scope in the .cpp
template <class T>
nlohmann::json static_to_json(const T& v) {
    if constexpr (requires { nlohmann::json(v); }) return nlohmann::json(v);
    else return v ? nlohmann::json(v->name()) : nlohmann::json(nullptr);
}

template <class T>
bool register_static(const std::string& name, T& var) {
    T initial = var;
    Statics::instance().add(name, [&var] { return static_to_json(var); }, [&var, initial] { var = initial; });
    return true;
}

}  // namespace sp

#define SP_STATIC_CAT2(a, b) a##b
#define SP_STATIC_CAT(a, b) SP_STATIC_CAT2(a, b)
#define SP_STATIC(Class, field) \
    static const bool SP_STATIC_CAT(sp_static_, __LINE__) = ::sp::register_static(#Class "." #field, Class::field)
