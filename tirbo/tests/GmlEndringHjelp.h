#pragma once
// Helpers of the tests of a GML document's changes and their work file: a
// document of points and lines, a base with it opened, the changes a user
// makes, and what the document written back must hold.
#include <gtest/gtest.h>

#include <signal.h>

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
#include "GmlTestDokument.h"
#include "SynkTeller.h"
#include "TirboTestHjelp.h"

namespace gmlendring {

namespace fs = std::filesystem;
using namespace tirbotest;
using gmltest::dok;
using gmltest::medlem;

// Points and lines with names and ids, the coordinates with more digits than
// the work file's unit; with envelope the collection's envelope first (without
// it the opening writes the area of the groups into the work file's head).
inline std::string dokument(int n, bool envelope = true)
{
    const std::string e = envelope ? "<gml:boundedBy><gml:Envelope srsName=\"urn:ogc:def:crs:EPSG::25832\">"
                                     "<gml:lowerCorner>500000 6600000</gml:lowerCorner><gml:upperCorner>600000 "
                                     "6700000</gml:upperCorner></gml:Envelope></gml:boundedBy>\n"
                                   : "";
    return dok(e + gmltest::punkterOgLinjer(n, 5, {".25", ".7525", ".5", ".2512"}));
}

inline const GmlValg* utenSkjema()
{
    static const GmlValg v = [] {
        GmlValg g;
        g.DoSchema = false;
        return g;
    }();
    return &v;
}

// A base with a document opened in it, and the flushes the opening asked;
// idx: the base's index folder (none: beside the document).
struct Aapnet {
    // enhet: the work file's unit where it is built (as an earlier version
    // built it: a thousandth of a metre whatever the document's decimals).
    explicit Aapnet(const fs::path& sti, int16_t modus = LC_IDX_GJENBRUK, int16_t felles = 0, const fs::path& idx = {},
                    bool bareLesing = false, double enhet = 0.0)
        : h(&t), drv(&h, utenSkjema())
    {
        if (enhet > 0.0)
            drv.SettEnheter(enhet, enhet);
        if (felles)
            t.LC_SetFellesKoordsys(true, felles, 1);
        if (!idx.empty())
            t.LC_SetIdxPath(u16(idx));
        t.LC_SetBareLesing(bareLesing);
        const long foer = SynkAntall();
        ok = t.LC_OpenGml(&drv, u16(sti), modus, 0, &fil, &status) == 1;
        synk = SynkAntall() - foer;
    }
    // Every group but the head as "name line|lines|points", in the order of
    // their serial numbers (the group numbers of an index built anew from
    // the text follow the text).
    std::map<int32_t, std::string> grupper()
    {
        std::map<int32_t, std::string> g;
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr) {
            const LC_BGR b{fil, nr};
            if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            g[t.LC_GetSn()] = gruppeTekst(t, fil, nr);
        }
        return g;
    }
    int32_t finn(const std::string& linje)
    {
        for (int32_t nr = 1; nr < fil->lAntGr; ++nr)
            if (gruppeTekst(t, fil, nr).find(linje) != std::string::npos)
                return nr;
        ADD_FAILURE() << linje << " is in no group";
        return -1;
    }
    std::string meldinger() const { return tirbotest::meldinger(opptak); }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    CTirbo t;
    CTbSkjemaHandler h;
    CTbGmlFil drv;
    LC_FILADM* fil = nullptr;
    int16_t status = 99;
    bool ok = false;
    long synk = -1;
};

// What an opening that takes up the changes an earlier session left in the
// work file (a crash, a failed write-back) says: the document, not its
// work file.
inline std::string tattOpp(const fs::path& sti)
{
    return "1179:(LC_OpenGml) " + sti.string() + "\n";
}

// The changes a user makes: a value, a deleted feature, a line that grows
// (and moves to the end of the work file's text) and a new feature.
enum Endring : unsigned { VERDI = 1, SLETTET = 2, VOKSER = 4, NY = 8, ALLE = 15 };

inline void endre(Aapnet& a, unsigned hva, const char* hvilken = "Punkt 3")
{
    CTirbo& t = a.t;
    if (hva & VERDI) {
        const LC_BGR b{a.fil, a.finn(std::string("..navn \"") + hvilken + "\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..navn", u"\"Endret " + std::u16string(hvilken, hvilken + std::char_traits<char>::length(hvilken)) + u"\"", nullptr);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
    if (hva & SLETTET) {
        const LC_BGR b{a.fil, a.finn("..navn \"Linje 1\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(t.LC_DelGr());
    }
    if (hva & VOKSER) {
        const LC_BGR b{a.fil, a.finn("..navn \"Linje 2\"")};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        const int32_t n = t.LC_AntPkt();
        t.LC_AppKoL(40);
        for (int32_t p = n + 1; p <= n + 40; ++p)
            t.LC_PutTK(p, 510000.0 + p, 6610000.0 + p);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
    if (hva & NY) {
        LC_BGR ny{};
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(a.fil, u".PUNKT", &ny, &snr), 0);
        t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE Punkt");
        t.LC_PutGi(t.LC_AppGiL(), u"..navn \"Nytt\"");
        t.LC_AppKoL(1);
        t.LC_PutTK(1, 520000.5, 6620000.5);
        ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
    }
}

inline fs::path arbeidsmappe(const fs::path& dok)
{
    return dok.parent_path() / ("_idx_" + dok.stem().string() + "_gml");
}

// Each feature's member element of a document, as its bytes stand.
inline std::vector<std::string> medlemmer(const std::string& d)
{
    std::vector<std::string> m;
    for (size_t p = d.find("<gml:featureMember>"); p != std::string::npos;
         p = d.find("<gml:featureMember>", p + 1)) {
        const size_t e = d.find("</gml:featureMember>", p);
        m.push_back(d.substr(p, e + 20 - p));
    }
    return m;
}

// What the document written back must hold after the changes: every
// feature untouched byte for byte, the changed value, the grown line
// (written anew) and the new feature, none deleted one; GDAL reads it.
inline void sjekkSkrevet(const fs::path& sti, const std::string& kodet, unsigned hva)
{
    // In UTF-8 (a document in another set, as its text).
    const std::string original = somUtf8(kodet);
    const std::string ny = somUtf8(lesFil(sti));
    std::set<std::string> naa;
    for (std::string& m : medlemmer(ny))
        naa.insert(std::move(m));
    int borte = 0;
    for (const std::string& m : medlemmer(original)) {
        const bool endret = ((hva & VERDI) && m.find(">Punkt 3<") != std::string::npos) ||
                            ((hva & SLETTET) && m.find(">Linje 1<") != std::string::npos) ||
                            ((hva & VOKSER) && m.find(">Linje 2<") != std::string::npos);
        if (endret)
            ++borte;
        EXPECT_EQ(naa.count(m) > 0, !endret) << m;
    }
    EXPECT_EQ(ny.find(">Endret Punkt 3<") != std::string::npos, (hva & VERDI) != 0) << ny;
    EXPECT_EQ(ny.find(">Linje 1<") != std::string::npos, (hva & SLETTET) == 0);
    // The grown line's new positions in the form of its numbers (shortest).
    EXPECT_EQ(ny.find(" 510045 6610045<") != std::string::npos, (hva & VOKSER) != 0);
    EXPECT_EQ(ny.find(">Nytt<") != std::string::npos, (hva & NY) != 0);
    const fs::path ut = sti.parent_path() / "ogrinfo.txt";
    // GDAL reads no UTF-16: a copy in UTF-8.
    fs::path lest = sti;
    if (ny != lesFil(sti)) {
        lest = sti.parent_path() / "utf8" / sti.filename();
        fs::create_directories(lest.parent_path());
        skrivFil(lest, ny);
    }
    const int r = kjor({"ogrinfo", "-ro", "-al", "-so", "--config", "GML_SKIP_RESOLVE_ELEMS", "ALL", lest.string()}, ut);
    if (r < 0)
        return;
    const std::string info = lesFil(ut);
    int antall = 0;
    for (size_t p = info.find("Feature Count: "); p != std::string::npos; p = info.find("Feature Count: ", p + 1))
        antall += std::stoi(info.substr(p + 15));
    const int forventet = static_cast<int>(medlemmer(original).size()) - ((hva & SLETTET) ? 1 : 0) + ((hva & NY) ? 1 : 0);
    EXPECT_EQ(antall, forventet) << info << lesFil(ut.string() + ".err");
}

// The groups a base has after the changes, made in a base of its own.
inline std::map<int32_t, std::string> etterEndring(const std::string& innhold, unsigned hva)
{
    TempKatalog tmp;
    const fs::path sti = tmp / "fasit.gml";
    skrivFil(sti, innhold);
    Aapnet a(sti, LC_IDX_BYGG);
    EXPECT_TRUE(a.ok);
    endre(a, hva);
    std::map<int32_t, std::string> g = a.grupper();
    a.t.LC_CloseDatafil(a.fil, LC_IDX_SLETT, 0);
    return g;
}

// Opens the document in a child, makes the changes and kills the child.
inline void endreOgDrep(const fs::path& sti, unsigned hva, const char* hvilken = "Punkt 3")
{
    const int r = iBarn([&] {
        Aapnet a(sti);
        if (!a.ok)
            return 2;
        endre(a, hva, hvilken);
        ::raise(SIGKILL);
        return 3;
    });
    ASSERT_EQ(r, 128 + SIGKILL);
}

} // namespace gmlendring
