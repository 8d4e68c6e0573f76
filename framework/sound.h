#pragma once
// Framework sounds: a one-shot on an object's own audio source, and the positional sound
// routine that plays a clip once at a world position.

#include <glm/glm.hpp>
#include <string>

#include "engine/audio/audio_clip.h"

namespace sp {
class Object;
class World;
}  // namespace sp

namespace sp::fw {

// Plays the clip once on the object's audio source (one is added, 3D, when it has none).
void play_on(Object& o, const std::string& clip, float volumeScale = 1.0f);
// Plays the clip once at a point, tied to no object.
void play_at_point(World& world, const std::string& clip, const glm::vec3& position, float volume = 1.0f,
                   float spatialBlend = 1.0f, float pitch = 1.0f, float minDistance = 1.0f,
                   float maxDistance = 500.0f);
void play_at_point(World& world, const ClipRef& clip, const glm::vec3& position, float volume = 1.0f,
                   float spatialBlend = 1.0f, float pitch = 1.0f, float minDistance = 1.0f, float maxDistance = 500.0f);

}  // namespace sp::fw
