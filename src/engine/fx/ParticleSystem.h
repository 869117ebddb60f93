#pragma once
// A simple particle emitter: particles leave the object's position in a cone around its forward axis
// (angle 180 = all directions), live startLifetime seconds and fall with gravityModifier times the
// physics gravity. The renderer draws particles() as coloured quads.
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

    void awake() override;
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
