#pragma once
// What every gate, pad and door of a normal stage shares: the culling state the game screen reads
// (bLoaded, posZ, needCheckVisible, testUpdate), the hero-only contact filter and the gate debounce.
#include <string>

#include "engine/scene/Component.h"

class GamePlayer;

class GatePropBase : public engine::Component {
  public:
    bool bLoaded = false;
    float posZ = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    bool needCheckVisible() const { return !bHited; }
    void testUpdate(bool bVisible);
    bool hited() const { return bHited; }

    // Gates share one debounce per hero: a gate acts only 0.5 s after the last gate that acted
    // (GateDebounce, which any mode's gates use with their own hero).
    static bool passDebounce(GamePlayer& hero);

  protected:
    // Whether this kind takes part in the gate debounce.
    virtual bool debounced() const { return true; }
    virtual void act(GamePlayer& hero) = 0;
    // Marks the prop used and hides it.
    void useUp();
    // Blue or red level gate: raises or lowers a level, red gates count towards the underworld.
    void levelGate(GamePlayer& hero, int& level, bool bAdd, int addEff, int reduceEff,
                   const std::string& skillName);

    bool bHited = false;
};
