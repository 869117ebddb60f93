/*
 * Checks the general helpers for parsing, random picks, time texts, day comparison, ids,
 * compression and lookup of fields by name. Most tests call one static helper with literal input
 * and compare the result. The random tests seed the engine's shared generator first, so a run can
 * be repeated, and the clock test replaces the wall clock and has to put it back. Round trips
 * cover compression, where the exact packed bytes do not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "framework/core/Tools.h"
#include "sdk/tools/KVTools.h"

TEST(Tools, SafeParsing) {
    EXPECT_EQ(Tools::safeParseInt("42", 7), 42);
    // The whole text has to be a number: "4x" gives the default, not 4. The value on the next line
    // exceeds the 32-bit maximum of 2147483647 and also gives the default.
    EXPECT_EQ(Tools::safeParseInt("4x", 7), 7);
    EXPECT_EQ(Tools::safeParseInt("99999999999", 7), 7);
    EXPECT_EQ(Tools::safeParseLong("63000000000", 0), 63000000000LL);
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("2.5", 0), 2.5f);
    // strtof and its kin accept "nan" as a number, so it has to be turned down separately to keep
    // NaN out of later arithmetic.
    EXPECT_FLOAT_EQ(Tools::safeParseFloat("nan", 1), 1.0f);
    for (const char* f : {"", "0", "false", "FaLsE"}) EXPECT_FALSE(Tools::safeParseBool(std::string(f))) << f;
    EXPECT_FALSE(Tools::safeParseBool(std::nullopt));
    // Whatever is not a known false text counts as true, even "no". Spaces are not trimmed, so "
    // false" is true as well.
    for (const char* t : {"1", "true", "no", " false"})
        EXPECT_TRUE(Tools::safeParseBool(std::string(t))) << t;
    // Empty and unreadable items become 0 instead of being dropped, so the later items keep their
    // positions: 4 stays at index 3.
    EXPECT_EQ(Tools::safeParseIT("1;;x;4"), (std::vector<int>{1, 0, 0, 4}));
    EXPECT_TRUE(Tools::safeParseIT("").empty());
    EXPECT_EQ(Tools::safeParseST("a;"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(Tools::safeParseFT("0.5;b"), (std::vector<float>{0.5f, 0.0f}));
}

TEST(Tools, RandomFormsIncludeBothEnds) {
    engine::Engine::instance().random().setSeed(7);
    std::set<int> seen;
    // With three equally likely values, 400 draws practically cannot miss one, so seeing all three
    // shows that both ends of 1..3 can be drawn.
    for (int i = 0; i < 400; ++i) {
        EXPECT_EQ(Tools::random(5, 5), 5);
        int v = Tools::random(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        seen.insert(v);
        EXPECT_FALSE(Tools::randomEnable(0));
        EXPECT_TRUE(Tools::randomEnable(100));
        EXPECT_FALSE(Tools::randomEnable(0.0f));
        // An entry of weight 0 is not picked, so index 1 is the one possible result.
        EXPECT_EQ(Tools::circleRandom({0, 5}), 1);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Tools, WeightedPick) {
    EXPECT_EQ(Tools::circleRandom({0, 0}), -1);
    EXPECT_EQ(Tools::circleRandom({}), -1);
    // The weights sum to -1. A total of 0 or less leaves nothing to draw from and gives -1, which
    // callers must not use as an index.
    EXPECT_EQ(Tools::circleRandom({-3, 2}), -1);
    const std::vector<int> w{10, 30, 60};
    // Running sums of 10, 30, 60 are 10, 40, 100, and the pick is the first entry whose sum
    // reaches the draw. A draw of 40 still gives index 1, and 41 gives index 2. Draws start at 1,
    // so each entry gets as many draws as its weight.
    const std::pair<int, int> draws[] = {{1, 0}, {10, 0}, {11, 1}, {40, 1}, {41, 2}, {100, 2}};
    for (auto [r, idx] : draws) EXPECT_EQ(Tools::circlePick(w, r), idx) << r;
}

TEST(Tools, DistinctPicks) {
    engine::Engine::instance().random().setSeed(3);
    std::vector<int> src{1, 2, 3};
    // Asking for 5 of 3 gives all three once, without repeats or failure. Their order is random,
    // hence the comparison as sets.
    auto all = Tools::randomFromArrWithCount(src, 5);
    ASSERT_TRUE(all);
    EXPECT_EQ(std::set<int>(all->begin(), all->end()), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(src.size(), 3u);
    EXPECT_FALSE(Tools::randomFromArrWithCount(src, 0));
    std::vector<int> empty;
    EXPECT_FALSE(Tools::randomFromArrWithCount(empty, 2));
    // The last argument takes the picked elements out of the source: 3 - 2 leaves 1. Without it
    // the source keeps its size, as checked above.
    auto two = Tools::randomFromArrWithCount(src, 2, true);
    EXPECT_EQ(two->size(), 2u);
    EXPECT_EQ(src.size(), 1u);
    EXPECT_EQ(Tools::randomFromArr(empty), 0);
}

TEST(Tools, TimeTexts) {
    // Negative times are shown as zero. The hour appears from 3600 on, without padding: 3725 = 1 *
    // 3600 + 2 * 60 + 5 gives 1:02:05.
    const std::pair<int64_t, const char*> cases[] = {{-3, "00:00"}, {0, "00:00"},      {59, "00:59"},
                                                     {65, "01:05"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    for (auto [s, text] : cases) EXPECT_EQ(Tools::formatTime(s), text) << s;
}

TEST(Tools, LocalClockAndSameDay) {
    // 2026-03-01 23:59:59 UTC, local offset +8 h.
    const int64_t utc = 1772409599;
    // The clock override is in milliseconds and the offset in seconds. Eight hours move the time
    // past midnight, so using UTC by mistake would show the wrong date.
    engine::WallClock::setOverride([&] { return utc * 1000; }, 8 * 3600);
    const int64_t now = Tools::nowSecond();
    EXPECT_EQ(now, utc + 8 * 3600 + Tools::EPOCH_OFFSET_SECONDS);
    EXPECT_EQ(Tools::formatFullTime(), "2026-03-02 07:59:59");
    const int64_t midnight = now - (now % 86400);
    EXPECT_TRUE(Tools::isOneDay(midnight, midnight + 86399));
    EXPECT_FALSE(Tools::isOneDay(midnight - 1, midnight));
    // The override is shared state and would freeze the clock for later tests. The checks above
    // are EXPECTs, so this line is reached even when one fails.
    engine::WallClock::clearOverride();
}

// Saved times come from the record: any 64-bit value, negatives and both ends, counts whole days without
// overflowing.
TEST(Tools, SameDayAtTheEndsOfTheRange) {
    const int64_t lo = INT64_MIN, hi = INT64_MAX;
    // Days are counted by rounding down: -1 and -86400 are both in day -1, and -86401 is in day
    // -2. Plain integer division would round toward zero and put -1 in the same day as 0.
    EXPECT_TRUE(Tools::isOneDay(-1, -86400));
    EXPECT_FALSE(Tools::isOneDay(-1, 0));
    EXPECT_FALSE(Tools::isOneDay(-86400, -86401));
    EXPECT_TRUE(Tools::isOneDay(lo, lo + 1));
    EXPECT_FALSE(Tools::isOneDay(lo, 0));
    // The maximum lies 55807 seconds into its day, so its neighbour below shares that day.
    EXPECT_TRUE(Tools::isOneDay(hi, hi - 1));
    EXPECT_FALSE(Tools::isOneDay(lo, hi));
}

TEST(Tools, Identifiers) {
    engine::Engine::instance().random().setSeed(11);
    std::string id = Tools::generateUUID();
    ASSERT_EQ(id.size(), 36u);
    // Position 14 holds the version digit of a random UUID, and position 19 the variant, whose top
    // two bits are 10: one of 8, 9, a, b.
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
    // Two of the 32 hex digits are kept. The other 30 form ten groups of three, each 12 bits and
    // so two base64 characters: 2 + 20 = 22.
    EXPECT_EQ(Tools::compressUuid(id).size(), 22u);
    // "00" kept, then 000 -> "AA", fff -> "__", 123 -> "Ej"
    EXPECT_EQ(Tools::compressUuid("00000fff123"), "00AA__Ej");
    // Dashes are skipped and upper case reads like lower case, so the spelling of an id does not
    // change its short form.
    EXPECT_EQ(Tools::compressUuid("00-000-FFF-123"), "00AA__Ej");
}

// Device ids come from the system's entropy: two first starts with the same seed get different ids,
// and the seeded draws after them are the same on both.
TEST(Tools, IdentifiersDoNotFollowTheSeed) {
    auto& random = engine::Engine::instance().random();
    std::string ids[2], sdkIds[2];
    int draws[2];
    for (int start = 0; start < 2; ++start) {
        random.setSeed(7);
        ids[start] = Tools::generateUUID();
        sdkIds[start] = KVSDK::KVTools::generateUUID();
        draws[start] = random.rangeInt(0, 1 << 30);
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(sdkIds[0], sdkIds[1]);
    int differing = 0;
    for (size_t i = 0; i < sdkIds[0].size(); ++i) differing += sdkIds[0][i] != sdkIds[1][i];
    // Two random hex digits agree about once in 16, so independent ids differ almost everywhere.
    // Ids that were random in just a small part would fail here.
    EXPECT_GT(differing, 16) << sdkIds[0] << " " << sdkIds[1];
    // The run's seeded draws after the id are what the seed makes them, on both starts.
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(sdkIds[0][14], '4');
}

TEST(Tools, GzipAndBase64RoundTrip) {
    std::string text(5000, 'a');
    // Multi-byte characters at the end show that the text is handled as bytes and its tail is not
    // cut.
    text += "存档";
    std::string z = Tools::zipString(text);
    EXPECT_LT(z.size(), text.size());
    EXPECT_EQ(Tools::unzipString(z), text);
    EXPECT_EQ(Tools::unzipBase64ToBytes(Tools::zipBytesToBase64(text)), text);
    EXPECT_EQ(Tools::toBase64("ab"), "YWI=");
    EXPECT_FALSE(Tools::unzipBytes("not gzip"));
    // The first half of a gzip stream unpacks to valid text for a while but has no end, so it must
    // be refused and not returned as a shortened result.
    EXPECT_FALSE(Tools::unzipBytes(z.substr(0, z.size() / 2)));
}

TEST(Tools, GzipRoundTripSpansManyBuffers) {
    // Bytes that barely compress, several times zlib's working buffer, and a long run that packs tight.
    std::string noisy;
    uint32_t x = 12345;
    for (int i = 0; i < 100000; ++i) {
        // Unsigned arithmetic wraps by definition, so the bytes are the same on every run. The top
        // byte is used because the low bits of such a generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        noisy += static_cast<char>(x >> 24);
    }
    std::string z = Tools::zipBytes(noisy);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(Tools::unzipBytes(z), noisy);
    // One MiB of a single letter packs into very little input, so unpacking has to fill its output
    // many times from few bytes.
    std::string run(1 << 20, 'x');
    EXPECT_EQ(Tools::unzipBytes(Tools::zipBytes(run)), run);
}

namespace {
// Sample class for the field helpers: static members together with a static lookup that maps a
// name to a typed pointer.
struct Fielded {
    static inline int count = 3;
    static inline std::string label = "x";
    struct Field {
        const char* name;
        // The variant records which type the field has, so a read as another type can be detected
        // before the pointer is used.
        std::variant<int*, std::string*> ref;
    };
    // Returns null for an unknown name. The table is static, so the returned pointer stays valid,
    // and its entries point to the live members, not to copies.
    static const Field* field(std::string_view n) {
        static const Field fields[] = {{"count", &count}, {"label", &label}};
        for (const auto& f : fields)
            if (n == f.name) return &f;
        return nullptr;
    }
};
}  // namespace

TEST(Tools, FieldsByName) {
    EXPECT_TRUE(Tools::containField<Fielded>("count"));
    EXPECT_FALSE(Tools::containField<Fielded>(""));
    EXPECT_FALSE(Tools::containField<Fielded>("nope"));
    EXPECT_EQ((Tools::getFieldValue<Fielded, int>("count")), 3);
    EXPECT_EQ((Tools::getFieldValue<Fielded, int>("label")), 0);  // another type: default, logged
    EXPECT_EQ((Tools::getFieldValue<Fielded, std::string>("label")), "x");
}
