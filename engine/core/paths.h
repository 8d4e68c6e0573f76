#pragma once
// Where the game's data files (content/*.json) are found: the directory the command line chose
// (--content-dir), else $STRIKEPOINT_CONTENT_DIR when set, else share/strikepoint/content beside an
// installed binary (bin/strikepoint), else the content folder of the source tree the binary was
// built from.

#include <filesystem>
#include <string>

namespace sp {

std::filesystem::path content_dir();
// Overrides the environment for the rest of the run; empty returns to it.
void set_content_dir(const std::filesystem::path& dir);
// content_dir() / name
std::filesystem::path content_path(const std::string& name);

}  // namespace sp
