#pragma once
// The game's start-up from a clean world: the panel fixture with a fresh start entry, scene, SDK
// bridge and service managers. Keeps the log lines and whether the loading wait closed.
#include <any>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "engine/scene/Scene.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Main.h"
#include "framework/core/PanelFixture.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/KVSdkMiddleware.h"
#include "framework/services/SdkBridge.h"
#include "framework/services/mgrAdv.h"
#include "framework/services/mgrSdk.h"
#include "support/World.h"

struct BootFixture : PanelFixture {
    std::vector<std::string> lines;
    bool closed = false;

    // Install the backend with KVSdkMiddleware::setBridge after this.
    void SetUp() override {
        PanelFixture::SetUp();
        Director::reset();
        engine::Scene::instance().reset();
        Main::reset();
        KVSdkMiddleware::reset();
        SdkBridge::reset();
        mgrSdk::reset();
        mgrAdv::reset();
        GameWiring::connect();
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { lines.push_back(m); });
        KVEventDispatcher::RegisterCommonEvent(BASE_MSG::WAIT_LOADING_CLOSE,
                                               [this](const std::any&) { closed = true; });
    }
    // A fresh program has no UI package: the start-up loads its own from the packed content.
    void loadStartUpPackages() override {}
    void TearDown() override {
        resetGame();
        PanelFixture::TearDown();
    }
    // What the start-up leaves behind: scene, entry, save record, tables, backend and managers.
    static void resetGame() { resetWorld(true); }
};
