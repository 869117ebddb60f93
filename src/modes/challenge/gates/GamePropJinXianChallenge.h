#pragma once
// The golden-immortal gate of the right way: role points with no reward pick, and the hero becomes
// the golden immortal.
#include "modes/challenge/gates/ChallengeGate.h"

class GamePropJinXianChallenge : public GatePropChallenge {
  public:
    static constexpr const char* MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE = "MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE";
    int levelPoint = 1;

    // Shown only on the right way.
    void testUpdate(bool bVisible) override;

  protected:
    void act(GamePlayerChallenge& hero) override;
};
