// Holds every #include of the production folders to the table in layers.txt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::set<std::string>>;

// "folder  may include..." lines; '#' starts a comment.
Table parse_table(std::istream& in) {
    Table t;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string folder, other;
        if (!(words >> folder)) continue;
        // Creating the entry before reading further words keeps a folder with no permissions, such
        // as a bare "engine" line, apart from one that is not listed. Two lines for the same
        // folder add up.
        auto& allowed = t[folder];
        while (words >> other) allowed.insert(other);
    }
    return t;
}

// One forbidden include: the file's name as given, its line counted from 1, and the matched text
// up to the closing quote.
struct Violation {
    std::string file;
    int line;
    std::string included;
};

// The includes of one file that reach a folder the table does not let `folder` use. Includes of
// files outside the repository's folders (library headers) are not the table's business.
std::vector<Violation> check_file(const Table& t, const std::set<std::string>& repo_folders,
                                  const std::string& folder, const std::string& name, std::istream& in) {
    // Captures the first folder of a quoted path: #include "mission/GameController.h" gives
    // mission. Angle brackets and quoted names without a slash do not match, so the table does not
    // apply to them.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    std::vector<Violation> out;
    // An unlisted folder gives end(), and then each include of another repository folder is a
    // violation.
    const auto own = t.find(folder);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before any skip, so that it stays the line number in the file.
        ++n;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        // A folder may use itself without being listed, and a target outside repo_folders, such as
        // nlohmann, is skipped.
        if (target == folder || !repo_folders.count(target)) continue;
        if (own == t.end() || !own->second.count(target)) out.push_back({name, n, m[0].str()});
    }
    return out;
}

// One line per violation, for example engine/x.cpp:3: #include "mission/b.h".
std::string describe(const std::vector<Violation>& v) {
    std::string s;
    for (const auto& x : v) s += x.file + ":" + std::to_string(x.line) + ": " + x.included + "\n";
    return s;
}

bool is_source(const fs::path& p) {
    const auto e = p.extension();
    return e == ".h" || e == ".hpp" || e == ".cpp";
}

TEST(IncludeLayers, TheCheckCatchesUpwardAndUnlistedIncludes) {
    // Gives engine no permissions, framework only engine, and mission both; the text after '#' is
    // dropped.
    std::istringstream table("engine\nframework engine  # the shooter framework\nmission engine framework\n");
    const Table t = parse_table(table);
    const std::set<std::string> repo = {"engine", "framework", "mission", "tests"};
    struct Case {
        const char* folder;
        const char* source;
        bool allowed;
    };
    const Case cases[] = {
        {"mission", "#include \"framework/hit.h\"\n#include \"engine/core/world.h\"\n", true},
        {"mission", "#include \"mission/GameController.h\"\n", true},
        {"engine", "#include <vector>\n#include \"nlohmann/json.hpp\"\n", true},
        {"engine", "  #  include \"mission/GameController.h\"\n", false},
        {"framework", "#include \"mission/GameController.h\"\n", false},
        {"mission", "#include \"tests/support/test_world.h\"\n", false},
        {"names", "#include \"engine/core/object.h\"\n", false},  // a folder the table does not list
    };
    // A case is allowed when its whole source yields no violation, checked as if it were a file of
    // that folder.
    for (const Case& c : cases) {
        std::istringstream src(c.source);
        auto v = check_file(t, repo, c.folder, "f.h", src);
        EXPECT_EQ(v.empty(), c.allowed) << c.folder << ": " << c.source;
    }
    std::istringstream two("// top\n#include \"engine/a.h\"\n#include \"mission/b.h\"\n");
    auto v = check_file(t, repo, "engine", "engine/x.cpp", two);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].line, 3) << "the line of the include is named";
}

TEST(IncludeLayers, EveryProductionIncludeFollowsTheTable) {
    const fs::path root = SP_SOURCE_DIR;
    std::ifstream table_file(root / "layers.txt");
    ASSERT_TRUE(table_file) << "layers.txt is missing";
    const Table t = parse_table(table_file);

    // Every folder of the repository that holds code; the ones that are not production stay out.
    const std::set<std::string> not_production = {"tests", "bench", "build", "cmake", "docs", "scripts"};
    // repo_folders also holds folders such as tests, so a production file that includes from there
    // is caught; production holds only the folders whose files are checked.
    std::set<std::string> repo_folders, production;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        // Hidden folders and names starting with build, such as build-debug, drop out of both
        // sets.
        if (name.empty() || name[0] == '.' || name.rfind("build", 0) == 0) continue;
        bool has_code = false;
        for (const auto& f : fs::recursive_directory_iterator(entry.path()))
            if (f.is_regular_file() && is_source(f.path())) {
                has_code = true;
                break;
            }
        if (!has_code) continue;
        repo_folders.insert(name);
        if (!not_production.count(name)) production.insert(name);
    }
    // Fails even for a folder whose files include nothing from the others.
    for (const std::string& folder : production) EXPECT_TRUE(t.count(folder)) << "layers.txt has no line for " << folder;

    std::vector<Violation> all;
    int files = 0;
    for (const std::string& folder : production)
        for (const auto& f : fs::recursive_directory_iterator(root / folder)) {
            if (!f.is_regular_file() || !is_source(f.path())) continue;
            std::ifstream in(f.path());
            ++files;
            auto v = check_file(t, repo_folders, folder, fs::relative(f.path(), root).string(), in);
            all.insert(all.end(), v.begin(), v.end());
        }
    // Without files there would be no violations either, so a wrong root must not pass.
    EXPECT_GT(files, 100) << "the production folders were not found under " << root;
    EXPECT_TRUE(all.empty()) << "includes that layers.txt does not allow:\n" << describe(all);
}

}  // namespace
