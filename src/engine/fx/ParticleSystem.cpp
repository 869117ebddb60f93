/*
 * Each simulate call with a positive dt adds the particles due, then ages and moves them all and
 * erases the expired, so new particles already move in the step that made them. play restarts the
 * cycle and emits the burst, while a plain stop leaves live particles to run out. update passes in
 * the scaled frame time, so a time scale of 0 freezes the effect.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::awake() {
    seed_ ^= static_cast<uint32_t>(objectId() * 2654435761u);
    if (playOnAwake) play();
}

void ParticleSystem::onEnable() {
    if (!playOnAwake) return;
    // play returns early while playing_ is set, so stop has to come first for a restart.
    stop(true);
    play();
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // With endSize 0.5, a particle at half its life has 0.75 of its start size.
    return p.size * (1 + (endSize - 1) * t);
}

void ParticleSystem::update() { simulate(static_cast<float>(Engine::instance().clock().deltaTime())); }

float ParticleSystem::random01() {
    // xorshift: effects must not draw from the game's seeded random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return (seed_ & 0xFFFFFF) / float(0x1000000);
}

void ParticleSystem::emit(int count) {
    SceneObject* o = object();
    if (!o) return;
    glm::vec3 origin = o->position();
    glm::quat rot = o->rotation();
    float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A uniform cosine spreads directions evenly over the cone's solid angle; at 180 degrees
        // cosA runs from 1 down to -1.
        float cosA = 1 - random01() * (1 - std::cos(maxAngle));
        float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        float phi = random01() * 6.2831853f;
        glm::vec3 dir(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
        particles_.push_back({origin, rot * dir * startSpeed, 0, startLifetime, startSize});
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        emitDebt_ += emissionRate * dt;
        // Fractions carry over: at rate 10 and 0.016 s a step, the debt reaches 1.12 on the
        // seventh step, emits one and keeps 0.12.
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= n;
        emit(n);
        if (elapsed_ >= duration) {
            if (loop) {
                // The floor on the divisor keeps a zero duration out of fmod, whose result would
                // be NaN.
                elapsed_ = std::fmod(elapsed_, std::max(duration, 1e-3f));
                emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    glm::vec3 g = PhysicsWorld::instance().gravity() * gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

}  // namespace engine
