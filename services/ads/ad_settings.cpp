/*
 * Turns a JSON settings file into an AdManagerSettings and keeps one loaded copy for the whole
 * program. read_ad_settings parses the document, then looks up each top-level key in a table that
 * pairs it with a Reader check and a settings member. A wrong type, an unknown name or a
 * DataFileError ends in AdSettingsError, so a caller gets either a fully checked result or none.
 * load_ad_settings replaces the copy that ad_settings hands out, so it has to run before code that
 * needs the configured values.
 */
#include "services/ads/ad_settings.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"

namespace sp::game {

namespace {

using nlohmann::json;

// Checks JSON values by type and converts them, naming a failure by the file path and a field path
// that grows with nesting: a bad fallback in the second sequence is reported as
// adSequences[1].failOver. The path is held by reference, so the string must outlive the Reader.
struct Reader {
    const std::string& path;

    // Never returns, so the code after a check can rely on that check having passed.
    [[noreturn]] void fail(const std::string& field, const std::string& why) const {
        throw AdSettingsError(path + ": field \"" + field + "\": " + why);
    }
    bool boolean(const json& v, const std::string& field) const {
        if (!v.is_boolean()) fail(field, "must be true or false");
        return v.get<bool>();
    }
    std::string text(const json& v, const std::string& field) const {
        if (!v.is_string()) fail(field, "must be a string");
        return v.get<std::string>();
    }
    std::vector<std::string> texts(const json& v, const std::string& field) const {
        if (!v.is_array()) fail(field, "must be an array of strings");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(text(v[i], field + "[" + std::to_string(i) + "]"));
        return out;
    }
    AdNetwork network(const json& v, const std::string& field) const {
        AdNetwork n;
        // The type test comes first because get<std::string>() on a non-string throws the JSON
        // library's own exception, which would bypass the message with the file and field.
        if (!v.is_string() || !parse_ad_network(v.get<std::string>(), n))
            fail(field, "must be one of EMPTY, ADMOBINTERSTITIAL, ZELKAADS, ADMOBREWARDEDVIDEO, ZELKAADSREWARDEDVIDEO (got " +
                            v.dump() + ")");
        return n;
    }
    BannerSize size(const json& v, const std::string& field) const {
        BannerSize s;
        if (!v.is_string() || !parse_banner_size(v.get<std::string>(), s))
            fail(field, "must be one of Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner, AdaptiveBanner (got " +
                            v.dump() + ")");
        return s;
    }
    adkit::BannerPosition position(const json& v, const std::string& field) const {
        adkit::BannerPosition p;
        if (!v.is_string() || !adkit::parse_banner_position(v.get<std::string>(), p))
            fail(field, "must be one of top, bottom, top-left, top-right, bottom-left, bottom-right, center (got " +
                            v.dump() + ")");
        return p;
    }
    std::vector<AdSequence> sequences(const json& v, const std::string& field) const {
        if (!v.is_array()) fail(field, "must be an array of sequences");
        std::vector<AdSequence> out;
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(sequence(v[i], field + "[" + std::to_string(i) + "]"));
        return out;
    }
    AdSequence sequence(const json& v, const std::string& field) const {
        if (!v.is_object()) fail(field, "must be an object with adSequence, failOver and skipFirst");
        AdSequence s;
        bool has_entries = false;
        for (auto& [key, value] : v.items()) {
            std::string f = field + "." + key;
            if (key == "adSequence") {
                // An empty list is refused too, so a sequence that gets through holds at least one
                // network.
                if (!value.is_array() || value.empty()) fail(f, "must be an array of at least one ad network");
                for (std::size_t i = 0; i < value.size(); ++i)
                    s.adSequence.push_back(network(value[i], f + "[" + std::to_string(i) + "]"));
                has_entries = true;
            } else if (key == "failOver") {
                s.failOver = network(value, f);
            } else if (key == "skipFirst") {
                s.skipFirst = boolean(value, f);
            } else {
                fail(f, "unknown field");
            }
        }
        // Tested after the loop because the keys may come in any order. failOver and skipFirst may
        // be absent and then keep the defaults of AdSequence.
        if (!has_entries) fail(field + ".adSequence", "is missing");
        return s;
    }
};

using FieldReader = std::function<void(const Reader&, const json&, const std::string&, AdManagerSettings&)>;

// A field read by one of the Reader's checks into one member of the settings.
template <class T>
FieldReader field(T AdManagerSettings::*member, T (Reader::*read)(const json&, const std::string&) const) {
    // T ties the two pointers together, so pairing a text check with a bool member does not
    // compile. Both are captured by value, and the closure stays usable after this call returns.
    return [member, read](const Reader& r, const json& v, const std::string& f, AdManagerSettings& s) { s.*member = (r.*read)(v, f); };
}

// Built once, on the first call. A new setting needs a row here as well as a member, or files that
// use it are rejected for an unknown field. Keys match exactly, case included.
const std::map<std::string, FieldReader>& field_readers() {
    using S = AdManagerSettings;
    static const std::map<std::string, FieldReader> readers = {
        {"isDebugLog", field(&S::isDebugLog, &Reader::boolean)},
        {"adSequences", field(&S::adSequences, &Reader::sequences)},
        {"admobBanner", field(&S::admobBanner, &Reader::boolean)},
        {"admobBannerSize", field(&S::admobBannerSize, &Reader::size)},
        {"admobBannerPosition", field(&S::admobBannerPosition, &Reader::position)},
        {"admobBannerPosition02", field(&S::admobBannerPosition02, &Reader::position)},
        {"admobBannerRectanglePosition", field(&S::admobBannerRectanglePosition, &Reader::position)},
        {"aSAdmobBannerID", field(&S::aSAdmobBannerID, &Reader::text)},
        {"aSAdmobBannerID02", field(&S::aSAdmobBannerID02, &Reader::text)},
        {"aSAdmobRectangleBannerID", field(&S::aSAdmobRectangleBannerID, &Reader::text)},
        {"aSAdmobInterstitialID", field(&S::aSAdmobInterstitialID, &Reader::text)},
        {"aSAdmobRewardedID", field(&S::aSAdmobRewardedID, &Reader::text)},
        {"aSZelkaAdsID", field(&S::aSZelkaAdsID, &Reader::text)},
        {"RateLinkAndroid", field(&S::RateLinkAndroid, &Reader::text)},
        {"MoreLinkAndroid", field(&S::MoreLinkAndroid, &Reader::text)},
        {"RateLinkAmazon", field(&S::RateLinkAmazon, &Reader::text)},
        {"MoreLinkAmazon", field(&S::MoreLinkAmazon, &Reader::text)},
        {"Ad1LinkAndroid", field(&S::Ad1LinkAndroid, &Reader::text)},
        {"Ad2LinkAndroid", field(&S::Ad2LinkAndroid, &Reader::text)},
        {"PrivacyPLink", field(&S::PrivacyPLink, &Reader::text)},
        {"isAmazon", field(&S::isAmazon, &Reader::boolean)},
        {"PromotionLink", field(&S::PromotionLink, &Reader::texts)},
    };
    return readers;
}

// The single settings object, default-constructed on first use. ad_settings returns a reference to
// it, so a later load changes what holders of that reference see.
AdManagerSettings& kept() {
    static AdManagerSettings settings;
    return settings;
}

}  // namespace

AdManagerSettings read_ad_settings(const std::string& path) {
    json doc;
    try {
        doc = parse_data_file(read_data_file(path), path);
    } catch (const DataFileError& e) {
        // Rethrown with the same message, so callers have one exception type to catch for a bad
        // file.
        throw AdSettingsError(e.what());
    }
    if (!doc.is_object()) throw AdSettingsError(path + ": must hold one JSON object of settings");

    Reader reader{path};
    AdManagerSettings s;
    const auto& readers = field_readers();
    for (auto& [key, value] : doc.items()) {
        auto it = readers.find(key);
        if (it == readers.end()) reader.fail(key, "unknown field");
        it->second(reader, value, key, s);
    }
    return s;
}

// The read finishes before the assignment, so a file that throws leaves the previous settings in
// place.
void load_ad_settings(const std::string& path) { kept() = read_ad_settings(path); }

const AdManagerSettings& ad_settings() { return kept(); }

}  // namespace sp::game
