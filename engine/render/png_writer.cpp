/*
 * Checks that the pixels cover width by height at four bytes each before stb_image_write reads
 * them; logs and returns false if they do not or the file cannot be written.
 */
#include "engine/render/png_writer.h"

#include <stb_image_write.h>

#include "engine/core/log.h"

namespace sp {

bool write_png(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        log::error("screenshot: no picture to write to {}", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::error("screenshot: could not write {}", path);
        return false;
    }
    return true;
}

}  // namespace sp
