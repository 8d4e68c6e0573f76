#pragma once
// Every key the game keeps in the preference store, with the type it is stored under and the value
// a reader gets when it was never written. This list is the only place a key is spelled: code
// uses the constants (keys::TotalGoldValue) and the family helpers (keys::complete(n)), and reads
// through keys::read so the default comes from here too.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/store.h"

// Fixed keys: X(type, constant, "stored name", absent value).
#define SP_PREF_KEYS(X)                                                          \
    X(Int, TotalGoldValue, "TotalGoldValue", 5000)                               \
    X(Int, SelectedWeapon, "SelectedWeapon", 0)                                  \
    X(String, PreviousSelectedWeapon, "PreviousSelectedWeapon", "")              \
    X(Int, CurrentLevel, "CurrentLevel", 0)                                      \
    X(Int, LastLevel, "LastLevel", 0)                                            \
    X(Int, index, "index", 0)                                                    \
    X(Int, GameType, "Game Type", 0)                                             \
    X(Int, isMusicOff, "isMusicOff", 0)                                          \
    X(Int, isSoundOff, "isSoundOff", 0)                                          \
    X(Int, isVibrationOff, "isVibrationOff", 0)                                  \
    X(Int, AutoFire, "AutoFire", 0)                                              \
    X(Float, Sensitivity, "Sensitivity", 0.0f)                                   \
    X(Int, FirstPlay, "FirstPlay", 0)                                            \
    X(Int, TotalKilledEnemy, "TotalKilledEnemy", 0)                              \
    X(String, RewardType, "RewardType", "")                                      \
    X(Int, GDPRPenal, "GDPRPenal", 0)                                            \
    X(Int, AdmobGdpr, "AdmobGdpr", 0)                                            \
    X(Int, Welcomegift, "Welcomegift", 0)                                        \
    X(Int, ProfileConfirm, "ProfileConfirm", 0)                                  \
    X(String, PlayerName, "PlayerName", "")                                      \
    X(String, SelectedPicName, "SelectedPicName", "")                            \
    /* The profile confirmation reads it with its own default, "null". */        \
    X(String, SelectedFlagName, "SelectedFlagName", "")                          \
    X(Int, isFirstTime, "isFirstTime", 0)                                        \
    X(Int, RateUsCounter, "RateUsCounter", 0)                                    \
    X(Int, IsRateDone, "IsRateDone", 0)                                          \
    X(Int, IsFirstGame, "IsFirstGame", 1)                                        \
    /* Prefs reads it with its per-scene defaultSensi. */                        \
    X(Float, AimSensitivity, "AimSensitivity", 0.0f)

// Families, a prefix followed by a number in plain decimal:
// X(type, helper, "prefix", absent for number 0, absent for every other number).
#define SP_PREF_KEY_FAMILIES(X)                        \
    X(Int, complete, "complete", 0, 0)                 \
    X(Int, HasWeaponNumber, "HasWeaponNumber", 1, 0)   \
    X(String, Unlock, "Unlock", "", "")

namespace sp::keys {

// A key's text, held inline so that keys built from a number are constants like the rest.
class KeyName {
public:
    constexpr KeyName(const char* text) { append(text); }
    constexpr KeyName(const char* prefix, int number) {
        append(prefix);
        append_decimal(number);
    }
    constexpr std::string_view view() const { return {text_, size_}; }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    friend constexpr bool operator==(const KeyName& a, const KeyName& b) { return a.view() == b.view(); }

private:
    constexpr void push(char c) {
        if (size_ == sizeof text_) throw std::length_error("preference key too long");
        text_[size_++] = c;
    }
    constexpr void append(std::string_view s) {
        for (char c : s) push(c);
    }
    constexpr void append_decimal(int number) {
        long long n = number;
        if (n < 0) {
            push('-');
            n = -n;
        }
        char digits[20]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count > 0) push(digits[--count]);
    }

    char text_[40]{};
    std::size_t size_ = 0;
};

template <class T>
struct Key {
    KeyName name;
    T absent;
};
using IntKey = Key<int>;
using FloatKey = Key<float>;
using StringKey = Key<const char*>;

namespace detail {
template <StoreType> struct ValueOf;
template <> struct ValueOf<StoreType::Int> { using type = int; };
template <> struct ValueOf<StoreType::Float> { using type = float; };
template <> struct ValueOf<StoreType::String> { using type = const char*; };
template <StoreType T> using KeyOf = Key<typename ValueOf<T>::type>;
}  // namespace detail

#define SP_PREF_KEY_CONSTANT(type, id, name, absent) \
    inline constexpr detail::KeyOf<StoreType::type> id{name, absent};
SP_PREF_KEYS(SP_PREF_KEY_CONSTANT)
#undef SP_PREF_KEY_CONSTANT

#define SP_PREF_KEY_HELPER(type, id, prefix, absent_zero, absent_other)          \
    constexpr detail::KeyOf<StoreType::type> id(int number) {                    \
        return {KeyName(prefix, number), number == 0 ? absent_zero : absent_other}; \
    }
SP_PREF_KEY_FAMILIES(SP_PREF_KEY_HELPER)
#undef SP_PREF_KEY_HELPER

// The families' prefixes, for code that keeps a prefix of its own (Prefs.k_hasWeapon).
namespace prefix {
#define SP_PREF_KEY_PREFIX(type, id, prefix, absent_zero, absent_other) inline constexpr const char* id = prefix;
SP_PREF_KEY_FAMILIES(SP_PREF_KEY_PREFIX)
#undef SP_PREF_KEY_PREFIX
}  // namespace prefix

// One row of the table, for code that works over every key (validation, tools).
using Value = std::variant<int, float, const char*>;
struct KeyEntry {
    std::string_view name;  // the key, or a family's prefix
    StoreType type;
    bool family;
    Value absent;       // for a family: when the number is 0
    Value absent_other; // for a family: every other number
};
std::span<const KeyEntry> table();
// The entry a stored key belongs to (a family's key only with its number in plain decimal);
// null for a key the game does not use.
const KeyEntry* find(std::string_view key);

// Typed access. Without a fallback the table's absent value is used.
int read(Store& store, const IntKey& key);
int read(Store& store, const IntKey& key, int fallback);
float read(Store& store, const FloatKey& key);
float read(Store& store, const FloatKey& key, float fallback);
std::string read(Store& store, const StringKey& key);
std::string read(Store& store, const StringKey& key, const std::string& fallback);
void write(Store& store, const IntKey& key, int value);
void write(Store& store, const FloatKey& key, float value);
void write(Store& store, const StringKey& key, const std::string& value);
template <class T>
bool has(Store& store, const Key<T>& key) {
    return store.has_key(key.name);
}

}  // namespace sp::keys
