#pragma once
// Named clips. The standard library is generated once at start-up from code: no sound files.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace sp {

// Samples being made on worker threads for some generated clips: a scene load builds on while
// its sounds are made. finish() (or the destructor) waits for them and puts them in place; a
// clip the caller made meanwhile keeps its own samples (the same bytes).
class ClipWarmup {
public:
    ClipWarmup();
    ClipWarmup(ClipWarmup&&) noexcept;
    ClipWarmup& operator=(ClipWarmup&&) noexcept;
    ~ClipWarmup();
    void finish();

private:
    friend class ClipLibrary;
    struct Work;
    std::unique_ptr<Work> work_;
};

class ClipLibrary {
public:
    // The game's generated clips; each is synthesised the first time it is played or read.
    static const ClipLibrary& standard();
    // Builds a fresh copy of the standard clips; the same bytes every time.
    static ClipLibrary generate();

    // Replaces a clip of the same name.
    void add(AudioClip clip);
    // A clip whose samples are made on first use; `seconds` is the length they will have, when
    // known (0: unknown, so timing the clip makes it).
    void add_generated(const std::string& name, std::function<AudioClip()> make, double seconds = 0.0);
    // Empty when there is no clip of that name. The samples are made.
    ClipRef find(const std::string& name) const;
    // As find, but an unknown name is logged: it is a wiring mistake in scene data.
    ClipRef get(const std::string& name) const;
    // As get, leaving a generated clip's samples for the first mix that wants them.
    ClipRef lookup(const std::string& name) const;
    // Makes the samples of these clips now (unknown names are skipped), so a scene that will
    // play them pays at its load instead of in the frame of each first play.
    void warm(std::initializer_list<const char*> names) const;
    // The same on worker threads, while the caller goes on; the longest clips should come first.
    ClipWarmup warm_in_background(std::initializer_list<const char*> names) const;
    ClipWarmup warm_in_background(const std::vector<std::string>& names) const;
    // Every clip whose samples are not made yet, the longest first.
    std::vector<std::string> unmade() const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, ClipRef> clips_;
};

}  // namespace sp
