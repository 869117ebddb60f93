#pragma once
// Channel panel tests: the shared-screen fixture with the widget classes registered, jump lists
// and the log lines written while a test runs.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "ui/base/RegisterFui.h"
#include "ui/common/CommonWidgets.h"
#include "ui/screens/ScreenFixture.h"

struct ChannelFixture : ScreenFixture {
    std::vector<std::string> logs;

    void SetUp() override {
        ScreenFixture::SetUp();
        registerCommonWidgets();
        RegisterFui::registerClass();
        engine::Log::setSink([this](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        ScreenFixture::TearDown();
    }
    bool logged(const std::string& line) const {
        return std::find(logs.begin(), logs.end(), line) != logs.end();
    }
    // n games "<type><i>", each worth 100 * (i + 1) of item 1.
    static SdkStruct::R_openJumpGame jumpList(const std::string& type, int n) {
        SdkStruct::R_openJumpGame r;
        r.code = 1;
        r.type = type;
        for (int i = 0; i < n; ++i) {
            SdkStruct::JumpInfoData d;
            d.index = type + std::to_string(i);
            d.url = "http://127.0.0.1:1/" + d.index + ".png";
            d.rewards = {{1, 100 * (i + 1)}};
            r.jumpInfo.push_back(d);
        }
        return r;
    }
    template <class T>
    T* open(std::any context = {}) {
        T* p = Director::openPanel<T>(std::move(context));
        frames(40);  // past the open animation
        return p;
    }
    static void tap(engine::ui::Node* n) { engine::ui::Root::instance().tapNode(n); }
};
