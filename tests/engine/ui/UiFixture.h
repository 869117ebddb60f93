#pragma once
// Loads the test package from its layout source and resets the UI root around each test.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/ObjectFactory.h"
#include "engine/ui/Package.h"
#include "engine/ui/Root.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::instance().reset();
        engine::Input::reset();
        engine::ui::Root::reset();
        engine::ui::ObjectFactory::clearExtensions();
        engine::ui::ObjectFactory::setLoaderCreator(nullptr);
        auto r = engine::ui::LayoutCompiler::compileFolder(GR_SOURCE_DIR "/assets/Game/fgui/test");
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_NE(engine::ui::Package::addPackage(r.bytes), nullptr);
    }
    void TearDown() override {
        engine::ui::Root::reset();
        engine::ui::Package::removeAllPackages();
        engine::ui::ObjectFactory::clearExtensions();
        engine::ui::ObjectFactory::setLoaderCreator(nullptr);
        engine::Engine::instance().reset();
    }
    // The test panel, on stage.
    engine::ui::Component* openPanel() {
        auto obj = engine::ui::Package::createObject("test", "PanelTest");
        return dynamic_cast<engine::ui::Component*>(engine::ui::Root::instance().addChild(std::move(obj)));
    }
};
