// The challenge hero's equipment effects (each piece counted once), taking a piece off, and the golden
// immortal.
#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/SceneTweens.h"
#include "engine/tween/Tweens.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/IEventHander.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/data/db.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/ChallengeWeapons.h"
#include "modes/challenge/GameFollowerChallenge.h"
#include "modes/challenge/GamePlayerChallenge.h"
#include "modes/challenge/mgrChallengeGame.h"

using engine::SceneObject;

// Every handler captures the bare this pointer and is registered under this, so the registrations
// must be gone before the hero is.
void GamePlayerChallenge::registerEquipEvents() {
    using Bus = KVEventDispatcher;
    Bus::RegisterEvent(BASE_MSG::MSG_EQUIP_TO_ROLE_SUC_CHALLENGE, this, [this](const std::any&) {
        // The effects go in before the numbers are read again. Both numbers are assigned, not
        // added to, so whatever the run did to hpNum so far gives way to the base value.
        loadEquippedWeaponEff();
        // The new piece's hit points and attack count from now on; the shot power stays.
        hpNum = mgrChallengeGame::getBaseHpNum();
        refreshHpNum();
        atkNum = mgrChallengeGame::getBaseAtkNum();
    });
    Bus::RegisterEvent(BASE_MSG::MSG_UNEQUIP_FROM_ROLE_SUC_CHALLENGE, this, [this](const std::any& d) {
        // An event that carries no piece yields nullptr here and changes nothing.
        if (auto piece = eventValue<std::shared_ptr<EquipLevel>>(d, nullptr)) onUnequip(*piece);
    });
    Bus::RegisterEvent(BASE_MSG::MSG_RIGHT_WAY_BECOME_JIN_XIAN_CHALLENGE, this, [this](const std::any&) { becomeJinXian(); });
}

// Takes the weapon's level down and puts it up again, in that order, for the sake of the level
// event that comes with the add. Callers must run it once per piece, which appliedPiece_ sees to.
void GamePlayerChallenge::regrant(int weaponId) {
    mgrChallengeGame::reduceBulletLevel(weaponId);
    mgrChallengeGame::addBulletLevel(weaponId, false);
}

// Handles slot 2 and then slot 1, with appliedPiece_ mapping each slot to the id of the piece last
// applied there. With piece 17 in slot 2, the first call applies it and stores 17, and a second
// call finds 17 and skips it; a piece 18 in that slot would be applied.
void GamePlayerChallenge::loadEquippedWeaponEff() {
    // A piece already applied adds nothing again: no second rate bonus, no second level event.
    if (const EquipLevel* piece = mgrEquip::getEquippedByTypeId(2)) {
        const auto* e = db::get_challenge_equip_db(std::to_string(piece->equipId));
        auto it = appliedPiece_.find(2);
        // Without a table row nothing is recorded, so a later call tries the same piece again.
        if (e && (it == appliedPiece_.end() || it->second != piece->id)) {
            // Recorded before the effects run, so a call that arrives in the middle of them
            // already finds the piece applied.
            appliedPiece_[2] = piece->id;
            switch (e->type) {
                case 2:
                    if (e->bOwnTianLei) regrant(4);
                    if (e->addShootRateLevel > 0) {
                        bulletRateLevel += e->addShootRateLevel;
                        // The amount is kept beside the piece so that onUnequip subtracts exactly
                        // what was added: a bonus of 2 goes in as +2 and comes out as -2.
                        appliedRateBonus_[2] = e->addShootRateLevel;
                    }
                    if (e->bLeiBao) bLeiBao = true;
                    if (e->bLeiCloud) bLeiCloud = true;
                    break;
                case 3:
                    if (e->bOwnFollwer) regrant(3);
                    break;
                case 4:
                    if (e->bOwnBaGuaJing) regrant(2);
                    // Only 1 and 2 are taken over; with another value in the row the current
                    // setting stays.
                    if (e->baGuaJingPopShootNum == 1 || e->baGuaJingPopShootNum == 2)
                        baGuaJingPopShootNum = e->baGuaJingPopShootNum;
                    break;
                case 7:
                    if (e->bOwnFeiJian) regrant(5);
                    if (e->addFeijianNum > 0) {
                        // The count is set before the root is refreshed, so the new number is in
                        // place by then.
                        equipAddFeiJianNum = 2;
                        refreshFeiJianRoot();
                    }
                    if (e->bExtraFeijian) bExtraFeiJian = true;
                    if (e->bWanJianJue) bWanJianJue = true;
                    break;
                case 8:
                    if (e->bOwnYouMingZhu) regrant(6);
                    if (e->addYouMingZhuNum > 0) equipAddLightBallNum = 2;
                    if (e->bYouMingZhuBombEff) bYouMingZhuBombEff = true;
                    if (e->bDoubleYouMingZhu) bDoubleYouMingZhu = true;
                    break;
                default: break;
            }
        }
    }
    if (const EquipLevel* hat = mgrEquip::getEquippedByTypeId(1)) {
        const auto* e = db::get_challenge_equip_db(std::to_string(hat->equipId));
        auto it = appliedPiece_.find(1);
        if (e && (it == appliedPiece_.end() || it->second != hat->id)) {
            appliedPiece_[1] = hat->id;
            // A piece in slot 1 gives just this rate bonus, and only for type 6. Other types are
            // still recorded as applied.
            if (e->type == 6 && e->addShootRateLevel > 0) {
                bulletRateLevel += e->addShootRateLevel;
                appliedRateBonus_[1] = e->addShootRateLevel;
            }
        }
    }
}

// Undoes loadEquippedWeaponEff for one slot. The effects come off only if the id matches the
// applied one, while the hit points and attack count are read again in either case.
void GamePlayerChallenge::onUnequip(const EquipLevel& piece) {
    int slot = piece.equipType;
    auto applied = appliedPiece_.find(slot);
    const auto* e = db::get_challenge_equip_db(std::to_string(piece.equipId));
    // Only what this hero applied is taken back.
    if (e && applied != appliedPiece_.end() && applied->second == piece.id) {
        // With the entry gone, the same piece counts as new when it is put on again.
        appliedPiece_.erase(applied);
        auto bonus = appliedRateBonus_.find(slot);
        if (bonus != appliedRateBonus_.end()) {
            bulletRateLevel -= bonus->second;
            appliedRateBonus_.erase(bonus);
        }
        dropPiece(*e);
    }
    hpNum = mgrChallengeGame::getBaseHpNum();
    refreshHpNum();
    atkNum = mgrChallengeGame::getBaseAtkNum();
}
