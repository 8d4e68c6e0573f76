#pragma once
// Operations by name. Each component class lists its parameterless operations and its message
// handlers once; that one table serves UI bindings, scheduled calls, messages and scripted calls.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp {

class Component;

class OperationTable {
public:
    using Plain = std::function<void(Component&)>;
    using WithFloat = std::function<void(Component&, float)>;
    using WithString = std::function<void(Component&, const std::string&)>;

    template <class C>
    void add(const std::string& name, void (C::*fn)()) {
        plain_[name] = [fn](Component& c) { (static_cast<C&>(c).*fn)(); };
    }
    template <class C>
    void add(const std::string& name, void (C::*fn)(float)) {
        with_float_[name] = [fn](Component& c, float v) { (static_cast<C&>(c).*fn)(v); };
    }
    template <class C>
    void add(const std::string& name, void (C::*fn)(const std::string&)) {
        with_string_[name] = [fn](Component& c, const std::string& v) { (static_cast<C&>(c).*fn)(v); };
    }

    const Plain* plain(const std::string& name) const { return find(plain_, name); }
    const WithFloat* with_float(const std::string& name) const { return find(with_float_, name); }
    const WithString* with_string(const std::string& name) const { return find(with_string_, name); }
    bool has(const std::string& name) const {
        return plain(name) || with_float(name) || with_string(name);
    }
    std::vector<std::string> names() const;

private:
    template <class M>
    static const typename M::mapped_type* find(const M& m, const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? nullptr : &it->second;
    }
    std::map<std::string, Plain> plain_;
    std::map<std::string, WithFloat> with_float_;
    std::map<std::string, WithString> with_string_;
};

namespace detail {
template <class C>
void fill_operations(OperationTable& t) {
    if constexpr (requires { C::register_operations(t); }) C::register_operations(t);
}
}  // namespace detail

}  // namespace sp

// Inside a component class: names the class and gives it its operation table, filled by an
// optional `static void register_operations(sp::OperationTable&)`.
#define SP_COMPONENT(Class)                                                              \
public:                                                                                  \
    static constexpr const char* static_class_name() { return #Class; }                  \
    const char* class_name() const override { return #Class; }                           \
    const sp::OperationTable& operations() const override {                              \
        static const sp::OperationTable table = [] {                                     \
            sp::OperationTable t;                                                        \
            sp::detail::fill_operations<Class>(t);                                       \
            return t;                                                                    \
        }();                                                                             \
        return table;                                                                    \
    }                                                                                    \
                                                                                         \
private:

// Registers a member function under its own name, so the two cannot drift apart.
#define SP_OP(table, Class, Name) (table).add(#Name, &Class::Name)
