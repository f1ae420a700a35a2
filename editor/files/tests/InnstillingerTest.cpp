// The three settings records over a private registry: each record's table
// against its readers and writer (defaults, the start-up and full read sets,
// every stored form), values of a wrong size, names in other case, the font
// rule, raw 8-bit texts, the start-up conditions of the program settings,
// and the hand-overs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "AppVerktoy.h"
#include "GP_Oppsett.h"
#include "HL_Logg.h"
#include "KovlaTestHjelp.h"
#include "Mottakere.h"
#include "RegStore.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"
#include "VisVariabler.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "cRegister.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kBruker = plat::RegRoot::CurrentUser;

class InnstillingerTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        auto& store = plat::RegStore::instance();
        store.reload();
        store.deleteKey(kBruker, u"Software\\Jorvang");
    }
    void TearDown() override
    {
        const fs::path fil = TestMappe() / "registry" / "user.reg";
        std::error_code ec;
        fs::permissions(fil, fs::perms::owner_read | fs::perms::owner_write, ec);
    }

    std::optional<plat::RegValue> lagret(std::u16string_view nokkel, std::u16string_view navn)
    {
        return reg.LesVerdi(kBruker, nokkel, navn);
    }
    void lagre(std::u16string_view nokkel, std::u16string_view navn, plat::RegValue v)
    {
        ASSERT_TRUE(plat::RegStore::instance().setValue(kBruker, reg.FullNokkel(nokkel), navn, v));
    }

    cRegister reg{u"Jorvang", u"ZozoSkimra", u"L"};
    BoksOpptak bokser;
};

// The address of the field an entry stands for.
template <class R>
const void* adresse(R& r, const FeltRef<R>& felt)
{
    return std::visit([&](auto f) -> const void* { return &f(r); }, felt);
}

// A value of the entry's form that no default has: the i-th entry's own.
plat::RegValue proveverdi(RegKode kode, size_t i)
{
    switch (kode) {
    case RegKode::B1: return TilRegVerdi(kode, int64_t(100 + i % 100));
    case RegKode::B2: return TilRegVerdi(kode, int64_t(-1000 - static_cast<int64_t>(i)));
    case RegKode::B4: return TilRegVerdi(kode, int64_t(-100000 - static_cast<int64_t>(i)));
    case RegKode::DWORD: return TilRegVerdi(kode, int64_t(0x40000000 + i));
    case RegKode::B8: return TilRegVerdi(kode, 1000.25 + static_cast<double>(i));
    case RegKode::SZ: return TilRegVerdi(kode, plat::fromUtf8("Verdi æøå " + std::to_string(i)));
    case RegKode::SZ8: return TilRegVerdi(kode, std::string("\xE6\xF8\xE5-") + std::to_string(i));
    case RegKode::B92: {
        cLogFont f;
        f.hoyde = -20 - static_cast<int32_t>(i);
        f.vekt = 700;
        f.skrift = u"Skrift " + plat::fromUtf8(std::to_string(i));
        return TilRegVerdi(kode, f);
    }
    }
    return plat::RegValue::binary({});
}

// Every entry of the table is stored with its own value; the reader runs;
// then each field holds the value of the last entry of the reader's set that
// names it, and every other field its default.
template <class R, class Les>
void sjekkLesesett(cRegister& reg, std::span<const cInnstilling<R>> tabell, uint8_t sett, Les les,
                   const std::set<std::u16string>& unntak = {})
{
    cRegisterBatch batch;
    for (size_t i = 0; i < tabell.size(); ++i)
        batch.Sett(tabell[i].nokkel, tabell[i].navn, proveverdi(tabell[i].kode, i));
    ASSERT_TRUE(reg.SkrivBatch(kBruker, batch, nullptr));

    R standard(&reg);
    R r(&reg);
    les(r);
    std::map<const void*, plat::RegValue> ventet;
    for (size_t i = 0; i < tabell.size(); ++i)
        if (tabell[i].sett & sett)
            ventet[adresse(r, tabell[i].felt)] = proveverdi(tabell[i].kode, i);
    for (size_t i = 0; i < tabell.size(); ++i) {
        const auto& e = tabell[i];
        if (unntak.count(e.navn))
            continue;
        const auto it = ventet.find(adresse(r, e.felt));
        const plat::RegValue har = TilRegVerdi(e.kode, HentFeltverdi(r, e.felt));
        if (it != ventet.end()) {
            EXPECT_EQ(har, it->second) << UT_TilUtf8(std::u16string(e.nokkel) + u" " + e.navn);
        } else {
            EXPECT_EQ(har, TilRegVerdi(e.kode, HentFeltverdi(standard, e.felt)))
                << "unread: " << UT_TilUtf8(std::u16string(e.nokkel) + u" " + e.navn);
        }
    }
}

// The writer stores exactly the entries of its set, each in its form.
template <class R>
void sjekkSkriver(cRegister& reg, std::span<const cInnstilling<R>> tabell, const R& r)
{
    for (const auto& e : tabell) {
        const auto v = reg.LesVerdi(kBruker, e.nokkel, e.navn);
        const std::string hva = UT_TilUtf8(std::u16string(e.nokkel) + u" " + e.navn);
        if (!(e.sett & I_SKRIV)) {
            EXPECT_FALSE(v) << hva;
            continue;
        }
        ASSERT_TRUE(v) << hva;
        EXPECT_EQ(*v, TilRegVerdi(e.kode, HentFeltverdi(r, e.felt))) << hva;
        const size_t bredde = RegKodeBredde(e.kode);
        if (bredde) {
            EXPECT_EQ(cRegister::LagredeBytes(*v).size(), bredde) << hva;
        }
    }
}

// Every field is of its form's type, every default of the field's type.
template <class R>
void sjekkTyper(std::span<const cInnstilling<R>> tabell)
{
    for (const auto& e : tabell) {
        const std::string hva = UT_TilUtf8(std::u16string(e.nokkel) + u" " + e.navn);
        std::visit(
            [&](auto f) {
                using T = std::decay_t<decltype(f(std::declval<R&>()))>;
                bool ok = false;
                switch (e.kode) {
                case RegKode::B1: ok = std::is_same_v<T, uint8_t>; break;
                case RegKode::B2: ok = std::is_same_v<T, int16_t>; break;
                case RegKode::B4: ok = std::is_same_v<T, int32_t>; break;
                case RegKode::DWORD: ok = std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>; break;
                case RegKode::B8: ok = std::is_same_v<T, double>; break;
                case RegKode::SZ: ok = std::is_same_v<T, std::u16string>; break;
                case RegKode::SZ8: ok = std::is_same_v<T, std::string>; break;
                case RegKode::B92: ok = std::is_same_v<T, cLogFont>; break;
                }
                EXPECT_TRUE(ok) << hva;
                std::visit(
                    [&](const auto& s) {
                        using S = std::decay_t<decltype(s)>;
                        bool passer = true;
                        if constexpr (std::is_same_v<S, int64_t>)
                            passer = std::is_integral_v<T>;
                        else if constexpr (std::is_same_v<S, double>)
                            passer = std::is_same_v<T, double>;
                        else if constexpr (std::is_same_v<S, std::u16string_view>)
                            passer = std::is_same_v<T, std::u16string>;
                        else if constexpr (std::is_same_v<S, std::string_view>)
                            passer = std::is_same_v<T, std::string>;
                        EXPECT_TRUE(passer) << hva;
                    },
                    e.standard);
            },
            e.felt);
    }
}

TEST_F(InnstillingerTest, TabelleneStemmerMedFeltene)
{
    sjekkTyper(cOppsett::Tabell());
    sjekkTyper(cParamDoc::Tabell());
    sjekkTyper(cParamView::Tabell());
    // The table of the document's settings and the status bar's property
    // with its name switch.
    EXPECT_EQ(cParamDoc::Tabell().size(), 177u + 2u);
    EXPECT_EQ(cParamView::Tabell().size(), 162u);
}

TEST_F(InnstillingerTest, Standardverdier)
{
    const cOppsett o(&reg);
    EXPECT_EQ(o.KatalogBdsMedAlias, u"*PROGRAM-KATALOG*/Bds");
    EXPECT_EQ(o.RvtrfDllFilnavn, u"RVT2LAN1_64");
    EXPECT_EQ(o.Arbeidskoordsys, 22);
    EXPECT_DOUBLE_EQ(o.Blinktid, 0.7);
    EXPECT_EQ(o.Knapp[4], u"Vis/Brukerknapp");
    EXPECT_EQ(o.ListUtvalg, u"! Utkommentert linje.\r\n!..GID\r\n!..STRENG\r\n!..OBJTYPE\r\n..");
    EXPECT_EQ(o.Lagringstid, u"3");
    EXPECT_EQ(o.Konfliktanalyse.MinOverlapp, 90);
    EXPECT_EQ(o.Backup.AntallKopier, 10);
    EXPECT_EQ(UT_TilPath(o.KatalogArbeid), fs::current_path());
    EXPECT_EQ(o.Matrikkellag.Merke[4], u"R");
    std::u16string logg;
    HL_HentLoggMappe(logg);
    EXPECT_EQ(o.KatalogLog, logg);

    const cParamDoc d(&reg);
    EXPECT_EQ(d.Font.skrift, u"Consolas");
    EXPECT_EQ(d.Font.pitchOgFamilie, 1);
    EXPECT_EQ(d.KpKantEgenskap, u"..OBJTYPE KartbladKant\r\n..OBJTYPE KartbladKantØK");
    EXPECT_EQ(d.Feilvisning.FargeUtenfor, 0xFF00FFu);
    EXPECT_EQ(d.Dato.size(), 8u);
    EXPECT_EQ(d.Grid.Omraade, u"Skjermområde");
    const cParamView v(&reg);
    EXPECT_EQ(v.Skriv.PrinterTittelFont.skrift, u"Arial");
    EXPECT_EQ(v.RasterUtskrift.Formatvalg, 55);
    EXPECT_EQ(v.Las.Punktvalg, -1);
    EXPECT_EQ(v.Raster.EgenskapZozoNavn, u"...BILDE-FIL");
}

TEST_F(InnstillingerTest, OppsettLesesettOgSkriver)
{
    // The full reader (the ignore count is cut to the 20 entries there are).
    sjekkLesesett<cOppsett>(reg, cOppsett::Tabell(), I_FORRIGE, [](cOppsett& o) { o.LesForrigeVerdier(); },
                            {u"AntOverseGi"});
    // The start-up read set of the table (the conditions and folder checks
    // of the start-up reader have their own tests).
    sjekkLesesett<cOppsett>(reg, cOppsett::Tabell(), I_OPPSTART,
                            [&](cOppsett& o) { LesTabell(o, reg, cOppsett::Tabell(), I_OPPSTART); });

    plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    cOppsett o(&reg);
    o.KatalogMko = u"/mine/makroer";
    o.Sammenligning.AntOverseGi = 2;
    o.Sammenligning.OverseGi = {u"..NØ", u"..KVALITET"};
    o.PaskoBruker = "\x01\xE6";
    std::u16string feil;
    ASSERT_TRUE(o.SkrivRegister(&feil)) << UT_TilUtf8(feil);
    sjekkSkriver(reg, cOppsett::Tabell(), o);
    EXPECT_EQ(lagret(u"\\Kontroll\\SammenlignZozofiler", u"OverseGi1"), plat::RegValue::string(u"..KVALITET"));
    EXPECT_FALSE(lagret(u"\\Kontroll\\SammenlignZozofiler", u"OverseGi2"));
    // The portal login goes by its own operation, as raw bytes.
    ASSERT_TRUE(o.SkrivPaskoInnlogging());
    EXPECT_EQ(lagret(u"\\Fil\\Pasko", u"Bruker"), plat::RegValue::bytes("\x01\xE6"));
    cOppsett lest(&reg);
    LesTabell(lest, reg, cOppsett::Tabell(), I_OPPSTART);
    EXPECT_EQ(lest.PaskoBruker, "\x01\xE6");
}

TEST_F(InnstillingerTest, ParamDocLesesettOgSkriver)
{
    // The start-up reader makes the font 9 points high on the screen.
    sjekkLesesett<cParamDoc>(reg, cParamDoc::Tabell(), I_OPPSTART, [](cParamDoc& d) { d.LesOppstart(96); },
                             {u"Font"});
    cParamDoc d(&reg);
    d.LesOppstart(144);
    EXPECT_EQ(d.Font.hoyde, -18);
    EXPECT_EQ(d.Font.skrift, u"Skrift 23");
    EXPECT_EQ(d.Font.vekt, 700);
    sjekkLesesett<cParamDoc>(reg, cParamDoc::Tabell(), I_FORRIGE, [](cParamDoc& d) { d.LesForrigeVerdier(); });

    plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    cParamDoc ny(&reg);
    ny.Redigering.Snapp = 1;
    ASSERT_TRUE(ny.SkrivRegister());
    sjekkSkriver(reg, cParamDoc::Tabell(), ny);
    // Both height keys hold the same values.
    EXPECT_EQ(lagret(u"\\3D\\KontrollHoyde", u"SokRadius"), lagret(u"\\3D\\OverforHoyde", u"SokRadius"));
}

TEST_F(InnstillingerTest, ParamViewLesesettOgSkriver)
{
    sjekkLesesett<cParamView>(reg, cParamView::Tabell(), I_OPPSTART, [](cParamView& v) { v.LesOppstart(96); });
    sjekkLesesett<cParamView>(reg, cParamView::Tabell(), I_FORRIGE, [](cParamView& v) { v.LesForrigeVerdier(); });

    plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    cParamView v(&reg);
    v.HentVindu({1, 2, 3, 4, 5, 6, 7, 8});
    v.RasterUtskrift.ReduserFra = 6;
    ASSERT_TRUE(v.SkrivRegister());
    sjekkSkriver(reg, cParamView::Tabell(), v);
    EXPECT_EQ(lagret(u"\\Fil\\SkrivRaster", u"AntBitsReduksjon"), lagret(u"\\Fil\\SkrivRaster", u"ReduserFra"));
    EXPECT_EQ(lagret(u"\\Fil\\Generell", u"VinduNhN"), TilRegVerdi(RegKode::B8, 8.0));
    // The title font: stored, it keeps its height; missing, 9 points.
    cParamView lest(&reg);
    lest.LesOppstart(192);
    EXPECT_EQ(lest.Skriv.PrinterTittelFont, v.Skriv.PrinterTittelFont);
    plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    cParamView tom(&reg);
    tom.LesOppstart(192);
    EXPECT_EQ(tom.Skriv.PrinterTittelFont.hoyde, -24);
    EXPECT_EQ(tom.Skriv.PrinterTittelFont.skrift, u"Arial");
}

// A value of another width than its form is not taken at all (a shorter one
// filled only the first bytes of the field before); it is logged.
TEST_F(InnstillingerTest, FeilStorrelseBrukesIkke)
{
    const fs::path loggfil = TestMappe() / "storrelse.log";
    ASSERT_TRUE(HL_Init(kIngenVindu, UT_FraPath(loggfil), u"w", u"Test", u"1"));
    struct Tilfelle {
        const char16_t* nokkel;
        const char16_t* navn;
        plat::RegValue verdi;
    };
    const Tilfelle tilfeller[] = {
        {u"\\KP\\Oppsett", u"Forflytningsfaktor", plat::RegValue::binary({9, 0})},          // B4 of 2
        {u"\\KP\\Oppsett", u"KPnr", plat::RegValue::binary({9, 0, 0, 0, 0})},               // B4 of 5
        {u"\\KP\\Xber", u"KPnr", plat::RegValue::binary({9, 0, 0, 0})},                     // B2 of 4
        {u"\\KP\\Oppsett", u"Toleranse", plat::RegValue::binary({0, 0, 0, 0})},            // B8 of 4
        {u"\\Flate\\Feilvisning", u"Farge1Feil", plat::RegValue::binary({1, 2})},           // DWORD of 2
        {u"\\Flate\\Grid", u"Område", plat::RegValue::binary({0x41, 0, 0x42})},            // odd text
        {u"\\Flate\\SlåSammen", u"Overse1", plat::RegValue::binary({0x41, 0, 0x42, 0})},   // no zero unit
        {u"\\Vis\\Oppsett", u"Font", plat::RegValue::binary(std::vector<uint8_t>(91, 1))}, // B92 of 91
    };
    for (const Tilfelle& t : tilfeller)
        lagre(t.nokkel, t.navn, t.verdi);
    lagre(u"\\Vis\\Oppsett", u"Kartserie", plat::RegValue::dword(7)); // a number value of 4 bytes: taken

    const cParamDoc standard(&reg);
    cParamDoc d(&reg);
    d.LesOppstart(96);
    d.LesForrigeVerdier();
    EXPECT_EQ(d.KpForflytningsfaktor, standard.KpForflytningsfaktor);
    EXPECT_EQ(d.KpKPnr, standard.KpKPnr);
    EXPECT_EQ(d.Kryssing.KPnr, standard.Kryssing.KPnr);
    EXPECT_EQ(d.KpToleranse, standard.KpToleranse);
    EXPECT_EQ(d.Feilvisning.FargeFeil[0], standard.Feilvisning.FargeFeil[0]);
    EXPECT_EQ(d.Grid.Omraade, standard.Grid.Omraade);
    EXPECT_EQ(d.SlaaSammen.Overse[0], standard.SlaaSammen.Overse[0]);
    EXPECT_EQ(d.Font.skrift, u"Consolas");
    EXPECT_EQ(d.Kartserie, 7);

    HL_LukkLogg();
    const std::string logg = LesFil(loggfil);
    for (const Tilfelle& t : tilfeller)
        EXPECT_NE(logg.find("\"" + UT_TilUtf8(t.navn) + "\" under \"" + UT_TilUtf8(t.nokkel) + "\""),
                  std::string::npos)
            << UT_TilUtf8(t.navn);
}

// Names compare without regard to case, æøå included; reading creates no
// keys.
TEST_F(InnstillingerTest, NavnUtenHensynTilStorrelseOgIngenNyeNokler)
{
    cOppsett o(&reg);
    cParamDoc d(&reg);
    cParamView v(&reg);
    o.LesForrigeVerdier();
    d.LesOppstart(96);
    d.LesForrigeVerdier();
    v.LesOppstart(96);
    v.LesForrigeVerdier();
    EXPECT_FALSE(plat::RegStore::instance().keyExists(kBruker, u"Software\\Jorvang"));
    EXPECT_FALSE(fs::exists(TestMappe() / "registry" / "user.reg") &&
                 LesFil(TestMappe() / "registry" / "user.reg").find("Jorvang") != std::string::npos);

    lagre(u"\\kp\\OPPSETT", u"HØYDETOLERANSE", TilRegVerdi(RegKode::B8, 0.125));
    lagre(u"\\KP\\SMÅPOLYGONSJEKK", u"søkeradiusdoble", TilRegVerdi(RegKode::B8, 2.5));
    lagre(u"\\KONTROLL\\KARTKONTROLLHØYDEKURVER", u"EGENSKAPMÅLT", plat::RegValue::string(u"..HØYDE"));
    d.LesForrigeVerdier();
    o.LesForrigeVerdier();
    EXPECT_DOUBLE_EQ(d.KpHoydeToleranse, 0.125);
    EXPECT_DOUBLE_EQ(d.Smaapolygon.SokeradiusDoble, 2.5);
    EXPECT_EQ(o.Kartkontroll[3].EgenskapMaalt, u"..HØYDE");
}

// The start-up reader's conditions: a layer shown at start, remembered
// highlight options and user buttons.
TEST_F(InnstillingerTest, OppstartensBetingelser)
{
    struct Tilfelle {
        int32_t oppstart, husk, vis, ventet;
    };
    const Tilfelle tilfeller[] = {{1, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 1, 1}, {0, 1, 0, 0}};
    const fs::path symboler = TestMappe() / "Bds";
    fs::create_directories(symboler);
    for (const Tilfelle& t : tilfeller) {
        plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
        lagre(u"\\Fil\\Oppsett", u"KatalogBdsMedAlias", plat::RegValue::string(UT_FraPath(symboler)));
        lagre(u"\\Vis\\Oppsett", u"MatrikkelOppstart", TilRegVerdi(RegKode::B4, int64_t(t.oppstart)));
        lagre(u"\\Vis\\Oppsett", u"MatrikkelHusk", TilRegVerdi(RegKode::B4, int64_t(t.husk)));
        lagre(u"\\Vis\\Oppsett", u"MatrikkelVis", TilRegVerdi(RegKode::B4, int64_t(t.vis)));
        lagre(u"\\Vis\\Oppsett", u"VbaseHusk", TilRegVerdi(RegKode::B4, int64_t(t.husk)));
        lagre(u"\\Vis\\Oppsett", u"VbaseVis", TilRegVerdi(RegKode::B4, int64_t(t.vis)));
        cOppsett o(&reg);
        ASSERT_EQ(o.LesRegister(), 1);
        EXPECT_EQ(o.MatrikkelVis, t.ventet) << t.oppstart << t.husk << t.vis;
        EXPECT_EQ(o.VbaseVis, t.husk ? t.vis : 0);
    }
    EXPECT_TRUE(bokser.Bokser().empty());

    lagre(u"\\Vis\\Oppsett", u"Blinktid", TilRegVerdi(RegKode::B8, 0.29));
    lagre(u"\\Vis\\Oppsett", u"ZoomMstk", TilRegVerdi(RegKode::B4, int64_t(2000)));
    lagre(u"\\Vis\\Brukerknapper2", u"Knapp2", plat::RegValue::string(u"Tegn/Pluss"));
    cOppsett glemt(&reg);
    glemt.LesRegister();
    EXPECT_DOUBLE_EQ(glemt.Blinktid, 0.7);
    EXPECT_EQ(glemt.ZoomMstk, 500);
    EXPECT_EQ(glemt.Knapp[1], u"Vis/Brukerknapp");
    // LesForrige reads them without condition.
    glemt.LesForrigeVerdier();
    EXPECT_DOUBLE_EQ(glemt.Blinktid, 0.29);
    EXPECT_EQ(glemt.Knapp[1], u"Tegn/Pluss");

    lagre(u"\\Vis\\Oppsett", u"HuskUtheving", TilRegVerdi(RegKode::B4, int64_t(1)));
    lagre(u"\\Vis\\Brukerknapper2", u"KnappVarig", TilRegVerdi(RegKode::B4, int64_t(1)));
    cOppsett husket(&reg);
    husket.LesRegister();
    EXPECT_DOUBLE_EQ(husket.Blinktid, 0.29);
    EXPECT_EQ(husket.ZoomMstk, 2000);
    EXPECT_EQ(husket.Knapp[1], u"Tegn/Pluss");
}

// A missing symbol folder is offered to be made; an empty working folder
// fails its check and is named.
TEST_F(InnstillingerTest, KatalogsjekkTilbyrNyKatalog)
{
    const fs::path mangler = TestMappe() / "nye-symboler";
    std::error_code ec;
    fs::remove_all(mangler, ec);
    lagre(u"\\Fil\\Oppsett", u"KatalogBdsMedAlias", plat::RegValue::string(UT_FraPath(mangler)));
    cOppsett o(&reg);
    o.LesRegister();
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Katalogen \"" + UT_FraPath(mangler) + u"\" finnes ikke, vil du lage ny ?");
    EXPECT_TRUE(fs::is_directory(mangler)); // the box said yes
    EXPECT_TRUE(o.FeiledeKataloger().empty());

    std::u16string tom;
    EXPECT_EQ(o.SjekkKatalog(tom, 4), 0);
    EXPECT_EQ(o.SjekkKatalog(tom, 0), 1);
    std::u16string fil = UT_FraPath(TestMappe() / "nye-symboler" / "a" / "b");
    EXPECT_EQ(o.SjekkKatalog(fil, 0), 0); // one level only
    ASSERT_EQ(bokser.Bokser().size(), 3u);
    EXPECT_EQ(bokser.Bokser()[2].tekst, u"Klarte ikke å lage katalogen \"" + fil + u"\"");

    // A folder that cannot be made is named for the start, which opens the
    // settings dialog; the record shows no box of its own about it.
    lagre(u"\\Fil\\Oppsett", u"KatalogMko", plat::RegValue::string(fil));
    cOppsett feil(&reg);
    feil.LesRegister();
    EXPECT_EQ(feil.FeiledeKataloger(), std::vector<std::u16string>{fil});
    ASSERT_EQ(bokser.Bokser().size(), 5u);
    EXPECT_EQ(bokser.Bokser()[4].tekst, u"Klarte ikke å lage katalogen \"" + fil + u"\"");
}

TEST_F(InnstillingerTest, OverforingerTilModulene)
{
    struct Blink {
        double sekunder;
        int16_t hundredeler;
    };
    for (const Blink b : {Blink{0.7, 70}, Blink{0.705, 70}, Blink{0.29, 28}, Blink{-1.0, 0}, Blink{1e9, 32767},
                          Blink{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        cOppsett o(&reg);
        o.Blinktid = b.sekunder;
        o.ZoomMstk = 750;
        EXPECT_EQ(o.AktiverVisning(), 750);
        EXPECT_EQ(UthevingVariabler().Hent().Blinktid, b.hundredeler) << b.sekunder;
    }

    // A stored ignore count of 25: 20 entries read, handed over, written.
    lagre(u"\\Kontroll\\SammenlignZozofiler", u"AntOverseGi", TilRegVerdi(RegKode::B2, int64_t(25)));
    for (int i = 0; i < 25; ++i)
        lagre(u"\\Kontroll\\SammenlignZozofiler", plat::fromUtf8("OverseGi" + std::to_string(i)),
              plat::RegValue::string(plat::fromUtf8("..NAVN" + std::to_string(i))));
    cOppsett o(&reg);
    ASSERT_EQ(o.LesForrige(), 1);
    EXPECT_EQ(o.Sammenligning.AntOverseGi, 20);
    EXPECT_EQ(o.Sammenligning.OverseGi[19], u"..NAVN19");
    cSammenligningsvalg m = Sammenligningsvalg().Hent();
    EXPECT_EQ(m.AntOverseGi, 20);
    EXPECT_EQ(m.OverseGi[19], u"..NAVN19");
    EXPECT_DOUBLE_EQ(m.ToleranseTiendel, o.Sammenligning.Toleranse * 0.1);
    // A smaller count empties the slots beyond it, both ways.
    o.Sammenligning.AntOverseGi = 1;
    o.AktiverSammenligning();
    m = Sammenligningsvalg().Hent();
    EXPECT_EQ(m.AntOverseGi, 1);
    EXPECT_TRUE(m.OverseGi[1].empty());
    Sammenligningsvalg().Endre([](cSammenligningsvalg& v) {
        v.AntOverseGi = 0;
        v.Flagg[10] = 1;
    });
    o.HentSammenligning();
    EXPECT_EQ(o.Sammenligning.AntOverseGi, 0);
    EXPECT_TRUE(o.Sammenligning.OverseGi[0].empty());
    EXPECT_EQ(o.Sammenligning.BrukAvGiLin, 1);

    // Folders: the symbol folder with its placeholder expanded.
    o.KatalogBdsMedAlias = u"*PROGRAM-KATALOG*/Bds";
    o.AktiverKataloger();
    EXPECT_EQ(HentAppKataloger().symboler, HentProgramkatalog() + u"/Bds");
    EXPECT_EQ(Pekevalg().Hent().PekPassiv, 1);

    // The document settings: clamps, cuts, the node points.
    cParamDoc d(&reg);
    d.Konsistens.AntallLovlig = 1;
    d.Redigering.GIVerdi = std::u16string(30, u'x');
    d.KpToleranse = 0.5;
    d.VisGruppeNr = u" 42";
    d.VisGruppeType = -1;
    d.AktiverAlle();
    EXPECT_EQ(Konsistensvalg().Hent().AntallLovlig, 2);
    EXPECT_EQ(d.Konsistens.AntallLovlig, 1);
    d.Konsistens.AntallLovlig = 30;
    d.AktiverKonsistens();
    EXPECT_EQ(Konsistensvalg().Hent().AntallLovlig, 25);
    EXPECT_EQ(Redigeringsvalg().Hent().GIVerdi.size(), 19u);
    EXPECT_DOUBLE_EQ(GP_Oppsett().toleranse, 0.5);
    EXPECT_DOUBLE_EQ(GP_Oppsett().toleranseKvadrat, 0.25);
    EXPECT_EQ(GP_Oppsett().kopiEgenskaper.size(), 13u);
    EXPECT_EQ(VisningVariabler().Hent().VisGruppeNr, 42);
    EXPECT_EQ(VisningVariabler().Hent().LinkEgenskap, u"..LINK");

    // The view settings into the print and display settings; the view's
    // scale is the one the zoom scale also sets, the later wins.
    cParamView v(&reg);
    v.Skriv.Ramme = 0;
    v.Tegnforklaring.Mstk = 2500;
    v.KlikkzoomFaktor = 8;
    v.TastMaalestokk = 1234;
    v.PolygonNavn = std::u16string(60, u'n');
    v.AktiverAlle();
    EXPECT_FALSE(UtskriftVariabler().Hent().Ramme);
    EXPECT_DOUBLE_EQ(UtskriftVariabler().Hent().TfMstk, 2500);
    EXPECT_EQ(VisningVariabler().Hent().KlikkzoomFaktor, 8);
    // The polygon's attribute name is handed on whole.
    EXPECT_EQ(VisningVariabler().Hent().RegionNavn, std::u16string(60, u'n'));
    EXPECT_EQ(UthevingVariabler().Hent().ZoomMstk, 1234);
}

// A settings file made read-only: the writer fails as a whole and says why.
TEST_F(InnstillingerTest, SkrivefeilMeldes)
{
    cOppsett o(&reg);
    ASSERT_TRUE(o.SkrivRegister());
    const fs::path fil = TestMappe() / "registry" / "user.reg";
    fs::permissions(fil, fs::perms::owner_read);
    o.ZoomMstk = 999;
    std::u16string feil;
    EXPECT_FALSE(o.SkrivRegister(&feil));
    EXPECT_FALSE(feil.empty());
    EXPECT_EQ(lagret(u"\\Vis\\Oppsett", u"ZoomMstk"), TilRegVerdi(RegKode::B4, int64_t(500)));
    EXPECT_TRUE(bokser.Bokser().empty());
}

} // namespace
