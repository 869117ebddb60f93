#pragma once
// The result dialog of a bonus stage: the challenge win or lose screen with the bonus flag, whose close
// ends the stage (closeCb). The lobby's registerBonusResultScreens() installs the screens; without an
// opener (a test that installs none) the result closes itself one second later.
#include <functional>

class BonusResult {
  public:
    using Opener = std::function<void(bool bWin, int gotCoin, std::function<void()> closeCb)>;
    static void setOpener(Opener opener);
    static void open(bool bWin, int gotCoin, std::function<void()> closeCb);
};
