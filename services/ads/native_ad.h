#pragma once
// A cross-promotion tile: each time it is shown it picks one of its pictures at random, and its
// button opens the matching configured link.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace sp::game {

class NativeAd : public Component {
    SP_COMPONENT(NativeAd)
public:
    std::vector<std::string> Ad;  // picture (sprite) names; the tile's Image shows one

    void PromotionLink();
    int shown_index() const { return number; }

    void on_enable() override;
    static void register_operations(OperationTable& t) { SP_OP(t, NativeAd, PromotionLink); }

private:
    int number = 0;
    int MaxAdvertisement = 0;
};

}  // namespace sp::game
