#include "engine/core/platform.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sp::platform {

#if defined(__EMSCRIPTEN__)

// The page (web/pre.js) answers these; under node, without a window, they all say no.
bool touch_first() {
    return EM_ASM_INT({ return typeof Module.spTouch === 'function' && Module.spTouch() ? 1 : 0; }) != 0;
}
bool in_browser() { return EM_ASM_INT({ return typeof window !== 'undefined' ? 1 : 0; }) != 0; }
bool open_link(const std::string& url) {
    return EM_ASM_INT({
        if (typeof window === 'undefined') return 0;
        // No opener: the page a link opens cannot reach back into the game (and so window.open
        // returns null whether or not the tab opened).
        window.open(UTF8ToString($0), '_blank', 'noopener');
        return 1;
    }, url.c_str()) != 0;
}
bool vibrate(long milliseconds) {
    return EM_ASM_INT({
        if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return 0;
        return navigator.vibrate($0) ? 1 : 0;
    }, static_cast<int>(milliseconds)) != 0;
}
void persist_saved_files() {
    EM_ASM({ if (typeof Module.spPersist === 'function') Module.spPersist(); });
}

#else

bool touch_first() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
bool in_browser() { return false; }
bool open_link(const std::string&) { return false; }
bool vibrate(long) { return false; }
void persist_saved_files() {}

#endif

}  // namespace sp::platform
