#pragma once
// Models built from primitives: hero, followers, bullets, pillar parts, digits, effects, props.
#include <string>

#include "Node.h"

namespace stagegen {

namespace color {
inline const char* hero = "#FF9F1C";
inline const char* follower = "#2EC4B6";
inline const char* pillar = "#8D99AE";
inline const char* gain = "#3A86FFB0";
inline const char* loss = "#E63946B0";
inline const char* coin = "#FFD166";
inline const char* power = "#9B5DE5";
inline const char* energy = "#06D6A0";
inline const char* navy = "#1D3557";
inline const char* white = "#FFFFFF";
inline const char* road = "#F1FAEE";
inline const char* roadSide = "#A8DADC";
inline const char* underworld = "#3D2C5E";
inline const char* hazard = "#6C757D";
}  // namespace color

// Seven-segment digit d as boxes, w wide and h high, centred on its origin.
Node digitModel(int d, float w, float h, const std::string& col);
// A 3D text label.
Node textNode(const std::string& name, const std::string& text, float size, const std::string& col);
// Role (hero) model of a role level: an orange capsule, growing with the level.
Node roleModel(int level);
Node followerModel(int id);
Node bulletModel(bool super, int id);
Node pillarCapModel(int id);
Node captiveModel(const std::string& col);
Node waiterModel();
// A short-lived effect: a coloured shape, or a word when text is not empty.
Node effectModel(const std::string& key, const std::string& text, const std::string& col);
Node propNodeModel(int propId);
// A solid floor from z0 to z1 (z1 < z0) with its top at y; visible adds the surface and the kerbs.
Node floorBox(const std::string& name, float z0, float z1, float y, const std::string& col,
              bool visible = true);
// The plain road piece preloaded at start-up.
Node roadModel();

}  // namespace stagegen
