/*
 * Keeps how many of seven days have been signed and when the last one was, and answers whether a
 * day can be claimed now. loadRecord fills the static currSaveInfo, the query methods work from a
 * copy given by get7Signin, and set7Signin stores, saves and announces a claim. set7Signin does
 * not check the day itself, so a caller has to ask isCanSign or getSignState first.
 */
#include "meta/challenge/mgrChallengeSign.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/CalendarDay.h"
#include "framework/core/KVEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/data/FileRecord.h"
#include "framework/data/RecordDamage.h"
#include "framework/data/RecordRead.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr int DAYS = 7;

void resetState() { mgrChallengeSign::currSaveInfo = ChallengeSignSaveInfo{}; }

void damaged(const std::string& why) {
    engine::Log::error("mgrChallengeSign.loadRecord error: " + why);
    RecordDamage::keepWhenChanged(mgrChallengeSign::RECORD_KEY);
}

// One day entry, member by member: a member that does not read is logged and left at its default.
RecoreSignInfo readInfo(const std::string& key, const Json& v) {
    RecoreSignInfo r;
    if (!v.is_object()) {
        damaged("entry " + key + " is not an object");
        return r;
    }
    if (v.contains("count")) {
        // The count is held in 0..7, so a stored 12 reads as 7, with every day signed.
        if (auto n = RecordRead::integer(v["count"]))
            r.count = RecordRead::clampInt(*n, 0, DAYS);
        else
            damaged("entry " + key + ": count does not read");
    }
    if (v.contains("lastTime")) {
        if (auto n = RecordRead::integer(v["lastTime"]))
            r.lastTime = std::max<int64_t>(*n, 0);
        else
            damaged("entry " + key + ": lastTime does not read");
    }
    return r;
}

}  // namespace

mgrChallengeSign::mgrChallengeSign() { loadRecord(); }

void mgrChallengeSign::loadRecord() {
    resetState();
    bool hasData = false;
    auto text = FileRecord::getData(RECORD_KEY);
    if (text && !text->empty()) {
        std::string error;
        auto parsed = engine::BoundedJson::parse(*text, &error);
        if (!parsed || !parsed->is_object()) {
            damaged(parsed ? std::string("not an object") : error);
        } else if (parsed->contains("sign_data") && (*parsed)["sign_data"].is_object()) {
            // An empty sign_data object counts as data and leaves no seven-day entry; get7Signin
            // then answers with a zero record.
            hasData = true;
            for (const auto& [k, v] : (*parsed)["sign_data"].items())
                currSaveInfo.sign_data[k] = readInfo(k, v);
        } else if (parsed->contains("sign_data")) {
            damaged("sign_data is not an object");
        }
    }
    // A lastTime of 0 lies long before today, so a fresh record can sign day 1 at once.
    if (!hasData) currSaveInfo.sign_data[SEVEN_DAYS] = RecoreSignInfo{};
}

std::string mgrChallengeSign::toText() {
    Json data = Json::object();
    for (const auto& [k, r] : currSaveInfo.sign_data) data[k] = Json{{"count", r.count}, {"lastTime", r.lastTime}};
    return Json{{"sign_data", data}}.dump();
}

void mgrChallengeSign::saveRecord() { FileRecord::setData(RECORD_KEY, toText()); }

void mgrChallengeSign::set7Signin(int count) {
    if (count == 0) return;
    // The argument is the new total, not an increment. Stamping the current time is what keeps the
    // following day locked until tomorrow.
    currSaveInfo.sign_data[SEVEN_DAYS] = RecoreSignInfo{std::clamp(count, 0, DAYS), Tools::nowSecond()};
    saveRecord();
    KVEventDispatcher::DispatchEvent(BASE_MSG::MSG_SIGN_STATE_CHANGE_CHALLENGE);
}

RecoreSignInfo mgrChallengeSign::get7Signin() {
    auto it = currSaveInfo.sign_data.find(SEVEN_DAYS);
    return it == currSaveInfo.sign_data.end() ? RecoreSignInfo{} : it->second;
}

bool mgrChallengeSign::isEnableSign() { return get7Signin().count < DAYS; }

bool mgrChallengeSign::isCanSign() {
    RecoreSignInfo r = get7Signin();
    if (r.count > DAYS - 1) return false;
    return CalendarDay::isLater(r.lastTime, Tools::nowSecond());
}

// With 3 days signed, the last of them yesterday, days 1 to 3 give 2, day 4 gives 1 and day 5
// gives 0. Once day 4 is signed it gives 2, and day 5 stays at 0 until tomorrow.
int mgrChallengeSign::getSignState(int signId) {
    RecoreSignInfo r = get7Signin();
    if (r.count >= signId) return 2;
    // Claimable from the first local day after the previous claim; a clock set back is no new day.
    if (signId == r.count + 1 && CalendarDay::isLater(r.lastTime, Tools::nowSecond())) return 1;
    return 0;
}

bool mgrChallengeSign::isCanShowRedPoint() {
    // Only day count + 1 can give 1; with 7 signed that would be day 8, outside the loop, so the
    // red point goes off.
    for (int d = 1; d <= DAYS; ++d)
        if (getSignState(d) == 1) return true;
    return false;
}

void mgrChallengeSign::resetForTests() {
    resetState();
    currSaveInfo.sign_data[SEVEN_DAYS] = RecoreSignInfo{};
}
