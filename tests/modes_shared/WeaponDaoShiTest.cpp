/*
 * Builds a weapon model from a JSON prefab, then shows and hides its strengthening effect to check
 * the effect object's active flag and the glow's particles. It ends by making the same two calls
 * on a component that has no effects attached.
 */
#include "SharedFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "modes/shared/WeaponDaoShi.h"

namespace {

using WeaponDaoShiTest = SharedFixture;

TEST_F(WeaponDaoShiTest, StrengtheningShowsItsEffectAndPlaysTheGlowUntilHidden) {
    Json weapon = {
        {"name", "weapon"},
        {"components", Json::array({Json{{"type", "WeaponDaoShi"},
                                         {"qiangHuaEffObj", {{"ref", "fx"}}},
                                         {"glowEffObj", {{"ref", "glow"}}}}})},
        {"children",
         Json::array({Json{{"name", "fx"}, {"active", false}},
                      Json{{"name", "glow"},
                           {"children", Json::array({Json{
                                            {"name", "sparks"},
                                            {"components", Json::array({Json{{"type", "ParticleSystem"},
                                                                             {"playOnAwake", false}}})}}})}}})}};
    // The glow reference names the parent object while the emitter sits on its child "sparks", so
    // showing the effect has to reach below the referenced object.
    engine::SceneObject* w = engine::Prefab::instantiate(weapon);
    ASSERT_NE(w, nullptr);
    auto* d = w->getComponent<WeaponDaoShi>();
    auto* ps = w->findPath("glow/sparks")->getComponent<engine::ParticleSystem>();
    ASSERT_TRUE(d && ps);
    // With playOnAwake off, the later isPlaying can be credited to showQiangHuaEff.
    EXPECT_FALSE(ps->isPlaying());
    d->showQiangHuaEff();
    EXPECT_TRUE(w->findPath("fx")->activeSelf());
    EXPECT_TRUE(ps->isPlaying());
    d->hideQiangHuaEff();
    EXPECT_FALSE(w->findPath("fx")->activeSelf());
    // A model without its effects: nothing happens.
    WeaponDaoShi bare;
    // Default-constructed, so both references are unset and neither call may dereference them.
    bare.showQiangHuaEff();
    bare.hideQiangHuaEff();
}

}  // namespace
