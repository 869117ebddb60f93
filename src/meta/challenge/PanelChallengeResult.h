#pragma once
// The two screens that end a challenge run: the win (run coins plus the stage's pass reward, doubled
// by a video) and the loss (retry with the run coins, doubled by a video); both list the pieces
// picked up in the run and hand exactly one result to the main screen.
#include "meta/challenge/CustomItemEquipResult.h"
#include "meta/challenge/PanelChallengeLoseGame.h"
#include "meta/challenge/PanelChallengeWinGame.h"
