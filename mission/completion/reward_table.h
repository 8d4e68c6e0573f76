#pragma once
// The level reward: fixed bonuses plus 200 coins per head shot, up to six; more than six pay as
// six, so an extra head shot never costs the player. A negative count leaves the previous bonus.

#include <algorithm>
#include <optional>

namespace sp::game::reward {

inline constexpr int kCompletionBonus = 1000;
inline constexpr int kKillBonus = 50;
inline constexpr int kInTimeBonus = 50;
inline constexpr int kPerHeadShot = 200;
inline constexpr int kMaxPaidHeadShots = 6;

// The counter's head-shot bonus for `count`, or nothing when the count leaves it unchanged.
inline std::optional<int> head_bonus(int count) {
    if (count < 0) return std::nullopt;
    return kPerHeadShot * std::min(count, kMaxPaidHeadShots);
}

// The completion screen's head-shot figure: like head_bonus, but a count of 0 also leaves the
// shown figure alone.
inline std::optional<int> head_shot_cash(int count) {
    if (count < 1) return std::nullopt;
    return head_bonus(count);
}

}  // namespace sp::game::reward
