#include "readers/formats.h"

#include <cstring>
#include <iterator>

#include "readers/nasaformat.h"
#include "readers/textformat.h"

const bformat FORMATS[] = {
    {"nasa", "NASA FORMAT", "two-line or three-line element sets", &nasa_ops},
    {"amsat", "TEXT/AMSAT FORMAT", "the AMSAT keyword format, and Orbmend's own listings", &text_ops},
};
const size_t NFORMATS = std::size(FORMATS);
static_assert(std::size(FORMATS) <= FORMATS_MAX, "the format menu shows every format");

const bformat* format_named(const char* name) {
    for (const bformat& f : FORMATS) {
        if (std::strcmp(f.name, name) == 0) return &f;
    }
    return nullptr;
}

const bformat* format_guess(FILE* chan) {
    const bformat* best = &FORMATS[0];
    int top = -1;
    for (const bformat& f : FORMATS) {
        const int score = f.ops->recognise(chan);
        if (score > top) {
            best = &f;
            top = score;
        }
    }
    return best;
}
