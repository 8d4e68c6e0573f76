/*
 * Builds the standard clips, registers the "audio" snapshot section and adds an AudioSystem to the
 * world. The two entry points differ only in the device they pass.
 */
#include "engine/audio/install.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/session/registry.h"

namespace sp {

namespace {
AudioSystem& install(World& world, std::unique_ptr<AudioDevice> device) {
    ClipLibrary::standard();
    session::Registry::instance().add_section("audio", [](World& w) {
        // Looked up in the world passed at each call, so one without audio yields an empty list.
        auto* audio = w.system<AudioSystem>();
        return audio ? audio->take_played() : nlohmann::json::array();
    });
    return world.add_system(std::make_unique<AudioSystem>(std::move(device)));
}
}  // namespace

AudioSystem& install_headless_audio(World& world) { return install(world, std::make_unique<NullAudioDevice>()); }

AudioSystem& install_window_audio(World& world) { return install(world, std::make_unique<SdlAudioDevice>()); }

}  // namespace sp
