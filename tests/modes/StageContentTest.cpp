/*
 * Checks the stages and tables that ship with the game, once as data and once in play. The
 * ServedStages tests take the list from servedStages, read packed templates as Json and let
 * collect reduce them to kinds and ordered props, which are then compared across stages; one of
 * them also builds the captive models. The StageContent tests build templates from the source
 * tree, and some play a stage to its GAME_OVER. Both lean on global state, the remote switches in
 * db::rixa_db and mgrGame::curStageId, so it has to be set before a stage or model is built.
 */
#include <algorithm>
#include <filesystem>
#include <set>

#include "NormalFixture.h"
#include "framework/data/db.h"
#include "modes/normal/GameObstacleHit.h"
#include "modes/normal/GamePlayer.h"
#include "modes/normal/GamePlayerParent.h"
#include "modes/normal/NpcItemNameController.h"
#include "modes/shared/GamePoints.h"
#include "support/PackedContent.h"

namespace fs = std::filesystem;

namespace {

using support::packedTemplate;

// What a stage template plays: its props' component types (with the fields that tell kinds apart),
// the layers and tags it uses, and its props in road order.
struct StageKinds {
    // Holds component types as they are, and layers and tags with a prefix such as "layer Prop",
    // so one set can carry all three without mixing them up.
    std::set<std::string> kinds;
    std::vector<std::string> props;  // "type@x,z" of every prop component, depth first
    std::vector<Json> wheels, followerGates, captives, pillars;
};

// Walks the template depth first, a node's own components before its children, and adds to out
// without clearing it. Layers and tags are taken from each node visited, also from those with no
// game component. Anything that is not an object, such as the null of a missing template, adds
// nothing.
void collect(const Json& obj, StageKinds& out) {
    if (!obj.is_object()) return;
    if (obj.contains("layer")) out.kinds.insert("layer " + obj["layer"].get<std::string>());
    if (obj.contains("tag")) out.kinds.insert("tag " + obj["tag"].get<std::string>());
    std::string at;
    // The position goes in as the template writes it, for example @[1,0,-20], with no parent's
    // offset added, so equal props mean the same text in the same order.
    if (obj.contains("position")) at = "@" + obj["position"].dump();
    for (const auto& c : obj.value("components", Json::array())) {
        std::string type = c.value("type", "");
        // rfind with start 0 is a prefix test. Types outside the Game family are skipped, as are
        // the listed ones and any whose name begins with GamePlayerParent; a component without a
        // type reads as an empty string and is skipped too.
        if (type.rfind("Game", 0) != 0 || type == "GamePlayer" || type == "GamePoints" ||
            type == "GameFont" || type.rfind("GamePlayerParent", 0) == 0 || type == "GameFeijian")
            continue;
        out.kinds.insert(type);
        out.props.push_back(type + at);
        if (type == "GamePropWheel") out.wheels.push_back(c);
        if (type == "GamePropBaseBulletNum") out.followerGates.push_back(c);
        if (type == "GamePropWomen") out.captives.push_back(c);
        if (type == "GameObstacleHit") out.pillars.push_back(c);
    }
    for (const auto& child : obj.value("children", Json::array())) collect(child, out);
}

// The stages the default remote values serve: every stage row, its variant where the switches
// select one.
struct Served {
    int number;
    // key is the template served and plainKey the one in the stage row itself; without a variant
    // both are the same.
    std::string key, plainKey;
    bool variant;
};
std::vector<Served> servedStages() {
    // Starts from the default switches so that a test which changed them cannot alter the list.
    db::rixa_db::resetDefaults();
    std::vector<Served> out;
    for (const auto& [id, row] : *db::get_stage_db_map()) {
        // A variant needs both the switch and a variant row; with either one absent the stage
        // keeps its plain prefab.
        bool b = NormalRun::isStageB(id) && db::get_stage_b_db(id);
        out.push_back({std::stoi(id), b ? db::get_stage_b_db(id)->prefab : row.prefab, row.prefab, b});
    }
    // Ids are text, in which "10" comes before "2"; the numeric order lets
    // AFollowerCanJoinByTheThirdStage stop at the first number above 3.
    std::sort(out.begin(), out.end(), [](const Served& a, const Served& b) { return a.number < b.number; });
    return out;
}

class ServedStages : public NormalFixture {
  protected:
    // A key that is not packed fails the test here but still returns an empty result, so the
    // caller goes on to the remaining stages.
    static StageKinds kindsOf(const std::string& key) {
        StageKinds k;
        Json j = packedTemplate(key);
        EXPECT_FALSE(j.is_null()) << key << " is not packed";
        collect(j, k);
        return k;
    }
};

TEST_F(ServedStages, TheDefaultSwitchesServeTheVariantsOfRowsOneToNineAndElevenToFourteen) {
    auto served = servedStages();
    ASSERT_EQ(served.size(), 24u);
    for (const auto& s : served) {
        bool wanted = (s.number >= 1 && s.number <= 9) || (s.number >= 11 && s.number <= 14);
        EXPECT_EQ(s.variant, wanted) << s.number;
    }
}

TEST_F(ServedStages, EveryPropKindIsPlayedSomewhere) {
    std::set<std::string> played;
    for (const auto& s : servedStages()) {
        StageKinds k = kindsOf(s.key);
        played.insert(k.kinds.begin(), k.kinds.end());
    }
    // Spelled as collect writes them, prefix included. It is enough that one served stage plays a
    // kind; a kind that is not listed here is not checked.
    const char* kinds[] = {"GamePropBaseBulletNum",
                           "GamePropBulletNum",
                           "GamePropBulletRange",
                           "GamePropBulletRate",
                           "GameRoleLevel",
                           "GamePropCoin",
                           "GameObstacleHit",
                           "GameObstacleJianCi",
                           "GameObstacleBoard",
                           "GameObstacleWall",
                           "GameProp1",
                           "GameProp2",
                           "GameProp3",
                           "GameProp4",
                           "GamePropHorizontalMove",
                           "GamePropLoopStageDoor",
                           "GamePropLoopStageTipDoor",
                           "GamePropMagicHatGroup",
                           "GamePropMagicHat",
                           "GamePropNoBullet",
                           "GamePropSuperGun",
                           "GamePropWaiter",
                           "GamePropWheel",
                           "GamePropWomen",
                           "GamePropWomenWall",
                           "GameRoadRamp",
                           "GameRoadRampJump",
                           "layer SeparateWall",
                           "layer StopForwardWall",
                           "tag WallDead",
                           "layer DiFu"};
    for (const char* k : kinds) EXPECT_TRUE(played.count(k)) << k << " is played in no served stage";
}

TEST_F(ServedStages, EveryServedStageIsItsOwnAndNoVariantCopiesItsPlainRow) {
    // What the generator's default layout is made of; a described stage plays something beyond it.
    const std::set<std::string> defaultKinds = {"GamePropBulletNum",
                                                "GamePropBulletRange",
                                                "GamePropBulletRate",
                                                "GameRoleLevel",
                                                "GamePropCoin",
                                                "GameObstacleHit",
                                                "GameProp1",
                                                "GameProp2",
                                                "GameProp3",
                                                "GameProp4",
                                                "GamePropHorizontalMove",
                                                "GamePropNoBullet",
                                                "layer Prop",
                                                "layer Player",
                                                "layer DiFu",
                                                "GamePropLoopStageDoor",
                                                "GamePropLoopStageTipDoor"};
    std::map<std::vector<std::string>, int> seen;
    for (const auto& s : servedStages()) {
        StageKinds k = kindsOf(s.key);
        bool beyond = std::any_of(k.kinds.begin(), k.kinds.end(),
                                  [&](const std::string& kind) { return !defaultKinds.count(kind); });
        EXPECT_TRUE(beyond) << s.key << " plays only what a default layout plays";
        // emplace keeps the earlier entry when the same layout comes again, so the message can
        // name the stage that had it first.
        auto [it, fresh] = seen.emplace(k.props, s.number);
        EXPECT_TRUE(fresh) << s.key << " lays out its props as stage " << it->second << " does";
        if (s.variant) {
            // The plain row of a served variant is not in the served list, so seen cannot catch a
            // copy of it.
            EXPECT_NE(k.props, kindsOf(s.plainKey).props) << s.key << " copies its plain row";
        }
    }
}

TEST_F(ServedStages, AFollowerCanJoinByTheThirdStage) {
    bool joins = false;
    for (const auto& s : servedStages()) {
        if (s.number > 3) break;
        StageKinds k = kindsOf(s.key);
        for (const auto& g : k.followerGates) {
            std::string id = std::to_string(g.value("bulletId", 0));
            joins |= db::get_follower_db(id) != nullptr;
        }
        // The captive "1" becomes a follower once freed.
        for (const auto& c : k.captives) joins |= c.value("helpNpcId", 0) == 1;
    }
    EXPECT_TRUE(joins);
}

TEST_F(ServedStages, AServedStoveGrantsTheSpecialRow) {
    bool special = false, drawn = false;
    for (const auto& s : servedStages()) {
        // The loop binds to a member of the object kindsOf returns, which keeps that temporary
        // alive until the loop is over.
        for (const auto& w : kindsOf(s.key).wheels) {
            // An id of 0, or none, counts as drawn; any other must name an existing row marked
            // special. Both sorts have to occur among the served stages.
            int id = w.value("specillRewardId", 0);
            const db::stove_item_db* row = id ? db::get_stove_item_db(id) : nullptr;
            EXPECT_TRUE(id == 0 || (row && row->bSpecial)) << s.key << " names stove row " << id;
            special |= row && row->bSpecial;
            drawn |= id == 0;
        }
    }
    EXPECT_TRUE(special);
    EXPECT_TRUE(drawn);
}

TEST_F(ServedStages, EveryCaptiveModelShowsItsNameOnlyWhenTheSwitchSaysSo) {
    struct Case {
        int sw;
        bool shown;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& [id, row] : *db::get_help_npc_db_map()) {
        Json j = packedTemplate(row.rolePath);
        ASSERT_FALSE(j.is_null()) << row.rolePath;
        for (const auto& c : cases) {
            SCOPED_TRACE(row.rolePath + " b_show_npc_name " + std::to_string(c.sw));
            // Only the value 1 shows the name; 2 hides it like 0. The model is built afresh after
            // each change so that no state of the last case carries over.
            db::rixa_db::b_show_npc_name = c.sw;
            engine::SceneObject* model = engine::Prefab::instantiate(j);
            ASSERT_NE(model, nullptr);
            auto* label = model->getComponentInChildren<NpcItemNameController>(true);
            ASSERT_NE(label, nullptr) << "the model carries no name label";
            ASSERT_NE(label->nameObject.get(), nullptr);
            engine::SceneObject* sprite = label->nameObject->findDescendant("nameSprite");
            ASSERT_NE(sprite, nullptr);
            step(1);
            EXPECT_EQ(label->nameObject->activeSelf(), c.shown);
            EXPECT_EQ(sprite->activeSelf(), c.shown);
            model->destroyImmediate();
        }
    }
    db::rixa_db::resetDefaults();
}

// The committed templates, read by asset key from the source tree.
class StageContent : public NormalFixture {
  protected:
    void SetUp() override {
        NormalFixture::SetUp();
        serveCommittedTemplates();
    }
    // Builds the committed template of a stage and lets it start.
    engine::SceneObject* buildStage(const char* stageId) {
        // Set before the template is built so that its components find the right stage row from
        // the start. The path comes from the id alone, so no variant is chosen here.
        mgrGame::curStageId = stageId;
        engine::SceneObject* s = engine::Prefab::instantiate(
            readKey(std::string("Assets/Game/res/prefab/stage/stage") + stageId + ".prefab"));
        if (s) step(3);
        return s;
    }
    // Lets the run go and steps until it is over (two minutes at most).
    void playToTheEnd() {
        // bStart is set first so that listeners of GAME_START already see a started run. The loop
        // just stops after 7200 steps without failing, so callers must check for the GAME_OVER
        // themselves.
        mgrGame::bStart = true;
        KVEventDispatcher::DispatchEventImm(MSG::GAME_START);
        for (int i = 0; i < 120 * 60 && bus.count("GAME_OVER") == 0; ++i) step();
    }
};

TEST_F(StageContent, EveryStageRowHasATemplateThatBuildsWithoutProblems) {
    std::vector<std::string> keys;
    for (const auto& [id, row] : *db::get_stage_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_stage_b_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_di_fu_stage_db_map()) keys.push_back(row.prefab);
    // 24 stage rows, 13 variants and 1 underworld row; adding or dropping a row means changing
    // these numbers.
    ASSERT_EQ(keys.size(), 24u + 13u + 1u);
    for (const auto& key : keys) {
        Json j = readKey(key);
        ASSERT_FALSE(j.is_null()) << key;
        std::vector<std::string> problems;
        engine::SceneObject* stage = engine::Prefab::instantiate(j, nullptr, &problems);
        ASSERT_NE(stage, nullptr) << key;
        // The drag pad's class comes with the game screen's code.
        std::erase_if(problems, [](const std::string& p) {
            return p.find("unknown component MoveController") != std::string::npos;
        });
        EXPECT_TRUE(problems.empty()) << key << ": " << (problems.empty() ? "" : problems[0]);
        auto* carrier = stage->getComponentInChildren<GamePlayerParent>(true);
        ASSERT_NE(carrier, nullptr) << key;
        EXPECT_NE(carrier->playerRef.get(), nullptr) << key;
        // Counted over all segments of the route. Three nodes are two legs, the least that leaves
        // ground to run before the last leg, which is flown.
        size_t nodes = 0;
        for (auto* seg : carrier->posNodeRoot->getComponentsInChildren<GamePoints>())
            nodes += seg->pointNodes.size();
        EXPECT_GE(nodes, 3u) << key;
        stage->destroyImmediate();
    }
}

TEST_F(StageContent, TheModelsTheTablesNameExist) {
    // The tables name their models in different columns: prefab, prefabFollow for followers and
    // rolePath for captives. A key used twice is simply built twice.
    std::vector<std::string> keys;
    for (const auto& [id, row] : *db::get_bullet_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_follower_db_map()) keys.push_back(row.prefabFollow);
    for (const auto& [id, row] : *db::get_role_level_up_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_hit_item_db_map()) keys.push_back(row.prefab);
    for (const auto& [id, row] : *db::get_help_npc_db_map()) keys.push_back(row.rolePath);
    for (const auto& key : keys) {
        std::vector<std::string> problems;
        Json j = readKey(key);
        ASSERT_FALSE(j.is_null()) << key;
        engine::SceneObject* o = engine::Prefab::instantiate(j, nullptr, &problems);
        EXPECT_TRUE(problems.empty()) << key << ": " << (problems.empty() ? "" : problems[0]);
        if (o) o->destroyImmediate();
    }
}

// The super gun offered for a video never leaves the hero weaker than it was: its power is the
// stage's super-gun power or the hero's own, whichever is higher, on every shipped stage row.
TEST_F(StageContent, TheSuperGunIsAtLeastAsStrongAsTheHero) {
    ASSERT_NE(buildStage("1"), nullptr);
    auto* hero = engine::Scene::instance().findComponents<GamePlayer>(true).at(0);
    for (const auto& [id, row] : *db::get_stage_db_map()) {
        for (int before : {1, 50, 96, 140, 400}) {
            mgrGame::curStageId = id;
            // One hero serves all rows, so the gun flag and the power must be put back before each
            // event. With a row power of 100, for instance, 50 rises to 100 and 140 stays.
            hero->bSuperGun = false;
            hero->bulletPower = before;
            KVEventDispatcher::DispatchEventImm(MSG::GAME_SUPER_GUN);
            EXPECT_EQ(hero->bulletPower, std::max(before, row.superGunPower))
                << "stage " << id << " from " << before;
        }
    }
}

TEST_F(StageContent, TheFirstStagePlaysToAResultOnItsOwn) {
    ASSERT_NE(buildStage("1"), nullptr);
    // Taken before the run and read after it, so a broken pillar's component has to remain until
    // its hp is read.
    auto pillars = engine::Scene::instance().findComponents<GameObstacleHit>(true);
    EXPECT_FALSE(pillars.empty());
    playToTheEnd();
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    // No steering: the hero shoots its way down the middle and wins.
    EXPECT_TRUE(gameOvers()[0].bWin);
    int broken = 0;
    for (auto* p : pillars) broken += p->hp() == 0;
    EXPECT_GT(broken, 0);
}

TEST_F(StageContent, ThreeRedGatesDropTheHeroIntoTheUnderworldWhichItRunsToTheEnd) {
    // Stage 6 allows the underworld and opens with three rows of red gates across the road.
    stage = buildStage("6");
    ASSERT_NE(stage, nullptr);
    playToTheEnd();
    EXPECT_EQ(bus.count("MSG_CAN_ENTER_DI_FU_STAGE"), 1);
    EXPECT_TRUE(mgrGame::bDiFuStage);
    ASSERT_EQ(bus.count("GAME_OVER"), 1);
    auto* hero = engine::Scene::instance().find("player");
    EXPECT_TRUE(gameOvers()[0].bWin);
    // Below -6 the hero is on the underworld track, and obstacleTop has been switched off
    // meanwhile.
    EXPECT_LT(hero->position().y, -6);
    EXPECT_FALSE(stage->findPath("obstacleTop")->activeSelf());
}

}  // namespace
