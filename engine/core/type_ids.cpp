/*
 * Hands out dense class and query ids, and keeps a probe per query and a set of empty-hook bits
 * per class.
 */
#include "engine/core/type_ids.h"

#include <algorithm>

namespace sp::type_ids {

namespace {
TypeId g_classes = 0;
std::vector<std::uint8_t> g_empty_hooks;
std::uint64_t g_hooks_learned = 0;
std::vector<Probe>& probe_list() {
    static std::vector<Probe> p;
    return p;
}
}  // namespace

TypeId next_class_id() { return g_classes++; }
TypeId class_count() { return g_classes; }

// Does not reserve the id: the count grows only when add_probe stores a probe, so the two calls
// must come as a pair, as in TypeMatch::query.
QueryId next_query_id() { return static_cast<QueryId>(probe_list().size()); }

void add_probe(QueryId id, Probe probe) {
    auto& p = probe_list();
    if (p.size() <= id) p.resize(id + 1, nullptr);
    p[id] = probe;
}

const std::vector<Probe>& probes() { return probe_list(); }

void note_empty_hook(TypeId id, Hook h) {
    if (g_empty_hooks.size() <= id) g_empty_hooks.resize(std::max<std::size_t>(g_classes, id + 1), 0);
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(h));
    // A repeated report leaves the counter alone, so lists already filtered stay valid.
    if (g_empty_hooks[id] & bit) return;
    g_empty_hooks[id] |= bit;
    ++g_hooks_learned;
}

const std::vector<std::uint8_t>& empty_hooks() { return g_empty_hooks; }

std::uint64_t empty_hooks_learned() { return g_hooks_learned; }

}  // namespace sp::type_ids
