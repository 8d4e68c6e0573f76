/*
 * Fills the briefing's labels from the last level in the store, the level table and the mission
 * clock. A level with neither a table row nor the practice number leaves the panel untouched.
 */
#include "mission/ObjectivesChechker.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "names/store_keys.h"
#include "mission/CountDownTimer.h"
#include "mission/clock_format.h"
#include "mission/level_table.h"

namespace sp::game {

namespace {
// An index beyond the list or an empty reference is skipped, so a panel with fewer labels still
// works.
void show_text(std::vector<Ref<Label>>& labels, std::size_t i, const std::string& text) {
    if (i < labels.size() && labels[i]) labels[i]->set_text(text);
}
}  // namespace

void ObjectivesChechker::on_start() {
    int last_level = keys::read(world().store(), keys::LastLevel);
    const LevelRow* row = level_row(last_level);
    bool practice = last_level == kPracticeMission;
    if (!row && !practice) return;
    CountDownTimer* clock = CountDownTimer::instance.get();
    if (!clock) {
        log::error("ObjectivesChechker: the mission clock has not registered itself");
        return;
    }
    // The briefing promises the time the clock will really give, not a figure of its own.
    float t = clock->totalTime;
    totaltime = clock->UpdateLevelTimer(t);
    minutes = static_cast<int>(std::floor(t / 60.0f));
    // Whole minutes and the remainder are split here: t = 150 gives 2 and 30, shown as "02:30".
    seconds = rounded_seconds(t);
    show_text(Obj, 2, "Total Time " + two_digits(minutes) + ":" + two_digits(seconds));
    if (clock->timer) clock->timer->set_text(two_digits(minutes) + ":" + two_digits(seconds));

    // Practice has to leave here, because `row` may be null for it and is read just below.
    if (practice) {
        show_text(Obj, 0, "Practice Mode");
        show_text(Obj, 1, "");
        return;
    }
    show_text(Obj, 0, "Kill All Enemies");
    show_text(Obj, 1, row->panel_head_shots);
    // Levels count from 1 and panels from 0: level 3 shows _Obj[2] and hides the others.
    for (int i = 0; i < kLevelCount && i < static_cast<int>(_Obj.size()); ++i)
        if (_Obj[i]) _Obj[i]->set_active(i == last_level - 1);
}

}  // namespace sp::game
