#pragma once
// Scratch directories and log helpers shared by the store tests.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/sqlite_store.h"

namespace sp::testing {

// A fresh directory under the system's temporary folder, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sp-store-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
};

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Kept log lines at one level ("error", "warning"), taken so the next check starts clean.
inline std::vector<std::string> take_log(const std::string& level) {
    std::vector<std::string> out;
    for (auto& line : log::take_lines())
        if (line.rfind(level + ": ", 0) == 0) out.push_back(line);
    return out;
}

// A store whose background writer waits until the test lets it run: what is in the journal and
// not yet in the file can be looked at.
inline SqliteStore::Options held() {
    SqliteStore::Options o;
    o.hold_background_writer = true;
    return o;
}

}  // namespace sp::testing
