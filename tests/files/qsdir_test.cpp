/*
 * Checks qsdir by building a chain of names in the global flist, sorting it and comparing the
 * result with a std::stable_sort that uses the same flcmp. Entries carry their original index as
 * file size, which shows whether name and data moved together. Other tests call the range stack
 * and the pivot choice directly. The stack lives in the globals lrstack and lrptr, so the tests
 * also check that it is released.
 */
#include <algorithm>
#include <random>

#include "files/flist.h"
#include "files/qsdir.h"
#include "listing_support.h"

namespace {

using Sort = ListingTest;

// Counts the binary digits of n, which is the number of range pairs the sort's stack has room for:
// 132 gives 8, 1000 gives 10, and 0 gives 0.
int bits(int n) {
    int e = 0;
    for (; n; n >>= 1) e++;
    return e;
}

// The names in flcmp order, and whether the entries moved whole (the size
// each was given still goes with its name).
void expect_sorted(const std::vector<std::string>& input, const char* what) {
    std::vector<std::string> want = input;
    // flcmp takes directory entries, so each name is wrapped in a zeroed one before the
    // comparison.
    std::stable_sort(want.begin(), want.end(), [](const std::string& a, const std::string& b) {
        fi x{}, y{};
        std::snprintf(x.ff_name, sizeof x.ff_name, "%s", a.c_str());
        std::snprintf(y.ff_name, sizeof y.ff_name, "%s", b.c_str());
        return flcmp(&x, &y) < 0;
    });
    std::vector<std::string> got = chain_names(&flist);
    ASSERT_EQ(got.size(), want.size()) << what;
    // Marks the original indices already met; with equal lengths and no index twice, the result is
    // a permutation of the input.
    std::vector<bool> seen(input.size(), false);
    for (size_t i = 0; i < got.size(); i++) {
        fi* e = getfl(&flist, static_cast<int>(i));
        EXPECT_EQ(std::string(e->ff_name).size(), want[i].size()) << what << " at " << i;
        fi w{};
        std::snprintf(w.ff_name, sizeof w.ff_name, "%s", want[i].c_str());
        // Compared through flcmp and not as strings, because names that it calls equal may come
        // out in either order.
        ASSERT_EQ(flcmp(e, &w), 0) << what << " at " << i << ": " << e->ff_name << " for " << want[i];
        // The size is used as an index into input and seen below, so its range must be established
        // first.
        ASSERT_GE(e->ff_fsize, 0);
        ASSERT_LT(e->ff_fsize, static_cast<int32_t>(input.size()));
        EXPECT_EQ(input[e->ff_fsize], std::string(e->ff_name)) << what << ": entry split at " << i;
        EXPECT_FALSE(seen[e->ff_fsize]) << what << ": entry " << e->ff_fsize << " twice";
        seen[e->ff_fsize] = true;
    }
}

// Zero padding makes text order equal to number order. With n = 3, reverse gives N00002, N00001,
// N00000.
std::vector<std::string> numbered(int n, bool reverse) {
    std::vector<std::string> v;
    for (int i = 0; i < n; i++) {
        char name[24];
        std::snprintf(name, sizeof name, "N%05d.TXT", reverse ? n - 1 - i : i);
        v.push_back(name);
    }
    return v;
}

TEST_F(Sort, LargeListingsSortWithinTheStack) {
    // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    std::vector<std::string> shuffled = numbered(1000, false);
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::vector<std::string> few_keys;
    for (int i = 0; i < 1000; i++) few_keys.push_back(std::string(1, static_cast<char>('a' + rng() % 3)));
    std::vector<std::string> mixed_case;
    for (int i = 0; i < 1000; i++) {
        // A thousand entries share at most 200 numbers, and those at odd positions are in upper
        // case, so many names differ only in case.
        std::string s = "name" + std::to_string(rng() % 200);
        if (i % 2) std::transform(s.begin(), s.end(), s.begin(), ::toupper);
        mixed_case.push_back(s);
    }
    std::vector<std::string> organ;  // rises, then falls
    for (int i = 0; i < 500; i++) organ.push_back(numbered(500, false)[i]);
    for (int i = 499; i >= 0; i--) organ.push_back(numbered(500, false)[i]);
    const struct {
        const char* what;
        std::vector<std::string> names;
    } cases[] = {
        {"already sorted", numbered(1000, false)},
        {"reverse sorted", numbered(1000, true)},
        {"all equal", std::vector<std::string>(1000, "SAME.TXT")},
        {"shuffled", shuffled},
        {"three keys", few_keys},
        {"mixed case", mixed_case},
        {"organ pipe", organ},
        {"ten sorted", numbered(10, false)},
        {"ten reverse", numbered(10, true)},
        {"133 reverse", numbered(133, true)},
        {"2000 reverse", numbered(2000, true)},
    };
    for (const auto& c : cases) {
        make_chain(c.names);
        // Starts below zero so that an untouched value is told apart from 0, which means a stack
        // was made but nothing was pushed.
        int peak = -1;
        qsdir(&flist, &peak);
        expect_sorted(c.names, c.what);
        int n = static_cast<int>(c.names.size());
        EXPECT_GE(peak, 0) << c.what << ": no stack was made";
        // The peak counts integers, two to a pair. For 1000 names the stack has room for 10 pairs,
        // so at most 9 may be pending.
        EXPECT_LT(peak / 2, bits(n)) << c.what << ": as many pairs pending as the stack holds";
        EXPECT_EQ(lrstack, nullptr) << c.what << ": stack not released";
    }
}

TEST_F(Sort, PartitioningPushesRanges) {
    make_chain(numbered(1000, true));
    int peak = 0;
    qsdir(&flist, &peak);
    EXPECT_GT(peak, 0) << "a listing of 1000 is partitioned, so ranges wait on the stack";
}

TEST_F(Sort, OneToNineEntriesByInsertionAlone) {
    for (int n = 1; n <= 9; n++) {
        // The smallest name arrives last and must end at index 0.
        std::vector<std::string> names;
        // For n = 4 the input is B9, B8, B7, A: fully descending, so each entry must move past all
        // those before it.
        for (int i = 0; i < n - 1; i++) names.push_back("B" + std::to_string(9 - i));
        names.push_back("A");
        make_chain(names);
        int peak = 99;
        qsdir(&flist, &peak);
        expect_sorted(names, "few");
        EXPECT_EQ(std::string(flist.files[0].ff_name), "A");
        EXPECT_EQ(peak, 0) << n << " entries: a stack is made and nothing is pushed";
        EXPECT_EQ(lrstack, nullptr);
    }
}

TEST_F(Sort, SmallestLastInALongListingEndsFirst) {
    std::vector<std::string> names = numbered(500, false);
    // Moves N00000 behind N00499. The 500 names fill four chunks, so the smallest has to travel
    // from the last chunk to the first.
    std::rotate(names.begin(), names.begin() + 1, names.end());
    make_chain(names);
    qsdir(&flist);
    expect_sorted(names, "smallest last");
    EXPECT_EQ(std::string(flist.files[0].ff_name), "N00000.TXT");
}

TEST_F(Sort, WithoutAStackTheListingStaysAsItWas) {
    std::vector<std::string> names = numbered(300, true);
    make_chain(names);
    // Set only after make_chain, which needs the heap itself for the second and third chunk. The
    // descending input would reveal even a partial sort.
    heap_fail_after(0);
    qsdir(&flist);
    heap_fail_after(-1);
    EXPECT_EQ(chain_names(&flist), names);
    EXPECT_EQ(lrstack, nullptr);
}

TEST_F(Sort, ListingFromADirectorySorts) {
    for (const char* n : {"zeta.txt", "Alpha.txt", "_under.txt", "beta.TXT", "ALPHA2.txt", "9lives.txt"}) touch(n);
    getflist(&flist, "*.*", 0);
    qsdir(&flist);
    // The order follows upper-case folding: the underscore comes after Z in ASCII but before the
    // lower-case letters, so it ends up last. Alpha.txt precedes ALPHA2.txt because the dot is
    // below the digit 2.
    EXPECT_EQ(chain_names(&flist), (std::vector<std::string>{"9lives.txt", "Alpha.txt", "ALPHA2.txt", "beta.TXT",
                                                             "zeta.txt", "_under.txt"}));
}

TEST_F(Sort, StackMadeFromTheBitsOfTheCount) {
    const struct {
        // The pairs are the binary digits of the count: 3 is 11 in binary and gives 2, while 4 is
        // 100 and gives 3.
        int count;
        int pairs;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {132, 8}, {1000, 10}};
    for (const auto& c : cases) {
        ASSERT_EQ(stackemp(c.count), 0);
        ASSERT_NE(lrstack, nullptr);
        // Every pair the block holds can be pushed and comes back in order.
        for (int i = 0; i < c.pairs; i++) EXPECT_EQ(pushlr(i, 100 + i), 2 * (i + 1));
        EXPECT_EQ(lrptr - lrstack, 2 * c.pairs);
        for (int i = c.pairs - 1; i >= 0; i--) {
            int l = -1, r = -1;
            // Both pushlr and poplr return the integers now on the stack, so popping the last pair
            // gives 0.
            EXPECT_EQ(poplr(&l, &r), 2 * i);
            EXPECT_EQ(l, i);
            EXPECT_EQ(r, 100 + i);
        }
    }
    int l = 5, r = 6;
    // Popping an empty stack reports a negative value and must leave the caller's variables
    // unchanged.
    EXPECT_LT(poplr(&l, &r), 0);
    EXPECT_EQ(l, 5);
    EXPECT_EQ(r, 6);
    // A count of zero releases the block and is not an error.
    EXPECT_EQ(stackemp(0), 0);
    EXPECT_EQ(lrstack, nullptr);
    heap_fail_after(0);
    EXPECT_EQ(stackemp(10), -1);
    EXPECT_EQ(lrstack, nullptr);
}

TEST_F(Sort, MedianOfThree) {
    const struct {
        std::vector<std::string> names;  // l, m, r of a range 0..2
        // The expected value is an index, not a name. On ties the choice is fixed too: A, B, A
        // gives 0 and not 2, while B, A, B gives 2.
        int median;
    } cases[] = {
        {{"A", "B", "C"}, 1}, {{"C", "B", "A"}, 1}, {{"B", "A", "C"}, 0}, {{"B", "C", "A"}, 0}, {{"A", "C", "B"}, 2},
        {{"C", "A", "B"}, 2}, {{"A", "A", "A"}, 0}, {{"A", "B", "A"}, 0}, {{"B", "A", "B"}, 2}, {{"A", "A", "B"}, 0},
    };
    for (const auto& c : cases) {
        make_chain(c.names);
        EXPECT_EQ(qsmedian(&flist, 0, 2), c.median) << c.names[0] << c.names[1] << c.names[2];
    }
    // Across chunks: l = 0, m = 150, r = 300.
    std::vector<std::string> big(301, "M");
    // The three positions fall into three different chunks. K lies between A and Z, so index 300
    // is right; if a filler M were read as the middle entry, M would be the median instead.
    big[0] = "Z";
    big[150] = "A";
    big[300] = "K";
    make_chain(big);
    EXPECT_EQ(qsmedian(&flist, 0, 300), 300);
}

}  // namespace
