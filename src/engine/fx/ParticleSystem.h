#pragma once
// A simple particle emitter: particles leave the object's position in a cone around its forward axis
// (angle 180 = all directions), live startLifetime seconds and fall with gravityModifier times the
// physics gravity. Colour and size go from their start to their end values over each particle's life.
// Time is the game clock's. The renderer draws particles() as camera-facing quads.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    float duration = 1;  // seconds of emission per cycle
    bool loop = false;
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second
    int burstCount = 0;       // particles emitted at once when playing starts
    float startLifetime = 1;
    float startSpeed = 3;
    float startSize = 0.2f;
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 endColor{1, 1, 1, 0};  // colour at the end of a particle's life
    float endSize = 1;               // size at the end of life, as a factor of the start size
    float gravityModifier = 0;
    float coneAngle = 25;  // degrees from the forward axis
    int maxParticles = 200;

    void play();
    // Stops emitting; live particles fade out by age unless clear.
    void stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    // Playing or with live particles.
    bool isAliveNow() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void awake() override;
    // A pooled effect shown again plays again.
    void onEnable() override;
    void update() override;
    void simulate(float dt);

  private:
    void emit(int count);
    float random01();
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    uint32_t seed_ = 0x9E3779B9u;
    std::vector<Particle> particles_;
};

}  // namespace engine
