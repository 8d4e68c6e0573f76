#include "engine/audio/clip_library.h"

#include "engine/core/log.h"

namespace sp {

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

ClipRef ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ClipRef ClipLibrary::get(const std::string& name) const {
    ClipRef c = find(name);
    if (!c) log::warn("audio: no clip named '{}'", name);
    return c;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

const ClipLibrary& ClipLibrary::standard() {
    static const ClipLibrary library = generate();
    return library;
}

}  // namespace sp
