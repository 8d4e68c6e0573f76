#include "app/store_guard.h"

#include <ostream>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/device/sdl_device.h"
#include "engine/render/window_host.h"
#include "engine/store/data_dir.h"
#include "engine/store/store.h"
#include "engine/ui/store_notice.h"
#include "engine/ui/ui_system.h"

namespace sp::app {

namespace {

// A window with nothing but the message: the game itself cannot start on this folder.
void show_in_window(const Options& o, const std::string& message) {
    World world;
    world.set_device(std::make_unique<SdlDevice>());
    world.add_system(std::make_unique<UiSystem>());
    show_store_notice(world, message + ". Tap to close.", "Quit");
    WindowOptions w;
    w.frames = o.frames > 0 ? o.frames : 0;
    w.screenshot = o.screenshot;
    w.width = o.width;
    w.height = o.height;
    if (o.dt_given) w.fixed_frame_seconds = o.dt;
    run_window_loop(world, w);
}

}  // namespace

int claim_data_folder(const Options& o, bool window, std::ostream& err) {
    if (o.memory_store) return 0;
    const std::filesystem::path dir = data_dir(o.data_dir);
    // A folder that cannot be made is the store's to report; it opens nothing there.
    if (!ensure_data_dir(dir)) return 0;
    std::string why;
    switch (claim_data_dir(dir, why)) {
        case DataDirClaim::Held: return 0;
        case DataDirClaim::Unlockable:
            // A file system without locks: play goes on, with the risk said.
            log::warn("data directory: cannot lock '{}' ({}); do not run two copies of the game on it", dir.string(), why);
            return 0;
        case DataDirClaim::InUse: break;
    }
    const std::string message = data_dir_in_use_message(dir);
    err << "strikepoint: " << escape_control(message) << "\n";
    if (window) show_in_window(o, message);
    return kExitDataFolderInUse;
}

int with_store_verdict(World& world, int code, std::ostream& err) {
    if (!world.has_store()) return code;
    world.store().settle();
    if (!world.store().write_failed()) return code;
    // A scripted session that failed on it has named its line already.
    if (code == kExitProgressNotSaved) return code;
    err << "strikepoint: progress could not be saved: " << escape_control(world.store().write_failure()) << "\n";
    return code != 0 ? code : kExitProgressNotSaved;
}

}  // namespace sp::app
