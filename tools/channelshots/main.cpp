// Draws the channel panels in a hidden window and writes screenshots of them.
#include <any>
#include <memory>
#include <string>

#include "engine/ui/List.h"
#include "engine/ui/Loader.h"
#include "engine/ui/UITexture.h"
#include "framework/core/Director.h"
#include "framework/data/rixa_db.h"
#include "framework/services/mgrSdk.h"
#include "shotkit/ShotSession.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/CommonWidgets.h"
#include "ui/common/CustomTryPlayWechat.h"
#include "ui/common/PanelShare.h"
#include "ui/common/PanelSplash.h"
#include "ui/common/PanelTryToPlay.h"

namespace {

// Four games; the second one's reward is already received.
SdkStruct::R_openJumpGame sampleList() {
    SdkStruct::R_openJumpGame r;
    r.code = 1;
    r.type = PanelTryToPlay::JUMP_TYPE;
    // Index 1 is the received one. The second reward number grows with the index: 100, 200, 300,
    // 400.
    for (int i = 0; i < 4; ++i) {
        SdkStruct::JumpInfoData d;
        d.index = "g" + std::to_string(i);
        d.url = "http://127.0.0.1:1/" + d.index + ".png";
        d.bReceived = i == 1;
        d.rewards = {{1, 100 * (i + 1)}};
        r.jumpInfo.push_back(d);
    }
    return r;
}

// A solid picture standing in for a downloaded game icon.
std::shared_ptr<engine::ui::UITexture> solid(uint8_t r, uint8_t g, uint8_t b) {
    auto tex = std::make_shared<engine::ui::UITexture>();
    tex->key = "icon";
    tex->width = tex->height = 8;
    // 64 rounds match the 8 by 8 size, four bytes each, for 256 bytes; a new size needs a new
    // count here.
    for (int i = 0; i < 64; ++i) tex->rgba.insert(tex->rgba.end(), {r, g, b, 255});
    return tex;
}

// A sky-over-road picture standing in for a recorded frame.
std::shared_ptr<engine::ui::UITexture> samplePreview() {
    auto tex = std::make_shared<engine::ui::UITexture>();
    tex->key = "preview";
    tex->width = tex->height = 64;
    tex->rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Rows lie one after another at four bytes a pixel: x = 10, y = 2 is pixel 138, which
            // starts at byte 552.
            uint8_t* px = &tex->rgba[(y * 64 + x) * 4];
            bool road = y > 40;
            // The sums stay within a byte: red reaches 154 at x = 63, and green falls no lower
            // than 152 because the sky ends at row 40.
            px[0] = road ? 255 : static_cast<uint8_t>(91 + x);
            px[1] = road ? 159 : static_cast<uint8_t>(192 - y);
            px[2] = road ? 28 : 248;
            px[3] = 255;
        }
    }
    return tex;
}

}  // namespace

int main(int argc, char** argv) {
    ShotSession session("channelshots", argc > 1 ? argv[1] : ".");
    if (!session.open({"base", "main", "load", "channel"})) return 1;
    registerCommonWidgets();
    RegisterFui::registerClass();

    // Every channel button on.
    db::rixa_db::isSupportInstallShortcut = true;
    db::rixa_db::b_advanced_setting = 1;
    db::rixa_db::isJumpLeisureEnabled = true;
    db::rixa_db::some_function = std::vector<int>(10, 1);
    Director::openPanel<PanelSplash>();
    bool ok = session.shot(10, "splash.png");
    auto* list = Director::openPanel<PanelTryToPlay>();
    session.step(1);
    // Hands over the list as an answer to the panel's request, one frame after it opened. The type
    // set in sampleList is the panel's own JUMP_TYPE.
    mgrSdk::onOpenJumpResult(sampleList());
    // Icons as if downloaded.
    const uint8_t colors[][3] = {{155, 93, 229}, {6, 214, 160}, {46, 134, 255}, {230, 57, 70}};
    for (int i = 0; list->list && i < list->list->numItems(); ++i) {
        // Cells of another class, or without an icon loader, are left as they are.
        auto* item = dynamic_cast<CustomTryPlayWechat*>(list->list->getChildAt(i));
        if (item && item->loaderIcon)
            item->loaderIcon->setTexture(solid(colors[i][0], colors[i][1], colors[i][2]));
    }
    // The shot stands left of && so that it is taken even after an earlier failure; the other way
    // round, a false ok would skip it.
    ok = session.shot(40, "trytoplay.png") && ok;
    list->close(true);
    // The any holds a shared_ptr to the texture, which keeps the picture alive after samplePreview
    // returns. any_cast matches exact types, so wrapping a different pointer type here would not
    // be read back as this one.
    Director::openPanel<PanelShare>(std::any(samplePreview()));
    ok = session.shot(40, "share.png") && ok;
    session.close();
    return ok ? 0 : 1;
}
