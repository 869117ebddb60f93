#pragma once
// Builds a normal stage template from its compact description.
#include <string>
#include <vector>

#include "Node.h"

namespace stagegen {

// Keys of the assets a stage refers to (from the configuration tables).
struct StageKeys {
    std::string digitPrefix = "Assets/Artist/model/digit/";  // + "0.prefab" .. "9.prefab"
};

struct StageDesc {
    std::string id;
    std::string kind = "normal";  // normal, difu, ghost
    float speed = 9;
    std::vector<std::string> rows;      // one beat of props per row
    std::vector<std::string> difuRows;  // rows of the underworld (kind difu)
    std::vector<std::string> loopRows;  // rows of each loop road piece (kind ghost)
};

// Parses the compact description file; errors name the line.
std::vector<StageDesc> parseStages(const std::string& text, std::string& error);
// The default description of a stage row without its own.
StageDesc defaultStage(const std::string& id, int number, bool difu, bool ghost, bool noBullet);

Node buildStage(const StageDesc& desc, const StageKeys& keys, std::string& error);
// A gate's trigger and look (its component is the caller's).
Node gateItem(const std::string& name, const std::string& label, bool gain);
// A pillar of six layers with its hit-point digits, carrying `component` (a pillar class of the game).
Node pillarItem(const std::string& name, const std::string& path, int hp, int cap, const StageKeys& keys,
                const std::string& component);
// The hero object "player" of a rail: solid box on the "Player" layer, kinematic body, drawn shadow.
Node runnerBody();
// The rail's camera holder "nodeCamera" with its "mainCamera".
Node runCamera();
// One item of a row by its token ("captive:1", "deadwall", "sepwall:12", ...), named name, at x; path is
// its object path in the template. Other modes' stages use the items that carry no normal-mode rules.
Node stageItem(const std::string& token, const std::string& name, const std::string& path, float x,
               const StageKeys& keys, std::string& error);
// The run carrier with its hero and camera, as the stages hold it (preloaded by the game screen).
Node playerParentModel();

}  // namespace stagegen
