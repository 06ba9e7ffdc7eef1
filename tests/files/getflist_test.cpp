/*
 * Checks the building, filtering, ordering and release of file listings, mostly against real files
 * in a temporary directory. getflist fills flist, the first chunk, and links further chunks of 132
 * entries behind it; it returns the count of the last chunk, not the total, or -1 when a chunk
 * cannot be allocated. The tests read the result through chain_names, getfl or the links
 * themselves. flist and the search block fblk are shared state, so further chunks have to be
 * released by freefl or a flist_owner.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "files/flist.h"
#include "files/qsdir.h"
#include "listing_support.h"

namespace {

using Listing = ListingTest;

// A directory gives its entries in no fixed order, so names are sorted before they are compared.
// The order is by byte, capitals first, and expected lists have to be written that way.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(Listing, NoMatchGivesAnEmptyFirstChunk) {
    touch("a.dat");
    flist.count = 55;  // left over from an earlier listing
    EXPECT_EQ(getflist(&flist, "*.XYZ", 0), 0);
    EXPECT_EQ(flist.count, 0);
    EXPECT_EQ(flist.next, nullptr);
    // An arbitrary value that qsdir must leave alone when there is nothing to sort.
    int peak = 77;
    qsdir(&flist, &peak);
    EXPECT_EQ(lrstack, nullptr);
    EXPECT_EQ(peak, 77) << "a sort of nothing makes no stack";
}

TEST_F(Listing, MissingDirectoryOrEmptyPatternListsNothing) {
    touch("a.dat");
    // A missing directory, an empty pattern and a plain file used as a directory all count as no
    // match, not as an error.
    for (const char* pat : {"nosuchdir/*.*", "", "a.dat/*"}) {
        EXPECT_EQ(getflist(&flist, pat, 0), 0) << pat;
        EXPECT_EQ(flist.count, 0) << pat;
    }
}

TEST_F(Listing, ChunkBoundaries) {
    const struct {
        int files;
        int result;
        std::vector<int> counts;
    } cases[] = {
        {1, 1, {1}}, {132, 132, {132}}, {133, 1, {132, 1}}, {264, 132, {132, 132}}, {265, 1, {132, 132, 1}},
    };
    // 264 files fill two chunks exactly and must not leave an empty third one; 265 start it with a
    // single entry, so the result is 1.
    for (const auto& c : cases) {
        TempDir d;
        // Releases the further chunks at the end of each case, so the next one does not build on
        // them.
        flist_owner case_chunks(&flist);
        touch_numbered(c.files, "F", ".TXT");
        EXPECT_EQ(getflist(&flist, "*.TXT", 0), c.result) << c.files;
        std::vector<int> counts;
        struct flist* prev = nullptr;
        for (struct flist* k = &flist; k; k = k->next) {
            counts.push_back(k->count);
            // The back link is compared for further chunks only; nothing is asked of the one in
            // the first chunk.
            if (k != &flist) {
                EXPECT_EQ(k->prev, prev) << c.files;
            }
            prev = k;
        }
        EXPECT_EQ(counts, c.counts) << c.files;
        EXPECT_EQ(static_cast<int>(chain_names(&flist).size()), c.files);
    }
}

TEST_F(Listing, EveryMatchListedOnce) {
    std::vector<std::string> want;
    // 300 names span three chunks, so an entry lost or doubled where one chunk passes to the next
    // would show.
    for (int i = 0; i < 300; i++) want.push_back("n" + std::to_string(i) + ".txt");
    for (const auto& n : want) touch(n);
    getflist(&flist, "*.txt", 0);
    EXPECT_EQ(sorted(chain_names(&flist)), sorted(want));
}

// The first chunk is flist itself and takes no allocation. With 265 files and one allocation
// allowed, the second chunk is made and the third fails, so 264 entries stay usable although the
// result is -1.
TEST_F(Listing, FailedChunkAllocationKeepsTheFullChunks) {
    const struct {
        int files;
        int allowed;
        std::vector<int> counts;
    } cases[] = {
        {133, 0, {132}},
        {265, 1, {132, 132}},
    };
    for (const auto& c : cases) {
        TempDir d;
        flist_owner case_chunks(&flist);
        touch_numbered(c.files, "F", ".TXT");
        heap_fail_after(c.allowed);
        EXPECT_EQ(getflist(&flist, "*.TXT", 0), -1);
        // Ends the forced failures before the test goes on to the next case.
        heap_fail_after(-1);
        std::vector<int> counts;
        for (struct flist* k = &flist; k; k = k->next) counts.push_back(k->count);
        EXPECT_EQ(counts, c.counts);
        // The search was ended: a new one in the same block starts cleanly.
        EXPECT_EQ(fblk.ff_reserved.dir, nullptr);
    }
}

// Links are judged by what they lead to: the one to a plain file is listed, those to a directory
// or to nothing are not. The pipe is left out as well, though its name would match.
TEST_F(Listing, HiddenFilesAndDirectoriesLeftOut) {
    touch("plain.txt");
    touch(".hidden.txt");
    ASSERT_EQ(mkdir("sub.txt", 0755), 0);
    ASSERT_EQ(mkdir(".git", 0755), 0);
    ASSERT_EQ(symlink("plain.txt", "link.txt"), 0);
    ASSERT_EQ(symlink("sub.txt", "dirlink.txt"), 0);
    ASSERT_EQ(symlink("gone.txt", "dangling.txt"), 0);
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    getflist(&flist, "*", 0);
    EXPECT_EQ(sorted(chain_names(&flist)), (std::vector<std::string>{"link.txt", "plain.txt"}));
}

// As under DOS, "*.*" also takes names without a dot, and "readme.*" finds README. An ordinary
// extension still has to match to the end, so "*.TXT" leaves out d.txt.bak.
TEST_F(Listing, MatchingIgnoresCaseAndStarDotStarTakesAll) {
    for (const char* n : {"README", "a.txt", "B.Txt", "c.TXT", "d.txt.bak", "e.dat"}) touch(n);
    const struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.*", {"B.Txt", "README", "a.txt", "c.TXT", "d.txt.bak", "e.dat"}},
        {"*", {"B.Txt", "README", "a.txt", "c.TXT", "d.txt.bak", "e.dat"}},
        {"*.TXT", {"B.Txt", "a.txt", "c.TXT"}},
        {"*.txt", {"B.Txt", "a.txt", "c.TXT"}},
        {"readme.*", {"README"}},
        {"?.t?t", {"B.Txt", "a.txt", "c.TXT"}},
        {"*.txt*", {"B.Txt", "a.txt", "c.TXT", "d.txt.bak"}},
        {"E.DAT", {"e.dat"}},
    };
    for (const auto& c : cases) {
        getflist(&flist, c.pattern, 0);
        EXPECT_EQ(sorted(chain_names(&flist)), c.names) << c.pattern;
    }
}

// Entries hold the bare name without the directory of the pattern, whether that was relative or
// absolute.
TEST_F(Listing, PatternDirectoryIsSearched) {
    ASSERT_EQ(mkdir("data", 0755), 0);
    touch("data/news.txt");
    touch("data/old.dat");
    touch("top.txt");
    getflist(&flist, "data/*.txt", 0);
    EXPECT_EQ(chain_names(&flist), (std::vector<std::string>{"news.txt"}));
    getflist(&flist, (dir.path() + "/data/*").c_str(), 0);
    EXPECT_EQ(sorted(chain_names(&flist)), (std::vector<std::string>{"news.txt", "old.dat"}));
}

TEST_F(Listing, LongNameKeptWhole) {
    std::string longname(200, 'x');
    longname += ".txt";
    touch(longname);
    getflist(&flist, "*.txt", 0);
    ASSERT_EQ(flist.count, 1);
    EXPECT_EQ(std::string(flist.files[0].ff_name), longname);
}

TEST_F(Listing, EntryCarriesAttributeSizeAndModificationTime) {
    touch("five.txt", "12345");
    struct tm tm {};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 15;
    tm.tm_hour = 13;
    tm.tm_min = 45;
    tm.tm_sec = 31;
    // Lets mktime work out summer time itself, so the local time is 13:45:31 in the zone of the
    // machine.
    tm.tm_isdst = -1;
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = mktime(&tm);
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    ASSERT_EQ(utimensat(AT_FDCWD, "five.txt", ts, 0), 0);
    getflist(&flist, "five.txt", 0);
    ASSERT_EQ(flist.count, 1);
    const fi& e = flist.files[0];
    EXPECT_EQ(e.fi_attrib, 0x20);
    EXPECT_EQ(e.ff_fsize, 5);
    // The DOS date packs years since 1980, month and day: 2024 gives 44. The time below packs
    // hours, minutes and seconds halved, so 31 seconds become 15.
    EXPECT_EQ(e.fi_fdate, (44 << 9) | (3 << 5) | 15);
    EXPECT_EQ(e.fi_ftime, (13 << 11) | (45 << 5) | 15);
}

TEST_F(Listing, SizeClampedTo32Bits) {
    touch("big.dat");
    // 5 GiB is more than a signed 32-bit size can hold; keeping just the low 32 bits would give a
    // believable but wrong 1 GiB. The file is sparse, so it needs hardly any disk space.
    if (truncate("big.dat", 5LL << 30) != 0) GTEST_SKIP() << "cannot make a 5 GiB sparse file here";
    getflist(&flist, "big.dat", 0);
    ASSERT_EQ(flist.count, 1);
    EXPECT_EQ(flist.files[0].ff_fsize, INT32_MAX);
}

// Permission bits do not stop root, so the search runs in a child process
// that has become an ordinary user.
TEST_F(Listing, FileTheUserCannotWriteIsReadOnly) {
    touch("ro.txt");
    touch("rw.txt");
    ASSERT_EQ(chmod("ro.txt", 0444), 0);
    ASSERT_EQ(chmod("rw.txt", 0666), 0);
    // The ordinary user must be able to enter the temporary directory, or the search would find
    // neither file.
    ASSERT_EQ(chmod(".", 0755), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is changed first, because once the user is no longer root the process may not
        // change it. The child leaves with _exit, so that it does not run the exit handlers it
        // shares with the test program.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        ffblk b{};
        int code = 0;
        // 0x21 is the archive bit 0x20 with the read-only bit 0x01.
        if (findfirst("ro.txt", &b, 0) != 0 || b.ff_attrib != 0x21) code |= 1;
        findclose(&b);
        if (findfirst("rw.txt", &b, 0) != 0 || b.ff_attrib != 0x20) code |= 2;
        findclose(&b);
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a file the user cannot write is not marked read-only";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "a writable file is marked read-only";
}

TEST_F(Listing, FiltersOfTheOptionWord) {
    touch("RUN.EXE", "x");
    touch("TOOL.COM", "x");
    touch("DATA.TXT", "x");
    touch("EMPTY.TXT");
    touch("low.exe", "x");  // the name tests are case-sensitive
    const struct {
        int opt;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"DATA.TXT", "EMPTY.TXT", "RUN.EXE", "TOOL.COM", "low.exe"}},
        {FL_NOPROG, {"DATA.TXT", "EMPTY.TXT", "low.exe"}},
        {FL_NOEMPTY, {"DATA.TXT", "RUN.EXE", "TOOL.COM", "low.exe"}},
        {FL_PROGONLY, {"RUN.EXE", "TOOL.COM"}},
        {FL_NOPROG | FL_NOEMPTY, {"DATA.TXT", "low.exe"}},
        {FL_NEEDATTR, {}},  // every ordinary writable file has only the archive bit
    };
    for (const auto& c : cases) {
        getflist(&flist, "*", c.opt);
        EXPECT_EQ(sorted(chain_names(&flist)), c.names) << std::hex << c.opt;
    }
}

TEST_F(Listing, CkexTestsInOrder) {
    ffblk b{};
    const struct {
        int attrib;
        int size;
        const char* name;
        int opt;
        int out;
    } cases[] = {
        {0x20, 1, "A.TXT", 0, 0},
        {0x20, 1, "A.TXT", FL_NEEDATTR, 1},
        {0x21, 1, "A.TXT", FL_NEEDATTR, 0},
        {0x22, 1, "A.TXT", FL_NEEDATTR, 0},
        {0x10, 1, "A.TXT", FL_NEEDATTR, 0},
        {0x20, 1, "A.BAT", FL_NOPROG, 1},
        {0x20, 1, "X.EXE.OLD", FL_NOPROG, 1},
        {0x20, 1, "a.bat", FL_NOPROG, 0},
        {0x20, 0, "A.TXT", FL_NOEMPTY, 1},
        {0x20, 0, "A.EXE", FL_PROGONLY, 0},
        {0x20, 0, "A.EXE", FL_PROGONLY | FL_NOEMPTY, 1},
        {0x20, 1, "A.TXT", FL_PROGONLY, 1},
    };
    for (const auto& c : cases) {
        b.ff_attrib = static_cast<signed char>(c.attrib);
        b.ff_fsize = c.size;
        std::snprintf(b.ff_name, sizeof b.ff_name, "%s", c.name);
        EXPECT_EQ(ckex(&b, c.opt), c.out) << c.name << " " << std::hex << c.opt;
    }
}

// 300 files make chunks of 132, 132 and 36. freefl cuts the chain after the first, which keeps its
// count.
TEST_F(Listing, FreeflReleasesEveryFurtherChunk) {
    touch_numbered(300, "F", ".TXT");
    getflist(&flist, "*", 0);
    ASSERT_EQ(chain_chunks(&flist), 3);
    freefl(&flist);
    EXPECT_EQ(flist.next, nullptr);
    EXPECT_EQ(flist.count, 132);
    // A chunk left behind would show up as a leak when the test ends.
}

TEST_F(Listing, OwnerReleasesTheFurtherChunksWhenItGoes) {
    touch_numbered(300, "F", ".TXT");
    {
        // The inner block ends the owner's life before the checks, which expect the same state as
        // after freefl.
        flist_owner held(&flist);
        getflist(&flist, "*", 0);
        ASSERT_EQ(chain_chunks(&flist), 3);
    }
    EXPECT_EQ(flist.next, nullptr);
    EXPECT_EQ(flist.count, 132);
}

TEST_F(Listing, GetflWalksTheChain) {
    std::vector<std::string> names;
    for (int i = 0; i < 270; i++) names.push_back("N" + std::to_string(i));
    make_chain(names);
    // These indexes lie on both sides of each chunk border, and 269 is the last entry; 270, one
    // past it, must give null.
    for (int idx : {0, 131, 132, 263, 264, 269}) {
        fi* e = getfl(&flist, idx);
        ASSERT_NE(e, nullptr) << idx;
        EXPECT_EQ(std::string(e->ff_name), names[idx]);
    }
    EXPECT_EQ(getfl(&flist, 270), nullptr);
    EXPECT_EQ(getfl(&flist, 5000), nullptr);
}

// Letters compare as capitals: "_" (0x5F) sorts after "Z" (0x5A), where lower case would put it
// before "z" (0x7A). The dot gets no special treatment and sorts before digits and letters, so
// AB.TXT precedes AB1.TXT.
TEST_F(Listing, FlcmpOrder) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"readme.txt", "README.TXT", 0},
        {"AB.TXT", "AB1.TXT", -1},
        {"ZZ.TXT", "_A.TXT", -1},
        {"A.TXT", "AA.TXT", -1},
        {"a", "B", -1},
        {"~x", "zz", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"\xe9t\xe9", "zz", 1},  // bytes compare unsigned
    };
    for (const auto& c : cases) {
        fi a{}, b{};
        std::snprintf(a.ff_name, sizeof a.ff_name, "%s", c.a);
        std::snprintf(b.ff_name, sizeof b.ff_name, "%s", c.b);
        int r = flcmp(&a, &b);
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 here.
        int s = (r > 0) - (r < 0);
        EXPECT_EQ(s, c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must turn the sign round, or a sort could not rely on the order.
        int back = flcmp(&b, &a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

}  // namespace
