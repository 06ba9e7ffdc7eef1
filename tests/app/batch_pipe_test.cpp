// Bulletins that are no regular file, in batch mode: a pipe or a FIFO is read
// from a copy, exactly as the same bytes in a regular file; a device, a
// socket or a directory is refused.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "support/fsfail.h"
#include "support/harness.h"
#include "support/tle_sets.h"

namespace {

// Every name in a directory, hidden ones too.
std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.insert(n);
        }
        closedir(d);
    }
    return names;
}

// SIGPIPE ignored while a feed writes to a reader that may go away.
class NoSigpipe {
public:
    NoSigpipe() { old_ = std::signal(SIGPIPE, SIG_IGN); }
    ~NoSigpipe() { std::signal(SIGPIPE, old_); }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

private:
    void (*old_)(int);
};

void write_all(int fd, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n <= 0) return;
        at += static_cast<size_t>(n);
    }
}

// A pipe that a thread fills with `text` and then closes, while the program
// reads its other end (inherited by the program, for /dev/fd/N).
class PipeFeed {
public:
    explicit PipeFeed(const std::string& text) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        read_ = fds[0];
        fcntl(read_, F_SETFD, 0);
        int w = fds[1];
        writer_ = std::thread([w, text] {
            write_all(w, text);
            close(w);
        });
    }
    ~PipeFeed() {
        // The writer stops once nobody reads.
        if (read_ >= 0) close(read_);
        if (writer_.joinable()) writer_.join();
    }
    PipeFeed(const PipeFeed&) = delete;
    PipeFeed& operator=(const PipeFeed&) = delete;
    int fd() const { return read_; }

private:
    NoSigpipe quiet_;
    int read_ = -1;
    std::thread writer_;
};

// A FIFO under `path` that a thread opens and fills with `text`.
class FifoFeed {
public:
    FifoFeed(const std::string& path, const std::string& text) : path_(path) {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        writer_ = std::thread([path, text] {
            int w = open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (w < 0) return;
            write_all(w, text);
            close(w);
        });
    }
    ~FifoFeed() {
        // A reader, should the program not have come: the writer's open returns.
        int r = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (r >= 0) close(r);
        if (writer_.joinable()) writer_.join();
    }
    FifoFeed(const FifoFeed&) = delete;
    FifoFeed& operator=(const FifoFeed&) = delete;

private:
    NoSigpipe quiet_;
    std::string path_;
    std::thread writer_;
};

class BatchPipe : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
        // More than a pipe holds at once, and every set newer than the files'.
        std::vector<TleSet> sets = tle_all_later(sample, 1);
        for (const TleSet& s : tle_all_later(sample, 2)) sets.push_back(s);
        for (const TleSet& s : tle_all_later(sample, 3)) sets.push_back(s);
        nasa = tle_text(sets, 0, sets.size());
        ASSERT_GT(nasa.size(), 65536u);
        amsat = read_file(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt");
        ASSERT_FALSE(amsat.empty());
        // One entry whose first line is the only one that shows its format.
        const size_t second = amsat.find('\n') + 1, third = amsat.find('\n', second) + 1;
        single = amsat.substr(0, second) + amsat.substr(third, amsat.find("\n\n") + 1 - third);
        ASSERT_EQ(single.rfind("Satellite: FLOCK 2P-1\nEpoch time:", 0), 0u) << single;
        // One pair, byte for byte, for every run.
        files_of_sets(sample, "base-n", "base-k");
        base_names = read_file("base-n");
        base_keps = read_file("base-k");
    }
    // The pair as every run starts from it, under the names n and k.
    void fresh_pair(const char* n, const char* k) {
        write_file(n, base_names);
        write_file(k, base_keps);
    }
    // What the command gives from a regular file holding `text`: its
    // report, its status and the pair it leaves (from the sample's files).
    struct Result {
        int status;
        std::string out, err, names, keps;
    };
    Result from_file(const std::string& command, const std::string& text) {
        write_file("regular.txt", text);
        fresh_pair("want-n", "want-k");
        Ran r = run_orbmend({command, "regular.txt", "want-n", "want-k"});
        return {r.status, r.out, r.err, read_file("want-n"), read_file("want-k")};
    }
    TempDir dir;
    std::vector<TleSet> sample;
    std::string nasa, amsat, single;
    std::string base_names, base_keps;
};

// Format recognition and the window reads see every byte: the same report
// and the same files as from a regular file, however the pipe is named.
TEST_F(BatchPipe, APipedBulletinReadsAsTheSameBytesInAFile) {
    enum Way { DASH, DEV_STDIN, DEV_FD, FIFO };
    const struct {
        Way way;
        const char* what;
    } ways[] = {{DASH, "-"}, {DEV_STDIN, "/dev/stdin"}, {DEV_FD, "/dev/fd/N"}, {FIFO, "a FIFO"}};
    const struct {
        const char* command;
        const std::string* text;
    } runs[] = {{"--update", &nasa},  {"--reload", &nasa},   {"--reload", &amsat},
                {"--update", &amsat}, {"--reload", &single}, {"--update", &single}};
    for (auto& run : runs) {
        const Result want = from_file(run.command, *run.text);
        ASSERT_EQ(want.status, 0) << want.err;
        for (auto& w : ways) {
            SCOPED_TRACE(std::string(run.command) + " " +
                         (run.text == &nasa    ? "NASA"
                          : run.text == &amsat ? "AMSAT"
                                               : "single") +
                         " from " + w.what);
            fresh_pair("n", "k");
            Ran r;
            if (w.way == FIFO) {
                unlink("fifo");
                FifoFeed feed(dir.file("fifo"), *run.text);
                r = run_orbmend({run.command, "fifo", "n", "k"});
            } else {
                PipeFeed feed(*run.text);
                ASSERT_GE(feed.fd(), 0);
                std::string name = w.way == DASH        ? "-"
                                   : w.way == DEV_STDIN ? "/dev/stdin"
                                                        : "/dev/fd/" + std::to_string(feed.fd());
                r = run_orbmend({run.command, name, "n", "k"}, "", w.way == DEV_FD ? -1 : feed.fd());
            }
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(body_of(r.out), body_of(want.out));
            EXPECT_EQ(read_file("n"), want.names);
            EXPECT_EQ(read_file("k"), want.keps);
        }
    }
}

// The copy goes to an unnamed file in TMPDIR: nothing stays there; a TMPDIR
// that takes no file leaves it to /tmp.
TEST_F(BatchPipe, TheCopyLeavesNoFile) {
    ASSERT_EQ(mkdir("spool", 0700), 0);
    files_of_sets(sample, "n", "k");
    for (const char* tmpdir : {"spool", "no-such-dir"}) {
        SCOPED_TRACE(tmpdir);
        setenv("TMPDIR", dir.file(tmpdir).c_str(), 1);
        PipeFeed feed(nasa);
        Ran r = run_orbmend({"--update", "--dry-run", "-", "n", "k"}, "", feed.fd());
        setenv("TMPDIR", dir.path().c_str(), 1);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("450 sets read"), std::string::npos) << r.out;
    }
    EXPECT_TRUE(names_in(dir.file("spool")).empty());
}

// A device, a socket or a directory is never read (/dev/zero would never
// end): refused, and nothing written.
TEST_F(BatchPipe, DevicesSocketsAndDirectoriesAreRefused) {
    files_of_sets(sample, "n", "k");
    const std::string names = read_file("n"), keps = read_file("k");
    ASSERT_EQ(mkdir("adir", 0755), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", dir.file("sock").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"/dev/zero", "/dev/zero"}, {"/dev/null", "/dev/null"}, {"sock", "sock"},
        {"adir", "adir"},           {"-", "standard input"},  // here /dev/null
    };
    for (const char* command : {"--update", "--reload"}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(command) + " " + c.name);
            Ran r = run_orbmend({command, c.name, "n", "k"});
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, std::string("orbmend: cannot open bulletin ") + c.shown + ": Not a regular file\n");
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(read_file("n"), names);
            EXPECT_EQ(read_file("k"), keps);
        }
    }
    close(sock);
}

// A copy that cannot be made whole stops the command: nothing is written.
TEST_F(BatchPipe, ACopyThatFillsTheDiskIsAnError) {
    files_of_sets(sample, "n", "k");
    const std::string names = read_file("n"), keps = read_file("k");
    {
        FileSizeLimit limit(16384);
        ASSERT_TRUE(limit.ok());
        PipeFeed feed(nasa);
        Ran r = run_orbmend({"--update", "-", "n", "k"}, "", feed.fd());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "orbmend: cannot copy bulletin standard input: File too large\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(read_file("n"), names);
    EXPECT_EQ(read_file("k"), keps);

    TinyFs fs(dir.file("tiny"), 16);
    if (!fs.ok()) GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    setenv("TMPDIR", dir.file("tiny").c_str(), 1);
    PipeFeed feed(nasa);
    Ran r = run_orbmend({"--reload", "/dev/stdin", "n", "k"}, "", feed.fd());
    setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "orbmend: cannot copy bulletin /dev/stdin: No space left on device\n");
    EXPECT_EQ(read_file("n"), names);
    EXPECT_EQ(read_file("k"), keps);
}

}  // namespace
