// Memory that runs out at each allocation of a batch run in turn: the run
// ends with its message and status 1, never an abort, and before its save
// it leaves the pair as it was.
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "app/toplevel.h"
#include "commands/bulletin_run.h"
#include "save/steps.h"
#include "support/harness.h"
#include "support/slotdata.h"

namespace {

// The allocations of the program's run are counted, and number `fail_at`
// (from 1; 0 for none) fails as memory that has run out does.
long counted = 0;
long fail_at = 0;
bool counting = false;

void* take(size_t n) {
    if (counting && ++counted == fail_at) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(size_t n) { return take(n); }
void* operator new[](size_t n) { return take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort takes its buffer so), or their
// blocks would come from another heap than the one free returns them to.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return take(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Ended {
    int status = -1;
    std::string err;
};

class NoMemory : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        write_file("b.tle", tle_text(sample, 0, 150));
        fill_distinct(file_sn, file_kep, "FILE");
    }
    void TearDown() override {
        sigset_t stop;
        sigemptyset(&stop);
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
            sigaddset(&stop, sig);
            signal(sig, SIG_DFL);
        }
        sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    }
    // The program on `args` in this process, allocation `fail` failing.
    Ended run(std::vector<std::string> args, long fail) {
        reset_program_state();
        TearDown();
        std::vector<char*> argv{const_cast<char*>("orbmend")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::terminate_handler before = std::get_terminate();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Ended r;
        counted = 0;
        fail_at = fail;
        counting = true;
        try {
            r.status = orbmend_main(static_cast<int>(args.size() + 1), argv.data());
        } catch (const ExitCalled& e) {
            r.status = e.code;
        }
        counting = false;
        std::set_terminate(before);
        testing::internal::GetCapturedStdout();
        r.err = testing::internal::GetCapturedStderr();
        return r;
    }
    void write_pair() {
        write_names("stnmfile", file_sn);
        write_keps("kepfile", file_kep);
    }
    sat_name file_sn[NSLOTS];
    kepfile file_kep[NSLOTS];
};

TEST_F(NoMemory, EveryAllocationThatFailsEndsTheRunWithAMessage) {
    for (const char* mode : {"--update", "--reload", "--list"}) {
        SCOPED_TRACE(mode);
        const std::vector<std::string> args{mode, "b.tle", "stnmfile", "kepfile"};
        write_pair();
        const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
        const Ended clean = run(args, 0);
        ASSERT_EQ(clean.status, 0) << clean.err;
        ASSERT_GT(counted, 0);
        int before_save = 0;
        // Until a run makes fewer allocations than the one that would fail.
        for (long n = 1;; n++) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            write_pair();
            const Ended r = run(args, n);
            if (counted < n) {
                EXPECT_EQ(r.status, 0) << r.err;
                break;
            }
            ASSERT_EQ(r.status, 1) << r.err;
            if (r.err == "orbmend: out of memory: nothing written\n") {
                before_save++;
                EXPECT_TRUE(read_file("stnmfile") == names);
                EXPECT_TRUE(read_file("kepfile") == keps);
            } else {
                EXPECT_EQ(r.err, "orbmend: out of memory during the save: the next start settles it\n");
            }
        }
        EXPECT_GT(before_save, 0);
    }
}

}  // namespace
