#pragma once
// The sword flight's numbers of a stage of stage_db: the remote switch that plays its variant row of
// stage_b_db, the coins that make the full flight, and how long a flight with some coins lasts.
#include <string>

namespace StageLimit {

// b_stage_b is 1 and the stage is listed in stage_b_switchs.
bool usesVariant(const std::string& stageId);
// limitScore of the stage's row (the variant's when it plays); 0 without a row.
int limitScore(const std::string& stageId);
// min(coins / limit, 1) x 4.5 s; a missing limit counts as reached.
float flightSeconds(int coins, int limit);

}  // namespace StageLimit
