// Holds every #include of the production folders to the table in layers.txt, and the table to the
// code: no cycle in it, and no allowed pair that no include uses.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::set<std::string>>;
using Pair = std::pair<std::string, std::string>;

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

// One chain of folders that loops back on itself, or empty when the table is a hierarchy.
std::vector<std::string> find_cycle(const Table& t) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path, cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        if (const auto it = t.find(f); it != t.end())
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        path.pop_back();
        state[f] = 2;
        return false;
    };
    for (const auto& [folder, _] : t)
        if (state[folder] == 0 && visit(folder)) break;
    return cycle;
}

struct Include {
    int line;
    std::string text;
    std::string folder;  // the repository folder of the file it names
};

// The includes of one file that name a file of the repository, resolved the way the compiler finds
// them: a quoted name beside the including file first, then from the root (the one include
// directory). Library headers resolve to nothing here and are not the table's business.
std::vector<Include> repo_includes(const fs::path& root, const fs::path& file) {
    static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        std::vector<fs::path> tries;
        if (m[1] == "\"") tries.push_back(file.parent_path() / m[2].str());
        tries.push_back(root / m[2].str());
        for (const fs::path& p : tries) {
            if (!fs::is_regular_file(p)) continue;
            const fs::path rel = fs::weakly_canonical(p).lexically_relative(fs::weakly_canonical(root));
            if (rel.empty() || *rel.begin() == "..") break;  // outside the repository
            out.push_back({n, m[0].str(), rel.begin()->string()});
            break;
        }
    }
    return out;
}

bool is_source(const fs::path& p) {
    const auto e = p.extension();
    return e == ".h" || e == ".hpp" || e == ".cpp";
}

struct Report {
    std::string violations;  // "file:line: include" for each include the table does not allow
    std::set<Pair> used;     // (folder, folder it includes) across all files
    int files = 0;
};

// Checks every source under the production folders of `root` against `t`.
Report check_tree(const fs::path& root, const Table& t, const std::set<std::string>& production) {
    Report r;
    for (const std::string& folder : production) {
        const auto own = t.find(folder);
        for (const auto& f : fs::recursive_directory_iterator(root / folder)) {
            if (!f.is_regular_file() || !is_source(f.path())) continue;
            ++r.files;
            for (const Include& inc : repo_includes(root, f.path())) {
                if (inc.folder == folder) continue;
                if (own != t.end() && own->second.count(inc.folder))
                    r.used.insert({folder, inc.folder});
                else
                    r.violations += fs::relative(f.path(), root).string() + ":" + std::to_string(inc.line) + ": " +
                                    inc.text + "\n";
            }
        }
    }
    return r;
}

std::string unused_pairs(const Table& t, const std::set<Pair>& used) {
    std::string s;
    for (const auto& [folder, allowed] : t)
        for (const std::string& other : allowed)
            if (!used.count({folder, other})) s += folder + " -> " + other + "\n";
    return s;
}

// A scratch tree of a few files, removed when the test ends.
struct Tree {
    fs::path root = fs::temp_directory_path() / ("layers_" + std::to_string(::getpid()) +
                                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Tree() { fs::remove_all(root); }
    ~Tree() { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
};

TEST(IncludeLayers, IncludesAreJudgedByTheFileTheyReach) {
    std::istringstream table("engine\nframework engine  # the shooter framework\nmission engine framework\n");
    const Table t = parse_table(table);
    struct Case {
        const char* file;
        const char* source;
        const char* fault;  // the "file:line" the check must name, or "" when allowed
    };
    const Case cases[] = {
        {"mission/a.cpp", "#include \"framework/hit.h\"\n#include \"engine/core/world.h\"\n", ""},
        {"mission/b.cpp", "#include \"GameController.h\"\n#include <vector>\n#include <nlohmann/json.hpp>\n", ""},
        {"engine/core/c.cpp", "// top\n#include \"../../mission/GameController.h\"\n", "engine/core/c.cpp:2"},
        {"engine/d.cpp", "  #  include \"../mission/GameController.h\"\n", "engine/d.cpp:1"},
        {"engine/core/e.cpp", "#include \"../core/../../framework/hit.h\"\n", "engine/core/e.cpp:1"},
        {"framework/f.cpp", "#include <mission/GameController.h>\n", "framework/f.cpp:1"},
        {"mission/g.cpp", "#include \"tests/support/w.h\"\n", "mission/g.cpp:1"},
        {"framework/h.cpp", "#include \"mission/missing.h\"\n", ""},  // names no file: nothing to judge
    };
    for (const Case& c : cases) {
        Tree tree;
        tree.write("mission/GameController.h", "");
        tree.write("framework/hit.h", "");
        tree.write("engine/core/world.h", "");
        tree.write("tests/support/w.h", "");
        tree.write(c.file, c.source);
        const std::string folder = fs::path(c.file).begin()->string();
        const Report r = check_tree(tree.root, t, {folder});
        if (*c.fault == 0)
            EXPECT_EQ(r.violations, "") << c.file;
        else
            EXPECT_EQ(r.violations.rfind(std::string(c.fault) + ":", 0), 0u) << c.file << " gave: " << r.violations;
    }
}

TEST(IncludeLayers, TheTableIsCheckedForCyclesAndUnusedPairs) {
    struct Case {
        const char* table;
        bool cyclic;
    };
    const Case cases[] = {
        {"engine\nframework engine\nmission engine framework\n", false},
        {"engine framework\nframework engine\n", true},
        {"engine mission\nframework engine\nmission framework\n", true},
        {"engine engine\n", true},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.table);
        EXPECT_EQ(find_cycle(parse_table(in)).empty(), !c.cyclic) << c.table;
    }

    Tree tree;
    tree.write("engine/a.h", "");
    tree.write("mission/m.cpp", "#include \"engine/a.h\"\n");
    std::istringstream in("engine\nframework engine\nmission engine framework\n");
    const Table t = parse_table(in);
    const Report r = check_tree(tree.root, t, {"engine", "mission"});
    EXPECT_EQ(unused_pairs(t, r.used), "framework -> engine\nmission -> framework\n");
}

TEST(IncludeLayers, EveryProductionIncludeFollowsTheTableAndTheTableFollowsTheCode) {
    const fs::path root = SP_SOURCE_DIR;
    std::ifstream table_file(root / "layers.txt");
    ASSERT_TRUE(table_file) << "layers.txt is missing";
    const Table t = parse_table(table_file);

    const std::vector<std::string> cycle = find_cycle(t);
    std::string chain;
    for (const std::string& f : cycle) chain += f + " ";
    EXPECT_TRUE(cycle.empty()) << "layers.txt has a cycle: " << chain;

    // Every folder of the repository that holds code; the ones that are not production stay out.
    const std::set<std::string> not_production = {"tests", "bench", "build", "cmake", "docs", "scripts"};
    std::set<std::string> production;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || not_production.count(name)) continue;
        for (const auto& f : fs::recursive_directory_iterator(entry.path()))
            if (f.is_regular_file() && is_source(f.path())) {
                production.insert(name);
                break;
            }
    }
    for (const std::string& folder : production) EXPECT_TRUE(t.count(folder)) << "layers.txt has no line for " << folder;

    const Report r = check_tree(root, t, production);
    EXPECT_GT(r.files, 100) << "the production folders were not found under " << root;
    EXPECT_EQ(r.violations, "") << "includes that layers.txt does not allow:\n" << r.violations;
    EXPECT_EQ(unused_pairs(t, r.used), "") << "pairs layers.txt allows that no include uses";
}

}  // namespace
