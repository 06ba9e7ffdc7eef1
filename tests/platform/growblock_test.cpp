// The growing heap block of the pick list, the select file and the filed
// TEXT/AMSAT bulletin: it keeps its items, its new items are zero, and a
// growth that finds no memory leaves the block as it was.
#include "platform/growblock.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/heap.h"

namespace {

struct Block {
    int* items = nullptr;
    size_t len = 0;
    size_t cap = 0;
    ~Block() { zfree(items); }
};

TEST(GrowBlock, DoublesFromItsFirstSizeAndKeepsItsItems) {
    Block b;
    const struct {
        size_t need;
        size_t cap;  // after the growth
    } steps[] = {{1, 4}, {3, 4}, {1, 8}, {12, 32}, {0, 32}, {15, 32}, {1, 64}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.need);
        ASSERT_TRUE(grow_block(b.items, b.len, b.cap, step.need, 4));
        EXPECT_EQ(b.cap, step.cap);
        for (size_t i = b.len; i < b.cap; i++) EXPECT_EQ(b.items[i], 0) << i;
        for (size_t i = 0; i < b.len; i++) EXPECT_EQ(b.items[i], static_cast<int>(i) * 7) << i;
        for (size_t i = b.len; i < b.len + step.need; i++) b.items[i] = static_cast<int>(i) * 7;
        b.len += step.need;
    }
}

TEST(GrowBlock, NoMemoryLeavesTheBlockAsItWas) {
    Block b;
    ASSERT_TRUE(grow_block(b.items, b.len, b.cap, 3, 4));
    for (int i = 0; i < 3; i++) b.items[i] = i + 1;
    b.len = 3;
    int* before = b.items;
    // Room that is there takes no memory.
    heap_fail_after(0);
    EXPECT_TRUE(grow_block(b.items, b.len, b.cap, 1, 4));
    EXPECT_FALSE(grow_block(b.items, b.len, b.cap, 2, 4));
    heap_fail_after(-1);
    EXPECT_EQ(b.items, before);
    EXPECT_EQ(b.cap, 4u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(b.items[i], i + 1);
}

}  // namespace
