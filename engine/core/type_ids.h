#pragma once
// Per-class ids for components. A type test in a frame is then a table look-up: each queried
// type learns, once per concrete class, whether that class is one of it (and where that part of
// the object sits), instead of casting through the type hierarchy every time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace sp {

class Component;

using TypeId = std::uint32_t;
using QueryId = std::uint32_t;

namespace type_ids {
TypeId next_class_id();
TypeId class_count();
QueryId next_query_id();

// Every type that has been asked for, so a new component can be filed under each of them.
using Probe = bool (*)(Component&);
void add_probe(QueryId id, Probe probe);
const std::vector<Probe>& probes();

// The per-frame hooks. A class that leaves one as the base's no-op is noted the first time it
// runs, so the world's walks stop visiting that class for it.
enum class Hook : std::uint8_t { Start, Frame, LateFrame, PhysicsStep };
constexpr std::size_t kHookCount = 4;
void note_empty_hook(TypeId id, Hook h);
// Per class: a bit per hook it leaves empty.
const std::vector<std::uint8_t>& empty_hooks();
inline bool hook_empty(TypeId id, Hook h) {
    const auto& e = empty_hooks();
    return id < e.size() && (e[id] >> static_cast<unsigned>(h)) & 1u;
}
// Bumped whenever a class is first found to leave a hook empty: lists filtered on it are stale.
std::uint64_t empty_hooks_learned();
}  // namespace type_ids

// The id of concrete class C.
template <class C>
TypeId class_id() {
    static const TypeId id = type_ids::next_class_id();
    return id;
}

// How components of each concrete class relate to T. Filled lazily by one dynamic_cast per class.
template <class T>
class TypeMatch {
public:
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNo = std::numeric_limits<std::ptrdiff_t>::max();

    static T* cast(Component* c);
    static bool is(Component& c) { return cast(&c) != nullptr; }
    // T's slot among the world's per-type component lists.
    static QueryId query() {
        static const QueryId id = [] {
            QueryId q = type_ids::next_query_id();
            type_ids::add_probe(q, &TypeMatch<T>::is);
            return q;
        }();
        return id;
    }

private:
    // The first classes' answers live in a fixed table (zero means not yet asked), so a type first
    // asked about in play, such as at the first body removal, allocates nothing; a program with
    // more classes than that keeps the rest in a growing one.
    static constexpr TypeId kFixedClasses = 512;
    static constexpr std::int32_t kUnknownSlot = 0;
    static constexpr std::int32_t kNoSlot = std::numeric_limits<std::int32_t>::min();
    static std::array<std::int32_t, kFixedClasses>& fixed() {
        static std::array<std::int32_t, kFixedClasses> t{};
        return t;
    }
    static std::vector<std::ptrdiff_t>& table() {
        static std::vector<std::ptrdiff_t> t;
        return t;
    }
};

}  // namespace sp
