#pragma once
// The weapon shop: shows a weapon's card, buys it with coins and stores the one the player carries
// into the next mission ("SelectedWeapon" and its text twin "PreviousSelectedWeapon").
//
// Only owned weapons are ever stored as the selection: tapping one not yet bought previews it
// (price and buy button) and leaves the stored selection on the last owned weapon.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/widgets.h"
#include "frontend/WeaponsInfoForMenu.h"

namespace sp::game {

class GunSelectionFromMainMenu : public Component {
    SP_COMPONENT(GunSelectionFromMainMenu)
public:
    static Ref<GunSelectionFromMainMenu> instance;
    static int TotalGold;

    Ref<Label> Totalgold;
    Ref<Object> weaponPrice;  // its first child label shows the price
    Ref<Object> buyButton, equipBtn;
    std::vector<Ref<Image>> buttonImages;
    WeaponsInfoForMenu weaponsInfo;
    const WeaponForMenu* selectedWeapon = nullptr;
    std::vector<const WeaponForMenu*> PrevSelectedGun;  // by weapon index
    std::vector<Ref<Object>> lockBtn;                   // by weapon index
    Ref<Label> _1, _2, _3;                               // name, class, statistics line
    Ref<Object> MP5_A, AK47_1_A, M16_1_A, LMG_1_A, SNIPER_1_A, LMG_2_A;
    Ref<Object> EnoughCashPanel;
    std::vector<Ref<Object>> Guns;  // display models by weapon index
    // Damage, ammo, magazine and accuracy against the catalogue's best, as bar fills.
    std::vector<Ref<Image>> statBars;

    void on_create() override;
    void on_enable() override;
    void on_start() override;
    void on_frame() override;

    void WeaponBtn_OnClick(const WeaponForMenu* weapon);
    void SelectWeapon(const WeaponForMenu* weapon);
    void CheckWeaponAvailability();
    void ZeroCheck();
    void OneCheck();
    void EquipWeapon();
    void BuyWeaponBtn_OnClick();
    bool BuyWeapon(const WeaponForMenu* weapon);
    void HideLock();
    void SelectWeaponFromPrev();

    // Index-based forms for buttons and scripted calls.
    void SelectByIndex(int index);
    int SelectedIndex() const { return weaponsInfo.IndexOf(selectedWeapon); }

    static void register_operations(OperationTable& t) {
        SP_OP(t, GunSelectionFromMainMenu, EquipWeapon);
        SP_OP(t, GunSelectionFromMainMenu, BuyWeaponBtn_OnClick);
        SP_OP(t, GunSelectionFromMainMenu, HideLock);
        SP_OP(t, GunSelectionFromMainMenu, SelectWeaponFromPrev);
        SP_OP(t, GunSelectionFromMainMenu, CheckWeaponAvailability);
    }

private:
    bool owned(int index) const;
    void ShowCard(int index);
    Ref<Object>* highlight(int index);
};

// A weapon button of the shop: its tap selects its catalogue entry.
class WeaponButton : public Component {
    SP_COMPONENT(WeaponButton)
public:
    int index = 0;
    void OnClick();
    static void register_operations(OperationTable& t) { SP_OP(t, WeaponButton, OnClick); }
};

}  // namespace sp::game
