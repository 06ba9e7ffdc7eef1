#pragma once
// What a three-line NASA bulletin holds, read straight from its columns, so
// that tests can tell what the slots must receive without the program's reader.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct TleSet {
    std::string name;        // at most 15 characters, as a slot holds it
    std::string whole_name;  // as the name line writes it, trailing blanks dropped
    std::string sid;         // "NNNNN Ele Set N"
    double etime, inc, raan, ecc, ap, ma, mm, decay;
    long erev;
    std::string line[3];
};

inline double tle_num(const std::string& l, size_t off, size_t width) {
    std::string f = off < l.size() ? l.substr(off, width) : "";
    return std::strtod(f.c_str(), nullptr);
}

inline std::vector<std::string> tle_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline std::vector<TleSet> tle_parse(const std::vector<std::string>& lines) {
    std::vector<TleSet> sets;
    for (size_t i = 0; i + 2 < lines.size(); i += 3) {
        TleSet s;
        for (int k = 0; k < 3; k++) s.line[k] = lines[i + k];
        std::string n = lines[i];
        while (!n.empty() && (n.back() == ' ' || n.back() == '\r')) n.pop_back();
        s.name = n.substr(0, 15);
        s.whole_name = n;
        const std::string& l1 = lines[i + 1];
        const std::string& l2 = lines[i + 2];
        char sid[40];
        std::snprintf(sid, sizeof sid, "%05ld Ele Set %d", static_cast<long>(tle_num(l1, 2, 5)),
                      static_cast<int>(tle_num(l1, 64, 4)));
        s.sid = sid;
        double year = tle_num(l1, 18, 2);
        year += year < 57 ? 2000 : 1900;
        s.etime = tle_num(l1, 20, 12) + std::floor((year - 1957) * 365.25);
        s.decay = tle_num(l1, 33, 10);
        s.inc = tle_num(l2, 8, 8);
        s.raan = tle_num(l2, 17, 8);
        s.ecc = tle_num("." + l2.substr(26, 7), 0, 8);
        s.ap = tle_num(l2, 34, 8);
        s.ma = tle_num(l2, 43, 8);
        s.mm = tle_num(l2, 52, 11);
        s.erev = static_cast<long>(tle_num(l2, 63, 5));
        sets.push_back(s);
    }
    return sets;
}

inline std::vector<TleSet> tle_sets(const std::string& path) { return tle_parse(tle_lines(path)); }

// The bulletin text of sets [first, first + count) of `sets`.
inline std::string tle_text(const std::vector<TleSet>& sets, size_t first, size_t count) {
    std::string t;
    for (size_t k = first; k < first + count && k < sets.size(); k++) {
        for (const std::string& l : sets[k].line) t += l + "\n";
    }
    return t;
}

// A line of a set with its checksum (column 69) made right: the digits of
// columns 1-68 added, a minus sign counting 1, modulo 10.
inline std::string tle_checked(std::string l) {
    if (l.size() < 69) return l;
    int sum = 0;
    for (size_t c = 0; c < 68; c++) {
        if (l[c] >= '0' && l[c] <= '9') sum += l[c] - '0';
        if (l[c] == '-') sum += 1;
    }
    l[68] = static_cast<char>('0' + sum % 10);
    return l;
}

// The set as a later bulletin gives it: its epoch `days` days later (the day
// of the year must stay within the year).
inline TleSet tle_later(const TleSet& s, int days) {
    TleSet t = s;
    int doy = std::atoi(t.line[1].substr(20, 3).c_str()) + days;
    char text[4];
    std::snprintf(text, sizeof text, "%03d", doy);
    t.line[1].replace(20, 3, text);
    t.line[1] = tle_checked(t.line[1]);
    // Read again from the text, as the program reads it.
    return tle_parse({t.line[0], t.line[1], t.line[2]})[0];
}

// Every set of `sets` as tle_later gives it.
inline std::vector<TleSet> tle_all_later(const std::vector<TleSet>& sets, int days) {
    std::vector<TleSet> out;
    for (const TleSet& s : sets) out.push_back(tle_later(s, days));
    return out;
}
