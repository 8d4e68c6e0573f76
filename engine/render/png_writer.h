#pragma once
// PNG files from RGBA pixels (top row first).

#include <cstdint>
#include <string>
#include <vector>

namespace sp {

bool write_png(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace sp
