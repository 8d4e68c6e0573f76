/*
 * Connects a component to its world and to the operations its class registers by name. Scheduling
 * and routine requests go through the owning object to the world, so they need an attached
 * component. Calls by name look the operation up in the class's table and run it on this
 * component. A separate list gathers operation names mentioned elsewhere, so they can be checked
 * against those tables.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp {

World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

// Setting the current value again does nothing, so the world hears only real changes. Before the
// component has an object, only the flag is stored.
void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) world().component_enabled_changed(*this);
}

// Reached only when a class does not override the hook, or when its override calls the base. An
// override that calls the base would therefore mark its own class as having an empty hook.
void Component::on_start() { type_ids::note_empty_hook(type_id_, type_ids::Hook::Start); }
void Component::on_frame() { type_ids::note_empty_hook(type_id_, type_ids::Hook::Frame); }
void Component::on_late_frame() { type_ids::note_empty_hook(type_id_, type_ids::Hook::LateFrame); }
void Component::on_physics_step() { type_ids::note_empty_hook(type_id_, type_ids::Hook::PhysicsStep); }

bool Component::active_and_enabled() const {
    return enabled_ && created_ && !destroyed_ && object_ && object_->shown();
}

void Component::schedule(const std::string& operation, float delay) { world().schedule(*this, operation, delay); }
void Component::cancel_scheduled(const std::string& operation) { world().cancel_scheduled(*this, operation); }
void Component::cancel_all_scheduled() { world().cancel_scheduled(*this, ""); }
bool Component::is_scheduled(const std::string& operation) const { return world().is_scheduled(*this, operation); }
void Component::start_routine(Routine routine) { world().start_routine(*this, std::move(routine)); }
void Component::stop_all_routines() { world().stop_routines(*this); }

// Each overload searches its own table, so an operation that takes a float is not found by the
// call without a value.
bool Component::call(const std::string& operation) {
    auto* op = operations().plain(operation);
    if (!op) return false;
    (*op)(*this);
    return true;
}

bool Component::call(const std::string& operation, float value) {
    auto* op = operations().with_float(operation);
    if (!op) return false;
    (*op)(*this, value);
    return true;
}

bool Component::call(const std::string& operation, const std::string& value) {
    auto* op = operations().with_string(operation);
    if (!op) return false;
    (*op)(*this, value);
    return true;
}

namespace {
// A function-local static is built on first use, so entries can be added during static
// initialisation of other source files, whatever their order.
std::vector<detail::NamedOperation>& named_operations() {
    static std::vector<detail::NamedOperation> list;
    return list;
}
}  // namespace

bool detail::list_named_operation(const NamedOperation& n) {
    named_operations().push_back(n);
    return true;
}

// Appends to problems and reports whether it is empty, so entries already there also make the
// result false.
bool check_named_operations(std::vector<std::string>& problems) {
    for (const auto& n : named_operations())
        if (!n.table().has(n.operation))
            problems.push_back(std::string(n.class_name) + " has no operation '" + n.operation + "'");
    return problems.empty();
}

// A name registered in more than one of the three tables appears once for each.
std::vector<std::string> OperationTable::names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : plain_) out.push_back(n);
    for (auto& [n, f] : with_float_) out.push_back(n);
    for (auto& [n, f] : with_string_) out.push_back(n);
    return out;
}

}  // namespace sp
