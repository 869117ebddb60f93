#pragma once
// The model kit: every mode's figures, gates, pillars, coins, bullets, road pieces and effects are
// built here from primitives, so the whole game looks alike. Each builder returns the look only;
// colliders and game components stay with the caller.
#include <string>
#include <vector>

#include "modelkit/Node.h"

namespace modelkit {

namespace color {
inline const char* hero = "#FF9F1C";
inline const char* follower = "#2EC4B6";
inline const char* captive = "#FFFFFF";
inline const char* enemy = "#8D99AE";
inline const char* boss = "#9D0208";
inline const char* pillar = "#8D99AE";
inline const char* gain = "#3A86FFB0";
inline const char* loss = "#E63946B0";
inline const char* coin = "#FFD166";
inline const char* power = "#9B5DE5";
inline const char* energy = "#06D6A0";
inline const char* navy = "#1D3557";
inline const char* white = "#FFFFFF";
inline const char* skin = "#FFE0BD";
inline const char* road = "#818C99";
inline const char* roadSide = "#D9692A";
inline const char* ground = "#3F7A3A";
inline const char* stripe = "#A9B4C0";
inline const char* underworld = "#3D2C5E";
inline const char* underworldGround = "#1B1030";
inline const char* underworldEdge = "#C77DFF";
inline const char* hazard = "#6C757D";
inline const char* steel = "#E0E1DD";
}  // namespace color

// A figure: legs, torso, arms, head, optional weapon and hat, with an animator whose states move the
// limbs. Parts: pose (the whole body), pose/legL, pose/legR, pose/torso, pose/armL, pose/armR,
// pose/armR/hand (holds the weapon), pose/head. Feet at the origin, facing -z.
struct Figure {
    enum class Weapon { None, Gun, Sword };
    enum class Hat { None, Cap, Tall, Crown };
    std::string name = "figure";
    std::string body = color::hero;  // shirt and sleeves
    std::string legs = color::navy;
    std::string skin = color::skin;
    std::string hair = color::navy;
    Weapon weapon = Weapon::None;
    std::string weaponColor = color::navy;
    float weaponSize = 1;
    Hat hat = Hat::None;
    std::string hatColor = color::navy;
    float scale = 1;
    float shadow = 0.5f;  // blob shadow radius, 0 for none
    bool aims = false;    // the weapon arm points forward while running and standing
    std::vector<std::string> states{"idle", "run", "atk", "die"};
    std::string first = "idle";
};
Node figure(const Figure& f);
// The clip of a named state as template JSON ({"name", "length", "loop", "tracks"}); states the kit
// does not know stand still.
json clip(const std::string& state, bool aims = false);
// The weapon a figure holds, for callers that add more (a follower's guns per level).
Node gun(const std::string& name, float size, const std::string& col);

// A soft round shadow on the ground under its parent.
Node blobShadow(float radius, float opacity = 0.45f);

// A framed translucent gate panel, w x h, its bottom on the ground: blue for gains, red for losses,
// with big text facing the camera.
Node gate(const std::string& label, bool gain, float w = 2.0f, float h = 2.6f);
// One block of a pillar stack (the game stacks and twists the copies).
Node pillarBlock(const std::string& name, float w, float h);
// A gold disc standing up, with a rim and a face.
Node coin(const std::string& name, float size = 0.9f);
// A bright bullet of radius r along -z, with a short fading trail behind it.
Node bullet(const std::string& name, const std::string& col, float r, float length);
// A flying sword: blade along -z, guard and grip.
Node sword(const std::string& name, float length = 2.4f);

// Hazards and props, each standing on the ground at its origin.
Node spikeTrap();                          // steel spikes on a dark plate, ~1.6 square
Node spinBar(float length);                // a striped red and white bar on a hub, at height 0.6
Node brickWall(float w, float h, float d);  // brick courses with a cap
Node deadWall(float w, float h, float d);  // dark red wall with warning stripes
Node levelPad(const std::string& label);    // a glowing purple pedestal with a gem and its label
Node cage(float r, float h);                // bars round a captive

// Road piece look from z0 to z1 (z1 < z0) with its top at y: surface, edges, ground on both sides and
// cross stripes that show speed. The underworld road is dark with glowing edges and no ground.
Node roadLook(float z0, float z1, float y, const std::string& surface, bool underworld);

// Effect templates: particles, and the word when given.
enum class Burst { Hit, Sparks, Coins, Ring, Smoke, Bubble, Word };
Node effect(Burst kind, const std::string& col, const std::string& word = "");

// A 3D text label.
Node textNode(const std::string& name, const std::string& text, float size, const std::string& col);

}  // namespace modelkit
