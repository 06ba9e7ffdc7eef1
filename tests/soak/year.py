#!/usr/bin/env python3
"""A simulated year of unattended daily runs, as a cron job would make them.

Each day's download is built from the real sets of tests/data/sample-150.tle,
moved to that day: objects are launched (six-digit numbers, written as
Alpha-5), decay (they leave the downloads), are renamed, and some days'
downloads are empty or cut short. Six days a week run --update, the seventh
--reload --select with a list of one hundred objects; some runs are killed
at a random moment, and on some days two runs share the pair at once. After
every day the pair is checked against a model of what the day must leave:
the old pair or the new one after a kill, both halves after two runs at
once, nothing changed by an empty or a cut download (status 1). The seed
is fixed, so every run of the soak meets the same year; only where a kill
lands within its run depends on the machine's speed.

Usage: year.py ORBMEND [DAYS]
"""
import datetime
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "..", "data", "sample-150.tle")
SEED = 20270102
NSLOTS = 100
NAME_REC = 36  # name[16], sid[20]
KEP_REC = 178  # etime first, a little-endian double
DAY_ZERO = datetime.date(1956, 12, 31)  # the program's day number 0
FIRST_DAY = datetime.date(2026, 1, 1)
ALPHA = "ABCDEFGHJKLMNPQRSTUVWXYZ"  # Alpha-5 letters: I and O are not used


def alpha5(number):
    if number < 100000:
        return "%05d" % number
    return ALPHA[number // 10000 - 10] + "%04d" % (number % 10000)


def checked(line):
    total = sum(int(c) if c.isdigit() else (1 if c == "-" else 0) for c in line[:68])
    return line[:68] + str(total % 10)


class Obj:
    def __init__(self, number, name, line1, line2, frac):
        self.number, self.name, self.line1, self.line2, self.frac = number, name, line1, line2, frac
        self.launch, self.decay = 0, 10**6

    def on(self, day):
        return self.launch <= day < self.decay

    def epoch(self, day):
        """The epoch of the day's set, as a day number."""
        return (FIRST_DAY - DAY_ZERO).days + day + self.frac

    def lines(self, day):
        date = FIRST_DAY + datetime.timedelta(days=day)
        doy = date.timetuple().tm_yday
        epoch = "%02d%03d.%08d" % (date.year % 100, doy, round(self.frac * 1e8))
        num = alpha5(self.number)
        l1 = checked(self.line1[:2] + num + self.line1[7:18] + epoch + self.line1[32:])
        l2 = checked(self.line2[:2] + num + self.line2[7:])
        return [self.name, l1, l2]


def sample_objects():
    with open(SAMPLE) as f:
        lines = [l.rstrip("\n") for l in f]
    objs, seen = [], set()
    for i in range(0, len(lines) - 2, 3):
        name, l1, l2 = lines[i].strip(), lines[i + 1], lines[i + 2]
        number = int(l1[2:7])
        if number in seen:
            continue
        seen.add(number)
        frac = float("0" + l1[23:32].strip())
        objs.append(Obj(number, name[:15].rstrip(), l1, l2, frac))
    return objs


def read_pair(d):
    try:
        with open(os.path.join(d, "stnmfile"), "rb") as f:
            names = f.read()
        with open(os.path.join(d, "kepfile"), "rb") as f:
            keps = f.read()
    except FileNotFoundError:
        return None
    slots = []
    for i in range(NSLOTS):
        rec = names[i * NAME_REC:(i + 1) * NAME_REC]
        name = rec[:16].split(b"\0")[0].decode("latin-1").rstrip()
        sid = rec[16:].split(b"\0")[0].decode("latin-1")
        (etime,) = struct.unpack_from("<d", keps, i * KEP_REC)
        slots.append((name, sid.split(" ")[0] if sid else "", round(etime, 6)))
    return slots


class Year:
    def __init__(self, orbmend, days):
        self.orbmend, self.days = orbmend, days
        self.rng = random.Random(SEED)
        self.dir = tempfile.mkdtemp(prefix="orbmend-soak-")
        self.objs = sample_objects()
        self.runs = self.kills = self.overlaps = self.cuts = self.empties = 0
        self.redone = 0
        self.findings = []
        self.plan_objects()
        self.model = None

    def plan_objects(self):
        rng = self.rng
        # Launches: new objects, most with six-digit numbers.
        base = self.objs[:]
        for k in range(40):
            src = rng.choice(base)
            number = 100000 + k * 4111 if k % 4 else 60000 + k
            o = Obj(number, "LAUNCH %d" % k, src.line1, src.line2, rng.random())
            o.launch = rng.randrange(1, self.days)
            self.objs.append(o)
        for o in rng.sample(self.objs, 25):
            o.decay = rng.randrange(max(o.launch + 1, 5), self.days + 30)
        self.renames = {}
        for o in rng.sample(self.objs, 20):
            self.renames[o.number] = (rng.randrange(1, self.days), "RENAMED %d" % o.number)
        by_number = {o.number: o for o in self.objs}
        self.by_number = by_number
        # The select file: the first 90 sample objects and 10 launches.
        self.wanted = [o.number for o in self.objs[:90]] + [o.number for o in self.objs[-40:-30]]
        with open(os.path.join(self.dir, "want.txt"), "w") as f:
            f.write("# the objects this station tracks\n")
            for n in self.wanted:
                f.write(alpha5(n) + "\n")

    def name_on(self, o, day):
        at, name = self.renames.get(o.number, (10**6, None))
        return name if day >= at else o.name

    def download(self, day):
        text = []
        sets = {}
        order = [o for o in self.objs if o.on(day)]
        self.rng.shuffle(order)
        for o in order:
            l = o.lines(day)
            l[0] = self.name_on(o, day)
            text += l
            sets[o.number] = o.epoch(day)
        return "\n".join(text) + "\n", sets

    def run(self, args, kill_after=None):
        self.runs += 1
        p = subprocess.Popen([self.orbmend] + args, cwd=self.dir, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if kill_after is not None:
            time.sleep(kill_after)
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                self.kills += 1
        out, err = p.communicate(timeout=120)
        return p.returncode, out.decode("latin-1"), err.decode("latin-1")

    def expect_update(self, state, sets, lo, hi):
        new = list(state)
        for i in range(lo, hi + 1):
            name, num, etime = state[i]
            if not num:
                continue
            if num.isdigit():
                n = int(num)
            elif len(num) == 5 and num[0] in ALPHA and num[1:].isdigit():
                n = (ALPHA.index(num[0]) + 10) * 10000 + int(num[1:])
            else:
                continue  # a placeholder: no object
            if n in sets and sets[n] >= etime - 1e-6:
                new[i] = (name, num, round(sets[n], 6))
        return new

    def expect_select(self, state, sets, day):
        new = list(state)
        for k, n in enumerate(self.wanted):
            if n not in sets:
                continue
            name, num, etime = state[k]
            same = num == alpha5(n)
            if same and etime > sets[n] + 1e-6:
                continue
            new[k] = (self.name_on(self.by_number[n], day)[:15], alpha5(n), round(sets[n], 6))
        return new

    def finding(self, day, what):
        self.findings.append("day %d: %s" % (day, what))

    def check(self, day, want, also=None):
        got = read_pair(self.dir)
        if got == want or (also is not None and got == also):
            return got
        diff = [i for i in range(NSLOTS) if got is None or got[i] != want[i]]
        self.finding(day, "pair differs from the model in slots %s (first: %s, expected %s)" %
                     (diff[:8], got[diff[0]] if got else None, want[diff[0]]))
        return got

    def year(self):
        start = time.time()
        text, sets = self.download(0)
        with open(os.path.join(self.dir, "day.tle"), "w") as f:
            f.write(text)
        began = time.time()
        rc, out, err = self.run(["--reload=0-99", "--select=want.txt", "day.tle"])
        # Kills land anywhere within a run as long as this one.
        self.run_time = time.time() - began
        if rc != 0:
            self.finding(0, "first reload: status %d: %s" % (rc, err.strip()))
        state = read_pair(self.dir)
        # The model's first day: each wanted object that day 0 carries.
        model0 = [("", "", 0.0)] * NSLOTS
        for k, n in enumerate(self.wanted):
            if n in sets:
                model0[k] = (self.name_on(self.by_number[n], 0)[:15], alpha5(n), round(sets[n], 6))
        for k in range(NSLOTS):
            if model0[k][1] and state[k] != model0[k]:
                self.finding(0, "slot %d holds %s, expected %s" % (k, state[k], model0[k]))
        for day in range(1, self.days):
            state = self.day(day, state)
        self.seconds = time.time() - start
        shutil.rmtree(self.dir)

    def day(self, day, state):
        rng = self.rng
        text, sets = self.download(day)
        kind = rng.random()
        path = os.path.join(self.dir, "day.tle")
        select = day % 7 == 0
        args = ["--reload=0-99", "--select=want.txt", "day.tle"] if select else ["--update", "day.tle"]
        if kind < 0.03:
            # An empty download changes nothing.
            self.empties += 1
            open(path, "w").close()
            rc, out, err = self.run(args)
            if rc != 1:
                self.finding(day, "empty download: status %d" % rc)
            return self.check(day, state)
        if kind < 0.08:
            # Cut inside the last set: refused whole.
            self.cuts += 1
            cut = text.rstrip("\n")
            cut = cut[:len(cut) - rng.randrange(1, 60)]
            with open(path, "w") as f:
                f.write(cut)
            rc, out, err = self.run(args)
            if rc != 1:
                self.finding(day, "download cut inside its last set: status %d, not refused" % rc)
                return read_pair(self.dir)
            return self.check(day, state)
        with open(path, "w") as f:
            f.write(text)
        want = self.expect_select(state, sets, day) if select else self.expect_update(state, sets, 0, 99)
        if kind < 0.20:
            # Killed at a random moment: the pair is the old one or the new one.
            rc, out, err = self.run(args, kill_after=rng.random() * self.run_time)
            got = self.check(day, want, also=state)
            # The next run settles what the kill left, and does the day's work.
            rc, out, err = self.run(args)
            if rc != 0:
                self.finding(day, "run after a kill: status %d: %s" % (rc, err.strip()[:200]))
            return self.check(day, want)
        if kind < 0.28 and not select:
            # Two runs at once, each on half of the slots.
            self.overlaps += 1
            procs = [subprocess.Popen([self.orbmend, "--update=%s" % r, "day.tle"], cwd=self.dir,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                     for r in ("0-49", "50-99")]
            self.runs += 2
            for p in procs:
                out, err = p.communicate(timeout=120)
                if b"redone on the pair another run had saved" in out:
                    self.redone += 1
                if p.returncode != 0:
                    self.finding(day, "overlapping run: status %d: %s" % (p.returncode, err.decode().strip()[:200]))
            return self.check(day, want)
        rc, out, err = self.run(args)
        if rc != 0:
            self.finding(day, "status %d: %s" % (rc, err.strip()[:200]))
        return self.check(day, want)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    days = int(sys.argv[2]) if len(sys.argv) > 2 else 365
    y = Year(os.path.abspath(sys.argv[1]), days)
    y.year()
    for f in y.findings:
        print("finding:", f)
    print("soak: %d days, %d runs, %d killed, %d overlapping days (%d runs redone), %d cut and %d empty downloads, "
          "%d findings, %.0f s" % (days, y.runs, y.kills, y.overlaps, y.redone, y.cuts, y.empties,
                                   len(y.findings), y.seconds))
    print("%d passed, %d failed" % (days - len({f.split(":")[0] for f in y.findings}),
                                    len({f.split(":")[0] for f in y.findings})))
    return 1 if y.findings else 0


if __name__ == "__main__":
    sys.exit(main())
