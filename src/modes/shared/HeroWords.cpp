/*
 * Picks a word effect by number and shows it over the hero together with a glow and a sound. Both
 * add and reduce go through show, which borrows from EffectPool for a set time.
 */
#include "modes/shared/HeroWords.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "modes/shared/EffectPool.h"
#include "modes/shared/RunFeedback.h"

using engine::SceneObject;

std::string HeroWords::fx(const std::string& name) { return "Assets/Artist/effect/prefab/" + name + ".prefab"; }

void HeroWords::show(SceneObject* hero, const std::string& path, const glm::vec3& local, float scale,
                     float seconds) {
    if (!hero) return;
    // The pool asks for the parent through a callback, which gives null if the hero has gone by
    // then.
    engine::WeakRef<SceneObject> self(hero);
    EffectPool::show(
        path, hero, [self]() { return self.get(); }, {local, true, false, scale}, seconds);
}

void HeroWords::add(SceneObject* hero, int effId, const std::string& soundId, int count) {
    static const char* words[] = {nullptr,        "fx_word_gsts", "fx_word_ddzj", "fx_word_gjfwts", "fx_word_smzts",
                                  "fx_word_wlts", "fx_word_gjlts", "fx_word_dhts", "fx_word_fscx"};
    // The limit of 8 keeps the index inside the table even for a larger count. With count 3, effId
    // 5 shows no word, but the sound and glow still follow.
    if (effId >= 1 && effId <= std::min(count, 8))
        show(hero, fx(words[effId]), glm::vec3(0, 3.5f, 0), 1.8f, kWordLife);
    if (!soundId.empty()) RunFeedback::playSound(soundId);
    show(hero, fx("fx_role_men_zengyi"), glm::vec3(0, 0.5f, 0), 0, 1.0f);
}

void HeroWords::reduce(SceneObject* hero, int effId) {
    static const char* words[] = {nullptr, "fx_word_gsjd", "fx_word_gjfwjd"};
    if (effId >= 1 && effId <= 2) show(hero, fx(words[effId]), glm::vec3(0, 3.5f, 0), 1.8f, kWordLife);
    RunFeedback::playSound("10017");
    show(hero, fx("fx_role_men_jianyi"), glm::vec3(0, 0.5f, 0), 0, 1.0f);
}
