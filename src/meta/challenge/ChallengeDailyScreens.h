#pragma once
// The challenge mode's daily screens: the shop, the sign-in, the stage rewards and the daily
// challenge. registerChallengeDailyScreens installs their cells' creators and the lobby's openers.
void registerChallengeDailyScreens();

namespace ChallengeDailyScreens {
void openShop();
void openSign();
void openStageReward();
void openDailyChallenge();
}  // namespace ChallengeDailyScreens
