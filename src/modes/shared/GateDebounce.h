#pragma once
// The gate debounce: gates act on a hero only `interval` seconds after the last gate that acted on it.
// The stamp and interval live on the hero (lastTriggerDoorTime, triggerDoorInterval), whatever its class.
class GateDebounce {
  public:
    // True (and last becomes now) when more than interval passed since last.
    static bool pass(float& last, float interval, float now) {
        if (now - last < interval) return false;
        last = now;
        return true;
    }
    template <class Hero>
    static bool pass(Hero& hero, float now) {
        return pass(hero.lastTriggerDoorTime, hero.triggerDoorInterval, now);
    }
};
