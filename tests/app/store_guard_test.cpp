// The store's last word before a run's exit code is chosen.

#include <gtest/gtest.h>

#include <sstream>

#include "app/store_guard.h"
#include "engine/store/store.h"

namespace sp::app {
namespace {

// A store whose own thread finds its failure only when asked to settle, as a disk that fills
// during the run's last writes does.
struct LateFailure : MemoryStore {
    bool failed = false;
    bool write_failed() const override { return failed; }
    std::string write_failure() const override { return failed ? "could not apply the journal's writes" : ""; }
    void settle() override { failed = true; }
};

TEST(StoreVerdict, AFailureFoundWhileSettlingFailsTheRun) {
    struct Case {
        int code;
        int expected;
        bool said;
    };
    // A passed run fails with 3; a run that failed keeps its own code; a script that ended on the
    // failure has said it already.
    for (Case c : {Case{0, 3, true}, Case{2, 2, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.code);
        World world;
        world.set_store(std::make_unique<LateFailure>());
        std::ostringstream err;
        EXPECT_EQ(with_store_verdict(world, c.code, err), c.expected);
        EXPECT_EQ(err.str().find("progress could not be saved: could not apply the journal's writes") != std::string::npos,
                  c.said)
            << err.str();
    }
    World world;
    world.set_store(std::make_unique<MemoryStore>());
    std::ostringstream err;
    EXPECT_EQ(with_store_verdict(world, 0, err), 0);
    EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace sp::app
