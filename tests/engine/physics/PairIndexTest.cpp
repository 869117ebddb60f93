#include "engine/physics/PairIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using engine::PairIndex;

// Pairs come and go in bulk, as contacts do: after every change the index holds exactly what a plain
// map holds. Few distinct ids make long probe runs that wrap the table, where erasing must shift the
// right entries back.
TEST(PairIndex, MatchesAMapWhilePairsComeAndGo) {
    struct Case {
        uint64_t ids;
        int ops;
    } cases[] = {{12, 4000}, {400, 20000}};
    for (const Case& k : cases) {
        PairIndex index;
        std::map<std::pair<uint64_t, uint64_t>, int> want;
        uint32_t seed = 11;
        auto rnd = [&seed](uint64_t n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<uint64_t>(seed >> 8) % n;
        };
        for (int op = 0; op < k.ops; ++op) {
            uint64_t a = 1 + rnd(k.ids), b = a + 1 + rnd(k.ids);
            auto key = std::make_pair(a, b);
            if (want.count(key)) {
                if (rnd(3) == 0) {
                    *index.find(a, b) = op;
                    want[key] = op;
                } else {
                    index.erase(a, b);
                    want.erase(key);
                }
            } else if (rnd(4) != 0) {
                index.insert(a, b, op);
                want[key] = op;
            } else {
                index.erase(a, b);  // absent: no change
            }
            ASSERT_EQ(index.size(), want.size()) << "op " << op;
            if (op % 97 != 0 && op != k.ops - 1) continue;
            for (const auto& [pair, value] : want) {
                const int* got = index.find(pair.first, pair.second);
                ASSERT_NE(got, nullptr) << pair.first << "," << pair.second << " op " << op;
                ASSERT_EQ(*got, value);
            }
            for (int t = 0; t < 200; ++t) {
                uint64_t x = 1 + rnd(k.ids), y = x + 1 + rnd(k.ids);
                ASSERT_EQ(index.find(x, y) != nullptr, want.count({x, y}) == 1) << x << "," << y << " op " << op;
            }
        }
        index.clear();
        EXPECT_EQ(index.size(), 0u);
        EXPECT_EQ(index.find(1, 2), nullptr);
    }
}
