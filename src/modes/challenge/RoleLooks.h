#pragma once
// The looks a challenge-family hero wears per role level, shared by the challenge and arena heroes:
// one-off effects at the hero, the role model (only the latest asked for shows), the ring and the
// pendant. The hero keeps the objects; the mode says which rows and ways pick the assets.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class RoleLooks {
  public:
    using Placed = std::function<void(engine::SceneObject*)>;

    // A copy of path under the hero at its position + up; destroyed after seconds (<= 0: kept); done
    // gets it. Nothing for an empty path or once the hero is gone.
    static void placeEffect(engine::Component* hero, const std::string& path, float up, float seconds,
                            Placed done = nullptr);
    // path as the hero's new model in *model (the old one destroyed), then placed(model); a model asked
    // for before another (*request counts the asks) is dropped when it comes late.
    static void loadModel(engine::Component* hero, const std::string& path, int* request,
                          engine::WeakRef<engine::SceneObject>* model, Placed placed);
    // path as the hero's ring at +1.1 in *ring (replacing one that came meanwhile).
    static void addRing(engine::Component* hero, const std::string& path, engine::WeakRef<engine::SceneObject>* ring);
    // The ring of a row by the way taken; "" when the row has no plain ring (none on any way).
    template <class Row>
    static std::string ringOf(const Row* row, bool rightWay, bool wrongWay) {
        if (!row || row->roundEffPrefab.empty()) return "";
        return rightWay ? row->rightRoundEffPrefab : wrongWay ? row->wrongRoundEffPrefab : row->roundEffPrefab;
    }
    // Shows root and its pendant (made once: *loading while it comes): lights from level 2, the old
    // background cleared and bgEff ("" none) added.
    static void wearPendant(engine::Component* hero, engine::SceneObject* root, int level, const std::string& bgEff,
                            bool* loading);
};
