#!/usr/bin/env python3
"""Writes assets/Game/cfg/allCfgDb.json, the game's 73 configuration tables, and the sky materials
they name (assets/Game/res/sky).

The output is committed; run this after editing the tables here:
    python3 tools/cfggen/gen_cfg.py [--cfgcheck PATH]
It runs cfgcheck (the table rules' one home) on the tables and writes nothing when they break a rule.
With --check it writes nothing and fails when a committed file differs from what it would write, or when
a file under its folders is written by nothing and not listed in HAND_MADE.
Row ids of the normal stage tables are stable: stage templates are named after them.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "Game", "cfg", "allCfgDb.json")
# The challenge tables' images live in this UI package, which icon_package() writes from the tables.
ICONS = "ui://challengeEquipIcon/"
ICON_PKG = os.path.join(ROOT, "assets", "Game", "fgui", "challengeEquipIcon", "challengeEquipIcon.json")

PREFAB = "Assets/Game/res/prefab/"
FX = "Assets/Artist/effect/prefab/"


def keyed(rows, key="id"):
    return {r[key]: r for r in rows}


def grouped(rows, key="id"):
    out = {}
    for r in rows:
        out.setdefault(r[key], []).append(r)
    return out


T = {}

# ---------------------------------------------------------------- advertisements
VIDEO_POINTS = [
    # name, tag, pauseSound
    ("free_upgrade_power", "upgrade_power"),
    ("suc_result_multiple", "win_multiple"),
    ("free_energy", "free_energy"),
    ("infinite_energy", "infinite_energy"),
    ("super_gun", "super_gun"),
    ("free_upgrade_rate", "upgrade_rate"),
    ("free_add_coin", "free_coin"),
    ("ad_add_prize_count", "prize_count"),
    ("free_energy_challenge", "c_free_energy"),
    ("infinite_energy_challenge", "c_infinite_energy"),
    ("reward_change_challenge", "c_reward_change"),
    ("ad_revive_challenge", "c_revive"),
    ("suc_result_multiple_challenge", "c_win_multiple"),
    ("equip_sell_price_add_challenge", "c_sell_add"),
    ("ad_upgrade_equip_challenge", "c_upgrade_equip"),
    ("ad_get_all_reward_challenge", "c_all_reward"),
    ("lose_game_ad_get_double_challenge", "c_lose_double"),
    ("win_game_ad_get_double_challenge", "c_win_double"),
    ("ad_add_role_level_point_challenge", "c_role_point"),
    ("sao_dang_stage_challenge", "c_sweep"),
    ("ad_double_got_reward_challenge", "c_double_reward"),
]
# Points past the 21 entries of the video lists share their rate slots by kind.
EXTRA_VIDEO_POINTS = [
    ("ad_get_shop_equip_challenge", "c_shop_equip", 14),
    ("ad_refresh_shop_challenge", "c_shop_refresh", 14),
    ("ad_get_shop_box_equip_challenge", "c_shop_box", 14),
    ("ad_refresh_shop_box_challenge", "c_shop_box_refresh", 14),
    ("daily_challenge_ad_count_challenge", "c_daily", 19),
    ("ad_bless_challenge", "c_bless", 20),
    ("ad_got_equip_challenge", "c_got_equip", 20),
    ("ad_replace_prop_challenge", "c_replace_prop", 10),
    ("ad_get_all_prop_challenge", "c_all_prop", 15),
    ("ad_get_gun_challenge", "c_get_gun", 4),
]
COUNTED = {"daily_challenge_ad_count_challenge": 0}


def adv_row(name, adv_type, tag, rate_key, index, cd_key, cd_index, count_key, count_index, pause, desc):
    return {
        "advName": name, "rewardItemId": 0, "rewardAmount": 0, "advId": "unit_" + name,
        "advType": adv_type, "defaultRate": 100, "rixaKey": rate_key, "rixaIndex": index,
        "rixaCdKey": cd_key, "rixaCdIndex": cd_index, "rixaCountKey": count_key,
        "rixaCountIndex": count_index, "pauseSound": pause, "tag": tag, "desc": desc,
    }


adv = []
for i, (name, tag) in enumerate(VIDEO_POINTS):
    count_key = "ad_video_counts" if name in COUNTED else ""
    adv.append(adv_row(name, "video", tag, "ad_video_ratios", i, "ad_video_cds", i, count_key, i, True,
                       "rewarded video " + tag))
for name, tag, slot in EXTRA_VIDEO_POINTS:
    count_key = "ad_video_counts" if name in COUNTED else ""
    adv.append(adv_row(name, "video", tag, "ad_video_ratios", slot, "ad_video_cds", slot, count_key, slot, True,
                       "rewarded video " + tag))
T["adv_db"] = keyed(adv, "advName")

BANNER_VIEWS = ["PanelMain", "PanelGame", "PanelGetGold", "PanelLoseGame", "PanelSetting", "PanelChallengeMain",
                "PanelChallengeWinGame", "PanelChallengeLoseGame", "PanelEnergyInfinite", "PanelEgg"]
INTER_VIEWS = ["PanelGetGold", "PanelLoseGame", "PanelChallengeWinGame", "PanelChallengeLoseGame"]
bi = []
for i, view in enumerate(BANNER_VIEWS):
    bi.append(adv_row("banner_" + view, "banner", "banner_" + view, "ad_banner_ratios", i, "", 0, "", 0, False,
                      "banner of " + view))
for i, view in enumerate(INTER_VIEWS):
    bi.append(adv_row("inter_" + view, "interstitial", "inter_" + view, "ad_interstitial_ratios", i, "", 0, "", 0,
                      True, "interstitial of " + view))
T["adv_banner_int_db"] = keyed(bi, "advName")

ui_rows = []
for i, view in enumerate(BANNER_VIEWS):
    ui_rows.append({"viewName": view, "index": i + 1, "desc": view, "bannerEventId": "banner_" + view,
                    "bBannerOpened": True, "intEventId": ("inter_" + view) if view in INTER_VIEWS else "",
                    "bInterOpened": view in INTER_VIEWS})
T["ad_banner_int_ui_db"] = keyed(ui_rows, "viewName")

JUMP_VIEWS = ["PanelMain", "PanelGetGold", "PanelLoseGame", "PanelChallengeMain"]
T["jump_point_event_db"] = keyed([
    {"viewName": v, "index": i + 1, "desc": v, "bJumpSingle": True, "bJumpBanner": False, "bJumpBannerOffsetY": 0,
     "bJumpLeft": False, "bJumpLeftOffsetY": 0} for i, v in enumerate(JUMP_VIEWS)], "viewName")

STATIS_VIEWS = ["PanelMain", "PanelGame", "PanelGetGold", "PanelLoseGame", "PanelSetting", "PanelEgg",
                "PanelSuperGun", "PanelEnergyInfinite", "PanelChallengeMain", "PanelChallengeWinGame",
                "PanelChallengeLoseGame", "PanelChallengeBag", "PanelChallengeShop", "PanelChallengeSign"]
T["ui_statis_duration_db"] = keyed([
    {"viewName": v, "index": 10001 + i, "desc": v} for i, v in enumerate(STATIS_VIEWS)], "viewName")
T["ui_statis_button_db"] = keyed([
    {"viewName": v, "index": 11001 + i, "desc": v} for i, v in enumerate(STATIS_VIEWS[:4])], "viewName")
T["view_method_call_point_event_db"] = grouped([
    {"panelName": "PanelMain", "index": 0, "methodName": "onClickStart", "pointEventId": 12001, "desc": "start"},
    {"panelName": "PanelMain", "index": 1, "methodName": "onClickSetting", "pointEventId": 12002, "desc": "setting"},
    {"panelName": "PanelGame", "index": 0, "methodName": "onClickPower", "pointEventId": 12101, "desc": "power"},
], "panelName")

# ---------------------------------------------------------------- tutorial
T["guide_db"] = keyed([
    {"id": "100", "nextId": "101", "bLastGuide": False, "statisPoint": 20100, "bSave": True, "bForceGuide": True,
     "bindNodeName": "PanelGame.buttonPowerUpgrade", "dragNodeName": [], "preEventId": [],
     "finishEventId": ["PanelGame.clickButtonPowerUpgrade"], "nodeExtArena": 10,
     "tipContent": "点击升级火力，子弹更强！", "tipStyle": 1, "tipDelayTime": 0, "tipWidgetX": 0.5,
     "tipWidgetY": 0.62, "maskType": 1, "soundId": "10005", "startGuideEvent": "", "completeGuideEvent": "",
     "maskSoundId": 0, "bScene": False},
    {"id": "101", "nextId": "", "bLastGuide": True, "statisPoint": 20101, "bSave": True, "bForceGuide": False,
     "bindNodeName": "", "dragNodeName": [], "preEventId": [], "finishEventId": ["clickGuideMask"],
     "nodeExtArena": 0, "tipContent": "火力越高，击碎的柱子越多，点击任意处继续", "tipStyle": 1, "tipDelayTime": 0,
     "tipWidgetX": 0, "tipWidgetY": 0, "maskType": 0, "soundId": "", "startGuideEvent": "",
     "completeGuideEvent": "", "maskSoundId": 0, "bScene": False},
])

# ---------------------------------------------------------------- sounds
SOUNDS = [
    ("1", "bgm", 2, "bgm_main.wav"),
    ("2", "bgm_challenge", 2, "bgm_challenge.wav"),
    ("10001", "click", 1, "sfx_click.wav"),
    ("10002", "coin", 1, "sfx_coin.wav"),
    ("10003", "death", 1, "sfx_death.wav"),
    ("10004", "gate_pass", 1, "sfx_gate_pass.wav"),
    ("10005", "guide_tip", 1, "sfx_guide_tip.wav"),
    ("10006", "shoot", 1, "sfx_shoot.wav"),
    ("10007", "upgrade", 1, "sfx_upgrade.wav"),
    ("10008", "win", 1, "sfx_win.wav"),
    ("10009", "gun_level_up", 1, "sfx_gun_level_up.wav"),
    ("10010", "ball_death", 1, "sfx_ball_death.wav"),
    ("10011", "lose", 1, "sfx_lose.wav"),
    ("10012", "hit", 1, "sfx_hit.wav"),
    ("10013", "prize_box", 1, "sfx_prize_box.wav"),
    ("10014", "wheel", 1, "sfx_wheel.wav"),
    ("10015", "fly_coin", 1, "sfx_fly_coin.wav"),
    ("10016", "value_up", 1, "sfx_value_up.wav"),
    ("10017", "value_down", 1, "sfx_value_down.wav"),
    ("10018", "captive_free", 1, "sfx_captive_free.wav"),
    ("10019", "shield", 1, "sfx_shield.wav"),
    ("10020", "egg", 1, "sfx_egg.wav"),
    ("10021", "super_gun", 1, "sfx_super_gun.wav"),
    ("10022", "energy", 1, "sfx_energy.wav"),
    ("10023", "smoke", 1, "sfx_smoke.wav"),
    ("10024", "wheel_stop", 1, "sfx_wheel_stop.wav"),
    ("10025", "sword_fly", 1, "sfx_sword_fly.wav"),
    ("10026", "end_wall", 1, "sfx_end_wall.wav"),
    ("10040", "stage_start", 1, "sfx_stage_start.wav"),
    ("10041", "red_gate", 1, "sfx_red_gate.wav"),
    ("10042", "red_gate_combo", 1, "sfx_red_gate_combo.wav"),
    ("10043", "portal", 1, "sfx_portal.wav"),
    ("10044", "ghost_wall", 1, "sfx_ghost_wall.wav"),
    ("10045", "role_level_up", 1, "sfx_role_level_up.wav"),
    ("10048", "boss_appear", 1, "sfx_boss_appear.wav"),
    ("10052", "equip_drop", 1, "sfx_equip_drop.wav"),
    ("10053", "swords", 1, "sfx_swords.wav"),
    ("10054", "revive", 1, "sfx_revive.wav"),
    ("10055", "merge", 1, "sfx_merge.wav"),
    ("10056", "thunder", 1, "sfx_thunder.wav"),
    ("10057", "equip_upgrade", 1, "sfx_equip_upgrade.wav"),
    ("10058", "equip_got", 1, "sfx_equip_got.wav"),
    ("10059", "mirror", 1, "sfx_mirror.wav"),
    ("10060", "equip", 1, "sfx_equip.wav"),
    ("10061", "ball_level_up", 1, "sfx_ball_level_up.wav"),
    ("10062", "ball_gate", 1, "sfx_ball_gate.wav"),
    ("10063", "shot_a", 1, "sfx_shot_a.wav"),
    ("10064", "shot_b", 1, "sfx_shot_b.wav"),
    ("10065", "weapon_gate", 1, "sfx_weapon_gate.wav"),
    ("10066", "weapon_stage", 1, "sfx_weapon_stage.wav"),
]
T["sound_db"] = keyed([
    {"id": i, "name": n, "type": t, "fileName": f, "bStopAllEffect": False, "length": 0} for i, n, t, f in SOUNDS])

# ---------------------------------------------------------------- skies
SKIES = [
    # id, material, ambient, fog, light grey, sky top, sky horizon
    ("1", "day", [180, 210, 240], [170, 215, 250], [255], "#5BC0F8", "#D9EDFF"),
    ("2", "dusk", [220, 170, 140], [240, 180, 150], [230], "#F4845F", "#FFD6A5"),
    ("3", "night", [90, 100, 150], [60, 70, 120], [170], "#1D3557", "#457B9D"),
    ("4", "meadow", [170, 220, 170], [190, 235, 200], [250], "#8ECAE6", "#E9F5DB"),
    ("5", "desert", [230, 200, 150], [245, 220, 170], [255], "#F6BD60", "#F7EDE2"),
    ("6", "underworld", [110, 60, 80], [70, 20, 40], [140], "#3D2C5E", "#7B2D26"),
    ("7", "snow", [210, 225, 240], [230, 240, 250], [245], "#A8DADC", "#F1FAEE"),
]
SKY_DIR = "Assets/Game/res/sky/"
T["sky_box_db"] = keyed([
    {"id": i, "matPath": SKY_DIR + "sky_%s.grmat" % m, "ambientSkyColorArr": a, "fogColor": f,
     "directionalLightColor": l} for i, m, a, f, l, _, _ in SKIES])
# The sky materials themselves: the sky's gradient, written next to the tables.
SKY_MATERIALS = {SKY_DIR + "sky_%s.grmat" % m: {"skyTopColor": top, "skyHorizonColor": horizon}
                 for _, m, _, _, _, top, horizon in SKIES}

# ---------------------------------------------------------------- items
ITEMS = [
    # id, name, type, initCount, initCountByRixaIdx, icon
    ("1", "钻石", 1, 0, 0, "ui://base/icon_diamond"),
    ("2", "金币", 1, 200, 0, "ui://base/imagecoin"),
    ("3", "体力", 2, 0, 1, "ui://base/icon_energy"),
    ("4", "挑战币", 1, 100, 0, "ui://base/icon_coin_challenge"),
    ("5", "挑战体力", 2, 0, 2, "ui://base/icon_energy_challenge"),
    ("10", "火力等级", 3, 1, 0, "ui://base/icon_power"),
    ("11", "射速等级", 3, 1, 0, "ui://base/icon_rate"),
    ("12", "挑战火力等级", 3, 1, 0, "ui://base/icon_power"),
    ("13", "挑战射速等级", 3, 1, 0, "ui://base/icon_rate"),
    ("20", "扫荡次数", 4, 0, 3, "ui://base/icon_sweep"),
    ("30", "每日挑战次数", 4, 0, 4, "ui://base/icon_daily"),
    ("40", "今日观看视频次数", 4, 0, 0, "ui://base/icon_video"),
    ("50", "视频获得装备次数", 4, 3, 0, "ui://base/icon_equip"),
    ("51", "每日神器展示次数", 4, 0, 5, "ui://base/icon_weapon"),
]
T["item_db"] = keyed([
    {"id": i, "initCount": c, "initCountByRixaIdx": r, "name": n, "icon": icon, "type": t, "quality": 1,
     "shopGid": 0, "switchId": "", "autoSell": False, "sellItemId": "", "sellPrice": 0, "dropId": "", "price": 0,
     "partList": [], "suitMask": "", "suitImage": "", "hideMesh": False} for i, n, t, c, r, icon in ITEMS])

STATIS_REASONS = [("SHOP_BUY", False), ("TRY", True), ("LEVEL", True), ("ADV_GET", True), ("DEBUG", True),
                  ("AUTO_INCREASE", True), ("LEVEL_OVER", True), ("BULLET_POWER_UPGRADE", False),
                  ("PRIZE", True)]
T["item_add_sub_statis_db"] = [{"index": i, "desc": d, "bAddItem": b} for i, (d, b) in enumerate(STATIS_REASONS)]

T["auto_increase_db"] = keyed([
    {"itemId": "3", "maxCheckItemId": "", "maxAmount": 0, "maxCheckRixaIdx": 1, "increaseCount": 1,
     "increaseDelta": 300, "dayUpdate": True},
    {"itemId": "5", "maxCheckItemId": "", "maxAmount": 0, "maxCheckRixaIdx": 2, "increaseCount": 1,
     "increaseDelta": 300, "dayUpdate": True},
    {"itemId": "20", "maxCheckItemId": "", "maxAmount": 0, "maxCheckRixaIdx": 3, "increaseCount": 0,
     "increaseDelta": 86400, "dayUpdate": True},
    {"itemId": "30", "maxCheckItemId": "", "maxAmount": 0, "maxCheckRixaIdx": 4, "increaseCount": 0,
     "increaseDelta": 86400, "dayUpdate": True},
    {"itemId": "51", "maxCheckItemId": "", "maxAmount": 0, "maxCheckRixaIdx": 5, "increaseCount": 0,
     "increaseDelta": 86400, "dayUpdate": True},
    # The equipment gifts after a lost run: three a day, refilled at the first start of a day.
    {"itemId": "50", "maxCheckItemId": "", "maxAmount": 3, "maxCheckRixaIdx": 0, "increaseCount": 0,
     "increaseDelta": 86400, "dayUpdate": True},
], "itemId")

# ---------------------------------------------------------------- normal stages
STAGE_COUNT = 24
LOOP_FROM = 13  # stages 13..24 make up the loop cycle after the last stage
B_STAGES = [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14]
DIFU_STAGES = {6, 12, 18, 24}
GHOST_STAGES = {9, 15, 21}
STAGE_SKIES = [1, 4, 2, 5, 1, 3, 7, 4, 2, 5, 3, 7]


# A run is won when the coins it collects reach enemyScore; limitScore coins fill the stage bar. Stage
# templates hold roughly 2-3x enemyScore in coins and pillars.
def stage_row(n, variant):
    tier = (n - 1) // 4  # 0..5
    enemy = 10 + 4 * (n - 1) + (n // 2 if variant else 0)
    prize = 20 + 5 * n
    row = {
        "id": str(n),
        "hitInitAddScore": 2 * (n - 1) + (n // 3 if variant else 0),
        "enemyScore": enemy,
        "gunDbId": str(1 + min(tier, 3)),
        "prefab": PREFAB + "stage/stage%d%s.prefab" % (n, "_b" if variant else ""),
        "variantPath": "",
        "bLoopStage": n >= LOOP_FROM,
        "bDiFuStage": n in DIFU_STAGES,
        "bNoBullet": False,
        "noBulletTip": "",
        "bGhostWallStage": n in GHOST_STAGES,
        "skyId": STAGE_SKIES[(n - 1 + (3 if variant else 0)) % len(STAGE_SKIES)],
        "passRewardCount": 50 + 25 * n,
        "endCellWorth": 2 + n // 6,
        "enemyNameId": str(1 + (n - 1) % 12),
        "superGunPower": 40 + 10 * n,
        "eggRewardNum": 50 + 10 * n,
        "limitScore": 3 * enemy,
        "freePrize": [prize, prize + 10, prize + 20],
        "adPrize": [prize * 2, prize * 3, prize * 4],
    }
    return row


T["stage_db"] = keyed([stage_row(n, False) for n in range(1, STAGE_COUNT + 1)])
T["stage_b_db"] = keyed([stage_row(n, True) for n in B_STAGES])
T["di_fu_stage_db"] = keyed([{
    "id": "1", "hitInitAddScore": 10, "enemyScore": 60, "gunDbId": "4", "prefab": PREFAB + "stage/stage_difu.prefab",
    "bNoBullet": False, "noBulletTip": "", "skyId": 6, "passRewardCount": 500, "endCellWorth": 5,
    "enemyNameId": "13", "superGunPower": 300, "eggRewardNum": 300, "limitScore": 180}])

# ---------------------------------------------------------------- normal bullets and guns
# Bullet 1 is the hero's first bullet, 2 the one after the underworld, 4 the super gun's.
BULLETS = [("1", "bullet", 1), ("2", "bullet2", 2), ("3", "bullet2", 2), ("4", "bullet3", 3)]
T["bullet_db"] = keyed([
    {"id": i, "prefab": PREFAB + "map/%s.prefab" % m, "hitEffPrefab": FX + "fx_hit_%02d.prefab" % fx}
    for i, m, fx in BULLETS])
# Power level n: item "10" amount; cost grows a little faster than the stage rewards.
T["bullet_power_db"] = keyed([
    {"id": str(n), "basePower": 10 + 3 * (n - 1) + (n - 1) * (n - 1) // 10, "costCount": 0 if n == 1 else 60 + 40 * (n - 1)}
    for n in range(1, 61)])
T["bullet_range_db"] = keyed([{"id": str(n), "range": round(18 + 2.0 * (n - 1), 1)} for n in range(1, 11)])
T["bullet_rate_base_db"] = keyed([
    {"id": str(n), "baseRate": round(0.5 * (0.95 ** (n - 1)), 3), "costCount": 0 if n == 1 else 80 + 50 * (n - 1)}
    for n in range(1, 41)])
T["bullet_rate_db"] = keyed([{"id": str(n), "rate": round(max(0.4, 1.0 - 0.06 * (n - 1)), 2)} for n in range(1, 11)])
T["gun_db"] = keyed([
    {"id": "1", "gunLevel1": 15, "gunLevel2": 40, "bulletMaterials": [10, 25, 45]},
    {"id": "2", "gunLevel1": 20, "gunLevel2": 50, "bulletMaterials": [15, 35, 60]},
    {"id": "3", "gunLevel1": 25, "gunLevel2": 65, "bulletMaterials": [20, 45, 80]},
    {"id": "4", "gunLevel1": 30, "gunLevel2": 80, "bulletMaterials": [25, 55, 100]},
    {"id": "5", "gunLevel1": 20, "gunLevel2": 60, "bulletMaterials": [15, 40, 70]},
])
T["super_gun_db"] = keyed([{"id": "1", "powerScale": 2.0, "rangeLevel": 8, "rateLevel": 8, "bulletNum": 3}])
T["follower_db"] = keyed([
    {"id": str(i), "prefabFollow": PREFAB + "role/follower%d.prefab" % i} for i in (1, 2, 3)])
T["role_level_up_db"] = keyed([
    {"id": str(n), "name": "Lv%d" % n, "prefab": PREFAB + "role/daoshi/daoshi%02d.prefab" % (n + 1),
     "roundEffPrefab": "" if n == 0 else FX + "fx_role_round_%02d.prefab" % n,
     "upgradeEffPrefab": FX + "fx_role_upgrade.prefab", "point": [0, 10, 25, 45, 70, 100][n],
     "addPower": [1, 2, 3, 4, 5, 6][n]} for n in range(0, 6)])
T["hit_item_db"] = keyed([
    {"id": str(i), "prefab": PREFAB + "map/obstacleHit%d.prefab" % i, "deadUpPrefabIdx": 0,
     "name": n} for i, n in ((1, "柱子"), (2, "石柱"), (3, "金柱"), (4, "宝箱柱"))])
T["help_npc_db"] = keyed([
    {"id": "1", "name": "小道童", "rolePath": PREFAB + "role/npc/npc01.prefab",
     "successEffectPath": FX + "fx_npc_free.prefab", "effectValue": 1, "fullProgressSoundId": "10018"},
    {"id": "2", "name": "财神", "rolePath": PREFAB + "role/npc/npc02.prefab",
     "successEffectPath": FX + "fx_npc_coin.prefab", "effectValue": 100, "fullProgressSoundId": "10018"},
    {"id": "3", "name": "剑仙", "rolePath": PREFAB + "role/npc/npc03.prefab",
     "successEffectPath": FX + "fx_npc_rate.prefab", "effectValue": 2, "fullProgressSoundId": "10018"},
    {"id": "4", "name": "侠客", "rolePath": PREFAB + "role/npc/npc04.prefab",
     "successEffectPath": "", "effectValue": 1, "fullProgressSoundId": ""},
])
# The special row (the shield) is last, so positions among the others equal their own ids.
STOVE = [("1", "射速+1", "rate", 1, 20), ("2", "射程+1", "range", 1, 20), ("3", "子弹+1", "bullet", 1, 15),
         ("4", "射速+2", "rate", 2, 15), ("5", "射程+2", "range", 2, 15), ("6", "子弹+2", "bullet", 2, 15),
         ("7", "护盾", "shield", 1, 0)]
T["stove_item_db"] = keyed([
    {"id": i, "name": n, "tipWordPath": FX + "fx_word_stove_%s.prefab" % k,
     "tipItemPath": FX + "fx_item_stove_%s.prefab" % k, "bSpecial": i == "7", "weight": w, "effectValue": v,
     "rewardSoundId": "10019" if i == "7" else "10016"} for i, n, k, v, w in STOVE])
END_NAMES = ["山贼头目", "黑风怪", "白骨精", "牛魔王", "蜘蛛精", "狐狸精", "鲤鱼精", "黄袍怪", "金角大王",
             "银角大王", "红孩儿", "九头虫", "阎罗王"]
T["end_name_db"] = keyed([{"id": str(i + 1), "name": n} for i, n in enumerate(END_NAMES)])

# ---------------------------------------------------------------- tables without a reader
T["drop_db"] = keyed([{"id": "1", "ItemID": 2, "desc": "coins", "weight": 100, "DropID": 1}])
T["goal_db"] = keyed([{"id": "1", "name": "pass stage", "actionId": "pass", "targetId": "stage", "type": "stage",
                       "value": 1, "bReset": False}])
T["goal_router_db"] = keyed([{"type": "stage", "router": 1}], "type")
T["pay_db"] = keyed([{
    "id": "1", "icon": "", "view": "", "prefab": "", "name": "coin pack", "title": "", "payCode": "", "order": 1,
    "gid": 1, "dialogStyle": 0, "desc1": "", "desc2": "", "firstCostItemId": 0, "firstCostCount": 0,
    "costItemId": 1, "costCount": 10, "switchId": "", "getItemId": 2, "getCount": 1000, "dropId": "",
    "statistics": 0}])
T["quest_db"] = keyed([{
    "id": "1", "type": 1, "gid": 1, "order": 1, "switchId": "", "icon": "", "goals": ["1"], "completion": 1,
    "name": "first win", "desc": "", "guideId": "", "guideParam": "", "dropId": "", "sound": "", "talkId": "",
    "finishTalkId": "", "advName": "", "unlockMd": [], "statistics": 0}])
T["sub_rixa"] = keyed([{"subRixaKey": "video_main", "rixaKey": "ad_video_ratios", "idx": 0}], "subRixaKey")
T["switch_db"] = keyed([{"id": "1", "type": 1, "configs": "", "delta": 0, "duration": 0, "count": 0}])

# ---------------------------------------------------------------- challenge mode
CH_STAGES = 12
# First-quality ids of the equipment families (rows below).
EQ1 = [1001, 1005, 1009, 1013, 1017, 1021, 1025, 1029]
CH_PREFAB = PREFAB + "challenge/"
SEGMENTS = ["road_a", "road_b", "road_c", "road_boss"]


def ch_stage(sid, n, easter, variant=False):
    hp = [round(1.0 + 0.15 * n + 0.1 * k, 2) for k in range(len(SEGMENTS))]
    row = {
        "id": sid, "hitInitAddScore": 3 * n + (2 if variant else 0), "enemyScore": 0,
        "gunDbId": str(1 + min(n // 4, 3)), "smallStagePointEventId": 41000 + 10 * n,
        "rewardPointId": 42000 + n, "bEasterEgg": easter,
        "prefab": CH_PREFAB + "challenge_stage%s%s.prefab" % (sid, "_b" if variant else ""),
        "prefabPreName": CH_PREFAB + "segments/", "variantPath": "",
        "bLoopStage": (not easter) and n >= 9, "skyId": [1, 4, 2, 5, 3, 7][n % 6],
        "passRewardCount": 80 + 30 * n, "superGunPower": 60 + 12 * n, "limitScore": 0, "freePrize": [],
        "adPrize": [], "obstacleHpRatioArr": hp, "obstacleHpRatioEasterEgg": 0.8,
        "normalDropId": 1 + min(n // 4, 2), "smallBossDropId": 4, "hitDeadDropCoin": [1 + n // 3, 4 + n // 2],
        "hitDeadDropCoinRatioEasterEgg": 2.0, "bossId": 101 + n % 3, "smallRunNodeName": SEGMENTS,
        "equipRewardArr": [EQ1[n % len(EQ1)]], "coinRewardCount": 100 + 40 * n,
        "saoDangCoinArr": [60 + 20 * n, 100 + 30 * n], "saoDangEquipArr": [1, 3],
        "shopCoinCount": 200 + 50 * n,
    }
    return row


B_ONLY = ["id", "hitInitAddScore", "enemyScore", "gunDbId", "smallStagePointEventId", "prefab", "prefabPreName",
          "variantPath", "bLoopStage", "skyId", "passRewardCount", "superGunPower", "limitScore", "freePrize",
          "adPrize", "obstacleHpRatioArr", "normalDropId", "smallBossDropId", "hitDeadDropCoin", "bossId",
          "smallRunNodeName"]
ch_rows = [ch_stage(str(n), n, False) for n in range(1, CH_STAGES + 1)]
# The two bonus rows close the table; only they are bonus stages.
ch_rows += [ch_stage("1001", 6, True), ch_stage("1002", 10, True)]
ch_rows[-2]["bLoopStage"] = False
ch_rows[-1]["bLoopStage"] = False
T["challenge_stage_db"] = keyed(ch_rows)
T["challenge_stage_b_db"] = keyed([{k: ch_stage("1", 1, False, True)[k] for k in B_ONLY}])
mao = ch_stage("2001", 8, False)
mao["bVedIdov"] = True
mao["prefab"] = CH_PREFAB + "mao_shan_arena.prefab"
T["challenge_mao_shan_stage_db"] = keyed([mao])


def ee_stage(rid, stage_id, weight, prefab, sky, add_score, super_power):
    return {"id": rid, "stageId": stage_id, "weight": weight, "hitInitAddScore": add_score, "enemyScore": 0,
            "gunDbId": "5", "prefab": prefab, "variantPath": "", "bLoopStage": True, "bDiFuStage": False,
            "bNoBullet": False, "noBulletTip": "", "bGhostWallStage": False, "skyId": sky, "passRewardCount": 0,
            "endCellWorth": 0, "enemyNameId": "", "superGunPower": super_power, "eggRewardNum": 0,
            "limitScore": 0, "freePrize": [], "adPrize": []}


# Bonus stages: 1 the weapon stage, 2 the basketball stage; the draw may also pick the challenge-type
# bonus stages 1001 and 1002 through the rows that name them.
T["challenge_easter_egg_stage_db"] = keyed([
    ee_stage("1", "1", 40, PREFAB + "easteregg/easter_egg_weapon.prefab", 2, 8, 150),
    ee_stage("2", "2", 40, PREFAB + "easteregg/easter_egg_ball.prefab", 4, 5, 120),
    ee_stage("3", "1001", 10, CH_PREFAB + "challenge_stage1001.prefab", 1, 0, 0),
    ee_stage("4", "1002", 10, CH_PREFAB + "challenge_stage1002.prefab", 3, 0, 0),
])

# Weapon kinds: 1 talisman volley, 2 Bagua mirror, 3 soul bell, 4 heaven thunder, 5 flying swords, 6 orbs.
WEAPONS = [("1", "符箓", 5), ("2", "八卦镜", 5), ("3", "摄魂铃", 5), ("4", "天雷", 5), ("5", "飞剑", 5),
           ("6", "幽冥珠", 5)]
T["challenge_bullet_db"] = keyed([
    {"id": i, "name": n, "prefab": CH_PREFAB + "bullet/weapon%s.prefab" % i,
     "hitEffPrefab": FX + "fx_hit_weapon%s.prefab" % i, "maxLevel": m} for i, n, m in WEAPONS])
# Weapons 2 to 6: the mirror beam, the ghost, the strike, (swords come from the hero), the orb; and their
# interval (s; the orbs' turn), range (beam length, box reach, flight) and power factor at level 1. The
# talisman volley fires every 0.3 s and flies 18 units: with the gates it clears the first two challenge
# stages.
WEAPON_PREFABS = {"2": "baguajing_beam", "3": "gui_follower", "4": "tianlei", "5": "feijian_extra", "6": "youmingzhu"}
WEAPON_TUNING = {"1": (0.3, 18.0, 1.0), "2": (1.6, 12.0, 0.8), "3": (0.6, 16.0, 0.6), "4": (1.2, 14.0, 1.5),
                 "5": (1.0, 20.0, 1.2), "6": (2.0, 1.0, 0.5)}
TALISMAN_INTERVAL = {"1": WEAPON_TUNING["1"][0]}
TALISMAN_RANGE = {"1": WEAPON_TUNING["1"][1]}
lvl_rows = []
for i, n, m in WEAPONS:
    # Entry L of a group is level L; level 0 (not owned) has its own entry.
    for lv in range(0, m + 1):
        lvl_rows.append({
            "id": i, "level": lv, "name": "%s Lv%d" % (n, lv),
            "prefab": CH_PREFAB + ("bullet/weapon%s_lv%d.prefab" % (i, max(lv, 1)) if i == "1"
                                   else "bullet/%s.prefab" % WEAPON_PREFABS[i]),
            "extraFeiJianPrefab": CH_PREFAB + "bullet/feijian_extra.prefab",
            "wanJianJuePrefab": CH_PREFAB + "bullet/wanjianjue.prefab",
            "leiBaoPrefab": CH_PREFAB + "bullet/leibao.prefab", "leiCloudPrefab": CH_PREFAB + "bullet/leicloud.prefab",
            "followerBulletPrefab": CH_PREFAB + "bullet/gui_bullet.prefab",
            "hitEffPrefab": FX + "fx_hit_weapon%s.prefab" % i, "bLast": lv == m,
            "power": round(WEAPON_TUNING[i][2] * (1.0 + 0.25 * max(lv - 1, 0)), 3),
            "rate": round(WEAPON_TUNING[i][0] * (1.0 - 0.08 * max(lv - 1, 0)), 3),
            "range": round(WEAPON_TUNING[i][1] * (1.0 + 0.1 * max(lv - 1, 0)), 2), "number": lv,
            "bulletNum": 1 + max(lv - 1, 0) // 2,
            "Des": "%s 第%d级" % (n, lv)})
T["challenge_bullet_level_db"] = grouped(lvl_rows)
T["challenge_bullet_power_db"] = keyed([
    {"id": str(n), "basePower": 20 + 5 * (n - 1), "costCount": 0} for n in range(1, 31)])
T["challenge_bullet_power_level_db"] = keyed([
    {"id": str(n), "basePowerRatio": round(1.0 + 0.1 * (n - 1), 2)} for n in range(1, 31)])
T["challenge_bullet_range_db"] = keyed([{"id": str(n), "range": round(1.0 + 0.08 * (n - 1), 2)} for n in range(1, 11)])
T["challenge_bullet_rate_db"] = keyed([
    {"id": str(n), "rate": round(max(0.45, 1.0 - 0.06 * (n - 1)), 2)} for n in range(1, 11)])
# Keyed from "1": the row count is the top attack level.
T["challenge_role_atk_level_db"] = keyed([
    {"id": str(n), "baseAtkRatio": round(1.0 + 0.12 * n, 2)} for n in range(1, 22)])


def role_cols(n, prefix):
    return {
        "challengePrefab": PREFAB + "role/%s/hero%02d.prefab" % (prefix, n + 1),
        "wrongWayPrefab": PREFAB + "role/%s/hero_mo%02d.prefab" % (prefix, n + 1),
        "wrongPrefabScale": 1.0 + 0.05 * n, "bWrongPrefabFilpY": False,
        "roundEffPrefab": "" if n == 0 else FX + "fx_role_round_%02d.prefab" % n,
        "wrongRoundEffPrefab": FX + "fx_role_round_mo.prefab", "rightRoundEffPrefab": FX + "fx_role_round_dao.prefab",
        "upgradeEffPrefab": FX + "fx_role_upgrade.prefab", "wrongWayUpgradeEffPrefab": FX + "fx_role_upgrade_mo.prefab",
        "rightWayGuaJianBgEff": "" if n < 3 else FX + "fx_guajian_bg.prefab",
        "levelNameIcon": ICONS + "level_name_%d" % n, "modaoLevelNameIcon": ICONS + "level_name_mo_%d" % n,
    }


ROLE_POINTS = [0, 8, 20, 36, 56, 80, 110, 145]
T["challenge_role_level_up_db"] = keyed([dict(
    {"id": str(n), "name": "境界%d" % n, "prefab": ""}, **role_cols(n, "challenge"),
    point=ROLE_POINTS[n], addPower=2 + n, addHp=20 * n, addRoleAtkLevel=1 if n > 0 else 0) for n in range(0, 8)])
T["challenge_mao_shan_role_level_up_atk_level_db"] = keyed([dict(
    {"id": str(n), "baseAtkRatio": round(1.0 + 0.15 * n, 2), "name": "境界%d" % n, "point": ROLE_POINTS[n]},
    **role_cols(n, "maoshan")) for n in range(0, 8)])
T["challenge_easter_egg_role_level_up_db"] = keyed([{
    "id": str(n), "name": "Lv%d" % n, "bulletId": str(1 + min(n // 2, 2)),
    "prefab": PREFAB + "role/easteregg/hero%02d.prefab" % (n + 1),
    "tamoPrefab": PREFAB + "role/easteregg/tamo%02d.prefab" % (n + 1), "wrongWayPrefab": "",
    "weaponMoveAniName": "move", "wrongPrefabScale": 1.0, "bWrongPrefabFilpY": False, "roundEffPrefab": "",
    "wrongRoundEffPrefab": "", "rightRoundEffPrefab": "", "tamoUpgradeEffPrefab": FX + "fx_tamo_upgrade.prefab",
    "upgradeEffPrefab": FX + "fx_role_upgrade.prefab", "wrongWayUpgradeEffPrefab": "", "rightWayGuaJianBgEff": "",
    "point": [0, 10, 25, 45, 70, 100][n], "addPower": 2 + n, "addHp": 0, "addRoleAtkLevel": 0, "levelNameIcon": "",
    "modaoLevelNameIcon": ""} for n in range(0, 6)])
T["challenge_easter_egg_bullet_db"] = keyed([{
    "id": str(i), "name": "bullet%d" % i, "prefab": PREFAB + "easteregg/bullet%d.prefab" % i,
    "hitEffPrefab": FX + "fx_hit_%02d.prefab" % i, "tamoPrefab": PREFAB + "easteregg/ball%d.prefab" % i,
    "tamoHitEffPrefab": FX + "fx_ball_hit.prefab"} for i in (1, 2, 3)])
T["challenge_easter_egg_follower_db"] = keyed([
    {"id": str(i), "prefabFollow": PREFAB + "role/easteregg/follower%d.prefab" % i} for i in (1, 2, 3)])

# Equipment: families of four consecutive ids, qualities 1 to 4 (a merge of e gives e + 1);
# slot 1 hat, 2 weapon, 3 cloth. The weapon families follow the weapon kinds of their type.
EQUIPS = [
    # base id, name, slot, type, bulletType (weapon kind), kind columns
    (1001, "灵符剑", 2, 1, 1, {"bLanFu": True, "bDivided": True}),
    (1005, "天雷符", 2, 2, 4, {"bOwnTianLei": True, "bLeiCloud": True}),
    (1009, "摄魂铃", 2, 3, 3, {"bOwnFollwer": True, "bFollowerPopShoot": True, "addFollowerBulletNum": 1,
                            "followerHurtRatio": 1.2}),
    (1013, "八卦镜", 2, 4, 2, {"bOwnBaGuaJing": True}),
    (1017, "青锋剑", 2, 7, 5, {"bOwnFeiJian": True, "addFeijianNum": 1}),
    (1021, "幽冥珠", 2, 8, 6, {"bOwnYouMingZhu": True, "addYouMingZhuNum": 2, "bYouMingZhuBombEff": True}),
    (1025, "紫金冠", 1, 6, 0, {}),
    (1029, "护身道袍", 3, 5, 0, {"bRevive": True, "addDropRatio": 1.3, "reduceHurtRatio": 0.8}),
]
EQUIP_BOOL = ["bLanFu", "bDivided", "bOwnTianLei", "bLeiBao", "bLeiCloud", "bOwnFollwer", "bFollowerPopShoot",
              "bOwnBaGuaJing", "bRevive", "bSelectReward", "bExchangeReward", "bOwnFeiJian", "bExtraFeijian",
              "bWanJianJue", "bOwnYouMingZhu", "bYouMingZhuBombEff", "bDoubleYouMingZhu"]
equip_rows = []
for base, name, slot, kind, bullet, extra in EQUIPS:
    for pin in range(1, 5):
        eid = base + pin - 1
        row = {
            "id": str(eid), "name": name if pin == 1 else "%s+%d" % (name, pin - 1), "pinLevel": pin,
            "bMaxPinLevel": pin == 4, "type": kind, "bulletType": bullet, "rareType": pin,
            "desc": "%s，品质%d" % (name, pin), "pointEventId": 60000 + (eid - 1000) * 100, "maxLevel": 10 * pin,
            "upgradeCostAdd": 20 * pin, "upgradeCost": 50 * pin, "pinBgIcon": ICONS + "pin_bg_%d" % pin,
            "itemIcon": ICONS + "equip_%d" % base, "pinLevelIcon": ICONS + "pin_%d" % pin,
            "nameIcon1": ICONS + "equip_name_%d" % base, "nameIcon2": ICONS + "equip_name2_%d" % base,
            "itemPrefab": CH_PREFAB + "equip/equip%d.prefab" % base, "equipType": slot,
            "baseAttrNum": 10.0 * pin if slot == 2 else 0.0, "baseAttrNum2": 50.0 * pin if slot == 3 else 0.0,
            "baseAttrNum3": round(0.05 * pin, 2) if slot == 1 else 0.0,
            "upgradeAddAttrNum": (0.01 * pin if slot == 1 else 2.0 * pin if slot == 2 else 10.0 * pin),
            "price": 30 * pin,
            "addAtkRatio": round(0.05 * pin, 2) if slot != 3 else 0.0,
            "addHpRatio": round(0.05 * pin, 2) if slot == 3 else 0.0,
            "addBulletNum": 1 if kind == 1 and pin >= 3 else 0,
            "addShootRateLevel": (1 if pin >= 2 else 0) if kind in (2, 6) else 0,
            "addFollowerBulletNum": 0, "followerHurtRatio": 0.0,
            "baGuaJingPopShootNum": (1 if pin <= 2 else 2) if kind == 4 else 0, "reduceHurtRatio": 0.0,
            "addDropRatio": 0.0, "addFeijianNum": 0, "addYouMingZhuNum": 0, "reduceAtkRatio": 0.0,
            "shopPrice": 120 * pin,
        }
        for b in EQUIP_BOOL:
            row[b] = False
        row.update(extra)
        if slot == 1 and pin >= 3:
            row["bSelectReward"] = True
        if slot == 1 and pin == 4:
            row["bExchangeReward"] = True
        if pin == 4:
            if kind == 2:
                row["bLeiBao"] = True
            if kind == 8:
                row["bDoubleYouMingZhu"] = True
            if kind == 7:
                row["bExtraFeijian"] = True
                row["bWanJianJue"] = True
        equip_rows.append(row)
T["challenge_equip_db"] = keyed(equip_rows)
EQ2 = [e + 1 for e in EQ1]
EQ3 = [e + 2 for e in EQ1]
NE = len(EQ1)
T["challenge_ad_got_equip_config_db"] = keyed([{"id": "1", "equipIdArr": EQ2}])


def drops(group, ids, weights, none_weight):
    rows = [{"id": str(group), "order": 1, "equipId": 0, "name": "none", "weight": none_weight}]
    for k, (e, w) in enumerate(zip(ids, weights)):
        rows.append({"id": str(group), "order": k + 2, "equipId": e, "name": "equip%d" % e, "weight": w})
    return rows


T["challenge_drop_db"] = grouped(
    drops(1, EQ1, [10] * NE, 300) + drops(2, EQ1 + EQ2, [10] * NE + [4] * NE, 300)
    + drops(3, EQ2 + EQ3, [8] * NE + [3] * NE, 300) + drops(4, EQ2 + EQ3, [20] * NE + [8] * NE, 40))
# Slot "1" of the daily shop is the coin offer; slots "2" and "3" draw equipment.
T["challenge_shop_db"] = keyed([{"id": str(i), "name": "slot%d" % i, "dropId": g} for i, g in
                                ((1, 1), (2, 2), (3, 3))])


def shop_drops(group, ids, weights):
    return [{"id": str(group), "order": k + 1, "equipId": e, "name": "equip%d" % e, "weight": w}
            for k, (e, w) in enumerate(zip(ids, weights))]


T["challenge_shop_drop_db"] = grouped(shop_drops(1, EQ1, [10] * NE) + shop_drops(2, EQ1 + EQ2, [8] * NE + [4] * NE)
                                      + shop_drops(3, EQ2 + EQ3, [8] * NE + [2] * NE))
T["challenge_shop_box_db"] = keyed([{"id": "1", "name": "普通宝箱", "dropId": 1}, {"id": "2", "name": "高级宝箱", "dropId": 2}])
T["challenge_shop_box_drop_db"] = grouped(shop_drops(1, EQ1 + EQ2, [10] * NE + [3] * NE)
                                          + shop_drops(2, EQ2 + EQ3, [8] * NE + [4] * NE))
T["challenge_sign_db"] = keyed([
    {"id": str(d), "name": "第%d天" % d, "pointId": 44000 + d,
     "equipRewardArr": [EQ1[d - 1]] if d <= 6 else [EQ3[0]], "coinRewardCount": 100 * d} for d in range(1, 8)])
# Blessing i needs i videos (the run takes row i after i videos); the cell appends "+amount".
# Row "10" is the daily free revive.
BLESS = [(1, "生命", 1, 50, False), (2, "攻击", 2, 5, False), (3, "射程", 3, 5, True), (4, "射速", 4, 5, True),
         (5, "生命", 1, 10, True), (6, "攻击", 2, 10, True), (7, "射程", 3, 10, True), (8, "射速", 4, 10, True),
         (9, "攻击", 2, 20, True), (10, "复活", 5, 1, False)]
T["challenge_bless_db"] = keyed([
    {"id": str(i), "needAdCount": i, "addName": n, "addType": t, "addCount": c, "bRate": r}
    for i, n, t, c, r in BLESS])
rewards = []
rid = 1
for kind, name, count, weight in ((1, "生命+100", 100, 30), (2, "攻击等级+1", 1, 25), (3, "境界点+5", 5, 25),
                                  (5, "恢复生命", 50, 20), (6, "子弹+1", 1, 15), (7, "火力+1", 1, 20),
                                  (8, "射速+1", 1, 20)):
    rewards.append({"id": str(rid), "name": name, "desc": name, "pointEventId": 45000 + rid, "bStar": False,
                    "bRepeat": True, "weight": weight, "level": 0, "bMaxLevel": False, "bulletId": 0,
                    "rewardType": kind, "rewardCount": count, "nameIcon": ICONS + "reward_name_%d" % rid,
                    "icon": ICONS + "reward_%d" % kind})
    rid += 1
for i, n, m in WEAPONS:
    for lv in range(1, m + 1):
        rewards.append({"id": str(rid), "name": "%s Lv%d" % (n, lv), "desc": "%s升到%d级" % (n, lv),
                        "pointEventId": 45000 + rid, "bStar": lv >= 3, "bRepeat": False, "weight": 20,
                        "level": lv, "bMaxLevel": lv == m, "bulletId": int(i), "rewardType": 4, "rewardCount": 1,
                        "nameIcon": ICONS + "reward_name_w%s" % i, "icon": ICONS + "weapon_%s" % i})
        rid += 1
T["challenge_reward_db"] = keyed(rewards)
T["challenge_hit_item_db"] = keyed(
    [{"id": str(i), "prefab": CH_PREFAB + "obstacle/obstacle%d.prefab" % i,
      "wrongWayPrefab": CH_PREFAB + "obstacle/obstacle%d_mo.prefab" % i, "deadUpPrefabIdx": 0, "name": "obstacle",
      "faZhenEff": "", "hubBossScale": 1} for i in (1, 2, 3)]
    + [{"id": str(i), "prefab": CH_PREFAB + "boss/boss%d.prefab" % i,
        "wrongWayPrefab": CH_PREFAB + "boss/boss%d_mo.prefab" % i, "deadUpPrefabIdx": 0, "name": "boss",
        # The lobby's preview: a boss figure about 3 units tall shows some 300 design pixels high.
        "faZhenEff": "", "hubBossScale": 100} for i in (101, 102, 103)])
T["challenge_mao_shan_boss_db"] = keyed([
    {"id": str(i), "name": "boss%d" % i, "prefab": CH_PREFAB + "boss/mao_shan_boss%d.prefab" % i} for i in (1, 2, 3)])
# The arena's lanes are 90 long: the talisman reaches 60 at first and the far end at the top range level,
# firing every 0.2 s down to 0.11 s. The arena multiplies these by weapon 1's own factors, so they are
# divided by the talisman's tuning above.
T["challenge_mao_shan_bullet_range_db"] = keyed([
    {"id": str(n), "range": round((60 + 3 * (n - 1)) / TALISMAN_RANGE["1"], 3)} for n in range(1, 11)])
T["challenge_mao_shan_bullet_rate_db"] = keyed([
    {"id": str(n), "rate": round((0.2 - 0.01 * (n - 1)) / TALISMAN_INTERVAL["1"], 3)} for n in range(1, 11)])
# Skills: type 1 raises the weapon named by addCount (1-6); 2 item "12"; 3 the main shot's power;
# 4 fire rate; 5 range; 6 role points.
ARENA_PICS = "Assets/Game/res/ui/challenge/vedIdov/"
SKILLS = [(1, 1, "符箓精进", "符箓升一级", 16, 10, 1), (2, 1, "八卦镜", "八卦镜升一级", 6, 6, 2),
          (3, 1, "摄魂铃", "摄魂铃升一级", 6, 6, 3), (4, 1, "天雷术", "天雷术升一级", 6, 6, 4),
          (5, 1, "飞剑", "飞剑升一级", 6, 6, 5), (6, 1, "幽冥珠", "幽冥珠升一级", 6, 6, 6),
          (7, 2, "火力提升", "火力等级+1", 10, 8, 1), (8, 3, "符箓加持", "符箓威力+2", 10, 10, 2),
          (9, 4, "射速提升", "射速等级+1", 10, 8, 1), (10, 5, "射程提升", "射程等级+1", 10, 8, 1),
          (11, 6, "境界感悟", "境界点+5", 10, 8, 5)]
T["challenge_mao_shan_prop_skill_db"] = keyed([
    {"id": str(i), "type": t, "name": n, "desc": d, "weight": w, "threeToOneWeight": tw, "addCount": c,
     "sceneIcon": ARENA_PICS + "skill%d.png" % i, "sceneDescIcon": ARENA_PICS + "skill%d_desc.png" % i,
     "uiIcon": ICONS + "skill_%d" % i, "uiNameIcon": ICONS + "skill_name_%d" % i}
    for i, t, n, d, w, tw, c in SKILLS])
# Trap groups "1".."10": entry 0 of a group is never spawned; every row leaves a lane free
# (0 empty, 2 weak, 1 the group's band).
TRAP_ROWS = [[1, 0, 2, 0, 1], [0, 1, 1, 2, 0], [2, 0, 1, 0, 2], [1, 1, 0, 1, 1], [0, 2, 1, 1, 0],
             [1, 0, 0, 2, 1], [2, 1, 0, 0, 1], [0, 1, 2, 1, 0], [1, 2, 0, 2, 1], [0, 0, 1, 0, 0]]
traps = []
for g in range(1, 11):
    count = 3 + g % 2
    traps.append({"id": str(g), "idx": 0, "trapConfigArr": [0, 0, 0, 0, 0]})
    for r in range(1, count + 1):
        traps.append({"id": str(g), "idx": r, "trapConfigArr": TRAP_ROWS[(g * 3 + r) % len(TRAP_ROWS)]})
T["challenge_mao_shan_trap_config_db"] = grouped(traps)
T["challenge_mao_shan_weapon_db"] = keyed([
    {"id": str(i), "prefabFollow": CH_PREFAB + "weapon/squad%d.prefab" % i,
     "bulletPrefab": CH_PREFAB + "weapon/squad%d_bullet.prefab" % i} for i in (1, 2, 3)])
for k in range(1, 5):
    T["challenge_bullet%d_level_up_db" % k] = keyed([
        {"id": str(lv), "levelName": "Lv%d" % lv, "prefab": "", "hitEffPrefab": "", "power": 1.0 + 0.2 * lv,
         "rate": 1.0, "range": 1, "number": lv, "bulletNum": 1, "name": "weapon%d" % k, "Des": ""}
        for lv in range(1, 4)])

ORDER = [
    "adv_db", "adv_banner_int_db", "ad_banner_int_ui_db", "jump_point_event_db", "ui_statis_duration_db",
    "ui_statis_button_db", "view_method_call_point_event_db", "guide_db", "sound_db", "sky_box_db", "item_db",
    "item_add_sub_statis_db", "auto_increase_db", "stage_db", "stage_b_db", "di_fu_stage_db", "bullet_db",
    "bullet_power_db", "bullet_range_db", "bullet_rate_base_db", "bullet_rate_db", "gun_db", "super_gun_db",
    "follower_db", "role_level_up_db", "hit_item_db", "help_npc_db", "stove_item_db", "end_name_db", "drop_db",
    "goal_db", "goal_router_db", "pay_db", "quest_db", "sub_rixa", "switch_db",
    "challenge_stage_db", "challenge_stage_b_db", "challenge_mao_shan_stage_db", "challenge_easter_egg_stage_db",
    "challenge_bullet_db", "challenge_bullet_level_db", "challenge_bullet_power_db",
    "challenge_bullet_power_level_db", "challenge_bullet_range_db", "challenge_bullet_rate_db",
    "challenge_role_atk_level_db", "challenge_role_level_up_db", "challenge_mao_shan_role_level_up_atk_level_db",
    "challenge_easter_egg_role_level_up_db", "challenge_easter_egg_bullet_db", "challenge_easter_egg_follower_db",
    "challenge_equip_db", "challenge_ad_got_equip_config_db", "challenge_drop_db", "challenge_shop_db",
    "challenge_shop_drop_db", "challenge_shop_box_db", "challenge_shop_box_drop_db", "challenge_sign_db",
    "challenge_bless_db", "challenge_reward_db", "challenge_hit_item_db", "challenge_mao_shan_boss_db",
    "challenge_mao_shan_bullet_range_db", "challenge_mao_shan_bullet_rate_db", "challenge_mao_shan_prop_skill_db",
    "challenge_mao_shan_trap_config_db", "challenge_mao_shan_weapon_db", "challenge_bullet1_level_up_db",
    "challenge_bullet2_level_up_db", "challenge_bullet3_level_up_db", "challenge_bullet4_level_up_db",
]


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(",", ":"))


def dump(tables):
    """One row a line, so that a change shows as a change of its row."""
    parts = []
    for name, table in tables.items():
        if isinstance(table, list):
            body = ",\n".join("  " + compact(r) for r in table)
            parts.append(" %s: [\n%s\n ]" % (compact(name), body))
            continue
        lines = []
        for key, row in table.items():
            if isinstance(row, list):
                inner = ",\n".join("   " + compact(r) for r in row)
                lines.append("  %s: [\n%s\n  ]" % (compact(key), inner))
            else:
                lines.append("  %s: %s" % (compact(key), compact(row)))
        parts.append(" %s: {\n%s\n }" % (compact(name), ",\n".join(lines)))
    return "{\n" + ",\n".join(parts) + "\n}\n"


# Colours of the equipment families (by the first id of a family), of reward kinds and of qualities.
FAMILY_COLOURS = ["#E63946", "#F4A261", "#2A9D8F", "#457B9D", "#8D99AE", "#9B5DE5", "#F15BB5", "#00BBF9"]
QUALITY_COLOURS = {1: "#8D99AE", 2: "#2EC4B6", 3: "#9B5DE5", 4: "#F4A300"}


def icon_names(tables):
    """Every image name the tables use, with the text of the row that names it (or None)."""
    found = {}

    def walk(value, row):
        if isinstance(value, dict):
            for k, v in value.items():
                if isinstance(v, str) and v.startswith(ICONS):
                    name = v[len(ICONS):]
                    text = None
                    if "name" in k.lower() and isinstance(value.get("name"), str):
                        text = value["name"].split(" Lv")[0]
                        if "modao" in k.lower():
                            text = "魔·" + text
                    found.setdefault(name, text)
                else:
                    walk(v, value)
        elif isinstance(value, list):
            for v in value:
                walk(v, row)

    walk(tables, None)
    return found


def icon_item(name, text, tables):
    digits = "".join(c for c in name if c.isdigit())
    n = int(digits) if digits else 0
    if text is not None:
        # A name image: the name as text, readable wherever a loader shows it.
        return {"size": [160, 40], "children": [
            {"name": "text", "kind": "text", "size": [160, 40], "text": text, "fontSize": 24, "color": "#FFFFFF",
             "align": "center", "valign": "middle", "bold": True, "touchable": False}]}
    if name == "art12":
        return {"kind": "image", "color": "#6D4C2F", "size": [96, 96], "radius": 18}
    if name.startswith("pin_bg_"):
        # The quality frame behind a piece.
        return {"size": [96, 96], "children": [
            {"name": "frame", "kind": "graph", "size": [96, 96], "fill": "#3A2E26", "radius": 18, "lineSize": 5,
             "lineColor": QUALITY_COLOURS.get(n, "#8D99AE"), "touchable": False}]}
    if name.startswith("pin_"):
        return {"kind": "image", "color": QUALITY_COLOURS.get(n, "#8D99AE"), "size": [32, 32], "radius": 16}
    if name.startswith("equip_"):
        family = (n - 1001) // 4 if n >= 1001 else 0
        return {"kind": "image", "color": FAMILY_COLOURS[family % len(FAMILY_COLOURS)], "size": [72, 72],
                "radius": 20}
    colour = FAMILY_COLOURS[n % len(FAMILY_COLOURS)]
    return {"kind": "image", "color": colour, "size": [72, 72], "radius": 36 if name.startswith("skill_") else 14}


def icon_package(tables):
    names = icon_names(tables)
    names.setdefault("art12", None)
    items = {k: icon_item(k, names[k], tables) for k in sorted(names)}
    return {"package": "challengeEquipIcon", "items": items}


# Folders the script writes into: every file under them is its output or listed in HAND_MADE.
GENERATED_FOLDERS = ["assets/Game/cfg", "assets/Game/res/sky", "assets/Game/fgui/challengeEquipIcon"]
HAND_MADE = []


def outputs(tables):
    """Every file the script writes (path relative to the repository -> text)."""
    files = {os.path.relpath(OUT, ROOT): dump(tables),
             os.path.relpath(ICON_PKG, ROOT): json.dumps(icon_package(tables), ensure_ascii=False, indent=1) + "\n"}
    for key, mat in SKY_MATERIALS.items():
        files["assets/" + key[len("Assets/"):]] = json.dumps(mat, indent=1) + "\n"
    return files


def find_cfgcheck(given):
    if given:
        return given
    for preset in ("dev", "asan", "release"):
        path = os.path.join(ROOT, "build", preset, "tools", "cfgcheck", "cfgcheck")
        if os.access(path, os.X_OK):
            return path
    sys.exit("gen_cfg: no cfgcheck program (build the cfgcheck target, or give --cfgcheck PATH)")


def rule_errors(text, cfgcheck):
    """cfgcheck's findings on the tables as written, or "" when they keep every rule."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "allCfgDb.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        run = subprocess.run([cfgcheck, path], capture_output=True, text=True)
    return "" if run.returncode == 0 else (run.stdout + run.stderr).strip() or "cfgcheck failed"


def stale_files(files):
    """Outputs whose committed file differs, and files under the generated folders that nothing writes."""
    problems = []
    for rel, text in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            problems.append("out of date: %s" % rel)
    for rel in HAND_MADE:
        if rel in files:
            problems.append("%s is listed as hand-made but is generated" % rel)
        elif not os.path.isfile(os.path.join(ROOT, rel)):
            problems.append("hand-made file %s is missing" % rel)
    for folder in GENERATED_FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in names:
                # Dot files and READMEs are not content: the build does not pack them.
                if name.startswith(".") or name.startswith("README"):
                    continue
                rel = os.path.relpath(os.path.join(base, name), ROOT).replace(os.sep, "/")
                if rel not in files and rel not in HAND_MADE:
                    problems.append("%s is generated by nothing and not in HAND_MADE" % rel)
    return problems


def main():
    parser = argparse.ArgumentParser(description="Writes the configuration tables, or checks them with --check.")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail when a generated file differs or a stray file sits among them")
    parser.add_argument("--cfgcheck", help="the cfgcheck program (default: build/<preset>/tools/cfgcheck)")
    args = parser.parse_args()
    missing = [t for t in ORDER if t not in T]
    extra = [t for t in T if t not in ORDER]
    if missing or extra or len(ORDER) != 73:
        sys.exit("table list mismatch: missing %s extra %s count %d" % (missing, extra, len(ORDER)))
    out = {t: T[t] for t in ORDER}
    files = outputs(out)
    # The rules live in cfgcheck: tables that break one are neither written nor passed.
    errors = rule_errors(files[os.path.relpath(OUT, ROOT)], find_cfgcheck(args.cfgcheck))
    if errors:
        sys.exit("gen_cfg: the tables break cfgcheck's rules, nothing written:\n" + errors)
    if args.check:
        problems = stale_files(files)
        for p in problems:
            print("gen_cfg: " + p, file=sys.stderr)
        if problems:
            sys.exit("gen_cfg: %d problems (run python3 tools/cfggen/gen_cfg.py and commit, or list a hand-made "
                     "file in HAND_MADE)" % len(problems))
        print("gen_cfg: %d generated files up to date, no stray files" % len(files))
        return
    for rel, text in files.items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %s (%d tables), %s and %d sky materials"
          % (os.path.relpath(OUT, ROOT), len(out), os.path.relpath(ICON_PKG, ROOT), len(SKY_MATERIALS)))


if __name__ == "__main__":
    main()
