#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Animator::addState(std::string name, int layer, float length, bool loop) {
    if (layer < 0 || layer > 31) return;
    if (static_cast<int>(layers_.size()) <= layer) layers_.resize(layer + 1);
    Layer& l = layers_[layer];
    if (findState(l, name) >= 0) return;
    l.states.push_back({std::move(name), length > 0 ? length : 1, loop});
    if (l.current < 0) l.current = 0;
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
    if (normalizedTime < 0 && l.current == si) return true;
    l.current = si;
    l.time = std::max(0.0f, normalizedTime) * l.states[si].length;
    l.fadeLeft = 0;
    return true;
}

bool Animator::crossFade(std::string_view name, float duration, int layer) {
    int li = findLayer(name, layer);
    if (li >= 0 && layers_[li].current == findState(layers_[li], name)) return true;
    if (!play(name, layer, 0)) return false;
    layers_[li].fadeLeft = std::max(0.0f, duration);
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
        float d = dt * speed;
        l.time += d;
        const State& s = l.states[l.current];
        if (!s.loop) l.time = std::min(l.time, s.length);
        l.fadeLeft = std::max(0.0f, l.fadeLeft - d);
    }
}

}  // namespace engine
