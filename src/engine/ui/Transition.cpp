#include "engine/ui/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Component.h"
#include "engine/ui/Root.h"

namespace engine::ui {

Transition::~Transition() = default;

void Transition::addItem(Item item) { items_.push_back(std::move(item)); }

float Transition::totalDuration() const {
    float d = 0;
    for (auto& it : items_) d = std::max(d, it.time + it.duration);
    return d;
}

float Transition::ease(std::string_view n, float t) {
    static const std::pair<std::string_view, Ease> names[] = {
        {"linear", Ease::Linear},       {"quadIn", Ease::InQuad},     {"quadOut", Ease::OutQuad},
        {"quadInOut", Ease::InOutQuad}, {"cubicOut", Ease::OutCubic}, {"quartOut", Ease::OutQuart},
        {"sineIn", Ease::InSine},       {"sineOut", Ease::OutSine},   {"sineInOut", Ease::InOutSine},
        {"backIn", Ease::InBack},       {"backOut", Ease::OutBack},
    };
    for (auto& [name, e] : names)
        if (name == n) return evaluateEase(e, t);
    return evaluateEase(Ease::Unset, t);
}

Node* Transition::resolve(const Item& it) const {
    if (!owner_) return nullptr;
    if (it.target.empty()) return owner_;
    return owner_->getChild(it.target);
}

namespace {
Json lerp(const Json& a, const Json& b, float t) {
    if (a.is_number() && b.is_number()) return a.get<float>() + (b.get<float>() - a.get<float>()) * t;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        Json out = Json::array();
        for (size_t i = 0; i < a.size(); ++i) out.push_back(lerp(a[i], b[i], t));
        return out;
    }
    return t >= 1 ? b : a;
}
}  // namespace

void Transition::play(std::function<void()> onComplete, int times, float delay) {
    if (playing_) stop(true, true);
    WeakRef<Transition> self(this);
    if (!self) return;
    onComplete_ = std::move(onComplete);
    timesLeft_ = times == 0 ? 1 : times;
    elapsed_ = 0;
    delay_ = std::max(0.f, delay);
    paused_ = false;
    playing_ = true;
    startValues_.assign(items_.size(), std::nullopt);
    Root::instance().addPlaying(this);
    if (delay_ <= 0) applyAt(0, false);
    if (playing_ && totalDuration() <= 0 && delay_ <= 0) update(0);
}

void Transition::applyAt(float elapsed, bool final) {
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!final && elapsed < it.time) continue;
        Node* n = resolve(it);
        if (!n) continue;
        if (!startValues_[i]) startValues_[i] = it.from ? *it.from : n->getProperty(it.prop);
        float t = final || it.duration <= 0 ? 1.f : std::clamp((elapsed - it.time) / it.duration, 0.f, 1.f);
        n->setProperty(it.prop, lerp(*startValues_[i], it.to, ease(it.ease, t)));
    }
}

void Transition::update(float dt) {
    if (!playing_ || paused_) return;
    dt *= timeScale;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        dt = -delay_;
        delay_ = 0;
    }
    elapsed_ += dt;
    float total = totalDuration();
    if (elapsed_ < total) {
        applyAt(elapsed_, false);
        return;
    }
    applyAt(total, true);
    if (timesLeft_ > 0) --timesLeft_;
    if (timesLeft_ != 0) {
        // Next loop, from the same start values.
        elapsed_ = total > 0 ? std::fmod(elapsed_ - total, total) : 0;
        applyAt(elapsed_, false);
        return;
    }
    stop(false, true);
}

void Transition::stop(bool setToComplete, bool processCallback) {
    if (!playing_) return;
    if (setToComplete) applyAt(totalDuration(), true);
    playing_ = false;
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (processCallback && cb) {
        try {
            cb();
        } catch (const std::exception& e) {
            Log::error(str("transition ", name_, " callback failed: ", e.what()));
        }
    }
}

}  // namespace engine::ui
