/*
 * Covers the vibration switch: how its saved text turns into on or off, and how the normal mode's
 * getter combines it with device support. Each test starts from a reset world and an emptied save.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/data/FileRecord.h"
#include "framework/data/rixa_db.h"
#include "framework/services/VibrationSetting.h"
#include "modes/normal/mgrGame.h"
#include "support/World.h"

namespace {

struct VibrationSettingTest : ::testing::Test {
    void SetUp() override {
        resetWorld();
        FileRecord::init(nullptr);
        FileRecord::deletAllData(true);
    }
    void TearDown() override { resetWorld(); }
};

TEST_F(VibrationSettingTest, SwitchKeepsTheOldSaveKeyAndNoKeyMeansOn) {
    struct Case {
        std::optional<std::string> saved;
        bool on;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{"", true}, Case{"False", false}, Case{"True", true}}) {
        FileRecord::deletAllData(true);
        if (c.saved) FileRecord::setData("mgrGameVibrate", *c.saved);
        // Starts from the opposite value, so load() has to set it: for "False" the switch begins
        // as true and must end as false.
        VibrationSetting::enabled = !c.on;
        VibrationSetting::load();
        EXPECT_EQ(VibrationSetting::enabled, c.on) << c.saved.value_or("(none)");
    }
    VibrationSetting::setEnabled(false);
    EXPECT_EQ(FileRecord::getData("mgrGameVibrate"), std::optional<std::string>("False"));
}

TEST_F(VibrationSettingTest, NormalModeCallsDelegateToTheSetting) {
    db::rixa_db::isSupportVibrate = true;
    mgrGame::setVibrateEnable(false);
    EXPECT_FALSE(VibrationSetting::enabled);
    EXPECT_FALSE(mgrGame::getVibrateEnable());
    mgrGame::setVibrateEnable(true);
    EXPECT_TRUE(mgrGame::getVibrateEnable());
    db::rixa_db::isSupportVibrate = false;  // the device cannot: off whatever the switch says
    EXPECT_FALSE(mgrGame::getVibrateEnable());
    // The missing support only masks the getter's answer; the stored switch stays on.
    EXPECT_TRUE(mgrGame::bVibrate);
}

}  // namespace
