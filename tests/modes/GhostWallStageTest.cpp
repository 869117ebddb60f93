// The ghost-wall stages as they ship: the packed templates played on the rail, the hero steered the way
// a player would, the loop solved through the word rule.
#include <algorithm>
#include <cmath>
#include <map>

#include "NormalFixture.h"
#include "engine/scene/SceneObject.h"
#include "framework/data/db.h"
#include "modes/normal/GameObstacleBoard.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GameObstacleJianCi.h"
#include "modes/normal/GamePlayerParentForGhostWall.h"
#include "modes/normal/GamePropHorizontalMove.h"
#include "modes/normal/GamePropLoopStageDoor.h"
#include "modes/normal/GamePropWaiter.h"
#include "modes/normal/GamePropWheel.h"
#include "support/PackedContent.h"

namespace {

// The ghost-wall rows of both stage tables, by template key and stage id.
std::vector<std::pair<std::string, std::string>> ghostWallStages() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [id, row] : *db::get_stage_db_map())
        if (row.bGhostWallStage) out.emplace_back(row.prefab, id);
    for (const auto& [id, row] : *db::get_stage_b_db_map())
        if (row.bGhostWallStage) out.emplace_back(row.prefab, id);
    return out;
}

class GhostWall : public NormalFixture {
  protected:
    static constexpr double kDt = 1.0 / 30;
    GamePlayerParentForGhostWall* carrier = nullptr;
    std::map<const engine::SceneObject*, float> lastX;

    void SetUp() override {
        NormalFixture::SetUp();
        // Every template from the packed content, as the game loads it.
        RunAssets::setSource([](const std::string& key) -> RunAssets::TemplatePtr {
            static std::map<std::string, Json> cache;
            auto it = cache.find(key);
            if (it == cache.end()) it = cache.emplace(key, support::packedTemplate(key)).first;
            if (it->second.is_null()) return nullptr;
            Json j = it->second;
            return RunAssets::fromBuilder(
                key, [j](engine::SceneObject* parent) { return engine::Prefab::instantiate(j, parent); });
        });
    }

    // Builds the packed stage and lets it start, as the game screen enters a ghost-wall stage.
    bool enter(const std::string& key, const std::string& stageId) {
        Json j = support::packedTemplate(key);
        if (j.is_null()) return false;
        mgrGame::curStageId = stageId;
        mgrGame::bGhostWallStage = true;
        mgrGame::ghostWallLoopCount = 0;
        mgrGame::isGhostWallUnlocked = false;
        mgrGame::ghostWallHitWordList.clear();
        stage = engine::Prefab::instantiate(j);
        if (!stage) return false;
        carrier = stage->getComponentInChildren<GamePlayerParentForGhostWall>(true);
        hero = stage->getComponentInChildren<GamePlayer>(true);
        if (!carrier || !hero) return false;
        step(3, kDt);
        // Bullets strong enough to clear every pillar and ghost in their line: the road is what is
        // tested here, not the aim.
        hero->bulletPower = 1000000;
        mgrGame::bStart = true;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_START);
        return true;
    }

    static bool alive(engine::Component* c) { return c && c->object() && c->object()->activeInHierarchy(); }

    // The lane closest to `want` that keeps the hero clear of everything deadly about to reach it.
    float clearLane(float want) {
        glm::vec3 h = carrier->object()->position();
        struct Danger {
            float x, z, half, vx;
        };
        std::vector<Danger> danger;
        auto add = [&](engine::Component* c, float half) {
            if (!alive(c)) return;
            engine::SceneObject* o = c->object();
            glm::vec3 p = o->position();
            auto seen = lastX.find(o);
            float vx = seen == lastX.end() ? 0 : (p.x - seen->second) / static_cast<float>(kDt);
            lastX[o] = p.x;
            danger.push_back({p.x, p.z, half, vx});
        };
        for (auto* c : engine::Scene::instance().findComponents<GameObstacleHit>())
            if (c->hp() > 0) add(c, 0.65f);
        for (auto* c : engine::Scene::instance().findComponents<GamePropWaiter>())
            if (c->hp() > 0) add(c, 0.7f);
        for (auto* c : engine::Scene::instance().findComponents<GameObstacleJianCi>()) add(c, 1.0f);
        for (auto* c : engine::Scene::instance().findComponents<GameObstacleBoard>()) add(c, 1.6f);
        for (auto* c : engine::Scene::instance().findComponents<GamePropWheel>()) add(c, 0.9f);
        // Where a side mover is t seconds on (it turns at its bounds).
        auto slide = [](float x, float vx, float t) {
            if (std::abs(vx) < 0.3f) return x;
            const float lo = GamePropHorizontalMove::kMinX, span = GamePropHorizontalMove::kMaxX - lo;
            float u =
                std::fmod(x - lo + (vx > 0 ? 1.0f : -1.0f) * GamePropHorizontalMove::kSpeed * t, 2 * span);
            if (u < 0) u += 2 * span;
            return lo + (u <= span ? u : 2 * span - u);
        };
        float v = carrier->speedForward * 0.8f;
        float best = want, bestCost = 1e9f;
        for (int i = -20; i <= 20; ++i) {
            float x = i * 0.1f;
            float cost = std::abs(x - want);
            for (const Danger& d : danger) {
                float ahead = h.z - d.z;  // the route runs towards -z
                if (ahead < -1.2f || ahead > 8) continue;
                float reach = d.half + 0.4f + 0.25f;
                // Alongside it now: no crossing over to its other side.
                float cur = hero->object()->localPosition().x;
                if (std::abs(ahead) < 1.2f && std::min(cur, x) < d.x + reach &&
                    std::max(cur, x) > d.x - reach)
                    cost += 100;
                // Over the whole contact, from the front reaching the hero to the back passing it.
                for (int k = 0; k <= 4; ++k) {
                    float t = std::max(0.0f, (ahead - 1.1f + 0.55f * k) / v);
                    if (std::abs(x - slide(d.x, d.vx, t)) < reach) cost += 100;
                }
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = x;
            }
        }
        return best;
    }
    void steerTo(float x) {
        if (std::abs(hero->object()->localPosition().x - x) > 0.05f) hero->movePos(x / 1.2f);
    }

    static void collectSurfaces(engine::SceneObject* o, std::vector<engine::SceneObject*>& out) {
        if (o->name() == "surface") out.push_back(o);
        for (int i = 0; i < o->childCount(); ++i) collectSurfaces(o->child(i), out);
    }
    // Is world z under a road surface of the stage that is shown?
    bool roadShownAt(float z) {
        std::vector<engine::SceneObject*> surfaces;
        collectSurfaces(stage, surfaces);
        for (auto* o : surfaces) {
            if (!o->activeInHierarchy()) continue;
            float c = o->position().z, half = o->localScale().z / 2;
            if (z <= c + half + 0.01f && z >= c - half - 0.01f) return true;
        }
        return false;
    }
};

TEST_F(GhostWall, EveryServedAndPlainGhostWallStageIsPacked) {
    auto stages = ghostWallStages();
    ASSERT_GE(stages.size(), 4u);
    for (const auto& [key, id] : stages) EXPECT_FALSE(support::packedTemplate(key).is_null()) << key;
}

class GhostWallLoops : public GhostWall, public ::testing::WithParamInterface<int> {};

// Solved on any of the first seven loops, the real road is laid under the hero, runs on into the sword
// flight and the run ends with a win: never a stretch without a road in between.
TEST_P(GhostWallLoops, ASolvedLoopLaysTheRealRoadIntoTheFlightAndTheRunEnds) {
    const int loop = GetParam();
    for (const auto& [key, id] : ghostWallStages()) {
        SCOPED_TRACE(key);
        bus.events.clear();
        lastX.clear();
        ASSERT_TRUE(enter(key, id));
        int bare = 0;
        double solvedAt = -1, flightAt = -1;
        float lastNodeZ = 0;
        bool lastNodeShown = false;
        for (int i = 0; i < 200 * 30 && bus.count("GAME_OVER") == 0; ++i) {
            if (solvedAt < 0 && mgrGame::ghostWallLoopCount == loop) {
                ASSERT_FALSE(mgrGame::isGhostWallUnlocked) << "solved by the steering alone";
                mgrGame::clearGhostWallHitWord();
                for (int w : {1, 2, 3, 4}) mgrGame::addGhostWallHitWord(w);
                ASSERT_TRUE(mgrGame::isGhostWallUnlocked);
                solvedAt = now();
            }
            steerTo(clearLane(1.6f));
            step(1, kDt);
            if (solvedAt >= 0 && carrier->bLoopUnlocked && !roadShownAt(carrier->object()->position().z))
                ++bare;
            if (flightAt < 0 && hero->bFlying) {
                flightAt = now();
                lastNodeZ = carrier->routNodes.back()->position().z;
                lastNodeShown = roadShownAt(lastNodeZ);
            }
        }
        ASSERT_GE(solvedAt, 0) << "loop " << loop << " never came";
        EXPECT_TRUE(carrier->bLoopUnlocked);
        EXPECT_EQ(bare, 0) << "frames run over no road after the solve";
        ASSERT_GE(flightAt, 0) << "no sword flight"
                               << (gameOvers().empty()         ? ""
                                   : gameOvers()[0].bCollision ? ": lost"
                                                               : ": won");
        EXPECT_TRUE(lastNodeShown) << "the flight ends past the road at z " << lastNodeZ;
        // From the solve the hero runs at most the rest of a loop piece and the real road.
        EXPECT_LT(flightAt - solvedAt, 40) << "the flight comes long after the solve";
        ASSERT_EQ(bus.count("GAME_OVER"), 1);
        EXPECT_TRUE(gameOvers()[0].bWin);
        EXPECT_LT(now() - flightAt, 6);
        stage->destroyImmediate();
        stage = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Packed, GhostWallLoops, ::testing::Range(1, 8),
                         [](const auto& info) { return "Loop" + std::to_string(info.param); });

// The plain stage's default loop: the player takes the words one door after the other, over as many
// loops as it needs, the way the word rule reads them.
TEST_F(GhostWall, TheDefaultLoopIsSolvedInOrderOneTwoThreeFour) {
    const db::stage_db* row = db::get_stage_db("9");
    ASSERT_TRUE(row && row->bGhostWallStage);
    ASSERT_TRUE(enter(row->prefab, "9"));
    std::vector<int> taken;
    float want = 0;
    for (int i = 0; i < 150 * 30 && !mgrGame::isGhostWallUnlocked && bus.count("GAME_OVER") == 0; ++i) {
        // A player keeps the lane of a row of doors until it is through: one door per row. The next
        // row's lane is the door of the word after those the rule has kept, else either door.
        float z = carrier->object()->position().z;
        bool inRow = false;
        for (auto* d : engine::Scene::instance().findComponents<GamePropLoopStageDoor>(true))
            inRow |= std::abs(z - d->object()->position().z) < 1.0f;
        if (!inRow) {
            int next = static_cast<int>(mgrGame::ghostWallHitWordList.size()) + 1;
            float nearest = 1e9f;
            for (auto* d : engine::Scene::instance().findComponents<GamePropLoopStageDoor>()) {
                if (!alive(d) || d->wordId != next) continue;
                float ahead = z - d->object()->position().z;
                if (ahead > 1.0f && ahead < nearest) {
                    nearest = ahead;
                    want = d->object()->position().x;
                }
            }
        }
        steerTo(clearLane(want));
        size_t before = mgrGame::ghostWallHitWordList.size();
        step(1, kDt);
        if (mgrGame::ghostWallHitWordList.size() > before)
            taken.push_back(mgrGame::ghostWallHitWordList.back());
    }
    ASSERT_TRUE(mgrGame::isGhostWallUnlocked) << "after " << mgrGame::ghostWallLoopCount << " loops";
    ASSERT_TRUE(gameOvers().empty()) << "the run was lost";
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_LE(mgrGame::ghostWallLoopCount, 3);
}

}  // namespace
