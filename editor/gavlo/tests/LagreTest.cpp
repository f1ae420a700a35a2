// The write-back of a fetched, edited extract against the loopback model
// server: the commit goes exactly once, with the portion that is really
// last, however the portions fall in the two passes; every way the
// write-back stops leaves nothing pending at the server and the extract
// writable. And the undo of an extract in each state that allows it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "GavloFlagg.h"
#include "GavloLagre.h"
#include "GavloOppgaver.h"
#include "GavloStatus.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "GavloUttrekkJobb.h"
#include "TilbakeHjelp.h"
#include "UttrekkListe.h"
#include "Uttrekksmappe.h"

namespace fs = std::filesystem;

#include "ProtobufZirk.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiCurve.h"

namespace {

using namespace gavlotest;

std::u16string Utf16Tall(int n)
{
    const std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// The peer locks by 32-bit keys.
constexpr int64_t kLagreNokkel = 12;

// A portion of three building points (501-503), a point whose code the
// client's checks refuse (504) and two paths of two curves each (601, 602),
// all locked under one key.
void LagreSkrivPorsjon(const Register& r, const fs::path& fil, int64_t nokkel)
{
    auto* crs = new ZdiCoordinateReferenceSystem(22);
    auto* sett = new ZdiGeodataSet(r.composed, crs);
    auto* laas = new ZdiFeature();
    laas->setPersistentID(5);
    laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<int32_t>(nokkel)));
    laas->addAttribute(new ZdiStringAttribute("UserName", nullptr, "ola"));
    laas->addAttribute(new ZdiIntegerAttribute("portioncount", nullptr, 1));
    sett->addMetaObject(laas);
    auto objekt = [&](ZdiFeatureType* type, int64_t id) {
        auto* f = new ZdiFeature(type);
        f->setPersistentID(id);
        f->addMetaObject(laas);
        sett->addComposite(f);
        return f;
    };
    for (int i = 1; i <= 3; ++i) {
        ZdiFeature* f = objekt(r.bygg, 500 + i);
        auto* p = new ZdiSinglePoint(r.g.at("Punkt"), nullptr, new ZdiPosition2D(100.0 * i, 50.0));
        p->setPersistentID(1500 + i);
        f->addSpatial(p);
        f->addAttribute(new ZdiStringAttribute("Navn", r.a.at("Navn"), "Hus " + std::to_string(i)));
    }
    {
        ZdiFeature* f = objekt(r.alt, 504);
        auto* p = new ZdiSinglePoint(r.g.at("Punkt"), nullptr, new ZdiPosition2D(400.0, 50.0));
        p->setPersistentID(1504);
        f->addSpatial(p);
        f->addAttribute(new ZdiCodeListAttribute("Kode", r.a.at("Kode"), "AB12"));
    }
    // Paths, which the update pass sends in its second round with the
    // surfaces.
    for (int i = 1; i <= 2; ++i) {
        const double x0 = 1000.0 * i;
        ZdiFeature* f = objekt(r.alt, 600 + i);
        auto* trase = new ZdiPath(r.g.at("Trase"), nullptr);
        trase->setPersistentID(3600 + i);
        int64_t id = 1600 + 10 * i;
        for (const auto& [fra, til] : {std::pair{0.0, 100.0}, {100.0, 300.0}}) {
            auto* linje = new ZdiPolyline();
            linje->appendPosition(new ZdiPosition2D(x0 + fra, 200.0 + fra));
            linje->appendPosition(new ZdiPosition2D(x0 + til, 200.0 + til / 2));
            auto* kurve = new ZdiCurveSegment(r.g.at("Kurve"), nullptr, linje);
            kurve->setPersistentID(++id);
            trase->appendCurve(new ZdiCurveDirection(false, kurve));
        }
        f->addSpatial(trase);
        f->addAttribute(new ZdiStringAttribute("Navn", r.a.at("Navn"), "Trase " + std::to_string(i)));
    }
    {
        ProtobufZirk::serialize_context ut{fil};
        ProtobufZirk::serialize(sett, ut);
    }
    FrigiSett(sett, false);
}

// Records the messages; raises the abort flag at the n-th update done
// ("OK" in the write-back "Base" column) when asked.
class LagreStatus final : public GavloStatusVisning {
public:
    void Rader(const std::vector<std::u16string>&) override {}
    void Celle(std::u16string_view, GavloKolonne k, std::u16string_view tekst) override
    {
        if (k == GavloKolonne::BaseUt && tekst == u"OK" && ++ok == avbrytVedOk)
            Gavlo_SettAvbrudd(true);
    }
    void TomHvis(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void Melding(std::u16string_view tekst) override
    {
        const std::lock_guard laas(m);
        meldinger.emplace_back(tekst);
    }
    void Ferdig(bool f) override { feilet = f; }
    void SisteporsjonPaagaar() override { ++siste; }
    bool Har(std::u16string_view del)
    {
        const std::lock_guard laas(m);
        for (const auto& t : meldinger)
            if (t.find(del) != std::u16string::npos)
                return true;
        return false;
    }
    std::mutex m;
    std::vector<std::u16string> meldinger;
    int feilet = -1;
    int siste = 0;
    std::atomic<int> ok{0};
    int avbrytVedOk = 0;
};

struct LagreFixtur : testing::Test {
    Katalog k;
    Register reg;
    std::unique_ptr<ModellTjener> tjener;
    std::shared_ptr<LagreStatus> status = std::make_shared<LagreStatus>();
    fs::path mappe;

    // A fetched extract of archive a (portions of `porsjon` groups) with
    // the groups of the tokens edited; extra lines go into the peer's script.
    void Start(int porsjon, const std::vector<std::u16string>& endre, const std::string& ekstra = "")
    {
        LagreSkrivPorsjon(reg, k.Sti("a1.bin"), kLagreNokkel);
        const std::string skript = "user ola hemmelig\n"
                                   "server portal PORTAL uuid-p\n"
                                   "server a ARCHIVE uuid-a\n"
                                   "stateful a\n"
                                   "tasks portal 7:Oppdrag[hemmelig/{archive:a}]\n"
                                   "facts a extent=-100000,-100000,100000,100000@22 resolution=0.01 saveunknown=1\n"
                                   "answer a 8822 kind 8822; file result geodata\n"
                                   "answer a 8822 portions 1 from " +
                                   k.Sti("a1.bin").string() + "; kind 8822; file result geodata\n" + ekstra;
        tjener = std::make_unique<ModellTjener>(skript);
        LoggPaaOppdrag(*tjener, k.Sti(""));
        if (HasFatalFailure())
            return;
        auto u = std::make_unique<cGavloUttrekk>();
        u->koordsysUttrekk = 22;
        u->koordsysSporring = 22;
        u->avgrensning = u"Alle data";
        ASSERT_EQ(StartZirkUttrekk(std::move(u), k.Sti(""), u"Ut1"), 1);
        mappe = k.Sti("Ut1");
        Base b;
        LC_FILADM* f = Aapne(b.t, (mappe / "a.SOS").u16string());
        ASSERT_NE(f, nullptr);
        // The portion size as the server would have announced it.
        const LC_BGR hode{f, 0};
        b.t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr);
        int16_t linje = 2;
        ASSERT_NE(b.t.LC_GetGP(u"..GAVLO-PORSJON", &linje, b.t.LC_AntGi()), nullptr);
        b.t.LC_PutGi(linje, u"..GAVLO-PORSJON " + Utf16Tall(porsjon));
        b.t.LC_WxGr(LC_SKRIV_NAA);
        const std::vector<Gruppe> grupper = Grupper(b.t, f);
        for (const std::u16string& token : endre) {
            const Gruppe* g = MedToken(grupper, token);
            ASSERT_NE(g, nullptr) << Utf8(token);
            Endre(b.t, *g);
        }
        b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        Gavlo_PubliserStatus(status);
    }

    UttrekkElement Element()
    {
        UttrekkElement e;
        e.mappe = mappe;
        EXPECT_TRUE(N_LesUttrekksfil(mappe, e.post));
        return e;
    }

    // The peer's records after it ended (logged off first).
    std::vector<std::string> Slutt()
    {
        LoggAvGavlo();
        return tjener->avslutt();
    }

    void TearDown() override
    {
        Gavlo_PubliserStatus(nullptr);
        Gavlo_SettAvbrudd(false);
        SlettAktivOppgave();
        FrigiOppgaveliste();
        AvsluttGavloCPP();
    }
};

int Antall(const std::vector<std::string>& poster, const std::string& del)
{
    int n = 0;
    for (const std::string& p : poster)
        n += p.find(del) != std::string::npos;
    return n;
}

struct LagreTilfelle {
    const char* navn;
    int porsjon;
    std::vector<std::u16string> endre;
    std::vector<std::string> ider;  // what the archive holds committed
    int portioner;                  // update portions at least
};

class LagreCommit : public LagreFixtur, public testing::WithParamInterface<LagreTilfelle> {};

} // namespace

TEST_P(LagreCommit, CommitEnGangMedSistePorsjon)
{
    const LagreTilfelle& t = GetParam();
    Start(t.porsjon, t.endre);
    UttrekkElement e = Element();
    EXPECT_EQ(N_LagreUttrekk(e), 1) << LesFil(mappe / "DBAINN.LOG");
    EXPECT_EQ(e.post.typeOgTilstand, 0x43);
    EXPECT_EQ(status->feilet, 0);
    EXPECT_EQ(status->siste, 1);
    const std::string logg = LesFil(mappe / "DBAINN.LOG");
    // Only the last portion the log names goes with the commit.
    const size_t commit = logg.find("Commit=true");
    ASSERT_NE(commit, std::string::npos) << logg;
    EXPECT_EQ(logg.find("Commit=", commit + 1), std::string::npos) << logg;
    EXPECT_NE(logg.find("Tilbakelagring ferdig"), std::string::npos) << logg;
    const auto poster = Slutt();
    const auto aksjoner = Poster(poster, "actions");
    ASSERT_FALSE(aksjoner.empty()) << Sammen(poster);
    EXPECT_EQ(Antall(aksjoner, "Commit"), 1) << Sammen(poster);
    EXPECT_NE(aksjoner.back().find("ExecuteAction(Commit)"), std::string::npos) << Sammen(poster);
    EXPECT_EQ(Antall(aksjoner, "Rollback"), 0) << Sammen(poster);
    // Every portion the log names reached the archive, then the commit.
    int sendt = 0;
    for (size_t p = logg.find("Sender porsjon"); p != std::string::npos; p = logg.find("Sender porsjon", p + 1))
        ++sendt;
    EXPECT_EQ(static_cast<int>(aksjoner.size()), sendt + 1) << logg << Sammen(poster);
    EXPECT_GE(sendt, t.portioner) << logg;
    const std::string tilstand = Sammen(Poster(poster, "state"));
    EXPECT_NE(tilstand.find(" pending= locks=\n"), std::string::npos) << Sammen(poster);
    for (const std::string& id : t.ider)
        EXPECT_NE(tilstand.find(id), std::string::npos) << id << "\n" << Sammen(poster);
}

INSTANTIATE_TEST_SUITE_P(
    Porsjoner, LagreCommit,
    testing::Values(LagreTilfelle{"Punkter", 1, {u"F501", u"F503"}, {"501", "503"}, 2},
                    LagreTilfelle{"Flater", 1, {u"F601", u"F602"}, {"601", "602"}, 2},
                    LagreTilfelle{"Begge", 1, {u"F501", u"F503", u"F602"}, {"501", "503", "602"}, 3},
                    LagreTilfelle{"BeggeToOgTo", 2, {u"F501", u"F502", u"F503", u"F601", u"F602"},
                                  {"501", "502", "503", "601", "602"}, 3},
                    LagreTilfelle{"EnPorsjon", 2000, {u"F501", u"F601"}, {"501", "601"}, 1}),
    [](const testing::TestParamInfo<LagreTilfelle>& i) { return std::string(i.param.navn); });

// ---- the ways a write-back stops ----

namespace {

struct LagreFeil {
    const char* navn;
    int porsjon;
    std::vector<std::u16string> endre;
    std::string ekstra;   // the peer's script
    int avbrytVedOk;      // cancel at the n-th update done (0: never)
    int tilbakestatus;    // what the record keeps
    bool noeSendt;        // whether any sequence reached the archive
};

class LagreStopp : public LagreFixtur, public testing::WithParamInterface<LagreFeil> {};

} // namespace

TEST_P(LagreStopp, IngentingVenterOgUttrekketKanLagresIgjen)
{
    const LagreFeil& t = GetParam();
    Start(t.porsjon, t.endre, t.ekstra);
    status->avbrytVedOk = t.avbrytVedOk;
    UttrekkElement e = Element();
    EXPECT_EQ(N_LagreUttrekk(e), t.tilbakestatus) << LesFil(mappe / "DBAINN.LOG");
    // Still writable: state 2, to be written back or undone later.
    EXPECT_EQ(e.post.typeOgTilstand, 0x42);
    EXPECT_EQ(UttrekkLagreNekt(e.post), 0);
    EXPECT_EQ(status->feilet, 1);
    const auto poster = Slutt();
    const auto aksjoner = Poster(poster, "actions");
    EXPECT_EQ(!aksjoner.empty(), t.noeSendt) << Sammen(poster);
    for (const std::string& a : aksjoner)
        EXPECT_EQ(a.find("accepted Unlock"), std::string::npos) << Sammen(poster);
    // Nothing committed, nothing pending, the lock kept.
    EXPECT_EQ(Sammen(Poster(poster, "state")),
              "state archive=a committed= pending= locks=" + std::to_string(kLagreNokkel) + "\n")
        << Sammen(poster);
}

INSTANTIATE_TEST_SUITE_P(
    Stopp, LagreStopp,
    testing::Values(
        // The client's checks refuse the check pass: nothing is sent.
        LagreFeil{"KontrollNekter", 1, {u"F501", u"F504"}, "", 0, 2, false},
        // The archive refuses the second update portion.
        LagreFeil{"PorsjonNektet", 1, {u"F501", u"F502", u"F503"}, "refuse a 2\n", 0, 2, true},
        // The user cancels after the first update portion.
        LagreFeil{"AvbruttMellomPorsjoner", 1, {u"F501", u"F502", u"F503"}, "", 1, 0, true},
        // The commit after the only portion is refused.
        LagreFeil{"CommitNektet", 2000, {u"F501", u"F601"}, "refuse a 2\n", 0, 2, true}),
    [](const testing::TestParamInfo<LagreFeil>& i) { return std::string(i.param.navn); });

// A write-back that shows no properties dialog (a macro's) goes on with the
// choices of the last one confirmed: undefined attributes stored, its
// comment in the archive's log.
TEST_F(LagreFixtur, UtenDialogBrukesDeHoldteValgene)
{
    Start(1, {u"F501", u"F502", u"F503"}, "refuse a 2\n");
    Gavlo_HoldLagreValg({});
    const GavloEgenskapsDialog forrige =
        Gavlo_SettEgenskapsDialog([](const fs::path&, const GavloUdefinerte&, GavloLagreValg& valg) {
            valg.lagreUdefinerte = true;
            valg.kommentar = u"Første runde";
            return true;
        });
    UttrekkElement e = Element();
    EXPECT_EQ(N_LagreUttrekk(e), 2) << LesFil(mappe / "DBAINN.LOG");
    Gavlo_SettEgenskapsDialog(forrige);
    e = Element();
    EXPECT_EQ(N_LagreUttrekk(e), 1) << LesFil(mappe / "DBAINN.LOG");
    const std::string logg = LesFil(mappe / "DBAINN.LOG");
    EXPECT_NE(logg.find("(KOVLA) Udefinerte egenskaper lagres."), std::string::npos) << logg;
    EXPECT_NE(logg.find("Kommentar til arkivets logg: \"Første runde\""), std::string::npos) << logg;
    Gavlo_HoldLagreValg({});
}

// The archive takes the commit but the serial-number map cannot replace the
// fetch's (a folder in its way): the user reads that, the extract is never to
// be sent again, and the new map waits beside the old until it can go in.
TEST_F(LagreFixtur, SerienummerfilSomIkkeKanErstattesVenter)
{
    Start(2000, {u"F501", u"F601"});
    const fs::path snr = mappe / "a.SNR";
    const fs::path venter = mappe / "a.SNR.tatt";
    ASSERT_TRUE(fs::remove(snr));
    ASSERT_TRUE(fs::create_directory(snr));
    { std::ofstream(snr / "sperre") << "x"; }
    UttrekkElement e = Element();
    EXPECT_EQ(N_LagreUttrekk(e), 4) << LesFil(mappe / "DBAINN.LOG");
    EXPECT_EQ(Gavlo_LagreMelding(4), 18);
    EXPECT_EQ(e.post.Tilstand(), 3);
    EXPECT_NE(UttrekkLagreNekt(e.post), 0);
    EXPECT_EQ(status->feilet, 1);
    EXPECT_NE(Gavlo_SisteAarsak().find(u"Serienummerfila"), std::u16string::npos);
    const std::string logg = LesFil(mappe / "DBAINN.LOG");
    EXPECT_EQ(logg.find("Tilbakelagring ferdig"), std::string::npos) << logg;
    EXPECT_NE(logg.find("Feil: Serienummerfila"), std::string::npos) << logg;
    const auto poster = Slutt();
    EXPECT_EQ(Antall(Poster(poster, "actions"), "ExecuteAction(Commit)"), 1) << Sammen(poster);
    const std::string ny = LesFil(venter);
    EXPECT_NE(ny.find("501 "), std::string::npos) << ny;
    EXPECT_FALSE(fs::exists(mappe / "a.SNR.ny"));

    // Still in the way: it keeps waiting, and says why.
    std::u16string hvorfor;
    EXPECT_NE(Gavlo_SettInnVentendeSnr(mappe, &hvorfor), 0);
    EXPECT_NE(hvorfor.find(u"a.SNR.tatt"), std::u16string::npos);
    EXPECT_EQ(LesFil(venter), ny);
    // Out of the way: the next open puts it in place.
    fs::remove_all(snr);
    EXPECT_EQ(Gavlo_SettInnVentendeSnr(mappe), 0);
    EXPECT_EQ(LesFil(snr), ny);
    EXPECT_FALSE(fs::exists(venter));
}

// ---- the undo of a fetched extract in each state that allows it ----

namespace {

class AngreTilstand : public LagreFixtur, public testing::WithParamInterface<int> {};

} // namespace

TEST_P(AngreTilstand, LaasenGisTilbake)
{
    Start(2000, {u"F501"});
    UttrekkElement e = Element();
    e.post.typeOgTilstand = 0x40 | GetParam();
    ASSERT_TRUE(N_SkrivUttrekksfil(mappe, e.post));
    ASSERT_EQ(UttrekkAngreNekt(e.post), 0);
    EXPECT_EQ(N_AngreUttrekk(e), 1) << LesFil(mappe / "DBAINN.LOG");
    cUttrekksfil lest;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, lest));
    EXPECT_EQ(lest.typeOgTilstand, 0x44);
    EXPECT_EQ(lest.tilbakestatus, 1);
    EXPECT_FALSE(lest.angredato.empty());
    const auto poster = Slutt();
    // The edit is never sent; the lock is given back.
    const auto aksjoner = Poster(poster, "actions");
    EXPECT_EQ(Sammen(aksjoner), "actions a accepted Unlock(key=" + std::to_string(kLagreNokkel) +
                                    ")\nactions a accepted ExecuteAction(Commit)\n");
    EXPECT_EQ(Sammen(Poster(poster, "state")), "state archive=a committed= pending= locks=\n") << Sammen(poster);
}

INSTANTIATE_TEST_SUITE_P(Tilstander, AngreTilstand, testing::Values(0, 2, 7));

// ---- undefined attributes of the changed groups ----

#include "CTirbo.h"
#include "GavloKontroll.h"

TEST_F(LagreFixtur, UdefinerteEgenskaperTelles)
{
    Start(2000, {});
    Base b;
    LC_FILADM* f = Aapne(b.t, (mappe / "a.SOS").u16string());
    ASSERT_NE(f, nullptr);
    const std::vector<Gruppe> grupper = Grupper(b.t, f);
    // 501 changed: a name in small letters (defined), an unknown attribute
    // twice in two spellings.
    {
        const Gruppe* g = MedToken(grupper, u"F501");
        ASSERT_NE(g, nullptr);
        const int16_t modus = b.t.LC_SetGavloModus(1);
        b.t.LC_RxGr(&g->bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        for (const char16_t* l : {u"..navn Hus", u"..UKJENT 1", u"..Ukjent 2"})
            b.t.LC_PutGi(b.t.LC_AppGiL(), l);
        b.t.LC_WxGr(LC_SKRIV_NAA);
        b.t.LC_SetGavloModus(modus);
    }
    b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    GavloUdefinerte tabell;
    std::FILE* logg = Gavlo_AapneLogg(mappe / "udef.LOG");
    CTirbo base;
    EXPECT_EQ(FinnUdefinerteEgenskaper(base, mappe, tabell, logg), 0);
    std::fclose(logg);
    EXPECT_EQ(tabell, (GavloUdefinerte{{u"A|BYGG|..UKJENT", 2}}));
    const std::string tekst = LesFil(mappe / "udef.LOG");
    EXPECT_NE(tekst.find(" *                    (KOVLA) A                    BYGG                 ..UKJENT                  2\r\n"),
              std::string::npos)
        << tekst;
}

// The message that ends a write-back: a failure the connection caused says
// that nothing went back without calling it a data error; the extract and
// the cause stand on lines of their own.
TEST(LagreMelding, TabellEtterStatusOgAarsak)
{
    const std::u16string brutt = u"Forbindelsen til modelltjeneren ble brutt.";
    const std::u16string ikkeNaas = u"Modelltjeneren kjører ikke eller kan ikke nås.";
    const std::u16string laast = u"Data er låst av en annen bruker.";
    const std::u16string utfall = u"Arkiv a: ikke lagret; tjeneren ruller tilbake det som var sendt.";
    const struct {
        int status;
        std::u16string aarsak;
        int melding;
        std::u16string tekst;
        std::u16string utfall = {};
    } tabell[] = {
        {1, u"", 15, u"\nUttrekk: Ut05"},
        {1, brutt, 15, u"\nUttrekk: Ut05"},
        {2, brutt, 14, u"\nUttrekk: Ut05\nÅrsak: " + brutt},
        // What each archive kept, after the cause.
        {2, brutt, 14, u"\nUttrekk: Ut05\nÅrsak: " + brutt + u"\n" + utfall, utfall},
        {2, ikkeNaas, 14, u"\nUttrekk: Ut05\nÅrsak: " + ikkeNaas},
        {2, laast, 16, u"\nUttrekk: Ut05\nÅrsak: " + laast},
        {2, u"", 16, u"\nUttrekk: Ut05"},
        {0, u"", 14, u"\nUttrekk: Ut05"},
        {3, u"", 17, u"\nUttrekk: Ut05"},
        {5, u"", 13, u"\nUttrekk: Ut05"},
    };
    for (const auto& t : tabell) {
        EXPECT_EQ(Gavlo_LagreMelding(t.status, t.aarsak), t.melding) << t.status;
        EXPECT_EQ(Gavlo_LagreMeldingstekst(u"Ut05", t.status, t.aarsak, t.utfall), t.tekst) << t.status;
    }
}
