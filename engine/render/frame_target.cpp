/*
 * Draws a frame into off-screen renderbuffers, multisampled when samples are granted, and blits it
 * into a single-sampled framebuffer that can be copied to the window or read back. prepare() must
 * succeed first; each frame then goes through bind(), drawing, optionally resolve() and more
 * drawing, and present(). resolved_ ties these together: bind() clears it and resolve() sets it,
 * so the samples are copied once per frame.
 */
#include "engine/render/frame_target.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace sp {

namespace {
// Leaves the new buffer bound and hands its ownership to the caller; 0 samples gives plain
// storage.
GLuint renderbuffer(GLenum format, glm::ivec2 size, int samples) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
    return rb;
}

// Checks whatever is bound to GL_FRAMEBUFFER, so the caller binds and attaches first.
bool complete(const char* what) {
    GLenum s = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (s == GL_FRAMEBUFFER_COMPLETE) return true;
    log::warn("render: {} framebuffer incomplete (0x{:x})", what, s);
    return false;
}
}  // namespace

void FrameTarget::release() {
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {msaa_color_, msaa_depth_, color_, depth_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    msaa_fbo_ = msaa_color_ = msaa_depth_ = fbo_ = color_ = depth_ = 0;
    size_ = {0, 0};
    // No request matches -1, as prepare() clamps to 0 or more. multisample_failed_ is left alone,
    // so the fallback outlives a release.
    samples_ = -1;
}

bool FrameTarget::prepare(glm::ivec2 size, int samples) {
    size = glm::max(size, glm::ivec2(1));
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // The clamped count is what gets compared and stored: asking for 8 where the driver allows 4
    // gives 4, and asking for 8 again rebuilds nothing.
    samples = multisample_failed_ ? 0 : std::clamp(samples, 0, static_cast<int>(max_samples));
    if (size == size_ && samples == samples_ && fbo_) return true;
    release();
    size_ = size;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    color_ = renderbuffer(GL_RGBA8, size, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // With multisampling, depth lives only beside the samples; the single-sampled frame has colour
    // alone, so drawing after resolve() has no depth buffer to test against.
    if (samples == 0) {
        depth_ = renderbuffer(GL_DEPTH24_STENCIL8, size, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (!complete("frame")) {
        release();
        return false;
    }
    if (samples > 0) {
        glGenFramebuffers(1, &msaa_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
        msaa_color_ = renderbuffer(GL_RGBA8, size, samples);
        msaa_depth_ = renderbuffer(GL_DEPTH24_STENCIL8, size, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
        if (!complete("multisampled")) {
            // Smooth edges are a nicety: fall back to the plain target, once and for all.
            release();
            multisample_failed_ = true;
            // Recurses once at most, since 0 samples skips this branch.
            return prepare(size, 0);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void FrameTarget::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_ ? msaa_fbo_ : fbo_);
    glViewport(0, 0, size_.x, size_.y);
    resolved_ = false;
}

void FrameTarget::resolve() {
    if (msaa_fbo_ && !resolved_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
        // A blit from a multisampled source cannot scale, hence the equal rectangles.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    resolved_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::present(glm::ivec2 window_drawable) {
    resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The source is single-sampled by now, so it may be stretched when the window's size differs
    // from the frame's.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window_drawable.x, window_drawable.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> FrameTarget::read_rgba() const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size_.x) * size_.y * 4);
    if (!fbo_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; images run top-down.
    std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in: with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
    // stays.
    for (int y = 0; y < size_.y / 2; ++y) {
        std::uint8_t* a = &px[y * row];
        std::uint8_t* b = &px[(size_.y - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return px;
}

}  // namespace sp
