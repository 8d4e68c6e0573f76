/*
 * Plays one-shot clips, either through an object's own audio source or at a world position; the
 * overload taking a name looks the clip up and passes it to the one taking a ClipRef.
 */
#include "framework/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sp::fw {

void play_on(Object& o, const std::string& clip, float volumeScale) {
    AudioSource* src = o.get<AudioSource>();
    if (!src) {
        src = &o.add<AudioSource>();
        // Set only on a source added here, so one the object already had keeps its own blend.
        src->spatial_blend = 1.0f;
    }
    src->play_one_shot(clip, volumeScale);
}

void play_at_point(World& world, const std::string& clip, const glm::vec3& position, float volume,
                   float spatialBlend, float pitch, float minDistance, float maxDistance) {
    play_at_point(world, ClipLibrary::standard().lookup(clip), position, volume, spatialBlend, pitch, minDistance,
                  maxDistance);
}

void play_at_point(World& world, const ClipRef& clip, const glm::vec3& position, float volume, float spatialBlend,
                   float pitch, float minDistance, float maxDistance) {
    AudioSource::play_clip_at_point(world, clip, position, volume, spatialBlend, pitch, minDistance, maxDistance);
}

}  // namespace sp::fw
