/*
 * Checks how bulletin_format tells NASA element sets from keyword text. Each text goes through
 * format_of, which rewinds the stream, asks for the format and expects the stream back at offset
 * 0, so that a reader can start from the first line. FORMAT_NASA is also the answer for text that
 * shows neither form, so several cases put a keyword line after the set: if the set were not
 * recognised, they would give FORMAT_TEXT.
 */
#include "readers/bformat.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/real_lines.h"
#include "readers/textfile.h"
#include "support/harness.h"

namespace {

int format_of(const std::string& text) {
    TextFile f(text);
    FILE* chan = f.chan();
    std::fgetc(chan);  // from wherever the stream stands
    std::rewind(chan);
    int fmt = bulletin_format(chan);
    // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns void.
    EXPECT_EQ(std::ftell(chan), 0);
    return fmt;
}

TEST(Bformat, RealSamples) {
    EXPECT_EQ(format_of(read_file(data_path("sample-150.tle"))), FORMAT_NASA);
    EXPECT_EQ(format_of(read_file(data_path("sample-2line-20.tle"))), FORMAT_NASA);
    EXPECT_EQ(format_of(read_file(data_path("sample-amsat-30.txt"))), FORMAT_TEXT);
    // A news bulletin whose only set lost the blanks between its fields, before its keyword entry.
    EXPECT_EQ(format_of(read_file(std::string(ORBMEND_FIXTURES) + "/amsat-ans-collapsed.txt")), FORMAT_TEXT);
}

TEST(Bformat, WhatTheLinesShow) {
    const std::vector<std::string> nasa = sample_lines("sample-150.tle");
    // The key's lines begin with 1 and 2 like a set but hold letters where digits belong, so alone
    // they must not count as one.
    const std::string key =
        "DECODE 2-LINE ELSETS WITH THE FOLLOWING KEY:\n"
        "1 AAAAAU 00  0  0 BBBBB.BBBBBBBB  .CCCCCCCC  00000-0  00000-0 0  DDDZ\n"
        "2 AAAAA EEE.EEEE FFF.FFFF GGGGGGG HHH.HHHH III.IIII JJ.JJJJJJJJKKKKKZ\n";
    // Keywords after the lines tell whether the lines already showed NASA.
    const std::string tail = "Satellite: AO-10\n";
    const struct {
        const char* what;
        std::string text;
        int fmt;
    } cases[] = {
        {"empty", "", FORMAT_NASA},
        {"plain text", "hello\nworld\n", FORMAT_NASA},
        {"a set", nasa[1] + "\n" + nasa[2] + "\n" + tail, FORMAT_NASA},
        {"line 1, blank, line 2", nasa[1] + "\n\n" + nasa[2] + "\n" + tail, FORMAT_NASA},
        {"a lone line 1", nasa[1] + "\n" + tail, FORMAT_TEXT},
        {"a set out of its columns", nasa[1].substr(0, 17) + nasa[1].substr(18) + "\n" + nasa[2] + "\n" + tail,
         FORMAT_TEXT},
        {"lines of two sets", nasa[1] + "\n" + nasa[5] + "\n" + tail, FORMAT_TEXT},
        {"line 2 before line 1", nasa[2] + "\n" + nasa[1] + "\n" + tail, FORMAT_TEXT},
        {"key lines", key + tail, FORMAT_TEXT},
        {"key lines then sets", key + joined(nasa) + tail, FORMAT_NASA},
        {"catalog number", "Catalog number: 14129\n", FORMAT_TEXT},
        {"indented, any case", "   SATELLITE: AO-10\n", FORMAT_TEXT},
        {"a listing", "\nSat #3  Name: AO-10             Id: 14129\nEpoch: 20Jan2018 (22300.5)\n", FORMAT_TEXT},
        {"a name beginning Sat", "SATCOM C3\n" + nasa[1] + "\n" + nasa[2] + "\n" + tail, FORMAT_NASA},
        {"blank before the colon", "Satellite : AO-10\n", FORMAT_TEXT},
        {"a listing's header alone", "Sat #12  Name: AO-10\n", FORMAT_TEXT},
        // Header lines of mailed NASA bulletins that begin "Sat" and hold a colon.
        {"a date header", "Sat Jan 20 10:15:00 UTC 2018\n\n" + joined(nasa), FORMAT_NASA},
        {"a mail date", "Sat, 20 Jan 2018 10:15:00 +0000\n" + joined(nasa), FORMAT_NASA},
        {"a name with a colon", "SATNOGS: weekly sets\n" + joined(nasa), FORMAT_NASA},
        {"other keywords", "Name: AO-10\nInclination: 57.0\n", FORMAT_NASA},
    };
    for (const auto& c : cases) EXPECT_EQ(format_of(c.text), c.fmt) << c.what;
}

}  // namespace
