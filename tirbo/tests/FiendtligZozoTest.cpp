// ZOZO text that the file base cannot place, serial numbers that must not
// decide memory, pause blocks in the data and the line ends of a file: every
// reading ends with the file read or refused with its message, and writing
// back changes nothing that was not changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// The head that every case below has: ..TRANSPAR with KOORDSYS, origin and unit.
const std::string HODE = ".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                         "...ORIGO-N\xd8 0 0\r\n...ENHET 0.01\r\n..OMR\xc5" "DE\r\n...MIN-N\xd8 0 0\r\n"
                         "...MAX-N\xd8 100 100\r\n";

class FiendtligZozo : public ::testing::Test {
protected:
    // Opens the text as a file; the file record, or null when refused.
    LC_FILADM* aapne(const std::string& tekst, int16_t modus = LC_IDX_BYGG)
    {
        skrivFil(fil, tekst);
        return aapneIgjen(modus);
    }
    LC_FILADM* aapneIgjen(int16_t modus = LC_IDX_GJENBRUK)
    {
        LC_FILADM* f = nullptr;
        status = 0;
        return t.LC_OpenSos(u16(fil), modus, 0, &f, &status) ? f : nullptr;
    }
    int16_t status = 0;
    // Groups 1 and 2 get the line and are written back; the file is closed.
    void leggTilOgSkrivLukk(LC_FILADM* f, std::u16string_view linje)
    {
        for (const int32_t nr : {1, 2}) {
            LC_BGR b{f, nr};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            t.LC_PutGi(t.LC_AppGiL(), linje);
            ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
    bool harMelding(int32_t nr) const
    {
        const auto m = opptak.Meldinger();
        return std::any_of(m.begin(), m.end(), [nr](const auto& x) { return x.nr == nr; });
    }
    std::string meldinger() const
    {
        std::string m;
        for (const auto& x : opptak.Meldinger())
            m += std::to_string(x.nr) + " " + u8(x.etikett) + " " + u8(x.tekst) + "\n";
        return m;
    }
    fs::path idx(const char* navn) const { return tmp / "_idx_data_sos" / (std::string(navn) + ".Idx"); }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil = tmp / "data.sos";
    CTirbo t;
};

// Each of these once made the reader take the same group again and again,
// filling memory and the ring buffer.
TEST_F(FiendtligZozo, TextThatIsNoPropertyFailsTheFile)
{
    const struct {
        const char* navn;
        std::string grupper;
    } tilfeller[] = {
        {"a line after the name line", ".PUNKT 3:\r\nX\r\n"},
        {"coordinates without ..NØ", ".KURVE 1:\r\n1 2\r\n"},
        {"a lone carriage return in the name line", ".PUNKT 3:\rX\r\n"},
    };
    for (const auto& c : tilfeller) {
        opptak.Tom();
        EXPECT_EQ(aapne(HODE + c.grupper + ".SLUTT\r\n"), nullptr) << c.navn;
        EXPECT_EQ(avvistVed(opptak), 1047) << c.navn << meldinger();
        EXPECT_FALSE(fs::exists(idx("Rb"))) << c.navn;
    }
}

TEST_F(FiendtligZozo, ACoordinateLineWithADottedNameIsRead)
{
    LC_FILADM* f = aapne(HODE + ".PUNKT 3:\r\n..N\xd8\r\n660003000 .ZOZO-NIV\xc5 3\r\n.KURVE 4:\r\n..N\xd8\r\n"
                                "1 2\r\n3 4\r\n.SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lAntGr, 3);
}

TEST_F(FiendtligZozo, SerialNumbersAreReadWholeOrTheFileIsRefused)
{
    const struct {
        const char* snr;
        bool lest;
    } tilfeller[] = {
        {"12x:", false}, {"-5:", false}, {"+5:", false}, {"2147483648:", false}, {"99999999999999:", false},
        {"2147483647:", true}, {"1000000000:", true}, {"0:", true}, {"17", true},
    };
    for (const auto& c : tilfeller) {
        opptak.Tom();
        LC_FILADM* f = aapne(HODE + ".PUNKT " + c.snr + "\r\n..N\xd8\r\n1 2\r\n.SLUTT\r\n");
        EXPECT_EQ(f != nullptr, c.lest) << c.snr;
        EXPECT_EQ(avvistVed(opptak), c.lest ? 0 : 1061) << c.snr << meldinger();
        if (f)
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
}

TEST_F(FiendtligZozo, TheSerialNumberIndexFollowsTheNumberOfGroups)
{
    LC_FILADM* f = aapne(HODE + ".PUNKT 2147483647:\r\n..N\xd8\r\n1 2\r\n.PUNKT 1000000000:\r\n..N\xd8\r\n3 4\r\n"
                                ".PUNKT 5:\r\n..N\xd8\r\n5 6\r\n.SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    EXPECT_LT(fs::file_size(idx("Snr")), 1024u);

    // Read back from the index: every number finds its group.
    f = aapneIgjen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lMaxSnr, 2147483647);
    for (const int32_t snr : {2147483647, 1000000000, 5}) {
        LC_BGR b{};
        EXPECT_EQ(t.LC_FiSn(f, snr, &b), 1) << snr;
        EXPECT_GT(b.lNr, 0) << snr;
    }
    LC_BGR b{};
    EXPECT_EQ(t.LC_FiSn(f, 6, &b), 0);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);

    // An ordinary file keeps its table: the group of every number from 0.
    f = aapne(HODE + ".PUNKT 1:\r\n..N\xd8\r\n1 2\r\n.PUNKT 3:\r\n..N\xd8\r\n3 4\r\n.SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    const std::string snr = lesFil(idx("Snr"));
    ASSERT_EQ(snr.size(), 16u);
    EXPECT_EQ(snr.substr(4, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(snr.substr(8, 4), std::string("\xff\xff\xff\xff", 4));
}

TEST_F(FiendtligZozo, AGroupWithAnInvalidSerialNumberIsNotWritten)
{
    LC_FILADM* f = aapne(HODE + ".PUNKT 1:\r\n..N\xd8\r\n1 2\r\n.SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    const std::string for_ = lesFil(fil);
    for (const int32_t snr : {-5, INT32_MIN}) {
        LC_BGR b{f, 1};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutSn(snr);
        EXPECT_THROW(t.LC_WxGr(LC_SKRIV_NAA), CTirboFilFeil) << snr;
        EXPECT_EQ(lesFil(fil), for_) << snr;
        EXPECT_TRUE(harMelding(1061)) << snr;
        // The change stays in the buffer until it is mended.
        t.LC_PutSn(1);
    }
}

const std::string PAUSE_I_GRUPPE = "#START_PAUSE_LES indre\r\n3 4\r\n#SLUTT_PAUSE_LES indre\r\n";
const std::string PAUSET_GRUPPE = "#START_PAUSE_LES ytre\r\n.PUNKT 9:\r\n..N\xd8\r\n9 9\r\n"
                                  "#START_PAUSE_LES i\r\n.PUNKT 10:\r\n#SLUTT_PAUSE_LES i\r\n"
                                  "#SLUTT_PAUSE_LES ytre\r\n";

std::string medPauser()
{
    return HODE + ".KURVE 1:\r\n..N\xd8\r\n1 2\r\n" + PAUSE_I_GRUPPE + "5 6\r\n" + PAUSET_GRUPPE +
           ".PUNKT 2:\r\n..N\xd8\r\n7 8\r\n.SLUTT\r\n";
}

TEST_F(FiendtligZozo, PauseBlocksAreNoData)
{
    LC_FILADM* f = aapne(medPauser());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lAntGr, 3);
    EXPECT_EQ(gruppeTekst(t, f, 1), ".KURVE 1:|0.020 0.010|0.060 0.050|");
    EXPECT_EQ(gruppeTekst(t, f, 2), ".PUNKT 2:|0.080 0.070|");
    EXPECT_EQ(meldinger(), "");
}

TEST_F(FiendtligZozo, PauseBlocksStayAsTheyAreWhenGroupsAreWrittenBack)
{
    LC_FILADM* f = aapne(medPauser());
    ASSERT_NE(f, nullptr);
    leggTilOgSkrivLukk(f, u"..OBJTYPE Endret");
    const std::string tekst = lesFil(fil);
    EXPECT_NE(tekst.find(PAUSE_I_GRUPPE), std::string::npos) << tekst;
    EXPECT_NE(tekst.find(PAUSET_GRUPPE), std::string::npos) << tekst;

    f = aapne(tekst);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lAntGr, 3);
    EXPECT_EQ(gruppeTekst(t, f, 1), ".KURVE 1:|..OBJTYPE Endret|0.020 0.010|0.060 0.050|");
    EXPECT_EQ(gruppeTekst(t, f, 2), ".PUNKT 2:|..OBJTYPE Endret|0.080 0.070|");
}

// Lines written into a file end as its lines end.
TEST_F(FiendtligZozo, WrittenLinesEndAsTheFilesLinesEnd)
{
    for (const std::string eol : {"\n", "\r\n"}) {
        std::string tekst = HODE + ".KURVE 1:\r\n..N\xd8\r\n1 2\r\n3 4\r\n.PUNKT 2:\r\n..N\xd8\r\n5 6\r\n.SLUTT\r\n";
        if (eol == "\n")
            tekst.erase(std::remove(tekst.begin(), tekst.end(), '\r'), tekst.end());
        LC_FILADM* f = aapne(tekst);
        ASSERT_NE(f, nullptr) << meldinger() << status;
        // Longer, so that the first goes to the end and leaves filler lines.
        leggTilOgSkrivLukk(f, u"..OBJTYPE EnLangObjekttypeSomIkkeFaarPlass");
        const std::string ut = lesFil(fil);
        const size_t lf = static_cast<size_t>(std::count(ut.begin(), ut.end(), '\n'));
        const size_t cr = static_cast<size_t>(std::count(ut.begin(), ut.end(), '\r'));
        EXPECT_EQ(cr, eol == "\n" ? 0u : lf) << ut;
        EXPECT_NE(ut.find("EnLangObjekttypeSomIkkeFaarPlass"), std::string::npos);
        f = aapne(ut);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->lAntGr, 3);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
}

// A coordinate line must be two numbers (three under ..NØH or ..NØD): any
// other line adds no point, so that no number is ever taken as 0, and the
// file says so once, with the group and the line; the log has every line.
TEST_F(FiendtligZozo, CoordinateLinesThatAreNoNumbersAreLeftOutAndReported)
{
    const struct {
        const char* navn;
        std::string linjer;  // under ..NØ, between 10 20 and 30 40
        const char* punkter; // the points read
        const char* feil;    // the first refused line, "" for none
    } tilfeller[] = {
        {"letters", "abc 50000 xyz\r\n", "0.200 0.100|0.400 0.300|", "abc 50000 xyz"},
        {"a lone number", "60000\r\n", "0.200 0.100|0.400 0.300|", "60000"},
        {"trailing letters", "50 60x\r\n", "0.200 0.100|0.400 0.300|", "50 60x"},
        {"three numbers without heights", "50 60 70\r\n", "0.200 0.100|0.400 0.300|", "50 60 70"},
        {"a second pair on the line", "50 60 70 80\r\n", "0.200 0.100|0.400 0.300|", "50 60 70 80"},
        {"decimals and signs", "+50.5 -60\r\n", "0.200 0.100|-0.600 0.505|0.400 0.300|", ""},
        {"point information after a refused line", "x 1 ...KP 7\r\n..N\xd8\r\n", "0.200 0.100|0.400 0.300|",
         "x 1 ...KP 7"},
        {"pairs after the name", "..N\xd8 50 60 70 80\r\n", "0.200 0.100|0.400 0.300|", "..NØ 50 60 70 80"},
        {"point information after a good line", "50 60 ...KP 7\r\n..N\xd8\r\n",
         "0.200 0.100|0.600 0.500|0.400 0.300|", ""},
    };
    for (const auto& c : tilfeller) {
        opptak.Tom();
        LC_FILADM* f = aapne(HODE + ".KURVE 1:\r\n..N\xd8\r\n10 20\r\n" + c.linjer + "30 40\r\n.SLUTT\r\n");
        ASSERT_NE(f, nullptr) << c.navn << meldinger();
        const std::string tekst = gruppeTekst(t, f, 1);
        EXPECT_EQ(tekst.substr(tekst.find('|') + 1), c.punkter) << c.navn;
        const bool feil = *c.feil != 0;
        EXPECT_EQ(harMelding(1063), feil) << c.navn << meldinger();
        if (feil) {
            EXPECT_NE(meldinger().find(std::string("\"") + c.feil + "\""), std::string::npos) << meldinger();
            EXPECT_NE(meldinger().find(".KURVE 1:"), std::string::npos) << meldinger();
            EXPECT_NE(meldinger().find(fil.string()), std::string::npos) << meldinger();
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
}

// The file of the report: three lines that once became four points, one of
// them at the origin. The message comes once for the file, also when the
// file opens again from its index; the log has each line.
TEST_F(FiendtligZozo, EveryBadLineIsLoggedAndTheFileReportedOnce)
{
    LC_FILADM* f = aapne(HODE + ".KURVE 1:\r\n..N\xd8\r\n20000 20000\r\nabc 50000 xyz\r\n60000\r\n"
                                ".PUNKT 2:\r\n..N\xd8\r\n7\r\n.SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(gruppeTekst(t, f, 1), ".KURVE 1:|200.000 200.000|");
    EXPECT_EQ(gruppeTekst(t, f, 2), ".PUNKT 2:|");
    const auto m = opptak.Meldinger();
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const auto& x) { return x.nr == 1063; }), 1) << meldinger();
    EXPECT_NE(meldinger().find("3 linjer er utelatt"), std::string::npos) << meldinger();
    const std::string logg = opptak.LoggTekst();
    EXPECT_NE(logg.find("\"abc 50000 xyz\""), std::string::npos) << logg;
    EXPECT_NE(logg.find("\"60000\""), std::string::npos) << logg;
    EXPECT_NE(logg.find("\".PUNKT 2:\" : \"7\""), std::string::npos) << logg;
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);

    opptak.Tom();
    f = aapneIgjen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(harMelding(1063)) << meldinger();
    EXPECT_EQ(gruppeTekst(t, f, 1), ".KURVE 1:|200.000 200.000|");
}

// A head without ..OMRÅDE: the file lies where its groups lie, not within
// the stand-ins of the missing corners.
TEST_F(FiendtligZozo, AHeadWithoutAnAreaTakesTheAreaOfTheGroups)
{
    const std::string hode = ".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                             "...ORIGO-N\xd8 0 0\r\n...ENHET 0.01\r\n";
    const struct {
        const char* navn;
        std::string omr;
    } tilfeller[] = {
        {"no area", ""},
        {"no max", "..OMR\xc5" "DE\r\n...MIN-N\xd8 0 0\r\n"},
        {"no min", "..OMR\xc5" "DE\r\n...MAX-N\xd8 100 100\r\n"},
    };
    for (const auto& c : tilfeller) {
        opptak.Tom();
        LC_FILADM* f = aapne(hode + c.omr + ".KURVE 1:\r\n..N\xd8\r\n650000000 30000000\r\n650000100 30000200\r\n"
                                            ".PUNKT 2:\r\n..N\xd8\r\n650000050 29999900\r\n.SLUTT\r\n");
        ASSERT_NE(f, nullptr) << c.navn;
        const double vent[4] = {299999.0, 6500000.0, 300002.0, 6500001.0};
        // The groups' rectangles, a hundredth (the unit) wider.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(f->Omr[i], vent[i], 0.011) << c.navn << i;
        double o[4];
        ASSERT_TRUE(t.LC_GetBaseOmr(&o[0], &o[1], &o[2], &o[3]));
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(o[i], vent[i], 0.011) << c.navn << i;
        // The file itself is not changed.
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        EXPECT_EQ(lesFil(fil).find("OMR\xc5" "DE\r\n...MIN-N\xd8 29999900"), std::string::npos);
        f = aapneIgjen();
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f->Omr[0], vent[0], 0.011) << c.navn;
        EXPECT_NEAR(f->Omr[3], vent[3], 0.011) << c.navn;
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
    // Without groups there is no area at all.
    LC_FILADM* f = aapne(hode + ".SLUTT\r\n");
    ASSERT_NE(f, nullptr);
    EXPECT_GT(f->Omr[0], f->Omr[2]);
}

// A UTF-8 file with or without the byte-order mark, with CR LF or LF line
// ends: a head edit in place changes only the edited text, a group that
// grows moves to the end and leaves filler lines of its length, and nothing
// before it changes.
TEST_F(FiendtligZozo, WritingKeepsTheByteOrderMarkAsItWas)
{
    for (const bool bom : {false, true}) {
        for (const std::string eol : {"\r\n", "\n"}) {
            std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                                "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100 100\r\n"
                                "..INFO \"førsteæ\"\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n1 2\r\n3 4\r\n"
                                ".PUNKT 2:\r\n..NØ\r\n5 6\r\n.SLUTT\r\n";
            if (eol == "\n")
                tekst.erase(std::remove(tekst.begin(), tekst.end(), '\r'), tekst.end());
            if (bom)
                tekst.insert(0, "\xEF\xBB\xBF");
            const std::string hvor = std::string(bom ? "BOM " : "") + (eol == "\n" ? "LF" : "CR LF");
            LC_FILADM* f = aapne(tekst);
            ASSERT_NE(f, nullptr) << hvor << meldinger();
            EXPECT_EQ(f->sTegnsett, TS_UTF8) << hvor;

            // The head, the same length.
            LC_BGR h{f, 0};
            ASSERT_EQ(t.LC_RxGr(&h, LC_LES_RB, nullptr, nullptr, nullptr), L_HODE);
            int16_t l = 2;
            ASSERT_NE(t.LC_GetGP(u"..INFO", &l, t.LC_AntGi()), nullptr);
            t.LC_PutGi(l, u"..INFO \"andreøå\"");
            ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
            std::string vent = tekst;
            vent.replace(vent.find("førsteæ"), std::string("førsteæ").size(), "andreøå");
            EXPECT_EQ(lesFil(fil), vent) << hvor;

            // The curve, longer: to the end, its old text filler lines.
            LC_BGR k{f, 1};
            ASSERT_EQ(t.LC_RxGr(&k, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
            t.LC_PutGi(t.LC_AppGiL(), u"..NAVN \"Ålesundsvegen\"");
            ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
            const std::string ut = lesFil(fil);
            const size_t kurve = vent.find(".KURVE 1:"), punkt = vent.find(".PUNKT 2:");
            EXPECT_EQ(ut.substr(0, kurve), vent.substr(0, kurve)) << hvor;
            const std::string fyll = ut.substr(kurve, punkt - kurve);
            EXPECT_EQ(fyll.find_first_not_of("!" + eol), std::string::npos) << hvor << fyll;
            EXPECT_EQ(ut.substr(punkt, vent.find(".SLUTT") - punkt), vent.substr(punkt, vent.find(".SLUTT") - punkt))
                << hvor;
            const std::string ny = ".KURVE 1:" + eol + "..OBJTYPE Veg" + eol + "..NAVN \"Ålesundsvegen\"" + eol +
                                   "..NØ" + eol + "1 2" + eol + "3 4" + eol;
            EXPECT_NE(ut.find(ny, punkt), std::string::npos) << hvor << ut;
            EXPECT_EQ(ut.find('\r') == std::string::npos, eol == "\n") << hvor;

            f = aapne(ut);
            ASSERT_NE(f, nullptr) << hvor;
            EXPECT_EQ(f->lAntGr, 3) << hvor;
            // The moved curve is the last group of the file now.
            EXPECT_EQ(gruppeTekst(t, f, 2), ".KURVE 1:|..OBJTYPE Veg|..NAVN \"Ålesundsvegen\"|0.020 0.010|0.040 0.030|")
                << hvor;
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        }
    }
}

} // namespace
