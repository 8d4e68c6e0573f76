/*
 * Turns a running world into one JSON value. The snapshot function gathers the world's own state,
 * then walks its objects and hands each to describe_object, which writes widget keys only for the
 * components that object has. Registered sections run last, so a section's result replaces a
 * built-in value under the same key.
 */
#include "app/session/snapshot.h"

#include <cmath>
#include <map>

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/session/registry.h"
#include "engine/store/store.h"
#include "engine/ui/widgets.h"
#include "names/tags.h"

namespace sp::session {

namespace {
// Keeps three decimals: 1.23456 becomes 1235 / 1000 = 1.235.
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }
nlohmann::json vec(const glm::vec3& v) { return {rounded(v.x), rounded(v.y), rounded(v.z)}; }

// The walk starts at the object itself, so the one holding the Canvas counts too.
bool under_canvas(const Object& o) {
    for (const Object* x = &o; x; x = x->parent())
        if (x->get<Canvas>()) return true;
    return false;
}
}  // namespace

nlohmann::json describe_object(const Object& o) {
    nlohmann::json j;
    j["shown"] = o.shown();
    if (auto* l = o.get<Label>()) {
        j["text"] = l->text;
        j["enabled"] = l->enabled_flag;
    }
    // Widgets share keys: on an object with both a Label and an Image, the Image's enabled flag is
    // written later and is the one kept.
    if (auto* i = o.get<Image>()) {
        j["sprite"] = i->sprite;
        j["fill"] = rounded(i->fill_amount);
        j["enabled"] = i->enabled_flag;
        if (i->rotation) j["angle"] = rounded(*i->rotation);
    }
    if (auto* b = o.get<Button>()) j["interactable"] = b->interactable;
    if (auto* s = o.get<Slider>()) {
        j["value"] = rounded(s->value());
        j["interactable"] = s->interactable;
    }
    if (auto* v = o.get<ScrollView>()) j["scroll"] = rounded(v->position());
    if (auto* f = o.get<InputField>()) {
        j["text"] = f->text;
        j["interactable"] = f->interactable;
    }
    j["scale"] = vec(o.local_scale());
    // Outside a canvas an object reports its position; under one it reports a window-pixel rect,
    // or neither key when it has no RectLayout.
    if (!under_canvas(o)) j["position"] = vec(o.position());
    else if (o.get<RectLayout>()) {
        Rect r = to_window_pixels(rect_of(o));
        j["rect"] = {rounded(r.x), rounded(r.y), rounded(r.w), rounded(r.h)};
    }
    if (o.tag() != tags::Untagged) j["tag"] = o.tag();
    return j;
}

nlohmann::json snapshot(World& world) {
    nlohmann::json s;
    const Time& t = world.time();
    s["frame"] = t.frame;
    s["time"] = rounded(t.time);
    s["unscaled_time"] = rounded(t.unscaled_time);
    s["time_scale"] = rounded(t.scale);
    s["scene"] = world.scene_index();
    s["store"] = world.has_store() ? world.store().snapshot() : nlohmann::json::object();
    s["statics"] = Statics::instance().snapshot();

    nlohmann::json objects = nlohmann::json::object();
    // Counts earlier uses of each name, so three objects named Crate become Crate, Crate#1 and
    // Crate#2 instead of overwriting one another.
    std::map<std::string, int> seen;
    for (Object* o : world.objects()) {
        int k = seen[o->name()]++;
        objects[k == 0 ? o->name() : o->name() + "#" + std::to_string(k)] = describe_object(*o);
    }
    s["objects"] = std::move(objects);

    nlohmann::json events = nlohmann::json::array();
    for (auto& e : world.analytics().events()) events.push_back({{"service", e.service}, {"name", e.name}});
    s["events"] = std::move(events);

    // An overdue call shows zero: due at 4.0 with the time at 4.2 gives -0.2, clamped to 0.
    nlohmann::json scheduled = nlohmann::json::array();
    for (auto& c : world.scheduled())
        scheduled.push_back({{"object", c.target->name()},
                             {"method", c.operation},
                             {"seconds_left", rounded(std::max(0.0, c.due - t.time))}});
    s["scheduled"] = std::move(scheduled);

    // Empty arrays keep both keys present when no section fills them.
    s["audio"] = nlohmann::json::array();
    s["ads"] = nlohmann::json::array();
    s["log"] = log::take_lines();
    s["vibrations"] = world.device().vibration_durations();  // milliseconds of each request
    s["urls"] = world.device().opened_urls();
    // Game and engine modules add or fill their own sections (audio, ads, ...).
    for (auto& [key, fill] : Registry::instance().sections()) s[key] = fill(world);
    return s;
}

}  // namespace sp::session
