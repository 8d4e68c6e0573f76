/*
 * Builds the ImGui font atlas at the window's real pixel scale and picks a face from it by text
 * size. A face without a usable font file falls back to ImGui's built-in font at the same size.
 * Until prepare() has run, pick() returns null.
 */
#include "engine/render/ui_fonts.h"

#include <cmath>
#include <cstdio>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/core/log.h"

namespace sp {

namespace {
const char* kRegular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/system/fonts/DejaVuSans.ttf"};
// Paths are tried in order, so the regular face stands in when the bold one is absent.
const char* kBold[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

const char* first_existing(const char* const* paths, int n) {
    for (int i = 0; i < n; ++i)
        if (FILE* f = std::fopen(paths[i], "rb")) {
            std::fclose(f);
            return paths[i];
        }
    return nullptr;
}

// Latin with its first extension and general punctuation: names, hints and dashes.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0};
}  // namespace

void UiFonts::prepare(float scale) {
    // Steps of 0.05 avoid a rebuild for each tiny resize: 1.49 and 1.51 both become 1.5.
    scale = std::round(std::max(scale, 0.25f) * 20.0f) / 20.0f;
    if (scale == built_for_) return;
    bool rebuild = built_for_ != 0.0f;
    built_for_ = scale;
    ImGuiIO& io = ImGui::GetIO();
    // This frees the old ImFont objects, so the loop below must refill all of fonts_.
    io.Fonts->Clear();
    const char* regular = first_existing(kRegular, 2);
    const char* bold = first_existing(kBold, 2);
    dejavu_ = regular != nullptr;
    if (!dejavu_) log::warn("render: DejaVu Sans not found (install fonts-dejavu-core); using the built-in font");
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        float px = kSizes[i] * scale;
        const char* path = i == 2 ? bold : regular;
        ImFont* f = nullptr;
        if (path) {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.PixelSnapH = false;
            f = io.Fonts->AddFontFromFileTTF(path, px, &cfg, kRanges);
        }
        if (!f) {
            ImFontConfig cfg;
            cfg.SizePixels = px;
            f = io.Fonts->AddFontDefault(&cfg);
        }
        fonts_[i] = f;
    }
    io.Fonts->Build();
    // On the first build the back end has no font texture yet and makes it in its own NewFrame.
    if (rebuild) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

ImFont* UiFonts::pick(float size) const {
    // The half-pixel tolerance keeps 16.4 on the 16 face, while 17 takes the 24 one.
    for (std::size_t i = 0; i < kSizes.size(); ++i)
        if (size <= kSizes[i] + 0.5f) return fonts_[i];
    return fonts_.back();
}

}  // namespace sp
