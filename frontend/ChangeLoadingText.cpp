/*
 * Deals random names, levels and pictures to the rows once, at creation; PlayerNames sets the
 * number of rows, and a shorter level or image list leaves the rest of its row alone.
 */
#include "frontend/ChangeLoadingText.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace sp::game {

namespace {
// Null for an empty pool, so the caller keeps the widget's old content. Draws are independent, so
// two rows can get the same entry.
const std::string* pick(Random& random, const std::vector<std::string>& from, int count) {
    if (count <= 0) return nullptr;
    return &from[random.range(0, count)];
}
}  // namespace

void ChangeLoadingText::on_create() {
    Random& random = world().random();
    // One less than the size holds back the last sprite: of 5, only indexes 0 to 3 are drawn.
    const int avatars = static_cast<int>(PlayerAvatars.size()) - 1;
    for (std::size_t i = 0; i < PlayerNames.size(); ++i) {
        if (const std::string* n = pick(random, Names, static_cast<int>(Names.size())); n && PlayerNames[i])
            PlayerNames[i]->set_text(*n);
        if (i < PlayerLevels.size())
            if (const std::string* l = pick(random, Levels, static_cast<int>(Levels.size())); l && PlayerLevels[i])
                PlayerLevels[i]->set_text(*l);
        if (i < PlayerImages.size())
            if (const std::string* a = pick(random, PlayerAvatars, avatars); a && PlayerImages[i]) {
                PlayerImages[i]->sprite = *a;
                PlayerImages[i]->set_native_size();
            }
    }
}

}  // namespace sp::game
