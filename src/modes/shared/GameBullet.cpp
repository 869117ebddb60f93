/*
 * Sends a spent bullet back to the pool named by its family, super flag and id, and stops its
 * flight.
 */
#include "modes/shared/GameBullet.h"

#include "engine/scene/SceneObject.h"
#include "modes/shared/ScenePool.h"

void GameBullet::reset() {
    if (bSuper) return;
    if (engine::SceneObject* spr = bulletSpr.get()) spr->setLocalRotation(glm::quat(1, 0, 0, 0));
}

void GameBullet::doDead() {
    engine::SceneObject* obj = object();
    // A bullet that hits two things in one step is put back once.
    if (!obj || !obj->activeSelf()) return;
    reset();
    // seqRef is emptied before the put and the kill, while the local copy keeps the sequence
    // alive, so code run by either finds no flight on the bullet.
    auto seq = std::move(seqRef);
    seqRef.reset();
    ScenePool::put(poolKey(), obj);
    if (seq) seq->kill(false);
}

std::string GameBullet::poolKey() const { return poolKey(poolKeyFamily, bSuper, bulletId); }

std::string GameBullet::poolKey(bool super, int id) { return poolKey("Bullet", super, id); }

std::string GameBullet::poolKey(const std::string& family, bool super, int id) {
    return family + (super ? "Super" : "") + std::to_string(id);
}
