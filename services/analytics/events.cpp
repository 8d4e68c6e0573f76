/*
 * Sends event names to analytics, directly or through the ad manager, and expands the event tables
 * of the header into name builders and a catalogue. Both come from the same rows, so a new table
 * row reaches them without a change here.
 */
#include "services/analytics/events.h"

#include "engine/analytics/analytics.h"
#include "services/ads/ad_manager.h"

namespace sp::game {

void send_custom_event(World& world, const std::string& name) { world.analytics().custom_event(name); }

void send_logged_event(World& world, const std::string& name) {
    if (AdManager* manager = AdManager::Instance(world)) manager->LogEvent(name);
    else send_custom_event(world, name);
}

namespace events {

// Defines one function per level row: level_selected(7) gives "lvl_Level7_Selected".
#define SP_ANALYTICS_LEVEL_BUILDER(id, channel, before, after) \
    std::string id(int level) { return before + std::to_string(level) + after; }
SP_ANALYTICS_LEVEL_EVENTS(SP_ANALYTICS_LEVEL_BUILDER)
#undef SP_ANALYTICS_LEVEL_BUILDER

std::span<const EventEntry> catalogue() {
#define SP_ANALYTICS_FIXED_ROW(id, channel, name) {name, "", Channel::channel, false},
#define SP_ANALYTICS_LEVEL_ROW(id, channel, before, after) {before, after, Channel::channel, true},
    // Fixed events come first, then level events. The array is static because the returned span
    // only points at it.
    static const EventEntry rows[] = {SP_ANALYTICS_EVENTS(SP_ANALYTICS_FIXED_ROW)
                                          SP_ANALYTICS_LEVEL_EVENTS(SP_ANALYTICS_LEVEL_ROW)};
#undef SP_ANALYTICS_FIXED_ROW
#undef SP_ANALYTICS_LEVEL_ROW
    return rows;
}

}  // namespace events
}  // namespace sp::game
