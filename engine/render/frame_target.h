#pragma once
// Where a frame is drawn: an off-screen colour and depth target (multisampled when the driver
// allows), resolved and copied to the window. Keeping the resolved frame off-screen lets a
// screenshot read exactly what was shown, even after the swap and with the window covered.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/gl.h"

namespace sp {

class FrameTarget {
public:
    ~FrameTarget() { release(); }
    // (Re)creates the buffers when the size or sample count changes; false when unusable.
    bool prepare(glm::ivec2 size, int samples);
    void bind();
    // Resolves what was drawn so far into the single-sampled frame and draws on there: the
    // interface, whose shapes smooth their own edges, need not pay for every sample.
    void resolve();
    // Resolves the frame (unless resolve() already did) and copies it to the default framebuffer.
    void present(glm::ivec2 window_drawable);
    // The last resolved frame, RGBA, top row first, alpha forced opaque.
    std::vector<std::uint8_t> read_rgba() const;
    glm::ivec2 size() const { return size_; }
    void release();

private:
    glm::ivec2 size_{0};
    int samples_ = -1;
    bool multisample_failed_ = false;
    bool resolved_ = false;  // this frame's samples are already in the single-sampled frame
    GLuint msaa_fbo_ = 0, msaa_color_ = 0, msaa_depth_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace sp
