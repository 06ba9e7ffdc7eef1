// CLEAR driven through the real binary in tmux, in an empty directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "store/records.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

// A minimal tmux driver: one private server per scenario (its socket beside
// the scenario's directory), an 80 x 25 pane that stays after the program
// ends, killed at the end whatever happens.
class Tmux {
   public:
    // The program's standard error goes to err_path, outside the working directory.
    Tmux(const std::string& dir, const std::string& err_path) {
        path_ = dir + ".sock";
        sock_ = quote(path_);
        std::string prog = "exec " + quote(ORBMEND_BIN) + " 2>" + quote(err_path);
        std::string cmd = "tmux -S " + sock_ + " -f /dev/null start-server \\; set -g default-terminal tmux-256color" +
                          " \\; set -g remain-on-exit on \\; new-session -d -s t -x 80 -y 25 -c " + quote(dir) + " " +
                          quote(prog);
        started_ = std::system(cmd.c_str()) == 0;
    }
    ~Tmux() {
        run("kill-server");
        unlink(path_.c_str());
    }
    bool started() const { return started_; }

    std::string run(const std::string& args) const {
        std::string out;
        FILE* p = popen(("tmux -S " + sock_ + " " + args + " 2>/dev/null").c_str(), "r");
        if (!p) return out;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
        pclose(p);
        return out;
    }
    // The 25 rows of the pane; with attrs, with the escape sequences of their attributes.
    std::vector<std::string> rows(bool attrs = false) const {
        std::string text = run(std::string("capture-pane -p -N -t t") + (attrs ? " -e" : ""));
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
            out.push_back(text.substr(start, nl - start));
        out.resize(25);
        return out;
    }
    std::string screen() const {
        std::string all;
        for (auto& r : rows()) all += r + "\n";
        return all;
    }
    bool dead() const { return run("display -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }
    // Waits for text to appear on the screen; gives up early when the program has ended.
    bool wait_for(const std::string& text, int seconds = 10) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (screen().find(text) != std::string::npos) return true;
            if (dead()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Waits until the program has ended; its exit status, or -1 on time-out.
    int wait_exit(int seconds = 10) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::string s = run("display -p -t t '#{pane_dead} #{pane_dead_status}'");
            if (s.rfind("1 ", 0) == 0) return std::atoi(s.c_str() + 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    void keys(const std::string& k) const { run("send-keys -t t " + k); }
    void literal(const std::string& text) const { run("send-keys -t t -l " + quote(text)); }

   private:
    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    std::string path_;
    std::string sock_;
    bool started_ = false;
};

// Which columns of a captured row (with escape sequences) are bold.
std::vector<bool> bold_columns(const std::string& row) {
    std::vector<bool> bold;
    bool on = false;
    for (size_t i = 0; i < row.size();) {
        if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
            size_t j = i + 2;
            std::vector<int> params{0};
            while (j < row.size() &&
                   (std::isdigit(static_cast<unsigned char>(row[j])) || row[j] == ';' || row[j] == ':')) {
                if (row[j] == ';' || row[j] == ':') {
                    params.push_back(0);
                } else {
                    params.back() = params.back() * 10 + (row[j] - '0');
                }
                j++;
            }
            if (j < row.size() && row[j] == 'm') {
                for (size_t p = 0; p < params.size(); p++) {
                    int v = params[p];
                    if (v == 0 || v == 22) on = false;
                    if (v == 1) on = true;
                    if ((v == 38 || v == 48 || v == 58) && p + 1 < params.size())
                        p += params[p + 1] == 5 ? 2 : params[p + 1] == 2 ? 4 : 1;
                }
            }
            i = j + 1;
            continue;
        }
        bold.push_back(on);
        i++;
    }
    bold.resize(80, false);
    return bold;
}

class ClearE2E : public ::testing::Test {
   protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        err_path = dir.path() + ".stderr";
    }
    void TearDown() override { unlink(err_path.c_str()); }
    // Starts the program and waits for the main menu.
    void start(Tmux& t) {
        ASSERT_TRUE(t.started());
        if (!t.wait_for("Select Action or 0 to exit")) {
            std::string err = read_file(err_path);
            if (err.find("cannot start the terminal") != std::string::npos)
                GTEST_SKIP() << "this build has no terminal backend: " << err;
            FAIL() << "no main menu:\n" << t.screen() << err;
        }
    }
    // CLEAR with `range` typed over the default, up to the closing pause.
    void clear_range(Tmux& t, const std::string& range) {
        t.literal("6");
        ASSERT_TRUE(t.wait_for("Range to Clear. Enter a <esc> to cancel.")) << t.screen();
        t.keys("BSpace BSpace BSpace BSpace");
        t.literal(range);
        t.keys("Enter");
        ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.screen();
    }
    TempDir dir;
    std::string err_path;
};

TEST_F(ClearE2E, ClearedSlotsAreWrittenAtExit) {
    Tmux t(dir.path(), err_path);
    start(t);
    if (IsSkipped() || HasFatalFailure()) return;
    clear_range(t, "3-4");
    if (HasFatalFailure()) return;

    auto rows = t.rows();
    auto attr_rows = t.rows(true);
    for (int i = 0; i < NSLOTS; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "Sat%02d", i);
        int col = (i % 5) * 16, row = i / 5;
        EXPECT_EQ(rows[row].substr(col, 5), name) << "slot " << i << "\n" << t.screen();
        EXPECT_EQ(bold_columns(attr_rows[row])[col], i == 3 || i == 4) << "slot " << i;
    }
    EXPECT_EQ(rows[21].substr(0, 29), "Done...   Any key to continue");

    t.literal("x");
    ASSERT_TRUE(t.wait_for("Select Action or 0 to exit")) << t.screen();
    ASSERT_TRUE(t.wait_for("Using stnmfile and kepfile as Zenora files")) << t.screen();
    auto menu = t.rows(true);
    EXPECT_TRUE(bold_columns(menu[2])[0]) << "header line 3 is not bright";
    EXPECT_FALSE(bold_columns(menu[1])[0]) << "header line 2 is bright";
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));

    t.literal("0");
    ASSERT_EQ(t.wait_exit(), 0) << t.screen();
    std::string names = read_file(dir.file("stnmfile"));
    std::string keps = read_file(dir.file("kepfile"));
    ASSERT_EQ(names.size(), 3600u);
    ASSERT_EQ(keps.size(), 17800u);
    for (int i = 0; i < NSLOTS; i++) {
        sat_name sn;
        kepfile k;
        decode_sat_name(reinterpret_cast<const uint8_t*>(names.data()) + i * SN_RECSIZE, sn);
        decode_kepfile(reinterpret_cast<const uint8_t*>(keps.data()) + i * KEP_RECSIZE, k);
        EXPECT_TRUE(name_is_placeholder(sn, i));
        EXPECT_TRUE(kep_is_placeholder(k, i));
    }
}

TEST_F(ClearE2E, RangeAboveTheSlotsWritesNothing) {
    Tmux t(dir.path(), err_path);
    start(t);
    if (IsSkipped() || HasFatalFailure()) return;
    clear_range(t, "150");
    if (HasFatalFailure()) return;
    auto attr_rows = t.rows(true);
    for (int row = 0; row < 20; row++) {
        auto bold = bold_columns(attr_rows[row]);
        for (int c = 0; c < 80; c += 16) EXPECT_FALSE(bold[c]) << "row " << row + 1 << " column " << c + 1;
    }
    t.literal("x");
    ASSERT_TRUE(t.wait_for("Select Action or 0 to exit")) << t.screen();
    EXPECT_FALSE(bold_columns(t.rows(true)[2])[0]) << "header line 3 is bright";
    t.literal("0");
    ASSERT_EQ(t.wait_exit(), 0) << t.screen();
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));
    EXPECT_FALSE(file_exists(dir.file("kepfile")));
}

}  // namespace
