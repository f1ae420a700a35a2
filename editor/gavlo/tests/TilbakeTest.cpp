// The write-back: changed groups of an extract file become create, replace,
// erase and unlock actions, and the features rebuilt equal what the server
// sent.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "FeatureMapper.h"
#include "GavloFlagg.h"
#include "GavloRapport.h"
#include "GavloTestHjelp.h"
#include "TilbakeHjelp.h"
#include "ProtobufZirk.h"
#include "UT_Format.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTypeRegistry.h"

namespace gavlotest {

namespace {

std::vector<int64_t> Ider(const ZdiAction* a)
{
    std::vector<int64_t> v;
    auto ta = [&](const auto* h) {
        for (int i = 0; i < h->numFeatures(); ++i)
            v.push_back(h->getFeature(static_cast<uint32_t>(i))->getPersistentID());
    };
    if (auto* c = dynamic_cast<const ZdiCreate*>(a))
        ta(c);
    else if (auto* r = dynamic_cast<const ZdiReplace*>(a))
        ta(r);
    else if (auto* e = dynamic_cast<const ZdiErase*>(a))
        ta(static_cast<const ZdiFeatureSet*>(e->getSelectionSet()));
    std::sort(v.begin(), v.end());
    return v;
}

template <class A>
const A* Aksjon(const ZdiActionSequence* s)
{
    for (int i = 0; i < s->numActions(); ++i)
        if (auto* a = dynamic_cast<const A*>(s->getAction(static_cast<uint32_t>(i))))
            if (a->type_code() == A::classCode)
                return a;
    return nullptr;
}

} // namespace

// A portion read from an object stream as the server sends it becomes an
// extract file; its groups changed through the file base come back as a
// replace of features equal to the originals, a deleted group as an erase and
// a new group as a create; the sequence travels as an object stream and the
// loopback server's reader sees the same actions.
TEST(Tilbake, RundturGirFeaturesLikOriginalene)
{
    Katalog k;
    Register reg;
    ZdiGeodataSet* sendt = LagPorsjon(reg);
    Base b;
    Redigering x(b, k, *sendt);
    EXPECT_TRUE(b.gruppefeil.empty());
    ZdiGeodataSet* mottatt = x.mottatt;
    const std::u16string& fil = x.fil;
    LC_FILADM* f = x.f;
    ASSERT_NE(f, nullptr);
    std::vector<Gruppe>& grupper = x.grupper;
    for (const char16_t* token : {u"F101", u"F102", u"F103", u"F104", u"F105", u"F107", u"F201", u"F301"}) {
        const Gruppe* g = MedToken(grupper, token);
        ASSERT_NE(g, nullptr) << Utf8(token);
        Endre(b.t, *g);
    }
    Slett(b.t, *MedToken(grupper, u"F106"));
    {
        LC_BGR bgr;
        int32_t snr = 0;
        const int16_t modus = b.t.LC_SetGavloModus(1);
        ASSERT_GE(b.t.LC_NyGr(f, u".PUNKT", &bgr, &snr), 0);
        const int16_t l = b.t.LC_AppGiL();
        b.t.LC_PutGi(l, u"..OBJTYPE Bygg");
        const int16_t n = b.t.LC_AppGiL();
        b.t.LC_PutGi(n, u"..NAVN \"Nytt hus\"");
        b.t.LC_AppKoL(1);
        b.t.LC_PutTK(1, 5.0, 6.0);
        b.t.LC_WxGr(LC_SKRIV_NAA);
        b.t.LC_SetGavloModus(modus);
    }
    Resultat r;
    Lagre(b, f, fil, mottatt, r);
    // The one report: the circle that the model can hold only as 65 positions.
    ASSERT_EQ(b.gruppefeil.size(), 1u);
    EXPECT_TRUE(b.HarGruppefeil(u"Sirkelen lagres som lukket linje med 65 punkter"));
    // The conflict report finds the group of a feature by its serial number.
    int32_t snr = 0;
    ASSERT_TRUE(Gavlo_FinnSnr(k.U("Arkiv"), 101, &snr));
    EXPECT_EQ(snr, 1);
    ASSERT_TRUE(Gavlo_FinnSnr(k.U("Arkiv"), 202, &snr));
    EXPECT_EQ(snr, 9);
    ASSERT_EQ(r.sekvenser.size(), 1u);
    const ZdiActionSequence* s = r.sekvenser[0];
    EXPECT_EQ(r.ny, 1);
    EXPECT_EQ(r.endret, 8);
    EXPECT_EQ(r.indirekte, 2);  // the two surfaces of the changed curve
    EXPECT_EQ(r.slettet, 1);
    ASSERT_NE(Aksjon<ZdiReplace>(s), nullptr);
    EXPECT_EQ(Ider(Aksjon<ZdiReplace>(s)), (std::vector<int64_t>{101, 102, 103, 104, 105, 107, 201, 202, 203, 301}));
    ASSERT_NE(Aksjon<ZdiErase>(s), nullptr);
    EXPECT_EQ(Ider(Aksjon<ZdiErase>(s)), (std::vector<int64_t>{106}));
    ASSERT_NE(Aksjon<ZdiCreate>(s), nullptr);
    EXPECT_EQ(Ider(Aksjon<ZdiCreate>(s)).size(), 1u);
    EXPECT_EQ(Aksjon<ZdiUnlock>(s), nullptr);

    std::map<int64_t, ZdiFeature*> original = EtterId(mottatt);
    std::map<int64_t, ZdiFeature*> kopi = EtterId(r.sett);
    for (int64_t id : {101, 102, 103, 104, 107, 201, 202, 203, 301}) {
        ASSERT_TRUE(kopi.contains(id)) << id;
        ForventLik(original.at(id), kopi.at(id));
    }
    // The circle comes back as the 65 positions of its centre and radius.
    {
        const auto* seg = dynamic_cast<const ZdiCurveSegment*>(kopi.at(105)->getSpatial(0));
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->getPersistentID(), 1105);
        const auto* linje = dynamic_cast<const ZdiPolyline*>(seg->getShape());
        ASSERT_NE(linje, nullptr);
        ASSERT_EQ(linje->numPositions(), 65);
        for (int i = 0; i < 65; ++i) {
            const ZdiPosition* p = linje->getPosition(static_cast<uint32_t>(i));
            EXPECT_NEAR(std::hypot(p->getX() - 50.0, p->getY() - 50.0), 10.0, 1e-9);
        }
    }

    // The loopback server reads the sequence from its object stream.
    {
        const auto strom = k.Sti("aksjoner.gz");
        {
            ProtobufZirk::serialize_context ut{strom};
            ProtobufZirk::serialize(s, ut);
        }
        ASSERT_TRUE(Kjor({ZS_OBJSTREAM, "summary", "actions", strom.string()}, k.Sti("summary.txt")));
        const std::string sammendrag = LesFil(k.Sti("summary.txt"));
        EXPECT_NE(sammendrag.find("Replace(ids=101,102,103,104,105,107,201,202,203,301)"), std::string::npos)
            << sammendrag;
        EXPECT_NE(sammendrag.find("Erase(ids=106)"), std::string::npos) << sammendrag;
        EXPECT_NE(sammendrag.find("Create(ids=-"), std::string::npos) << sammendrag;

        ProtobufZirk::deserialize_context inn{strom};
        std::unique_ptr<ZdiActionSequence> lest = ProtobufZirk::deserialize<ZdiActionSequence>(inn);
        ASSERT_NE(lest, nullptr);
        ZdiGeodataSet* lestSett = lest->getGeodataSet();
        std::map<int64_t, ZdiFeature*> overfort = EtterId(lestSett);
        for (int64_t id : {101, 102, 103, 104, 107, 201, 202, 203, 301}) {
            ASSERT_TRUE(overfort.contains(id)) << id;
            ForventLik(original.at(id), overfort.at(id), false);
        }
        lest.reset();
        FrigiSett(lestSett, true);
    }
    FrigiSett(mottatt, true);
    FrigiSett(sendt, false);
}

// An extract without changes gives no sequence of changes, and its update
// pass gives only the unlock of its lock key.
TEST(Tilbake, UendretFilGirBareOpplasing)
{
    Katalog k;
    Register reg;
    ZdiGeodataSet* sett = LagPorsjon(reg);
    Base b;
    const std::u16string fil = k.U("Arkiv.sos");
    SkrivUttrekk(b, fil, sett);
    {
        FeatureMapper m(b.t);
        m.setFileName(fil);
        int16_t feil = 0;
        ASSERT_TRUE(m.openDataFile(&feil));
        int32_t ny = -1, endret = -1, slettet = -1;
        EXPECT_FALSE(m.countChangeFlags(&ny, &endret, &slettet));
        EXPECT_EQ(ny + endret + slettet, 0);
    }
    Resultat r;
    Oppdater(b, fil, reg.composed, Laasenokkel(sett), r);
    EXPECT_FALSE(r.feil);
    ASSERT_EQ(r.sekvenser.size(), 1u);
    ASSERT_EQ(r.sekvenser[0]->numActions(), 1);
    const auto* laas = dynamic_cast<const ZdiUnlock*>(r.sekvenser[0]->getAction(0));
    ASSERT_NE(laas, nullptr);
    EXPECT_EQ(laas->getUnlockKey(), 7);
    FrigiSett(sett, false);
}

// 4500 changed groups in portions of 2000: full, full, then the last 500.
TEST(Tilbake, PorsjonerAvPorsjonsstorrelsen)
{
    Katalog k;
    Register reg;
    std::vector<std::string> grupper;
    for (int i = 1; i <= 4500; ++i)
        grupper.push_back(".PUNKT " + std::to_string(i) + ":\r\n..GAVLO-FLAGG E \"Arkiv\" F" + std::to_string(i) +
                          "\r\n..OBJTYPE Bygg\r\n..NØ\r\n" + std::to_string(i) + " " + std::to_string(i));
    const std::u16string fil = SkrivZozo(k, "Mange.sos", grupper);
    Base b;
    FeatureMapper m(b.t);
    m.setFileName(fil);
    int16_t feil = 0;
    ASSERT_TRUE(m.openDataFile(&feil));
    EXPECT_EQ(m.getPortionSize(), 2000);
    EXPECT_EQ(m.getCoordinateSystem(), 22);
    m.prepareWriteBack(u"", true);
    std::vector<bool> svar;
    std::vector<int> antall;
    for (;;) {
        auto* sett = new ZdiGeodataSet(reg.composed, nullptr);
        ZdiActionSequence* s = nullptr;
        int32_t ny = 0, endret = 0, indirekte = 0, slettet = 0;
        const bool full = m.nextActionPortion(u"", FeatureMapper::kModusAlle, sett, nullptr, nullptr, &s, &ny, &endret,
                                              &indirekte, &slettet, nullptr);
        svar.push_back(full);
        const ZdiReplace* r = s ? Aksjon<ZdiReplace>(s) : nullptr;
        antall.push_back(r ? r->numFeatures() : 0);
        EXPECT_EQ(endret, antall.back());
        delete s;
        FrigiSett(sett, false);
        if (!full)
            break;
    }
    EXPECT_EQ(svar, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(antall, (std::vector<int>{2000, 2000, 500}));
    EXPECT_FALSE(m.errorFlag);
}

// Groups that cannot become features are reported per group, with the name
// line in the log and without it in the conflict report, and stop the
// sending; the other groups of the file are still taken.
TEST(Tilbake, GruppefeilRapporteresPerGruppe)
{
    struct Tilfelle {
        std::string gruppe;
        const char16_t* rapport;  // "" when the group goes through
    };
    const std::vector<Tilfelle> tilfeller = {
        {".PUNKT 1:\r\n..GAVLO-FLAGG E \"Arkiv\" P5\r\n..OBJTYPE Bygg\r\n..NØ\r\n1 1",
         u"Gruppen mangler objektnummer (F) i ..GAVLO-FLAGG - kan ikke lagre gruppen."},
        {".PUNKT 2:\r\n..GAVLO-FLAGG E \"Arkiv\" F2\r\n..OBJTYPE Hytte\r\n..NØ\r\n1 1",
         u"Objekttype \"Hytte\" er ikke definert i arkivet - kan ikke lagre gruppen."},
        {".PUNKT 3:\r\n..GAVLO-FLAGG E \"Arkiv\" F3\r\n..NØ\r\n1 1", u"Mangler ..OBJTYPE - kan ikke lagre gruppen."},
        {".KURVE 4:\r\n..GAVLO-FLAGG E \"Arkiv\" F4\r\n..OBJTYPE Bygg\r\n..NØ\r\n1 1\r\n2 2",
         u"Geometritype \"Kurve\" er ikke lovlig for objekttype \"Bygg\""},
        {".KURVE 5:\r\n..GAVLO-FLAGG E \"Arkiv\" F5\r\n..OBJTYPE Alt\r\n..NØ\r\n1 1",
         u"Gruppen har for få koordinater (1), ikke lagret!"},
        {".KLOTOIDE 6:\r\n..GAVLO-FLAGG E \"Arkiv\" F6\r\n..OBJTYPE Alt\r\n..NØ\r\n1 1\r\n2 2",
         u"Geometritype mangler håndtering, ikke lagret!"},
        {".BUEP 7:\r\n..GAVLO-FLAGG E \"Arkiv\" F7\r\n..OBJTYPE Alt\r\n..NØ\r\n0 0\r\n100 100\r\n200 200\r\n100 "
         "300\r\n0 400",
         u"Advarsel: Gruppen har 5 koordinater. Bare punkt 1,3 og 5 blir lagret"},
        {".TEKST 8:\r\n..GAVLO-FLAGG E \"Arkiv\" F8\r\n..OBJTYPE Alt\r\n..NØ\r\n5 5\r\n5 5\r\n5 5", u""},
        {".SIRKELP 9:\r\n..GAVLO-FLAGG E \"Arkiv\" F9\r\n..OBJTYPE Alt\r\n..NØ\r\n0 0\r\n100 100\r\n200 200",
         u"Kan ikke beregne sirkel fra koordinatene (3), ikke lagret!"},
        {".PUNKT 10:\r\n..GAVLO-FLAGG E \"Arkiv\" F10\r\n..OBJTYPE Alt\r\n..AKTIV J\r\n..NØ\r\n1 1", u""},
    };
    Katalog k;
    Register reg;
    std::vector<std::string> grupper;
    for (const auto& t : tilfeller)
        grupper.push_back(t.gruppe);
    const std::u16string fil = SkrivZozo(k, "Feil.sos", grupper);
    Base b;
    Resultat r;
    Oppdater(b, fil, reg.composed, nullptr, r);
    EXPECT_TRUE(r.feil);
    for (size_t i = 0; i < tilfeller.size(); ++i) {
        SCOPED_TRACE(i + 1);
        if (*tilfeller[i].rapport) {
            EXPECT_TRUE(b.HarGruppefeil(UT_Fmt(u"%d: %s", static_cast<int>(i + 1), tilfeller[i].rapport)));
        }
    }
    ASSERT_EQ(r.sekvenser.size(), 1u);
    const ZdiReplace* erstatt = Aksjon<ZdiReplace>(r.sekvenser[0]);
    ASSERT_NE(erstatt, nullptr);
    // The KLOTOIDE feature goes without geometry; the arc of five points keeps
    // 1, 3 and 5; three equal points make one point; the bool J is refused.
    EXPECT_EQ(Ider(erstatt), (std::vector<int64_t>{4, 5, 6, 7, 8, 9, 10}));
    std::map<int64_t, ZdiFeature*> f = EtterId(r.sett);
    EXPECT_EQ(f.at(6)->numSpatials(), 0);
    const auto* bue = dynamic_cast<const ZdiArc*>(static_cast<ZdiCurveSegment*>(f.at(7)->getSpatial(0))->getShape());
    ASSERT_NE(bue, nullptr);
    EXPECT_DOUBLE_EQ(bue->getMidPosition()->getX(), 2.0);
    EXPECT_DOUBLE_EQ(bue->getEndPosition()->getX(), 4.0);
    EXPECT_EQ(f.at(8)->getSpatial(0)->type_code(), ZdiSinglePoint::classCode);
    EXPECT_EQ(f.at(10)->numAttributes(), 0);
    EXPECT_TRUE(b.HarMelding(u"Feil: Ulovlig verdi i bool-egenskap. (Bare JA/NEI er lovlig): \"..AKTIV J\""));
}

// A surface is sent whole when a boundary curve changed, is checked for
// gaps between its boundary groups and for deleted groups it refers to.
TEST(Tilbake, FlatekontrollerFinnerGapOgSlettedeReferanser)
{
    Katalog k;
    Register reg;
    const std::u16string fil = SkrivZozo(
        k, "Flater.sos",
        {
            ".KURVE 1:\r\n..GAVLO-FLAGG E \"Arkiv\" F1 P11\r\n..OBJTYPE Alt\r\n..NØ\r\n0 0\r\n0 1000\r\n1000 1000",
            ".KURVE 2:\r\n..GAVLO-FLAGG H \"Arkiv\" P12\r\n..NØ\r\n1000 1001\r\n1000 0\r\n1 0",
            ".FLATE 3:\r\n..GAVLO-FLAGG V \"Arkiv\" F3 R33 B34\r\n..OBJTYPE Alt\r\n..REF :1 :2\r\n..NØ\r\n500 500",
            ".KURVE 4:\r\n..GAVLO-FLAGG S \"Arkiv\" F4 P14\r\n..OBJTYPE Alt\r\n..NØ\r\n0 2000\r\n0 3000\r\n1000 3000\r\n"
            "0 2000",
            ".FLATE 5:\r\n..GAVLO-FLAGG E \"Arkiv\" F5 R35 B36\r\n..OBJTYPE Alt\r\n..REF :4\r\n..NØ\r\n200 2500",
        });
    Base b;
    Resultat r;
    Oppdater(b, fil, reg.composed, nullptr, r);
    EXPECT_TRUE(r.feil);
    EXPECT_TRUE(b.HarGruppefeil(u"2: Feil mellom grupper: Gap mellom snr: 1 og snr: 2!"));
    EXPECT_TRUE(b.HarGruppefeil(u"2: Feil mellom start og slutt: Gap mellom snr: 1 og snr: 2!"));
    EXPECT_TRUE(b.HarMelding(u"(.FLATE 3:) Feil mellom grupper: Gap mellom snr: 1 og snr: 2!"));
    EXPECT_TRUE(b.HarGruppefeil(u"(.FLATE 5:) Ulovlig flate: Referert gruppe (.KURVE 4:) er slettet!"));
    // The unchanged surface of the changed curve goes as an indirect change.
    EXPECT_EQ(r.indirekte, 1);
    EXPECT_EQ(r.slettet, 1);
}

// A surface whose exterior and first island are geometry surfaces and whose
// second island is a boundary: each ring holds its place in the flag, so the
// boundary's id comes back on the second island and on no other ring.
TEST(Tilbake, GrensenesIderFolgerRingene)
{
    Katalog k;
    Register reg;
    auto* sendt = new ZdiGeodataSet(reg.composed, new ZdiCoordinateReferenceSystem(22));
    auto* laas = new ZdiFeature();
    laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, 7));
    sendt->addMetaObject(laas);
    ZdiSpatialPropertyType* flatetype = reg.g.at("Flate");
    auto rektangel = [&](int64_t id, long x0, long y0, long x1, long y1) {
        auto* g = new ZdiGeometrySurface(flatetype, nullptr,
                                         new ZdiRectangle(new ZdiPosition2D(ko(x0), ko(y0)), nullptr,
                                                          new ZdiPosition2D(ko(x1), ko(y1)), nullptr));
        g->setPersistentID(id);
        return g;
    };
    auto* flate = new ZdiComplexSurface(flatetype, nullptr, rektangel(2501, 0, 0, 10000, 10000));
    flate->setPersistentID(3501);
    flate->addInterior(rektangel(2511, 1000, 1000, 2000, 2000));
    auto* oy = new ZdiBoundary(flatetype, nullptr);
    oy->setPersistentID(2512);
    auto* linje = new ZdiPolyline();
    for (const auto& [x, y] : {std::pair{5000L, 5000L}, {6000L, 5000L}, {6000L, 6000L}, {5000L, 5000L}})
        linje->appendPosition(new ZdiPosition2D(ko(x), ko(y)));
    auto* kurve = new ZdiCurveSegment(reg.g.at("Kurve"), nullptr, linje);
    kurve->setPersistentID(1512);
    oy->appendCurve(new ZdiCurveDirection(false, kurve));
    flate->addInterior(oy);
    auto* f = new ZdiFeature(reg.alt);
    f->setPersistentID(501);
    f->addMetaObject(laas);
    f->addSpatial(flate);
    sendt->addComposite(f);

    Base b;
    Redigering x(b, k, *sendt);
    ASSERT_NE(x.f, nullptr);
    const Gruppe* g = MedToken(x.grupper, u"F501");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Flagg().ends_with(u" F501 R3501 B0 B0 B2512")) << Utf8(g->Flagg());
    Endre(b.t, *g);
    Resultat r;
    Lagre(b, x.f, x.fil, x.mottatt, r);
    std::map<int64_t, ZdiFeature*> kopi = EtterId(r.sett);
    ASSERT_TRUE(kopi.contains(501));
    const ZdiComplexSurface* ny = nullptr;
    for (int i = 0; i < kopi.at(501)->numSpatials(); ++i)
        if (auto* c = dynamic_cast<const ZdiComplexSurface*>(kopi.at(501)->getSpatial(static_cast<uint32_t>(i))))
            ny = c;
    ASSERT_NE(ny, nullptr);
    EXPECT_EQ(ny->getPersistentID(), 3501);
    ASSERT_EQ(ny->numInteriors(), 2);
    EXPECT_NE(ny->getExterior()->getPersistentID(), 2512);
    EXPECT_NE(ny->getInterior(0)->getPersistentID(), 2512);
    EXPECT_EQ(ny->getInterior(1)->getPersistentID(), 2512);
    FrigiSett(x.mottatt, true);
    FrigiSett(sendt, false);
}

// Every LOKALID of a file is unique and single: a repeated value names the
// first group each time; a value in other letters is another value.
TEST(Tilbake, LokalidSomGjentasRapporteres)
{
    Katalog k;
    auto gruppe = [](int snr, const std::string& ekstra) {
        return ".PUNKT " + std::to_string(snr) + ":\r\n..GAVLO-FLAGG V \"Arkiv\" F" + std::to_string(snr) +
               "\r\n..OBJTYPE Bygg\r\n..IDENT\r\n...LOKALID \"" + ekstra + "\"\r\n..NØ\r\n1 1";
    };
    const std::u16string fil = SkrivZozo(k, "Id.sos",
                                         {gruppe(1, "abc"), gruppe(2, "abc"), gruppe(3, "ABC"), gruppe(4, "abc"),
                                          gruppe(5, "def\"\r\n...LOKALID \"ghi")});
    Base b;
    FeatureMapper m(b.t);
    b.Koble(m);
    m.setFileName(fil);
    int16_t feil = 0;
    ASSERT_TRUE(m.openDataFile(&feil));
    m.checkUniqueLokalId();
    EXPECT_TRUE(m.errorFlag);
    EXPECT_EQ(b.gruppefeil, (std::vector<std::u16string>{u"2: Gruppe .PUNKT 2: har samme LOKALID som .PUNKT 1:",
                                                         u"4: Gruppe .PUNKT 4: har samme LOKALID som .PUNKT 1:",
                                                         u"5: Gruppe .PUNKT 5: har mer enn en LOKALID"}));
    EXPECT_TRUE(b.HarMelding(UT_Fmt(u"\"%s\"(2) : Gruppe .PUNKT 2: har samme LOKALID som .PUNKT 1:", fil)));
}

// A flag past 119 characters comes back whole: the surface, its boundaries
// and its point keep their 19-digit ids. (The letter is set as an editor that
// keeps the whole line would set it.)
TEST(Tilbake, LangeFlagglinjerGirIdeneTilbake)
{
    Katalog k;
    Register reg;
    ZdiGeodataSet* sendt = LagPorsjon(reg);
    GiStoreIder(EtterId(sendt).at(202));
    Base b;
    Redigering x(b, k, *sendt);
    ZdiGeodataSet* mottatt = x.mottatt;
    ASSERT_NE(x.f, nullptr);
    // The groups stay alive while the group found in them is used.
    const Gruppe* g = MedToken(x.grupper, u"F9000000000000000202");
    ASSERT_NE(g, nullptr);
    {
        const int16_t modus = b.t.LC_SetGavloModus(2);
        b.t.LC_RxGr(&g->bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        int16_t linje = 2;
        std::u16string flagg = b.t.LC_GetGP(u"..GAVLO-FLAGG", &linje, b.t.LC_AntGi());
        ASSERT_GT(flagg.size() + 14, 119u);
        flagg[0] = u'E';
        b.t.LC_PutGi(linje, u"..GAVLO-FLAGG " + flagg);
        b.t.LC_WxGr(LC_SKRIV_NAA);
        b.t.LC_SetGavloModus(modus);
    }
    Resultat r;
    Lagre(b, x.f, x.fil, mottatt, r);
    const int64_t id = 9000000000000000202LL;
    std::map<int64_t, ZdiFeature*> kopi = EtterId(r.sett);
    ASSERT_TRUE(kopi.contains(id));
    ForventLik(EtterId(mottatt).at(id), kopi.at(id));
    FrigiSett(mottatt, true);
    FrigiSett(sendt, false);
}

} // namespace gavlotest
