#pragma once
// The level reward: fixed bonuses plus 200 coins per head shot, up to six. Counts outside 0 to 6
// leave the previous bonus standing, which is how the completion screen has always read them.

#include <optional>

namespace sp::game::reward {

inline constexpr int kCompletionBonus = 1000;
inline constexpr int kKillBonus = 50;
inline constexpr int kInTimeBonus = 50;
inline constexpr int kPerHeadShot = 200;
inline constexpr int kMaxPaidHeadShots = 6;

// The counter's head-shot bonus for `count`, or nothing when the count leaves it unchanged.
inline std::optional<int> head_bonus(int count) {
    if (count < 0 || count > kMaxPaidHeadShots) return std::nullopt;
    return kPerHeadShot * count;
}

// The completion screen's head-shot figure: like head_bonus, but a count of 0 also leaves the
// shown figure alone.
inline std::optional<int> head_shot_cash(int count) {
    if (count < 1) return std::nullopt;
    return head_bonus(count);
}

}  // namespace sp::game::reward
