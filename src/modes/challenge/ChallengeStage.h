#pragma once
// The stage row a challenge run plays: the base row of challenge_stage_db, or its variant of
// challenge_stage_b_db when the remote switch lists the stage (never for a bonus row).
#include <string>
#include <vector>

struct ChallengeStage {
    std::string id;
    std::vector<std::string> smallRunNodeName;
    std::string prefabPreName;
    std::vector<float> obstacleHpRatioArr;
    int smallStagePointEventId = 0;
    bool bEasterEgg = false;
    bool found = false;

    // The stage being played: curStageId, or the bonus stage id (> 1000) of a bonus run.
    static std::string currentId();
    static ChallengeStage current();
    static ChallengeStage byId(const std::string& id);
    // The hit-point ratio of the segment at 1-based position pos; 1 past the list's end.
    float hpRatio(int pos) const;
};
