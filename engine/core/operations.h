#pragma once
// Operations by name. Each component class lists its parameterless operations and its message
// handlers once; that one table serves UI bindings, scheduled calls, messages and scripted calls.

#include <cstddef>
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

// An operation name as a template argument, so each name written in code is listed once.
template <std::size_t N>
struct OperationText {
    char text[N]{};
    constexpr OperationText(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

struct NamedOperation {
    const char* class_name;
    const char* operation;
    const OperationTable& (*table)();
};
bool list_named_operation(const NamedOperation& n);

// Filled before main, so a name that the class never registers is found without running the call.
template <class C, OperationText Name>
inline const bool named_operation_listed =
    list_named_operation({C::static_class_name(), Name.text, &C::static_operations});

// One string per name, built once, so a schedule in play never builds a name again.
template <class C, OperationText Name>
const std::string& operation_name() {
    static_cast<void>(&named_operation_listed<C, Name>);
    static const std::string name(Name.text);
    return name;
}
}  // namespace detail

// Every name written with SP_OP_NAME; fills `problems` with one line for each the class's table
// lacks, naming the class and the operation, and returns whether there were none.
bool check_named_operations(std::vector<std::string>& problems);

}  // namespace sp

// Inside a component class: names the class and gives it its operation table, filled by an
// optional `static void register_operations(sp::OperationTable&)`.
#define SP_COMPONENT(Class)                                                              \
public:                                                                                  \
    static constexpr const char* static_class_name() { return #Class; }                  \
    const char* class_name() const override { return #Class; }                           \
    static const sp::OperationTable& static_operations() {                               \
        static const sp::OperationTable table = [] {                                     \
            sp::OperationTable t;                                                        \
            sp::detail::fill_operations<Class>(t);                                       \
            return t;                                                                    \
        }();                                                                             \
        return table;                                                                    \
    }                                                                                    \
    const sp::OperationTable& operations() const override { return static_operations(); } \
                                                                                         \
private:

// Registers a member function under its own name, so the two cannot drift apart.
#define SP_OP(table, Class, Name) (table).add(#Name, &Class::Name)

// An operation of Class by name, for schedules and calls: a misspelt member does not compile, and
// check_named_operations() finds a member the class does not register under its name.
#define SP_OP_NAME(Class, Op) \
    (static_cast<void>(sizeof(&Class::Op)), ::sp::detail::operation_name<Class, #Op>())
