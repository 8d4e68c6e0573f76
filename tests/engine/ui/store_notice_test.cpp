// The player is told once, on screen, that progress could not be saved.

#include <gtest/gtest.h>

#include "engine/ui/store_notice.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "tests/support/test_world.h"

namespace sp {
namespace {

// A store whose writes stop becoming durable when the test says so.
struct FailingStore : MemoryStore {
    bool failed = false;
    bool write_failed() const override { return failed; }
    std::string write_failure() const override { return failed ? "could not write 'TotalGoldValue'" : ""; }
};

TEST(StoreNotice, AFailedWriteShowsOneNoticeThatATapCloses) {
    testing::TestWorld w;
    auto store = std::make_unique<FailingStore>();
    // The reference is taken before the move, because the pointer is empty afterwards. The object
    // itself stays where it is, now owned by the world, so the test can still flip its flag.
    FailingStore& failing = *store;
    w->set_store(std::move(store));
    w->add_system(std::make_unique<UiSystem>());
    install_store_notice(*w);
    w->create("Scene");
    w.frames(3);
    EXPECT_EQ(w->find_any("StoreNoticeCard"), nullptr) << "nothing to tell while writes succeed";

    failing.failed = true;
    w.frames(1);
    Object* card = w->find_any("StoreNoticeCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(w->find_any("StoreNoticeText")->get<Label>()->text, StoreNotice::kText);

    ASSERT_TRUE(card->get<Button>()->click());
    w.frames(5);
    EXPECT_FALSE(card->shown());
    // The closed card is still found by name, so closing it only hides it. One match also means
    // that no second card was built during the five frames, although the store was still reporting
    // its failure.
    EXPECT_EQ(w->find_all_named("StoreNoticeCard").size(), 1u) << "told once, not every frame";
    SceneRegistry::instance().add(171, "NoticeScene", [](World& world) { world.create("Scene"); });
    // The flag stays true across the load, so the count below is taken while the store is still
    // failing.
    w->load_scene(171);
    w.frames(1);
    EXPECT_EQ(w->find_all_named("StoreNoticeCard").size(), 1u) << "nor again after a scene change";
}

}  // namespace
}  // namespace sp
