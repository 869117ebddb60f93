#pragma once
// The arena's role-level bar: the challenge bar filled from the arena's role table and run state; it
// refreshes when the run takes the demon way.
#include "meta/challenge/CustomItemStageRoleLevel.h"

class CustomItemStageRoleLevelVedIdov : public CustomItemStageRoleLevel {
  public:
    static constexpr const char* URL = "ui://challengeMain/CustomItemStageRoleLevelVedIdov";

    std::string getSourceName() override { return URL; }
    void onCreate() override;
    void onMsgSelectedWayVedIdovChallenge(const std::any& e);

    // mgrChallengeVedIdovGame and challenge_mao_shan_role_level_up_atk_level_db.
    static RoleLevelState vedIdovState();

  protected:
    RoleLevelState roleLevelState() const override { return vedIdovState(); }
};
