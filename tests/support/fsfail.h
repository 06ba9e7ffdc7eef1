#pragma once
// Ways to make file writes fail that hold for root, and a way to run a test
// step as an unprivileged user.
#include <grp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

// A file size limit: a write that would make a file longer than `bytes`
// fails with EFBIG. SIGXFSZ is ignored meanwhile, so the failure is reported
// instead of ending the test. Both are put back at the end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ign = {};
        ign.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ign, &old_sig_);
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit lim = old_;
        lim.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        sigaction(SIGXFSZ, &old_sig_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    struct rlimit old_;
    struct sigaction old_sig_;
    bool ok_ = false;
};

// A tmpfs of `kib` KiB mounted on a new directory `dir`, unmounted at the
// end. ok() is false where mounting is not allowed.
class TinyFs {
public:
    TinyFs(const std::string& dir, int kib) : dir_(dir) {
        if (mkdir(dir.c_str(), 0777) != 0) return;
        std::string opts = "size=" + std::to_string(kib) + "k,mode=0777";
        ok_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    }
    ~TinyFs() {
        if (ok_) umount2(dir_.c_str(), MNT_DETACH);
        rmdir(dir_.c_str());
    }
    TinyFs(const TinyFs&) = delete;
    TinyFs& operator=(const TinyFs&) = delete;
    bool ok() const { return ok_; }

private:
    std::string dir_;
    bool ok_ = false;
};

// The user and group that the permission tests run as.
constexpr uid_t NOBODY = 65534;
constexpr int AS_USER_IMPOSSIBLE = 99;

// Runs `body` in a child process as user and group NOBODY and gives its
// result (0..98), or -1 when the child cannot become that user.
inline int as_nobody(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 && getuid() == 0) _exit(AS_USER_IMPOSSIBLE);
        if (setresgid(NOBODY, NOBODY, NOBODY) != 0 || setresuid(NOBODY, NOBODY, NOBODY) != 0) _exit(AS_USER_IMPOSSIBLE);
        _exit(body());
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == AS_USER_IMPOSSIBLE) return -1;
    return WEXITSTATUS(status);
}
