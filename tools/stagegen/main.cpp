// stagegen: writes the normal-mode stage templates and the primitive models they use.
//   stagegen <repo root> [--check]
// Reads assets/Game/cfg/allCfgDb.json (stage rows and asset keys) and tools/stagegen/stages.txt
// (compact stage descriptions); a stage row without a description gets a default one.
// With --check it only compares the files it would write and fails when one differs, or when a file under
// its folders is neither written by it nor listed in tools/stagegen/handmade.txt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "ArenaLooks.h"
#include "ArenaStage.h"
#include "BonusStages.h"
#include "ChallengeScreenEffects.h"
#include "ChallengeStages.h"
#include "ChallengeWeaponModels.h"
#include "DebugModels.h"
#include "Models.h"
#include "Stage.h"
#include "UiEffects.h"
#include "modelkit/Writer.h"

using namespace stagegen;
using modelkit::assetFilePath;
using modelkit::writeTemplate;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that --check compares the exact bytes, line ends included. A file that
// cannot be opened reads as empty text; for the configuration that turns into a parse error in
// main.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Folders stagegen writes into (relative to the repository): every file under them is its output or
// listed in tools/stagegen/handmade.txt.
const char* const kGeneratedFolders[] = {"assets/Game/res/prefab", "assets/Game/res/ui", "assets/Artist",
                                         "assets/Res"};

// Collects what a run produces. Everything main generates goes through put, which either writes
// the file or, with check set, compares it with the one on disk. The sets keys and files are
// filled in both modes, since strayFiles needs the full list of generated paths.
struct Output {
    fs::path root;
    bool check = false;
    int written = 0;
    int differing = 0;
    std::set<std::string> keys;
    std::set<std::string> files;  // relative to the repository

    void put(const std::string& key, const Node& node) {
        // An empty key comes from a table row without that prefab field and is skipped. For a
        // repeated key the first call wins and later nodes are dropped, so the order of the put
        // calls in main decides which model a shared key gets.
        if (key.empty() || !keys.insert(key).second) return;
        files.insert(assetFilePath(key));
        fs::path file = root / assetFilePath(key);
        std::string text = writeTemplate(node);
        if (check) {
            // A missing file counts as differing, just like one with other bytes.
            if (!fs::exists(file) || readFile(file) != text) {
                std::cerr << "stagegen: out of date: " << file << "\n";
                ++differing;
            }
            // Check mode ends here, before any folder or file is touched.
            return;
        }
        // The folder has to exist before the stream opens, as ofstream does not create it.
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        ++written;
    }
};

// Word effects show their word; other effects are a coloured burst.
std::string effectWord(const std::string& key) {
    // The map is static, so it is built once, on the first call. Its keys are bare file names
    // without folder or extension.
    static const std::map<std::string, std::string> words = {
        {"fx_word_gsts", "攻速提升"},      {"fx_word_ddzj", "弹道增加"},    {"fx_word_gjfwts", "射程提升"},
        {"fx_word_gsjd", "攻速降低"},      {"fx_word_gjfwjd", "射程降低"},  {"fx_word_fzds", "法阵断矢"},
        {"fx_word_yjktm", "御剑飞行"},     {"fx_word_fycg", "击破"},        {"fx_word_xhzl", "护罩抵挡"},
        {"fx_word_xxn", "谢谢你"},         {"fx_word_stove_rate", "射速+"}, {"fx_word_stove_range", "射程+"},
        {"fx_word_stove_bullet", "子弹+"}, {"fx_word_stove_shield", "护盾"}};
    // "Assets/Artist/effect/prefab/fx_word_fycg.prefab" is looked up as "fx_word_fycg". A name
    // that is not in the map gives an empty word.
    std::string name = fs::path(key).stem().string();
    auto it = words.find(name);
    return it == words.end() ? "" : it->second;
}

// Picks a colour by parts of the file name. The first match wins, so the order of the tests
// matters: "fx_word_gsjd" contains "jd" and gets color::loss, while "fx_word_gsts" matches nothing
// and falls through to color::energy.
std::string effectColor(const std::string& key) {
    std::string name = fs::path(key).stem().string();
    if (name.find("jianyi") != std::string::npos || name.find("jd") != std::string::npos) return color::loss;
    if (name.find("hit") != std::string::npos) return "#FFE066";
    if (name.find("chuansong") != std::string::npos) return color::power;
    if (name.find("round") != std::string::npos) return color::coin;
    if (name.find("coin") != std::string::npos) return color::coin;
    return color::energy;
}

// The slash added to the folder makes this a match on whole folder names: "assets/Res/x" is under
// "assets/Res", but "assets/Result/x" is not.
bool underGeneratedFolder(const std::string& rel) {
    for (const char* f : kGeneratedFolders)
        if (rel.rfind(std::string(f) + "/", 0) == 0) return true;
    return false;
}

// Paths of tools/stagegen/handmade.txt ('#' starts a comment line).
std::set<std::string> handMadeFiles(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    // Trailing spaces and carriage returns are cut first, so a list with Windows line ends still
    // matches and a line of blanks counts as empty. Leading spaces are kept and become part of the
    // path; '#' counts only as the first character.
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') out.insert(line);
    }
    return out;
}

// The files under the generated folders that stagegen does not write and the list does not name, and
// list entries that are missing or generated after all. Each problem is printed; returns their count.
int strayFiles(const Output& out, const std::set<std::string>& handMade) {
    int problems = 0;
    for (const auto& f : out.files)
        if (!underGeneratedFolder(f)) {
            std::cerr << "stagegen: writes " << f << " outside its folders\n";
            ++problems;
        }
    for (const auto& f : handMade) {
        // An entry that is both listed and generated is reported once, as generated; the disk is
        // looked at only for the others.
        if (out.files.count(f)) {
            std::cerr << "stagegen: " << f << " is listed as hand-made but is generated\n";
            ++problems;
        } else if (!fs::is_regular_file(out.root / f)) {
            std::cerr << "stagegen: hand-made file " << f << " is missing\n";
            ++problems;
        }
    }
    for (const char* folder : kGeneratedFolders) {
        std::error_code ec;
        // A generated folder that does not exist is skipped, not counted as a problem.
        if (!fs::is_directory(out.root / folder, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(out.root / folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::string name = it->path().filename().string();
            // Dot files and READMEs are not content: the build does not pack them.
            if (name.rfind(".", 0) == 0 || name.rfind("README", 0) == 0) continue;
            // generic_string uses forward slashes on every platform, the form that assetFilePath
            // and the hand-made list use; otherwise the lookups below would miss.
            std::string rel = fs::relative(it->path(), out.root).generic_string();
            if (!out.files.count(rel) && !handMade.count(rel)) {
                std::cerr << "stagegen: " << rel
                          << " is generated by nothing and not listed in tools/stagegen/handmade.txt\n";
                ++problems;
            }
        }
    }
    return problems;
}

}  // namespace

// Exit codes: 0 for success, 1 for bad input or a failed check, 2 for wrong usage. Stages come
// first, then models, then effects, then the challenge content; since put keeps the first node for
// a key, moving a block can change the output.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: stagegen <repo root> [--check]\n";
        return 2;
    }
    Output out;
    out.root = argv[1];
    // The flag is recognised only as the second argument; with anything else in that place the run
    // writes files.
    out.check = argc > 2 && std::string(argv[2]) == "--check";
    json cfg;
    try {
        // json::parse throws on malformed or empty text, so an unreadable configuration ends here,
        // before any file is written.
        cfg = json::parse(readFile(out.root / "assets/Game/cfg/allCfgDb.json"));
    } catch (const std::exception& e) {
        std::cerr << "stagegen: configuration unreadable: " << e.what() << "\n";
        return 1;
    }
    std::string error;
    std::vector<StageDesc> descs = parseStages(readFile(out.root / "tools/stagegen/stages.txt"), error);
    if (!error.empty()) {
        std::cerr << "stagegen: stages.txt: " << error << "\n";
        return 1;
    }
    std::map<std::string, StageDesc> byId;
    // Were two descriptions to share an id, the later one would stand.
    for (const auto& d : descs) byId[d.id] = d;
    StageKeys keys;

    // Stage templates: every row of stage_db and stage_b_db, and the underworld stage.
    auto stageRows = [&](const char* table, const char* suffix) {
        // cfg is not const, so [] on a table that is absent adds a null, which has no items, and
        // the loop simply does not run.
        for (auto& [id, row] : cfg[table].items()) {
            std::string key = row.value("prefab", "");
            std::string descId = id + suffix;
            // A variant row is its own stage: it needs a description of its own.
            if (*suffix && !byId.count(descId)) {
                std::cerr << "stagegen: stage " << descId << " has no description\n";
                return false;
            }
            // std::stoi throws on an id that does not start with a number, so row ids without a
            // description must be numeric.
            StageDesc d = byId.count(descId) ? byId[descId]
                                             : defaultStage(id, std::stoi(id), row.value("bDiFuStage", false),
                                                            row.value("bGhostWallStage", false), false);
            d.id = descId;
            // If a row sets both flags, ghost takes precedence over difu.
            std::string kind = row.value("bGhostWallStage", false) ? "ghost"
                               : row.value("bDiFuStage", false)    ? "difu"
                                                                   : "normal";
            // The description and the configuration row each state the kind, and a mismatch stops
            // the run instead of letting one silently win.
            if (d.kind != kind) {
                std::cerr << "stagegen: stage " << descId << " is described as " << d.kind
                          << " but its row makes it " << kind << "\n";
                return false;
            }
            // error is shared by all the builders and is tested right after each call, so a
            // message always belongs to the stage just built.
            Node stage = buildStage(d, keys, error);
            if (!error.empty()) {
                std::cerr << "stagegen: stage " << descId << ": " << error << "\n";
                return false;
            }
            out.put(key, stage);
        }
        return true;
    };
    // Each failure has already been printed in the lambda. The second table is not started when
    // the first one fails.
    if (!stageRows("stage_db", "") || !stageRows("stage_b_db", "_b")) return 1;
    for (auto& [id, row] : cfg["di_fu_stage_db"].items()) {
        // These rows look for a description under "difu" plus the row id, such as "difu1", and the
        // kind is not compared with the row here.
        StageDesc d =
            byId.count("difu" + id) ? byId["difu" + id] : defaultStage("difu" + id, 12, false, false, false);
        Node stage = buildStage(d, keys, error);
        if (!error.empty()) {
            std::cerr << "stagegen: underworld stage: " << error << "\n";
            return 1;
        }
        out.put(row.value("prefab", ""), stage);
    }

    // The bonus stages, their rail and models.
    for (auto& [id, row] : cfg["challenge_easter_egg_stage_db"].items()) {
        std::string sid = row.value("stageId", "");
        // Only bonus stages 1 and 2 are built; rows with another stageId are skipped without a
        // message.
        if (sid != "1" && sid != "2") continue;
        Node stage = bonusStage(std::stoi(sid), keys, error);
        if (!error.empty()) {
            std::cerr << "stagegen: bonus stage " << sid << ": " << error << "\n";
            return 1;
        }
        out.put(row.value("prefab", ""), stage);
    }
    out.put("Assets/Game/res/prefab/map/playerParentChallengeEasterEgg.prefab", bonusRail(false, ""));
    out.put("Assets/Game/res/prefab/challengeStage/CustomHurtedNumber.prefab", hurtNumberModel());
    for (auto& [id, row] : cfg["challenge_easter_egg_role_level_up_db"].items()) {
        // The model number is one above the row id, so row "1" asks for model 2. The flag tells
        // the tamoPrefab variant from the plain one, and a row lacking either field just skips
        // that file.
        out.put(row.value("prefab", ""), bonusHeroModel(std::stoi(id) + 1, false));
        out.put(row.value("tamoPrefab", ""), bonusHeroModel(std::stoi(id) + 1, true));
    }
    for (auto& [id, row] : cfg["challenge_easter_egg_follower_db"].items())
        out.put(row.value("prefabFollow", ""), bonusFollowerModel(std::stoi(id)));
    for (auto& [id, row] : cfg["challenge_easter_egg_bullet_db"].items()) {
        out.put(row.value("prefab", ""), bonusBulletModel(std::stoi(id), false));
        out.put(row.value("tamoPrefab", ""), bonusBulletModel(std::stoi(id), true));
    }

    // Models named by the tables.
    for (auto& [id, row] : cfg["role_level_up_db"].items())
        out.put(row.value("prefab", ""), roleModel(std::stoi(id)));
    for (auto& [id, row] : cfg["follower_db"].items())
        out.put(row.value("prefabFollow", ""), followerModel(std::stoi(id)));
    for (auto& [id, row] : cfg["bullet_db"].items())
        out.put(row.value("prefab", ""), bulletModel(id == "3", std::stoi(id)));
    for (auto& [id, row] : cfg["hit_item_db"].items())
        out.put(row.value("prefab", ""), pillarCapModel(std::stoi(id)));
    static const char* npcCols[] = {"#F15BB5", "#FFD166", "#00BBF9", "#2EC4B6"};
    for (auto& [id, row] : cfg["help_npc_db"].items())
        out.put(row.value("rolePath", ""),
                captiveModel(npcCols[(std::stoi(id) - 1) % 4], row.value("name", "")));
    // Models named by the code.
    out.put("Assets/Game/res/prefab/map/bullet3.prefab", bulletModel(true, 3));
    out.put("Assets/Game/res/prefab/map/baiwuchang.prefab", waiterModel());
    out.put("Assets/Game/res/prefab/map/road.prefab", roadModel());
    for (const auto& [key, model] : challengeWeaponModels(cfg)) out.put(key, model);
    out.put("Assets/Game/res/prefab/map/playerParent.prefab", playerParentModel());
    for (int p = 1; p <= 4; ++p)
        out.put("Assets/Game/res/prefab/map/prop" + std::to_string(p) + "Node.prefab", propNodeModel(p));
    for (int d = 0; d < 10; ++d)
        out.put(keys.digitPrefix + std::to_string(d) + ".prefab", digitModel(d, 0.5f, 0.8f, color::energy));

    // Effects the game screen shows in its graphs (design pixels).
    out.put("Assets/Artist/effect/prefab/fx_ui_levp_green.prefab", uiLevelUpEffect("#06D6A0", "#06D6A040"));
    out.put("Assets/Artist/effect/prefab/fx_ui_levp_purple.prefab", uiLevelUpEffect("#9B5DE5", "#9B5DE540"));
    out.put("Assets/Artist/effect/prefab/fx_word_cldf.prefab",
            uiWordEffect("初临地府", "#3D2C5ED0", "#FFD166"));
    out.put("Assets/Artist/effect/prefab/fx_ui_rec_purple.prefab", uiRecEffect("#9B5DE5", "#9B5DE560"));
    out.put("Assets/Artist/effect/prefab/fx_ui_rec_gold.prefab", uiRecEffect("#FFD166", "#FFD16660"));
    out.put("Assets/Artist/effect/prefab/fx_ui_rec_red.prefab", uiRecEffect("#E63946", "#E6394660"));
    out.put("Assets/Res/Model/Sphere.prefab", debugSphereModel());
    out.put("Assets/Artist/effect/prefab/fx_ui_huafu.prefab", uiHuafuEffect());

    // The callback sends the arena files through put, so duplicate keys, check mode and the stray
    // list treat them like the rest.
    writeArenaContent(cfg, [&out](const std::string& key, const Node& n) { out.put(key, n); });
    writeArenaLooks(cfg, [&out](const std::string& key, const Node& n) { out.put(key, n); });

    // Effects: every effect key of the tables and of the code.
    std::set<std::string> effects;
    // The set merges effects named by several tables and fixes their order, so each key is built
    // once.
    collectEffects(cfg["bullet_db"], effects);
    collectEffects(cfg["role_level_up_db"], effects);
    collectEffects(cfg["help_npc_db"], effects);
    collectEffects(cfg["stove_item_db"], effects);
    collectEffects(cfg["challenge_easter_egg_bullet_db"], effects);
    collectEffects(cfg["challenge_easter_egg_role_level_up_db"], effects);
    // Bare names here; the loop body adds the folder and ".prefab" to form the full asset key.
    for (const char* n : {"fx_word_gsts",
                          "fx_word_ddzj",
                          "fx_word_gjfwts",
                          "fx_word_gsjd",
                          "fx_word_gjfwjd",
                          "fx_word_fzds",
                          "fx_role_men_zengyi",
                          "fx_role_men_jianyi",
                          "fx_shengji_01",
                          "fx_chuansong_01",
                          "fx_word_yjktm",
                          "fx_word_fycg",
                          "fx_word_xhzl",
                          "fx_ldlex_01",
                          "fx_skill_baguajing_bubble",
                          "fx_skill_fu_bubble",
                          "fx_bubble_01",
                          "fx_skill_05_bubble",
                          "fx_skill_lightning_bubble",
                          "fx_word_xxn",
                          "fx_clean_01"})
        effects.insert(std::string("Assets/Artist/effect/prefab/") + n + ".prefab");
    // Runs after the hand-shaped effects above, so if a table names one of those keys, put keeps
    // the earlier model and ignores this generic one.
    for (const auto& key : effects) out.put(key, effectModel(key, effectWord(key), effectColor(key)));

    // The challenge mode's stages, segments and models.
    if (!buildChallengeContent(
            cfg, readFile(out.root / "tools/stagegen/challenge_segments.txt"),
            [&out](const std::string& key, const Node& node) { out.put(key, node); }, error)) {
        // In a write run the files put before this point are already on disk, so exit code 1 is
        // the sign that the set is incomplete.
        std::cerr << "stagegen: challenge_segments.txt: " << error << "\n";
        return 1;
    }

    if (out.check) {
        // Needs every put to be done; a file generated later would be reported as stray.
        int stray = strayFiles(out, handMadeFiles(readFile(out.root / "tools/stagegen/handmade.txt")));
        // Either count alone fails the check: a stale template or a stray file.
        if (out.differing || stray) {
            std::cerr << "stagegen: " << out.differing << " templates out of date, " << stray
                      << " stray files (run stagegen <root> and commit, or list a hand-made file)\n";
            return 1;
        }
        // keys holds distinct asset keys, so repeated puts are not counted twice.
        std::cout << "stagegen: " << out.keys.size() << " templates up to date, no stray files\n";
        return 0;
    }
    std::cout << "stagegen: wrote " << out.written << " templates\n";
    return 0;
}
