#pragma once
// One configured ad sequence: the networks tried in rotation, the failover, and whether the first
// request shows nothing.

#include <vector>

#include "services/ads/ad_network.h"

namespace sp::game {

class AdSequence {
public:
    std::vector<AdNetwork> adSequence;
    AdNetwork failOver = AdNetwork::EMPTY;
    bool skipFirst = true;

    int Count() const { return count; }
    void Count(int value) { count = value; }
    // True for the first request that reaches the sequence; reading it clears it.
    bool IsFirst() {
        bool was = isFirst;
        isFirst = false;
        return was;
    }

private:
    int count = 0;
    bool isFirst = true;
};

}  // namespace sp::game
