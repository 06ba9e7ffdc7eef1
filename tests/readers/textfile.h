#pragma once
// Bulletin texts for the reader tests: an unnamed temporary file holding
// the text, rewound, closed at the end of the scope.
#include <cstdio>
#include <string>

class TextFile {
public:
    explicit TextFile(const std::string& text) : f_(std::tmpfile()) {
        if (f_) {
            std::fwrite(text.data(), 1, text.size(), f_);
            std::rewind(f_);
        }
    }
    ~TextFile() {
        if (f_) std::fclose(f_);
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // The stream, rewound as a caller does before every window.
    FILE* chan() {
        std::rewind(f_);
        return f_;
    }

private:
    FILE* f_;
};

// A NASA set with the catalogue number `cat` in both lines, after a real set.
inline std::string nasa_line1(int cat) {
    std::string l = "1 41617U 16040U   18020.92263222  .00002489  00000-0  10617-3 0  9990";
    char c[8];
    std::snprintf(c, sizeof c, "%05d", cat % 100000);
    l.replace(2, 5, c);
    return l + "\n";
}
inline std::string nasa_line2(int cat) {
    std::string l = "2 41617  97.4368  87.1954 0011425  46.9108 313.3084 15.23813118 87812";
    char c[8];
    std::snprintf(c, sizeof c, "%05d", cat % 100000);
    l.replace(2, 5, c);
    return l + "\n";
}
// "S12" style names.
inline std::string numbered(const char* prefix, int i) {
    char s[32];
    std::snprintf(s, sizeof s, "%s%d", prefix, i);
    return s;
}
inline std::string nasa_name(int i) { return "SAT-" + std::to_string(i) + "             \n"; }
inline std::string nasa_sets(int n, bool named, int first = 0) {
    std::string s;
    for (int i = first; i < first + n; i++) s += (named ? nasa_name(i) : "") + nasa_line1(i) + nasa_line2(i);
    return s;
}
