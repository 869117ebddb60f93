/*
 * Owns the running tweens, plays them from an engine frame hook, and builds the ready-made ones
 * such as values, delays, shakes, punches and jumps. New tweens wait in added; update moves them
 * into live, advances them, then drops the dead and the nested. Killing only marks a tween, so a
 * list holds it until a later pass clears it. The lists sit in one static State, which the kill,
 * pause and query functions walk. Nested tweens are left to their sequence.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
    std::vector<TweenPtr> live;
    std::vector<TweenPtr> added;
    std::vector<TweenPtr> retired;  // a reset's tweens while a pass is still playing one of them
    int tweenCapacity = 200;
    int sequenceCapacity = 50;
    // The largest value, so that no ordinary reset count matches it before the first install.
    uint64_t installedFor = ~0ull;
    bool updating = false;
    bool resetInPass = false;
};
State& state() {
    static State s;
    return s;
}
constexpr float kPi = 3.14159265358979f;

// added is copied only after live is done, so a matching tween that a live one's completion
// callback has just created is killed and counted too.
void collect(const std::function<bool(const Tween&)>& match, bool complete, int& count) {
    auto& s = state();
    auto visit = [&](std::vector<TweenPtr>& list) {
        // Completion callbacks may create or kill tweens: work on a copy.
        auto copy = list;
        for (auto& t : copy) {
            if (t->isActive() && match(*t)) {
                t->kill(complete);
                ++count;
            }
        }
    };
    visit(s.live);
    visit(s.added);
}
}  // namespace

void Tweens::install() {
    auto& s = state();
    auto& engine = Engine::instance();
    // Each add comes through here, so the hook is added once per reset count and again when that
    // count changes.
    if (s.installedFor == engine.resetCount()) return;
    s.installedFor = engine.resetCount();
    engine.addHook(FramePhase::Tweens, [] {
        auto& clock = Engine::instance().clock();
        update(static_cast<float>(clock.deltaTime()), static_cast<float>(clock.unscaledDeltaTime()));
    });
}

void Tweens::add(const TweenPtr& t) {
    install();
    // Goes to added, not live, because a callback may create tweens while update is walking live.
    state().added.push_back(t);
}

Tweens::PropertyPtr<float> Tweens::value(float from, float to, float duration,
                                         std::function<void(float)> set) {
    auto t = std::make_shared<PropertyTween<float>>(
        nullptr,
        [set = std::move(set)](const float& v) {
            if (set) set(v);
        },
        to, duration);
    t->from(from);
    add(t);
    return t;
}

Tweens::PropertyPtr<int> Tweens::valueInt(int from, int to, float duration, std::function<void(int)> set) {
    auto t = std::make_shared<PropertyTween<int>>(
        nullptr,
        [set = std::move(set)](const int& v) {
            if (set) set(v);
        },
        to, duration);
    t->from(from);
    // Linear, so that a count advances evenly. Values between are rounded to the nearest integer:
    // 0 to 10 at progress 0.26 shows 3.
    t->setEase(Ease::Linear);
    add(t);
    return t;
}

std::shared_ptr<CurveTween> Tweens::curve(float duration, CurveTween::Capture capture,
                                          CurveTween::Apply apply) {
    auto t = std::make_shared<CurveTween>(duration, std::move(capture), std::move(apply));
    add(t);
    return t;
}

SequencePtr Tweens::sequence() {
    auto s = std::make_shared<Sequence>();
    add(s);
    return s;
}

TweenPtr Tweens::delay(float seconds, Tween::Callback done) {
    // With no capture and no apply the curve only measures time. Even zero seconds completes at
    // the first look, not inside this call.
    auto t = curve(seconds, nullptr, nullptr);
    t->setEase(Ease::Linear);
    t->onComplete(std::move(done));
    return t;
}

std::shared_ptr<CurveTween> Tweens::shake(float duration, glm::vec3 strength, int vibrato, float randomness,
                                          bool fadeOut, std::function<void(const glm::vec3&)> apply) {
    // Precomputed waypoints: vibrato direction changes per second, each within randomness degrees
    // of the opposite of the previous one.
    int steps = std::max(1, static_cast<int>(std::ceil(std::max(1, vibrato) * std::max(duration, 0.01f))));
    auto points = std::make_shared<std::vector<glm::vec3>>();
    auto& rng = Engine::instance().random();
    // The random draws are all made here at creation, so loops and restarts repeat the same path.
    float angle = static_cast<float>(rng.rangeFloat(0, 360));
    for (int i = 0; i < steps; ++i) {
        float decay = fadeOut ? 1.0f - static_cast<float>(i) / steps : 1.0f;
        float a = angle * kPi / 180.0f;
        float b = static_cast<float>(rng.rangeFloat(-1, 1));
        glm::vec3 dir(std::cos(a), std::sin(a), b);
        points->push_back(dir * strength * decay);
        angle += 180.0f + static_cast<float>(rng.rangeFloat(-randomness, randomness));
    }
    points->push_back(glm::vec3(0));
    auto t = curve(duration, nullptr, [points, apply = std::move(apply)](float linear, float) {
        float f = linear * static_cast<float>(points->size() - 1);
        // The clamp keeps i on the last segment when progress reaches 1. With 6 points, progress
        // 0.5 gives f = 2.5, which is halfway from the second point to the third.
        size_t i = std::min(static_cast<size_t>(f), points->size() - 2);
        float u = f - static_cast<float>(i);
        glm::vec3 prev = i == 0 ? glm::vec3(0) : (*points)[i - 1];
        glm::vec3 off = linear >= 1 ? glm::vec3(0) : prev + ((*points)[i] - prev) * u;
        if (apply) apply(off);
    });
    t->setEase(Ease::Linear);
    return t;
}

std::shared_ptr<CurveTween> Tweens::punch(float duration, glm::vec3 amount, int vibrato, float elasticity,
                                          std::function<void(const glm::vec3&)> apply) {
    // Makes one more half swing than vibrato: 5 gives 3 full cycles. The sine starts from rest,
    // and decay shrinks the swings towards the end.
    float cycles = std::max(1, vibrato) * 0.5f + 0.5f;
    // At 0 the swing back past rest is cut off entirely; at 1 it is left in full.
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    auto t = curve(duration, nullptr, [=, apply = std::move(apply)](float linear, float) {
        float decay = 1.0f - linear;
        float wave = std::sin(linear * cycles * 2 * kPi);
        // Elasticity scales how far the swing goes past the start on the way back.
        if (wave < 0) wave *= e;
        glm::vec3 off = linear >= 1 ? glm::vec3(0) : amount * wave * decay;
        if (apply) apply(off);
    });
    t->setEase(Ease::Linear);
    return t;
}

std::shared_ptr<CurveTween> Tweens::jump(std::function<glm::vec3()> get, glm::vec3 end, float height,
                                         int hops, float duration,
                                         std::function<void(const glm::vec3&)> apply) {
    auto start = std::make_shared<glm::vec3>(0);
    int n = std::max(1, hops);
    auto t = curve(
        duration, [start, get = std::move(get)] { *start = get ? get() : glm::vec3(0); },
        [=, apply = std::move(apply)](float linear, float eased) {
            // The travel follows the ease while the hops follow linear progress, so another ease
            // leaves the arcs evenly timed. With 2 hops, the peaks come at progress 0.25 and 0.75.
            glm::vec3 p = *start + (end - *start) * eased;
            float hop = linear * n;
            float within = hop - std::floor(hop);
            if (linear < 1) p.y += height * 4 * within * (1 - within);
            if (apply) apply(p);
        });
    t->setEase(Ease::Linear);
    return t;
}

void Tweens::update(float scaledDt, float unscaledDt) {
    auto& s = state();
    // A callback that calls update would advance tweens twice in a frame, so the inner call does
    // nothing.
    if (s.updating) return;
    // Ends the pass however it leaves (a setter may throw).
    struct Pass {
        State& s;
        ~Pass() {
            s.resetInPass = false;
            s.retired.clear();
            s.updating = false;
        }
    } pass{s};
    s.updating = true;
    for (auto& t : s.added) {
        // A tween put into a sequence since its creation is nested by now and is not taken over.
        if (!t->isNested()) s.live.push_back(t);
    }
    s.added.clear();
    // Tweens created during this update start next frame: the list itself only changes here, so it
    // keeps every tween of the pass alive. A reset from a callback retires them and ends the pass.
    size_t n = s.live.size();
    for (size_t i = 0; i < n && !s.resetInPass; ++i) {
        // The raw pointer stays valid through advance because live, or retired after a reset,
        // still owns the tween.
        Tween* t = s.live[i].get();
        if (!t->isActive() || t->isNested()) continue;
        t->advance(t->isUnscaled() ? unscaledDt : scaledDt);
        // With autoKill off, the finished tween stays in live, where advance skips it until a
        // restart.
        if (t->isComplete() && t->autoKill()) t->kill(false);
    }
    if (!s.resetInPass)
        s.live.erase(std::remove_if(s.live.begin(), s.live.end(),
                                    [](const TweenPtr& t) { return !t->isActive() || t->isNested(); }),
                     s.live.end());
}

int Tweens::killAll(bool complete) {
    int count = 0;
    collect([](const Tween& t) { return !t.isNested(); }, complete, count);
    return count;
}

int Tweens::kill(const void* targetKey, bool complete) {
    // Tweens without a target hold a null key, so a null here would match all of them.
    if (!targetKey) return 0;
    int count = 0;
    collect([targetKey](const Tween& t) { return !t.isNested() && t.targetKey() == targetKey; }, complete,
            count);
    return count;
}

int Tweens::killById(const std::string& id, bool complete) {
    if (id.empty()) return 0;
    int count = 0;
    collect([&id](const Tween& t) { return !t.isNested() && t.id() == id; }, complete, count);
    return count;
}

void Tweens::pauseAll() {
    auto& s = state();
    // Nested tweens still in the list are flagged too, without effect: their sequence drives them
    // through gotoTime, which does not look at playing_.
    for (auto& t : s.live) t->pause();
    for (auto& t : s.added) t->pause();
}

void Tweens::playAll() {
    auto& s = state();
    for (auto& t : s.live) t->play();
    for (auto& t : s.added) t->play();
}

namespace {
int setPlaying(const void* targetKey, bool playing) {
    if (!targetKey) return 0;
    int count = 0;
    auto& s = state();
    for (auto* list : {&s.live, &s.added}) {
        for (auto& t : *list) {
            if (t->isNested() || t->targetKey() != targetKey) continue;
            if (playing)
                t->play();
            else
                t->pause();
            ++count;
        }
    }
    return count;
}
}  // namespace

int Tweens::pause(const void* targetKey) { return setPlaying(targetKey, false); }
int Tweens::play(const void* targetKey) { return setPlaying(targetKey, true); }

bool Tweens::isTweening(const void* targetKey) {
    auto& s = state();
    auto has = [&](const std::vector<TweenPtr>& list) {
        return std::any_of(list.begin(), list.end(), [&](const TweenPtr& t) {
            // A paused or delayed tween still counts as tweening.
            return t->isActive() && !t->isNested() && t->targetKey() == targetKey;
        });
    };
    return targetKey && (has(s.live) || has(s.added));
}

int Tweens::activeCount() {
    auto& s = state();
    int n = 0;
    for (auto& t : s.live) n += t->isActive() && !t->isNested();
    for (auto& t : s.added) n += t->isActive() && !t->isNested();
    return n;
}

void Tweens::setCapacity(int tweens, int sequences) {
    auto& s = state();
    s.tweenCapacity = std::max(0, tweens);
    s.sequenceCapacity = std::max(0, sequences);
    // Reserves room ahead but sets no limit, since add looks at neither figure.
    s.live.reserve(static_cast<size_t>(s.tweenCapacity + s.sequenceCapacity));
}

int Tweens::tweenCapacity() { return state().tweenCapacity; }
int Tweens::sequenceCapacity() { return state().sequenceCapacity; }

void Tweens::reset() {
    auto& s = state();
    if (s.updating) {
        // The caller may be a callback of the tween now playing. Moving ownership to retired keeps
        // that tween alive until the pass ends, where clearing live directly could destroy it
        // during its own call.
        for (auto& t : s.live) s.retired.push_back(std::move(t));
        s.resetInPass = true;
    }
    s.live.clear();
    s.added.clear();
}

}  // namespace engine
