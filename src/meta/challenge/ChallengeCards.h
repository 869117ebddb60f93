#pragma once
// The two card fills the challenge screens share: a challenge_reward_db card (pause list, start
// treasure, level-up pick) and a piece cell (bag, detail, merge, sale and result lists, gift).
#include <initializer_list>
#include <string>

#include "ui/base/CustomComponent.h"

namespace engine::ui {
class Component;
class Controller;
class Group;
class Loader;
class Node;
class Text;
}  // namespace engine::ui

struct RewardCardNodes {
    engine::ui::Node* maxBulletBg = nullptr;
    engine::ui::Node* normalBg = nullptr;
    engine::ui::Loader* loaderName = nullptr;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelDesc = nullptr;
    engine::ui::Group* starGroup = nullptr;
    // Holds "star1".."star4" and "nullStar1".."nullStar4".
    engine::ui::Component* card = nullptr;
};

// The card's children named prefix + "maxBulletBg" and so on (the stars without prefix).
RewardCardNodes rewardCardNodes(engine::ui::Component* card, const std::string& prefix);
// Name, icon and text of the row; the max-level back, else the normal one with the star row of a star
// reward. False, with the images cleared, when the id has no row.
bool fillRewardCard(const RewardCardNodes& n, int rewardId);
// Stars shown on a filled card (0 when its star row is hidden).
int rewardCardStars(const RewardCardNodes& n);

struct PieceCellNodes {
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Controller* pinLevelState = nullptr;
    engine::ui::Controller* rareState = nullptr;
    engine::ui::Controller* typeState = nullptr;
    engine::ui::Text* labelLevel = nullptr;
};

// The cell's "CC_loaderIcon", "CC_labelLevel" and its controllers "pinLevelState", "rareState",
// "typeState" (each may be missing).
PieceCellNodes pieceCellNodes(engine::ui::Component* cell);
// Icon, quality frame, rarity and slot of challenge_equip_db row equipId, and "Lv" + level. False when
// the row is missing.
bool fillPieceCell(const PieceCellNodes& n, int equipId, int level);

class TaskManager;
// Adds the load of each named UI package not yet installed to a panel's preload.
void preloadPackages(TaskManager& task, std::initializer_list<const char*> packages);

struct EquipLevel;
// The bag's piece of that id, or null.
const EquipLevel* bagPiece(int onlyId);

// A cell that shows one piece of the bag by its id: icon, quality page, rarity, slot page (where the
// cell has one) and "Lv" + level.
class PieceCell : public CustomComponent {
  public:
    void getExportNodeNames() override;
    // False, with the cell left as it was, for an id not in the bag.
    bool setGameInfo(int id);
    void setPinLevelCtrl(int index);
    PieceCellNodes nodes() const { return {loaderIcon, pinLevelState, rareState, typeState, labelLevel}; }

    int onlyId = 0;
    engine::ui::Loader* loaderIcon = nullptr;
    engine::ui::Text* labelLevel = nullptr;
    engine::ui::Node* comSaoGuang = nullptr;
    engine::ui::Controller* pinLevelState = nullptr;
    engine::ui::Controller* rareState = nullptr;
    engine::ui::Controller* typeState = nullptr;
};
