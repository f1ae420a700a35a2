// The first reading by several threads against the reading by one: the same
// index files byte for byte, the same messages and log lines in the same
// order, the same failures, on generated files of every group kind and on
// files full of what the reader has to say something about.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "Filgrense.h"
#include "LC_Lagring.h"
#include "LC_RefTekst.h"
#include "LI_RbForut.h"
#include "LI_RbKart.h"
#include "LO_Parallell.h"
#include "TirboTestHjelp.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

struct Lesing {
    bool aapnet = false;
    int16_t status = 0;
    std::vector<std::string> meldinger;
    std::string logg;
    std::map<std::string, std::string> filer;
    std::map<std::string, uint64_t> plass;  // the disk room each file takes
    // The groups' serial numbers in order, as the tables held them: what
    // is left of the index where it is not saved.
    std::vector<int32_t> snr;
};

bool operator==(const Lesing& a, const Lesing& b)
{
    return a.aapnet == b.aapnet && a.status == b.status && a.meldinger == b.meldinger && a.logg == b.logg &&
           a.filer == b.filer && a.snr == b.snr;
}

std::ostream& operator<<(std::ostream& o, const Lesing& l)
{
    o << (l.aapnet ? "opened" : "failed") << " status " << l.status << ", " << l.meldinger.size() << " messages:";
    for (const auto& m : l.meldinger)
        o << "\n  " << m;
    o << "\nlog:\n" << l.logg << "files:";
    for (const auto& [n, f] : l.filer)
        o << " " << n << " " << f.size();
    o << "\n" << l.snr.size() << " groups";
    return o;
}

// The reading thread alone, reading every group itself: what the threads
// reading ahead must give.
constexpr int32_t ENKEL = -1;
// The reading thread reading the pieces itself, as on one core.
constexpr int32_t SELV = LO_Parallellleser::SELV;

class ParallellLesing : public ::testing::Test {
protected:
    void TearDown() override
    {
        LO_Parallellleser::Sett(0, 0, int64_t{4} << 20);
        LI_RbForut::Sett(0);
    }

    // The file written afresh with one fixed time (the index records it),
    // read with the threads, piece size and bytes waiting to be written given,
    // and how long a piece is left to its thread before one that would wait
    // reads it too, closed saving the index.
    // The services the base meets may be others than the fixture's.
    Lesing les(const std::string& innhold, int32_t traader, int64_t bit, int64_t skrivegrense = 0,
               int64_t innhenting = -1, CTirboTjenesterOpptak* tjenester = nullptr, int16_t fremdrift = 0)
    {
        const fs::path fil = tmp / "Data.sos";
        skrivFil(fil, innhold);
        fs::last_write_time(fil, fs::file_time_type(std::chrono::seconds(1700000000)));
        LO_Parallellleser::Sett(traader, bit, 0, skrivegrense, innhenting);
        // The ring buffer read ahead in blocks of the pieces' size.
        LI_RbForut::Sett(static_cast<size_t>(bit));
        CTirboTjenesterOpptak& o = tjenester ? *tjenester : opptak;
        std::optional<CTirboTjenesterOpptak::Installert> inst;
        if (tjenester)
            inst.emplace(*tjenester);
        o.Tom();
        Lesing l;
        {
            CTirbo t;
            LC_FILADM* f = nullptr;
            l.aapnet = t.LC_OpenSos(u16(fil), LC_IDX_BYGG, fremdrift, &f, &l.status) != 0;
            if (l.aapnet) {
                LC_BGR bgr;
                t.LC_InitNextBgr(&bgr);
                while (t.LC_NextBgr(&bgr, false))
                    if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                        l.snr.push_back(t.LC_GetSn());
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            }
        }
        for (const auto& m : o.Meldinger())
            l.meldinger.push_back(std::to_string(m.nr) + " " + u8(m.etikett) + " " + u8(m.tekst));
        l.logg = o.LoggTekst();
        const fs::path idx = tmp / "_idx_Data_sos";
        if (fs::exists(idx))
            for (const auto& e : fs::directory_iterator(idx)) {
                l.filer[e.path().filename().string()] = lesFil(e.path());
                struct stat st {};
                if (::stat(e.path().c_str(), &st) == 0)
                    l.plass[e.path().filename().string()] = static_cast<uint64_t>(st.st_blocks) * 512;
            }
        // Closing may write the level the groups need into the head: the
        // record's time of the data file is then the time of closing.
        if (auto a = l.filer.find("Adm.Idx"); a != l.filer.end() && a->second.size() >= LC_ADM::SOS_TID + 12)
            a->second.replace(LC_ADM::SOS_TID, 12, 12, '\0');
        // The record of the files the index was made from holds their
        // nanosecond times and inodes, which differ from run to run, the
        // record of the file's links its inode, and so do the marks of the
        // tables.
        l.filer.erase("Akt.Idx");
        l.filer.erase("Lenker.Idx");
        for (const char* n : {"Rb.Idx", "Geo.Idx", "Grt.Idx", "Bt.Idx", "Adm.Idx"})
            if (auto r = l.filer.find(n); r != l.filer.end())
                r->second = utenIdxMerke(r->second);
        l.plass.erase("Akt.Idx");
        l.plass.erase("Lenker.Idx");
        fs::remove_all(idx);
        return l;
    }

    // The reading thread alone against one thread and several reading ahead,
    // with pieces of a few sizes, and with the threads waiting for every run
    // to be written before reading on, or for a few kilobytes of runs (pieces
    // emptied and reused while others wait), and with every thread that
    // would wait reading the first piece not yet given as well (pieces read
    // twice, the second reading thrown away or given in place of the first).
    void sammenlign(const std::string& innhold, const std::string& hva)
    {
        const Lesing en = les(innhold, ENKEL, 0);
        struct Maate {
            int32_t traader;
            int64_t bit;
            int64_t skrivegrense;
            int64_t innhenting = -1;
        };
        for (const Maate m : {Maate{SELV, 97, 0}, Maate{SELV, 4096, 1}, Maate{1, 97, 0}, Maate{1, 4096, 1},
                              Maate{2, 64, 0}, Maate{3, 301, 0},
                              Maate{5, 4096, 0}, Maate{3, 128, 1}, Maate{4, 200, 4096}, Maate{3, 97, 0, 0},
                              Maate{4, 64, 4096, 0}}) {
            const Lesing flere = les(innhold, m.traader, m.bit, m.skrivegrense, m.innhenting);
            EXPECT_EQ(flere, en) << hva << ", " << m.traader << " threads, pieces of " << m.bit << " bytes, "
                                 << m.skrivegrense << " bytes waiting to be written, caught up after "
                                 << m.innhenting << " us";
        }
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
};

TEST_F(ParallellLesing, EveryGroupKind)
{
    lagZozoFil(tmp / "Stor.sos", 2000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    const Lesing en = les(innhold, ENKEL, 0);
    ASSERT_TRUE(en.aapnet);
    ASSERT_EQ(en.filer.size(), 6u);
    sammenlign(innhold, "generated file");
}

// An 8-bit file with LF line ends and everything the reader reports or
// passes over: names it does not know (also as a group kind), a level jump,
// a property among the coordinates, a second KP, a pause block holding a
// group, comments, change flags, an arc whose radius does not fit, a head in
// the middle that changes the unit, and text after .SLUTT.
std::string blandet(const char* linjeslutt)
{
    std::string g;
    auto linje = [&](const std::string& l) { g += l + linjeslutt; };
    linje(".HODE");
    linje("..TEGNSETT ISO8859-10");
    linje("..TRANSPAR");
    linje("...KOORDSYS 22");
    linje("...ORIGO-N\xD8 0 0");
    linje("...ENHET 0.01");
    linje("..OMR\xC5" "DE");
    linje("...MIN-N\xD8 0 0");
    linje("...MAX-N\xD8 1000 1000");
    for (int i = 1; i <= 60; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 12) {
        case 0:
            linje(".KURVE " + n + ":");
            linje("..OBJTYPE Veg");
            linje("..UKJENT" + std::to_string(i % 5) + " " + n);
            linje("..N\xD8");
            linje("100 " + n + "00");
            linje("200 " + n + "10");
            break;
        case 1:
            linje(".RARTNAVN " + n + ":");
            linje("..N\xD8");
            linje("10 " + n);
            break;
        case 2:
            linje(".PUNKT " + n + ":");
            linje("..OBJTYPE Punkt");
            linje("....HOPP 1");
            linje("..N\xD8H");
            linje("10 20 " + n);
            break;
        case 3:
            linje(".LINJE " + n + ":");
            linje("..N\xD8");
            linje("10 20");
            linje("..OBJTYPE Feil");
            linje("30 40");
            break;
        case 4:
            linje(".KURVE " + n + ":");
            linje("..N\xD8");
            linje("10 20 ...KP 1 ...KP 2");
            linje("30 40 ...VINKEL 90");
            break;
        case 5:
            linje("#START_PAUSE_LES blokk");
            linje(".KURVE 9" + n + ":");
            linje("..N\xD8");
            linje("1 2");
            linje("#SLUTT_PAUSE_LES blokk");
            linje(".TEKST " + n + ":");
            linje("! en kommentar");
            linje("..STRENG \"\xC6\xD8\xC5 " + n + "\" ! og en til");
            linje("..N\xD8");
            linje("5 6");
            break;
        case 6:
            linje(".PUNKT " + n + ":");
            linje("..GAVLO-FLAGG " + std::string(i % 24 == 6 ? "S" : "V") + " 1 2");
            linje("..N\xD8");
            linje("7 8");
            break;
        case 7:
            linje(".BUE " + n + ":");
            linje("..RADIUS 0.001");
            linje("..N\xD8");
            linje("0 0");
            linje("1000 1000");
            break;
        case 8:
            linje(".FLATE " + n + ":");
            linje("..REF :" + std::to_string(i - 8) + " :-" + std::to_string(i - 4));
            linje("..N\xD8");
            linje("50 50");
            break;
        case 9:
            if (i == 33) {
                linje(".HODE");
                linje("..TRANSPAR");
                linje("...KOORDSYS 22");
                linje("...ORIGO-N\xD8 0 0");
                linje("...ENHET 0.001");
            } else {
                linje(".SYMBOL " + n + ":");
                linje("..N\xD8");
                linje("11 12");
            }
            break;
        default:
            linje(".KURVE " + n + ":");
            linje("..OBJTYPE Bekk");
            linje("..KVALITET 82 10");
            linje("..N\xD8");
            for (int p = 0; p < 30; ++p)
                linje(std::to_string(100 + p) + " " + std::to_string(200 + i * p));
            break;
        }
    }
    linje(".SLUTT");
    linje("noe etter slutt");
    return g;
}

TEST_F(ParallellLesing, WhatTheReaderReportsAndPassesOver)
{
    for (const char* slutt : {"\n", "\r\n", "\r"}) {
        const std::string innhold = blandet(slutt);
        const Lesing en = les(innhold, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        EXPECT_FALSE(en.logg.empty());
        sammenlign(innhold, std::string("mixed file, line end ") + (slutt[0] == '\r' ? slutt[1] ? "CR LF" : "CR" : "LF"));
    }
}

// Bad lines far into a file of common groups, which the threads read
// straight from the bytes: each is named by its line number in the file, the
// one the test counts, and a group name without its number is told too,
// however the file is cut into pieces.
TEST_F(ParallellLesing, BadLinesNamedByTheirLineNumber)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        std::vector<std::string> linjer = {".HODE", "..TEGNSETT UTF-8", "..TRANSPAR", "...KOORDSYS 22",
                                           "...ORIGO-N\xC3\x98 0 0", "...ENHET 0.01"};
        std::map<std::string, size_t> ventet;  // a text of the message -> its line
        for (int i = 1; i <= 600; ++i) {
            const std::string n = std::to_string(i);
            const bool uten = i % 150 == 75;
            linjer.push_back(uten ? ".PUNKT :" : ".PUNKT " + n + ":");
            if (uten)
                ventet.emplace("Gruppe uten serienummer: ", linjer.size());  // the first
            linjer.push_back("..OBJTYPE Punkt");
            linjer.push_back("..N\xC3\x98");
            linjer.push_back(n + " " + n);
            if (i % 200 == 100) {
                linjer.push_back("..OBJTYPE Feil" + n);
                ventet["Egenskap \"..OBJTYPE Feil" + n + "\""] = linjer.size();
            }
            if (i % 200 == 150) {
                linjer.push_back("1 x" + n);
                ventet["\"1 x" + n + "\""] = linjer.size();
            }
        }
        linjer.push_back(".SLUTT");
        std::string innhold;
        for (const std::string& l : linjer)
            innhold += l + slutt;
        const Lesing en = les(innhold, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        std::string alt = en.logg;
        for (const std::string& m : en.meldinger)
            alt += m + "\n";
        for (const auto& [tekst, nr] : ventet) {
            const size_t p = alt.find(tekst);
            ASSERT_NE(p, std::string::npos) << tekst << "\n" << en;
            const std::string resten = alt.substr(p, alt.find('\n', p) - p);
            EXPECT_NE(resten.find(" (linje " + std::to_string(nr) + ")"), std::string::npos) << resten;
        }
        EXPECT_NE(alt.find("1064 (LC_OpenSos) "), std::string::npos) << en;
        sammenlign(innhold, std::string("bad lines, line end ") + (slutt[1] ? "CR LF" : "LF"));
    }
}

// Groups far into a file whose points' KP numbers follow with no new ..NØ
// between, or with properties among their coordinates: each such group is
// told once at the opening, with how many KPs or lines were left out,
// however the file is cut into pieces.
TEST_F(ParallellLesing, WhatAGroupLeftOutIsToldOnce)
{
    std::vector<std::string> linjer = {".HODE", "..TEGNSETT UTF-8", "..TRANSPAR", "...KOORDSYS 22",
                                       "...ORIGO-N\xC3\x98 0 0", "...ENHET 0.01"};
    int kp = 0, egenskap = 0;
    for (int i = 1; i <= 600; ++i) {
        const std::string n = std::to_string(i);
        linjer.push_back(".KURVE " + n + ":");
        linjer.push_back("..OBJTYPE Veg");
        linjer.push_back("..N\xC3\x98");
        if (i % 150 == 40) {
            // Five KPs more than the first point takes.
            linjer.insert(linjer.end(), {"3000 3000 ...KP 1", "3001 3010 ...KP 2", "3002 3020"});
            ++kp;
        } else if (i % 150 == 90) {
            linjer.insert(linjer.end(), {n + " " + n, "..NAVN \"a\"", "2 2", "..NAVN \"b\""});
            ++egenskap;
        } else {
            linjer.insert(linjer.end(), {n + " " + n, n + " 1"});
        }
    }
    linjer.push_back(".SLUTT");
    std::string innhold;
    for (const std::string& l : linjer)
        innhold += l + "\r\n";
    const Lesing en = les(innhold, ENKEL, 0);
    ASSERT_TRUE(en.aapnet) << en;
    const auto antall = [&](const std::string& tekst) {
        return std::count_if(en.meldinger.begin(), en.meldinger.end(),
                             [&](const std::string& m) { return m.find(tekst) != std::string::npos; });
    };
    EXPECT_EQ(antall("1145 "), kp) << en;
    EXPECT_EQ(antall("(5 ...KP er utelatt)"), kp) << en;
    EXPECT_EQ(antall("1144 "), egenskap) << en;
    EXPECT_EQ(antall("(3 linjer er utelatt)"), egenskap) << en;
    sammenlign(innhold, "groups that left out KPs and lines");
}

// Faults that fail the opening, early, in the middle and at the end: the
// same messages and no index, however the file is cut into pieces.
TEST_F(ParallellLesing, FaultsThatFailTheOpening)
{
    const std::string grunn = blandet("\n");
    const size_t midt = grunn.find(".KURVE 24:");
    ASSERT_NE(midt, std::string::npos);
    const std::vector<std::pair<std::string, std::string>> feil = {
        {"serial number", grunn.substr(0, midt) + ".KURVE x:\n" + grunn.substr(midt)},
        {"serial number with a sign", grunn.substr(0, midt) + ".KURVE +14:\n..N\xD8\n1 2\n" + grunn.substr(midt)},
        {"blank before the colon", grunn.substr(0, midt) + ".KURVE 16 :\n..N\xD8\n1 2\n" + grunn.substr(midt)},
        {"long line", grunn.substr(0, midt) + ".KURVE 99:\n..NAVN \"" + std::string(3000, 'a') + "\"\n" +
                          grunn.substr(midt)},
        {"long coordinate line", grunn.substr(0, midt) + ".KURVE 97:\n..N\xD8\n1" + std::string(3000, ' ') + "2\n" +
                                     grunn.substr(midt)},
        {"no end", grunn.substr(0, grunn.find(".SLUTT"))},
        {"text at group level", grunn.substr(0, midt) + ".KURVE 98:\ntekst uten navn\n..N\xD8\n1 2\n" +
                                    grunn.substr(midt)},
        {"full name table", [&] {
             // Each group brings a name of its own until the table is full.
             std::string s = grunn.substr(0, midt);
             for (int i = 0; i < LN_MAX_NAVN; ++i)
                 s += ".PUNKT " + std::to_string(1000 + i) + ":\n..EGEN" + std::to_string(i) + " 1\n..N\xD8\n1 2\n";
             return s + grunn.substr(midt);
         }()},
    };
    for (const auto& [hva, innhold] : feil) {
        const Lesing en = les(innhold, ENKEL, 0);
        EXPECT_FALSE(en.aapnet) << hva << "\n" << en;
        sammenlign(innhold, hva);
    }
}

// Groups at the edge of those the reading threads take straight from the
// bytes, each after plain groups that bring its names into the table: the
// same as from one thread whether the shape is taken or left to the group
// reader.
std::string kanter(const char* linjeslutt)
{
    std::vector<std::vector<std::string>> former = {
        {"..N\xC3\x98", "10 20", "...KP 1", "30 40"},
        {"..N\xC3\x98", "10 20 ...KP 2", "30 40"},
        {"..N\xC3\x98", "10 20 ...KP 2 ...MERKNAD \"\xC3\x86\xC3\xB8\xC3\xA5 x\" ...VINKEL", "..N\xC3\x98", "30 40"},
        {"..N\xC3\x98", "...KP 1", "10 20"},
        {"..N\xC3\x98", "10 20 ...KP", "30 40"},
        {"..N\xC3\x98", "10 20 ...KP -3", "..N\xC3\x98", "30 40 ...KP +4", "..N\xC3\x98H", "1 2 3 ...KP 12x"},
        {"..N\xC3\x98", "10 20 ...KP 1234567890"},
        {"..N\xC3\x98", "10 20 ...KP 1,5"},
        {"..N\xC3\x98", "10 20 ...KP 1 ...KP 2"},
        {"..N\xC3\x98", "10 20 ...KP 1 ....DYPT 2"},
        {"..N\xC3\x98", "10 20 ...VINKEL 1 2 3 ...KP 5"},
        {"..N\xC3\x98", "10 20 ...MERKNAD \"a b\"c ...KP 5"},
        {"..N\xC3\x98", "10 20 30"},
        {"..N\xC3\x98H", "10 20"},
        {"..N\xC3\x98H", "10 20 30 40"},
        {"..N\xC3\x98" "D", "10 20 -30", "11 21"},
        {"..N\xC3\x98", "-0 20"},
        {"..N\xC3\x98", "+5 -20"},
        {"..N\xC3\x98", "1234567890123456 20"},
        {"..N\xC3\x98", "123456789012345 20"},
        {"..N\xC3\x98", "1.5 20"},
        {"..N\xC3\x98", "1 2", "12 -34", "-123 +4567", "1234567 12345678", "123456789 1", "7654321 1234567"},
        {"..N\xC3\x98", "123456789012 -12345678901", "+1234567890123 99999999", "-100000000000000 5"},
        {"..N\xC3\x98", "12345678 123456789012345", "1234567890 87654321"},
        {"..N\xC3\x98", "12345678901x 20"},
        {"..N\xC3\x98", "-1234567890123456 20"},
        {"..N\xC3\x98", "12 -12345678901234567"},
        {"..N\xC3\x98", "1234567x 20"},
        {"..N\xC3\x98", "12 1234567:"},
        {"..N\xC3\x98", "12345678/ 20"},
        {"..N\xC3\x98", "-1234567 7654321 ...KP 1", "12 1234567 ...VINKEL 2"},
        {"..N\xC3\x98", "00000012 0000001", "-0000000 5"},
        {"..OBJTYPE H\xC3\xB8ydekurve", "..H\xC3\x98YDE 5", "..N\xC3\x98", "1234567 -654321", "-1 12"},
        {"..DYBDE 3", "..N\xC3\x98", "12 34"},
        {"..N\xC3\x98", "10\t20"},
        {"..N\xC3\x98", "10 20   ", "30 40\t", "50 60 \x0B", "70 80 \f"},
        {"..N\xC3\x98", "10 20", "30 40 ", "50 60", "70\r80 90", "1 2"},
        {"..N\xC3\x98", "10 20\r", "30 40"},
        {"..N\xC3\x98", "10", "20 30"},
        {"..N\xC3\x98 10 20", "30 40"},
        {"..N\xC3\x98", "", "10 20"},
        {"..N\xC3\x98", "10 20 ! kommentar"},
        {"..N\xC3\x98", "! kommentar", "10 20"},
        {"..N\xC3\x98", "10 20", "..OBJTYPE Sent"},
        {"..N\xC3\x98", "10 20", "..N\xC3\x98", "..N\xC3\x98H", "1 2 3"},
        {"..OBJTYPE To ord", "..N\xC3\x98", "10 20"},
        {"..OBJTYPE Veg   ", "..NAVN \"S\xC3\xB8r\" \t", "..N\xC3\x98  ", "10 20"},
        {"..MERKNAD \"abcd\xC3\xB8" "efghijklmnopqrstuvwxyz0123456789\xC3\xA6\"", "..N\xC3\x98", "10 20"},
        {"..MERKNAD \"abcdefghijklmn\xC3\xB8" "\xE2\x82\xAC\"", "..N\xC3\x98", "10 20"},
        {"..OBJTYPE " + std::string(40, 'O'), "..N\xC3\x98", "10 20"},
        {"..NAVN", "\"p\xC3\xA5 neste linje\"", "..N\xC3\x98", "10 20"},
        {"..NAVN \"ab\"cd", "..N\xC3\x98", "10 20"},
        {"..NAVN \"\xC3\xA6\xFF\xC3\"", "..N\xC3\x98", "10 20"},
        {"..NAVN \"\xE2\x82\xAC \xC2" "x \xC0\x80 \xC3\xB8\xC3\"", "..N\xC3\x98", "10 20 ...MERKNAD \xE2\x82\xAC\xC3"},
        {"..NAVN 'enkle' \"doble\" ord", "..N\xC3\x98", "10 20"},
        {"..NAVN a .b", "..N\xC3\x98", "10 20"},
        {"..IDENT", "...LOKALID \"x\"", "...VERSJON 2", "..N\xC3\x98", "10 20"},
        {"..IDENT", "....DYPT 1", "..N\xC3\x98", "10 20"},
        {"...N\xC3\x98", "10 20"},
        {"..REF :1 (:2 :3)", "..REF", "(:4)"},
        {"..REF :1 :-2"},
        {"..ENHET 0.1", "..N\xC3\x98", "10 20"},
        {"..GAVLO-FLAGG V 1", "..N\xC3\x98", "10 20"},
        {"..NYTTNAVN 1", "..N\xC3\x98", "10 20"},
        {"..OBJTYPE Veg", "! kommentar", "..N\xC3\x98", "10 20"},
        {" ..OBJTYPE Veg", "..N\xC3\x98", "10 20"},
        {"..OBJTYPE Veg", ".", "..N\xC3\x98", "10 20"},
        {"..N\xC3\x98", "10 20", ". 5"},
        {"..OBJTYPE   Veg", "..NAVN  \"to  ord\"", "..MERKNAD    x", "..N\xC3\x98", "10 20"},
        {},
        {"..OBJTYPE Veg"},
    };
    // Numbers of every length, first, second and third, and lines of every
    // length around the widths they are classified in, with blanks between
    // the numbers, after them, and digits where the line end would be.
    const std::string siffer = "918273645546372819283746556473";
    auto tall = [&](size_t n, size_t k) { return siffer.substr(k % 7, n); };
    for (const char* navn : {"..N\xC3\x98", "..N\xC3\x98H"}) {
        std::vector<std::string> f{navn};
        for (size_t a = 1; a <= 15; ++a)
            for (size_t b = 1; b <= 15; ++b)
                f.push_back(tall(a, a + b) + " " + tall(b, a * b) + (navn[5] ? " " + tall((a + b) % 15 + 1, b) : ""));
        former.push_back(f);
    }
    std::vector<std::string> lengder{"..N\xC3\x98"};
    for (size_t blanke = 1; blanke <= 40; ++blanke) {
        lengder.push_back("1" + std::string(blanke, ' ') + "2");
        lengder.push_back("12345678" + std::string(blanke, ' ') + "123456789");
        lengder.push_back("1 2" + std::string(blanke, ' '));
        lengder.push_back(std::string(blanke % 15 + 1, '1') + "  " + std::string(blanke % 8 + 1, '9'));
    }
    former.push_back(lengder);
    // Lines that fill the 32 bytes they are classified in, and numbers too
    // long in each place of three.
    for (const std::vector<std::string>& f : std::vector<std::vector<std::string>>{
             {"..N\xC3\x98H", "123456789012345 123456789012345", "123456789012345 1 123456789012", "1 2 3"},
             {"..N\xC3\x98", "1234567890123456 123456789012345"},
             {"..N\xC3\x98", "123456789012345 1234567890123456"},
             {"..N\xC3\x98H", "1234567890123456 1 2"},
             {"..N\xC3\x98H", "1 1234567890123456 2"},
             {"..N\xC3\x98H", "1 2 1234567890123456"},
             {"..N\xC3\x98H", "1 2 3", "4 5  6", "7  8 9", "10 11 12 ", "13 14"},
             {"..N\xC3\x98", "1 2", "3 4 5", "6 7"},
             // A coordinate name alone on its line again and again, the
             // same bytes each time or not quite.
             {"..N\xC3\x98", "1 2", "..N\xC3\x98 ", "3 4", "..N\xC3\x98\t", "5 6", "..N\xC3\x98H", "1 2 3",
              "..N\xC3\x98\n7 8", "..N\xC3\x98" + std::string(12, ' '), "9 10", "..N\xC3\x98" + std::string(11, ' '),
              "11 12", "..N\xC3\x98", "13 14", "..N\xC3\x98H", "15 16"},
             {"..N\xC3\x98", "1 2", "..N\xC3\x98\r3 4"},
             {"..N\xC3\x98", "1 2 ...VINKEL 3", "..N\xC3\x98", "...KP 1", "4 5"},
             {"..N\xC3\x98", "1 2", "..N\xC3\x98", "..N\xC3\x98 1 2"},
             // Property lines met before, where they may not stand or
             // past what is kept of them.
             {"..N\xC3\x98", "10 20", "..OBJTYPE Veg"},
             {"...LOKALID \"x\"", "..N\xC3\x98", "1 2"},
             {"..IDENT", "...LOKALID \"x\"", "...LOKALID \"x\"", "..NAVN \"Vei\"", "..NAVN \"Vei\"", "..N\xC3\x98", "1 2"},
             {"..OBJTYPE " + std::string(20, 'O'), "..OBJTYPE " + std::string(20, 'O'), "..OBJTYPE " + std::string(21, 'O'),
              "..OBJTYPE " + std::string(21, 'O'), "..OBJTYPE " + std::string(22, 'O'), "..OBJTYPE " + std::string(22, 'O'),
              "..N\xC3\x98", "1 2"},
             {"..OBJTYPE   Veg", "..OBJTYPE Veg\n..MERKNAD x", "..MERKNAD x", "..N\xC3\x98", "1 2"},
         })
        former.push_back(f);
    // Point information after numbers of every length and sign, after a
    // non-digit at each place of the numbers, and of many lengths, some
    // gathered over several lines past what a point keeps.
    std::vector<std::string> etter{"..N\xC3\x98"};
    for (size_t a = 1; a <= 15; ++a)
        for (const char* fortegn : {"", "-", "+"}) {
            etter.push_back(std::string(fortegn) + tall(a, a) + " " + tall(16 - a, 2 * a) + " ...KP " +
                            std::to_string(a) + " ...VINKEL " + tall(a, 3));
            etter.push_back(tall(a, 5) + "  " + std::string(fortegn) + tall(a % 9 + 1, a) + "   ...VINKEL " +
                            tall(a, 1) + " ...KP " + fortegn + "1");
        }
    etter.push_back("1234567890123456 1 ...VINKEL 2");
    etter.push_back("1 2 3 ...VINKEL 2");
    etter.push_back("1 2...VINKEL 2");
    former.push_back(etter);
    for (size_t plass = 0; plass < 18; ++plass) {
        std::string linje = "123456789 87654321 ...VINKEL 5";
        for (const char annet : {'x', '.', '\t', '-'}) {
            std::string l = linje;
            l[plass] = annet;
            former.push_back({"..N\xC3\x98", l, "1 2 ...KP 3"});
        }
    }
    std::vector<std::string> lange{"..N\xC3\x98H"};
    for (size_t lengde : {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 100, 700}) {
        const std::string tekst = siffer.substr(0, 4) + std::string(lengde, 'm');
        lange.push_back("1 2 3 ...LOKALID " + tekst + " ...KP 1");
        lange.push_back("...LOKALID \"" + tekst + " " + tekst + "\"");
        lange.push_back("...VINKEL " + std::to_string(lengde));
    }
    former.push_back(lange);
    // The same point information after the numbers again and again, in one
    // group and in the next: after two numbers and three, followed by more
    // of it on lines of its own, by a second KP, by what its last name's
    // parameters would be, by more coordinates, and alone on a line.
    const std::string no = "..N\xC3\x98", noh = "..N\xC3\x98H", kpv = " ...KP 1 ...VINKEL 12";
    for (const std::vector<std::string>& f : std::vector<std::vector<std::string>>{
             {no, "1 2" + kpv, no, "3 4" + kpv, no, "5 6", "7 8" + kpv, no, "9 10" + kpv},
             {noh, "1 2 3" + kpv, noh, "4 5 6" + kpv, noh, "7 8" + kpv, no, "9 10" + kpv},
             {no, "1 2" + kpv, noh, "4 5 6" + kpv, no, "-7 8" + kpv, no, "+9 10" + kpv},
             {no, "1 2" + kpv, no, "3 4" + kpv, "5 6"},
             {no, "1 2 ...VINKEL 3", no, "4 5 ...VINKEL 3", "...MERKNAD x", no, "6 7 ...VINKEL 3", "...KP 2", no,
              "8 9 ...VINKEL 3"},
             {no, "1 2 ...KP 1", no, "3 4 ...KP 1", "...KP 2"},
             {no, "1 2 ...KP 1", no, "3 4 ...KP 1 ...KP 1", no, "5 6 ...KP 1"},
             {no, "1 2 ...KP 1 ...VINKEL", no, "3 4 ...KP 1 ...VINKEL", "5 6"},
             {no, "3 4 ...KP 1 ...VINKEL", "5 6"},
             {no, "1 2 ...KP 1 ...VINKEL", no, "3 4 ...KP 1 ...VINKEL", "\"12\""},
             {no, "1 2" + kpv, no, "3 4", "...KP 1 ...VINKEL 12", no, "5 6" + kpv},
             {no, "1 2 ...KP 1 ....DYPT 2", no, "3 4 ...KP 1 ....DYPT 2", no, "5 6 ....DYPT 2"},
             {no, "1 2 ...KP -7", no, "3 4 ...KP -7", no, "5 6 ...KP +7", no, "7 8 ...KP +7", no, "9 10 ...KP 07",
              no, "11 12 ...KP 07"},
             {no, "1 2 ...MERKNAD \"\xC3\x86r\xC3\xB8\"", no, "3 4 ...MERKNAD \"\xC3\x86r\xC3\xB8\"", no,
              "5 6 ...MERKNAD \xE2\x82\xAC", no, "7 8 ...MERKNAD \xE2\x82\xAC", no, "9 10 ...MERKNAD \xC3", no,
              "11 12 ...MERKNAD \xC3"},
             {no, "1 2 ...UKJENT 1", no, "3 4 ...UKJENT 1"},
             {no, "1 2 ...VINKEL 7", no, "3 4 ...VINKEL 7", "...LOKALID " + std::string(1500, 'k'),
              "...LOKALID " + std::string(1500, 'l'), no, "5 6 ...VINKEL 7", no, "7 8 ...VINKEL 7"},
         })
        former.push_back(f);
    // Point information that fills the 32 bytes it is kept in and more, each
    // twice.
    std::vector<std::string> fylte;
    for (size_t lengde = 14; lengde <= 24; ++lengde)
        for (int gang = 0; gang < 2; ++gang) {
            fylte.push_back(no);
            fylte.push_back(std::to_string(lengde) + " 2 ...LOKALID " + std::string(lengde, 'a'));
        }
    for (size_t lengde = 8; lengde <= 14; ++lengde)
        for (int gang = 0; gang < 2; ++gang) {
            fylte.push_back(no);
            fylte.push_back("1 2 ...KP 3 ...LOKALID \"" + std::string(lengde, 'b') + "\"");
        }
    former.push_back(fylte);
    // One point's gathered past what a point keeps.
    former.push_back({"..N\xC3\x98", "1 2", "4 5 ...LOKALID " + std::string(1500, 'k'),
                      "...LOKALID " + std::string(1500, 'l'), "...VINKEL 9", "..N\xC3\x98", "7 8"});
    // More names than a piece's cache keeps apart, each twice, in two groups
    // one after the other: the second finds them in the table.
    std::vector<std::string> mange;
    for (int i = 0; i < 240; ++i)
        mange.push_back("..EGEN" + std::to_string(i % 120) + " " + std::to_string(i));
    mange.push_back("..N\xC3\x98");
    mange.push_back("10 20");
    former.push_back(mange);
    former.push_back(mange);
    std::string g;
    auto linje = [&](const std::string& l) { g += l + linjeslutt; };
    linje("\xEF\xBB\xBF.HODE");
    linje("..TEGNSETT UTF-8");
    linje("..TRANSPAR");
    linje("...KOORDSYS 22");
    linje("...ORIGO-N\xC3\x98 100 -200");
    linje("...ENHET 0.01");
    linje("...ENHET-H 0.1");
    linje("...ENHET-D 0.001");
    int snr = 1;
    auto vanlig = [&]() {
        linje(".KURVE " + std::to_string(snr++) + ":");
        linje("..OBJTYPE Veg");
        linje("..NAVN \"Vei\"");
        linje("..MERKNAD x");
        linje("..IDENT");
        linje("...LOKALID \"x\"");
        linje("...VERSJON 2");
        linje("..N\xC3\x98");
        linje("1 2 ...VINKEL 3 ...DYPT");
        linje("..N\xC3\x98");
        linje("4 5");
    };
    for (int runde = 0; runde < 3; ++runde)
        for (size_t k = 0; k < former.size(); ++k) {
            vanlig();
            vanlig();
            const char* navn[] = {".KURVE", ".PUNKT", ".TEKST", ".FLATE", ".SVERM"};
            linje(std::string(navn[k % 5]) + " " + (k == 0 && runde == 1 ? "" : std::to_string(snr++) + ":"));
            for (const std::string& l : former[k])
                linje(l);
        }
    // Serial numbers written otherwise than they are written again, and
    // those written so at the edges of the common ones.
    for (const char* navn : {".KURVE 0:", ".KURVE 00:", ".KURVE 0012:", ".KURVE  13:",
                             ".KURVE 123456789:", ".KURVE 999999999:", ".KURVE 1234567890:",
                             ".KURVE 17:  ", ".KURVE\t18:", ".KURVE 1:"}) {
        vanlig();
        linje(navn);
        linje("..N\xC3\x98");
        linje("1 2");
    }
    // Groups of their name line alone, each name line longer than the one
    // before, which the next group's takes the place of.
    for (const char* navn : {".PUNKT 5:", ".KURVE 123456:", ".FLATE 12345678:", ".TEKST 7:", ".KURVE 99:",
                             ".SVERM 123456789:", ".KURVE 1:"}) {
        linje(navn);
        linje("..N\xC3\x98");
        linje("1 2");
    }
    linje(".KURVE");
    linje("..N\xC3\x98");
    linje("1 2");
    linje(".KURVE 77");
    linje("..N\xC3\x98");
    linje("1 2");
    g += ".SLUTT";
    return g;
}

TEST_F(ParallellLesing, GroupsAtTheEdgeOfThoseReadStraightFromTheBytes)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        const std::string innhold = kanter(slutt);
        const Lesing en = les(innhold, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        for (const auto& [traader, bit] : {std::pair{1, 1000}, std::pair{2, 97}, std::pair{2, 1000}, std::pair{3, 5000}}) {
            const Lesing flere = les(innhold, traader, bit);
            EXPECT_EQ(flere, en) << (slutt[1] ? "CR LF" : "LF") << ", " << traader << " threads, pieces of " << bit
                                 << " bytes";
        }
    }
}

// Group name lines of every form, each after groups read straight from
// the bytes that end in each way (a coordinate line, point information, a
// property, the name line alone): the common one is read from its bytes,
// every other left to the group reader. Group kinds new to the table, more
// of them than a piece keeps by their bytes, and a head in the middle.
// The forms that fail the opening are each put in a file of their own
// (fatale).
std::string hoder(const char* linjeslutt, bool fatale, size_t bare = 0)
{
    std::vector<std::string> former = {
        ".KURVE 1:", ".KURVE 12345678:", ".KURVE 123456789:", ".KURVE 1234567890:", ".KURVE 2147483647:",
        ".KURVE 0:", ".KURVE 07:", ".KURVE 000:", ".KURVE  6:", ".KURVE\t6:", ".KURVE 6: ", ".KURVE 6:\t",
        ".KURVE 6", ".KURVE 6: ! merknad", ".KURVE", ".KURVE ", " .KURVE 6:", ".KURVE6:", ".KURVE 6:\r",
        ".KURVE 6:\r\r", ".KURVE :", ".Kurve 6:", ".kurve 6:", ".KURV 6:", ".KURVEN 6:", ".KURVE\xC3\x98 6:",
        ".\xC3\x98KURVE 6:", ".KURVE\xC2\xA0" "6:", ".PUNKT 8:", ".LINJE 9:", ".FLATE 10:", ".TEKST 11:",
        ".SVERM 12:", ".BUE 14:", ".SIRKEL 16:", ".KP 18:", ".N\xC3\x98 19:", ".OBJTYPE 20:", ".UKJENT 21:",
        ".ABCDEFGHIJKLMNO 22:", ".ABCDEFGHIJKLMNOP 23:", ".ABCDEFGHIJKLMNOPQRS 24:", ".ABCDEFGHIJKLMNOPQRST 25:",
        ".KURVE 26:",
    };
    if (fatale)
        former = {std::vector<std::string>{".KURVE 2147483648:", ".KURVE +5:", ".KURVE -5:", ".KURVE - 5:",
                                           ".KURVE 6 :", ".KURVE 6:x", ".KURVE 6::", ".KURVE 6:7", ".KURVE 6;",
                                           ".KURVE 6:!merknad", ".KURVE 1 2:", ".KURVE 6:\x01", ".KURVE \xC3\x98:",
                                           ".KURVE 6:\xC3\x98"}[bare]};
    // Group kinds new to the table, each three times.
    for (int runde = 0; runde < 3 && !fatale; ++runde)
        for (int i = 0; i < 24; ++i)
            former.push_back(".EGEN" + std::string(1, static_cast<char>('A' + i)) +
                             std::string(static_cast<size_t>(i % 5), static_cast<char>('Z' - i)) + " " +
                             std::to_string(100 + i) + ":");
    const std::vector<std::vector<std::string>> kropper = {
        {"..OBJTYPE Veg", "..N\xC3\x98", "10 20"},
        {"..N\xC3\x98", "10 20 ...KP 1"},
        {"..OBJTYPE Veg"},
        {},
        {"..N\xC3\x98H", "10 20 30", "..N\xC3\x98", "1 2 ...VINKEL 4", "...KP 1"},
    };
    std::string g;
    auto linje = [&](const std::string& l) { g += l + linjeslutt; };
    auto hode = [&](const char* enhet) {
        linje(".HODE");
        linje("..TEGNSETT UTF-8");
        linje("..TRANSPAR");
        linje("...KOORDSYS 22");
        linje("...ORIGO-N\xC3\x98 100 -200");
        linje(std::string("...ENHET ") + enhet);
    };
    hode("0.01");
    int snr = 1;
    // Group kinds new to the table one after the other, each piece meeting
    // them in another order: each piece enters them anew, under other
    // numbers than the last piece of its thread.
    const std::string orden = "AABBABCCACBCBBAACA";
    const char* nye[] = {".NYA", ".NYBB", ".NYCCC"};
    for (size_t i = 0; i < 4 * orden.size() && !fatale; ++i) {
        linje(std::string(nye[orden[i % orden.size()] - 'A']) + " " + std::to_string(snr++) + ":");
        linje("..N\xC3\x98");
        linje(std::to_string(i) + " 20");
    }
    for (int runde = 0; runde < (fatale ? 1 : 2); ++runde)
        for (size_t k = 0; k < former.size(); ++k) {
            if (runde == 1 && k == former.size() / 2)
                hode("0.1");
            for (size_t v = 0; v < kropper.size(); ++v) {
                // Each way a group read from the bytes ends.
                linje(".KURVE " + std::to_string(snr++) + ":");
                for (const std::string& l : kropper[(k + v) % kropper.size()])
                    linje(l);
            }
            linje(former[k]);
            for (const std::string& l : kropper[k % kropper.size()])
                linje(l);
        }
    if (fatale)
        for (const std::vector<std::string>& kropp : kropper) {
            linje(".KURVE " + std::to_string(snr++) + ":");
            for (const std::string& l : kropp)
                linje(l);
        }
    return g;
}

TEST_F(ParallellLesing, GroupNameLinesOfEveryForm)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        for (size_t k = 0; k < 14; ++k)
            sammenlign(hoder(slutt, true, k) + ".SLUTT" + slutt, "failing form " + std::to_string(k));
        const std::string innhold = hoder(slutt, false);
        const Lesing en = les(innhold + ".SLUTT" + slutt, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        sammenlign(innhold + ".SLUTT" + slutt, slutt[1] ? "CR LF" : "LF");
        for (const auto& [traader, bit] : {std::pair{1, 500}, std::pair{2, 97}, std::pair{3, 1000}}) {
            const std::string fil = innhold + ".SLUTT" + slutt;
            EXPECT_EQ(les(fil, traader, bit), les(fil, ENKEL, 0)) << traader << " threads, pieces of " << bit;
        }
        // The file ending at the bytes of a common name line and just after
        // it, where fewer bytes are left than it is read from.
        const std::string sist = std::string(".KURVE 123:") + slutt;
        for (const std::string& hale : {sist, sist + "..N\xC3\x98" + slutt + "1 2" + slutt, sist.substr(0, 10),
                                        sist.substr(0, 11), sist + std::string(40, '\n')})
            sammenlign(innhold + hale, "ends with " + std::to_string(hale.size()) + " bytes after the groups");
    }
}

// A file that ends inside its last group, at each byte of its last
// coordinate lines (in a number, between CR and LF, after a line end) and
// in its name lines: the same as from one thread wherever the bytes end.
TEST_F(ParallellLesing, AFileThatEndsInsideAGroup)
{
    lagZozoFil(tmp / "Kort.sos", 55);
    const std::string hel = lesFil(tmp / "Kort.sos");
    const size_t slutt = hel.rfind(".SLUTT");
    const size_t gruppe = hel.rfind(".KURVE 55:");
    ASSERT_NE(slutt, std::string::npos);
    ASSERT_NE(gruppe, std::string::npos);
    std::vector<size_t> kutt;
    for (size_t k = slutt - 70; k < slutt; ++k)
        kutt.push_back(k);
    for (size_t k = gruppe + 1; k < gruppe + 40; k += 3)
        kutt.push_back(k);
    // And in the point information of its coordinates, which the groups
    // before it have too.
    const size_t kp = hel.rfind(" ...KP 1");
    ASSERT_NE(kp, std::string::npos);
    ASSERT_GT(kp, gruppe);
    for (size_t k = kp - 4; k < kp + 26; ++k)
        kutt.push_back(k);
    for (const size_t k : kutt)
        sammenlign(hel.substr(0, k), "ends at byte " + std::to_string(k - gruppe) + " of the last group");
}

// Lines of one group's own (its name, its identity) among those every
// group has, more of them than a piece keeps by their bytes, and points
// past the room the reader has for them, where a line of another kind
// makes the point that needs more room and common lines go on after it,
// under coordinate names of two and three numbers in turn: the same as
// from one thread.
TEST_F(ParallellLesing, LinesOfOneGroupAmongThoseOfEveryGroup)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        std::string g = std::string(".HODE") + slutt + "..TEGNSETT UTF-8" + slutt + "..TRANSPAR" + slutt +
                        "...KOORDSYS 22" + slutt + "...ORIGO-N\xC3\x98 100 -200" + slutt + "...ENHET 0.01" + slutt;
        int snr = 1;
        auto linje = [&](const std::string& l) { g += l + slutt; };
        for (int i = 0; i < 300; ++i) {
            linje(".KURVE " + std::to_string(snr++) + ":");
            linje("..OBJTYPE Veg" + std::to_string(i % 3));
            if (i % 2 == 0)
                linje("..NAVN \"S\xC3\xB8r " + std::to_string(i) + "\"");
            linje("..KVALITET 82 10");
            if (i % 5 != 1) {
                linje("..IDENT");
                linje("...LOKALID \"" + std::to_string(1000003 * i) + "\"");
                linje("...NAVNEROM \"urn:x\"");
            }
            linje(i % 4 == 3 ? "..N\xC3\x98H" : "..N\xC3\x98");
            linje("66" + std::to_string(1000000 + i) + " 5" + std::to_string(1000000 + 7 * i) +
                  (i % 4 == 3 ? " 12" : ""));
            linje(std::to_string(i) + " 1" + (i % 4 == 3 ? " 7 ...KP 1" : " ...KP 1"));
        }
        // The point at each place around the room made for 256 and 512
        // points made by a line of another kind.
        const std::vector<std::string> andre = {"+5 6", "-3 4", "7 8 ...KP 2", "9  10", "11 12 ...VINKEL 3"};
        for (const size_t ved : {254u, 255u, 256u, 257u, 510u, 511u, 512u}) {
            for (const std::string& annen : andre) {
                linje(".KURVE " + std::to_string(snr++) + ":");
                linje("..N\xC3\x98");
                for (size_t k = 0; k < ved + 40; ++k) {
                    if (k == ved)
                        linje(annen);
                    else if (k == ved / 2)
                        linje("..N\xC3\x98H");
                    else
                        linje(std::to_string(600000 + 13 * k) + " " + std::to_string(50000 + k) +
                              (k > ved / 2 ? " " + std::to_string(k % 17) : ""));
                }
            }
        }
        linje(".SLUTT");
        const Lesing en = les(g, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        sammenlign(g, slutt[1] ? "CR LF" : "LF");
    }
}

// Coordinate lines of every odd form among common ones, under names of two
// and three numbers: signs, leading zeros, numbers past sixteen digits, no
// digits, more numbers than the name has, other blanks, long lines, a bare
// CR, point information and remarks; each first after its name and after
// common lines, and the file ending in one without a line end.
std::string koordinatformer(const char* slutt)
{
    const std::vector<std::string> former = {
        "123 456", "0 0", "000123 000456", "-123 456", "123 -456", "+123 456", "123 +456", "-0 -0",
        "123456789012345 1", "1 123456789012345", "1234567890123456 1", "1 1234567890123456",
        "12345678901234567 1", "1 12345678901234567", "00000000000000000001 2", "1 00000000000000000002",
        "999999999999999 999999999999999", "9999999999999999 1", "123 456 789", "123 456 789 12", "123 456 -789", "123 456 +789",
        "123 456 0000000000000000789", "123  456", " 123 456", "123 456 ", "123\t456", "123 456\t",
        "123 456 789 ", "123 456 789a", "123 456a", "123a 456", "123 456\r", "123.5 456", "123 456.5",
        "123", "", "-", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", "12345678901234 12345678901234 123",
        "1234567890 1234567890 1234567890", "1 2 ...KP 1", "1 2 3 ...KP 1", "123 456 !merknad", "123 456!x",
        "1" + std::string(40, ' ') + "2", std::string(60, '7') + " 1"};
    std::string g = std::string(".HODE") + slutt + "..TEGNSETT UTF-8" + slutt + "..TRANSPAR" + slutt +
                    "...KOORDSYS 22" + slutt + "...ORIGO-N\xC3\x98 100 -200" + slutt + "...ENHET 0.01" + slutt;
    auto linje = [&](const std::string& l) { g += l + slutt; };
    int snr = 1;
    for (const char* navn : {"..N\xC3\x98", "..N\xC3\x98H"})
        for (const std::string& form : former)
            for (int foran : {0, 3}) {
                linje(".KURVE " + std::to_string(snr++) + ":");
                linje(navn);
                for (int k = 0; k < foran; ++k)
                    linje(std::to_string(6600000 + 13 * k) + " " + std::to_string(500000 + k) + (navn[5] ? " 7" : ""));
                linje(form);
                for (int k = 0; k < 3; ++k)
                    linje(std::to_string(600 + k) + " " + std::to_string(50 + k));
            }
    g += ".KURVE " + std::to_string(snr) + ":" + slutt + "..N\xC3\x98" + slutt + "10 20" + slutt + "30 40";
    return g;
}

TEST_F(ParallellLesing, CoordinateLinesOfEveryForm)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        const std::string g = koordinatformer(slutt);
        sammenlign(g, slutt[1] ? "CR LF" : "LF");
        const std::string medSlutt = g + slutt + ".SLUTT" + slutt;
        ASSERT_TRUE(les(medSlutt, ENKEL, 0).aapnet);
        sammenlign(medSlutt, std::string(slutt[1] ? "CR LF" : "LF") + " with an end");
    }
}

// Groups with more GINFO lines or characters than a group holds, their
// last lines the same again and again: the same as from one thread.
TEST_F(ParallellLesing, GroupsWithMoreGinfoThanTheyHold)
{
    for (const auto& [lange, korte] : {std::pair{0, LC_MAX_GINFO_LINJER + 1}, std::pair{0, LC_MAX_GINFO_LINJER - 1},
                                       std::pair{124, 400}}) {
        std::string s = "\xEF\xBB\xBF.HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n"
                        "...ENHET 0.01\n";
        for (int g = 1; g <= 3; ++g) {
            s += ".KURVE " + std::to_string(g) + ":\n..MERKNAD x\n";
            if (g == 2) {
                for (int i = 0; i < lange; ++i)
                    s += "..MERKNAD " + std::string(2000, 'l') + "\n";
                for (int i = 0; i < korte; ++i)
                    s += "..MERKNAD " + std::string(20, 'k') + "\n";
            }
            s += "..N\xC3\x98\n1 2\n";
        }
        s += ".SLUTT\n";
        sammenlign(s, std::to_string(lange) + " long lines and " + std::to_string(korte) + " short ones");
    }
}

// Pieces whose records outgrow the room a piece is given (coordinates of a
// few characters, whose records take several times their text), between
// pieces that fit, so that pieces reused find room of every size; a piece
// about as long as the nominal size and those well beyond it.
TEST_F(ParallellLesing, RecordsBeyondTheRoomOfTheirPiece)
{
    std::string g = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n"
                    "...ENHET 1\n";
    // Also with surfaces on both sides of the records that outgrow the room,
    // whose elements are taken before and after it moves.
    for (const bool medFlater : {false, true}) {
        std::string g2 = g;
        int nr = 0;
        for (int runde = 0; runde < 6; ++runde)
            for (const int punkter : {3, 2000, 40, 5, 9000, 200}) {
                g2 += ".KURVE " + std::to_string(++nr) + ":\n..OBJTYPE Grense\n..N\xC3\x98\n";
                // With the surfaces every curve lies apart, so that each
                // surface's rectangle tells which elements it was given.
                const int forskyv = medFlater ? 100 * nr : 0;
                for (int p = 0; p < punkter; ++p)
                    g2 += std::to_string(forskyv + p % 10) + " " + std::to_string((p + runde) % 10) + "\n";
                if (medFlater && nr > 1) {
                    const int flate = ++nr;
                    g2 += ".FLATE " + std::to_string(flate) + ":\n..OBJTYPE Bygning\n..REF :" +
                          std::to_string(flate - 1) + " :-" + std::to_string(flate - 3) + "\n..N\xC3\x98\n5 5\n";
                }
            }
        const std::string innhold = g2 + ".SLUTT\n";
        const Lesing en = les(innhold, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << en;
        for (const auto& [traader, bit] : {std::pair{1, 9000}, std::pair{2, 2000}, std::pair{2, 9000}, std::pair{3, 40000}}) {
            EXPECT_EQ(les(innhold, traader, bit), en)
                << traader << " threads, pieces of " << bit << " bytes, surfaces " << medFlater;
            EXPECT_EQ(les(innhold, traader, bit, 1), en) << traader << " threads, pieces of " << bit
                                                         << " bytes, every run written before reading on, surfaces "
                                                         << medFlater;
        }
    }
}

// The elements of a surface's lines as its reading of the boundaries takes
// them, or nothing where that reading reports something.
TEST(FlateRef, TheElementsOfTheLines)
{
    using namespace std::string_literals;
    using R = LC_FLATE_REF;
    struct Tilfelle {
        std::u16string linjer;  // after the name line, each ending in a zero
        bool ok;
        std::vector<std::pair<R::Type, int32_t>> ref;
    };
    const std::vector<Tilfelle> tilfeller{
        {u"..REF :1 :-2 (:3)\0"s, true, {{R::FLATE, 0}, {R::YTRE, 1}, {R::YTRE, 2}, {R::OY, 3}}},
        {u"..OBJTYPE X\0..REF :1\0:2 :3\0..KVALITET 1\0"s, true,
         {{R::FLATE, 0}, {R::YTRE, 1}, {R::YTRE, 2}, {R::YTRE, 3}}},
        {u"..REF :1 :2\0..REF :3 (:4)\0"s, true,
         {{R::FLATE, 0}, {R::YTRE, 1}, {R::YTRE, 2}, {R::FLATE, 0}, {R::YTRE, 3}, {R::OY, 4}}},
        {u"..REF :1\0..OBJTYPE X\0..REF :2\0"s, true, {{R::FLATE, 0}, {R::YTRE, 1}, {R::FLATE, 0}, {R::YTRE, 2}}},
        {u"..REF (:2) (:5)\0"s, true, {{R::FLATE, 0}, {R::OY, 2}, {R::OY, 5}}},
        {u"..REF :1 (:2\0"s, true, {{R::FLATE, 0}, {R::YTRE, 1}, {R::OY, 2}}},
        {u".. :5\0:99999999999\0"s, true, {{R::FLATE, 0}, {R::YTRE, 5}, {R::YTRE, INT32_MAX}}},
        {u"..REF\0..OBJTYPE X\0"s, true, {}},
        {u"..OBJTYPE X\0"s, true, {}},
        {u"..REF :1 (:2 (:3))\0"s, false, {}},
        {u"..REF :1 ()\0"s, false, {}},
        {u"..REF :1 ) :2\0"s, false, {}},
        {u"..REF :1 : :2\0"s, false, {}},
        {u"..REF :1 :2\0..REF :x\0"s, false, {}},
        {u"..REF :1 :2", false, {}},  // the last line does not end
    };
    for (const Tilfelle& t : tilfeller) {
        const std::u16string gi = u".FLATE 9:" + std::u16string(1, u'\0') + t.linjer;
        const auto antGi = static_cast<int16_t>(1 + std::count(t.linjer.begin(), t.linjer.end(), u'\0') +
                                                (t.linjer.empty() || t.linjer.back() == 0 ? 0 : 1));
        std::vector<R> ut{{R::YTRE, 77}};  // what was there stays
        const bool ok = LC_FlateRef(gi.data(), static_cast<uint32_t>(gi.size()), antGi, ut);
        EXPECT_EQ(ok, t.ok) << u8(t.linjer);
        ASSERT_FALSE(ut.empty());
        EXPECT_EQ(ut.front().snr, 77);
        std::vector<std::pair<R::Type, int32_t>> ref;
        for (size_t i = 1; i < ut.size(); ++i)
            ref.emplace_back(ut[i].type, ut[i].snr);
        EXPECT_EQ(ref, t.ref) << u8(t.linjer);
    }
}

// A file whose first piece says little about the rest: long curves first,
// then many short groups and surfaces. The tables' memory made resident
// from the first piece's guess falls far short of what the groups take;
// nothing of that shows in what is read.
TEST_F(ParallellLesing, TablesMadeResidentBeyondTheFirstPiecesGuess)
{
    std::string g = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n...ENHET 1\n";
    int nr = 0;
    for (int k = 0; k < 40; ++k) {
        g += ".KURVE " + std::to_string(++nr) + ":\n..OBJTYPE Grense\n..N\xC3\x98\n";
        for (int p = 0; p < 400; ++p)
            g += std::to_string(10 * nr + p % 7) + " " + std::to_string(p % 13) + "\n";
    }
    for (int k = 0; k < 3000; ++k) {
        const int n = ++nr;
        if (k % 3 == 2)
            g += ".FLATE " + std::to_string(n) + ":\n..OBJTYPE Bygning\n..REF :" + std::to_string(n - 1) + " :-" +
                 std::to_string(n - 2) + "\n..N\xC3\x98\n" + std::to_string(n) + " 5\n";
        else
            g += ".KURVE " + std::to_string(n) + ":\n..OBJTYPE Grense\n..N\xC3\x98\n" + std::to_string(n) + " 1\n" +
                 std::to_string(n + 3) + " 4\n";
    }
    sammenlign(g + ".SLUTT\n", "long curves, then short groups and surfaces");
}

// Names new to the table in one piece and met again in later ones, names
// of the table first used in some pieces only, and a head in the middle
// that adds names of its own: each piece of a thread starts from the table
// as the head before it left it, whatever the thread's last piece did.
TEST_F(ParallellLesing, NamesNewInOnePieceAndKnownInTheNext)
{
    for (const char* slutt : {"\n", "\r\n"}) {
        std::string g;
        auto linje = [&](const std::string& l) { g += l + slutt; };
        linje(".HODE");
        linje("..TEGNSETT UTF-8");
        linje("..TRANSPAR");
        linje("...KOORDSYS 22");
        linje("...ORIGO-N\xC3\x98 0 0");
        linje("...ENHET 0.01");
        for (int i = 1; i <= 160; ++i) {
            const std::string n = std::to_string(i);
            if (i == 90) {
                linje(".HODE");
                linje("..TRANSPAR");
                linje("...KOORDSYS 22");
                linje("...ORIGO-N\xC3\x98 0 0");
                linje("...ENHET 0.01");
                linje("...VERT-DATUM NN2000");
                linje("..EIER \"Kommunen\"");
                continue;
            }
            // Group kinds new to the table too, which the record holds by
            // their number.
            linje((i % 4 == 0 ? ".EGENGRUPPE" + std::to_string((i * 5) % 7) : std::string(".KURVE")) + " " + n +
                  ":");
            linje("..OBJTYPE Veg");
            if (i % 3 == 0)
                linje("..EGEN" + std::to_string((i * 7) % 13) + " " + n);
            if (i % 11 == 0)
                linje("..KVALITET 82");
            if (i % 17 == 0) {
                linje("..N\xC3\x98H");
                linje("10 " + n + " 5 ...KP 1");
            } else {
                linje("..N\xC3\x98");
                linje("10 " + n + (i % 5 == 0 ? " ...TYPE " + n : ""));
            }
            linje("20 " + n);
        }
        linje(".SLUTT");
        ASSERT_TRUE(les(g, ENKEL, 0).aapnet);
        sammenlign(g, slutt[1] ? "CR LF" : "LF");
    }
}

// Names entered by groups the reading thread reads itself (a level jump
// has its say), then used in the groups after them, as properties and as
// group kinds: on one core a piece starts from the names the groups taken
// so far entered, which differ from those its own reading entered.
TEST_F(ParallellLesing, NamesEnteredByGroupsTheReadingThreadReadsItself)
{
    std::string g = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n"
                    "...ENHET 0.01\n";
    for (int i = 1; i <= 150; ++i) {
        const std::string n = std::to_string(i);
        const std::string egen = std::to_string(i / 10);
        if (i % 10 == 0) {
            g += ".PUNKT " + n + ":\n..EGEN" + egen + " " + n + "\n....HOPP 1\n..N\xC3\x98H\n10 20 " + n + "\n";
            continue;
        }
        g += (i % 3 == 0 ? ".EGENGRUPPE" + std::to_string(i % 4) : std::string(".KURVE")) + " " + n + ":\n";
        g += "..OBJTYPE Veg\n";
        if (i > 10)
            g += "..EGEN" + egen + " " + n + "\n";
        if (i % 7 == 0)
            g += "..NYTT" + std::to_string(i % 5) + " " + n + "\n";
        g += "..N\xC3\x98\n10 " + n + "\n20 " + n + "\n";
    }
    g += ".SLUTT\n";
    const Lesing en = les(g, ENKEL, 0);
    ASSERT_TRUE(en.aapnet) << en;
    EXPECT_FALSE(en.logg.empty() && en.meldinger.empty()) << en;
    sammenlign(g, "names entered by groups read again");
}

// Groups far longer than a piece, between short ones: the starts of the
// pieces within them are looked for over many blocks, the last ones up to
// the end of the file.
TEST_F(ParallellLesing, PiecesStartingInsideLongGroups)
{
    std::string g = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n"
                    "...ENHET 0.01\n";
    int nr = 0;
    auto kurve = [&](int punkter) {
        g += ".KURVE " + std::to_string(++nr) + ":\n..OBJTYPE Grense\n..N\xC3\x98\n";
        for (int p = 0; p < punkter; ++p)
            g += std::to_string(1000 + p) + " " + std::to_string(2000 + 3 * p) + "\n";
    };
    for (const int punkter : {2, 30000, 3, 700, 4, 9000, 5})
        kurve(punkter);
    const std::string innhold = g + ".SLUTT\n";
    // Without the last line end the search of the last piece's start ends
    // at the end of the file.
    const std::string uten = innhold.substr(0, innhold.size() - 1);
    const Lesing en = les(innhold, ENKEL, 0), enUten = les(uten, ENKEL, 0);
    ASSERT_TRUE(en.aapnet) << en;
    for (const auto& [traader, bit] : {std::pair{SELV, 1000}, std::pair{1, 5000}, std::pair{2, 1000}, std::pair{3, 5000},
                                       std::pair{2, 70000}}) {
        EXPECT_EQ(les(innhold, traader, bit), en) << traader << " threads, pieces of " << bit << " bytes";
        EXPECT_EQ(les(uten, traader, bit), enUten) << traader << " threads, pieces of " << bit << " bytes, no end";
    }
}

} // namespace

// A ring buffer that cannot be written in full: the opening fails with the
// write reported, and no index is left, whether its records were written by
// the reading thread or by a thread of the reading, and whether the write
// fails early or in the last runs, when the pieces are being freed.
TEST_F(ParallellLesing, ARingBufferThatCannotBeWritten)
{
    lagZozoFil(tmp / "Stor.sos", 4000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    const Lesing hel = les(innhold, ENKEL, 0);
    ASSERT_TRUE(hel.filer.count("Rb.Idx")) << hel;
    const auto rb = static_cast<rlim_t>(hel.filer.at("Rb.Idx").size());
    for (const rlim_t grenseBytes : {rlim_t{3} << 19, rb - 2000}) {
        for (const auto& [traader, bit] : {std::pair{ENKEL, 0}, std::pair{SELV, 4096}, std::pair{1, 4096},
                                           std::pair{2, 4096}, std::pair{3, 50000}}) {
            Lesing l;
            {
                const Filgrense grense(grenseBytes);
                l = les(innhold, traader, bit);
            }
            const std::string hva = std::to_string(traader) + " threads, files up to " + std::to_string(grenseBytes);
            EXPECT_FALSE(l.aapnet) << hva << "\n" << l;
            EXPECT_TRUE(l.filer.empty()) << hva << "\n" << l;
            ASSERT_FALSE(l.meldinger.empty()) << hva;
            // Refused with the failed write as the reason.
            EXPECT_EQ(l.meldinger.back().rfind("1101 (LC_OpenSos) ", 0), 0u) << hva << "\n" << l;
            EXPECT_NE(l.meldinger.back().find("Feil ved skriv til ringbuffer! "), std::string::npos) << hva;
            EXPECT_NE(l.meldinger.back().find("(LI_WriteRb)"), std::string::npos) << hva << "\n" << l;
        }
    }
}

// Asks the threads of the process each time the reading asks whether it
// is cancelled (once a group), keeping the most seen.
class TraadTeller : public CTirboTjenesterOpptak {
public:
    int32_t ErAvbrutt() override
    {
        size_t n = 0;
        std::error_code ec;
        for (fs::directory_iterator i("/proc/self/task", ec), slutt; !ec && i != slutt; i.increment(ec))
            ++n;
        maks = std::max(maks.load(), n);
        return CTirboTjenesterOpptak::ErAvbrutt();
    }
    std::atomic<size_t> maks{0};
};

// On one core the reading thread reads the pieces itself: no thread of the
// reading takes turns with it, and what is read is what a thread gives.
TEST_F(ParallellLesing, OnOneCoreThePiecesAreReadWithoutThreads)
{
    lagZozoFil(tmp / "Stor.sos", 4000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    const Lesing en = les(innhold, 1, 4096);
    ASSERT_TRUE(en.aapnet) << en;
    cpu_set_t foer;
    ASSERT_EQ(::sched_getaffinity(0, sizeof foer, &foer), 0);
    // The cores are given back however the test ends.
    struct Tilbake {
        const cpu_set_t& sett;
        ~Tilbake() { ::sched_setaffinity(0, sizeof sett, &sett); }
    } tilbake{foer};
    int kjerne = 0;
    while (!CPU_ISSET(kjerne, &foer))
        ++kjerne;
    cpu_set_t bare;
    CPU_ZERO(&bare);
    CPU_SET(kjerne, &bare);
    ASSERT_EQ(::sched_setaffinity(0, sizeof bare, &bare), 0);
    // As many threads as the process has cores.
    EXPECT_EQ(les(innhold, 0, 4096), en);

    skrivFil(tmp / "Data.sos", innhold);
    LO_Parallellleser::Sett(0, 4096, 0);
    TraadTeller teller;
    size_t foerAapning = 0;
    {
        CTirboTjenesterOpptak::Installert inst(teller);
        teller.ErAvbrutt();
        foerAapning = teller.maks;
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Data.sos"), LC_IDX_BYGG, 0, &f, &status));
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
    EXPECT_EQ(teller.maks, foerAapning);
}

// Cuts the data file to a length the first time the reading has taken so
// many groups (it asks whether it is cancelled once a group).
class Kutter : public CTirboTjenesterOpptak {
public:
    Kutter(fs::path fil, int32_t etter, uintmax_t lengde) : m_Fil(std::move(fil)), m_Etter(etter), m_Lengde(lengde) {}
    int32_t ErAvbrutt() override
    {
        if (++m_Ant == m_Etter)
            fs::resize_file(m_Fil, m_Lengde);
        return CTirboTjenesterOpptak::ErAvbrutt();
    }

private:
    fs::path m_Fil;
    int32_t m_Etter;
    uintmax_t m_Lengde;
    std::atomic<int32_t> m_Ant{0};
};

// The pieces' text is read in place from the file's map: a file cut while
// it is read leaves pages that are no longer the file's. The opening fails
// as the reading thread alone fails it, whether the pieces are read on the
// reading thread as it comes to them (after the cut) or ahead by threads.
TEST_F(ParallellLesing, AFileCutWhileItsPiecesAreRead)
{
    lagZozoFil(tmp / "Stor.sos", 4000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    for (const uintmax_t lengde : {uintmax_t{0}, innhold.size() / 2, innhold.size() - 5000}) {
        Kutter enKutt(tmp / "Data.sos", 300, lengde);
        const Lesing en = les(innhold, ENKEL, 0, 0, -1, &enKutt);
        for (const auto& [traader, bit] :
             {std::pair{SELV, 4096}, std::pair{SELV, 65536}, std::pair{1, 4096}, std::pair{2, 4096}}) {
            Kutter kutt(tmp / "Data.sos", 300, lengde);
            EXPECT_EQ(les(innhold, traader, bit, 0, -1, &kutt), en)
                << traader << " threads, pieces of " << bit << ", cut to " << lengde;
        }
    }
}

// Replaces the data file by another under its name the first time the
// reading has taken so many groups, or (0) as its progress starts, before
// it has read the head and started its threads.
class Erstatter : public CTirboTjenesterOpptak {
public:
    Erstatter(fs::path fil, int32_t etter, std::string innhold)
        : m_Fil(std::move(fil)), m_Etter(etter), m_Innhold(std::move(innhold)) {}
    void StatusLesStart(std::u16string_view tekst) override
    {
        if (m_Etter == 0)
            erstatt();
        CTirboTjenesterOpptak::StatusLesStart(tekst);
    }
    int32_t ErAvbrutt() override
    {
        if (++m_Ant == m_Etter)
            erstatt();
        return CTirboTjenesterOpptak::ErAvbrutt();
    }

private:
    void erstatt()
    {
        skrivFil(m_Fil.string() + ".ny", m_Innhold);
        fs::rename(m_Fil.string() + ".ny", m_Fil);
    }

    fs::path m_Fil;
    int32_t m_Etter;
    std::string m_Innhold;
    std::atomic<int32_t> m_Ant{0};
};

// A file replaced under its name by another program while its pieces are
// read from the map, by one of other numbers, a shorter one or an empty
// one: the opening gives what the reading thread alone gives. Replaced
// before the threads start, they still read the file the reading thread
// has open, however late they come to open it.
TEST_F(ParallellLesing, AFileReplacedWhileItsPiecesAreRead)
{
    lagZozoFil(tmp / "Stor.sos", 4000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    std::string annet = innhold;
    for (char& c : annet)
        if (c >= '1' && c <= '8')
            c = static_cast<char>(c + 1);
    for (const int32_t etter : {300, 0})
        for (const std::string& ny : {annet, innhold.substr(0, innhold.size() / 2), std::string()}) {
            Erstatter enErstatt(tmp / "Data.sos", etter, ny);
            const Lesing en = les(innhold, ENKEL, 0, 0, -1, &enErstatt, 1);
            for (const auto& [traader, bit] : {std::pair{SELV, 4096}, std::pair{1, 4096}, std::pair{2, 4096}}) {
                Erstatter erstatt(tmp / "Data.sos", etter, ny);
                EXPECT_EQ(les(innhold, traader, bit, 0, -1, &erstatt, 1), en)
                    << traader << " threads, pieces of " << bit << ", replaced by " << ny.size()
                    << " bytes after " << etter << " groups";
            }
        }
}

// The room of the ring buffer is given to it a run at a time as the threads
// write it: what it takes on the disk is what it holds, nothing beyond.
TEST_F(ParallellLesing, ARingBufferTakesNoMoreRoomThanItHolds)
{
    lagZozoFil(tmp / "Stor.sos", 20000);
    const std::string innhold = lesFil(tmp / "Stor.sos");
    const Lesing en = les(innhold, ENKEL, 0);
    for (const auto& [traader, bit] : {std::pair{SELV, 4096}, std::pair{1, 4096}, std::pair{2, 4096}, std::pair{3, 50000}}) {
        const Lesing flere = les(innhold, traader, bit);
        EXPECT_EQ(flere, en) << traader << " threads";
        ASSERT_TRUE(flere.filer.count("Rb.Idx")) << flere;
        const uint64_t storrelse = flere.filer.at("Rb.Idx").size();
        EXPECT_GT(storrelse, uint64_t{1} << 20);
        // Blocks of a few kilobytes, one more at the end of each run at most.
        EXPECT_LE(flere.plass.at("Rb.Idx"), storrelse + (uint64_t{256} << 10)) << traader << " threads";
    }
}

// Surfaces of every kind, whose rectangles are found after the reading from
// the ring buffer read ahead: references back and forward, to numbers that
// are not there and to deleted groups, islands, a surface in an island (its
// record read out of turn), multi-surfaces, and reference texts longer than
// the blocks read ahead.
std::string flater()
{
    std::string g = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 100000 100000\r\n";
    // A group: its name line, its property lines, its coordinates under ..NØ.
    auto gruppe = [&](const std::string& navn, int nr, const std::vector<std::string>& egenskaper,
                      const std::vector<std::pair<int, int>>& punkter) {
        g += "." + navn + " " + std::to_string(nr) + ":\r\n";
        for (const std::string& e : egenskaper)
            g += ".." + e + "\r\n";
        g += "..N\xC3\x98\r\n";
        for (const auto& [n, a] : punkter)
            g += std::to_string(n) + " " + std::to_string(a) + "\r\n";
    };
    auto s = [](int i) { return std::to_string(i); };
    for (int i = 1; i <= 400; ++i) {
        if (i % 8 == 0) {
            std::string ref = "REF :" + s(i - 1) + " :-" + s(i - 2);
            if (i % 24 == 0)
                ref += " (:" + s(i - 3) + ")";
            if (i % 40 == 0)
                ref += " :" + s(100000 + i);  // no such group
            if (i % 56 == 0)
                ref += " :" + s(i + 3);       // further on
            std::vector<std::string> egenskaper{"OBJTYPE Bygning", ref};
            if (i % 32 == 0)
                egenskaper.insert(egenskaper.end(), 40, "REF :" + s(i - 1) + " :-" + s(i - 2) + " :" + s(i - 1));
            gruppe("FLATE", i, egenskaper, {{1000 + i, 2000 + i}});
        } else if (i % 24 == 5) {
            // A surface in an island of the next surface.
            gruppe("FLATE", i, {"REF :" + s(i - 1) + " :-" + s(i - 2)}, {{10, 10}});
        } else if (i % 8 == 5) {
            gruppe("KURVE", i, {"GAVLO-FLAGG S 1 2"}, {{1, 1}, {2, 2}});
        } else if (i % 8 == 6) {
            gruppe("FLATE", i, {"REF :" + s(i - 2) + " :" + s(i - 3) + " (:" + s(i - 1) + ")", "REF :" + s(i - 4)},
                   {{20, 20}});
        } else {
            std::vector<std::pair<int, int>> punkter;
            for (int p = 0; p < 3 + i % 7; ++p)
                punkter.emplace_back(100 * i + p, 50 * i - p);
            gruppe("KURVE", i, {"OBJTYPE Grense"}, punkter);
        }
    }
    g += ".SLUTT\r\n";
    return g;
}

// Surfaces whose rectangles are found from the elements taken while they
// were read ahead, and every kind that must go the full way: multi-surfaces,
// reference blocks split by other lines and continued on lines of their own,
// surfaces as elements of others back and forward (their rectangles found in
// turn), a surface referring to itself, deleted surfaces referring to
// deleted groups, islands not closed or with nothing but islands, and what
// the reading of the boundaries reports: an island in an island, an empty
// one, a ")" alone, a reference without a number, a number that is not there
// or too large.
std::string flaterAvAlleSlag()
{
    std::string g = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 100000 100000\r\n";
    auto s = [](int i) { return std::to_string(i); };
    auto punkter = [&](int i, int ant) {
        std::string p = "..N\xC3\x98\r\n";
        for (int k = 0; k < ant; ++k)
            p += s(100 * i + 7 * k) + " " + s(60 * i - 3 * k) + "\r\n";
        return p;
    };
    // Groups in blocks of 20: lines 1-5 and 19-20 are curves (5 deleted),
    // the others surfaces of one kind each.
    for (int b = 0; b < 30; ++b) {
        const int o = 20 * b;
        auto kurve = [&](int i, bool slettet) {
            g += ".KURVE " + s(i) + ":\r\n..OBJTYPE Grense\r\n";
            if (slettet)
                g += "..GAVLO-FLAGG S 1 2\r\n";
            g += punkter(i, 2 + i % 5);
        };
        for (int i = 1; i <= 5; ++i)
            kurve(o + i, i == 5);
        const std::vector<std::string> ref{
            /* 6 */ "..REF :" + s(o + 1) + " :-" + s(o + 2) + " (:" + s(o + 3) + ")",
            /* 7 */ "..REF :" + s(o + 6) + " :" + s(o + 8) + " :" + s(o + 7),  // back, forward, itself
            /* 8 */ "..REF :" + s(o + 1) + "\r\n..OBJTYPE Bygning\r\n..REF :" + s(o + 2) + " (:" + s(o + 3) + ")",
            /* 9 */ "..REF :" + s(o + 1) + "\r\n:-" + s(o + 2) + " (\r\n:" + s(o + 3) + "\r\n)",
            /* 10 */ "..REF :" + s(o + 1) + " (:" + s(o + 2) + " :" + s(o + 4),  // not closed
            /* 11 */ "..REF (:" + s(o + 1) + ") (:" + s(o + 2) + ")",
            /* 12 */ "..GAVLO-FLAGG S 1 2\r\n..REF :" + s(o + 5) + " :" + s(o + 1),  // deleted, to a deleted
            /* 13 */ "..REF :" + s(o + 1) + " (:" + s(o + 2) + " (:" + s(o + 3) + "))",
            /* 14 */ "..REF :" + s(o + 1) + " ()",
            /* 15 */ "..REF :" + s(o + 1) + " ) :" + s(o + 2),
            /* 16 */ "..REF :" + s(o + 1) + " : :" + s(o + 2),
            /* 17 */ "..REF :" + s(o + 1) + " :" + s(o + 100000) + "\r\n.. :99999999999",
            /* 18 */ "..REF :" + s(o + 5) + " :" + s(o + 19),  // a deleted one, from one that is not
        };
        for (int i = 6; i <= 18; ++i) {
            // Multi-surfaces every other block; every third surface has
            // points of its own.
            const bool multi = (b + i) % 2 == 0 && i <= 11;
            g += std::string(multi ? ".MULTIFLATE " : ".FLATE ") + s(o + i) + ":\r\n..OBJTYPE Bygning\r\n" +
                 ref[static_cast<size_t>(i - 6)] + "\r\n";
            if (multi)
                g += "..REF :" + s(o + 4) + " :" + s(o + 20) + "\r\n";
            if (i % 3 == 0)
                g += punkter(o + i, 1);
        }
        kurve(o + 19, false);
        kurve(o + 20, false);
    }
    g += ".SLUTT\r\n";
    return g;
}

TEST_F(ParallellLesing, SurfacesFoundFromTheRingBufferReadAhead)
{
    struct Fil {
        std::string innhold;
        std::vector<const char*> meldinger;  // what the references that fail report
        const char* hva;
    };
    const std::vector<Fil> filer{
        {flater(), {"finnes ikke"}, "surfaces"},
        {flaterAvAlleSlag(),
         {"finnes ikke", "slettet", "\xC3\x98y i \xC3\xB8y", "Tom \xC3\xB8y", "Ulovlig referanse"},
         "surfaces of every kind"},
    };
    for (const Fil& f : filer) {
        const Lesing en = les(f.innhold, ENKEL, 0);
        ASSERT_TRUE(en.aapnet) << f.hva << "\n" << en;
        for (const char* melding : f.meldinger)
            EXPECT_NE(en.logg.find(melding), std::string::npos) << f.hva << ": " << melding << "\n" << en;
        sammenlign(f.innhold, f.hva);
        // Blocks from the size of one record to many.
        for (const int64_t bit : {int64_t{150}, int64_t{200}, int64_t{1500}, int64_t{2000}, int64_t{70000}})
            EXPECT_EQ(les(f.innhold, 2, bit), en) << f.hva << ", pieces and blocks of " << bit << " bytes";
    }
}

// The blocks read ahead give the bytes at their place, or nothing where
// they do not hold them whole.
// Surfaces where the pass over them could lose sight of one: the first
// group, the first after a head in the middle (read without the threads),
// the last before .SLUTT, one referring to a line further on, and one
// deleted; each gets the rectangle of its boundary, not that of its point.
TEST_F(ParallellLesing, EverySurfaceGetsTheRectangleOfItsBoundary)
{
    const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-N\xC3\x98 0 0\n"
                             "...ENHET 1\n";
    std::string g = hode;
    // A closed line around the rectangle 100..200 (north), 300..400 (east).
    auto ring = [&](int nr) {
        g += ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE Grense\n..N\xC3\x98\n100 300\n200 300\n200 400\n"
             "100 400\n100 300\n";
    };
    auto flate = [&](int nr, int ref, bool slettet) {
        g += ".FLATE " + std::to_string(nr) + ":\n..OBJTYPE Bygning\n..REF :" + std::to_string(ref) + "\n";
        if (slettet)
            g += "..GAVLO-FLAGG S 1 2\n";
        g += "..N\xC3\x98\n150 350\n";
    };
    auto fyll = [&](int fra, int til) {
        for (int nr = fra; nr < til; ++nr) {
            g += ".PUNKT " + std::to_string(nr) + ":\n..OBJTYPE Punkt\n..N\xC3\x98\n";
            g += std::to_string(500 + nr % 50) + " " + std::to_string(600 + nr % 70) + "\n";
        }
    };
    flate(1, 2, false);  // the first group, its line further on
    ring(2);
    fyll(3, 400);
    flate(400, 2, true);
    fyll(401, 800);
    g += hode;
    flate(800, 2, false);
    fyll(801, 1200);
    flate(1200, 2, false);
    const std::string innhold = g + ".SLUTT\n";

    // The rectangle of every surface once the file is open.
    auto rektangler = [&](int32_t traader, int64_t bit) {
        const fs::path fil = tmp / "Flater.sos";
        skrivFil(fil, innhold);
        LO_Parallellleser::Sett(traader, bit, 0);
        std::vector<std::vector<double>> r;
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status));
        if (!f)
            return r;
        for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
            const LC_BGR b{f, nr};
            if (t.LI_GetGrt(f, nr)->sGrNavn != L_FLATE)
                continue;
            double o[4] = {};
            t.LC_GetGrWin(&b, &o[0], &o[1], &o[2], &o[3]);
            r.push_back({o[0], o[1], o[2], o[3]});
        }
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        fs::remove_all(tmp / "_idx_Flater_sos");
        return r;
    };
    const std::vector<std::vector<double>> en = rektangler(ENKEL, 0);
    ASSERT_EQ(en.size(), 4u);
    // The boundary's rectangle, a unit wider on every side.
    for (const std::vector<double>& r : en)
        EXPECT_EQ(r, (std::vector<double>{299, 99, 401, 201}));
    for (const auto& [traader, bit] : {std::pair{SELV, 500}, std::pair{1, 500}, std::pair{2, 500}, std::pair{3, 4096}})
        EXPECT_EQ(rektangler(traader, bit), en) << traader << " threads, pieces of " << bit << " bytes";
}

TEST(RbForut, GivesTheBytesItHoldsAndNothingElse)
{
    TempKatalog tmp;
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    skrivFil(tmp / "Rb.Idx", bytes);
    struct Tilfelle {
        uint64_t pos, n;
        bool gitt;
    };
    // Blocks of 1000 bytes with 100 after each, from 500 to 9800.
    const std::vector<Tilfelle> tilfeller{
        {400, 10, false},   // before the first block
        {500, 10, true},    {1450, 150, true},  // up into the overlap
        {1480, 150, false},                     // past the overlap
        {1400, 10, true},   {2600, 900, true},  // a block passed by
        {1400, 10, false},                      // behind the blocks now
        {9700, 100, true},  {9790, 20, false},  // past the end read
        {20000, 1, false},
    };
    const int fd = ::open((tmp / "Rb.Idx").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    LI_RbForut forut(fd, 500, 9800, 1000, 100);
    for (const Tilfelle& t : tilfeller) {
        const uint8_t* p = forut.Hent(t.pos, t.n);
        ASSERT_EQ(p != nullptr, t.gitt) << t.pos << " " << t.n;
        if (p) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), t.n), bytes.substr(t.pos, t.n)) << t.pos;
        }
    }
}

// An entry made with the content of another is the empty entry with that
// content copied in, whether appended or taking again the entry left
// beyond the group count.
// The mapped ring buffer gives the file's bytes as they are now, a record
// written over in place included, and nothing past the end it was made for
// (records added later are read as before).
TEST(RbKart, GivesTheFilesBytesAsTheyAreNow)
{
    TempKatalog tmp;
    std::string bytes(3u << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    skrivFil(tmp / "Rb.Idx", bytes);
    const int fd = ::open((tmp / "Rb.Idx").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    LI_RbKart kart(fd, bytes.size());
    ASSERT_TRUE(kart.Aktiv());
    // Taken once before the write: the part is resident then.
    ASSERT_NE(kart.Hent((1u << 20) - 400, 900), nullptr);
    const std::string ny(600, 'x');
    ASSERT_EQ(::pwrite(fd, ny.data(), ny.size(), (1u << 20) - 300), static_cast<ssize_t>(ny.size()));
    bytes.replace((1u << 20) - 300, ny.size(), ny);
    struct Tilfelle {
        uint64_t pos, n;
        bool gitt;
    };
    const std::vector<Tilfelle> tilfeller{
        {0, 1, true}, {(1u << 20) - 400, 900, true},  // across parts and the bytes written
        {bytes.size() - 10, 10, true}, {bytes.size() - 10, 11, false}, {bytes.size(), 1, false}, {UINT64_MAX, 2, false},
    };
    for (const Tilfelle& t : tilfeller) {
        const uint8_t* p = kart.Hent(t.pos, t.n);
        ASSERT_EQ(p != nullptr, t.gitt) << t.pos << " " << t.n;
        if (p) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), t.n), bytes.substr(t.pos, t.n)) << t.pos;
        }
    }
    ::close(fd);
}

// Another program cuts the ring-buffer file under the map: what lies past
// the cut is not given from the map (a touch of it would end the process
// with SIGBUS), the part taken before the cut included. Run in a child,
// whose end shows it.
TEST(RbKart, FileCutUnderTheMapGivesNothing)
{
    TempKatalog tmp;
    const std::string bytes(3u << 20, 'r');
    skrivFil(tmp / "Rb.Idx", bytes);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open((tmp / "Rb.Idx").c_str(), O_RDONLY);
        if (fd < 0)
            ::_exit(2);
        LI_RbKart kart(fd, bytes.size());
        if (!kart.Aktiv() || !kart.Hent(100, 50) || !kart.Hent(2u << 20, 50))
            ::_exit(3);
        if (::truncate((tmp / "Rb.Idx").c_str(), 64) != 0)
            ::_exit(4);
        int sum = 0;
        for (const uint64_t pos : {uint64_t{100}, uint64_t{2u << 20}}) {
            const uint8_t* p = kart.Hent(pos, 50);
            if (p)
                for (int i = 0; i < 50; ++i)
                    sum += p[i];
        }
        // The bytes still in the file may still be given.
        const uint8_t* inne = kart.Hent(0, 64);
        if (inne && inne[63] != 'r')
            ::_exit(5);
        ::_exit(sum == 0 ? 0 : 6);
    }
    int st = 0;
    ASSERT_EQ(::waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0)
        << (WIFSIGNALED(st) ? strsignal(WTERMSIG(st)) : "exit " + std::to_string(WEXITSTATUS(st)));
}

TEST(GruppeTabell, AnEntryMadeWithContent)
{
    TempKatalog tmp;
    CTirbo t;
    LC_FILADM* f = t.LC_NyFilAdm(t.LC_GetBase());
    f->Navn = u16(tmp / "g.sos");
    t.LN_InitNavn(&f->Navnetabell);
    t.LI_InitIdx(f);
    LI_GEO_ELEMENT geo;
    LC_GRTAB_LINJE innhold;
    std::fill(std::begin(innhold.ulPrior), std::end(innhold.ulPrior), 7u);
    innhold.n64SosPos = 11;
    innhold.n64RbPos = 12;
    innhold.lForrigeRbGr = 13;
    innhold.lNesteRbGr = 14;
    innhold.sGrNavn = 15;
    innhold.sAntGi = 16;
    innhold.lAntPkt = 17;
    innhold.usInfo = 18;
    std::fill(std::begin(innhold.szObjtype), std::end(innhold.szObjtype) - 1, u'x');
    innhold.ulAntTegnGi = 19;
    innhold.lAntTegnPi = 20;
    innhold.pGeo = &geo;
    LC_GRTAB_LINJE ventet;
    LC_KopierGrtInnhold(innhold, ventet);
    auto bytes = [](const LC_GRTAB_LINJE& g) {
        std::string b(LC_GRTAB_STORRELSE, '\0');
        LC_SkrivGrt(g, reinterpret_cast<uint8_t*>(b.data()));
        return b;
    };
    for (const int32_t nr : {0, 1, 2, 1}) {
        for (uint32_t& b : f->pIdx->Bt)
            b = 5;
        const LC_GRTAB_LINJE* g = t.LI_AppGrt(f, nr, innhold);
        EXPECT_EQ(bytes(*g), bytes(ventet)) << nr;
        EXPECT_EQ(g->pGeo, nullptr) << nr;
        EXPECT_EQ(g, t.LI_GetGrt(f, nr)) << nr;
        EXPECT_EQ(f->pIdx->Grt.size(), static_cast<size_t>(nr) + 1) << nr;
        EXPECT_EQ(f->pIdx->Bt.size(), static_cast<size_t>(nr) + 1) << nr;
        EXPECT_EQ(f->pIdx->Bt.back(), 0u) << nr;
    }
    t.LC_FrigiFilAdm(f);
}
