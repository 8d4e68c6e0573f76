// An open building in a real window: through its doorway the room behind shows, darker than the
// wall beside it. With STRIKEPOINT_LOOK_SHOT set,
// the frame is written there (the README's picture of a room seen through a doorway).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "aircraft/SmoothMouseLook.h"
#include "content/level_data.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window_host.h"
#include "engine/ui/ui_system.h"
#include "mission/GameController.h"
#include "tests/engine/render/test_window.h"
#include "tests/engine/render/xvfb_display.h"
#include "tests/mission/ad_screens.h"
#include "tests/support/alloc_counter.h"

namespace sp::testing {
namespace {

TEST(LookWindow, ThroughAnOpenDoorwayTheRoomBehindShows) {
    SP_START_TEST_DISPLAY(display);
    AdScreenSession s;
    TestWindow window;
    window.show(*s.world);
    ASSERT_TRUE(window.open());
    WindowHost& host = window.host;
    auto frame = [&] { window.frames(1); };
    ASSERT_TRUE(s.run({"level 1", "{\"do\":\"mission\",\"level\":1}\n{\"do\":\"frames\",\"n\":3}\n"
                                  "{\"do\":\"press\",\"name\":\"StartMissionBtn\"}\n{\"do\":\"frames\",\"n\":3}\n"}))
        << s.err.str();
    // Seven metres before the first building's doorway, looking in.
    const content::Box& b = content::shipped_campaign().arena.buildings[0];
    glm::vec3 door = b.center + glm::vec3(0.0f, 1.3f, -b.size.z / 2);
    game::GameController& gc = *game::GameController::instance;
    game::SmoothMouseLook& look = *gc.mouseLookComponent;
    Object& eye = main_camera(*s.world)->object();
    for (int i = 0; i < 60; ++i) {
        gc.MainPlayer->set_position(door + glm::vec3(0.0f, -0.4f, -7.0f));
        glm::vec3 f = eye.forward(), to = door - eye.position();
        look.rotationX += glm::degrees(std::atan2(to.x, to.z) - std::atan2(f.x, f.z));
        look.rotationY = glm::degrees(std::atan2(to.y, glm::length(glm::vec2(to.x, to.z))));
        frame();
    }
    glm::ivec2 size;
    std::vector<std::uint8_t> px = host.read_pixels(size);
    ASSERT_FALSE(px.empty());
    if (const char* path = std::getenv("STRIKEPOINT_LOOK_SHOT")) write_png(path, px, size.x, size.y);
    auto luma = [&](glm::vec2 at) {
        glm::ivec2 p = glm::ivec2(at);
        const std::uint8_t* c = &px[(static_cast<std::size_t>(p.y) * size.x + p.x) * 4];
        return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    };
    Camera& cam = *main_camera(*s.world);
    auto room_px = cam.world_to_window(door + glm::vec3(0.6f, 0.4f, 2.0f));  // in the room, clear of the crosshair
    auto wall_px = cam.world_to_window(door + glm::vec3(-2.0f, 0.0f, -0.05f));
    ASSERT_TRUE(room_px && wall_px);
    EXPECT_LT(luma(*room_px), 0.75f * luma(*wall_px)) << "little of the sky reaches into the room";

    // Paint the room's back wall red: through the doorway the red shows.
    Object* building = s.world->find_any("Building0");
    ASSERT_NE(building, nullptr);
    Object* back = building->find_child("RoomBack");
    ASSERT_NE(back, nullptr) << "the first building stands open";
    back->get<MeshRenderer>()->color = Color::hex(0xff0000);
    back->get<MeshRenderer>()->material = -1;
    frame();
    px = host.read_pixels(size);
    glm::vec3 wall_at = back->position() * glm::vec3(1, 0, 1) + glm::vec3(0.3f, door.y - 0.3f, -0.15f);
    auto back_px = cam.world_to_window(wall_at);
    ASSERT_TRUE(back_px);
    const std::uint8_t* c = &px[(static_cast<std::size_t>(back_px->y) * size.x + static_cast<int>(back_px->x)) * 4];
    EXPECT_GT(c[0], 2 * c[1]) << "red shows through the doorway";
    EXPECT_GT(c[0], 2 * c[2]);
}

TEST(LookWindow, DrawingALitLevelAllocatesNothingOnceItHasBeenSeen) {
    if (!counting_allocations()) GTEST_SKIP() << "this build's sanitizer owns operator new";
    SP_START_TEST_DISPLAY(display);
    // A night level: lamps, the weapon light and the lamp program; then a dusk one with shadows.
    for (const char* level : {"5", "18"}) {
        SCOPED_TRACE(level);
        AdScreenSession s;
        s.world->add_system(std::make_unique<UiSystem>());
        WindowHost host;
        ASSERT_TRUE(host.open(WindowOptions{}));
        ASSERT_TRUE(s.run({"level", (std::string("{\"do\":\"mission\",\"level\":") + level +
                                     "}\n{\"do\":\"frames\",\"n\":3}\n{\"do\":\"press\",\"name\":\"StartMissionBtn\"}\n")
                                        .c_str()}))
            << s.err.str();
        for (int i = 0; i < 30; ++i) {
            ASSERT_TRUE(host.pump(*s.world));
            s.world->update(1.0f / 60.0f);
            host.draw(*s.world);
            s.world->end_frame();
        }
        // The 3D pass alone, on the window's context: the world's frames and the UI have their
        // own tests.
        SceneRenderer scene;
        ASSERT_TRUE(scene.init());
        glm::ivec2 size = host.drawable_size();
        std::uint64_t drawn = 0;
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(host.pump(*s.world));
            s.world->update(1.0f / 60.0f);
            std::uint64_t before = allocations();
            scene.draw(*s.world, size);
            if (i >= 10) drawn += allocations() - before;
            s.world->end_frame();
        }
        EXPECT_EQ(drawn, 0u) << "allocations in 30 frames of the 3D pass";
        EXPECT_GT(scene.draw_calls(), 5);
    }
}

}  // namespace
}  // namespace sp::testing
