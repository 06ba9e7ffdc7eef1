#pragma once
// A bulletin in an unnamed temporary file, closed at the end of the scope.
// Header only.
#include <cstdio>
#include <string>

struct Bulletin {
    FILE* f;
    explicit Bulletin(const std::string& text) : f(std::tmpfile()) {
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::rewind(f);
        }
    }
    ~Bulletin() {
        if (f) std::fclose(f);
    }
    Bulletin(const Bulletin&) = delete;
    Bulletin& operator=(const Bulletin&) = delete;
};
