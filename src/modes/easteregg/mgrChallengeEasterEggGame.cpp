#include "modes/easteregg/mgrChallengeEasterEggGame.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/db.h"
#include "framework/data/rixa_db.h"
#include "meta/challenge/RecordRead.h"

mgrChallengeEasterEggGame::mgrChallengeEasterEggGame() {
    currSaveInfo = SaveInfo{};
    loadRecord();
}

void mgrChallengeEasterEggGame::loadRecord() {
    currSaveInfo = SaveInfo{};
    auto text = FileRecord::getData(RECORD_KEY);
    if (!text || text->empty()) return;
    std::string error;
    auto parsed = engine::BoundedJson::parse(*text, &error);
    if (!parsed) {
        engine::Log::error("mgrChallengeEasterEggGame.loadRecord error" + error);
        return;
    }
    const auto& doc = *parsed;
    if (!doc.is_object() || !doc.contains("enterEasteEggCount")) return;
    if (auto n = RecordRead::integer(doc["enterEasteEggCount"]))
        currSaveInfo.enterEasteEggCount = RecordRead::clampInt(*n, 0, INT_MAX);
    else
        engine::Log::error("mgrChallengeEasterEggGame.loadRecord error: enterEasteEggCount does not read");
}

void mgrChallengeEasterEggGame::saveRecord() {
    FileRecord::setData(RECORD_KEY,
                        nlohmann::ordered_json{{"enterEasteEggCount", currSaveInfo.enterEasteEggCount}}.dump());
}

int mgrChallengeEasterEggGame::getEasterEggStageId() {
    int c = currSaveInfo.enterEasteEggCount;
    if (db::rixa_db::b_daren_easter_egg == 1) {
        int r = c % 3;
        return r == 0 ? 2 : r == 2 ? 1002 : 1;
    }
    if (c == 0) return 2;
    if (c == 1) return 1;
    if (c == 2) return 1002;
    std::vector<int> weights;
    if (auto* map = db::get_challenge_easter_egg_stage_db_map())
        for (const auto& [key, row] : *map) weights.push_back(row.weight);
    int i = Tools::circleRandom(weights);
    const auto* row = i >= 0 ? db::get_challenge_easter_egg_stage_db(static_cast<long long>(i) + 1) : nullptr;
    auto id = row ? RecordRead::integer(row->stageId) : std::nullopt;
    // No row to draw: the weapon stage.
    return id ? RecordRead::clampInt(*id, INT_MIN, INT_MAX) : 1;
}

void mgrChallengeEasterEggGame::addEnterEasterEggCount(int n) {
    currSaveInfo.enterEasteEggCount += n;
    saveRecord();
}

void mgrChallengeEasterEggGame::cleanEnterEasterEggCount() {
    currSaveInfo.enterEasteEggCount = 0;
    saveRecord();
}

void mgrChallengeEasterEggGame::clearAttrValue() {
    roleLevel = 0;
    roleLevelPoint = 0;
    setBulletId(1);
}

void mgrChallengeEasterEggGame::setBulletId(int id) {
    bulletId = id;
    saveRecord();
}

void mgrChallengeEasterEggGame::resetForTests() {
    currSaveInfo = SaveInfo{};
    curStageId = "1";
    curShowStageId = 1;
    bStart = bPause = false;
    roleLevel = roleLevelPoint = 0;
    bulletId = 1;
}
