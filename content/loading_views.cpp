/*
 * Builds the progress bar with its percent label and the four opponent rows, and hands the widgets
 * to the components that change them later.
 */
#include "content/loading_views.h"

#include "content/profile_badge.h"
#include "frontend/ChangeLoadingText.h"

namespace sp::content {

BarWidgets build_bar(const Ui& ui, Object& parent, const std::string& caption) {
    ui.fill("loadingBarTrack", parent, Anchor::Bottom, 0, 150, 760, 24, palette::SecondaryButton, "", 12);
    // Lies exactly over the track made before it. Progress shows by raising fill_amount from 0 to
    // 1, so the widget's width never changes.
    Image& bar = ui.fill("loadingBar", parent, Anchor::Bottom, 0, 150, 760, 24, palette::Amber, "", 12);
    bar.filled = true;
    bar.fill_method = FillMethod::Horizontal;
    bar.fill_amount = 0.0f;
    Label& label = ui.text("Loadingpercent", parent, Anchor::Bottom, 0, 90, 760, 48, caption);
    return {bar, label};
}

void build_opponent_rows(const Ui& ui, Object& matching) {
    // The three widget lists grow together, so index i is the same row in each.
    auto& rows = matching.add<game::ChangeLoadingText>();
    rows.Names = {"Viper", "Nomad", "Blaze", "Ghost", "Havoc", "Falcon", "Kestrel", "Onyx",
                  "Rogue", "Sable", "Talon", "Warden", "Jackal", "Cobra", "Raven", "Mako"};
    // Gives fourteen entries, from Lv 3 to Lv 42 in steps of 3.
    for (int lv = 3; lv <= 42; lv += 3) rows.Levels.push_back("Lv " + std::to_string(lv));
    rows.PlayerAvatars = profile_pictures();
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        // Rows start at 60, 124, 188 and 252, the same heights as the team names on the matching
        // screen; change both together.
        float y = 60 + i * 64.0f;
        Image& pic = ui.fill("PlayerImages" + n, matching, Anchor::Top, 60, y, 48, 48, palette::Text, "", 8);
        // Sized to the picture itself, drawn at row height.
        pic.object().set_local_scale({0.375f, 0.375f, 1.0f});
        rows.PlayerImages.push_back(&pic);
        rows.PlayerNames.push_back(&ui.text("PlayerNames" + n, matching, Anchor::Top, 200, y, 220, 48,
                                            "Opponent " + std::to_string(i + 1), 24, palette::Red));
        rows.PlayerLevels.push_back(&ui.text("PlayerLevels" + n, matching, Anchor::Top, 360, y, 100, 48, "", 16));
    }
}

}  // namespace sp::content
