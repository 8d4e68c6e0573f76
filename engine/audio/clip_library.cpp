#include "engine/audio/clip_library.h"

#include "engine/core/log.h"

namespace sp {

void ClipLibrary::add(AudioClip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

void ClipLibrary::add_generated(const std::string& name, std::function<AudioClip()> make) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->pending = [name, make = std::move(make)] {
        AudioClip made = make();
        if (made.name != name) log::error("audio: clip '{}' was generated as '{}'", name, made.name);
        return std::move(made.samples);
    };
    clips_[name] = std::move(clip);
}

ClipRef ClipLibrary::find(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    it->second->ready();
    return it->second;
}

ClipRef ClipLibrary::lookup(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::warn("audio: no clip named '{}'", name);
    return nullptr;
}

ClipRef ClipLibrary::get(const std::string& name) const {
    ClipRef c = lookup(name);
    if (c) c->ready();
    return c;
}

void ClipLibrary::warm(std::initializer_list<const char*> names) const {
    for (const char* name : names)
        if (auto it = clips_.find(name); it != clips_.end()) it->second->ready();
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}



}  // namespace sp
