#pragma once
// The simulated kit of the video ad network: support and initialisation, placement readiness,
// the default placement (a video interstitial) and named placements with a result callback, and
// consent metadata.

#include <functional>
#include <map>
#include <string>

#include "services/adkit/kit_hub.h"

namespace sp::game::adkit {

inline constexpr const char* kVideo = "video";

class VideoKit {
public:
    static constexpr const char* kDefaultPlacement = "video";
    using ResultCallback = std::function<void(VideoResult)>;

    explicit VideoKit(KitHub& hub) : hub_(hub) {}

    bool is_supported();
    bool is_initialized();
    void initialize(const std::string& app_id);
    // Empty placement: the default one.
    bool is_ready(const std::string& placement = "");
    void show();
    // A placement that is not ready reports failed.
    void show(const std::string& placement, ResultCallback on_result);
    void set_metadata(const std::string& category, const std::string& key, const std::string& value);

    const std::map<std::string, std::string>& metadata() const { return metadata_; }
    const std::string& app_id() const { return app_id_; }

private:
    bool ready() const;
    KitHub& hub_;
    bool initialized_ = false;
    std::string app_id_;
    std::map<std::string, std::string> metadata_;  // "category.key" -> value
};

}  // namespace sp::game::adkit
