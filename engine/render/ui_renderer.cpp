/*
 * Owns the ImGui context and runs one complete ImGui frame per draw: fonts, back ends, painter,
 * then the GL submission. init must succeed before draw does anything, and context_ doubles as the
 * started flag that draw and shutdown test. shutdown frees GL objects, so it needs the GL context
 * current.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/ui_painter.h"
#include "engine/ui/layout.h"

namespace sp {

bool UiRenderer::init(SDL_Window* window, void* gl_context) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is worth keeping between runs
    io.LogFilename = nullptr;
    // The cursor belongs to the touch-controls layer (hidden and locked while playing).
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (!ImGui_ImplSDL2_InitForOpenGL(window, gl_context)) {
        log::error("render: the UI's SDL back end did not start");
        shutdown();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(gl::glsl_version_line())) {
        log::error("render: the UI's OpenGL back end did not start");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    return true;
}

void UiRenderer::shutdown() {
    if (!context_) return;
    sprites_.release();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    context_ = nullptr;
}

void UiRenderer::draw(const World& world, glm::vec2 window, float framebuffer_scale, double seconds) {
    if (!context_ || window.x <= 0 || window.y <= 0) return;
    ImGui::SetCurrentContext(context_);
    float u = std::min(window.x / ui_screen().w, window.y / ui_screen().h);
    // The atlas may be rebuilt here, so this must come before NewFrame. A u of 1.5 on a display
    // with two pixels per point asks for 3.
    fonts_.prepare(u * framebuffer_scale);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list needs no ImGui window to draw into.
    UiPainter painter(ImGui::GetBackgroundDrawList(), fonts_, sprites_, window, seconds);
    painter.paint(world);
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    // Counted from the finished lists; callbacks and commands without indices draw nothing and are
    // left out.
    draw_calls_ = 0;
    for (int i = 0; i < data->CmdListsCount; ++i)
        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) draw_calls_ += cmd.UserCallback == nullptr && cmd.ElemCount > 0;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace sp
