/*
 * Holds the format table and the searches that walk it in row order: by exact name, by recogniser
 * score and by error wording. Row order therefore settles ties.
 */
#include "readers/formats.h"

#include <cstring>
#include <iterator>

#include "readers/nasaformat.h"
#include "readers/omm/ommformat.h"
#include "readers/textformat.h"

const bformat FORMATS[] = {
    {"nasa", "NASA FORMAT", "NASA FORMAT", "two-line or three-line element sets", &nasa_ops},
    {"amsat", "TEXT/AMSAT FORMAT", "TEXT/AMSAT FORMAT", "the AMSAT keyword format, and Orbmend's own listings",
     &text_ops},
    {"omm", "OMM FORMAT (CSV, JSON, XML, KVN)", "OMM CSV/JSON/XML/KVN",
     "CelesTrak's GP data and Space-Track's OMM messages", &omm_ops},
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
        // Strictly greater, so an earlier row keeps a tie: scores 1, 2, 2 choose the second row,
        // and all zeros the first.
        if (score > top) {
            best = &f;
            top = score;
        }
    }
    return best;
}

bool format_fault(int err, const scratch& s, const char* name, char* out, size_t size) {
    for (const bformat& f : FORMATS) {
        // The first format that accepts err writes the message; a format with a null fault is
        // passed over.
        if (f.ops->fault && f.ops->fault(err, s, name, out, size)) return true;
    }
    return false;
}
