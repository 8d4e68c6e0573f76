/*
 * Builds the profile badge and hands its pictures, flag and name label to a PlayerProfileScript on
 * the badge object. The picture and flag name lists are each made once, on first use, and serve
 * both as sprite names here and as the script's lists of choices.
 */
#include "content/profile_badge.h"

namespace sp::content {

namespace {
// The count is exclusive, so 12 ends at number 11, and zero gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
}  // namespace

const std::vector<std::string>& profile_pictures() {
    static const std::vector<std::string> names = numbered("Picture", game::PlayerProfileScript::kPictures);
    return names;
}

const std::vector<std::string>& profile_flags() {
    static const std::vector<std::string> names = numbered("Flag", 12);
    return names;
}

game::PlayerProfileScript& build_profile_badge(const Ui& ui, Object& parent, Anchor a, float x, float y,
                                               const std::string& authoredName, Label** name) {
    Object& badge = ui.box("PlayerProfile", parent, a, x, y, 440, 72);
    auto& profile = badge.add<game::PlayerProfileScript>();
    profile.allPics = profile_pictures();
    profile.allFlags = profile_flags();
    ui.fill("playerPicsFrame", badge, Anchor::Left, 0, 0, 68, 68, palette::SecondaryButton, "", 12);
    // All pictures are stacked in the same place, in the order of allPics, so choosing one means
    // activating that index. Their 64 size with an inset of 2 leaves an even border of the 68
    // frame.
    for (std::size_t i = 0; i < profile_pictures().size(); ++i) {
        Image& pic = ui.fill("playerPics" + std::to_string(i), badge, Anchor::Left, 2, 0, 64, 64, palette::Text,
                             profile_pictures()[i], 10);
        // Picture 0 until a stored one is found.
        pic.object().set_active(i == 0);
        profile.playerPics.push_back(&pic);
    }
    profile.playerFlag = &ui.fill("playerFlag", badge, Anchor::Left, 80, 0, 42, 28, palette::Text, profile_flags()[0], 4);
    Label& label = ui.text("PlayerName", badge, Anchor::Left, 132, 0, 300, 48, authoredName);
    label.align = TextAlign::Left;
    profile.playerName = &label;
    // The script and the caller share this one label; a null `name` means the caller does not want
    // it.
    if (name) *name = &label;
    return profile;
}

}  // namespace sp::content
