#include "readers/bformat.h"
#include "readers/formats.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/real_lines.h"
#include "readers/textfile.h"
#include "support/harness.h"

namespace {

// The name of the format that the text's lines show best.
std::string format_of(const std::string& text) {
    TextFile f(text);
    FILE* chan = f.chan();
    std::fgetc(chan);  // from wherever the stream stands
    std::rewind(chan);
    const bformat* fmt = format_guess(chan);
    EXPECT_EQ(std::ftell(chan), 0);
    return fmt ? fmt->name : "";
}

TEST(Bformat, RealSamples) {
    EXPECT_EQ(format_of(read_file(data_path("sample-150.tle"))), "nasa");
    EXPECT_EQ(format_of(read_file(data_path("sample-2line-20.tle"))), "nasa");
    EXPECT_EQ(format_of(read_file(data_path("sample-amsat-30.txt"))), "amsat");
    // A news bulletin whose only set lost the blanks between its fields, before its keyword entry.
    EXPECT_EQ(format_of(read_file(std::string(ORBMEND_FIXTURES) + "/amsat-ans-collapsed.txt")), "amsat");
}

TEST(Bformat, WhatTheLinesShow) {
    const std::vector<std::string> nasa = sample_lines("sample-150.tle");
    const std::string key =
        "DECODE 2-LINE ELSETS WITH THE FOLLOWING KEY:\n"
        "1 AAAAAU 00  0  0 BBBBB.BBBBBBBB  .CCCCCCCC  00000-0  00000-0 0  DDDZ\n"
        "2 AAAAA EEE.EEEE FFF.FFFF GGGGGGG HHH.HHHH III.IIII JJ.JJJJJJJJKKKKKZ\n";
    // Keywords after the lines tell whether the lines already showed NASA.
    const std::string tail = "Satellite: AO-10\n";
    const struct {
        const char* what;
        std::string text;
        const char* fmt;
    } cases[] = {
        {"empty", "", "nasa"},
        {"plain text", "hello\nworld\n", "nasa"},
        {"a set", nasa[1] + "\n" + nasa[2] + "\n" + tail, "nasa"},
        {"line 1, blank, line 2", nasa[1] + "\n\n" + nasa[2] + "\n" + tail, "nasa"},
        {"a lone line 1", nasa[1] + "\n" + tail, "amsat"},
        {"a set out of its columns", nasa[1].substr(0, 17) + nasa[1].substr(18) + "\n" + nasa[2] + "\n" + tail,
         "amsat"},
        {"lines of two sets", nasa[1] + "\n" + nasa[5] + "\n" + tail, "amsat"},
        {"line 2 before line 1", nasa[2] + "\n" + nasa[1] + "\n" + tail, "amsat"},
        {"key lines", key + tail, "amsat"},
        {"key lines then sets", key + joined(nasa) + tail, "nasa"},
        {"catalog number", "Catalog number: 14129\n", "amsat"},
        {"indented, any case", "   SATELLITE: AO-10\n", "amsat"},
        {"a listing", "\nSat #3  Name: AO-10             Id: 14129\nEpoch: 20Jan2018 (22300.5)\n", "amsat"},
        {"a name beginning Sat", "SATCOM C3\n" + nasa[1] + "\n" + nasa[2] + "\n" + tail, "nasa"},
        {"blank before the colon", "Satellite : AO-10\n", "amsat"},
        {"a listing's header alone", "Sat #12  Name: AO-10\n", "amsat"},
        // Header lines of mailed NASA bulletins that begin "Sat" and hold a colon.
        {"a date header", "Sat Jan 20 10:15:00 UTC 2018\n\n" + joined(nasa), "nasa"},
        {"a mail date", "Sat, 20 Jan 2018 10:15:00 +0000\n" + joined(nasa), "nasa"},
        {"a name with a colon", "SATNOGS: weekly sets\n" + joined(nasa), "nasa"},
        {"other keywords", "Name: AO-10\nInclination: 57.0\n", "nasa"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_of(c.text), c.fmt) << c.what;
}

}  // namespace

// What each format's recogniser makes of the first lines: the NASA format
// also takes a bulletin that shows neither kind, so that its reader can name
// the line it refuses; the best score wins, the first row among equals.
TEST(Bformat, EachFormatScoresItsOwnLines) {
    const std::vector<std::string> nasa = sample_lines("sample-150.tle");
    const struct {
        const char* what;
        std::string text;
        int nasa, text_score;
    } cases[] = {
        {"sets", joined(nasa), SCORE_SHOWN, SCORE_NO},
        {"keywords", "Satellite: AO-10\n", SCORE_NO, SCORE_SHOWN},
        {"neither", "hello\n", SCORE_FALLBACK, SCORE_NO},
        {"nothing", "", SCORE_FALLBACK, SCORE_NO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextFile f(c.text);
        ASSERT_NE(format_named("nasa"), nullptr);
        ASSERT_NE(format_named("amsat"), nullptr);
        EXPECT_EQ(format_named("nasa")->ops->recognise(f.chan()), c.nasa);
        EXPECT_EQ(std::ftell(f.chan()), 0);
        EXPECT_EQ(format_named("amsat")->ops->recognise(f.chan()), c.text_score);
        EXPECT_EQ(std::ftell(f.chan()), 0);
    }
}

// The table names each format for --format and labels it for the menu, in
// the menu's order; a name is found only as written.
TEST(Bformat, TheTableOfFormats) {
    ASSERT_EQ(NFORMATS, 3u);
    EXPECT_STREQ(FORMATS[0].name, "nasa");
    EXPECT_STREQ(FORMATS[0].label, "NASA FORMAT");
    EXPECT_STREQ(FORMATS[1].name, "amsat");
    EXPECT_STREQ(FORMATS[1].label, "TEXT/AMSAT FORMAT");
    EXPECT_STREQ(FORMATS[2].name, "omm");
    EXPECT_STREQ(FORMATS[2].label, "OMM FORMAT (CSV, JSON, XML, KVN)");
    for (size_t i = 0; i < NFORMATS; i++) {
        EXPECT_EQ(format_named(FORMATS[i].name), &FORMATS[i]);
        ASSERT_NE(FORMATS[i].ops, nullptr);
    }
    for (const char* none : {"auto", "NASA", "text", "", "nasa "}) EXPECT_EQ(format_named(none), nullptr) << none;
}
