/*
 * Checks the view that offers one other game to jump to. Creating it sends one list request to the
 * scripted backend and leaves the view hidden until a result event arrives. A "single" list fills
 * it with its first entry, and an empty one hides it again.
 */
#include "ScreenFixture.h"
#include "engine/ui/Loader.h"
#include "framework/core/BASE_MSG.h"
#include "ui/common/ViewJumpGameSingle.h"

namespace {

struct JumpViewTest : ScreenFixture {
    // Entries are named g0, g1 and so on, so the first one is g0 for any n above zero.
    static SdkStruct::R_openJumpGame result(const std::string& type, int n) {
        SdkStruct::R_openJumpGame r;
        r.code = 1;
        r.type = type;
        for (int i = 0; i < n; ++i) {
            SdkStruct::JumpInfoData d;
            d.index = "g" + std::to_string(i);
            d.url = "http://127.0.0.1:1/" + d.index + ".png";
            r.jumpInfo.push_back(d);
        }
        return r;
    }
};

TEST_F(JumpViewTest, ShowsOnlyTheFirstGameOfItsOwnListAndJumpsToIt) {
    auto* v = engine::ui::Root::instance().add(std::make_unique<ViewJumpGameSingle>());
    bool ok = false;
    v->create([&](bool s) { ok = s; });
    frames(1);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(v->visible());
    EXPECT_EQ(fake->sentNamed("/c/openJump").size(), 1u);
    // Two games, but in a list of another type, so the view stays hidden.
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, result("reward", 2));
    EXPECT_FALSE(v->visible());
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, result("single", 3));
    EXPECT_TRUE(v->visible());
    EXPECT_EQ(v->loaderIcon->url(), "http://127.0.0.1:1/g0.png");
    std::vector<std::string> logs;
    engine::Log::setSink([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    engine::ui::Root::instance().tapNode(v);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "jumpOtherGame:g0"), logs.end());
    KVEventDispatcher::DispatchEventImm(BASE_MSG::SDK_OPEN_JUMP_RESULT, result("single", 0));
    EXPECT_FALSE(v->visible());
}

}  // namespace
