#pragma once
// The challenge run's hurt boxes: numbers only, the enemies and the captive decide what they do.
// A skill node lies on the layer "PropNode"; the thunder, sword and revive boxes sit under the hero on
// the layer "Player" and an enemy entering or leaving one tells the hero at once.
#include "framework/core/BASE_MSG.h"
#include "modes/shared/HurtBox.h"

// An area weapon's damage node (kinds 1 to 5); a mirror pop shot's own node never starts another.
class GamePropNodeChallenge : public PropHurtBox {
  public:
    bool bBaGuaJingPopShoot = false;
};

// The hero's thunder box.
class GamePropNodeTianLei : public PropHurtBox {
  public:
    static constexpr const char* MSG_ENTER = BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_ENTER_CHALLENGE;
    static constexpr const char* MSG_EXIT = BASE_MSG::MSG_BULLET_TIAN_LEI_TRIGGER_EXIT_CHALLENGE;
};

// The hero's flying-sword box.
class GameFeiJianTriggerBox : public PropHurtBox {
  public:
    static constexpr const char* MSG_ENTER = BASE_MSG::MSG_FEI_JIAN_TRIGGER_ENTER_CHALLENGE;
    static constexpr const char* MSG_EXIT = BASE_MSG::MSG_FEI_JIAN_TRIGGER_EXIT_CHALLENGE;
};

// The hero's revive area: the enemies inside take the revive blast.
class GameReviveHurtBox : public HurtBox {
  public:
    static constexpr const char* MSG_ENTER = BASE_MSG::MSG_REVIVE_HURT_TRIGGER_ENTER_CHALLENGE;
    static constexpr const char* MSG_EXIT = BASE_MSG::MSG_REVIVE_HURT_TRIGGER_EXIT_CHALLENGE;
};

// A bell's pop-shot box; nothing reads it yet.
class GameLingDangPopShoot : public PropHurtBox {};
