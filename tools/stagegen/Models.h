#pragma once
// The normal mode's models, built with the model kit: hero, followers, captives, bullets, pillar parts,
// digits, effects, props, road pieces.
#include <set>
#include <string>

#include "Node.h"
#include "modelkit/Kit.h"

namespace stagegen {

namespace color = modelkit::color;
using modelkit::textNode;

// Seven-segment digit d as boxes, w wide and h high, centred on its origin.
Node digitModel(int d, float w, float h, const std::string& col);
// Role (hero) model of a role level: an orange figure whose gun grows with the level.
Node roleModel(int level);
// A follower figure: teal, small, aiming; the caller gives it its guns.
modelkit::Figure followerFigure(int id);
Node followerModel(int id);
Node bulletModel(bool super, int id);
Node pillarCapModel(int id);
Node captiveModel(const std::string& col, const std::string& name);
Node waiterModel();
// A short-lived effect of particles, with its word when text is not empty.
Node effectModel(const std::string& key, const std::string& text, const std::string& col);
// The flying sword the hero rides at the end of a stage.
Node swordLook();
// A gate's look: framed translucent panel with its label.
Node gateLook(const std::string& label, bool gain);
// One block of a pillar's stack.
Node pillarBed(const std::string& name);
Node propNodeModel(int propId);
// A solid floor from z0 to z1 (z1 < z0) with its top at y; visible adds the surface and the kerbs.
Node floorBox(const std::string& name, float z0, float z1, float y, const std::string& col,
              bool visible = true);
// Adds every effect key ("Assets/Artist/effect/...") found in the values of v to out.
void collectEffects(const json& v, std::set<std::string>& out);
// The plain road piece preloaded at start-up.
Node roadModel();

}  // namespace stagegen
