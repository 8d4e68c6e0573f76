#include "framework/weapon_stats.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace sp::fw {

namespace {
using json = nlohmann::json;

int line_of(const std::string& text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Reads one entry's fields; every problem is appended to `errors` under the entry's key.
class EntryReader {
public:
    EntryReader(const json& e, std::string key, std::vector<std::string>& errors)
        : e_(e), key_(std::move(key)), errors_(errors) {}

    bool failed() const { return failed_; }
    void fail(const std::string& field, const std::string& what) {
        errors_.push_back(key_ + "." + field + " " + what);
        failed_ = true;
    }
    // A number at or above `min` (strictly above when `strict`).
    void number(const char* field, float& out, float min, bool strict, bool required = true) {
        auto it = e_.find(field);
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        if (!it->is_number()) return fail(field, "must be a number");
        float v = it->get<float>();
        if (strict ? !(v > min) : !(v >= min))
            return fail(field, std::string("must be ") + (strict ? "above " : "at least ") + trim(min));
        out = v;
    }
    void whole(const char* field, int& out, int min, bool required = true) {
        auto it = e_.find(field);
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        if (!it->is_number_integer()) return fail(field, "must be a whole number");
        int v = it->get<int>();
        if (v < min) return fail(field, "must be at least " + std::to_string(min));
        out = v;
    }
    void text(const char* field, std::string& out, bool required) {
        auto it = e_.find(field);
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        if (!it->is_string() || it->get<std::string>().empty()) return fail(field, "must be a non-empty string");
        out = it->get<std::string>();
    }

private:
    static std::string trim(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    const json& e_;
    std::string key_;
    std::vector<std::string>& errors_;
    bool failed_ = false;
};

const std::set<std::string> kFields = {"index",  "name",       "kind",      "damage", "fireRate",
                                       "range",  "magazine",   "spareAmmo", "spread", "recoil",
                                       "reloadTime", "force", "zoom", "sound", "blastRadius",
                                       "fuseTime", "price", "displayName", "className", "statsText"};
}  // namespace

const WeaponStats& WeaponTable::at(int index) const {
    return index >= 0 && index < kWeaponCount ? weapons[index] : weapons[kPistolIndex];
}

WeaponTable WeaponTable::fallback() {
    WeaponTable t;
    for (int i = 0; i < kWeaponCount; ++i) {
        t.weapons[i].index = i;
        t.weapons[i].name = "Weapon" + std::to_string(i);
        t.weapons[i].displayName = t.weapons[i].name;
        // A shop weapon whose entry failed is not given away.
        t.weapons[i].price = i == 0 ? 0 : 100000;
    }
    t.weapons[kPistolIndex].name = "Pistol";
    WeaponStats& g = t.weapons[kGrenadeIndex];
    g.name = "Frag Grenade";
    g.kind = WeaponKind::Grenade;
    g.damage = 120.0f;
    g.fireRate = 1.0f;
    g.range = 15.0f;
    g.magazine = 1;
    g.spareAmmo = 2;
    g.blastRadius = 6.0f;
    g.fuseTime = 2.5f;
    return t;
}

WeaponTable WeaponTable::parse(const std::string& text, const std::string& file) {
    WeaponTable t = fallback();
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        t.errors.push_back(file + " line " + std::to_string(line_of(text, e.byte)) + ": not valid JSON");
        return t;
    }
    if (!doc.is_object() || !doc.contains("weapons") || !doc["weapons"].is_array()) {
        t.errors.push_back(file + ": needs a \"weapons\" array");
        return t;
    }
    std::vector<std::string> problems;
    std::set<int> seen;
    const json& list = doc["weapons"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string key = "weapons[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object()) {
            problems.push_back(key + " must be an object");
            continue;
        }
        for (auto& [field, value] : e.items())
            if (!kFields.count(field)) problems.push_back(key + "." + field + " is not a weapon field");
        if (!e.contains("index") || !e["index"].is_number_integer() || e["index"].get<int>() < 0 ||
            e["index"].get<int>() >= kWeaponCount) {
            problems.push_back(key + ".index must be a whole number from 0 to " + std::to_string(kWeaponCount - 1));
            continue;
        }
        int index = e["index"].get<int>();
        if (!seen.insert(index).second) {
            problems.push_back(key + ".index " + std::to_string(index) + " is listed twice");
            continue;
        }
        WeaponStats w = t.weapons[index];
        EntryReader r(e, key, problems);
        r.text("name", w.name, true);
        std::string kind = "gun";
        r.text("kind", kind, false);
        if (kind == "gun") w.kind = WeaponKind::Gun;
        else if (kind == "grenade") w.kind = WeaponKind::Grenade;
        else r.fail("kind", "must be \"gun\" or \"grenade\"");
        r.number("damage", w.damage, 0.0f, false);
        r.number("fireRate", w.fireRate, 0.0f, true);
        r.number("range", w.range, 0.0f, true);
        r.whole("magazine", w.magazine, 1);
        r.whole("spareAmmo", w.spareAmmo, 0);
        r.number("spread", w.spread, 0.0f, false);
        r.number("recoil", w.recoil, 0.0f, false);
        r.number("reloadTime", w.reloadTime, 0.0f, false);
        r.number("force", w.force, 0.0f, false, false);
        r.number("zoom", w.zoom, 1.0f, false, false);
        r.text("sound", w.sound, false);
        // The shop sells the first six and shows their own texts.
        const bool shop = index < kShopWeaponCount;
        r.whole("price", w.price, 0, shop);
        r.text("displayName", w.displayName, shop);
        r.text("className", w.className, shop);
        r.text("statsText", w.statsText, shop);
        if (w.kind == WeaponKind::Grenade) {
            r.number("blastRadius", w.blastRadius, 0.0f, true);
            r.number("fuseTime", w.fuseTime, 0.0f, false);
        }
        if (!r.failed()) t.weapons[index] = w;
    }
    for (int i = 0; i < kWeaponCount; ++i)
        if (!seen.count(i)) problems.push_back("weapons: no entry with index " + std::to_string(i));
    for (auto& p : problems) t.errors.push_back(file + ": " + p);
    return t;
}

const WeaponTable& WeaponTable::standard() {
    static const WeaponTable table = [] {
        std::string path = content_path("weapons.json").string();
        std::ifstream in(path);
        WeaponTable t;
        if (!in) {
            t = fallback();
            t.errors.push_back(path + ": cannot be read; stand-in weapon values are used");
        } else {
            std::stringstream s;
            s << in.rdbuf();
            t = parse(s.str(), path);
        }
        for (auto& e : t.errors) log::error("{}", e);
        return t;
    }();
    return table;
}

}  // namespace sp::fw
