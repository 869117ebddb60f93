#pragma once
// The gates and pads of a challenge road: attack, range, fire rate, coins, hit points, bullet power,
// role level and the golden-immortal gate of the right way. Each acts once on the challenge hero and
// hides; range and rate gates swap blue and red on the wrong way.
#include "modes/challenge/gates/GamePropAtkChallenge.h"
#include "modes/challenge/gates/GamePropBulletRangeChallenge.h"
#include "modes/challenge/gates/GamePropBulletRateChallenge.h"
#include "modes/challenge/gates/GamePropCoinChallenge.h"
#include "modes/challenge/gates/GamePropHpAddChallenge.h"
#include "modes/challenge/gates/GamePropJinXianChallenge.h"
#include "modes/challenge/gates/GamePropLevelChallenge.h"
#include "modes/challenge/gates/GamePropPowerAddChallenge.h"
#include "modes/challenge/gates/GameRoleLevelChallenge.h"
