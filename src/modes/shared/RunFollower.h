#pragma once
// What every follower shares: it stands in a slot beside its hero, fires its own gun each frame while
// the run may move, and keeps z = 0 under the hero. The mode's follower says where its run state comes
// from and when it fires.
#include <glm/glm.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "modes/shared/RunAssets.h"
#include "modes/shared/RunGun.h"

class RunState;

class RunFollower : public engine::Component, public RunGun {
  public:
    bool dead = false;
    bool bEnd = false;
    bool bFlying = false;

    // Local x of the k-th slot: -0.5 for the first, then 0.5·k on alternate sides (odd k right).
    static float slotX(int k);
    // A follower of that template (priority 20) under the hero at its next slot, (x, 1, 1), appended to
    // the Hero's followPerfabList; nothing when the hero is gone before it arrives.
    template <class Hero>
    static void spawnBeside(Hero* hero, const std::string& prefab) {
        engine::WeakRef<Hero> self(hero);
        RunAssets::loadTemplate(prefab, 20, hero, [self](RunAssets::TemplatePtr t) {
            Hero* p = self.get();
            if (!p || !t) return;
            engine::SceneObject* f = RunAssets::instantiate(t, p->object());
            if (!f) return;
            int k = static_cast<int>(p->followPerfabList.size());
            p->followPerfabList.emplace_back(f);
            f->setLocalPosition(glm::vec3(slotX(k), 1, 1));
        });
    }

    void update() override;
    bool canRuning() const;
    void doEnd() { bEnd = true; }
    virtual void tryShoot() = 0;

  protected:
    virtual const RunState& runState() const = 0;
    // The hero this follower stands by has ended or died.
    virtual bool heroStopped() const { return false; }
};
