/*
 * Keeps the wording of two marks in static buffers that marks_set_look rewrites in place, so a
 * pointer handed out earlier shows the new text.
 */
#include "platform/marks.h"

#include "platform/attrs.h"

namespace {

constexpr size_t TEXT_SIZE = 48;
char updated_text[TEXT_SIZE];
char conflict_text[TEXT_SIZE];

void describe(const TermLook& term) {
    look_words(cell_look(ATTR_BRIGHT, term).video, updated_text, sizeof updated_text);
    look_words(cell_look(ATTR_CONFLICT, term).video, conflict_text, sizeof conflict_text);
}

// The texts before any terminal has been started.
struct Init {
    // Fills both buffers during static initialisation, without a call from outside.
    Init() { describe(NO_TERMINAL_LOOK); }
} init;

}  // namespace

const char* updated_mark_text() { return updated_text; }
const char* conflict_mark_text() { return conflict_text; }

void marks_set_look(const TermLook* term) { describe(term ? *term : NO_TERMINAL_LOOK); }
