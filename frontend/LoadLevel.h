#pragma once
// A scene loader with a bar: the bar fills in 4 s, the rectangle banner shows at 3 s, and at 7 s
// the scene named second in `LevelName` loads in the background, the bar following the load.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace sp {
class Image;
class Label;
struct SceneLoad;
}  // namespace sp

namespace sp::game {

class LoadLevel : public Component {
    SP_COMPONENT(LoadLevel)
public:
    static constexpr float kMaxLoadingTime = 4.0f;

    Ref<Image> loadingBar;
    Ref<Label> Loadingpercent;
    std::vector<std::string> LevelName;

    void on_start() override;
    Routine LoadScene(float maxLoadingTime);
    Routine LoadingProgress(float maxLoadingTime);

private:
    std::shared_ptr<SceneLoad> async_;
};

}  // namespace sp::game
