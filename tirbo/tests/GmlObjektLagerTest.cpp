// The GML reader's spare objects: what is handed out again is as new, and
// what would hold much memory is not kept.
#include <gtest/gtest.h>

#include "GmlObjektLager.h"

namespace {

// A group as a feature leaves it: every field set, with nested attributes
// and geometries.
std::unique_ptr<GmlGruppe> brukt(GmlObjektLager& lager)
{
    std::unique_ptr<GmlGruppe> g = lager.NyGruppe();
    g->gruppetype = L_FLATE;
    g->snr = 7;
    g->gmlId = u"en-lang-gml-id-som-ikke-er-kort";
    g->start = 10;
    g->slutt = 20;
    auto e = lager.NyEgenskap(2, u"adresse-med-langt-navn");
    e->verdi = u"en verdi som er lang nok";
    e->harVerdi = true;
    e->navnerom = u"http://example.org/app";
    e->verditype = GML_VERDI_DATO;
    e->iBruk = e->lukket = e->kompleks = e->fraSkjema = e->friStruktur = e->erGeometri = true;
    e->zozoNavn = u"..ADRESSE-MED-LANGT-NAVN";
    e->rolle = GML_ROLLE_EGEN_FLATE;
    e->LeggTilUnder(lager.NyEgenskap(0, u"gate"))->verdi = u"Storgata";
    GmlGeometri* geo = g->NyGeometri(GML_GEO_KURVE, u"geometri-id-som-er-lang");
    geo->element = u"LineString";
    geo->form = u"<LineString gml:id=\"x\">";
    geo->ost = {1, 2};
    geo->nord = {3, 4};
    geo->hoyde = {5, 6};
    geo->deler.push_back(geo);
    geo->flater.emplace_back();
    e->geometri = geo;
    g->objtype = g->LeggTil(std::move(e));
    g->punktGeo = g->flateGeo = geo;
    g->punktEgenskap = g->flateEgenskap = g->objtype;
    return g;
}

void somNyEgenskap(const GmlEgenskap& e, int32_t nivaa, std::u16string_view navn)
{
    const GmlEgenskap ny(nivaa, navn);
    EXPECT_EQ(e.nivaa, ny.nivaa);
    EXPECT_EQ(e.navn, ny.navn);
    EXPECT_EQ(e.verdi, ny.verdi);
    EXPECT_EQ(e.harVerdi, ny.harVerdi);
    EXPECT_EQ(e.navnerom, ny.navnerom);
    EXPECT_EQ(e.forelder, ny.forelder);
    EXPECT_TRUE(e.under.empty());
    EXPECT_EQ(e.verditype, ny.verditype);
    EXPECT_EQ(e.iBruk, ny.iBruk);
    EXPECT_EQ(e.lukket, ny.lukket);
    EXPECT_EQ(e.kompleks, ny.kompleks);
    EXPECT_EQ(e.fraSkjema, ny.fraSkjema);
    EXPECT_EQ(e.friStruktur, ny.friStruktur);
    EXPECT_EQ(e.zozoNavn, ny.zozoNavn);
    EXPECT_EQ(e.geometri, ny.geometri);
    EXPECT_EQ(e.erGeometri, ny.erGeometri);
    EXPECT_EQ(e.rolle, ny.rolle);
}

TEST(GmlObjektLager, TattTilbakeGisUtSomNytt)
{
    GmlObjektLager lager;
    for (int runde = 0; runde < 3; ++runde)
        lager.TaTilbake(brukt(lager));

    std::unique_ptr<GmlGruppe> g = lager.NyGruppe();
    const GmlGruppe ny;
    EXPECT_EQ(g->gruppetype, ny.gruppetype);
    EXPECT_EQ(g->snr, ny.snr);
    EXPECT_EQ(g->gmlId, ny.gmlId);
    EXPECT_EQ(g->objtype, nullptr);
    EXPECT_TRUE(g->egenskaper.empty());
    EXPECT_EQ(g->punktGeo, nullptr);
    EXPECT_EQ(g->punktEgenskap, nullptr);
    EXPECT_EQ(g->flateGeo, nullptr);
    EXPECT_EQ(g->flateEgenskap, nullptr);
    EXPECT_EQ(g->start, ny.start);
    EXPECT_EQ(g->slutt, ny.slutt);
    EXPECT_TRUE(g->geometrier.empty());
    EXPECT_EQ(g->lager, &lager);

    // Both attributes of every round were kept; each comes out as new.
    for (int i = 0; i < 6; ++i)
        somNyEgenskap(*lager.NyEgenskap(3, u"navn"), 3, u"navn");

    GmlGeometri* geo = g->NyGeometri(GML_GEO_PUNKT, u"p1");
    EXPECT_EQ(geo->type, GML_GEO_PUNKT);
    EXPECT_EQ(geo->id, u"p1");
    EXPECT_TRUE(geo->element.empty());
    EXPECT_TRUE(geo->form.empty());
    EXPECT_TRUE(geo->ost.empty());
    EXPECT_TRUE(geo->nord.empty());
    EXPECT_TRUE(geo->hoyde.empty());
    EXPECT_TRUE(geo->deler.empty());
    EXPECT_TRUE(geo->flater.empty());
}

TEST(GmlObjektLager, StorGeometriHoldesIkke)
{
    GmlObjektLager lager;
    auto g = lager.NyGruppe();
    g->NyGeometri(GML_GEO_KURVE, u"")->ost.assign(GmlObjektLager::MAKS_PUNKTROM / 3, 1.0);
    g->NyGeometri(GML_GEO_KURVE, u"")->ost.assign(GmlObjektLager::MAKS_PUNKTROM + 1, 1.0);
    lager.TaTilbake(std::move(g));
    // The small one comes back with its room; the large one's is let go.
    std::vector<std::unique_ptr<GmlGeometri>> ut;
    size_t kjent = 0;
    for (int i = 0; i < 2; ++i) {
        ut.push_back(lager.NyGeometri(GML_GEO_KURVE, u""));
        EXPECT_TRUE(ut.back()->ost.empty());
        EXPECT_LE(ut.back()->ost.capacity(), GmlObjektLager::MAKS_PUNKTROM);
        kjent += ut.back()->ost.capacity() >= GmlObjektLager::MAKS_PUNKTROM / 3 ? 1 : 0;
    }
    EXPECT_EQ(kjent, 1u);
}

TEST(GmlObjektLager, HolderIkkeMerEnnGrensen)
{
    const std::u16string lang(40, u'x');
    GmlObjektLager lager;
    auto g = lager.NyGruppe();
    for (size_t i = 0; i < GmlObjektLager::MAKS_EGENSKAPER + 10; ++i)
        g->LeggTil(lager.NyEgenskap(2, u"e"))->verdi = lang;
    lager.TaTilbake(std::move(g));
    // Those kept are known by the room of their value.
    size_t kjent = 0;
    std::vector<std::unique_ptr<GmlEgenskap>> ut;
    for (size_t i = 0; i < GmlObjektLager::MAKS_EGENSKAPER + 10; ++i) {
        ut.push_back(lager.NyEgenskap(2, u"e"));
        EXPECT_TRUE(ut.back()->verdi.empty());
        kjent += ut.back()->verdi.capacity() >= lang.size() ? 1 : 0;
    }
    EXPECT_EQ(kjent, GmlObjektLager::MAKS_EGENSKAPER);
}

// A chain of attributes a million deep (each the only one of the one above)
// is copied, levelled, taken back and let go without a frame a level: none
// of it overflows the stack, and the copy is the chain.
TEST(GmlObjektLager, DypKjedeUtenRekursjon)
{
    constexpr int32_t N = 1000000;
    GmlObjektLager lager;
    auto g = lager.NyGruppe();
    GmlEgenskap* e = g->LeggTil(lager.NyEgenskap(2, u"a"));
    for (int32_t i = 1; i < N; ++i)
        e = e->LeggTilUnder(lager.NyEgenskap(0, u"a"));
    EXPECT_EQ(e->nivaa, N + 1);
    std::unique_ptr<GmlEgenskap> kopi = g->egenskaper.front()->Kopier();
    kopi->SettNivaa(5);
    int32_t dybde = 1;
    const GmlEgenskap* k = kopi.get();
    for (; !k->under.empty(); k = k->under.front().get()) {
        ASSERT_EQ(k->under.size(), 1u);
        ASSERT_EQ(k->under.front()->forelder, k);
        ++dybde;
    }
    EXPECT_EQ(dybde, N);
    EXPECT_EQ(k->nivaa, N + 4);
    kopi.reset();
    lager.TaTilbake(std::move(g));
    // What was kept comes out as new.
    for (size_t i = 0; i < GmlObjektLager::MAKS_EGENSKAPER; ++i)
        somNyEgenskap(*lager.NyEgenskap(3, u"b"), 3, u"b");
    // A group let go whole, not taken back.
    auto h = std::make_unique<GmlGruppe>();
    GmlEgenskap* f = h->LeggTil(std::make_unique<GmlEgenskap>(2, u"b"));
    for (int32_t i = 1; i < N; ++i)
        f = f->LeggTilUnder(std::make_unique<GmlEgenskap>(0, u"b"));
    h.reset();
}

} // namespace

namespace {

// A feature's properties and a property's elements are looked up by local
// name and namespace as a scan of the list would find them, short or long:
// the first of a name, never the object type, one renamed after it was
// added by its new name only, and after the list is emptied and filled
// again (a spare group or attribute) only what it holds now.
TEST(GmlObjektLager, EgenskaperFinnesSomIListen)
{
    const std::u16string ns = u"http://example.org/app";
    for (const int antall : {5, 40, 2000}) {
        SCOPED_TRACE(antall);
        GmlObjektLager lager;
        std::unique_ptr<GmlGruppe> g = lager.NyGruppe();
        auto ot = lager.NyEgenskap(2, u"e1");
        ot->navnerom = ns;
        g->objtype = g->LeggTil(std::move(ot));
        GmlEgenskap* liste = g->LeggTil(lager.NyEgenskap(2, u"liste"));
        liste->navnerom = ns;
        std::vector<GmlEgenskap*> lagt, under;
        auto navn = [](int i) { return u"e" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                       std::u16string(1, static_cast<char16_t>(u'a' + i / 10 % 26)) +
                                       std::u16string(1, static_cast<char16_t>(u'a' + i / 260)); };
        for (int i = 0; i < antall; ++i) {
            // Looked up before it is added, as the reader does.
            EXPECT_EQ(g->FinnEgenskap(navn(i), ns), nullptr);
            auto e = lager.NyEgenskap(2, navn(i));
            e->navnerom = ns;
            lagt.push_back(g->LeggTil(std::move(e)));
            auto u = lager.NyEgenskap(3, navn(i));
            u->navnerom = ns;
            under.push_back(liste->LeggTilUnder(std::move(u)));
            // A second of the name, in another namespace, and again.
            auto annen = lager.NyEgenskap(2, navn(i));
            annen->navnerom = u"urn:annet";
            g->LeggTil(std::move(annen));
            auto igjen = lager.NyEgenskap(2, navn(i));
            igjen->navnerom = ns;
            g->LeggTil(std::move(igjen));
        }
        for (int i = 0; i < antall; i += std::max(1, antall / 50)) {
            EXPECT_EQ(g->FinnEgenskap(navn(i), ns), lagt[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(liste->FinnUnder(navn(i), ns), under[static_cast<size_t>(i)]) << i;
            EXPECT_NE(g->FinnEgenskap(navn(i), u"urn:annet"), nullptr);
            EXPECT_EQ(liste->FinnUnder(navn(i), u"urn:annet"), nullptr);
        }
        // The object type is none of its properties, though it has a name of them.
        EXPECT_EQ(g->FinnEgenskap(u"e1", ns), nullptr);
        // Renamed: found by its new name, and the next of its old name is the first.
        lagt[0]->navn = u"GEOMETRI_INT";
        EXPECT_EQ(g->FinnEgenskap(navn(0), ns), g->egenskaper[4].get());
        EXPECT_EQ(g->FinnEgenskap(navn(0), ns), g->egenskaper[4].get());
        // Emptied and filled again with other names.
        lager.TaTilbake(std::move(g));
        g = lager.NyGruppe();
        for (int i = 0; i < antall; ++i) {
            auto e = lager.NyEgenskap(2, u"x" + navn(i));
            e->navnerom = ns;
            g->LeggTil(std::move(e));
        }
        EXPECT_EQ(g->FinnEgenskap(navn(1), ns), nullptr);
        EXPECT_EQ(g->FinnEgenskap(u"x" + navn(antall - 1), ns), g->egenskaper.back().get());
    }
}

} // namespace
