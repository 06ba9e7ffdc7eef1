#pragma once

// Catalogue numbers as bulletins write them: five digits up to 99999, and
// from 100000 on Alpha-5, a letter for the two leading digits (A = 10 ...
// Z = 33, I and O left out) followed by four digits, so B2345 is 112345.

// The value of the five characters at `five` when they are an Alpha-5
// number; false when they are not (five digits included).
bool alpha5(const char* five, long* id);

// The catalogue number at the head of a terminated text (a sid, a catalogue
// column): leading white space skipped, then an Alpha-5 number not followed
// by a digit, or a decimal integer as "%ld" reads it. Returns false when the
// text holds no number.
bool catno(const char* text, long* id);

// The numbers that Alpha-5 writes: 100000 (A0000) to 339999 (Z9999).
constexpr long ALPHA5_FIRST = 100000;
constexpr long ALPHA5_LAST = 339999;

// Writes the Alpha-5 form of id, terminated, in five (six bytes); false,
// and nothing written, when id has none.
bool alpha5_text(long id, char* five);
