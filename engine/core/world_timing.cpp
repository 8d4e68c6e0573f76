// The world's timing: calls scheduled by operation name and the timed routines of components.
// Both run on game time, so they stand still at time scale 0 and vanish with their object.

#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sp {

// ---------------------------------------------------------------- scheduled calls

void World::schedule(Component& c, const std::string& operation, float delay) {
    if (!c.operations().plain(operation)) {
        log::error("{} on '{}': cannot schedule '{}': no such operation", c.class_name(), c.name(), operation);
        return;
    }
    // The name goes into a string an earlier call left behind, so a steady rhythm of calls (a
    // search every few seconds) allocates nothing once it has run. Every name string is made with
    // room for a long name: a string first made for a short one would grow when reused.
    std::string name;
    if (!spare_names_.empty()) {
        name = std::move(spare_names_.back());
        spare_names_.pop_back();
    } else {
        name.reserve(kScheduledNameRoom);
    }
    name.assign(operation);
    scheduled_.push_back(ScheduledCall{Ref<Component>(&c), std::move(name), time_.time + std::max(0.0f, delay), schedule_order_++});
}

void World::cancel_scheduled(Component& c, const std::string& operation) {
    // A cancelled call's name is kept for the next schedule, as a call that ran keeps its own.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < scheduled_.size(); ++i) {
        ScheduledCall& s = scheduled_[i];
        if (s.target.get() == &c && (operation.empty() || s.operation == operation)) {
            if (spare_names_.size() < kSpareNames) spare_names_.push_back(std::move(s.operation));
            continue;
        }
        if (kept != i) scheduled_[kept] = std::move(s);
        ++kept;
    }
    scheduled_.resize(kept);
}

bool World::is_scheduled(const Component& c, const std::string& operation) const {
    for (auto& s : scheduled_)
        if (s.target.get() == &c && s.operation == operation) return true;
    return false;
}

std::vector<ScheduledCall> World::scheduled() const {
    std::vector<ScheduledCall> out;
    for (auto& s : scheduled_)
        if (s.target) out.push_back(s);
    return out;
}

void World::run_scheduled() {
    // A due call may schedule more, so the due ones leave the list before any runs.
    const double now = time_.time + 1e-9;
    due_.clear();
    std::size_t kept = 0;
    for (auto& s : scheduled_) {
        if (!s.target) continue;
        if (s.due <= now) due_.push_back(std::move(s));
        else if (&scheduled_[kept++] != &s) scheduled_[kept - 1] = std::move(s);
    }
    scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(kept), scheduled_.end());
    if (due_.empty()) return;
    std::sort(due_.begin(), due_.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& s : due_) {
        Component* c = s.target.get();
        if (!c) continue;
        guarded(*c, s.operation.c_str(), [&] { c->call(s.operation); });
    }
    for (auto& s : due_)
        if (spare_names_.size() < kSpareNames) spare_names_.push_back(std::move(s.operation));
    due_.clear();
}

// ---------------------------------------------------------------- routines

void World::start_routine(Component& c, Routine r) {
    RoutineEntry e{Ref<Component>(&c), std::move(r), {}, 0.0, time_.frame};
    advance_routine(e);
    if (!e.routine.done()) (in_frame_ ? new_routines_ : routines_).push_back(std::move(e));
}

void World::stop_routines(Component& c) {
    auto mine = [&](const RoutineEntry& e) { return e.owner.get() == &c; };
    if (running_routines_) {
        // A routine being resumed may stop these (a soldier shot dead mid-burst stops its gun):
        // erasing now would move the entry being resumed, so they are dropped after the walk.
        for (auto& e : routines_)
            if (mine(e)) e.owner.reset();
    } else {
        std::erase_if(routines_, mine);
    }
    std::erase_if(new_routines_, mine);
}

void World::advance_routine(RoutineEntry& e) {
    Component* owner = e.owner.get();
    if (!owner) return;
    try {
        e.wait = e.routine.resume();
    } catch (const std::exception& ex) {
        report_hook_error(*owner, "routine", ex.what());
        e.routine = Routine();
        return;
    }
    e.frame = time_.frame;
    if (e.wait.kind == WaitKind::Seconds) e.wake = time_.time + e.wait.seconds;
    else if (e.wait.kind == WaitKind::Unscaled) e.wake = time_.unscaled_time + e.wait.seconds;
}

void World::run_routines(bool end_of_frame) {
    for (auto& e : new_routines_) routines_.push_back(std::move(e));
    new_routines_.clear();
    // Index loop: resuming one routine may start others (they land in new_routines_).
    running_routines_ = true;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (!e.owner || e.routine.done()) continue;
        bool ready = false;
        switch (e.wait.kind) {
            case WaitKind::EndOfFrame: ready = end_of_frame; break;
            case WaitKind::NextFrame: ready = !end_of_frame && e.frame < time_.frame; break;
            case WaitKind::Seconds: ready = !end_of_frame && time_.time + 1e-9 >= e.wake && e.frame < time_.frame; break;
            case WaitKind::Unscaled: ready = !end_of_frame && time_.unscaled_time + 1e-9 >= e.wake && e.frame < time_.frame; break;
            case WaitKind::None: ready = !end_of_frame; break;
        }
        if (ready) advance_routine(e);
    }
    running_routines_ = false;
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.owner || e.routine.done(); });
}

}  // namespace sp
