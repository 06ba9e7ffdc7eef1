/*
 * Turns a save_record into a file that survives a crash, and back. encode and decode mirror each
 * other field by field, so a change to one needs the same change in the other. record_write makes
 * the text durable, the file first and then its directory entry. record_read checks the file
 * itself before it hands the bytes to decode, and recovery acts on the errno it returns.
 */
#include "save/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "save/io.h"

namespace {

// The head tells decode which fields to expect, so lines with other fields need a new head.
constexpr char COMMIT_HEAD[] = "orbmend commit 2\n";
constexpr char ROLLBACK_HEAD[] = "orbmend rollback 2\n";
// The records of earlier versions, which a save cut short before an upgrade
// may have left: no hidden links to undo a rename, no state of a kept file.
constexpr char COMMIT_HEAD_1[] = "orbmend commit 1\n";
constexpr char ROLLBACK_HEAD_1[] = "orbmend rollback 1\n";
constexpr char END[] = "end\n";
// Two files written in place with their old bytes, and some names.
constexpr off_t MAX_RECORD = 4 << 20;
// Names, renames, hidden names and kept files count together; the partner line does not.
constexpr size_t MAX_ENTRIES = 16;

// A text of any bytes as its length, a colon and the bytes.
void put_text(std::string& out, const std::string& s) {
    // "a b" becomes " 3:a b". The length comes first, so spaces, colons and newlines in a name or
    // in a file's bytes need no escaping.
    out += ' ';
    out += std::to_string(s.size());
    out += ':';
    out += s;
}

void put_number(std::string& out, uint64_t n) {
    out += ' ';
    out += std::to_string(n);
}

void put_place(std::string& out, const file_place& p) {
    put_text(out, p.dir);
    put_text(out, p.name);
}

// Writes the current head whatever rec.legacy says. Lists are written whatever the kind, but
// decode refuses a rename in a rollback record, and a hidden name or a file in a commit record, so
// the caller fills only those of its kind.
std::string encode(const save_record& rec) {
    bool commit = rec.kind == RECORD_COMMIT;
    std::string out = commit ? COMMIT_HEAD : ROLLBACK_HEAD;
    for (const std::string& n : rec.names) {
        out += "name";
        put_text(out, n);
        out += '\n';
    }
    // The line is keyed by the partner's kind, the opposite of the record's own.
    if (!rec.partner.name.empty()) {
        out += commit ? "rollback" : "commit";
        put_place(out, rec.partner);
        out += '\n';
    }
    for (const record_rename& r : rec.renames) {
        out += "rename";
        put_place(out, r.from);
        put_text(out, r.to);
        put_number(out, r.ino);
        put_number(out, r.backup ? 1 : 0);
        put_text(out, r.prior);
        put_number(out, r.prior_ino);
        out += '\n';
    }
    for (const file_place& h : rec.hidden) {
        out += "hidden";
        put_place(out, h);
        out += '\n';
    }
    for (const kept_file& k : rec.files) {
        out += "file";
        put_place(out, k.file);
        put_number(out, k.dev);
        put_number(out, k.ino);
        put_number(out, k.size);
        put_number(out, k.ctime_ns);
        put_number(out, k.new_size);
        put_text(out, k.bytes);
        out += '\n';
    }
    return out + END;
}

// Reads the fields of a record's lines; any mismatch sets ok to false.
class parser {
public:
    explicit parser(const std::string& s) : s_(s) {}
    bool ok() const { return ok_; }
    bool at_end() const { return at_ == s_.size(); }

    // The line's first word, if it is `w`.
    bool word(const char* w) {
        // A mismatch moves nothing and leaves ok alone, so decode can try one word after another.
        // The byte after the word must be a space, a newline or the end of the data, so "name"
        // does not match the start of "names".
        std::string key = w;
        if (!ok_ || s_.compare(at_, key.size(), key) != 0) return false;
        size_t after = at_ + key.size();
        if (after < s_.size() && s_[after] != ' ' && s_[after] != '\n') return false;
        at_ = after;
        return true;
    }
    bool literal(const char* text) {
        std::string t = text;
        if (ok_ && s_.compare(at_, t.size(), t) == 0) {
            at_ += t.size();
            return true;
        }
        return false;
    }
    uint64_t number() {
        // strtoull would itself skip blanks and take a sign, so exactly one space and then a digit
        // are required first.
        if (!space() || at_ >= s_.size() || s_[at_] < '0' || s_[at_] > '9') return fail();
        char* end;
        unsigned long long n = std::strtoull(s_.c_str() + at_, &end, 10);
        at_ = static_cast<size_t>(end - s_.c_str());
        return n;
    }
    std::string text() {
        size_t len = number();
        // at_ is known to be inside the data before the subtraction, which therefore cannot wrap,
        // and len is never added to anything unchecked. In " 3:abc" the colon is at 2 of 6 bytes,
        // leaving 6 - 2 - 1 = 3: a length of 3 passes, 4 fails.
        if (!ok_ || at_ >= s_.size() || s_[at_] != ':' || len > s_.size() - at_ - 1) {
            fail();
            return {};
        }
        std::string t = s_.substr(at_ + 1, len);
        at_ += 1 + len;
        return t;
    }
    file_place place() {
        file_place p;
        p.dir = text();
        p.name = text();
        return p;
    }
    void line_end() {
        if (!literal("\n")) fail();
    }
    // Failure sticks: word and literal match nothing once ok is false, so every later field fails
    // too and decode can check once per line. The 0 lets number return it directly.
    uint64_t fail() {
        ok_ = false;
        return 0;
    }

private:
    bool space() { return literal(" "); }
    // Only a reference, so the string must outlive the parser.
    const std::string& s_;
    size_t at_ = 0;
    bool ok_ = true;
};

// On false, rec may be partly filled and must not be used.
bool decode(const std::string& s, save_record& rec) {
    parser p(s);
    rec = save_record{};
    if (p.literal(COMMIT_HEAD)) {
        rec.kind = RECORD_COMMIT;
    } else if (p.literal(ROLLBACK_HEAD)) {
        rec.kind = RECORD_ROLLBACK;
    } else if (p.literal(COMMIT_HEAD_1)) {
        rec.kind = RECORD_COMMIT;
        rec.legacy = true;
    } else if (p.literal(ROLLBACK_HEAD_1)) {
        rec.kind = RECORD_ROLLBACK;
        rec.legacy = true;
    } else {
        return false;
    }
    bool commit = rec.kind == RECORD_COMMIT;
    while (p.ok() && !p.literal(END)) {
        size_t entries = rec.names.size() + rec.renames.size() + rec.hidden.size() + rec.files.size();
        // Checked before each line but after the end line is tried, so a record of exactly 16
        // entries is accepted when its end follows directly.
        if (entries >= MAX_ENTRIES) return false;
        if (p.word("name")) {
            rec.names.push_back(p.text());
        } else if (p.word(commit ? "rollback" : "commit")) {
            rec.partner = p.place();
        } else if (commit && p.word("rename")) {
            record_rename r;
            r.from = p.place();
            r.to = p.text();
            r.ino = p.number();
            r.backup = p.number() != 0;
            // The older layout lacks these fields; prior stays empty and prior_ino 0.
            if (!rec.legacy) {
                r.prior = p.text();
                r.prior_ino = p.number();
            }
            rec.renames.push_back(r);
        } else if (!commit && p.word("hidden")) {
            rec.hidden.push_back(p.place());
        } else if (!commit && p.word("file")) {
            kept_file k;
            k.file = p.place();
            k.dev = p.number();
            k.ino = p.number();
            // In the older layout the bytes follow the inode number directly, and the sizes and
            // change time stay 0.
            if (!rec.legacy) {
                k.size = p.number();
                k.ctime_ns = p.number();
                k.new_size = p.number();
            }
            k.bytes = p.text();
            rec.files.push_back(k);
        } else {
            return false;
        }
        p.line_end();
    }
    // Only a record written to its end counts: one cut short by a crash was
    // never synced, and its save changed nothing yet.
    return p.ok() && p.at_end();
}

}  // namespace

int record_write(int dirfd, const char* name, const save_record& rec) {
    // With O_EXCL a record already there makes this fail before the cleanup below, so the unlink
    // can only hit the file made here.
    int fd = openat(dirfd, name, O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int err = 0;
    std::string data = encode(rec);
    if (!pwrite_all(fd, data.data(), data.size(), 0) || fsync(fd) != 0) err = errno;
    if (close(fd) != 0 && !err) err = errno;
    if (!err) err = sync_dir(dirfd);
    if (err) unlinkat(dirfd, name, 0);
    return err;
}

int record_read(int dirfd, const char* name, save_record& rec) {
    // O_NONBLOCK keeps a FIFO under this name from hanging the start. A symbolic link fails with
    // ELOOP, reported as EPERM like other files that are not to be touched.
    int fd = openat(dirfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? EPERM : errno;
    struct stat st;
    int err = 0;
    // The open descriptor is examined, not the name, so the checks hold for the very file that is
    // read.
    if (fstat(fd, &st) != 0) {
        err = errno;
    } else if (!S_ISREG(st.st_mode) || (st.st_uid != geteuid() && st.st_uid != 0)) {
        // Made by another user, it could name any file to be written.
        err = EPERM;
    } else if (st.st_size > MAX_RECORD) {
        // Recovery takes a record away on EINVAL but leaves it alone on EPERM, so the choice of
        // errno matters. The size is tested before the buffer is allocated.
        err = EINVAL;
    }
    std::string data;
    if (!err) {
        data.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < data.size()) {
            ssize_t n = read(fd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) err = errno;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        // A file that shrank since fstat ends the loop early; only the bytes read are decoded.
        data.resize(done);
        if (!err && !decode(data, rec)) err = EINVAL;
    }
    close(fd);
    return err;
}

int record_remove(int dirfd, const std::string& name) {
    // The directory is synced even when the name is already gone, since an earlier removal may not
    // have reached the disk.
    if (unlinkat(dirfd, name.c_str(), 0) != 0 && errno != ENOENT) return errno;
    return sync_dir(dirfd);
}

bool plain_name(const std::string& name) {
    // Recovery uses these names relative to a directory descriptor, where a slash or ".." would
    // lead out of that directory.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
