/*
 * Collects the widgets of reward cards and piece cells into plain structs and fills them from
 * database rows. A caller gathers the nodes first and then passes the struct to the fill; a widget
 * missing from the layout is a null pointer, which the fills skip. PieceCell binds the same
 * widgets as members and hands them to the shared fill through nodes(), after looking its piece up
 * in the bag.
 */
#include "meta/challenge/ChallengeCards.h"

#include "engine/ui/Component.h"
#include "engine/ui/Controller.h"
#include "engine/ui/Group.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Package.h"
#include "engine/ui/Text.h"
#include "framework/core/TaskManager.h"
#include "framework/data/db.h"
#include "meta/challenge/mgrEquip.h"
#include "ui/base/ExportNode.h"

RewardCardNodes rewardCardNodes(engine::ui::Component* card, const std::string& prefix) {
    RewardCardNodes n;
    n.card = card;
    // A null card yields a struct of null pointers, which fillRewardCard and rewardCardStars both
    // accept.
    if (!card) return n;
    n.maxBulletBg = card->getChild(prefix + "maxBulletBg");
    n.normalBg = card->getChild(prefix + "normalBg");
    n.loaderName = card->getChildAs<engine::ui::Loader>(prefix + "loaderName");
    n.loaderIcon = card->getChildAs<engine::ui::Loader>(prefix + "loaderIcon");
    n.labelDesc = card->getChildAs<engine::ui::Text>(prefix + "labelDesc");
    n.starGroup = card->getChildAs<engine::ui::Group>(prefix + "starGroup");
    return n;
}

bool fillRewardCard(const RewardCardNodes& n, int rewardId) {
    const auto* r = db::get_challenge_reward_db(rewardId);
    // Cleared before the row is tested, so a reused card does not keep the images of its previous
    // reward when the id is unknown.
    if (n.loaderName) n.loaderName->setUrl("");
    if (n.loaderIcon) n.loaderIcon->setUrl("");
    if (!r) return false;
    if (n.loaderName) n.loaderName->setUrl(r->nameIcon);
    if (n.loaderIcon) n.loaderIcon->setUrl(r->icon);
    if (n.labelDesc) n.labelDesc->setText(r->desc);
    // Both backs and the star row are hidden first, because a reused card may still show those of
    // another reward.
    for (engine::ui::Node* node : {n.normalBg, n.maxBulletBg, static_cast<engine::ui::Node*>(n.starGroup)})
        if (node) node->setVisible(false);
    if (engine::ui::Node* bg = r->bMaxLevel ? n.maxBulletBg : n.normalBg) bg->setVisible(true);
    // Here the star row stays hidden, which rewardCardStars reads as 0 stars; the result is still
    // true because the row was found.
    if (!r->bStar || r->bMaxLevel || !n.starGroup || !n.card) return true;
    n.starGroup->setVisible(true);
    for (int k = 1; k <= 4; ++k) {
        // Level 3 shows star1 to star3 and nullStar4, so each place holds either a full or an
        // empty star.
        if (auto* s = n.card->getChild("star" + std::to_string(k))) s->setVisible(k <= r->level);
        if (auto* s = n.card->getChild("nullStar" + std::to_string(k))) s->setVisible(k > r->level);
    }
    return true;
}

// Reads the count back from what is visible instead of from the database, so fillRewardCard has to
// run first. A card filled at level 3 gives 1 + 1 + 1 + 0 = 3.
int rewardCardStars(const RewardCardNodes& n) {
    if (!n.card || !n.starGroup || !n.starGroup->visible()) return 0;
    int stars = 0;
    for (int k = 1; k <= 4; ++k)
        if (auto* s = n.card->getChild("star" + std::to_string(k))) stars += s->visible();
    return stars;
}

PieceCellNodes pieceCellNodes(engine::ui::Component* cell) {
    PieceCellNodes n;
    if (!cell) return n;
    n.loaderIcon = cell->getChildAs<engine::ui::Loader>("CC_loaderIcon");
    n.labelLevel = cell->getChildAs<engine::ui::Text>("CC_labelLevel");
    n.pinLevelState = cell->getController("pinLevelState");
    n.rareState = cell->getController("rareState");
    n.typeState = cell->getController("typeState");
    return n;
}

bool fillPieceCell(const PieceCellNodes& n, int equipId, int level) {
    const auto* row = db::get_challenge_equip_db(equipId);
    // Tested before the first widget is touched, so a missing row leaves the cell as it was.
    if (!row) return false;
    if (n.labelLevel) n.labelLevel->setText("Lv" + std::to_string(level));
    if (n.loaderIcon) n.loaderIcon->setUrl(row->itemIcon);
    // pinLevel and equipType count from 1 but controller pages from 0, so pinLevel 3 selects page
    // 2. rareType is used as the page directly.
    if (n.pinLevelState) n.pinLevelState->setSelectedIndex(row->pinLevel - 1);
    if (n.typeState) n.typeState->setSelectedIndex(row->equipType - 1);
    if (n.rareState) n.rareState->setSelectedIndex(row->rareType);
    return true;
}

// Package folder and file share one name: "base" becomes "Assets/Game/fgui/base/base".
void preloadPackages(TaskManager& task, std::initializer_list<const char*> packages) {
    for (const char* p : packages)
        if (!engine::ui::Package::getByName(p)) task.addFguiPackage(std::string("Assets/Game/fgui/") + p + "/" + p);
}

const EquipLevel* bagPiece(int onlyId) {
    // The dictionary is keyed by the id as decimal text. The returned pointer is borrowed from its
    // entry, so look the piece up again after the bag changes instead of keeping it.
    const EquipLevelPtr* p = mgrEquip::getEquipLevelDict().find(std::to_string(onlyId));
    return p && *p ? p->get() : nullptr;
}

void PieceCell::getExportNodeNames() {
    using C = PieceCell;
    bindExports(*this, *this, "CC_",
                {exportField(&C::loaderIcon, "loaderIcon"), exportField(&C::labelLevel, "labelLevel"),
                 exportField(&C::comSaoGuang, "comSaoGuang")});
    pinLevelState = getController("pinLevelState");
    rareState = getController("rareState");
    typeState = getController("typeState");
}

bool PieceCell::setGameInfo(int id) {
    const EquipLevel* piece = bagPiece(id);
    if (!piece) return false;
    // Stored only once the piece is found, so an id that is not in the bag keeps the previous
    // onlyId.
    onlyId = id;
    return fillPieceCell(nodes(), piece->equipId, piece->level);
}

// Takes the page index itself, counted from 0, where fillPieceCell converts from a pin level
// counted from 1.
void PieceCell::setPinLevelCtrl(int index) {
    if (pinLevelState) pinLevelState->setSelectedIndex(index);
}
