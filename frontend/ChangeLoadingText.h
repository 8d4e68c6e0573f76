#pragma once
// Fills the rows of a matching or loading screen with random opponents: a name, a level and a
// picture per row.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Image;
class Label;
}  // namespace sp

namespace sp::game {

class ChangeLoadingText : public Component {
    SP_COMPONENT(ChangeLoadingText)
public:
    // Parallel rows: entry i of each belongs to the same row.
    std::vector<Ref<Label>> PlayerNames;
    std::vector<Ref<Label>> PlayerLevels;
    std::vector<Ref<Image>> PlayerImages;
    std::vector<std::string> Names;
    std::vector<std::string> Levels;
    // Sprite names; the last one is never dealt out.
    std::vector<std::string> PlayerAvatars;

    void on_create() override;
};

}  // namespace sp::game
