#pragma once
// The part both challenge result screens share: the run's pickups and their one result.
#include <functional>
#include <vector>

#include "ui/base/PanelBase.h"

namespace engine::ui {
class List;
}  // namespace engine::ui

// What both result screens do with the run's pickups and their one result.
class ChallengeResultPanel : public PanelBase {
  public:
    ChallengeResultPanel() { bOpenAndCloseAnim = true; }
    // The run's pickups still in the bag (a piece sold or merged meanwhile is left out).
    std::vector<int> stageEquipList;

  protected:
    void fillGotEquipList(engine::ui::List* list);
    // One more level-1 piece of every listed piece still in the bag.
    void addPieceCopies();
    // True once per screen: the caller sends the result.
    bool takeResult();
    // The close callback once, then the animated close.
    void finish(const std::function<void()>& closeCb);

  private:
    bool resultTaken_ = false;
    bool finished_ = false;
};
