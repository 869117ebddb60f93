/*
 * Counts ad events per key and calendar period and evaluates conditions over those counters.
 * setStoreValue raises a counter and getStoreValue reads it; both ignore keys outside the list
 * given to updateExpKeys, and both compare the stored period stamp with the current one, so an old
 * count starts afresh without a timer. calcExpResults lets trimCalcExp split a condition into
 * prefix tokens and then works through them with a stack of numbers. Init builds the storage key
 * that loading and saving use, so it has to come first.
 */
#include "sdk/ads/KVAdvExpManager.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "sdk/core/KVConfig.h"
#include "sdk/core/KVConstant.h"
#include "sdk/core/KVSDKEventDispatcher.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVStorageManager.h"
#include "sdk/tools/KVTools.h"

namespace KVSDK {

// A higher order binds tighter. && and || share order -1, so a mix of them groups from left to
// right: "a||b&&c" is evaluated as (a||b)&&c. Comparisons yield 1 or 0, and the logical operators
// take a value above 0 as true.
const std::map<std::string, KVAdvExpManager::KVAdvExpSymBolItem>& KVAdvExpManager::SYMBOL() {
    static const std::map<std::string, KVAdvExpSymBolItem> m = {
        {"*", {3, 2, [](double a, double b) { return a * b; }}},
        {"/", {3, 2, [](double a, double b) { return a / b; }}},
        {"+", {2, 2, [](double a, double b) { return a + b; }}},
        {"-", {2, 2, [](double a, double b) { return a - b; }}},
        {">=", {1, 2, [](double a, double b) { return a >= b ? 1.0 : 0.0; }}},
        {">", {1, 2, [](double a, double b) { return a > b ? 1.0 : 0.0; }}},
        {"<=", {1, 2, [](double a, double b) { return a <= b ? 1.0 : 0.0; }}},
        {"<", {1, 2, [](double a, double b) { return a < b ? 1.0 : 0.0; }}},
        {"==", {0, 2, [](double a, double b) { return a == b ? 1.0 : 0.0; }}},
        {"!=", {0, 2, [](double a, double b) { return a != b ? 1.0 : 0.0; }}},
        {"&&", {-1, 2, [](double a, double b) { return a > 0 && b > 0 ? 1.0 : 0.0; }}},
        {"||", {-1, 2, [](double a, double b) { return a > 0 || b > 0 ? 1.0 : 0.0; }}},
    };
    return m;
}

void KVAdvExpManager::Init() {
    KVLog::logInfo(TAG, "Init");
    // The key must be set before getExpValueCache, which reads storage under it.
    recordKey_ =
        "KVAdvExpManager_record_%d" + KVConfig::getStringValue("s_sdk_tallyhub_game_id").value_or("");
    getExpValueCache();
    // setStoreValue writes to storage only on every tenth update, so saving on pause keeps the up
    // to nine updates since the last write.
    KVSDKEventDispatcher::getInstance().on(KVCmd::CMD_SDK_ON_GAME_PAUSE, 1,
                                           [this](KVEvent&) { saveExpValueCache(); });
}

bool KVAdvExpManager::calcExp(const std::string& exp) {
    KVLog::logInfo(TAG, "calcExp：" + exp);
    return Instance().calcExpResults(exp);
}

void KVAdvExpManager::updateExpValue(const std::string& expKey) { Instance().setStoreValue(expKey); }

// Replaces the whole list. Counters of keys that drop out stay in the cache, but they read as 0
// and no longer rise.
void KVAdvExpManager::updateExpKeys(const std::vector<std::string>& keys) {
    Instance().availableExpKeyArray = keys;
}

// The first letter of the key picks the period, and the stamp stays the same while that period
// lasts. A key starting with 'w' is stamped with the date of its Monday, so its count holds for
// the week; an empty key or another letter falls back to the day.
std::string KVAdvExpManager::getKeyTimeString(const std::string& key) {
    char p = key.empty() ? 'd' : key[0];
    int64_t nowSec = KVTools::localMillis() / 1000;
    if (p == 'w') return KVTools::formatTime(KVTools::GetMondayDate(nowSec), "yyyyMMdd");
    if (p == 'm') return KVTools::formatTime(nowSec, "yyyyMM");
    if (p == 'y') return KVTools::formatTime(nowSec, "yyyy");
    return KVTools::formatTime(nowSec, "yyyyMMdd");
}

void KVAdvExpManager::getExpValueCache() {
    std::string text = KVStorageManager::getStorage(recordKey_, "{}");
    // With exceptions turned off, unreadable text gives a discarded value, which fails the
    // is_object test below and leaves the cache empty.
    Json j = Json::parse(text, nullptr, false);
    expValueCache.clear();
    if (!j.is_object()) {
        KVLog::logWarning(TAG, "stored ad counters are damaged, starting from zero");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_object()) continue;
        KVAdvExpCacheItem item;
        item.exp_name = KVTools::getStringValue(&v, "exp_name").value_or(it.key());
        item.exp_value = KVTools::getIntValue(&v, "exp_value", 0);
        item.exp_time = KVTools::getStringValue(&v, "exp_time").value_or("");
        // A counter from an earlier period is dropped here, so its key begins again at 0.
        if (item.exp_time != getKeyTimeString(it.key())) continue;
        expValueCache[it.key()] = item;
    }
}

void KVAdvExpManager::saveExpValueCache() {
    Json j = Json::object();
    for (auto& [k, item] : expValueCache) {
        Json o = Json::object();
        o["exp_name"] = item.exp_name;
        o["exp_value"] = item.exp_value;
        o["exp_time"] = item.exp_time;
        j[k] = o;
    }
    KVStorageManager::setStorage(recordKey_, KVTools::dump(j));
}

bool KVAdvExpManager::available(const std::string& key) const {
    return std::find(availableExpKeyArray.begin(), availableExpKeyArray.end(), key) !=
           availableExpKeyArray.end();
}

void KVAdvExpManager::setStoreValue(const std::string& key) {
    if (!available(key)) return;
    std::string t = getKeyTimeString(key);
    auto it = expValueCache.find(key);
    if (it != expValueCache.end()) {
        // The old stamp must be compared before the next line overwrites it. A count of 7 stamped
        // yesterday becomes 1 for a daily key, while the same count stamped today becomes 8.
        it->second.exp_value = it->second.exp_time == t ? it->second.exp_value + 1 : 1;
        it->second.exp_time = t;
    } else {
        expValueCache[key] = KVAdvExpCacheItem{key, 1, t};
    }
    // The countdown is shared by the listed keys, not kept per key; an unlisted key has already
    // returned and does not count.
    if (--updateValue <= 0) {
        updateValue = 10;
        saveExpValueCache();
    }
}

double KVAdvExpManager::getStoreValue(const std::string& key) {
    if (!available(key)) return 0;
    auto it = expValueCache.find(key);
    if (it == expValueCache.end()) return 0;
    std::string t = getKeyTimeString(key);
    // Reading also resets an outdated counter in memory; storage follows at the next save.
    if (it->second.exp_time != t) {
        it->second.exp_time = t;
        it->second.exp_value = 0;
        return 0;
    }
    return it->second.exp_value;
}

// Scans from right to left, holding finished tokens backwards in output and waiting operators in
// stack. For "a-b*c" the output grows to c, b; the '-' then releases '*'; a and '-' follow, and
// the final reversal gives - a * b c. Since operator characters always split the text, a key must
// not contain one.
std::vector<std::string> KVAdvExpManager::trimCalcExp(const std::string& expIn) {
    std::string remaining;
    for (char c : expIn) {
        if (c != '\n' && c != ' ' && c != '\t' && c != '\r') remaining += c;
    }
    std::string operand, buffer;
    std::vector<std::string> output, stack;
    int depth = 0;
    bool outside = true;
    const auto& sym = SYMBOL();
    while (!remaining.empty()) {
        char c = remaining.back();
        remaining.pop_back();
        if (c == '(') {
            buffer = "(" + buffer;
            // In a right-to-left scan the '(' met at depth 1 ends the outermost group. Its
            // content, nested brackets included, is parsed by recursion and reversed, because
            // output is held backwards.
            if (depth == 1) {
                auto inner = trimCalcExp(buffer.substr(1, buffer.size() - 2));
                std::reverse(inner.begin(), inner.end());
                output.insert(output.end(), inner.begin(), inner.end());
                buffer.clear();
                depth = 0;
            } else {
                --depth;
                if (depth < 0) throw std::runtime_error("unbalanced (");
            }
            outside = depth == 0;
        } else if (c == ')') {
            ++depth;
            buffer = ")" + buffer;
            outside = depth == 0;
        } else if (!outside) {
            buffer = std::string(1, c) + buffer;
        } else {
            bool matched = false;
            for (int len : SYMBOLKeys) {
                if (static_cast<int>(remaining.size()) < len - 1) continue;
                // The scan meets the last character of an operator first, so the candidate adds
                // the character before it: in "a>=b" the '=' gives ">=", and the '>' is then
                // erased from remaining.
                std::string cand = remaining.substr(remaining.size() - (len - 1)) + c;
                auto it = sym.find(cand);
                if (it == sym.end()) continue;
                remaining.erase(remaining.size() - (len - 1));
                if (!operand.empty()) output.push_back(operand), operand.clear();
                // Only strictly higher orders are released. Operators of equal order stay stacked,
                // which makes "a-b-c" come out as - - a b c, that is (a-b)-c.
                while (!stack.empty() && sym.at(stack.back()).order > it->second.order) {
                    output.push_back(stack.back());
                    stack.pop_back();
                }
                stack.push_back(cand);
                matched = true;
                break;
            }
            if (!matched) operand = std::string(1, c) + operand;
        }
    }
    if (depth != 0 || !buffer.empty()) throw std::runtime_error("unbalanced )");
    if (!operand.empty()) output.push_back(operand);
    output.erase(std::remove(output.begin(), output.end(), std::string()), output.end());
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) output.push_back(*it);
    std::reverse(output.begin(), output.end());
    return output;
}

// An empty condition is true, but one of blanks alone has no value and is false. Otherwise the
// final number must be above 0: a bare key with count 3 passes, and "a-b" with equal counts fails.
// Malformed input is logged and counts as false.
bool KVAdvExpManager::calcExpResults(const std::string& exp) {
    try {
        auto tokens = trimCalcExp(exp);
        if (KVLog::isDebug) {
            std::string joined;
            for (size_t i = 0; i < tokens.size(); ++i) joined += (i ? "," : "") + tokens[i];
            KVLog::logInfo(TAG, "calcExpResults expArray:" + joined);
        }
        if (exp.empty()) return true;
        const auto& sym = SYMBOL();
        std::vector<double> st;
        for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
            auto s = sym.find(*it);
            if (s != sym.end()) {
                if (st.size() < 2) throw std::runtime_error("operator " + *it + " lacks an operand");
                // Tokens are walked from the end, so the left operand was pushed last and is
                // popped first. Swapping the two would turn "a-b" into b-a.
                double a = st.back();
                st.pop_back();
                double b = st.back();
                st.pop_back();
                st.push_back(s->second.handler(a, b));
            } else {
                // There is no short circuit: an unlisted key makes the whole condition false, even
                // in "a||b" where the other side is above 0.
                if (!available(*it)) return false;
                st.push_back(getStoreValue(*it));
            }
        }
        if (st.size() != 1) throw std::runtime_error(st.empty() ? "no value" : "operands without operator");
        std::ostringstream os;
        os << st.front();
        KVLog::logInfo(TAG, "calcExpResults：" + os.str());
        return st.front() > 0;
    } catch (const std::exception& e) {
        KVLog::logWarning(TAG, std::string("calcExpResults exp规则错误：") + e.what() + " exp:" + exp);
        return false;
    }
}

}  // namespace KVSDK
