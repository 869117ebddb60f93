/*
 * Exercises the download queue of mgrDownload: the order in which queued assets are served, how
 * repeated requests for one key share an item, and how callbacks that throw or lose their owner
 * are handled. Requests pile up first and stay queued while frames pass; startDownload then turns
 * the pump on and stepping frames drives it. The tests record callbacks as they run and compare
 * that record with the expected order.
 */
#include <stdexcept>

#include "AssetsFixture.h"
#include "engine/res/TemplateAsset.h"
#include "engine/res/TextAsset.h"

using engine::Asset;
using engine::TemplateAsset;

namespace {
const std::string kRoad = "Assets/Game/res/prefab/map/road.prefab";
const std::string kMat = "Assets/Game/res/mat/road.grmat";
const std::string kCfg = "Assets/Game/cfg/allCfgDb.json";
const std::string kBase = "Assets/Game/fgui/base/base_fui.bytes";
}  // namespace

struct mgrDownloadTest : AssetsFixture {
    void SetUp() override {
        AssetsFixture::SetUp();
        main->addComponent<mgrDownload>();
        initialize();
    }
    // Grows by one entry per callback, not per download, so a key requested twice appears twice.
    std::vector<std::string> order;
    void request(const std::string& key, int priority, const engine::Object* owner = nullptr) {
        mgrDownload::loadRes<Asset>(
            key, [this, key](std::shared_ptr<Asset> a) { order.push_back(key); }, priority, owner);
    }
};

TEST_F(mgrDownloadTest, HighestPriorityFirstThenRequestOrderOneAtATime) {
    request(kCfg, DownloadPriority::pri0);
    request(kRoad, DownloadPriority::pri20);
    request(kMat, DownloadPriority::pri10);
    request(kBase, DownloadPriority::pri10);
    request(kCfg, DownloadPriority::pri0);  // joins the queued item
    EXPECT_EQ(mgrDownload::downloadQueneDict.size(), 4u);
    frames(10);
    EXPECT_TRUE(order.empty()) << "the pump is off until startDownload";
    mgrDownload::startDownload();
    // The 60-frame bound makes a stuck pump fail the comparison below instead of hanging the test.
    for (int i = 0; i < 60 && order.size() < 5; ++i) {
        frame();
        EXPECT_LE(mgrDownload::downloadQueneDict.size(), 4u);
    }
    // kMat and kBase tie at pri10 and so keep their request order; kCfg comes twice because its
    // single item carries two callbacks.
    EXPECT_EQ(order, (std::vector<std::string>{kRoad, kMat, kBase, kCfg, kCfg}));
    EXPECT_TRUE(mgrDownload::currLoadingQueneItemCacheKey.empty());
    // Cached now: answered inside the call, nothing queued.
    request(kRoad, DownloadPriority::pri0);
    EXPECT_EQ(order.back(), kRoad);
    EXPECT_EQ(order.size(), 6u);
    EXPECT_TRUE(mgrDownload::downloadQueneDict.empty());
}

TEST_F(mgrDownloadTest, ALaterUrgentRequestRaisesAQueuedItem) {
    request(kCfg, DownloadPriority::pri0);
    request(kMat, DownloadPriority::pri10);
    request(kCfg, DownloadPriority::pri20);
    request(kMat, DownloadPriority::pri0);  // never lowers
    // The third request lifted this item from 0 to 20, which puts kCfg ahead of kMat at 10.
    auto item = mgrDownload::downloadQueneDict[ResLoader::getObjectCacheKey(kCfg, "")];
    EXPECT_EQ(item->priority, 20);
    EXPECT_EQ(item->resLoadedCount, 1);
    mgrDownload::startDownload();
    frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{kCfg, kCfg, kMat, kMat}));
}

TEST_F(mgrDownloadTest, FailingOrOrphanedCallbacksDoNotStopTheOthersAndThePumpGoesOn) {
    auto* owner = engine::Scene::instance().createObject("hero");
    std::vector<std::string> calls;
    mgrDownload::loadRes<TemplateAsset>(
        "Assets/Game/res/none.prefab",
        [&](std::shared_ptr<TemplateAsset>) {
            calls.push_back("throws");
            throw std::runtime_error("boom");
        },
        DownloadPriority::pri20);
    mgrDownload::loadRes<TemplateAsset>(
        "Assets/Game/res/none.prefab", [&](std::shared_ptr<TemplateAsset>) { calls.push_back("dead"); },
        DownloadPriority::pri20, owner);
    mgrDownload::loadRes<TemplateAsset>(
        "Assets/Game/res/none.prefab",
        [&](std::shared_ptr<TemplateAsset> t) { calls.push_back(t ? "object" : "null"); },
        DownloadPriority::pri20);
    request(kRoad, DownloadPriority::pri0);
    // Destroyed while its request is still queued, so "dead" must be missing below although the
    // other two callbacks for the same key run.
    owner->destroy();
    mgrDownload::startDownload();
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"throws", "null"}));
    EXPECT_EQ(order, (std::vector<std::string>{kRoad}));
}
