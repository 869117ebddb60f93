/*
 * Checks the coin duel that closes a run and the loader that brings its scene in. Duel builds a
 * small scene from duelJson, waits until GameEnd has made its wall, and then drives single methods
 * or the whole path: runToMyPos walks the hero along the route and sends GAME_END_PK, the coin
 * stacks follow, and one GAME_OVER ends it. playEndCoin enters that path at the stacks. Loader
 * catches asset requests and answers them by hand, and ShippedDuel takes the real asset files
 * through loader, wall and duel in one go.
 */
#include <algorithm>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "engine/res/TemplateAsset.h"
#include "framework/data/db.h"
#include "modes/NormalFixture.h"
#include "modes/normal/GameEnd.h"
#include "modes/normal/GameEndLoader.h"
#include "modes/shared/GameFont.h"

namespace {

Json person(const char* name, Json position) {
    return {{"name", name},
            {"position", position},
            {"components", {{{"type", "Animator"}, {"states", {"idle", "move", "saqian", "lose", "win"}}}}}};
}

Json ref(const char* path) { return {{"ref", path}}; }

// The duel scene: a route of three points, the two characters, two coin stacks, the camera and guns.
Json duelJson() {
    // From r0 to r2 it is 6 units, which sets the walking time tested below; r2 also turns the
    // hero by 90 degrees.
    Json route = {{"name", "route"},
                  {"children",
                   {{{"name", "r0"}, {"position", {0, 0, -6}}},
                    {{"name", "r1"}, {"position", {0, 0, -3}}},
                    {{"name", "r2"}, {"position", {0, 0, 0}}, {"rotation", {0, 90, 0}}}}}};
    Json comp = {{"type", "GameEnd"},
                 {"highWall", ref("wall")},
                 {"rootEnemyCoin", ref("enemyCoin")},
                 {"particleEnemyCoin", ref("enemyFx")},
                 {"rootMyCoin", ref("myCoin")},
                 {"particleMyCoin", ref("myFx")},
                 {"routeNode", ref("route")},
                 {"myPerson", ref("me")},
                 {"enemyPerson", ref("enemy")},
                 {"nodeCamera", ref("nodeCamera")},
                 {"realCamera", ref("cam")},
                 {"winPosNode", ref("winPos")},
                 {"guns", {ref("me/g0"), ref("me/g1"), ref("me/g2")}},
                 {"enemyName", ref("name")},
                 {"particleBomb", ref("bomb")}};
    Json me = person("me", {0, 0, 0});
    // The guns have to be children of me with these names, or the refs in comp and the paths in
    // GunModelFollowsThePowerGainOverTheBase find nothing.
    me["children"] = {{{"name", "g0"}}, {{"name", "g1"}}, {{"name", "g2"}}};
    return {{"name", "end"},
            {"components", {comp}},
            {"children",
             {route,
              me,
              person("enemy", {4, 0, 0}),
              {{"name", "wall"}},
              {{"name", "myCoin"}},
              {{"name", "myFx"}},
              {{"name", "enemyCoin"}},
              {{"name", "enemyFx"}},
              {{"name", "nodeCamera"}, {"position", {0, 5, 10}}},
              {{"name", "cam"}, {"position", {0, 2, 10}}},
              {{"name", "winPos"}, {"position", {0, 0, 3}}},
              {{"name", "name"}, {"components", {{{"type", "TextMesh"}}}}},
              {{"name", "bomb"}, {"active", false}}}}};
}

class Duel : public NormalFixture {
  protected:
    engine::SceneObject* root = nullptr;
    GameEnd* end = nullptr;

    void SetUp() override {
        NormalFixture::SetUp();
        // Stage id, templates and listener must be in place before load, as GameEnd works from the
        // stage row and asks for both templates once it runs.
        mgrGame::curStageId = "1";
        templates[GameEnd::FONT_KEY] = {{"name", "font"}, {"components", {{{"type", "GameFont"}}}}};
        templates[GameEnd::COIN_KEY] = {{"name", "coin"}};
        bus.listen("GAME_END_PK");
        root = load(duelJson());
        end = root->getComponent<GameEnd>();
        ASSERT_NE(end, nullptr);
        runFor(3.1);  // the wall and the coin block load three seconds after start
    }
    engine::SceneObject* at(const char* path) { return root->findPath(path); }
    std::string anim(const char* path) { return at(path)->getComponent<engine::Animator>()->currentState(); }
    int count(const std::string& id) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
    }
};

TEST_F(Duel, StartHidesTheHeroAndNamesTheEnemy) {
    EXPECT_FALSE(at("me")->activeSelf());
    EXPECT_FALSE(at("myFx")->activeSelf());
    EXPECT_EQ(at("name")->getComponent<engine::TextMesh>()->text,
              db::get_end_name_db(db::get_stage_db("1")->enemyNameId)->name);
}

TEST_F(Duel, TheWallShowsFortyEightMultiplesOfTheCellWorth) {
    engine::SceneObject* wall = at("wall");
    ASSERT_EQ(wall->childCount(), 48);
    int worth = db::get_stage_db("1")->endCellWorth;
    // First, second and top cell prove offset, spacing and count: the top one sits at 0.775 +
    // 0.898 * 47 = 42.981. With a worth of 2 the cells read 2, 4 and so on up to 96.
    for (int k : {0, 1, 47}) {
        engine::SceneObject* cell = wall->child(k);
        EXPECT_NEAR(cell->localPosition().y, 0.775f + 0.898f * k, 1e-4f) << k;
        EXPECT_FLOAT_EQ(cell->localPosition().z, 0.05f);
        EXPECT_FLOAT_EQ(cell->localScale().x, 0.9f);
        GameFont* f = cell->getComponent<GameFont>();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->bUseText);
        EXPECT_EQ(f->num(), worth * (k + 1)) << k;
    }
}

TEST_F(Duel, GunModelFollowsThePowerGainOverTheBase) {
    const db::gun_db* g = db::get_gun_db(db::get_stage_db("1")->gunDbId);
    ASSERT_NE(g, nullptr);
    int base = NormalRun::basePower();
    // gain is measured from NormalRun::basePower. Each level is reached at its exact value, so one
    // less still shows the gun below, and a loss of power shows gun 0 rather than none.
    struct Case {
        int gain;
        int shown;
    } cases[] = {{-5, 0}, {g->gunLevel1 - 1, 0}, {g->gunLevel1, 1}, {g->gunLevel2 - 1, 1}, {g->gunLevel2, 2}};
    for (const Case& c : cases) {
        end->refreshGunsActive(base + c.gain);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(at(("me/g" + std::to_string(i)).c_str())->activeSelf(), i == c.shown) << c.gain;
    }
}

TEST_F(Duel, StackHeightsMatchTheWallAndStopAtItsTop) {
    // Coins are turned into wall height and divided by a block height of 0.14, then rounded up:
    // 32.07 becomes 33. A worth of 0 gives no blocks instead of a division by zero. The top value
    // fits the wall's 48 cells: 48 * 0.898 / 0.14 = 307.9, so 308.
    EXPECT_EQ(GameEnd::blockCount(10, 2), 33);  // 0.898 / 2 * 10 / 0.14 = 32.07
    EXPECT_EQ(GameEnd::blockCount(0, 2), 0);
    EXPECT_EQ(GameEnd::blockCount(10, 0), 0);
    EXPECT_EQ(GameEnd::blockCount(1000000, 2), 308);
}

struct DuelCase {
    int mine, theirs;
    bool win;
};

class DuelResult : public Duel, public ::testing::WithParamInterface<DuelCase> {};

TEST_P(DuelResult, EndsWithOneGameOverAfterTheSequence) {
    const DuelCase c = GetParam();
    end->playEndCoin(c.mine, c.theirs);
    step();
    EXPECT_TRUE(at("myFx")->activeSelf());
    runFor(3);
    EXPECT_TRUE(gameOvers().empty());  // the stacks, blasts and walk are still running
    runFor(3);
    auto overs = gameOvers();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].bWin, c.win);
    EXPECT_EQ(overs[0].gotCoin, c.mine);
    EXPECT_FALSE(overs[0].bCollision);
    EXPECT_FALSE(overs[0].bNoRevive);

    // child(stage - 1) needs at least one block, which holds as the cases use 9 coins or more.
    // That last block must have reached full scale by now.
    int stage = GameEnd::blockCount(c.mine, db::get_stage_db("1")->endCellWorth);
    EXPECT_EQ(at("myCoin")->childCount(), stage);
    EXPECT_FLOAT_EQ(at("myCoin")->child(stage - 1)->localScale().x, 1);
    EXPECT_FALSE(at("myFx")->activeSelf());
    EXPECT_EQ(at("cam")->position(), at("nodeCamera")->position());
    // Sound 10014 belongs to the win alone and is played three times there; the closing sound is
    // 10008 for a win and 10003 for a loss, once.
    EXPECT_EQ(count("10014"), c.win ? 3 : 0);
    EXPECT_EQ(count(c.win ? "10008" : "10003"), 1);
    const char* winner = c.win ? "me" : "enemy";
    const char* loser = c.win ? "enemy" : "me";
    EXPECT_EQ(anim(winner), "win");
    EXPECT_EQ(anim(loser), "lose");
    EXPECT_LT(glm::length(at(winner)->position() - at("winPos")->position()), 1e-3f);
}

// Equal counts win for the hero; a single coin less loses.
INSTANTIATE_TEST_SUITE_P(Counts, DuelResult,
                         ::testing::Values(DuelCase{10, 10, true}, DuelCase{11, 10, true},
                                           DuelCase{9, 10, false}));

TEST_F(Duel, TheHeroWalksTheRouteThenTheDuelStarts) {
    end->runToMyPos(10);
    step();
    EXPECT_TRUE(at("me")->activeSelf());
    EXPECT_EQ(anim("me"), "move");
    // The walk takes 6 / 3 = 2 s and the pause 0.2 s, so GAME_END_PK is due at about 2.2 s, after
    // the check near 1.9 s and before the one near 2.5 s.
    runFor(1.9);  // 6 units at 3 per second, the turn, then 0.2 s
    EXPECT_EQ(bus.count("GAME_END_PK"), 0);
    runFor(0.6);
    EXPECT_LT(glm::length(at("me")->position()), 1e-3f);
    EXPECT_EQ(anim("me"), "idle");
    EXPECT_EQ(bus.count("GAME_END_PK"), 1);
    runFor(1);
    EXPECT_EQ(anim("me"), "saqian");
    EXPECT_EQ(anim("enemy"), "saqian");
    runFor(6);
    auto overs = gameOvers();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_TRUE(overs[0].bWin);  // 10 coins against the stage's enemy score
}

class Loader : public NormalFixture {
  protected:
    struct Request {
        std::string key;
        int priority;
        std::function<void(std::shared_ptr<const engine::TemplateAsset>)> done;
    };
    std::vector<Request> requests;
    std::vector<std::string> logs;

    void SetUp() override {
        NormalFixture::SetUp();
        // The fixture's own source is taken out so that requests reach the loader below and wait
        // in the list.
        RunAssets::setSource(nullptr);
        RunAssets::setLoader([this](const std::string& key, int priority, auto done) {
            requests.push_back({key, priority, done});
        });
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        // Both lambdas hold this, so they must be removed before the fixture object goes, or a
        // later log line or request would write into freed memory.
        engine::Log::setSink(nullptr);
        RunAssets::setLoader(nullptr);
        NormalFixture::TearDown();
    }
    engine::SceneObject* loader(const char* name) {
        return load({{"name", "loader"}, {"components", {{{"type", "GameEndLoader"}, {"endName", name}}}}});
    }
    static std::shared_ptr<const engine::TemplateAsset> scene() {
        return std::make_shared<engine::TemplateAsset>("end", Json{{"name", "endScene"}});
    }
};

TEST_F(Loader, RequestsTheNamedSceneAfterOneSecondAndPlacesItUnderItself) {
    engine::SceneObject* l = loader("end2");
    runFor(0.9);
    EXPECT_TRUE(requests.empty());
    runFor(0.2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].key, "Assets/Game/res/prefab/newEnd/end2.prefab");
    EXPECT_EQ(requests[0].priority, 20);
    EXPECT_NE(
        std::find(logs.begin(), logs.end(), "GameEndLoader str:Assets/Game/res/prefab/newEnd/end2.prefab"),
        logs.end());
    // The scene is placed within the callback itself; no step is run before the child is checked.
    requests[0].done(scene());
    ASSERT_EQ(l->childCount(), 1);
    EXPECT_EQ(l->child(0)->name(), "endScene");
}

TEST_F(Loader, AGoneLoaderPlacesNothing) {
    // early goes before its second is up, so no request may leave. late goes with its request
    // under way, so the callback arrives for a destroyed loader and must leave the scene
    // untouched.
    engine::SceneObject* early = loader("a");
    step();
    early->destroy();
    runFor(1.5);
    EXPECT_TRUE(requests.empty());

    engine::SceneObject* late = loader("b");
    runFor(1.1);
    ASSERT_EQ(requests.size(), 1u);
    late->destroy();
    step();
    requests[0].done(scene());
    EXPECT_EQ(engine::Scene::instance().find("endScene", true), nullptr);
}

// The shipped end scene, its number font and coin block, served from the asset folder.
class ShippedDuel : public NormalFixture {
  protected:
    void serve(const std::string& key) {
        // Drops the 7 characters of "Assets/", so Assets/Game/x is read from assets/Game/x in the
        // source tree.
        std::ifstream in(std::string(GR_SOURCE_DIR) + "/assets/" + key.substr(7));
        ASSERT_TRUE(in) << key;
        templates[key] = Json::parse(in);
    }
};

TEST_F(ShippedDuel, TheEndSceneLoadsBuildsItsWallAndPlaysToTheEnd) {
    mgrGame::curStageId = "1";
    for (std::string key :
         {std::string(GameEnd::FONT_KEY), std::string(GameEnd::COIN_KEY), GameEndLoader::endPath("end1")})
        serve(key);
    for (int d = 0; d < 10; ++d) serve("Assets/Artist/model/digit/" + std::to_string(d) + ".prefab");
    for (auto& [key, json] : templates) load(json)->destroyImmediate();  // fails on any template problem
    engine::SceneObject* l =
        load({{"name", "loader"}, {"components", {{{"type", "GameEndLoader"}, {"endName", "end1"}}}}});
    runFor(1.2);
    ASSERT_EQ(l->childCount(), 1);
    GameEnd* end = l->child(0)->getComponent<GameEnd>();
    ASSERT_NE(end, nullptr);
    // The braces form one list, which compiles only while all these members have the same
    // reference type.
    for (auto* r : {&end->highWall, &end->rootMyCoin, &end->particleMyCoin, &end->rootEnemyCoin,
                    &end->particleEnemyCoin, &end->routeNode, &end->myPerson, &end->enemyPerson,
                    &end->nodeCamera, &end->realCamera, &end->winPosNode, &end->particleBomb})
        EXPECT_NE(r->get(), nullptr);
    ASSERT_EQ(end->guns.size(), 3u);
    ASSERT_NE(end->enemyName.get(), nullptr);
    EXPECT_FALSE(end->enemyName->text.empty());

    // The three seconds count from when the loader placed the scene, not from the start of the
    // test.
    runFor(3.2);
    engine::SceneObject* wall = end->highWall.get();
    ASSERT_EQ(wall->childCount(), 48);
    // The top cell shows two digits built from the digit models.
    GameFont* top = wall->child(47)->getComponent<GameFont>();
    // list has one entry per digit shown, and each entry holds ten models, one for each digit 0 to
    // 9.
    ASSERT_EQ(top->list.size(), 2u);
    EXPECT_EQ(top->list[0].numNodes.size(), 10u);

    end->runToMyPos(10);
    runFor(12);
    auto overs = gameOvers();
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_TRUE(overs[0].bWin);
    EXPECT_GT(end->rootMyCoin->childCount(), 1);
}

}  // namespace
