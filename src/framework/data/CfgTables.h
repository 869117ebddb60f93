/*
 * Holds the table layouts as macros that produce nothing until a caller supplies the inner macro.
 * GR_COLS_x(C) applies C to each column of table x, and GR_CFG_TABLES applies K, G or L to each
 * table, which fixes whether its JSON is an object of rows, an object of arrays or one array. A
 * new table needs both a column list and an entry there. Column names have to equal the JSON
 * member names letter for letter: a name absent from the data stays at zero with no log line.
 * Column order does not matter for reading but is the order cfgWriteRow writes.
 */
#pragma once
// The column lists of the 73 configuration tables, declared once. Each C(type, name) is one column; the
// row classes, their field tables, the loader and the accessors are all expanded from these lists.
// Types: int, float, bool, text, ints, floats, texts (see CfgField.h).

// clang-format off

// ---- framework, items, advertisements, normal mode
#define GR_COLS_adv_db(C) \
    C(text, advName) C(int, rewardItemId) C(int, rewardAmount) C(text, advId) C(text, advType) \
    C(int, defaultRate) C(text, rixaKey) C(int, rixaIndex) C(text, rixaCdKey) C(int, rixaCdIndex) \
    C(text, rixaCountKey) C(int, rixaCountIndex) C(bool, pauseSound) C(text, tag) C(text, desc)
// CfgLoader::processCfg copies these rows into adv_db by column name. Sharing the list gives each
// column a partner of the same type; with a list of its own, a column whose name or type differed
// would be dropped without a message. Keys must not repeat those of adv_db either, since such a
// row is logged and not merged.
#define GR_COLS_adv_banner_int_db(C) GR_COLS_adv_db(C)
// The key is viewName alone; index is an ordinary column and takes no part in the lookup. Both
// event ids are text here, so an unquoted number is refused.
#define GR_COLS_ad_banner_int_ui_db(C) \
    C(text, viewName) C(int, index) C(text, desc) C(text, bannerEventId) C(bool, bBannerOpened) \
    C(text, intEventId) C(bool, bInterOpened)
// The two OffsetY columns are int in spite of their b prefix: 12 and 12.0 both read as 12, while
// true or 12.5 is logged and leaves 0.
#define GR_COLS_jump_point_event_db(C) \
    C(text, viewName) C(int, index) C(text, desc) C(bool, bJumpSingle) C(bool, bJumpBanner) \
    C(int, bJumpBannerOffsetY) C(bool, bJumpLeft) C(int, bJumpLeftOffsetY)
// One row per viewName, as index is not part of the key.
#define GR_COLS_ui_statis_duration_db(C) C(text, viewName) C(int, index) C(text, desc)
// Same columns as ui_statis_duration_db but a separate list, so a column added to one does not
// reach the other.
#define GR_COLS_ui_statis_button_db(C) C(text, viewName) C(int, index) C(text, desc)
// Grouped: each panelName holds an array of rows, and a row is found by its position in that
// array. The index column is read as data and neither sorts nor places the row. pointEventId is
// int, unlike the text event ids of ad_banner_int_ui_db.
#define GR_COLS_view_method_call_point_event_db(C) \
    C(text, panelName) C(int, index) C(text, methodName) C(int, pointEventId) C(text, desc)
// dragNodeName, preEventId and finishEventId are lists although their names are singular. One
// entry must still be written as ["a"]; a bare "a" is refused and leaves the list empty. soundId
// is text but maskSoundId is int, so the two cannot share one JSON form.
#define GR_COLS_guide_db(C) \
    C(text, id) C(text, nextId) C(bool, bLastGuide) C(int, statisPoint) C(bool, bSave) C(bool, bForceGuide) \
    C(text, bindNodeName) C(texts, dragNodeName) C(texts, preEventId) C(texts, finishEventId) \
    C(int, nodeExtArena) C(text, tipContent) C(int, tipStyle) C(int, tipDelayTime) C(float, tipWidgetX) \
    C(float, tipWidgetY) C(int, maskType) C(text, soundId) C(text, startGuideEvent) \
    C(text, completeGuideEvent) C(int, maskSoundId) C(bool, bScene)
// length is int: a fraction such as 2.5 is refused and reads as 0, not rounded.
#define GR_COLS_sound_db(C) \
    C(text, id) C(text, name) C(int, type) C(text, fileName) C(bool, bStopAllEffect) C(int, length)
// The loader does not check how many numbers the three lists hold. A missing or refused list is
// empty, so code must test the size before it indexes. id is text while the skyId columns of the
// stage tables are int, so matching one with the other needs a conversion.
#define GR_COLS_sky_box_db(C) \
    C(text, id) C(text, matPath) C(floats, ambientSkyColorArr) C(floats, fogColor) C(floats, directionalLightColor)
// A missing count or price reads as 0 and cannot be told from a written 0. partList takes strings
// only: ["12", 13] is refused as a whole and leaves an empty list.
#define GR_COLS_item_db(C) \
    C(text, id) C(int, initCount) C(int, initCountByRixaIdx) C(text, name) C(text, icon) C(int, type) \
    C(int, quality) C(int, shopGid) C(text, switchId) C(bool, autoSell) C(text, sellItemId) C(int, sellPrice) \
    C(text, dropId) C(int, price) C(texts, partList) C(text, suitMask) C(text, suitImage) C(bool, hideMesh)
// The one plain list among the tables: it has no key, and rows are found by position. Its JSON
// must be an array. In [a, 5, b] the 5 is logged and becomes a zero row, so b keeps position 2.
#define GR_COLS_item_add_sub_statis_db(C) C(int, index) C(text, desc) C(bool, bAddItem)
// Keyed by itemId, so an item can have one row here. Both item ids are text, as item_db's id is.
#define GR_COLS_auto_increase_db(C) \
    C(text, itemId) C(text, maxCheckItemId) C(int, maxAmount) C(int, maxCheckRixaIdx) C(int, increaseCount) \
    C(int, increaseDelta) C(bool, dayUpdate)
// This list also defines stage_b_db, so an edit changes both tables. In the two prize lists [1,
// 2.0] reads as 1 and 2, but [1, 2.5] is refused whole and leaves the list empty.
#define GR_COLS_stage_db(C) \
    C(text, id) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) C(text, prefab) C(text, variantPath) \
    C(bool, bLoopStage) C(bool, bDiFuStage) C(bool, bNoBullet) C(text, noBulletTip) C(bool, bGhostWallStage) \
    C(int, skyId) C(int, passRewardCount) C(int, endCellWorth) C(text, enemyNameId) C(int, superGunPower) \
    C(int, eggRewardNum) C(int, limitScore) C(ints, freePrize) C(ints, adPrize)
// Shares the columns but not the data: the rows come from their own JSON member and fill their own
// table.
#define GR_COLS_stage_b_db(C) GR_COLS_stage_db(C)
// Fourteen of the twenty stage_db columns, with the same types. variantPath, bLoopStage,
// bDiFuStage, bGhostWallStage, freePrize and adPrize are absent, so code shared by both row types
// cannot use them, and the loader ignores them if the JSON has them.
#define GR_COLS_di_fu_stage_db(C) \
    C(text, id) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) C(text, prefab) C(bool, bNoBullet) \
    C(text, noBulletTip) C(int, skyId) C(int, passRewardCount) C(int, endCellWorth) C(text, enemyNameId) \
    C(int, superGunPower) C(int, eggRewardNum) C(int, limitScore)
#define GR_COLS_bullet_db(C) C(text, id) C(text, prefab) C(text, hitEffPrefab)
// basePower is whole here; the fractional factor, basePowerRatio, is a column of
// challenge_bullet_power_level_db.
#define GR_COLS_bullet_power_db(C) C(text, id) C(int, basePower) C(int, costCount)
#define GR_COLS_bullet_range_db(C) C(text, id) C(float, range)
// The column is baseRate, not rate as in bullet_rate_db, and costCount exists only here, so one
// accessor cannot serve both tables.
#define GR_COLS_bullet_rate_base_db(C) C(text, id) C(float, baseRate) C(int, costCount)
#define GR_COLS_bullet_rate_db(C) C(text, id) C(float, rate)
// bulletMaterials may be empty, when missing or refused, so check its size before taking an
// element.
#define GR_COLS_gun_db(C) C(text, id) C(int, gunLevel1) C(int, gunLevel2) C(ints, bulletMaterials)
// powerScale reads as 0 when missing, not 1, so a product with it becomes 0 unless the row states
// it.
#define GR_COLS_super_gun_db(C) \
    C(text, id) C(float, powerScale) C(int, rangeLevel) C(int, rateLevel) C(int, bulletNum)
#define GR_COLS_follower_db(C) C(text, id) C(text, prefabFollow)
#define GR_COLS_role_level_up_db(C) \
    C(text, id) C(text, name) C(text, prefab) C(text, roundEffPrefab) C(text, upgradeEffPrefab) C(int, point) \
    C(int, addPower)
#define GR_COLS_hit_item_db(C) C(text, id) C(text, prefab) C(int, deadUpPrefabIdx) C(text, name)
#define GR_COLS_help_npc_db(C) \
    C(text, id) C(text, name) C(text, rolePath) C(text, successEffectPath) C(int, effectValue) \
    C(text, fullProgressSoundId)
#define GR_COLS_stove_item_db(C) \
    C(text, id) C(text, name) C(text, tipWordPath) C(text, tipItemPath) C(bool, bSpecial) C(int, weight) \
    C(int, effectValue) C(text, rewardSoundId)
#define GR_COLS_end_name_db(C) C(text, id) C(text, name)
// ItemID and DropID start with a capital, and the member lookup is case-sensitive: "itemID" in the
// JSON names no column and is ignored without a message. The table is keyed, one row per id,
// unlike challenge_drop_db, which holds several rows under one id.
#define GR_COLS_drop_db(C) C(text, id) C(int, ItemID) C(text, desc) C(int, weight) C(int, DropID)
// type is text, matching the text key of goal_router_db; the type columns of item_db and quest_db
// are int.
#define GR_COLS_goal_db(C) \
    C(text, id) C(text, name) C(text, actionId) C(text, targetId) C(text, type) C(int, value) C(bool, bReset)
// Keyed by type, so each type has one router value. A missing router reads as 0, the same as a
// written 0.
#define GR_COLS_goal_router_db(C) C(text, type) C(int, router)
// The item id columns are int while item_db is keyed by text, so an id such as 12 must become "12"
// before a lookup there. dropId is already text, like the key of drop_db.
#define GR_COLS_pay_db(C) \
    C(text, id) C(text, icon) C(text, view) C(text, prefab) C(text, name) C(text, title) C(text, payCode) \
    C(int, order) C(int, gid) C(int, dialogStyle) C(text, desc1) C(text, desc2) C(int, firstCostItemId) \
    C(int, firstCostCount) C(int, costItemId) C(int, costCount) C(text, switchId) C(int, getItemId) \
    C(int, getCount) C(text, dropId) C(int, statistics)
// goals and unlockMd are lists of text, so numeric ids in them must be quoted. As in goal_db, the
// id is text, and a quest with no goals member simply gets an empty list.
#define GR_COLS_quest_db(C) \
    C(text, id) C(int, type) C(int, gid) C(int, order) C(text, switchId) C(text, icon) C(texts, goals) \
    C(int, completion) C(text, name) C(text, desc) C(text, guideId) C(text, guideParam) C(text, dropId) \
    C(text, sound) C(text, talkId) C(text, finishTalkId) C(text, advName) C(texts, unlockMd) C(int, statistics)
// The one table name without the _db ending. The JSON member and the AllDbType member are both
// spelled sub_rixa, so adding the ending here alone would leave the table missing.
#define GR_COLS_sub_rixa(C) C(text, subRixaKey) C(text, rixaKey) C(int, idx)
// configs is a single string that the loader passes on unsplit; a JSON array in its place is
// refused and leaves it empty.
#define GR_COLS_switch_db(C) \
    C(text, id) C(int, type) C(text, configs) C(int, delta) C(int, duration) C(int, count)

// ---- challenge, arena and bonus stages
#define GR_COLS_challenge_stage_db(C) \
    C(text, id) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) C(int, smallStagePointEventId) \
    C(int, rewardPointId) C(bool, bEasterEgg) C(text, prefab) C(text, prefabPreName) C(text, variantPath) \
    C(bool, bLoopStage) C(int, skyId) C(int, passRewardCount) C(int, superGunPower) C(int, limitScore) \
    C(ints, freePrize) C(ints, adPrize) C(floats, obstacleHpRatioArr) C(float, obstacleHpRatioEasterEgg) \
    C(int, normalDropId) C(int, smallBossDropId) C(ints, hitDeadDropCoin) \
    C(float, hitDeadDropCoinRatioEasterEgg) C(int, bossId) C(texts, smallRunNodeName) C(ints, equipRewardArr) \
    C(int, coinRewardCount) C(ints, saoDangCoinArr) C(ints, saoDangEquipArr) C(int, shopCoinCount)
// Written out in full, unlike stage_b_db, so an edit to challenge_stage_db does not carry over. It
// has 21 of those 30 columns; among the nine left out are rewardPointId, bEasterEgg, both
// EasterEgg ratios and the reward lists for equipment.
#define GR_COLS_challenge_stage_b_db(C) \
    C(text, id) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) C(int, smallStagePointEventId) \
    C(text, prefab) C(text, prefabPreName) C(text, variantPath) C(bool, bLoopStage) C(int, skyId) \
    C(int, passRewardCount) C(int, superGunPower) C(int, limitScore) C(ints, freePrize) C(ints, adPrize) \
    C(floats, obstacleHpRatioArr) C(int, normalDropId) C(int, smallBossDropId) C(ints, hitDeadDropCoin) \
    C(int, bossId) C(texts, smallRunNodeName)
// challenge_stage_db plus bVedIdov, but as a copy: a column meant for both tables has to be added
// in both places.
#define GR_COLS_challenge_mao_shan_stage_db(C) \
    C(text, id) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) C(int, smallStagePointEventId) \
    C(int, rewardPointId) C(bool, bEasterEgg) C(bool, bVedIdov) C(text, prefab) C(text, prefabPreName) \
    C(text, variantPath) C(bool, bLoopStage) C(int, skyId) C(int, passRewardCount) C(int, superGunPower) \
    C(int, limitScore) C(ints, freePrize) C(ints, adPrize) C(floats, obstacleHpRatioArr) \
    C(float, obstacleHpRatioEasterEgg) C(int, normalDropId) C(int, smallBossDropId) C(ints, hitDeadDropCoin) \
    C(float, hitDeadDropCoinRatioEasterEgg) C(int, bossId) C(texts, smallRunNodeName) C(ints, equipRewardArr) \
    C(int, coinRewardCount) C(ints, saoDangCoinArr) C(ints, saoDangEquipArr) C(int, shopCoinCount)
// The stage_db columns plus stageId and weight, again as a separate copy. The key is id, so
// several rows may carry the same stageId, and finding them takes a scan of the table.
#define GR_COLS_challenge_easter_egg_stage_db(C) \
    C(text, id) C(text, stageId) C(int, weight) C(int, hitInitAddScore) C(int, enemyScore) C(text, gunDbId) \
    C(text, prefab) C(text, variantPath) C(bool, bLoopStage) C(bool, bDiFuStage) C(bool, bNoBullet) \
    C(text, noBulletTip) C(bool, bGhostWallStage) C(int, skyId) C(int, passRewardCount) C(int, endCellWorth) \
    C(text, enemyNameId) C(int, superGunPower) C(int, eggRewardNum) C(int, limitScore) C(ints, freePrize) \
    C(ints, adPrize)
#define GR_COLS_challenge_bullet_db(C) \
    C(text, id) C(text, name) C(text, prefab) C(text, hitEffPrefab) C(int, maxLevel)
// Grouped by id with levels found by position, counted from 0. The loader does not sort by the
// level column or check it, so the order in the JSON decides: if the first row says level 1, that
// row is still at position 0.
#define GR_COLS_challenge_bullet_level_db(C) \
    C(text, id) C(int, level) C(text, name) C(text, prefab) C(text, extraFeiJianPrefab) \
    C(text, wanJianJuePrefab) C(text, leiBaoPrefab) C(text, leiCloudPrefab) C(text, followerBulletPrefab) \
    C(text, hitEffPrefab) C(bool, bLast) C(float, power) C(float, rate) C(float, range) C(int, number) \
    C(int, bulletNum) C(text, Des)
#define GR_COLS_challenge_bullet_power_db(C) C(text, id) C(int, basePower) C(int, costCount)
#define GR_COLS_challenge_bullet_power_level_db(C) C(text, id) C(float, basePowerRatio)
#define GR_COLS_challenge_bullet_range_db(C) C(text, id) C(float, range)
#define GR_COLS_challenge_bullet_rate_db(C) C(text, id) C(float, rate)
#define GR_COLS_challenge_role_atk_level_db(C) C(text, id) C(float, baseAtkRatio)
// Holds all the role_level_up_db columns and more. bWrongPrefabFilpY is spelled as the JSON member
// must be; changing the spelling here alone would make it read false in each row, with no log
// line.
#define GR_COLS_challenge_role_level_up_db(C) \
    C(text, id) C(text, name) C(text, prefab) C(text, challengePrefab) C(text, wrongWayPrefab) \
    C(float, wrongPrefabScale) C(bool, bWrongPrefabFilpY) C(text, roundEffPrefab) C(text, wrongRoundEffPrefab) \
    C(text, rightRoundEffPrefab) C(text, upgradeEffPrefab) C(text, wrongWayUpgradeEffPrefab) \
    C(text, rightWayGuaJianBgEff) C(int, point) C(int, addPower) C(int, addHp) C(int, addRoleAtkLevel) \
    C(text, levelNameIcon) C(text, modaoLevelNameIcon)
// Differs from challenge_role_level_up_db: it adds baseAtkRatio and has no prefab, addPower, addHp
// or addRoleAtkLevel, so code for both row types cannot rely on those.
#define GR_COLS_challenge_mao_shan_role_level_up_atk_level_db(C) \
    C(text, id) C(float, baseAtkRatio) C(text, name) C(int, point) C(text, challengePrefab) \
    C(text, wrongWayPrefab) C(float, wrongPrefabScale) C(bool, bWrongPrefabFilpY) C(text, roundEffPrefab) \
    C(text, wrongRoundEffPrefab) C(text, rightRoundEffPrefab) C(text, upgradeEffPrefab) \
    C(text, wrongWayUpgradeEffPrefab) C(text, rightWayGuaJianBgEff) C(text, levelNameIcon) \
    C(text, modaoLevelNameIcon)
// Has no challengePrefab and adds bulletId, weaponMoveAniName and two tamo prefabs. bulletId is
// text here but int in challenge_reward_db.
#define GR_COLS_challenge_easter_egg_role_level_up_db(C) \
    C(text, id) C(text, name) C(text, bulletId) C(text, prefab) C(text, tamoPrefab) C(text, wrongWayPrefab) \
    C(text, weaponMoveAniName) C(float, wrongPrefabScale) C(bool, bWrongPrefabFilpY) C(text, roundEffPrefab) \
    C(text, wrongRoundEffPrefab) C(text, rightRoundEffPrefab) C(text, tamoUpgradeEffPrefab) \
    C(text, upgradeEffPrefab) C(text, wrongWayUpgradeEffPrefab) C(text, rightWayGuaJianBgEff) C(int, point) \
    C(int, addPower) C(int, addHp) C(int, addRoleAtkLevel) C(text, levelNameIcon) C(text, modaoLevelNameIcon)
#define GR_COLS_challenge_easter_egg_bullet_db(C) \
    C(text, id) C(text, name) C(text, prefab) C(text, hitEffPrefab) C(text, tamoPrefab) C(text, tamoHitEffPrefab)
#define GR_COLS_challenge_easter_egg_follower_db(C) C(text, id) C(text, prefabFollow)
// With this many columns, a row may list just the members it sets, as the rest stay 0, false or
// empty. A ratio left out is therefore 0, which suits a value that is added but not one used
// directly as a factor.
#define GR_COLS_challenge_equip_db(C) \
    C(text, id) C(text, name) C(int, pinLevel) C(bool, bMaxPinLevel) C(int, type) C(int, bulletType) \
    C(int, rareType) C(text, desc) C(int, pointEventId) C(int, maxLevel) C(int, upgradeCostAdd) \
    C(int, upgradeCost) C(text, pinBgIcon) C(text, itemIcon) C(text, pinLevelIcon) C(text, nameIcon1) \
    C(text, nameIcon2) C(text, itemPrefab) C(int, equipType) C(float, baseAttrNum) C(float, baseAttrNum2) \
    C(float, baseAttrNum3) C(float, upgradeAddAttrNum) C(int, price) C(float, addAtkRatio) C(float, addHpRatio) \
    C(int, addBulletNum) C(bool, bLanFu) C(bool, bDivided) C(bool, bOwnTianLei) C(bool, bLeiBao) \
    C(int, addShootRateLevel) C(bool, bLeiCloud) C(bool, bOwnFollwer) C(bool, bFollowerPopShoot) \
    C(int, addFollowerBulletNum) C(float, followerHurtRatio) C(bool, bOwnBaGuaJing) C(int, baGuaJingPopShootNum) \
    C(float, reduceHurtRatio) C(float, addDropRatio) C(bool, bRevive) C(bool, bSelectReward) \
    C(bool, bExchangeReward) C(bool, bOwnFeiJian) C(int, addFeijianNum) C(bool, bExtraFeijian) \
    C(bool, bWanJianJue) C(bool, bOwnYouMingZhu) C(int, addYouMingZhuNum) C(bool, bYouMingZhuBombEff) \
    C(bool, bDoubleYouMingZhu) C(float, reduceAtkRatio) C(int, shopPrice)
#define GR_COLS_challenge_ad_got_equip_config_db(C) C(text, id) C(ints, equipIdArr)
// Also the layout of the shop and shop box drop tables, so an edit reaches all three. Each is
// grouped by id and found by position; the order column does not sort anything at load.
#define GR_COLS_challenge_drop_db(C) C(text, id) C(int, order) C(int, equipId) C(text, name) C(int, weight)
// dropId is int, but tables are keyed by text: drop 7 is the group "7".
#define GR_COLS_challenge_shop_db(C) C(text, id) C(text, name) C(int, dropId)
#define GR_COLS_challenge_shop_drop_db(C) GR_COLS_challenge_drop_db(C)
#define GR_COLS_challenge_shop_box_db(C) GR_COLS_challenge_shop_db(C)
#define GR_COLS_challenge_shop_box_drop_db(C) GR_COLS_challenge_drop_db(C)
#define GR_COLS_challenge_sign_db(C) \
    C(text, id) C(text, name) C(int, pointId) C(ints, equipRewardArr) C(int, coinRewardCount)
// addCount is int whatever bRate says, so a share such as 0.1 is refused and reads as 0.
#define GR_COLS_challenge_bless_db(C) \
    C(text, id) C(int, needAdCount) C(text, addName) C(int, addType) C(int, addCount) C(bool, bRate)
// Keyed by id alone although there is a level column, so each level of a reward needs an id of its
// own.
#define GR_COLS_challenge_reward_db(C) \
    C(text, id) C(text, name) C(text, desc) C(int, pointEventId) C(bool, bStar) C(bool, bRepeat) C(int, weight) \
    C(int, level) C(bool, bMaxLevel) C(int, bulletId) C(int, rewardType) C(int, rewardCount) C(text, nameIcon) \
    C(text, icon)
// hubBossScale is int, so 2 and 2.0 are accepted while 1.5 is refused and leaves 0.
#define GR_COLS_challenge_hit_item_db(C) \
    C(text, id) C(text, prefab) C(text, wrongWayPrefab) C(int, deadUpPrefabIdx) C(text, name) \
    C(text, faZhenEff) C(int, hubBossScale)
#define GR_COLS_challenge_mao_shan_boss_db(C) C(text, id) C(text, name) C(text, prefab)
#define GR_COLS_challenge_mao_shan_bullet_range_db(C) C(text, id) C(float, range)
#define GR_COLS_challenge_mao_shan_bullet_rate_db(C) C(text, id) C(float, rate)
#define GR_COLS_challenge_mao_shan_prop_skill_db(C) \
    C(text, id) C(int, type) C(text, name) C(text, desc) C(int, weight) C(int, threeToOneWeight) \
    C(int, addCount) C(text, sceneIcon) C(text, sceneDescIcon) C(text, uiIcon) C(text, uiNameIcon)
// A list inside a group: with rows holding [1, 2] and [3] under one id, position 1, element 0
// gives 3. Both the position and the element need a bounds check.
#define GR_COLS_challenge_mao_shan_trap_config_db(C) C(text, id) C(int, idx) C(ints, trapConfigArr)
#define GR_COLS_challenge_mao_shan_weapon_db(C) C(text, id) C(text, prefabFollow) C(text, bulletPrefab)
// range is int here but float in challenge_bullet_level_db, so 7.5 is valid there and refused
// here. This list serves four tables, each keyed by id with one row per level rather than grouped.
#define GR_COLS_challenge_bullet1_level_up_db(C) \
    C(text, id) C(text, levelName) C(text, prefab) C(text, hitEffPrefab) C(float, power) C(float, rate) \
    C(int, range) C(int, number) C(int, bulletNum) C(text, name) C(text, Des)
#define GR_COLS_challenge_bullet2_level_up_db(C) GR_COLS_challenge_bullet1_level_up_db(C)
#define GR_COLS_challenge_bullet3_level_up_db(C) GR_COLS_challenge_bullet1_level_up_db(C)
#define GR_COLS_challenge_bullet4_level_up_db(C) GR_COLS_challenge_bullet1_level_up_db(C)

// Every table in file order. K(table, key): keyed by the key column; G(table, key, index): groups of rows
// under the key, read by 0-based position; L(table): a plain list.
#define GR_CFG_TABLES(K, G, L) \
    K(adv_db, advName) K(adv_banner_int_db, advName) K(ad_banner_int_ui_db, viewName) \
    K(jump_point_event_db, viewName) K(ui_statis_duration_db, viewName) K(ui_statis_button_db, viewName) \
    G(view_method_call_point_event_db, panelName, index) K(guide_db, id) K(sound_db, id) K(sky_box_db, id) \
    K(item_db, id) L(item_add_sub_statis_db) K(auto_increase_db, itemId) K(stage_db, id) K(stage_b_db, id) \
    K(di_fu_stage_db, id) K(bullet_db, id) K(bullet_power_db, id) K(bullet_range_db, id) \
    K(bullet_rate_base_db, id) K(bullet_rate_db, id) K(gun_db, id) K(super_gun_db, id) K(follower_db, id) \
    K(role_level_up_db, id) K(hit_item_db, id) K(help_npc_db, id) K(stove_item_db, id) K(end_name_db, id) \
    K(drop_db, id) K(goal_db, id) K(goal_router_db, type) K(pay_db, id) K(quest_db, id) \
    K(sub_rixa, subRixaKey) K(switch_db, id) \
    K(challenge_stage_db, id) K(challenge_stage_b_db, id) K(challenge_mao_shan_stage_db, id) \
    K(challenge_easter_egg_stage_db, id) K(challenge_bullet_db, id) G(challenge_bullet_level_db, id, level) \
    K(challenge_bullet_power_db, id) K(challenge_bullet_power_level_db, id) K(challenge_bullet_range_db, id) \
    K(challenge_bullet_rate_db, id) K(challenge_role_atk_level_db, id) K(challenge_role_level_up_db, id) \
    K(challenge_mao_shan_role_level_up_atk_level_db, id) K(challenge_easter_egg_role_level_up_db, id) \
    K(challenge_easter_egg_bullet_db, id) K(challenge_easter_egg_follower_db, id) K(challenge_equip_db, id) \
    K(challenge_ad_got_equip_config_db, id) G(challenge_drop_db, id, order) K(challenge_shop_db, id) \
    G(challenge_shop_drop_db, id, order) K(challenge_shop_box_db, id) G(challenge_shop_box_drop_db, id, order) \
    K(challenge_sign_db, id) K(challenge_bless_db, id) K(challenge_reward_db, id) \
    K(challenge_hit_item_db, id) K(challenge_mao_shan_boss_db, id) K(challenge_mao_shan_bullet_range_db, id) \
    K(challenge_mao_shan_bullet_rate_db, id) K(challenge_mao_shan_prop_skill_db, id) \
    G(challenge_mao_shan_trap_config_db, id, idx) K(challenge_mao_shan_weapon_db, id) \
    K(challenge_bullet1_level_up_db, id) K(challenge_bullet2_level_up_db, id) \
    K(challenge_bullet3_level_up_db, id) K(challenge_bullet4_level_up_db, id)

// clang-format on
