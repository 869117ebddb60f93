/*
 * Turns a touched bubble into a damage node chosen by its prop id. On start the bubble is lifted,
 * set bobbing and given its looks; on contact it hides, and the node of its kind is loaded and
 * placed. Loads finish in callbacks, so these work from weak references and copied values instead
 * of relying on the bubble still being there.
 */
#include "modes/normal/GamePropBubble.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/MSG.h"
#include "modes/normal/GamePlayer.h"
#include "modes/shared/GamePropNode.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunFeedback.h"

using engine::SceneObject;

namespace {

// skillLook may be null, and start then loads look alone.
struct BubbleKind {
    const char* look;
    const char* skillLook;
    const char* node;
    const char* sound;
    bool shake;
};

const BubbleKind& kindOf(int id) {
    static const BubbleKind kinds[4] = {
        {"Assets/Artist/effect/prefab/fx_skill_baguajing_bubble.prefab", nullptr,
         "Assets/Game/res/prefab/map/prop1Node.prefab", "10004", true},
        {"Assets/Artist/effect/prefab/fx_skill_fu_bubble.prefab", nullptr,
         "Assets/Game/res/prefab/map/prop2Node.prefab", "10005", true},
        {"Assets/Artist/effect/prefab/fx_bubble_01.prefab",
         "Assets/Artist/effect/prefab/fx_skill_05_bubble.prefab",
         "Assets/Game/res/prefab/map/prop3Node.prefab", "10026", false},
        {"Assets/Artist/effect/prefab/fx_skill_lightning_bubble.prefab", nullptr,
         "Assets/Game/res/prefab/map/prop4Node.prefab", "10044", false}};
    // Ids 1 to 4 map to rows 0 to 3; the mask keeps other ids inside the table, so 5 gives row 0.
    return kinds[(id - 1) & 3];
}

}  // namespace

// Subtracting f steps against the carrier's forward: with c (0, 1, -50) and f (0, 0, 1) the
// default case gives (0, 1, -63.75).
glm::vec3 GamePropBubble::nodePosition(int propId, const glm::vec3& bubble, const glm::vec3& c,
                                       const glm::vec3& f) {
    switch (propId) {
        case 1:
            return bubble;
        case 2:
            return c;
        default:
            return c - 13.75f * f;
    }
}

void GamePropBubble::start() {
    SceneObject* obj = object();
    glm::vec3 p = obj->localPosition();
    p.y += 0.2f;
    obj->setLocalPosition(p);
    auto seq = engine::Tweens::sequence();
    auto up = engine::SceneTweens::localMoveBy(obj, glm::vec3(0, 0.1f, 0), 1);
    up->setEase(engine::Ease::Linear);
    auto down = engine::SceneTweens::localMoveBy(obj, glm::vec3(0, -0.1f, 0), 1);
    down->setEase(engine::Ease::Linear);
    seq->append(up);
    seq->append(down);
    // Up and down cancel out, so the endless loop does not drift away from the raised height.
    seq->setLoops(-1);
    seq->setTarget(obj);
    seq1_ = seq;
    const BubbleKind& k = kindOf(propId_);
    engine::WeakRef<GamePropBubble> self(this);
    RunAssets::loadAndCreate(
        k.look, 0, this, [self]() { return self ? self->bubbleParent.get() : nullptr; }, [](SceneObject*) {});
    if (k.skillLook)
        RunAssets::loadAndCreate(
            k.skillLook, 0, this, [self]() { return self ? self->skillParent.get() : nullptr; },
            [](SceneObject*) {});
}

void GamePropBubble::onDestroy() {
    // The bobbing has no end of its own, so it is stopped together with the bubble.
    if (seq1_) seq1_->kill(false);
}

void GamePropBubble::onTriggerEnter(engine::Collider& other) {
    SceneObject* o = other.object();
    if (engine::Layers::layerToName(o->layer()) != "Player") return;
    GamePlayer* hero = o->getComponent<GamePlayer>();
    if (!hero) return;
    SceneObject* carrier = o->parent();
    glm::vec3 c = carrier ? carrier->position() : o->position();
    // Takes the carrier's place on the road but keeps the hero's height.
    c.y = o->position().y;
    glm::vec3 f = carrier ? carrier->forward() : glm::vec3(0, 0, 1);
    object()->setActive(false);
    const BubbleKind& k = kindOf(propId_);
    int id = propId_;
    int hurt = hurtNum;
    glm::vec3 bubblePos = object()->position();
    engine::WeakRef<GamePropBubble> self(this);
    // The node goes under the bubble's parent, because a child of the bubble hidden above would be
    // hidden with it.
    RunAssets::loadAndCreate(
        k.node, 10, this, [self]() { return self ? self->object()->parent() : nullptr; },
        [id, hurt, bubblePos, c, f](SceneObject* node) {
            if (!node) return;
            node->setPosition(nodePosition(id, bubblePos, c, f));
            if (auto* n = node->getComponent<GamePropNode>()) n->setHurtNum(hurt);
            if (id == 2) {
                // Covers 30 units in 2 seconds, which is 15 per second, against f, and then
                // removes the node; the weak reference covers a node destroyed earlier.
                auto move = engine::SceneTweens::move(node, c - 30.0f * f, 2);
                move->setEase(engine::Ease::Linear);
                engine::WeakRef<SceneObject> ref(node);
                move->onComplete([ref]() {
                    if (SceneObject* n = ref.get()) n->destroy();
                });
            }
        });
    if (k.shake) KVEventDispatcher::DispatchEventImm(MSG::GAME_ShAKE_CAMERA);
    RunFeedback::playSound(k.sound);
}
