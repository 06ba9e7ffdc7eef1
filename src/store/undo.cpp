/*
 * Records the state a command starts from and brings it back. undo_take fills a step before the
 * command; undo_changed, called after it, may refill that step's slots from disk; undo_history
 * keeps steps until undo_put_back restores one. They share the global tables and the sf and kf
 * descriptors.
 */
#include "store/undo.h"

#include <cstring>

#include "store/ifile.h"
#include "store/tables.h"
#include "store/workset.h"
#include "store/zndiff.h"

namespace {

void take_file(const ifile& f, undo_file& u) {
    std::memcpy(u.dname, f.dname, sizeof u.dname);
    std::memcpy(u.name, f.name, sizeof u.name);
    u.seen = f.seen;
    u.tail = f.tail;
}

void put_file(ifile& f, const undo_file& u) {
    // Compared before the name is overwritten: a channel left open would belong to the other file.
    if (std::strcmp(f.name, u.name) != 0) close_chan(f);
    std::memcpy(f.dname, u.dname, sizeof f.dname);
    std::memcpy(f.name, u.name, sizeof f.name);
    f.seen = u.seen;
    f.tail = u.tail;
}

bool same_slots(const workset_snapshot& s) {
    return std::memcmp(s.sn, znsn, sizeof znsn) == 0 && std::memcmp(s.kep, znkep, sizeof znkep) == 0 &&
           std::memcmp(s.marks, update, sizeof update) == 0;
}

}  // namespace

void undo_take(undo_step& step) {
    snapshot_take(step.set);
    take_file(sf, step.sfile);
    take_file(kf, step.kfile);
    step.loaded = sf.chflag || kf.chflag;
    step.what[0] = '\0';
}

bool undo_changed(undo_step& before) {
    if (std::strcmp(before.sfile.name, sf.name) != 0 || std::strcmp(before.kfile.name, kf.name) != 0) return true;
    if (!sf.chflag && !kf.chflag) return false;
    // Memory was already newer than the files, so the step holds the real slots and a byte
    // comparison settles it.
    if (before.set.sflag || before.set.kflag) return !same_slots(before.set);
    // Memory was as the files hold them, which are still as they were: they
    // are read again, and the command's slots put back after.
    undo_step after;
    undo_take(after);
    // The load skips a file whose change flag is set; snapshot_restore below brings the flags
    // back.
    sf.chflag = kf.chflag = 0;
    const ifile* which = nullptr;
    int err = 0;
    before.loaded = load_working_set(1, &which, &err) >= 0;
    if (before.loaded) {
        std::memcpy(before.set.sn, znsn, sizeof znsn);
        std::memcpy(before.set.kep, znkep, sizeof znkep);
    }
    put_file(sf, after.sfile);
    put_file(kf, after.kfile);
    snapshot_restore(after.set);
    return before.loaded;
}

void undo_put_back(const undo_step& step) {
    put_file(sf, step.sfile);
    put_file(kf, step.kfile);
    snapshot_restore(step.set);
    // Here the step was taken with both flags clear and its slots may be stale; the flags stay
    // clear, so the next load reads the files.
    if (!step.loaded) return;
    // Files that cannot be read are never to be written over for it: the
    // flags stay as the step took them.
    const int unlike = slots_unlike_disk();
    if (unlike == 0) {
        sf.chflag = kf.chflag = 0;
    } else if (unlike > 0 && !sf.chflag && !kf.chflag) {
        mark_pair_changed();
    }
}

void undo_history::push(const undo_step& step) {
    // With 128 steps held, the 129th pushes out the oldest.
    if (steps.size() == UNDO_STEPS) steps.pop_front();
    steps.push_back(step);
}

bool undo_history::pop(undo_step& step) {
    if (steps.empty()) return false;
    step = std::move(steps.back());
    steps.pop_back();
    return true;
}
