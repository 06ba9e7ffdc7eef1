#pragma once
// Bulletins made for the tests from the real samples: repeated, damaged at
// random (a seeded generator, so every run makes the same ones), and
// TEXT/AMSAT bulletins whose "#" numbers jump back and forth across windows.
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"

inline std::string sample_text(const char* name) { return read_file(std::string(ORBMEND_DATA_DIR) + "/" + name); }

inline std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

inline std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l;
    return text;
}

// The lines of a sample, repeated until there are n of them.
inline std::vector<std::string> repeat_lines(const std::string& text, size_t n) {
    std::vector<std::string> one = split_lines(text);
    std::vector<std::string> lines;
    while (!one.empty() && lines.size() < n) lines.push_back(one[lines.size() % one.size()]);
    return lines;
}

// A few random faults of the kinds bulletins really have, and some they
// don't: lines lost, doubled, swapped, cut, blank lines, comments and titles
// put in, characters changed, blanks collapsed, control bytes, over-long
// lines, a missing last line feed.
inline void damage(std::vector<std::string>& lines, std::mt19937& rng, int faults) {
    const char* junk[] = {"\n",
                          "   \n",
                          "KEPLERIAN ELEMENTS FOR AMATEUR SATELLITES\n",
                          "1 \n",
                          "2 \n",
                          "Sat\n",
                          "Sat #7\n",
                          "Satellite #-3: X\n",
                          "Name: AO  Id: 12345\n",
                          "Epoch: x (11323.5) Inc: 20\n",
                          "Element set: 12\n",
                          "Blat: 1.0 Blon: 2.0\n",
                          "Beacon: 146.123 MHz\n",
                          "#   MOLNIYA 2-1\n",
                          "#\n",
                          "\x1b[2J\n"};
    for (int f = 0; f < faults && !lines.empty(); f++) {
        size_t at = rng() % lines.size();
        switch (rng() % 10) {
        case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
        case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[at]); break;
        case 2: std::swap(lines[at], lines[rng() % lines.size()]); break;
        case 3: lines[at] = lines[at].substr(0, rng() % (lines[at].size() + 1)) + "\n"; break;
        case 4: lines.insert(lines.begin() + static_cast<long>(at), junk[rng() % (sizeof junk / sizeof *junk)]); break;
        case 5:
            if (!lines[at].empty()) lines[at][rng() % lines[at].size()] = static_cast<char>(' ' + rng() % 95);
            break;
        case 6:
            if (!lines[at].empty()) lines[at][rng() % lines[at].size()] = static_cast<char>(rng() % 32);
            break;
        case 7: lines[at] = std::string(81 + rng() % 100, 'x') + lines[at]; break;
        case 8:
            for (size_t b; (b = lines[at].find("  ")) != std::string::npos;) lines[at].erase(b, 1);
            break;
        default:
            if (!lines.back().empty() && lines.back().back() == '\n') lines.back().pop_back();
            break;
        }
    }
}

// A TEXT/AMSAT bulletin of `entries` entries of the sample, each headed
// "Sat #N" with N jumping back and forth over 0 .. maxnum, some numbers
// given twice, some headers without a number, some entries cut short.
inline std::string jumping_amsat(std::mt19937& rng, int entries, int maxnum) {
    std::vector<std::string> lines = split_lines(sample_text("sample-amsat-30.txt"));
    std::vector<std::vector<std::string>> blocks(1);
    for (const std::string& l : lines) {
        if (l == "\n") {
            blocks.emplace_back();
        } else {
            blocks.back().push_back(l);
        }
    }
    while (!blocks.empty() && blocks.back().empty()) blocks.pop_back();
    std::string text;
    int prev = 0;
    for (int e = 0; e < entries && !blocks.empty(); e++) {
        const std::vector<std::string>& b = blocks[rng() % blocks.size()];
        int n;
        switch (rng() % 6) {
        case 0:
            n = prev;  // the same number again
            break;
        case 1: n = prev + 1 + static_cast<int>(rng() % 3); break;
        default: n = static_cast<int>(rng() % (maxnum + 1)); break;
        }
        prev = n;
        std::string name = b[0].substr(b[0].find(':') + 1);
        if (rng() % 8 == 0) {
            text += "Satellite: " + name;
        } else {
            text += "Sat #" + std::to_string(n) + "  Name:" + name;
        }
        size_t keep = rng() % 5 == 0 ? rng() % b.size() : b.size();
        for (size_t k = 1; k < keep; k++) text += b[k];
        text += "\n";
    }
    return text;
}
