#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

// The scene registry outlives a test: a scene one test registered must not be there for the next
// (a test that expects "no such scene" would see it when the suite runs in one process).
class FreshScenes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { sp::SceneRegistry::instance().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshScenes);
    // A test that opens the player's store by mistake gets a private directory, never the
    // real player's data (tests run in parallel and as the developer's own user).
    std::string base = ::testing::TempDir() + "sp_test_data_XXXXXX";
    char* dir = mkdtemp(base.data());
    if (dir) setenv("XDG_DATA_HOME", dir, 1);
    sp::log::set_console(false);
    int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (dir) std::filesystem::remove_all(dir, ignored);
    return result;
}
