// Where each OMM record begins, so that PICK can read it again from there;
// and UPDATE's windows of records, read in one pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "omm_reading.h"
#include "readers/omm/ommin.h"
#include "readers/omm/ommpass.h"
#include "readers/scratch.h"
#include "store/fieldbits.h"
#include "store/slots.h"
#include "support/harness.h"

namespace {

scratch rs;

// A bulletin of n records in a form, made of the real samples' records with
// their catalogue numbers counted up from 1, so that each is known by it;
// big enough that records cross the readers' blocks.
std::string bulletin(int form, int n) {
    std::string out;
    auto number = [](std::string rec, const std::string& from, int k) {
        size_t at = rec.find(from);
        return at == std::string::npos ? rec : rec.replace(at, from.size(), std::to_string(k + 1));
    };
    switch (form) {
    case OMM_CSV: {
        std::string t = omm_sample("celestrak-gps-ops-2024.csv");
        size_t nl = t.find('\n') + 1;
        std::string row = t.substr(nl, t.find('\n', nl) + 1 - nl);
        out = t.substr(0, nl);
        for (int k = 0; k < n; k++) out += number(row, "24876", k);
        return out;
    }
    case OMM_JSON: {
        std::string t = omm_sample("celestrak-gps-ops-2026-08-30.json");
        std::string rec = t.substr(1, t.find('}'));
        out = "[";
        for (int k = 0; k < n; k++) out += (k ? ",\n" : "") + number(rec, "26407", k);
        return out + "]";
    }
    case OMM_XML: {
        std::string t = omm_sample("celestrak-iss-2026-11-15.xml");
        size_t from = t.find("<omm"), to = t.find("</omm>") + 7;
        out = t.substr(0, from);
        for (int k = 0; k < n; k++) out += number(t.substr(from, to - from), "25544", k);
        return out + "</ndm>\n";
    }
    }
    const std::string t = omm_sample("celestrak-iss-2026-11-15.kvn");
    for (int k = 0; k < n; k++) out += number(t, "25544", k);
    return out;
}

bool same(const ommrec& a, const ommrec& b) {
    return a.given == b.given && std::strcmp(a.name, b.name) == 0 && a.norad == b.norad && a.elset == b.elset &&
           a.rev == b.rev && a.epoch == b.epoch && a.inc == b.inc && a.raan == b.raan && a.ecc == b.ecc &&
           a.ap == b.ap && a.ma == b.ma && a.mm == b.mm && a.ndot == b.ndot;
}

const int FORMS[] = {OMM_CSV, OMM_JSON, OMM_XML, OMM_KVN};

TEST(OmmReread, EachRecordAgainFromWhereItBegins) {
    for (int form : FORMS) {
        SCOPED_TRACE("form " + std::to_string(form));
        const std::string text = bulletin(form, 1200);
        ASSERT_GT(text.size(), 2 * OMMIN_BLOCK);
        TextFile f(text);
        OmmRead all = omm_read_stream(f.chan(), form);
        ASSERT_EQ(all.result, OMM_END);
        ASSERT_EQ(all.recs.size(), 1200u);
        for (size_t k = 0; k < all.recs.size(); k++) {
            EXPECT_EQ(all.recs[k].norad, static_cast<long>(k) + 1);
            const long long off = all.at[k].offset;
            ASSERT_GE(off, 0);
            ASSERT_LT(off, static_cast<long long>(text.size()));
            // Where a record begins: a row, an object, an element, a message.
            const char first = text[static_cast<size_t>(off)];
            EXPECT_EQ(first, form == OMM_CSV ? 'G' : form == OMM_JSON ? '{' : form == OMM_XML ? '<' : 'C');
        }
        // In another order than the read's, as picks come.
        for (size_t k : {size_t{1199}, size_t{0}, size_t{600}, size_t{17}, size_t{1198}}) {
            SCOPED_TRACE("record " + std::to_string(k));
            ommrec again{};
            EXPECT_EQ(omm_reread(f.chan(), form, all.at[k].offset, again), OMM_GOT);
            EXPECT_TRUE(same(again, all.recs[k]));
        }
    }
}

TEST(OmmReread, NoRecordWhereNoneBegins) {
    for (int form : FORMS) {
        SCOPED_TRACE("form " + std::to_string(form));
        const std::string text = bulletin(form, 3);
        TextFile f(text);
        OmmRead all = omm_read_stream(f.chan(), form);
        ASSERT_EQ(all.recs.size(), 3u);
        ommrec again{};
        // Inside the second record: not where one begins.
        EXPECT_LE(omm_reread(f.chan(), form, all.at[1].offset + 3, again), OMM_END);
        // A stream that could not tell where its records begin.
        EXPECT_EQ(omm_reread(f.chan(), form, -1, again), OMM_END);
    }
}

// A bulletin that changed since it was listed, so that a record now lacks
// a field, gives no record there.
TEST(OmmReread, ARecordSkippedNowIsNone) {
    std::string text = bulletin(OMM_CSV, 3);
    TextFile f(text);
    OmmRead all = omm_read_stream(f.chan(), OMM_CSV);
    ASSERT_EQ(all.recs.size(), 3u);
    size_t second = static_cast<size_t>(all.at[1].offset);
    text.replace(text.find("2.0056", second), 6, "x.0056");
    TextFile changed(text);
    ommrec again{};
    EXPECT_EQ(omm_reread(changed.chan(), OMM_CSV, all.at[1].offset, again), OMM_END);
    EXPECT_EQ(omm_reread(changed.chan(), OMM_CSV, all.at[2].offset, again), OMM_GOT);
    EXPECT_EQ(again.norad, 3);
}

// A message read on its own is read in the encoding the document declares.
TEST(OmmReread, AnXmlMessageInTheDocumentsEncoding) {
    std::string text = bulletin(OMM_XML, 2);
    text.replace(text.find("UTF-8"), 5, "ISO-8859-1");
    text.replace(text.find("ISS (ZARYA)"), 3, "\xC9SS");
    TextFile f(text);
    OmmRead all = omm_read_stream(f.chan(), OMM_XML);
    ASSERT_EQ(all.recs.size(), 2u);
    EXPECT_STREQ(all.recs[0].name, "\xC3\x89SS (ZARYA)");
    ommrec again{};
    ASSERT_EQ(omm_reread(f.chan(), OMM_XML, all.at[0].offset, again), OMM_GOT);
    EXPECT_STREQ(again.name, "\xC3\x89SS (ZARYA)");
}

// A document in UTF-16, as the byte-order mark at its start tells: a
// message read on its own is read in the byte order of the whole.
TEST(OmmReread, AnXmlMessageInUtf16) {
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "UTF-16LE" : "UTF-16BE");
        std::string utf8 = bulletin(OMM_XML, 2);
        utf8.replace(utf8.find("UTF-8"), 5, "UTF-16");
        std::string text = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char ch : utf8) text += little ? std::string{ch, '\0'} : std::string{'\0', ch};
        TextFile f(text);
        OmmRead all = omm_read_stream(f.chan(), OMM_XML);
        EXPECT_EQ(all.result, OMM_END) << all.st.what;
        ASSERT_EQ(all.recs.size(), 2u);
        EXPECT_STREQ(all.recs[1].name, "ISS (ZARYA)");
        ommrec again{};
        ASSERT_EQ(omm_reread(f.chan(), OMM_XML, all.at[1].offset, again), OMM_GOT);
        EXPECT_TRUE(same(again, all.recs[1]));
    }
}

// A bulletin that comes through a pipe: the records, but no offsets.
TEST(OmmReread, APipeTellsNoOffsets) {
    TempDir dir;
    const std::string text = bulletin(OMM_JSON, 5);
    write_file(dir.file("b.json"), text);
    FILE* p = popen(("cat " + dir.file("b.json")).c_str(), "r");
    ASSERT_NE(p, nullptr);
    OmmRead got = omm_read_stream(p, OMM_JSON);
    pclose(p);
    EXPECT_EQ(got.result, OMM_END);
    ASSERT_EQ(got.recs.size(), 5u);
    for (const ommwhere& w : got.at) EXPECT_EQ(w.offset, -1);
}

// The windows of UPDATE: a hundred records each, and whether more follow.
TEST(OmmPass, ReadsWindowsOfAHundred) {
    for (int form : FORMS) {
        SCOPED_TRACE("form " + std::to_string(form));
        for (int n : {0, 1, 100, 250}) {
            SCOPED_TRACE(std::to_string(n) + " records");
            TextFile f(bulletin(form, n));
            ommreader* r = omm_open(f.chan(), form);
            ASSERT_NE(r, nullptr);
            static ommpass p;
            ommpass_start(p, r, false);
            int seen = 0;
            for (int window = 0;; window++) {
                clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
                const int res = ommpass_next(p, rs);
                const int in_window = n - seen < NSLOTS ? n - seen : NSLOTS;
                for (int k = 0; k < NSLOTS; k++) {
                    EXPECT_EQ(rs.dataflg[k], k < in_window ? DF_NASA3 : 0) << "slot " << k;
                    EXPECT_EQ(std::atol(rs.tznsn[k].sid), k < in_window ? seen + k + 1 : 0) << "slot " << k;
                }
                seen += in_window;
                EXPECT_EQ(res, seen < n ? 1 : 0);
                if (res != 1) break;
                ASSERT_LT(window, 3);
            }
            EXPECT_EQ(seen, n);
            omm_close(r);
        }
    }
}

TEST(OmmPass, AWindowCutShortEndsTheRead) {
    std::string text = bulletin(OMM_JSON, 150);
    text.resize(text.size() - 200);
    TextFile f(text);
    ommreader* r = omm_open(f.chan(), OMM_JSON);
    ASSERT_NE(r, nullptr);
    static ommpass p;
    ommpass_start(p, r, false);
    EXPECT_EQ(ommpass_next(p, rs), 1);
    EXPECT_EQ(ommpass_next(p, rs), OMM_CUT);
    omm_close(r);
}

}  // namespace
