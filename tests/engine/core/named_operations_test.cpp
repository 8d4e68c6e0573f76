#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace sp {
namespace {

struct Bell : Component {
    SP_COMPONENT(Bell)
public:
    int rings = 0;
    void Ring() { ++rings; }
    // A member under a name the table does not know: scheduling it by name must be caught.
    void Silent() {}
    static void register_operations(OperationTable& t) { SP_OP(t, Bell, Ring); }
};

TEST(NamedOperations, ScheduleByMemberRunsTheRegisteredOperation) {
    testing::TestWorld w;
    w.dt = 0.1f;
    auto& b = w->create("bell").add<Bell>();
    b.schedule(SP_OP_NAME(Bell, Ring), 0.25f);
    EXPECT_TRUE(b.is_scheduled(SP_OP_NAME(Bell, Ring)));
    w.frames(4);
    EXPECT_EQ(b.rings, 1);
}

// Every name written by member in the whole program is checked before anything runs: this fixture
// plants the only unregistered one, so the list must name it and nothing from the game.
TEST(NamedOperations, CheckNamesEveryUnregisteredMemberAndNoGameOperation) {
    static_cast<void>(SP_OP_NAME(Bell, Silent));
    std::vector<std::string> problems;
    EXPECT_FALSE(check_named_operations(problems));
    EXPECT_THAT(problems, ::testing::ElementsAre("Bell has no operation 'Silent'"));
}

}  // namespace
}  // namespace sp
