/*
 * Turns the text of a weapon file into a table of eight entries, starting from built-in values and
 * replacing an entry only when its fields all read well. Problems are collected as text instead of
 * stopping the parse, so one bad entry leaves the others usable. parse fills a copy of each entry
 * through an EntryReader, which appends to the same problem list, while standard() adds the file
 * read and the logging and keeps one table for the whole process.
 */
#include "framework/weapon_stats.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/data_file.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace sp::fw {

namespace {
using json = nlohmann::json;

// Reads one entry's fields; every problem is appended to `errors` under the entry's key.
class EntryReader {
public:
    // The entry and the error list are held by reference and must outlive the reader; only the key
    // is its own copy.
    EntryReader(const json& e, std::string key, std::vector<std::string>& errors)
        : e_(e), key_(std::move(key)), errors_(errors) {}

    bool failed() const { return failed_; }
    // A failure is recorded but does not stop later reads, so one pass reports each bad field, as
    // in "weapons[2].damage is missing".
    void fail(const std::string& field, const std::string& what) {
        errors_.push_back(key_ + "." + field + " " + what);
        failed_ = true;
    }
    // A number from `min` to `max` (strictly above `min` when `strict`). The upper bounds are
    // far beyond any weapon, so only a slip (a fire rate of 1e30) is refused.
    void number(const char* field, float& out, float min, float max, bool strict, bool required = true) {
        auto it = e_.find(field);
        // A missing optional field leaves `out` untouched, so the caller's value stands.
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        if (!it->is_number()) return fail(field, "must be a number");
        auto v = number_in(*it, min, max);
        // The strict test turns away the lower bound itself, so a fireRate of exactly 0 is
        // refused.
        if (!v || (strict && !(*v > min)))
            return fail(field, std::string("must be ") + (strict ? "above " + trim(min) + " and at most " + trim(max)
                                                                 : range_text(min, max)));
        out = static_cast<float>(*v);
    }
    void whole(const char* field, int& out, int min, int max, bool required = true) {
        auto it = e_.find(field);
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        // JSON's 12.0 counts as a floating-point value and is refused here, although it has no
        // fraction.
        if (!it->is_number_integer()) return fail(field, "must be a whole number");
        auto v = whole_in(*it, min, max);
        if (!v) return fail(field, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        out = static_cast<int>(*v);
    }
    void text(const char* field, std::string& out, bool required) {
        auto it = e_.find(field);
        if (it == e_.end()) {
            if (required) fail(field, "is missing");
            return;
        }
        // An optional field may be left out, but writing it as "" fails the entry.
        if (!it->is_string() || it->get<std::string>().empty()) return fail(field, "must be a non-empty string");
        out = it->get<std::string>();
    }

private:
    // Streams drop trailing zeros: 60 prints as "60", where std::to_string would give "60.000000".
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

// Lets a misspelt optional field be reported rather than silently ignored. A new field must be
// added here as well as read in parse.
const std::set<std::string> kFields = {"index",  "name",       "kind",      "damage", "fireRate",
                                       "range",  "magazine",   "spareAmmo", "spread", "recoil",
                                       "reloadTime", "force", "zoom", "sound", "blastRadius",
                                       "fuseTime", "price", "displayName", "className", "statsText",
                                       "hearing_radius"};
}  // namespace

// The reference points into this table and is valid only as long as the table lives. Both -1 and 8
// give weapons[6].
const WeaponStats& WeaponTable::at(int index) const {
    return index >= 0 && index < kWeaponCount ? weapons[index] : weapons[kPistolIndex];
}

// Fields not set here keep the WeaponStats defaults, so the pistol is a gun with damage 20 and a
// magazine of 12.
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
        doc = parse_data_file(text, file);
    } catch (const DataFileError& e) {
        t.errors.push_back(e.what());
        return t;
    }
    // The order of the tests matters: subscripting a missing key of a non-const json object would
    // insert a null member.
    if (!doc.is_object() || !doc.contains("weapons") || !doc["weapons"].is_array()) {
        t.errors.push_back(file + ": needs a \"weapons\" array");
        return t;
    }
    std::vector<std::string> problems;
    // Indexes claimed so far, including those whose entry fails later, so a bad entry is not also
    // reported as absent.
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
        auto read_index = e.contains("index") ? whole_in(e["index"], 0, kWeaponCount - 1) : std::nullopt;
        if (!read_index) {
            problems.push_back(key + ".index must be a whole number from 0 to " + std::to_string(kWeaponCount - 1));
            continue;
        }
        int index = static_cast<int>(*read_index);
        // The first entry with an index keeps it, even if its other fields turn out bad.
        if (!seen.insert(index).second) {
            problems.push_back(key + ".index " + std::to_string(index) + " is listed twice");
            continue;
        }
        WeaponStats w = t.weapons[index];
        EntryReader r(e, key, problems);
        r.text("name", w.name, true);
        // An entry without a kind is a gun whatever its index, so a grenade has to say so.
        std::string kind = "gun";
        r.text("kind", kind, false);
        if (kind == "gun") w.kind = WeaponKind::Gun;
        else if (kind == "grenade") w.kind = WeaponKind::Grenade;
        else r.fail("kind", "must be \"gun\" or \"grenade\"");
        r.number("damage", w.damage, 0.0f, 100000.0f, false);
        r.number("fireRate", w.fireRate, 0.0f, 60.0f, true);
        r.number("range", w.range, 0.0f, 10000.0f, true);
        r.whole("magazine", w.magazine, 1, 10000);
        r.whole("spareAmmo", w.spareAmmo, 0, 100000);
        r.number("spread", w.spread, 0.0f, 90.0f, false);
        r.number("recoil", w.recoil, 0.0f, 90.0f, false);
        r.number("reloadTime", w.reloadTime, 0.0f, 60.0f, false);
        r.number("force", w.force, 0.0f, 10000.0f, false, false);
        r.number("zoom", w.zoom, 1.0f, 100.0f, false, false);
        r.number("hearing_radius", w.hearingRadius, 0.0f, 1000.0f, false, false);
        r.text("sound", w.sound, false);
        // The shop sells the first six and shows their own texts.
        const bool shop = index < kShopWeaponCount;
        // Entries 6 and 7 may omit the shop fields, but any they do give must still be valid.
        r.whole("price", w.price, 0, 1000000000, shop);
        r.text("displayName", w.displayName, shop);
        r.text("className", w.className, shop);
        r.text("statsText", w.statsText, shop);
        // Decided by the kind just read, not by the index. On a gun these two names are accepted
        // but their values are not read.
        if (w.kind == WeaponKind::Grenade) {
            r.number("blastRadius", w.blastRadius, 0.0f, 1000.0f, true);
            r.number("fuseTime", w.fuseTime, 0.0f, 60.0f, false);
        }
        if (!r.failed()) t.weapons[index] = w;
    }
    for (int i = 0; i < kWeaponCount; ++i)
        if (!seen.count(i)) problems.push_back("weapons: no entry with index " + std::to_string(i));
    for (auto& p : problems) t.errors.push_back(file + ": " + p);
    return t;
}

const WeaponTable& WeaponTable::standard() {
    // Built on the first call, and initialised once even if threads race for it. Later changes to
    // the file are not seen until the process restarts.
    static const WeaponTable table = [] {
        std::string path = content_path("weapons.json").string();
        WeaponTable t;
        try {
            t = parse(read_data_file(path), path);
        } catch (const DataFileError& e) {
            // Reached when the file cannot be read; parse handles bad content itself and returns a
            // table with its errors.
            t = fallback();
            t.errors.push_back(std::string(e.what()) + "; stand-in weapon values are used");
        }
        for (auto& e : t.errors) log::error("{}", e);
        return t;
    }();
    return table;
}

}  // namespace sp::fw
