/*
 * Pins down how a Hook runs the callables it holds. Calling it runs them, any() asks them in order
 * until one says yes, and first_or() falls back to its argument when the hook is empty. add()
 * appends, while set() clears what was there first.
 */
#include "engine/core/hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

TEST(Hook, AnEmptyHookAnswersAsTheLowerSideWouldAlone) {
    Hook<int()> count;
    Hook<bool(int)> claim;
    Hook<void(int)> notify;
    EXPECT_EQ(count.first_or(7), 7);
    EXPECT_FALSE(claim.any(1));
    notify(1);  // nothing to run, nothing breaks
    EXPECT_FALSE(notify.filled());
}

TEST(Hook, FillersAnswerInOrderAndTheFirstYesEndsTheAsking) {
    std::vector<std::string> asked;
    Hook<bool(int)> claim;
    // 5 is claimed here and the second filler is never asked; 500 is refused here and claimed
    // there; 50 is refused by both.
    claim.add([&](int n) { asked.push_back("low"); return n < 10; });
    claim.add([&](int n) { asked.push_back("high"); return n > 100; });
    struct Case { int n; bool claimed; std::vector<std::string> asked; };
    for (const Case& c : {Case{5, true, {"low"}}, Case{500, true, {"low", "high"}}, Case{50, false, {"low", "high"}}}) {
        asked.clear();
        EXPECT_EQ(claim.any(c.n), c.claimed) << c.n;
        EXPECT_EQ(asked, c.asked) << c.n;
    }
}

TEST(Hook, SetReplacesWhatWasThereSoFillingTwiceNeverStacks) {
    int runs = 0;
    Hook<void()> step;
    Hook<int()> count;
    for (int i = 0; i < 3; ++i) {
        step.set([&] { ++runs; });
        count.set([i] { return i; });
    }
    step();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count.first_or(-1), 2) << "the last filler set";
    // The copy must own its fillers, or the set() below would change it too.
    Hook<int()> saved = count;  // a test's stand-in, then the installed filler back
    count.set([] { return 40; });
    EXPECT_EQ(count.first_or(-1), 40);
    count = saved;
    EXPECT_EQ(count.first_or(-1), 2);
}

TEST(Hook, AFillerAddedWhileTheHookRunsRunsTheNextTime) {
    std::vector<int> ran;
    Hook<void()> steps;
    // Enough additions that the fillers' storage grows under the running one.
    steps.add([&] {
        // The loop still reads its captures after the storage has grown, so the running filler
        // must stay alive. The first run brings the size to 1 + 40 = 41, and the size check then
        // stops the second run adding more.
        ran.push_back(0);
        for (int i = 1; i <= 40; ++i)
            if (steps.size() < 41) steps.add([&ran, i] { ran.push_back(i); });
    });
    steps();
    EXPECT_EQ(ran, std::vector<int>{0});
    ran.clear();
    steps();
    ASSERT_EQ(ran.size(), 41u);
    EXPECT_EQ(ran.front(), 0);
    EXPECT_EQ(ran.back(), 40);
}

}  // namespace
}  // namespace sp
