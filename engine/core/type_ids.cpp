#include "engine/core/type_ids.h"

namespace sp::type_ids {

namespace {
TypeId g_classes = 0;
std::vector<Probe>& probe_list() {
    static std::vector<Probe> p;
    return p;
}
}  // namespace

TypeId next_class_id() { return g_classes++; }
TypeId class_count() { return g_classes; }

QueryId next_query_id() { return static_cast<QueryId>(probe_list().size()); }

void add_probe(QueryId id, Probe probe) {
    auto& p = probe_list();
    if (p.size() <= id) p.resize(id + 1, nullptr);
    p[id] = probe;
}

const std::vector<Probe>& probes() { return probe_list(); }

}  // namespace sp::type_ids
