/*
 * Lets the player choose a picture, flag and name, then shows the stored profile. on_start opens
 * the panel until ProfileConfirm is 1; confirmProfile fills the gaps with defaults, stores the
 * choices and calls AssignValues, which reads them back into the display.
 */
#include "frontend/PlayerProfileScript.h"

#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "names/store_keys.h"

namespace sp::game {

namespace {
// "player0" and a number below 1000 in at least four digits: player00000 to player00999.
std::string generated_name(Random& random) {
    char digits[8];
    // Pads to four digits: 42 becomes "0042", giving "player00042".
    std::snprintf(digits, sizeof digits, "%04d", random.range(0, 1000));
    return std::string("player0") + digits;
}

const Image* image_of(const Ref<Object>& o) { return o ? o->get<Image>() : nullptr; }
}  // namespace

void PlayerProfileScript::on_start() {
    if (keys::read(world().store(), keys::ProfileConfirm) != 1) {
        show(ProfilePanel, true);
        return;
    }
    show(ProfilePanel, false);
    AssignValues();
}

void PlayerProfileScript::AssignValues() {
    Store& store = world().store();
    const std::string pic = keys::read(store, keys::SelectedPicName);
    // Matches are switched on and other entries keep their state, so the display relies on these
    // starting hidden.
    for (auto& p : playerPics)
        if (p && p->sprite == pic) p->object().set_active(true);
    const std::string flag = keys::read(store, keys::SelectedFlagName);
    if (playerFlag)
        for (auto& f : allFlags)
            if (f == flag) playerFlag->sprite = f;
    if (playerName) playerName->set_text(keys::read(store, keys::PlayerName));
}

// An index outside the list gives an empty reference, so a list shorter than kPictures does not
// cause a bad access.
Ref<Object> PlayerProfileScript::picture(int index) const {
    return index >= 0 && std::size_t(index) < imgs_profile.size() ? imgs_profile[index] : Ref<Object>{};
}

// Does no bounds check of its own; goRight and goLeft test the limits first.
void PlayerProfileScript::step_picture(int by) {
    show(picture(imageNumber), false);
    imageNumber += by;
    show(picture(imageNumber), true);
}

// No wrap-around: the row stops at its last picture and at its first.
void PlayerProfileScript::goRight() {
    // With 12 pictures, index 10 may still step to 11, and 11 stops.
    if (imageNumber > kPictures - 2) return;
    step_picture(1);
}

void PlayerProfileScript::goLeft() {
    if (imageNumber <= 0) return;
    step_picture(-1);
}

void PlayerProfileScript::selectCountry(Image& _imgOfFlag) {
    keys::write(world().store(), keys::SelectedFlagName, _imgOfFlag.sprite);
}

void PlayerProfileScript::confirmProfile() {
    Store& store = world().store();
    const Image* shown = image_of(picture(imageNumber));
    keys::write(store, keys::SelectedPicName, shown ? shown->sprite : "");
    // The default flag is stored only when none was chosen, so a flag set through selectCountry
    // stays.
    if (keys::read(store, keys::SelectedFlagName, kNoFlag) == kNoFlag && !allFlags.empty())
        keys::write(store, keys::SelectedFlagName, allFlags[0]);
    std::string name = nameField && !nameField->text.empty() ? nameField->text : generated_name(world().random());
    keys::write(store, keys::PlayerName, name);
    show(ProfilePanel, false);
    AssignValues();
    // Written last, so a confirmation cut short before this point brings the panel back at the
    // next start.
    keys::write(store, keys::ProfileConfirm, 1);
}

void FlagButton::Choose() {
    if (!profile || !flag) return;
    profile->selectCountry(*flag);
    // Other marks are hidden first, so this button's own mark ends up shown even if it is also in
    // that list.
    for (auto& m : otherMarks) show(m, false);
    show(mark, true);
}

}  // namespace sp::game
