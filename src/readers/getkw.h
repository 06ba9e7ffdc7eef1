#pragma once

// Field codes of the keywords of the verbose bulletin format.
enum : int {
    KW_NONE = 0,  // no colon: no keyword/value pair
    KW_NAME = 1,
    KW_ID = 2,
    KW_EPOCH = 3,
    KW_INC = 4,
    KW_RAAN = 5,
    KW_ECC = 6,
    KW_AP = 7,
    KW_MA = 8,
    KW_MM = 9,
    KW_DECAY = 10,
    KW_EREV = 11,
    KW_BLAT = 12,
    KW_BLON = 13,
    KW_MODE = 14,
    KW_FREQ = 15,
    KW_STYPE = 16,
    KW_MTYPE = 17,
    KW_BEACON = 50,
    KW_CATNO = 51,
    KW_ELSET = 52,
    KW_UNKNOWN = 99,
};

// getkw: get keyword; vstr: the value string.
// Finds the first "keyword: value" pair in `str`. Sets *type to the field
// code and *vstr to the value (past the colon and white space; null when
// there is no colon). Returns the first character of the keyword phrase, or
// null when `str` holds no colon. Only the first three letters of each word
// count; filler words (of, rate, set, number, ...) defer to the word before.
char* getkw(char* str, int* type, char** vstr);
