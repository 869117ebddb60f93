#pragma once
// The result dialog of a bonus stage: the challenge win or lose screen with the bonus flag, whose close
// ends the stage (closeCb). The host installs the opener; until the challenge result screens are
// wired, a PENDING stand-in closes the result itself one second later.
#include <functional>

class BonusResult {
  public:
    using Opener = std::function<void(bool bWin, int gotCoin, std::function<void()> closeCb)>;
    static void setOpener(Opener opener);
    static void open(bool bWin, int gotCoin, std::function<void()> closeCb);
    // The stand-in in use (no opener installed).
    static bool standIn();
};
