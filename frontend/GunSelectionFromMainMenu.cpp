/*
 * Runs the menu's weapon shop: it previews a weapon, shows whether it is owned, sells it for coins
 * and stores the choice for the next mission. A click ends in SelectWeapon, which sets
 * selectedWeapon first; the card, the buy and equip controls and the stored choice then follow
 * from SelectedIndex(). Ownership, coins and choice live in the store, and TotalGold is a copy
 * refreshed each frame.
 */
#include "frontend/GunSelectionFromMainMenu.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "framework/weapon_stats.h"
#include "frontend/SoundController.h"
#include "names/store_keys.h"

namespace sp::game {

Ref<GunSelectionFromMainMenu> GunSelectionFromMainMenu::instance;
int GunSelectionFromMainMenu::TotalGold = 0;
SP_STATIC(GunSelectionFromMainMenu, instance);
SP_STATIC(GunSelectionFromMainMenu, TotalGold);

namespace {
// Gives null outside the list, so a scene may fill fewer entries than there are weapons. The
// pointer goes stale if the vector is resized.
template <class T>
T* at(std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
}  // namespace

// The array's order ties each marker to its weapon index, so it must stay in catalogue order.
Ref<Object>* GunSelectionFromMainMenu::highlight(int index) {
    std::array<Ref<Object>*, fw::kShopWeaponCount> all = {&MP5_A, &AK47_1_A, &M16_1_A, &LMG_1_A, &SNIPER_1_A, &LMG_2_A};
    return index >= 0 && index < fw::kShopWeaponCount ? all[index] : nullptr;
}

// Only a stored value of exactly 1 counts as owned. The const_cast is needed to reach the store
// from a const method; nothing is written.
bool GunSelectionFromMainMenu::owned(int index) const {
    return keys::read(const_cast<World&>(world()).store(), keys::HasWeaponNumber(index)) == 1;
}

void GunSelectionFromMainMenu::on_create() {
    instance = this;
    // Restores the selection now because on_start checks the availability of whatever is selected.
    SelectWeaponFromPrev();
}

void GunSelectionFromMainMenu::on_enable() { HideLock(); }

void GunSelectionFromMainMenu::on_start() {
    Store& store = world().store();
    if (keys::has(store, keys::PreviousSelectedWeapon)) {
        std::string prev = keys::read(store, keys::PreviousSelectedWeapon);
        keys::write(store, keys::PreviousSelectedWeapon, prev);
        // atoi gives 0 for text that is not a number, which leads to the first gun.
        int i = prev == "" ? 0 : std::atoi(prev.c_str());
        if (Ref<Object>* g = at(Guns, i)) show(*g, true);
    } else {
        keys::write(store, keys::PreviousSelectedWeapon, "0");
    }
    log::info("{} : PreviousSelectedWeapon", keys::read(store, keys::PreviousSelectedWeapon));
    CheckWeaponAvailability();
}

void GunSelectionFromMainMenu::on_frame() {
    // Read again each frame, so coins earned or spent elsewhere appear without a notification.
    TotalGold = keys::read(world().store(), keys::TotalGoldValue);
    if (Totalgold) Totalgold->set_text(std::to_string(TotalGold));
}

void GunSelectionFromMainMenu::ShowCard(int index) {
    const WeaponForMenu* w = index >= 0 && index < static_cast<int>(weaponsInfo.weapons.size())
                                 ? &weaponsInfo.weapons[index]
                                 : nullptr;
    // An index outside the list leaves the previous card on display.
    if (!w) return;
    if (_1) _1->set_text(w->displayName);
    if (_2) _2->set_text(w->className);
    if (_3) _3->set_text(w->statsText);
    for (int k = 0; k < fw::kShopWeaponCount; ++k)
        if (Ref<Object>* h = highlight(k)) show(*h, k == index);
    const WeaponsInfoForMenu& c = weaponsInfo;
    const float least = c.BestAccuracyWeapon() ? c.BestAccuracyWeapon()->inaccuracy : 0.0f;
    // Each of the first three shares is the weapon's value over the best one's, with a floor on
    // the divisor so that it is never zero: damage 20 against a best of 50 fills 0.4. For
    // accuracy, a least inaccuracy of 0.5 against 2 fills 0.25, while 0.5 against 10 would be 0.05
    // and is raised to 0.1.
    const float shares[4] = {
        w->damage / std::max(1e-3f, c.BestDamageWeapon()->damage),
        float(w->ammo) / std::max(1, c.BestAmmoWeapon()->ammo),
        float(w->magazineSize) / std::max(1, c.BestMagazineWeapon()->magazineSize),
        // Accuracy: the steadiest gun fills the bar, a spread ten times wider leaves a tenth.
        std::max(0.1f, least > 0.0f ? least / std::max(least, w->inaccuracy) : 1.0f),
    };
    for (std::size_t i = 0; i < statBars.size() && i < 4; ++i)
        if (statBars[i]) statBars[i]->set_fill(shares[i]);
}

void GunSelectionFromMainMenu::SelectWeaponFromPrev() {
    std::string prev = keys::read(world().store(), keys::PreviousSelectedWeapon);
    int index = -1;
    if (prev.empty()) index = 0;
    // Compares text, so "3" selects weapon 3 but "03" matches none; the index then stays -1 and
    // the selection is left alone.
    for (int k = 0; k < fw::kShopWeaponCount; ++k)
        if (prev == std::to_string(k)) index = k;
    const WeaponForMenu** entry = at(PrevSelectedGun, index);
    if (index < 0 || !entry) return;
    selectedWeapon = *entry;
    if (Ref<Object>* g = at(Guns, index)) show(*g, true);
    ShowCard(index);
}

void GunSelectionFromMainMenu::HideLock() {
    // The sixth weapon is sold like the others, so its lock follows its purchase too.
    for (int k = 1; k < fw::kShopWeaponCount; ++k) {
        // The text must match in full, such as "Unlocked3" for weapon 3, which is what
        // BuyWeaponBtn_OnClick writes.
        if (keys::read(world().store(), keys::Unlock(k)) != "Unlocked" + std::to_string(k)) continue;
        // Any unlocked weapon also clears the first lock, as weapon 0 has no turn of its own in
        // this loop.
        if (Ref<Object>* l = at(lockBtn, 0)) show(*l, false);
        if (Ref<Object>* l = at(lockBtn, k)) show(*l, false);
    }
}

void GunSelectionFromMainMenu::WeaponBtn_OnClick(const WeaponForMenu* weapon) { SelectWeapon(weapon); }

void GunSelectionFromMainMenu::SelectByIndex(int index) {
    if (index >= 0 && index < static_cast<int>(weaponsInfo.weapons.size()))
        WeaponBtn_OnClick(&weaponsInfo.weapons[index]);
}

// Selecting an owned weapon equips it at once. selectedWeapon must be set before the calls below,
// which work from SelectedIndex().
void GunSelectionFromMainMenu::SelectWeapon(const WeaponForMenu* weapon) {
    selectedWeapon = weapon;
    ShowCard(SelectedIndex());
    CheckWeaponAvailability();
    EquipWeapon();
}

void GunSelectionFromMainMenu::CheckWeaponAvailability() {
    if (owned(SelectedIndex())) OneCheck();
    else ZeroCheck();
}

void GunSelectionFromMainMenu::ZeroCheck() {
    if (weaponPrice && selectedWeapon)
        if (Label* l = weaponPrice->get_in_children<Label>(true)) l->set_text(std::to_string(selectedWeapon->price));
    show(buyButton, true);
    show(weaponPrice, true);
    show(equipBtn, false);
    if (Ref<Object>* l = at(lockBtn, SelectedIndex())) show(*l, true);
}

void GunSelectionFromMainMenu::OneCheck() {
    const int index = SelectedIndex();
    // Coming from CheckWeaponAvailability the flag is already 1, but any other caller would grant
    // the weapon by this write.
    keys::write(world().store(), keys::HasWeaponNumber(index), 1);
    show(buyButton, false);
    show(weaponPrice, false);
    show(equipBtn, true);
    if (Ref<Object>* l = at(lockBtn, index)) show(*l, false);
}

void GunSelectionFromMainMenu::EquipWeapon() {
    const int index = SelectedIndex();
    // A weapon on preview but not bought never becomes the mission's weapon.
    if (index < 0 || !owned(index)) return;
    Store& store = world().store();
    keys::write(store, keys::SelectedWeapon, index);
    // The same choice kept as text: weapon 3 is stored as 3 above and as "3" here, the form
    // SelectWeaponFromPrev compares.
    keys::write(store, keys::PreviousSelectedWeapon, std::to_string(keys::read(store, keys::SelectedWeapon)));
}

void GunSelectionFromMainMenu::BuyWeaponBtn_OnClick() {
    const int index = SelectedIndex();
    // An owned weapon stops here, so it cannot be paid for twice.
    if (index < 0 || owned(index)) return;
    if (!BuyWeapon(selectedWeapon)) {
        show(EnoughCashPanel, true);
        if (SoundController* s = SoundController::Sound.get()) s->PurchaseFailed();
        return;
    }
    if (SoundController* s = SoundController::Sound.get()) s->PurchaseSuccess();
    show(buyButton, false);
    show(weaponPrice, false);
    show(equipBtn, true);
    if (Totalgold) Totalgold->set_text(std::to_string(TotalGold));
    const std::string value = "Unlocked" + std::to_string(index);
    // A second record beside the ownership flag BuyWeapon has set; HideLock reads this one when
    // the shop is next enabled.
    keys::write(world().store(), keys::Unlock(index), value);
    log::info("{}", value);
    // Buying is choosing: the new weapon goes into the next mission.
    EquipWeapon();
}

bool GunSelectionFromMainMenu::BuyWeapon(const WeaponForMenu* weapon) {
    log::info("BuyWeapon Clicked");
    const int index = weaponsInfo.IndexOf(weapon);
    if (!weapon || index < 0) return false;
    // Checks the price against the stored coins rather than the last frame's copy. A balance equal
    // to the price is enough: 500 coins buy a weapon at 500 and leave 0.
    TotalGold = keys::read(world().store(), keys::TotalGoldValue);
    if (TotalGold < weapon->price) return false;
    keys::write(world().store(), keys::HasWeaponNumber(index), 1);
    TotalGold -= weapon->price;
    keys::write(world().store(), keys::TotalGoldValue, TotalGold);
    show(buyButton, false);
    if (Ref<Object>* l = at(lockBtn, SelectedIndex())) show(*l, false);
    return true;
}

void WeaponButton::OnClick() {
    // The button knows only its index and finds the shop through the static reference; with no
    // shop alive the click does nothing.
    if (GunSelectionFromMainMenu* shop = GunSelectionFromMainMenu::instance.get()) shop->SelectByIndex(index);
}

}  // namespace sp::game
