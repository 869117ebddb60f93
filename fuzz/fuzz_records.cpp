// The saved state of the managers and the built-in build times: the first byte picks a reader, the rest
// (split at NUL bytes) are the values of its keys in order. Whatever the values, loading never crashes,
// and what it loaded, saved and loaded again saves the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "debug/DebugMain.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "framework/data/CfgLoader.h"
#include "framework/data/FileRecord.h"
#include "meta/challenge/mgrChallengeShop.h"
#include "meta/challenge/mgrChallengeSign.h"
#include "meta/challenge/mgrEquip.h"
#include "modes/challenge/mgrChallengeGame.h"
#include "modes/easteregg/mgrChallengeEasterEggGame.h"
#include "modes/vedidov/mgrChallengeVedIdovGame.h"

namespace {

struct Reader {
    std::vector<const char*> keys;
    void (*load)();
    void (*save)();
    void (*reset)();
};

using C = mgrChallengeGame;
using A = mgrChallengeVedIdovGame;

// The debug menu's reading of the built-in "build_info"; saved back as the build writes it.
struct BuildInfoReader {
    static constexpr const char* KEY = "build_info";
    static inline DebugMain::BuildInfo info;
    static void load() { info = DebugMain::readBuildInfo(FileRecord::getData(KEY).value_or("")); }
    static void save() {
        FileRecord::setData(KEY, nlohmann::json{{"buildProjectTime", info.buildProjectTime},
                                                {"buildResTime", info.buildResTime}}
                                     .dump());
    }
    static void reset() { info = {}; }
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> list = {
        {{C::KEY_STAGE, C::KEY_SHOW_STAGE, C::KEY_BULLET, C::KEY_BASE_ATK, C::KEY_BASE_HP,
          C::KEY_ENERGY_INFINITE_TIME, C::KEY_ALERTED_ADD_DESK, C::KEY_GUIDE_FIRST_STAGE, C::KEY_SAVE_INFO},
         C::loadRecord, C::saveRecord, C::resetForTests},
        {{mgrEquip::RECORD_KEY}, mgrEquip::loadRecord, mgrEquip::saveRecord, mgrEquip::resetForTests},
        {{A::KEY_STAGE, A::KEY_SHOW_STAGE, A::KEY_BULLET_ID, A::KEY_BASE_ATK, A::KEY_BASE_HP, A::KEY_SAVE_INFO},
         A::loadRecord, A::saveRecord, A::resetForTests},
        {{mgrChallengeEasterEggGame::RECORD_KEY}, mgrChallengeEasterEggGame::loadRecord,
         mgrChallengeEasterEggGame::saveRecord, mgrChallengeEasterEggGame::resetForTests},
        {{mgrChallengeShop::RECORD_KEY}, mgrChallengeShop::loadRecord, mgrChallengeShop::saveRecord,
         mgrChallengeShop::resetForTests},
        {{mgrChallengeSign::RECORD_KEY}, mgrChallengeSign::loadRecord, mgrChallengeSign::saveRecord,
         mgrChallengeSign::resetForTests},
        {{BuildInfoReader::KEY}, BuildInfoReader::load, BuildInfoReader::save, BuildInfoReader::reset},
    };
    return list;
}

using Values = std::vector<std::optional<std::string>>;

// Loads values into a clean manager, saves it and returns what its keys hold then.
Values roundTrip(const Reader& r, const Values& in) {
    r.reset();
    FileRecord::reset();
    for (size_t i = 0; i < r.keys.size(); ++i)
        if (in[i]) FileRecord::setData(r.keys[i], *in[i]);
    r.load();
    r.save();
    Values out;
    for (const char* k : r.keys) out.push_back(FileRecord::getData(k));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    // The shipped tables: stage, weapon and piece rows the records name are checked against them.
    if (!CfgLoader::loadFromSource()) std::abort();
    // A fixed clock: the shop's day flags follow the day of its last refresh.
    engine::WallClock::setOverride([] { return int64_t{1772445600} * 1000; }, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader& r = readers()[data[0] % readers().size()];
    Values in(r.keys.size());
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t at = 0;
    for (size_t i = 0; i < r.keys.size() && at <= rest.size(); ++i) {
        size_t end = rest.find('\0', at);
        if (end == std::string::npos) end = rest.size();
        in[i] = rest.substr(at, end - at);
        at = end + 1;
    }
    Values once = roundTrip(r, in);
    Values twice = roundTrip(r, once);
    if (once != twice) std::abort();
    r.reset();
    FileRecord::reset();
    return 0;
}
