/*
 * Plays named states on numbered layers and turns model parts to match. States are added first,
 * then tracks, since addTrack needs an existing state. play and crossFade both go through enter,
 * which makes the old state the previous one; each frame advance moves the layer clocks and then
 * calls pose. The bone list is shared by all layers, so several of them can turn the same part.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Animator::addState(std::string name, int layer, float length, bool loop) {
    // Layers run from 0 to 31; any other number is ignored. Adding layer 3 first also creates 0 to
    // 2, which stay without a current state until they get one.
    if (layer < 0 || layer > 31) return;
    if (static_cast<int>(layers_.size()) <= layer) layers_.resize(layer + 1);
    Layer& l = layers_[layer];
    // The first state of a name wins: a second one on the same layer is dropped, with its length
    // and loop flag.
    if (findState(l, name) >= 0) return;
    State st;
    st.name = std::move(name);
    // The length is a divisor in normalizedTime and pose, so zero or less becomes 1 second.
    st.length = length > 0 ? length : 1;
    st.loop = loop;
    l.states.push_back(std::move(st));
    if (l.current < 0) l.current = 0;
}

bool Animator::addTrack(int layer, std::string_view state, Track track) {
    if (layer < 0 || layer >= layerCount()) return false;
    int si = findState(layers_[layer], state);
    // A track without keys or without a bone path is refused as well, not only one for an unknown
    // state.
    if (si < 0 || track.keys.empty() || track.bone.empty()) return false;
    // angleAt walks the keys in order and relies on this sorting.
    std::sort(track.keys.begin(), track.keys.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x; });
    // An axis of almost no length cannot be normalized, so it falls back to x.
    if (glm::length(track.axis) < 1e-6f) track.axis = {1, 0, 0};
    track.axis = glm::normalize(track.axis);
    bool known = std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.path == track.bone; });
    if (!known) {
        Bone b;
        b.path = track.bone;
        bones_.push_back(std::move(b));
    }
    layers_[layer].states[si].tracks.push_back(std::move(track));
    return true;
}

// Interpolates linearly between neighbouring keys and holds the end values outside them. With keys
// (0, 0) and (0.5, 90), t = 0.25 gives 45 degrees and t = 0.8 gives 90.
float Animator::Track::angleAt(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            float span = keys[i].x - keys[i - 1].x;
            float f = span > 0 ? (t - keys[i - 1].x) / span : 1;
            return keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
        }
    }
    return keys.back().y;
}

int Animator::findState(const Layer& l, std::string_view name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
        if (l.states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::findLayer(std::string_view name, int layer) const {
    if (layer >= 0) return layer < layerCount() && findState(layers_[layer], name) >= 0 ? layer : -1;
    for (int i = 0; i < layerCount(); ++i)
        if (findState(layers_[i], name) >= 0) return i;
    return -1;
}

bool Animator::hasState(int layer, std::string_view name) const {
    return layer >= 0 && layer < layerCount() && findState(layers_[layer], name) >= 0;
}

const std::vector<Animator::State>& Animator::states(int layer) const {
    static const std::vector<State> none;
    return layer >= 0 && layer < layerCount() ? layers_[layer].states : none;
}

bool Animator::play(std::string_view name, int layer, float normalizedTime) {
    int li = findLayer(name, layer);
    if (li < 0) {
        Log::warn(str("Animator on ", object() ? object()->name() : "?", ": no state ", name));
        return false;
    }
    Layer& l = layers_[li];
    int si = findState(l, name);
    // A negative time leaves a current state running, so callers may repeat play each frame; 0 or
    // more restarts it at that fraction, 0.5 of a 2 s state being 1 s.
    if (normalizedTime < 0 && l.current == si) return true;
    enter(l, si, std::max(0.0f, normalizedTime) * l.states[si].length, 0);
    return true;
}

// Only one previous state is kept. Entering during a fade therefore blends from the state that was
// current, not from the mixed pose on screen.
void Animator::enter(Layer& l, int state, float time, float fade) {
    l.previous = l.current;
    l.previousTime = l.time;
    l.current = state;
    l.time = time;
    l.fadeLeft = l.fadeLength = fade;
}

bool Animator::crossFade(std::string_view name, float duration, int layer) {
    int li = findLayer(name, layer);
    if (li < 0) return play(name, layer, 0);  // warns
    Layer& l = layers_[li];
    int si = findState(l, name);
    if (l.current == si) return true;
    enter(l, si, 0, std::max(0.0f, duration));
    return true;
}

const std::string& Animator::currentState(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= layerCount() || layers_[layer].current < 0) return none;
    return layers_[layer].states[layers_[layer].current].name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[layer].current < 0) return 0;
    const Layer& l = layers_[layer];
    return l.time / l.states[l.current].length;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].fadeLeft > 0;
}

void Animator::update() { advance(static_cast<float>(Engine::instance().clock().deltaTime())); }

void Animator::advance(float dt) {
    for (Layer& l : layers_) {
        if (l.current < 0) continue;
        // Speed scales the fade as well as the state: at speed 2 a fade of 0.4 s is over after 0.2
        // s.
        float d = dt * speed;
        l.time += d;
        const State& s = l.states[l.current];
        // A looping state's time keeps growing and is wrapped only in pose, which lets
        // normalizedTime pass 1.
        if (!s.loop) l.time = std::min(l.time, s.length);
        if (l.fadeLeft > 0) l.previousTime += d;
        l.fadeLeft = std::max(0.0f, l.fadeLeft - d);
    }
    if (!bones_.empty()) pose();
}

void Animator::pose() {
    SceneObject* self = object();
    if (!self) return;
    // Turns seconds into a clip position: 2.5 s in a loop of 1 s gives 0.5, while a state that
    // does not loop stops at 1.
    auto stateTime = [](const State& s, float seconds) {
        float t = seconds / s.length;
        return s.loop ? t - std::floor(t) : std::min(t, 1.0f);
    };
    // Multiplies the turns of all the state's tracks for this bone, in the order they were added.
    // Without such a track the result is no turn, which leaves the part at rest.
    auto turn = [&](const State& s, float seconds, const std::string& bone) {
        glm::quat q(1, 0, 0, 0);
        float t = stateTime(s, seconds);
        for (const Track& tr : s.tracks)
            if (tr.bone == bone) q = q * glm::angleAxis(glm::radians(tr.angleAt(t)), tr.axis);
        return q;
    };
    for (Bone& b : bones_) {
        // Looked up once, on the first pose, before the part is turned here, so rest is its
        // untouched rotation. A path not found then is not tried again.
        if (!b.bound) {
            b.bound = true;
            b.object = self->findPath(b.path);
            if (SceneObject* o = b.object.get()) b.rest = o->localRotation();
        }
        SceneObject* part = b.object.get();
        if (!part) continue;
        glm::quat q(1, 0, 0, 0);
        for (const Layer& l : layers_) {
            if (l.current < 0) continue;
            glm::quat cur = turn(l.states[l.current], l.time, b.path);
            if (l.fadeLeft > 0 && l.fadeLength > 0 && l.previous >= 0) {
                glm::quat prev = turn(l.states[l.previous], l.previousTime, b.path);
                // The weight of the new state grows as the fade runs out: 0.1 s left of 0.4 s
                // gives 0.75.
                cur = glm::slerp(prev, cur, 1 - l.fadeLeft / l.fadeLength);
            }
            // Layers stack: the turn of a later layer is applied on top of the earlier ones.
            q = q * cur;
        }
        // Starting from rest each time keeps the turns from adding up from frame to frame.
        part->setLocalRotation(b.rest * q);
    }
}

}  // namespace engine
