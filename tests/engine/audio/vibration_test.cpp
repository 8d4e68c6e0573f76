/*
 * Checks that vibrate() both keeps the duration in the device's own history and hands it to the
 * overridable buzz(), in request order.
 */
#include <gtest/gtest.h>

#include "engine/device/device.h"

namespace sp {
namespace {

struct RecordingDevice : Device {
    std::vector<long> buzzed;
    void buzz(long ms) override { buzzed.push_back(ms); }
};

TEST(Vibration, EachRequestIsRecordedAndPassedToThePlatform) {
    RecordingDevice d;
    d.vibrate(20);
    d.vibrate(250);
    EXPECT_EQ(d.vibrations(), 2);
    EXPECT_EQ(d.vibration_durations(), (std::vector<long>{20, 250}));
    EXPECT_EQ(d.buzzed, (std::vector<long>{20, 250}));

    // Uses the base class as it is, so the history cannot depend on an override.
    Device headless;
    headless.vibrate(20);
    EXPECT_EQ(headless.vibration_durations(), std::vector<long>{20}) << "recorded even with no vibrator";
}

}  // namespace
}  // namespace sp
