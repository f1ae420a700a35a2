// The work-list window over a stub program: F8 through the handle steps to
// the next line, "Første" on the first line does nothing, sorting keeps the
// marked element, closing keeps kind, line and sort column for the next
// opening, the status line, and "Lag utvalg" with the marking buttons.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "QtTestMiljo.h"
#include "Window.h"
#include "dlgFeilRapport.h"

namespace {

struct FrStub {
    std::vector<ArbeidslisteElement> linjer;
    std::vector<int32_t> besokt;  // serial numbers gone to
    std::vector<ArbeidslisteElement> utvalg;
    bool nettverk = false;
    bool aapen = true;
    int32_t nyeste = -1;
    std::u16string lestEndelse;

    FeilRapportVert Vert()
    {
        FeilRapportVert v;
        v.les = [this](std::u16string_view e) {
            lestEndelse = e;
            return linjer;
        };
        v.nyesteType = [this] { return nyeste; };
        v.gaaTil = [this](const ArbeidslisteElement& e) {
            besokt.push_back(e.snr);
            return aapen;
        };
        v.lagUtvalg = [this](const std::vector<ArbeidslisteElement>& l, bool nett) {
            utvalg = l;
            nettverk = nett;
            return static_cast<int32_t>(l.size());
        };
        return v;
    }
};

ArbeidslisteElement frElement(const char16_t* fil, int32_t snr, const char16_t* melding)
{
    return {fil, std::u16string(u"/d/") + fil + u".sos", snr, melding};
}

std::vector<ArbeidslisteElement> frLinjer()
{
    // Shown in the order of their file names: B 3, a 7, c 1 -> a, B, c.
    return {frElement(u"B", 3, u"beta"), frElement(u"a", 7, u"Alfa"), frElement(u"c", 1, u"gamma")};
}

} // namespace

TEST(FeilRapport, BlaMedF8OgKnapper)
{
    FrStub s;
    s.linjer = frLinjer();
    dlgFeilRapport d(FeilRapportTilstand{16, -1, -1}, s.Vert(), {});
    EXPECT_EQ(s.lestEndelse, u".fkl");
    ASSERT_EQ(d.AntallLinjer(), 3);
    EXPECT_EQ(d.Element(0)->snr, 7);
    EXPECT_EQ(d.Element(1)->snr, 3);
    EXPECT_EQ(d.Merket(), -1);

    // Nothing marked: "Neste" (and F8) does nothing; "Første" goes.
    ASSERT_TRUE(plat::qt::postMessage(d.Id(), kFeilRapportNeste));
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.besokt.empty());
    d.Forste();
    EXPECT_EQ(s.besokt, (std::vector<int32_t>{7}));
    EXPECT_EQ(d.Statuslinje(), QStringLiteral("Feil 1 av totalt 3 på datasettet"));
    // "Første" on the first line: no jump.
    d.Forste();
    EXPECT_EQ(s.besokt.size(), 1u);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(plat::qt::postMessage(d.Id(), kFeilRapportNeste));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(s.besokt, (std::vector<int32_t>{7, 3, 1}));
    EXPECT_EQ(d.Merket(), 2);
    d.Siste();
    EXPECT_EQ(s.besokt.size(), 3u);
    ASSERT_TRUE(plat::qt::postMessage(d.Id(), kFeilRapportForrige));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.besokt.back(), 3);

    // A line whose file is not open shows the total only.
    s.aapen = false;
    d.GaaTilLinje(0);
    EXPECT_EQ(d.Statuslinje(), QStringLiteral("Totalt er det 3 feil på datasettet"));
}

TEST(FeilRapport, SorteringBeholderMerketOgTilstandHuskes)
{
    FrStub s;
    s.linjer = frLinjer();
    FeilRapportTilstand husket;
    bool lagret = false;
    QPointer<dlgFeilRapport> d = new dlgFeilRapport(FeilRapportTilstand{5, -1, -1}, s.Vert(),
                                                    [&](const FeilRapportTilstand& t) {
                                                        husket = t;
                                                        lagret = true;
                                                    });
    d->Forste();  // element "a" (7)
    d->Sorter(1); // by serial number: 1, 3, 7
    ASSERT_NE(d->Merket(), -1);
    EXPECT_EQ(d->Element(d->Merket())->snr, 7);
    EXPECT_EQ(d->Merket(), 2);
    d->Sorter(2); // by message ignoring case: Alfa, beta, gamma
    EXPECT_EQ(d->Element(d->Merket())->snr, 7);
    EXPECT_EQ(d->Merket(), 0);
    d->Sorter(0); // by path ignoring case: a, B, c
    EXPECT_EQ(d->Element(1)->snr, 3);
    d->Neste();
    EXPECT_EQ(d->Merket(), 1);
    d->Sorter(1);
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());  // deleted on close
    ASSERT_TRUE(lagret);
    EXPECT_EQ(husket.arbeidsliste, 5);
    EXPECT_EQ(husket.kolonneSortert, 1);
    EXPECT_EQ(husket.linjeValgt, 1);  // element 3 in serial order 1, 3, 7

    // Reopened: the sort column and the line come back; the kind of the
    // newest list on disk wins over the remembered one.
    s.nyeste = 2;
    dlgFeilRapport igjen(husket, s.Vert(), {});
    EXPECT_EQ(igjen.Type(), 2);
    EXPECT_EQ(s.lestEndelse, u".fmg");
    EXPECT_EQ(igjen.Kolonne(), 1);
    EXPECT_EQ(igjen.Merket(), 1);
    EXPECT_EQ(igjen.Element(igjen.Merket())->snr, 3);
}

TEST(FeilRapport, MerkingOgLagUtvalg)
{
    FrStub s;
    s.linjer = frLinjer();
    dlgFeilRapport d(FeilRapportTilstand{8, -1, -1}, s.Vert(), {});
    d.Alle();
    EXPECT_EQ(d.LagUtvalg(), 3);
    EXPECT_TRUE(s.nettverk);  // the network list selects whole networks
    d.Ingen();
    EXPECT_EQ(d.LagUtvalg(), 0);
    d.Forste();  // marks line 0
    d.Motsatt();
    ASSERT_EQ(d.LagUtvalg(), 2);
    EXPECT_EQ(s.utvalg[0].snr, 3);
    EXPECT_EQ(s.utvalg[1].snr, 1);

    d.VelgType(0);
    EXPECT_EQ(s.lestEndelse, u".kvu");
    d.Alle();
    d.LagUtvalg();
    EXPECT_FALSE(s.nettverk);
}
