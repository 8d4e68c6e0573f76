#pragma once
// The preference store keys the ad manager reads and writes, in one place.

namespace sp::game::ad_keys {

inline constexpr const char* kTotalGoldValue = "TotalGoldValue";
inline constexpr int kTotalGoldDefault = 5000;
inline constexpr const char* kRewardType = "RewardType";
inline constexpr const char* kCoinReward = "CoinReward";  // the value the menu's coin offer writes
inline constexpr const char* kAdmobGdpr = "AdmobGdpr";     // 1 = consent given
inline constexpr const char* kGDPRPenal = "GDPRPenal";     // 1 = the consent question was answered

}  // namespace sp::game::ad_keys
