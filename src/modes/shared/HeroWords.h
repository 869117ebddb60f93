#pragma once
// The word and glow effects over a hero when a gate helps or hurts: the word (scale 1.8, 3.5 up, 1.2 s)
// and the glow at its feet (1 s), pooled by path and put back by a timer bound to the hero. Every
// mode's hero shows them; the sound of a good gate is the mode's.
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Object;
class SceneObject;
}  // namespace engine

class HeroWords {
  public:
    // How long a word effect stays up.
    static constexpr float kWordLife = 1.2f;
    static std::string fx(const std::string& name);
    // A pooled copy of path under hero at local for seconds (scale <= 0 keeps its own).
    static void show(engine::SceneObject* hero, const std::string& path, const glm::vec3& local, float scale,
                     float seconds);
    // Word 1 "fx_word_gsts", 2 "fx_word_ddzj", 3 "fx_word_gjfwts" (others none), the sound ("" none),
    // the "zengyi" glow. A hero with more words gives their count: 4 "fx_word_smzts", 5 "fx_word_wlts",
    // 6 "fx_word_gjlts", 7 "fx_word_dhts", 8 "fx_word_fscx".
    static void add(engine::SceneObject* hero, int effId, const std::string& soundId, int words = 3);
    // Word 1 "fx_word_gsjd", 2 "fx_word_gjfwjd" (others none), "10017", the "jianyi" glow.
    static void reduce(engine::SceneObject* hero, int effId);
};
