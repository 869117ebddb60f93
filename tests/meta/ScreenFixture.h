#pragma once
// The challenge state world as the game has it when a challenge screen opens: the packed content served
// as the game reads it, only the start-up UI packages loaded (a screen loads its own and those its
// layout names; a test that needs more names them with addShipped), the shipped tables the screens
// show (pieces, rewards, gifts, blessings), the challenge widgets registered and the run's sounds
// recorded.
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "challenge/ChallengeFixture.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Director.h"
#include "framework/data/AllDbType.h"
#include "framework/services/SdkStruct.h"
#include "meta/challenge/ChallengeMode.h"
#include "modes/shared/RunFeedback.h"
#include "support/ShippedUi.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/IconAnim.h"

struct ScreenFixture : ChallengeFixture {
    std::vector<std::string> sounds;

    void SetUp() override {
        ChallengeFixture::SetUp();
        loadTables(screenTables());
        engine::ui::Root::reset();
        engine::ui::Root::install();
        engine::ui::ObjectFactory::clearExtensions();
        Director::reset();
        support::startAsShipped();
        if (HasFatalFailure()) return;
        registerChallengeWidgets();
        RegisterFui::registerClass();
        RunFeedback::setHandlers({[this](const std::string& id) { sounds.push_back(id); }, {}, {}});
        Director::init();
    }
    void TearDown() override {
        RunFeedback::setHandlers({});
        Director::reset();
        engine::ui::Root::reset();
        engine::ui::Package::removeAllPackages();
        engine::ui::ObjectFactory::clearExtensions();
        ChallengeFixture::TearDown();
    }
    // Loads a shipped package from the packed content the way the game does.
    static void addShipped(const char* pkg) { support::addShipped(pkg); }
    // The state tables with the shipped rows the screens show: their icons name the shipped icon
    // package; blessing row i needs i videos.
    static Json screenTables() {
        Json t = challenge_fixture::tables();
        Json shipped = Json::parse(readFile(std::string(GR_SOURCE_DIR) + "/assets/Game/cfg/allCfgDb.json"));
        for (const char* table :
             {"challenge_equip_db", "challenge_ad_got_equip_config_db", "challenge_reward_db",
              "challenge_bless_db", "challenge_shop_db", "challenge_shop_drop_db", "challenge_shop_box_db",
              "challenge_shop_box_drop_db", "challenge_sign_db"})
            t[table] = shipped[table];
        return t;
    }
    // Makes a video point available: a row of its own and video advertisements switched on.
    static void activeVideo(const std::string& advName) {
        db::adv_db row;
        row.advName = advName;
        row.advId = "id_" + advName;
        row.advType = "video";
        row.defaultRate = 100;
        row.tag = "t_" + advName;
        db::_allDbs->adv_db.add(advName, row);
        mgrAdv::advCnf["video"] = mgrAdv::ADV_INFO{};
    }
    static void video(const std::string& advId, const char* event = BASE_MSG::ADV_SHOW_SUC) {
        KVEventDispatcher::DispatchEventImm(event, AdvUserData{advId, "", false});
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    template <class P>
    P* open(std::any context = {}) {
        Director::openPanel<P>(std::move(context));
        // Looked up again after every frame: a panel may close itself while it loads.
        for (int i = 0; i < 120; ++i) {
            P* p = Director::findPanel<P>();
            if (p && p->isLoaded()) return p;
            step();
        }
        return Director::findPanel<P>();
    }
    // Fly-in icons on the top layer.
    // The fly-in icons on stage, on any layer (a run HUD's fly inside its panel).
    static std::vector<IconAnim*> iconsInFlight() {
        std::vector<IconAnim*> out;
        std::function<void(engine::ui::Node*)> walk = [&](engine::ui::Node* n) {
            if (auto* icon = dynamic_cast<IconAnim*>(n)) out.push_back(icon);
            if (auto* c = dynamic_cast<engine::ui::Component*>(n))
                for (const auto& child : c->children()) walk(child.get());
        };
        for (int i = 0; i < PANEL_LAYER::COUNT; ++i)
            if (auto* layer = Director::getLayer(i)) walk(layer);
        return out;
    }
    static int flyingIcons() { return static_cast<int>(iconsInFlight().size()); }
    // A widget built alone, outside the screen that holds it in the game: its own package is loaded first.
    template <class W>
    std::unique_ptr<W> widget() {
        return support::shippedWidget<W>();
    }
};
