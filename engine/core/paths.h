#pragma once
// Where the game's data files (content/*.json) are found: $STRIKEPOINT_CONTENT_DIR when set,
// else the content folder of the source tree the binary was built from.

#include <filesystem>
#include <string>

namespace sp {

std::filesystem::path content_dir();
// content_dir() / name
std::filesystem::path content_path(const std::string& name);

}  // namespace sp
