// A GML document opens without waiting on the disk: its work file is the
// document's until the user changes it, and no flush is asked while it is
// built, reused or taken back after a crash (counted where the C library is
// called, SynkTeller.cpp). From the first change the work file is on the
// disk with a mark of its changes: a process killed after a change opens
// again with it, and the document written at the close holds it, while a
// work file that is not known to be on the disk is made again from the
// document and never read.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AvbruttSkriving.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlEndringHjelp.h"
#include "GmlTestDokument.h"
#include "LC_Endringsmerke.h"
#include "SynkTeller.h"
#include "TirboTestHjelp.h"
#include "UT_Journal.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

using namespace gmlendring;

// The openings of a document, each of which asks no flush: built anew with
// and without the common system (the same system as the document's, so
// that the index is taken back, and another, so that it is built anew),
// without an envelope, from the index a close saved, and after a crash
// that kept changes.
TEST(GmlVarig, AapningerBerIkkeOmFlushing)
{
    struct Tilfelle {
        const char* navn;
        int16_t felles;
        bool envelope;
        enum { NY, INDEKS, KRASJ } forut;
    };
    const Tilfelle tilfeller[] = {
        {"bygd", 0, true, Tilfelle::NY},
        {"bygd med samme felles system", 22, true, Tilfelle::NY},
        {"bygd med et annet felles system", 23, true, Tilfelle::NY},
        {"bygd uten envelope", 0, false, Tilfelle::NY},
        {"fra indeksen", 0, true, Tilfelle::INDEKS},
        {"fra indeksen med felles system", 22, true, Tilfelle::INDEKS},
        {"etter en krasj med endringer", 0, true, Tilfelle::KRASJ},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        TempKatalog tmp;
        const fs::path sti = tmp / "data.gml";
        const std::string innhold = dokument(200, tf.envelope);
        skrivFil(sti, innhold);
        if (tf.forut == Tilfelle::INDEKS) {
            Aapnet a(sti, LC_IDX_GJENBRUK, tf.felles);
            ASSERT_TRUE(a.ok);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        } else if (tf.forut == Tilfelle::KRASJ) {
            endreOgDrep(sti, ALLE);
        }
        Aapnet a(sti, LC_IDX_GJENBRUK, tf.felles);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.synk, 0);
        EXPECT_EQ(a.meldinger(), tf.forut == Tilfelle::KRASJ ? tattOpp(sti) : "");
        const std::map<int32_t, std::string> g = a.grupper();
        if (tf.felles != 23)
            EXPECT_EQ(g, etterEndring(innhold, tf.forut == Tilfelle::KRASJ ? unsigned(ALLE) : 0u));
        else
            EXPECT_EQ(g.size(), 400u);
        // The first change goes to the disk.
        const long foer = SynkAntall();
        endre(a, VERDI, "Punkt 4");
        EXPECT_GT(SynkAntall(), foer);
        EXPECT_TRUE(fs::exists(arbeidsmappe(sti) / "data.sos.endret"));
        EXPECT_FALSE(fs::exists(arbeidsmappe(sti) / "data.sos.bygges"));
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_NE(lesFil(sti).find(">Endret Punkt 4<"), std::string::npos);
        // Written into the document, the changes need no mark.
        EXPECT_FALSE(fs::exists(arbeidsmappe(sti) / "data.sos.endret"));
    }
}

// Changes a killed process made (to a document from the document given)
// are there when the document opens again (an index built anew from the
// work file's text, whose groups then have other numbers), and the close
// writes them into the document with everything else as it was.
void overleverDrap(const std::string& innhold, unsigned hva)
{
    TempKatalog tmp;
    const fs::path sti = tmp / "data.gml";
    skrivFil(sti, innhold);
    endreOgDrep(sti, hva);
    {
        Aapnet a(sti);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.meldinger(), tattOpp(sti));
        EXPECT_EQ(a.opptak.LoggTekst().find(arbeidsmappe(sti).string()), std::string::npos) << a.opptak.LoggTekst();
        EXPECT_EQ(a.grupper(), etterEndring(innhold, hva));
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(a.meldinger(), tattOpp(sti));
    }
    sjekkSkrevet(sti, innhold, hva);
    EXPECT_EQ(kjor({"xmllint", "--noout", sti.string()}, tmp / "xmllint.txt"), 0) << lesFil(tmp / "xmllint.txt.err");
    // A document that begins with a byte-order mark keeps it.
    EXPECT_EQ(lesFil(sti).substr(0, 3) == "\xEF\xBB\xBF", innhold.substr(0, 3) == "\xEF\xBB\xBF");
    // Opened from the index the close saved, as written.
    Aapnet a(sti);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.grupper(), etterEndring(innhold, hva));
    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
}

// Each change survives a kill; a second crash after the first keeps both.
TEST(GmlVarigKrasj, EndringerOverleverDrap)
{
    const std::string innhold = dokument(30);
    for (const unsigned hva : {unsigned(VERDI), unsigned(SLETTET), unsigned(VOKSER), unsigned(NY), unsigned(ALLE)}) {
        SCOPED_TRACE("endring " + std::to_string(hva));
        overleverDrap(innhold, hva);
    }
    // Two crashes: the groups numbered anew after the first, changed again.
    TempKatalog tmp;
    const fs::path sti = tmp / "data.gml";
    skrivFil(sti, innhold);
    endreOgDrep(sti, SLETTET | VOKSER);
    endreOgDrep(sti, VERDI | NY);
    {
        Aapnet a(sti);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.grupper(), etterEndring(innhold, ALLE));
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(a.meldinger(), tattOpp(sti));
    }
    sjekkSkrevet(sti, innhold, ALLE);
}

// A document that begins with a byte-order mark: offsets into it count the
// mark, so the changes land where they belong.
TEST(GmlVarigKrasj, DokumentMedByteOrderMerke)
{
    overleverDrap("\xEF\xBB\xBF" + dokument(30), ALLE);
}

// A document in windows-1252 or UTF-16 (with its byte-order mark, in either
// order): the changes a kill kept go into its own bytes, in its own set.
TEST(GmlVarigKrasj, DokumentIAndreTegnsett)
{
    for (const char* tegnsett : {"WINDOWS-1252", "UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(tegnsett);
        overleverDrap(iTegnsett(dokument(30), tegnsett), ALLE);
    }
}

// Killed at each step of the first change (the flushes of the work file
// and its side files, the mark, the journal, the write) and of a later one
// (the journal, the write, the mark's note of the text's state): the next
// opening has the groups as they were or as changed, nothing between, and
// the document written at its close is the one read or the changed one. A
// failed step (EIO) refuses the change, leaves the work file as it was, and
// the change goes through once the disk takes it.
void hvertStegAvForsteEndring(const std::string& innhold)
{
    // The groups of a base of its own after the changes: Punkt 4 first
    // where there is a change before, then Punkt 3.
    const auto fasit = [&](bool foer, bool endret) {
        TempKatalog tmp;
        skrivFil(tmp / "fasit.gml", innhold);
        Aapnet a(tmp / "fasit.gml", LC_IDX_BYGG);
        EXPECT_TRUE(a.ok);
        if (foer)
            endre(a, VERDI, "Punkt 4");
        if (endret)
            endre(a, VERDI);
        std::map<int32_t, std::string> g = a.grupper();
        a.t.LC_CloseDatafil(a.fil, LC_IDX_SLETT, 0);
        return g;
    };
    for (const bool foer : {false, true}) {
        SCOPED_TRACE(foer ? "en senere endring" : "den første endringen");
        int32_t steg = 0;
        {
            TempKatalog tmp;
            skrivFil(tmp / "data.gml", innhold);
            Aapnet a(tmp / "data.gml");
            ASSERT_TRUE(a.ok);
            if (foer)
                endre(a, VERDI, "Punkt 4");
            UT_SettSkrivefeil({});
            endre(a, VERDI);
            steg = UT_AntSkrivesteg();
            a.t.LC_CloseDatafil(a.fil, LC_IDX_SLETT, 0);
        }
        ASSERT_GE(steg, foer ? 4 : 5);
        const std::map<int32_t, std::string> gammel = fasit(foer, false), ny = fasit(foer, true);
        // Each step killed (the change then old or new), and each step failed
        // (the change refused, the work file and the base as they were, then
        // written once the disk takes it), in a child killed after the change.
        for (const bool stopp : {true, false}) {
            for (int32_t n = 1; n <= steg; ++n) {
                SCOPED_TRACE((stopp ? "drept i steg " : "feilet steg ") + std::to_string(n));
                TempKatalog tmp;
                const fs::path sti = tmp / "data.gml";
                skrivFil(sti, innhold);
                // 10: the refused change touched the work file; 11: the base does
                // not show the groups as they were; 12: the change then failed.
                const int r = iBarn([&] {
                    Aapnet a(sti);
                    if (!a.ok)
                        return 2;
                    if (foer)
                        endre(a, VERDI, "Punkt 4");
                    const std::string arbeid = lesFil(arbeidsmappe(sti) / "data.sos");
                    const LC_BGR b{a.fil, a.finn("..navn \"Punkt 3\"")};
                    a.t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                    a.t.LC_PutGP(u"..navn", u"\"Endret Punkt 3\"", nullptr);
                    UT_SettSkrivefeil({n, UT_STEG_ALLE, stopp, EIO});
                    bool skrevet = false;
                    try {
                        skrevet = a.t.LC_WxGr(LC_SKRIV_NAA);
                    } catch (const CTirboFilFeil&) {
                    }
                    UT_SettSkrivefeil({});
                    if (!skrevet) {
                        if (lesFil(arbeidsmappe(sti) / "data.sos") != arbeid)
                            return 10;
                        if (a.grupper() != gammel)
                            return 11;
                        endre(a, VERDI);
                    }
                    if (a.grupper() != ny)
                        return 12;
                    ::raise(SIGKILL);
                    return 3;
                });
                ASSERT_EQ(r, 128 + SIGKILL);
                bool endret = false;
                {
                    Aapnet a(sti);
                    ASSERT_TRUE(a.ok) << a.meldinger();
                    const std::map<int32_t, std::string> g = a.grupper();
                    endret = g == ny;
                    // Never set aside: the work file is the one its mark
                    // knows, and the changes it holds are taken up (one
                    // cut short before its text may leave the mark alone).
                    if (endret) {
                        EXPECT_EQ(a.meldinger(), tattOpp(sti));
                    } else {
                        EXPECT_TRUE(a.meldinger() == "" || a.meldinger() == tattOpp(sti)) << a.meldinger();
                    }
                    // A failed step leaves the change to go through after it.
                    EXPECT_TRUE(endret || (stopp && g == gammel));
                    a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
                }
                const std::string d = lesFil(sti);
                if (endret && !foer) {
                    sjekkSkrevet(sti, innhold, VERDI);
                } else if (!foer) {
                    EXPECT_EQ(d, innhold);
                }
                const std::string tekst = somUtf8(d);
                EXPECT_EQ(tekst.find(">Endret Punkt 3<") != std::string::npos, endret);
                EXPECT_EQ(tekst.find(">Endret Punkt 4<") != std::string::npos, foer);
                EXPECT_EQ(medlemmer(tekst).size(), medlemmer(somUtf8(innhold)).size());
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

// In UTF-8, and in UTF-16, whose offsets count two bytes a unit.
TEST(GmlVarigKrasj, HvertStegAvForsteEndring)
{
    for (const char* tegnsett : {"", "UTF-16LE"}) {
        SCOPED_TRACE(tegnsett);
        hvertStegAvForsteEndring(iTegnsett(dokument(30), tegnsett));
        if (HasFailure())
            return;
    }
}

// A work file the disk may not hold whole (a crash of the machine before
// any change: its build's mark lost, its text cut or never flushed, no
// record of the index) is never read: the opening makes it again from the
// document, and says nothing.
TEST(GmlVarigKrasj, ArbeidsfilUtenBevisLagesPaaNytt)
{
    const std::string innhold = dokument(30);
    const std::map<int32_t, std::string> fasit = etterEndring(innhold, 0);
    for (const char* hva : {"kuttet", "nuller", "bare hodet"}) {
        SCOPED_TRACE(hva);
        TempKatalog tmp;
        const fs::path sti = tmp / "data.gml";
        skrivFil(sti, innhold);
        const int r = iBarn([&] {
            Aapnet a(sti);
            ::raise(SIGKILL);
            return a.ok ? 3 : 2;
        });
        ASSERT_EQ(r, 128 + SIGKILL);
        const fs::path arbeid = arbeidsmappe(sti) / "data.sos";
        ASSERT_TRUE(fs::exists(arbeid.string() + ".bygges"));
        fs::remove(arbeid.string() + ".bygges");
        std::string tekst = lesFil(arbeid);
        if (std::string(hva) == "kuttet")
            tekst.resize(tekst.size() / 2);
        else if (std::string(hva) == "nuller")
            std::fill(tekst.begin() + static_cast<std::ptrdiff_t>(tekst.size() / 3), tekst.end(), '\0');
        else
            tekst.resize(tekst.find("\n.", 1));
        skrivFil(arbeid, tekst);
        Aapnet a(sti);
        ASSERT_TRUE(a.ok) << a.meldinger();
        EXPECT_EQ(a.meldinger(), "");
        EXPECT_EQ(a.opptak.LoggTekst(), "");
        EXPECT_EQ(a.grupper(), fasit);
        a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(sti), innhold);
    }
}

} // namespace
