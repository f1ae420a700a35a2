// The LOKALID check against two small files with every kind of finding.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QTableWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "CKovlaDoc.h"
#include "CTirbo.h"
#include "KovlaLokalId.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "UT_Sti.h"
#include "Utvalg.h"
#include "UtvalgArbeidsliste.h"
#include "VinduTestHjelp.h"
#include "dlgFeilRapport.h"

namespace fs = std::filesystem;

namespace {

// Two different well-formed ids. kA is the one that gets repeated, within En.sos and across into
// To.sos; kB stands only beside kA in group 5.
constexpr char kA[] = "8f1b3a2c-1d2e-4f5a-9b6c-7d8e9f0a1b2c";
constexpr char kB[] = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// One point group as text. An empty list leaves out ..IDENT altogether, which gives the "mangler"
// finding; two ids give two ...LOKALID lines under one ..IDENT. With the unit 0.01 in the head,
// group 3 at "3000 1000" lies 30 m north and 10 m east.
std::string gruppe(int snr, const std::vector<std::string>& lokalid)
{
    std::string g = ".PUNKT " + std::to_string(snr) + ":\r\n..OBJTYPE Testpunkt\r\n";
    if (!lokalid.empty()) {
        g += "..IDENT\r\n";
        for (const auto& l : lokalid)
            g += "...LOKALID \"" + l + "\"\r\n";
    }
    return g + "..NØ\r\n" + std::to_string(snr * 1000) + " 1000\r\n";
}

fs::path skriv(const fs::path& fil, const std::string& grupper)
{
    // Binary, so the \r\n in the text reaches the file unchanged. The stream closes on return,
    // before a caller opens the path.
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n..ZOZO-VERSJON 4.60\r\n"
       << grupper << ".SLUTT\r\n";
    return fil;
}

TEST(LokalId, Funn)
{
    InstallerKovlaTjenester();
    const fs::path mappe = NyMappe("lokalid");
    // One fault per group: 2 has no id, 3 repeats group 1, 4 is malformed, and 5 has two ids of
    // which the second repeats group 1. Group 5 therefore gives two findings, five in all for this
    // file.
    const fs::path en = skriv(mappe / "En.sos", gruppe(1, {kA}) + gruppe(2, {}) + gruppe(3, {kA}) +
                                                    gruppe(4, {"ikke-en-uuid"}) + gruppe(5, {kB, kA}));
    // Group 1 repeats an id from the other file and is the sixth finding; group 2 has an id of its
    // own and must not be reported.
    const fs::path to = skriv(mappe / "To.sos", gruppe(1, {kA}) + gruppe(2, {"7e57a1d0-0000-4000-8000-000000000001"}));
    CKovlaDoc doc;
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(en), false, false));
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(to), false, false));
    auto lock = doc.LaasBaser();
    EXPECT_EQ(KontrollerLokalId(doc.Forgrunn()), 6);
    const std::string e = en.string(), t = to.string();
    // Through the common report files: each begins with the byte-order mark.
    EXPECT_EQ(LesFil(mappe / "En.fkl"),
              "\xEF\xBB\xBF\"" + e + "\"(2) : Gruppe 2 mangler ...LOKALID\r\n"
              "\"" + e + "\"(3) : Gruppe 3 har lik ...LOKALID som gruppe 1 i samme fil\r\n"
              "\"" + e + "\"(4) : Gruppe 4 har ugyldig ...LOKALID\r\n"
              "\"" + e + "\"(5) : Gruppe 5 har flere ...LOKALID\r\n"
              "\"" + e + "\"(5) : Gruppe 5 har lik ...LOKALID som gruppe 1 i samme fil\r\n");
    EXPECT_EQ(LesFil(mappe / "To.fkl"),
              "\xEF\xBB\xBF\"" + t + "\"(1) : Gruppe 1 har lik ...LOKALID som gruppe 1 i filen '" + e + "'\r\n");
}

// The findings in the work-list window: every line shown, a double click on
// the first goes to its group, and "Lag utvalg" of all lines selects exactly
// the reported groups.
TEST(LokalId, ArbeidslisteVindu)
{
    InstallerKovlaTjenester();
    const fs::path mappe = NyMappe("lokalidvindu");
    // Group 6 has a valid id found nowhere else, so it must stay out of both the list and the
    // selection.
    const fs::path en = skriv(mappe / "En.sos", gruppe(1, {kA}) + gruppe(2, {}) + gruppe(3, {kA}) +
                                                    gruppe(4, {"ikke-en-uuid"}) + gruppe(5, {kB, kA}) +
                                                    gruppe(6, {"5c1e0d2a-3b4c-4d5e-8f60-718293a4b5c6"}));
    const fs::path to = skriv(mappe / "To.sos", gruppe(1, {kA}) + gruppe(2, {"7e57a1d0-0000-4000-8000-000000000001"}));
    CKovlaDoc doc;
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(en), false, false));
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(to), false, false));
    auto lock = doc.LaasBaser();
    CTirbo& base = doc.Forgrunn();
    ASSERT_EQ(KontrollerLokalId(base), 6);

    // Declared before the dialog, as are vert and base: the callbacks hold references to them and
    // must not outlive them.
    std::vector<int32_t> besokt;
    FeilRapportVert vert;
    vert.les = [&](std::u16string_view e) { return LesArbeidslister(base, e); };
    vert.nyesteType = [] { return 16; };
    vert.gaaTil = [&](const ArbeidslisteElement& e) {
        besokt.push_back(e.snr);
        return base.LC_FinnAapenFil(e.sti) != nullptr;
    };
    // Old marks are cleared first, so the selection read back below can come only from the lines
    // handed over.
    vert.lagUtvalg = [&](const std::vector<ArbeidslisteElement>& l, bool) {
        base.LC_ClrBtAlle(1, 1);
        return ArbeidslisteTilUtvalg(base, l, false, UtvalgValg{});
    };
    dlgFeilRapport d(FeilRapportTilstand{}, vert, {});
    d.show();
    ASSERT_EQ(d.Type(), 16);
    ASSERT_EQ(d.AntallLinjer(), 6);
    auto* tabell = d.findChild<QTableWidget*>();
    ASSERT_NE(tabell, nullptr);
    EXPECT_EQ(tabell->horizontalHeaderItem(2)->text(), QStringLiteral("Feilmelding"));
    EXPECT_EQ(tabell->item(0, 0)->text(), QStringLiteral("En"));
    // En.sos fills rows 0 to 4, so row 5 is the first from To.sos.
    EXPECT_EQ(tabell->item(5, 0)->text(), QStringLiteral("To"));
    EXPECT_EQ(tabell->item(0, 2)->text(), QStringLiteral("Gruppe 2 mangler ...LOKALID"));
    Q_EMIT tabell->cellDoubleClicked(0, 1);
    EXPECT_EQ(besokt, (std::vector<int32_t>{2}));
    EXPECT_EQ(d.Statuslinje(), QStringLiteral("Feil 1 av totalt 6 på datasettet"));
    tabell->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    tabell->selectRow(0);
    QCoreApplication::processEvents();
    if (const char* bilde = std::getenv("KOVLA_ARBEIDSLISTE_BILDE"))
        d.grab().save(QString::fromLocal8Bit(bilde));

    d.Alle();
    // Six lines but five groups, since group 5 of En.sos has two lines.
    EXPECT_EQ(d.LagUtvalg(), 5);
    // The file name is part of the key because serial numbers repeat between the files: group 1 is
    // expected from To.sos but not from En.sos.
    std::set<std::pair<std::u16string, int32_t>> valgt;
    LC_BGR g;
    base.LC_InitNextBgr(&g);
    while (base.LC_NextBgr(&g, false)) {
        if (!base.LC_GetBt(&g, 1))
            continue;
        LC_GR_PARA p;
        // LC_GetSn takes no group argument, so the group has to be read before its serial number
        // is asked for.
        base.LC_RxGrRec(&g, LC_LES_RB, &p);
        valgt.insert({UT_FraPath(UT_TilPath(base.LC_GetFiNa(g.pFil)).stem()), base.LC_GetSn()});
    }
    EXPECT_EQ(valgt, (std::set<std::pair<std::u16string, int32_t>>{{u"En", 2}, {u"En", 3}, {u"En", 4}, {u"En", 5}, {u"To", 1}}));
    // The selection filter is program-wide: leave it off for the tests that follow.
    SlaAvUtvalgFilter();
}

} // namespace
