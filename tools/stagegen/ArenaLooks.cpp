/*
 * Builds the arena's hero models, squad members and squad projectiles as node trees and hands each
 * to put() under the key its config row names. Hero rows yield two looks for one level, weapon
 * rows a follower and its bullet. Component fields refer to nodes by path from the template's own
 * root, so a node's name and the paths that mention it must change together.
 */
#include "ArenaLooks.h"

#include <algorithm>
#include <string>

#include "ChallengeStages.h"
#include "Models.h"
#include "modelkit/Kit.h"

namespace stagegen {

namespace {

using modelkit::Figure;

// A squad member: a small soldier of its weapon's colour; its weapon (the muzzle's height) carries
// the strengthening glow.
Node squadMember(int weapon) {
    static const char* bodies[] = {"#A8DADC", "#E9C46A", "#CDB4DB"};
    static const char* blades[] = {"#48CAE4", "#FFB703", "#B5179E"};
    // Turns weapon 1 to 3 into index 0 to 2 for the two colour tables and the hat; numbers outside
    // are held at the nearest end.
    int w = std::clamp(weapon, 1, 3) - 1;
    Figure f;
    f.name = "squad" + std::to_string(weapon);
    f.body = bodies[w];
    f.legs = "#264653";
    f.hat = w == 0 ? Figure::Hat::Cap : (w == 1 ? Figure::Hat::Tall : Figure::Hat::Crown);
    f.hatColor = "#264653";
    f.scale = 0.6f;
    f.shadow = 0.3f;
    f.states = {"idle", "move"};
    Node root = modelkit::figure(f);
    Node gun("weapon");
    gun.at(0.2f, 1.0f, -0.25f);
    gun.add(Node("blade").at(0, 0, -0.3f).box(0.08f, 0.08f, 0.7f, blades[w]));
    Node glow("qiangHua");
    glow.active = false;
    glow.at(0, 0, -0.6f).shape("sphere", 0.25f, 0.25f, 0.25f, "#FFF3B080");
    gun.add(std::move(glow));
    Node spark = modelkit::effect(modelkit::Burst::Hit, blades[w]);
    // Replaces the effect's own name, since the component below looks for this node as
    // "weapon/glow".
    spark.name = "glow";
    spark.at(0, 0, -0.7f);
    gun.add(std::move(spark));
    gun.comp("WeaponDaoShi", {{"qiangHuaEffObj", objRef("weapon/qiangHua")}, {"glowEffObj", objRef("weapon/glow")}});
    root.add(std::move(gun));
    root.comp("GameFollowerVedIdovWeaponChallenge", {{"roleObject", objRef("")}, {"weaponObject", objRef("weapon")}});
    return root;
}

Node squadBullet(int weapon) {
    static const char* cols[] = {"#90E0EF", "#FFD166", "#F15BB5"};
    Node root("squadBullet" + std::to_string(weapon));
    root.layer = "Bullet";
    root.sphereTrigger(0.25f);
    root.add(modelkit::bullet("bulletSpr", cols[std::clamp(weapon, 1, 3) - 1], 0.16f, 0.6f));
    root.comp("GameBulletChallenge", {{"speed", 40.0f}, {"bulletSpr", objRef("bulletSpr")}, {"bSuper", false}});
    return root;
}

}  // namespace

void writeArenaLooks(const json& cfg, const PutTemplate& put) {
    // Row ids start at 0: hero01 is row "0".
    if (cfg.contains("challenge_mao_shan_role_level_up_atk_level_db"))
        for (auto& [id, row] : cfg["challenge_mao_shan_role_level_up_atk_level_db"].items()) {
            // Row "0" becomes level 1 and row "4" level 5. Both looks of a row share level and
            // name and differ only in the last argument.
            int level = std::atoi(id.c_str()) + 1;
            std::string name = row.value("name", "");
            put(row.value("challengePrefab", ""), heroModel(level, name, false));
            put(row.value("wrongWayPrefab", ""), heroModel(level, name, true));
        }
    if (cfg.contains("challenge_mao_shan_weapon_db"))
        for (auto& [id, row] : cfg["challenge_mao_shan_weapon_db"].items()) {
            int w = std::atoi(id.c_str());
            // Only weapons 1 to 3 have colours here. Without this skip a row 4 would be clamped
            // and written with weapon 3's look.
            if (w < 1 || w > 3) continue;
            put(row.value("prefabFollow", ""), squadMember(w));
            put(row.value("bulletPrefab", ""), squadBullet(w));
        }
}

}  // namespace stagegen
