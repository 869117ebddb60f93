#pragma once
// Loads the test package from its layout source and resets the UI root around each test.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"
#include "support/World.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetWorld();
        auto r = engine::ui::LayoutCompiler::compileFolder(GR_SOURCE_DIR "/assets/Game/fgui/test");
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_NE(engine::ui::Package::addPackage(r.bytes), nullptr);
    }
    void TearDown() override {
        resetWorld();
    }
    // The test panel, on stage.
    engine::ui::Component* openPanel() {
        auto obj = engine::ui::Package::createObject("test", "PanelTest");
        return dynamic_cast<engine::ui::Component*>(engine::ui::Root::instance().addChild(std::move(obj)));
    }
};
