#include "core/autopilot/BucketQueue.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <vector>

using namespace orvelle;

// Pops must come out by ascending key, each key's cells together, whether the keys stay near
// the last one taken or reach far beyond the ring (which hands everything to the radix queue).
TEST(BucketQueue, PopsEveryKeyInOrderWithAllItsCells) {
    for (const uint64_t spread : {uint64_t{50}, BucketQueue::kWindow - 1, uint64_t{1} << 40}) {
        std::mt19937_64 random(spread);
        BucketQueue queue;
        for (int round = 0; round < 2; ++round) { // the second round reuses the storage
            queue.Clear();
            std::multimap<uint64_t, int32_t> expected;
            uint64_t now = 0;
            int32_t cell = 0;
            auto pushSome = [&](int count) {
                for (int i = 0; i < count; ++i) {
                    const uint64_t key = now + 1 + random() % spread;
                    queue.Push(key, cell);
                    expected.emplace(key, cell++);
                }
            };
            pushSome(40);
            uint64_t key = 0;
            for (int32_t link = queue.PopMinimum(key); link >= 0; link = queue.PopMinimum(key)) {
                ASSERT_FALSE(expected.empty());
                ASSERT_EQ(key, expected.begin()->first);
                std::vector<int32_t> want;
                for (auto [it, end] = expected.equal_range(key); it != end; ++it) {
                    want.push_back(it->second);
                }
                std::vector<int32_t> got;
                for (; link >= 0; link = queue.NextOf(link)) {
                    got.push_back(queue.CellOf(link));
                }
                std::sort(got.begin(), got.end());
                ASSERT_EQ(got, want);
                expected.erase(key);
                now = key;
                if (cell < 2000) {
                    pushSome(3);
                }
            }
            EXPECT_TRUE(expected.empty());
        }
    }
}
