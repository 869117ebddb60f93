#pragma once
// What every gate, pad and door of a run shares, whatever its hero: the culling state the game screen
// reads (bLoaded, posZ, needCheckVisible, testUpdate), the contact filter (a "Player" collider that
// carries the Hero) and the gate debounce on that hero (GateDebounce). A mode's gate derives from
// GateProp<its hero> and acts in act().
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "modes/shared/GateDebounce.h"
#include "modes/shared/RunUtil.h"

template <class Hero>
class GateProp : public engine::Component {
  public:
    bool bLoaded = false;
    float posZ = 0;

    void start() override {
        posZ = object()->position().z;
        bLoaded = true;
    }
    void onTriggerEnter(engine::Collider& other) override {
        engine::SceneObject* o = other.object();
        if (engine::Layers::layerToName(o->layer()) != "Player") return;
        Hero* hero = o->getComponent<Hero>();
        if (!hero) return;
        if (debounced() && !passDebounce(*hero)) return;
        act(*hero);
    }

    bool needCheckVisible() const { return !bHited; }
    virtual void testUpdate(bool bVisible) {
        if (!bHited && bLoaded) object()->setActive(bVisible);
    }
    bool hited() const { return bHited; }

    static bool passDebounce(Hero& hero) { return GateDebounce::pass(hero, RunUtil::now()); }

  protected:
    // Whether this kind takes part in the gate debounce.
    virtual bool debounced() const { return true; }
    virtual void act(Hero& hero) = 0;
    // Marks the prop used and hides it.
    void useUp() {
        bHited = true;
        object()->setActive(false);
    }

    bool bHited = false;
};
