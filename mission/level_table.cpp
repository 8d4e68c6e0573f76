/*
 * Keeps the campaign's rows in level order and answers lookups by level number, with the clock
 * lookup built on the row lookup.
 */
#include "mission/level_table.h"

namespace sp::game {

namespace {
// Rows are found by position, not by their level field, so level n must stay at index n - 1. A
// missing row would still compile and leave a zeroed entry with null texts.
const LevelRow kRows[kLevelCount] = {
    {1, "Kill All Enemies", "No Head Shots", 120},
    {2, "Destroy 1 Helicopter", "No Head Shots", 140},
    {3, "Kill 1 With a Head Shot", "1 Head Shot", 160},
    {4, "Find the Enemy, Kill All Enemies", "1 Head Shot", 180},
    {5, "2 Head Shots", "2 Head Shots", 200},
    {6, "Kill All Enemies With the MP5", "2 Head Shots", 200},
    {7, "Kill All Enemies", "3 Head Shots", 160},
    {8, "Kill All Enemies With the AK-47, 2 Head Shots", "3 Head Shots", 180},
    {9, "3 Head Shots", "3 Head Shots", 180},
    {10, "3 Head Shots", "4 Head Shots", 200},
    {11, "3 Head Shots", "4 Head Shots", 210},
    {12, "4 Head Shots", "6 Head Shots", 180},
    {13, "4 Head Shots", "6 Head Shots", 190},
    {14, "2 Head Shots", "3 Head Shots", 150},
    {15, "Kill All in Time", "6 Head Shots", 160},
    {16, "3 Head Shots", "6 Head Shots", 150},
    {17, "4 Head Shots", "6 Head Shots", 140},
    {18, "6 Head Shots", "6 Head Shots", 150},
};
constexpr float kTeamDeathmatchSeconds = 600;
}  // namespace

const LevelRow* level_row(int level) {
    if (level < 1 || level > kLevelCount) return nullptr;
    return &kRows[level - 1];
}

// Team deathmatch is tested first because 1000 has no row: 1000 gives 600, 3 gives 160, and
// practice's 100 gives nothing.
std::optional<float> clock_limit_for(int last_level) {
    if (last_level == kTeamDeathmatch) return kTeamDeathmatchSeconds;
    if (const LevelRow* r = level_row(last_level)) return r->clock_seconds;
    return std::nullopt;
}

}  // namespace sp::game
