/*
 * Forwards play and trigger calls to the Animator on the same object, which is looked up on first
 * use and again once the weak reference has died.
 */
#include "framework/core/AnimPlayer.h"

#include "engine/scene/SceneObject.h"

void AnimPlayer::awake() {
    if (engine::Animator* a = animator()) animOriginSpeed = a->speed;
}

engine::Animator* AnimPlayer::animator() {
    if (!_animator && object()) _animator.reset(object()->getComponent<engine::Animator>());
    return _animator.get();
}

void AnimPlayer::playAnim(const std::string& animName, float normalizedTime, float speed) {
    engine::Animator* a = animator();
    if (!a || animName.empty()) return;
    // A negative speed, such as the default -1, selects the speed recorded in awake; 0 is used as
    // given.
    a->speed = speed >= 0 ? speed : animOriginSpeed;
    a->play(animName, 0, normalizedTime);
}

void AnimPlayer::simulate(const std::string& animName, float normalizedTime) {
    playAnim(animName, normalizedTime, 0.000001f);
}

void AnimPlayer::setTrigger(const std::string& name) {
    if (engine::Animator* a = animator()) a->setTrigger(name);
}
