// Prints of a generated base into PDF files, checked with poppler-utils:
// the page size, the title and corner coordinates as text, a 100 m line at
// 1:1000 measured as 100 mm at 300 dpi, the scale bar's length, an AND fill
// over a line, an aborted print, the temporary name, the legend layer; and
// the print area commands.
#include <gtest/gtest.h>

#include <numbers>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Folders.h"
#include "HL_Status.h"
#include "LC_Typer.h"
#include "Pekeverktoy.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "Tegnforklaringsoppsett.h"
#include "Utf.h"
#include "Utskrift.h"
#include "VisVariabler.h"

namespace fs = std::filesystem;

namespace {

// The test's own folder, removed when the program ends.
struct UtMappe {
    fs::path sti = fs::temp_directory_path() / ("kovla-utskrift-" + std::to_string(::getpid()));
    UtMappe() { fs::create_directories(sti); }
    ~UtMappe()
    {
        std::error_code ec;
        fs::remove_all(sti, ec);
    }
};

const fs::path& utMappe()
{
    static const UtMappe m;
    return m.sti;
}

std::u16string U16(const fs::path& p)
{
    return p.u16string();
}

fs::path utSkriv(const std::string& navn, const std::string& innhold)
{
    const fs::path p = utMappe() / navn;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << innhold;
    return p;
}

std::string no(double a, double n)
{
    return std::to_string(static_cast<long>(n * 100)) + " " + std::to_string(static_cast<long>(a * 100)) + "\n";
}

std::string hode()
{
    return ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
           "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 150\n";
}

const char* kUtRegler = ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..PRIORITET 0\n..BRUK-REGEL Veg\n"
                        ".GRUPPE-UTVALG Dekke\n..VELG ..OBJTYPE = Dekke\n..PRIORITET 1\n..BRUK-REGEL Dekke\n"
                        ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 0 0 0\n...STREK-BREDDE 0.5\n"
                        ".DEF-TEGNEREGEL Dekke\n..TEGN-FLATE\n...FARGE-RGB 255 255 0\n...TRANSPARENT 1\n";

bool harPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

std::string kjor(const QString& program, const QStringList& argumenter)
{
    QProcess p;
    p.start(program, argumenter);
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString();
}

// A grey picture (P5) of pdftoppm.
struct Pgm {
    int b = 0, h = 0;
    std::vector<uint8_t> p;
    bool mork(int x, int y) const { return p[static_cast<size_t>(y) * b + x] < 128; }
    // The longest run of dark pixels on the rows; its row.
    int lengsteLop(int y0, int y1, int* rad = nullptr, int maks = 1 << 30) const
    {
        int best = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
            int lop = 0;
            for (int x = 0; x <= b; ++x) {
                if (x < b && mork(x, y)) {
                    ++lop;
                    continue;
                }
                if (lop > best && lop <= maks) {
                    best = lop;
                    if (rad)
                        *rad = y;
                }
                lop = 0;
            }
        }
        return best;
    }
};

Pgm lesPgm(const fs::path& fil)
{
    Pgm g;
    std::ifstream inn(fil, std::ios::binary);
    std::string magi;
    int maks = 0;
    inn >> magi >> g.b >> g.h >> maks;
    inn.get();
    g.p.resize(static_cast<size_t>(g.b) * g.h);
    inn.read(reinterpret_cast<char*>(g.p.data()), static_cast<std::streamsize>(g.p.size()));
    return g;
}

Pgm rasteriser(const fs::path& pdf)
{
    const fs::path prefiks = pdf.parent_path() / (pdf.stem().string() + "-side");
    kjor(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                      QString::fromStdString(pdf.string()), QString::fromStdString(prefiks.string())});
    return lesPgm(prefiks.string() + "-1.pgm");
}

// The base: a 100 m line at north 150 from east 25 to 125, and an area (an
// AND fill) over the line's middle, drawn after it.
struct Base {
    CLagAdmin admin;
    LagPeker lag;
    explicit Base(bool medFlate = false)
    {
        std::string s = hode() + ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + no(25, 150) + no(125, 150);
        if (medFlate)
            s += ".KURVE 2:\n..OBJTYPE Grense\n..NØ\n" + no(60, 130) + no(90, 130) + no(90, 170) + no(60, 170) +
                 no(60, 130) + ".FLATE 3:\n..OBJTYPE Dekke\n..REF :2\n..NØ\n" + no(75, 140);
        const fs::path sos = utSkriv(medFlate ? "flate.sos" : "linje.sos", s + ".SLUTT\n");
        lag = admin.NyttLag(LT_DATA, u"Kart");
        int16_t status = 0;
        LC_FILADM* fil = nullptr;
        EXPECT_TRUE(lag->Base().LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status));
        EXPECT_TRUE(lag->ByttKommandofil(U16(utSkriv("regler.kom", kUtRegler))));
        cLagTegneoppsett a, p;
        lag->HentTegneoppsett(a, p);
        a.MedKom = true;
        a.TegnData = true;
        lag->SettTegneoppsettAktive(a);
    }
};

// 1:1000, the window 150 x 200 m, its lower left corner 30 / 50 mm from the
// paper's; text as text, frame off (so the bar can be measured), title and
// corner coordinates on, scale bar and north arrow on.
void standardUtskrift(const fs::path& fil)
{
    const std::array<double, 8> k = {0, 200, 150, 200, 150, 0, 0, 0};
    SettUtskriftsomraade(k, k, 4);
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) {
        u.Mstk = 1000;
        u.ForskyvA = 30;
        u.ForskyvN = 50;
        u.JustAust = u.JustNord = 100;
        u.Ramme = false;
        u.HjKoord = true;
        u.HjKoordHoyde = 3;
        u.Tittel = true;
        u.Titteltekst = u"Testkart";
        u.TittelHoyde = 6;
        u.BokstaverSomFlater = 0;
        u.Tegnforklaring = 0;
        u.PlotteFilNavn = U16(fil);
    });
    VisningVariabler().Endre([](cVisningVariabler& v) {
        v.MstkLinjal = 1;
        v.Nordpil = 1;
    });
}

Skriveroppsett pdfA4()
{
    Skriveroppsett s;
    s.printer.clear();
    s.form = u"A4";
    return s;
}

constexpr double kPikselPerMm = 300 / 25.4;

} // namespace

TEST(UtskriftPdf, SideTekstLinjeOgMaalestokk)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    Base b;
    const fs::path pdf = utMappe() / "kart.pdf";
    standardUtskrift(pdf);
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    ASSERT_TRUE(fs::exists(pdf));

    const std::string info = kjor(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    EXPECT_NE(info.find("Page size:       595"), std::string::npos) << info;
    EXPECT_NE(info.find("pts (A4)"), std::string::npos) << info;
    const std::string tekst = kjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()),
                                                                  QStringLiteral("-")});
    EXPECT_NE(tekst.find("Testkart"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("200"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("150"), std::string::npos) << tekst;

    const Pgm g = rasteriser(pdf);
    ASSERT_EQ(g.b, 2480);
    ASSERT_NEAR(g.h, 3508, 1);
    // The line: 97 mm from the top of the paper, 100 mm long (its round ends
    // add its width, measured across it).
    int rad = 0;
    const int lop = g.lengsteLop(int(90 * kPikselPerMm), int(104 * kPikselPerMm), &rad);
    int tykkelse = 0;
    const int midt = int(105 * kPikselPerMm);
    for (int y = rad - 20; y < rad + 20; ++y)
        tykkelse += g.mork(midt, y) ? 1 : 0;
    EXPECT_NEAR(rad / kPikselPerMm, 97.0, 1.0);
    EXPECT_NEAR((lop - tykkelse) / kPikselPerMm, 100.0, 0.5) << lop << " " << tykkelse;
    // The scale bar: 20 m at 1:1000 is a 20 mm bar 5 mm above the window's
    // lower edge (247 mm from the top).
    const int bar = g.lengsteLop(int(238 * kPikselPerMm), int(246 * kPikselPerMm), nullptr, int(40 * kPikselPerMm));
    EXPECT_NEAR(bar / kPikselPerMm, 20.0, 0.6);
    // The print scale stays.
    EXPECT_EQ(UtskriftVariabler().Hent().Mstk, 1000);
}

namespace {

// A web layer's part that cannot fetch its view: it says why, as the web
// layers do, and draws nothing.
struct UtenBilde : cWebLagDel {
    int kall = 0;
    bool HentOgTegn(cDatalag&, cTegneregler&, const cLagTegneoppdrag& o, const std::function<bool()>&,
                    const std::function<bool()>&) override
    {
        ++kall;
        if (o.mangler)
            o.mangler(u"kartbildet ble ikke hentet.");
        return true;
    }
    void LagSlettes(cDatalag&) override {}
};

} // namespace

// A layer that is not on the page never gives a print reported as done and
// OK: the file is written, the print says which layer it lacks and why (in
// the status bar and the log) and comes back as incomplete.
TEST(UtskriftPdf, LagSomIkkeKommerMedGirIkkeOk)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    // The status bar's fields are kept (no bar shows them here).
    HL_SettStatuslinjeKlar(true);
    struct Slutt {
        ~Slutt() { HL_SettStatuslinjeKlar(false); }
    } slutt;
    Base b;
    const LagPeker web = b.admin.NyttLag(LT_WMS, u"Kart over");
    auto del = std::make_shared<UtenBilde>();
    web->SettWebDel(del);
    const fs::path pdf = utMappe() / "uten-weblag.pdf";
    standardUtskrift(pdf);
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ufullstendig);
    EXPECT_EQ(del->kall, 1);
    EXPECT_TRUE(fs::exists(pdf));
    const std::u16string status = HL_HentStatusfelt(2).tekst;
    EXPECT_EQ(status, u"Utskrift ferdig, men uten Kart over: kartbildet ble ikke hentet.")
        << plat::toUtf8(status);
    // The same print without the layer is done and OK.
    ASSERT_TRUE(b.admin.SlettLag(web.get()));
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Utskrift ferdig - OK.");
}

// What a print was asked for and leaves out is never reported as done and
// OK: a title that hangs off the sheet, a scale bar too short to draw at
// 1:50, a grid too dense for the print's scale, a north arrow with no room
// in a small map, each named with why (in the order drawn: the map, the
// layers, then the additions); what comes onto the sheet in part only (a
// long title, a map shifted off the sheet's edge) is named as not whole
// ("ikke hele"), what comes onto it not at all as without ("uten"); with
// all of it on the sheet the print is OK.
TEST(UtskriftPdf, DetSomUtelatesNevnes)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    HL_SettStatuslinjeKlar(true);
    struct Slutt {
        ~Slutt() { HL_SettStatuslinjeKlar(false); }
    } slutt;
    Base b;
    const auto rutenett = [&](double avstand) {
        const LagPeker r = b.admin.NyttLag(LT_RUTENETT, u"Rutenett");
        cRutenettDef d;
        d.AvstandOst = d.AvstandNord = d.LengdeOst = d.LengdeNord = avstand;
        r->SettRutenett(d);
    };
    const auto utenRutenett = [&] {
        for (const LagPeker& l : b.admin.AlleLag())
            if (l->Type() == LT_RUTENETT)
                b.admin.SlettLag(l.get());
    };
    struct Tilfelle {
        const char* navn;
        std::function<void(cUtskriftVariabler&)> sett;
        double rutenett; // spacing of a grid layer, 0 none
        std::u16string status;
    };
    const Tilfelle tilfeller[] = {
        {"alt paa arket", [](cUtskriftVariabler&) {}, 10, u"Utskrift ferdig - OK."},
        {"tittel under arket",
         [](cUtskriftVariabler& u) {
             u.ForskyvN = 3;
             u.HjKoord = false;
         },
         0, u"Utskrift ferdig, men uten Tittel: ligger utenfor arket."},
        {"lang tittel",
         [](cUtskriftVariabler& u) {
             u.Titteltekst = std::u16string(130, u'M');
             u.TittelHoyde = 8;
         },
         0, u"Utskrift ferdig, men ikke hele Tittel: kommer ikke helt med på arket."},
        {"kartet forskjøvet mot høyre",
         [](cUtskriftVariabler& u) { u.ForskyvA = 150; },
         0,
         u"Utskrift ferdig, men ikke hele Utskriftsområde: kommer ikke helt med på arket; "
         u"uten Målestokklinjal: ligger utenfor arket; Nordpil: ligger utenfor arket; "
         u"ikke hele Hjørnekoordinater: kommer ikke helt med på arket."},
        {"dreid kart forskjøvet mot høyre med innpassmerker",
         [](cUtskriftVariabler& u) {
             // The window turned 30 degrees about its centre, as a turned
             // view's screen window is; its fit marks named as the dialog
             // names them.
             const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
             std::array<double, 8> k = {0, 200, 150, 200, 150, 0, 0, 0};
             for (size_t i = 0; i < 8; i += 2) {
                 const double e = k[i] - 75, n = k[i + 1] - 100;
                 k[i] = 75 + e * c - n * s;
                 k[i + 1] = 100 + e * s + n * c;
             }
             u.PrintVindu = u.PrintKlipp = k;
             u.ForskyvA = 150;
             u.Innpass = true;
         },
         0,
         u"Utskrift ferdig, men ikke hele Utskriftsområde: kommer ikke helt med på arket; "
         u"uten Målestokklinjal: ligger utenfor arket; Nordpil: ligger utenfor arket; "
         u"ikke hele Innpassmerker: kommer ikke helt med på arket; Hjørnekoordinater: kommer ikke helt med på arket."},
        {"lite kart",
         [](cUtskriftVariabler& u) {
             // 20 x 12 m: 20 x 12 mm at 1:1000, too low for the arrow.
             u.PrintVindu = u.PrintKlipp = {0, 12, 20, 12, 20, 0, 0, 0};
         },
         0, u"Utskrift ferdig, men uten Nordpil: får ikke plass i kartet."},
        {"linjal ved 1:50",
         [](cUtskriftVariabler& u) {
             // 5 x 5 m: 100 x 100 mm at 1:50.
             u.PrintVindu = u.PrintKlipp = {0, 5, 5, 5, 5, 0, 0, 0};
             u.Mstk = 50;
         },
         0, u"Utskrift ferdig, men uten Målestokklinjal: blir for kort i denne målestokken."},
        {"for tett rutenett og tittel under arket",
         [](cUtskriftVariabler& u) {
             u.ForskyvN = 3;
             u.HjKoord = false;
         },
         0.5,
         u"Utskrift ferdig, men uten Rutenett: rutenettet blir for tett i denne målestokken; "
         u"Tittel: ligger utenfor arket."},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path pdf = utMappe() / (std::string("utelatt-") + t.navn + ".pdf");
        standardUtskrift(pdf);
        UtskriftVariabler().Endre(t.sett);
        if (t.rutenett > 0)
            rutenett(t.rutenett);
        const UtskriftResultat r = SkrivUt(b.admin, pdfA4(), {});
        utenRutenett();
        EXPECT_EQ(r, t.status == u"Utskrift ferdig - OK." ? UtskriftResultat::Ferdig : UtskriftResultat::Ufullstendig);
        EXPECT_TRUE(fs::exists(pdf));
        const std::u16string status = HL_HentStatusfelt(2).tekst;
        EXPECT_EQ(status, t.status) << plat::toUtf8(status);
    }
}

TEST(UtskriftPdf, OgFyllOverLinjeLarLinjenSynes)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    Base b(true);
    ASSERT_TRUE(b.lag->BrukerRasteroperasjoner());
    const fs::path pdf = utMappe() / "og.pdf";
    standardUtskrift(pdf);
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    const Pgm g = rasteriser(pdf);
    // The line at 97 mm from the top runs through the area (east 60-90 m:
    // 90-120 mm from the left) and stays dark there.
    const int y = int(97 * kPikselPerMm);
    int mork = 0, lys = 0;
    for (int x = int(95 * kPikselPerMm); x < int(115 * kPikselPerMm); ++x) {
        bool d = false;
        for (int dy = -4; dy <= 4; ++dy)
            d = d || g.mork(x, y + dy);
        (d ? mork : lys)++;
    }
    EXPECT_EQ(lys, 0);
    // The area is filled (yellow is light grey here, not white).
    EXPECT_LT(g.p[static_cast<size_t>(int(90 * kPikselPerMm)) * g.b + int(105 * kPikselPerMm)], 250);
}

// A folder of its own with an old "kart.pdf" in it.
fs::path gammelPdf(const std::string& mappenavn)
{
    const fs::path mappe = utMappe() / mappenavn;
    fs::create_directories(mappe);
    std::ofstream(mappe / "kart.pdf") << "gammel";
    return mappe / "kart.pdf";
}

int antallFiler(const fs::path& mappe)
{
    int n = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(mappe))
        ++n;
    return n;
}

std::string start(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    std::string s(6, '\0');
    inn.read(s.data(), 6);
    s.resize(static_cast<size_t>(inn.gcount()));
    return s;
}

TEST(UtskriftPdf, TilFilViaMidlertidigNavn)
{
    Meldinger m;
    Base b;
    // Aborted: the old file stays, no partial file beside it, the switches
    // and the screen's layer picture as they were.
    const fs::path pdf = gammelPdf("avbrudd");
    standardUtskrift(pdf);
    const cUtskriftVariabler foer = UtskriftVariabler().Hent();
    const QImage bildeFoer = b.lag->Bilde();
    int kall = 0;
    EXPECT_EQ(SkrivUt(b.admin, pdfA4(), [&] { return ++kall > 3; }), UtskriftResultat::Avbrutt);
    EXPECT_EQ(start(pdf), "gammel");
    EXPECT_EQ(antallFiler(pdf.parent_path()), 1);
    const cUtskriftVariabler etter = UtskriftVariabler().Hent();
    EXPECT_EQ(etter.Ramme, foer.Ramme);
    EXPECT_EQ(etter.HjKoord, foer.HjKoord);
    EXPECT_EQ(etter.Tittel, foer.Tittel);
    EXPECT_EQ(etter.Innpass, foer.Innpass);
    EXPECT_EQ(b.lag->Bilde(), bildeFoer);
    // Complete: the file is replaced whole, nothing else is left.
    const fs::path ny = gammelPdf("erstatt");
    standardUtskrift(ny);
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    EXPECT_EQ(start(ny).substr(0, 5), "%PDF-");
    EXPECT_EQ(antallFiler(ny.parent_path()), 1);
}

// A print without a title is named by the user and the standard title; as
// pdfinfo reads the file, the title does not start with a dash.
TEST(UtskriftPdf, UtenTittelFaarStandardnavnet)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    Base b;
    const fs::path pdf = utMappe() / "utentittel.pdf";
    standardUtskrift(pdf);
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.Titteltekst.clear(); });
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    const std::string bruker = plat::userName();
    ASSERT_FALSE(bruker.empty());
    const std::string info = kjor(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    std::string tittel;
    std::istringstream linjer(info);
    for (std::string l; std::getline(linjer, l);)
        if (l.starts_with("Title:"))
            tittel = l.substr(l.find_first_not_of(' ', 6));
    EXPECT_EQ(tittel, bruker + " - Utskrift fra ZozoSkimra") << info;
    EXPECT_EQ(Dokumentnavn(u"Kart"), QString::fromStdString(bruker).toStdU16String() + u" - Kart");
}

TEST(UtskriftPdf, KopierHoldesInnenfor1Til999)
{
    Meldinger m;
    Base b;
    standardUtskrift(utMappe() / "kopier.pdf");
    Skriveroppsett s = pdfA4();
    s.copies = 5000;
    EXPECT_EQ(SkrivUt(b.admin, s, {}), UtskriftResultat::Ferdig);
    s.copies = -3;
    EXPECT_EQ(SkrivUt(b.admin, s, {}), UtskriftResultat::Ferdig);
}

TEST(UtskriftPdf, Tegnforklaringslag)
{
    Meldinger m;
    Base b;
    standardUtskrift(utMappe() / "tf.pdf");
    // A legend of 50 x 10 m, 50 x 10 mm at 1:1000: room above the map.
    std::string tfHode = hode();
    const std::string omraade = "...MAX-NØ 200 150";
    tfHode.replace(tfHode.find(omraade), omraade.size(), "...MAX-NØ 10 50");
    const fs::path tf = utSkriv("tf.sos", tfHode + ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n" + no(0, 0) + no(50, 10) +
                                              ".SLUTT\n");
    const size_t lagFoer = b.admin.AntallLag();
    // Scale 0: no legend layer is looked for or made.
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) {
        u.Tegnforklaring = 1;
        u.TfMstk = 0;
        u.TegnforklaringFil = U16(tf);
    });
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    EXPECT_EQ(b.admin.AntallLag(), lagFoer);
    // A layer made for the print is gone afterwards.
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.TfMstk = 1000; });
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    EXPECT_EQ(b.admin.AntallLag(), lagFoer);
    const auto tegnforklaring = [&] {
        for (const LagPeker& l : b.admin.AlleLag())
            if (l->Navn() == u"Tegnforklaring")
                return l;
        return LagPeker();
    };
    EXPECT_EQ(tegnforklaring(), nullptr);
    // The user's legend layer stays.
    const LagPeker egen = b.admin.NyttLag(LT_TEGNFORKLARING, u"Tegnforklaring");
    ASSERT_TRUE(egen);
    ASSERT_TRUE(KlargjorTegnforklaringslag(*egen, b.admin, U16(tf), 1000));
    ASSERT_EQ(SkrivUt(b.admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    EXPECT_EQ(tegnforklaring(), egen);
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.Tegnforklaring = 0; });
}

// ---- The print area ----

TEST(Utskriftsomraade, AlleDataMedOgUtenRotasjon)
{
    Base b;
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.FolgRotasjon = 0; });
    ASSERT_TRUE(UtskriftsomraadeAlleData(b.admin, 0.3));
    cUtskriftVariabler u = UtskriftVariabler().Hent();
    EXPECT_EQ(u.Omraadetype, 4);
    EXPECT_EQ(u.Mstk, 0);
    // The files' extents (their heads' areas).
    const std::array<double, 8> rett = {0, 200, 150, 200, 150, 0, 0, 0};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(u.PrintVindu[i], rett[i], 1e-6) << i;
    // Following a quarter turn: the extent of the turned rectangle, turned.
    Base b2(true);
    UtskriftVariabler().Endre([](cUtskriftVariabler& x) { x.FolgRotasjon = 1; });
    ASSERT_TRUE(UtskriftsomraadeAlleData(b2.admin, M_PI / 2));
    u = UtskriftVariabler().Hent();
    // Data 0..150 x 0..200: a quarter turn of the turned extent covers the
    // same rectangle again, now with its upper edge running north.
    double minA = 1e9, maxA = -1e9, minN = 1e9, maxN = -1e9;
    for (int i = 0; i < 4; ++i) {
        minA = std::min(minA, u.PrintKlipp[2 * i]), maxA = std::max(maxA, u.PrintKlipp[2 * i]);
        minN = std::min(minN, u.PrintKlipp[2 * i + 1]), maxN = std::max(maxN, u.PrintKlipp[2 * i + 1]);
    }
    EXPECT_NEAR(minA, 0, 1e-6);
    EXPECT_NEAR(maxA, 150, 1e-6);
    EXPECT_NEAR(minN, 0, 1e-6);
    EXPECT_NEAR(maxN, 200, 1e-6);
    // Its upper edge runs north (turned a quarter).
    EXPECT_NEAR(u.PrintKlipp[2], u.PrintKlipp[0], 1e-6);
    UtskriftVariabler().Endre([](cUtskriftVariabler& x) { x.FolgRotasjon = 0; });
    CLagAdmin tom;
    EXPECT_FALSE(UtskriftsomraadeAlleData(tom, 0));
}

TEST(Utskriftsomraade, Skjermvindu)
{
    const std::array<double, 8> k = {10, 90, 110, 90, 110, 40, 10, 40};
    UtskriftsomraadeSkjermvindu(k, 2500);
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    EXPECT_EQ(u.Omraadetype, 1);
    EXPECT_EQ(u.Mstk, 2500);
    EXPECT_EQ(u.PrintVindu, k);
    EXPECT_EQ(u.PrintKlipp, k);
    EXPECT_EQ(u.PrintVinduMinMax, (std::array<double, 4>{10, 40, 110, 90}));
}

namespace {

// Terrain and window pixels are the same, y downwards.
struct UtVert : cVerktoyVert {
    bool TerrengTilPiksel(double x, double y, double& px, double& py) override
    {
        px = x, py = -y;
        return true;
    }
    void PikselTilTerreng(double px, double py, double& x, double& y) override { x = px, y = -py; }
};

} // namespace

TEST(Utskriftsomraade, DradRektangel)
{
    Meldinger m;
    UtVert vert;
    ViVerktoy().SettVert(&vert, kIngenVindu);
    const std::array<double, 8> gammel = {1, 2, 3, 2, 3, 1, 1, 1};
    SettUtskriftsomraade(gammel, gammel, 4);
    VI_PEKEVERKTOY slot;
    const auto dra = [&](double x0, double y0, double x1, double y1) {
        slot.data = std::make_unique<ViToHjorner>();
        slot.venstreNed = 1;
        RED_PekWinLJ(kIngenVindu, VI_VENSTRE_NED, &slot, x0, y0);
        RED_PekWinLJ(kIngenVindu, VI_MUS_FLYTT, &slot, x1, y1);
        return RED_PekWinLJ(kIngenVindu, VI_VENSTRE_OPP, &slot, x1, y1);
    };
    // Zero width: refused with message 13, the old area stays.
    EXPECT_EQ(dra(50, 10, 50, 80), 1);
    EXPECT_EQ(UtskriftVariabler().Hent().PrintVindu, gammel);
    ASSERT_EQ(m.tekster.size(), 1u);
    EXPECT_NE(m.tekster[0].find(u"Ulovlig område-angivelse"), std::u16string::npos);
    // A rectangle: corners ordered, area kind 2, shown on the map.
    EXPECT_EQ(dra(80, 10, 20, 60), 1);
    const cUtskriftVariabler u = UtskriftVariabler().Hent();
    EXPECT_EQ(u.Omraadetype, 2);
    EXPECT_EQ(u.VisPrintVindu, 1);
    EXPECT_EQ(u.PrintVindu, (std::array<double, 8>{20, 60, 80, 60, 80, 10, 20, 10}));
    ViVerktoy().SettVert(nullptr, kIngenVindu);
}

// The legend's place on an A4 landscape sheet (printable all over) with the
// map from (15, 40) to (207, 160) mm and a title under it: the place the
// shifts give when it is free, else the free room where it fits whole in
// the fewest columns, beside the map (right of it, above, left of it, under
// it) and level with its top; made smaller only where it fits nowhere, down
// to half its size; nothing when there is no room at all. The rooms keep 5
// mm from the sheet's edge and 2 mm from the map's frame and the title.
TEST(Tegnforklaringsplass, FriPlassEllersVedSidenAvKartet)
{
    const auto side = [](std::array<double, 4> kart) {
        cUtskriftSide s;
        s.utskriftbar = {0, 0, 297, 210};
        s.kart = kart;
        s.hindringer = {{kart[0] - 3, kart[1] - 3, kart[2] + 3, kart[3] + 3},
                        {kart[0], kart[1] - 15, kart[0] + 60, kart[1] - 5}};
        return s;
    };
    using Str = std::vector<std::array<double, 2>>;
    const std::array<double, 4> midt = {15, 40, 207, 160};
    struct Tilfelle {
        const char* hva;
        std::array<double, 4> kart;
        Str storrelser;
        double x0, y0;
        std::optional<std::array<double, 4>> rekt;
        double maalestokk;
        int32_t kolonner;
    } tilfeller[] = {
        {"free place kept", midt, {{60, 100}}, 215, 60, std::array<double, 4>{215, 60, 275, 160}, 1000, 1},
        {"over the map: right of it", midt, {{60, 100}}, 35, 10, std::array<double, 4>{212, 60, 272, 160}, 1000, 1},
        {"over the title: right of the map", midt, {{60, 20}}, 20, 20, std::array<double, 4>{212, 140, 272, 160}, 1000, 1},
        {"off the sheet: right of the map", midt, {{60, 100}}, 250, 150, std::array<double, 4>{212, 60, 272, 160}, 1000, 1},
        {"taller than the map: the room beside it runs the sheet's height", midt, {{60, 200}}, 35, 10,
         std::array<double, 4>{212, 5, 272, 205}, 1000, 1},
        {"too tall for the sheet: smaller", midt, {{60, 250}}, 35, 10,
         std::array<double, 4>{212, 5, 212 + 60000.0 / 1250, 205}, 1250, 1},
        {"too tall in one column: two", midt, {{60, 250}, {75, 140}}, 35, 10, std::array<double, 4>{212, 20, 287, 160}, 1000, 2},
        {"no room right: left of it", {90, 40, 282, 160}, {{60, 100}}, 100, 60, std::array<double, 4>{25, 60, 85, 160}, 1000, 1},
        {"no room beside: above it", {5, 40, 292, 160}, {{80, 30}}, 100, 60, std::array<double, 4>{5, 165, 85, 195}, 1000, 1},
        {"in three columns above rather than smaller beside", {50, 40, 262, 140}, {{45, 180}, {80, 95}, {120, 58}}, 50,
         30, std::array<double, 4>{50, 145, 170, 203}, 1000, 3},
        {"no room anywhere", {5, 40, 292, 160}, {{60, 100}}, 100, 60, std::nullopt, 0, 0},
    };
    for (const Tilfelle& t : tilfeller) {
        const auto p = PlasserTegnforklaring(side(t.kart), t.storrelser, 1000, t.x0, t.y0);
        ASSERT_EQ(p.has_value(), t.rekt.has_value()) << t.hva;
        if (!p)
            continue;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(p->rekt[i], (*t.rekt)[i], 1e-6) << t.hva << " " << i;
        EXPECT_EQ(p->maalestokk, t.maalestokk) << t.hva;
        EXPECT_EQ(p->kolonner, t.kolonner) << t.hva;
    }
}

namespace {

// A legend's pieces as the program's legend file puts them, here crowded as
// a larger scale number makes them (rows 1.7 mm apart, 2.5 mm texts): the
// title, and per group a heading and rows of a text and a sample. Texts are
// anchored at their left end, 0.1 mm left of their ink; samples at their
// middle.
std::vector<cTfStykke> tfTrangt(const std::vector<std::vector<double>>& grupper, double proeveB)
{
    std::vector<cTfStykke> v;
    double y = 300;
    const auto tekst = [&](TfDel d, double b, double h) {
        v.push_back({d, {100, y}, std::array<double, 4>{100.1, y - 0.5, 100.1 + b, y - 0.5 + h}});
    };
    for (const std::vector<double>& g : grupper) {
        tekst(TfDel::Overskrift, 22, 3.5);
        y -= 2;
        for (const double b : g) {
            tekst(TfDel::Tekst, b, 2.4);
            v.push_back({TfDel::Proeve, {110, y}, std::array<double, 4>{110 - proeveB / 2, y - 1.2, 110 + proeveB / 2, y + 1.2}});
            y -= 1.7;
        }
    }
    y = 305;
    tekst(TfDel::Tittel, 45, 5);
    return v;
}

bool tfOver(const std::array<double, 4>& a, const std::array<double, 4>& b)
{
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

} // namespace

// The legend laid out from its pieces' sizes: no two pieces over each other,
// all inside the margins, the texts lined up at their anchors and the
// samples beside the widest text, and rows no closer than the line spacing
// asks; in more columns the legend is lower and wider, and a group is never
// split between columns.
TEST(Tegnforklaringsoppsett, IngenBitOverEnAnnen)
{
    const cTfMaal maal{32, 5, 60, {4, 4, 4, 4}};
    struct Tilfelle {
        const char* hva;
        std::vector<std::vector<double>> grupper;
        double proeveB;
        cTfMaal maal;
        int32_t kolonner;
        int32_t kolonnerUt;
    } tilfeller[] = {
        {"the sample's legend, one column", {{6, 6, 6, 10, 13}, {13, 12, 16, 4}, {14, 6, 14, 15, 6}}, 10, maal, 1, 1},
        {"two columns", {{6, 6, 6, 10, 13}, {13, 12, 16, 4}, {14, 6, 14, 15, 6}}, 10, maal, 2, 2},
        {"three columns", {{6, 6, 6, 10, 13}, {13, 12, 16, 4}, {14, 6, 14, 15, 6}}, 10, maal, 3, 3},
        {"a text longer than the text length", {{6, 45, 6}}, 10, maal, 1, 1},
        {"no layout values", {{6, 8}, {7}}, 3, cTfMaal{}, 1, 1},
        {"one group in two columns: one", {{5, 5, 5, 5, 5, 5, 5, 5}}, 10, maal, 2, 1},
        {"a short group and a long one in two", {{5}, {5, 5, 5, 5, 5, 5, 5, 5}}, 10, maal, 2, 2},
        {"a long group between short ones in three", {{5, 5}, {5, 5, 5, 5, 5, 5, 5}, {5}}, 10, maal, 3, 3},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        const std::vector<cTfStykke> st = tfTrangt(t.grupper, t.proeveB);
        const auto o = OrdneTegnforklaring(st, t.maal, t.kolonner);
        ASSERT_TRUE(o);
        ASSERT_EQ(o->flytt.size(), st.size());
        std::vector<std::array<double, 4>> b;
        std::vector<std::array<double, 2>> a;
        for (size_t i = 0; i < st.size(); ++i) {
            const auto& r = *st[i].boks;
            const auto [dx, dy] = o->flytt[i];
            b.push_back({r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy});
            a.push_back({st[i].anker[0] + dx, st[i].anker[1] + dy});
        }
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_GE(b[i][0], t.maal.marg[3] - 1e-9) << i;
            EXPECT_GE(b[i][1], t.maal.marg[2] - 1e-9) << i;
            EXPECT_LE(b[i][2], o->bredde - t.maal.marg[1] + 1e-9) << i;
            EXPECT_LE(b[i][3], o->hoyde - t.maal.marg[0] + 1e-9) << i;
            for (size_t j = i + 1; j < b.size(); ++j)
                EXPECT_FALSE(tfOver(b[i], b[j])) << i << " over " << j;
        }
        // Texts of one column share their anchors' x; each sample starts
        // at least 2 mm right of the widest text and at the text length.
        // The rows' anchors are at least the line spacing apart.
        double widest = 0;
        std::map<int, std::vector<size_t>> kolonne;
        for (size_t i = 0; i < st.size(); ++i)
            if (st[i].del == TfDel::Tekst) {
                widest = std::max(widest, b[i][2] - a[i][0]);
                kolonne[static_cast<int>(std::floor(a[i][0]))].push_back(i);
            }
        EXPECT_EQ(static_cast<int32_t>(kolonne.size()), o->kolonner);
        for (const auto& [x, tekster] : kolonne) {
            for (size_t k = 0; k < tekster.size(); ++k) {
                const size_t i = tekster[k];
                EXPECT_NEAR(a[i][0], a[tekster.front()][0], 1e-9);
                EXPECT_GE(b[i + 1][0] - a[i][0], std::max(t.maal.tekstLengde, widest + 2) - 1e-9);
                if (k > 0) {
                    EXPECT_GE(a[tekster[k - 1]][1] - a[i][1], std::max(t.maal.linjeavstand, 1.9 + 1.2 + 1) - 1e-9);
                }
            }
        }
        // A group stays whole: every row stands in its heading's column.
        for (size_t i = 0, overskrift = 0; i < st.size(); ++i) {
            if (st[i].del == TfDel::Overskrift)
                overskrift = i;
            else if (st[i].del == TfDel::Tekst) {
                EXPECT_NEAR(a[i][0], a[overskrift][0], 1e-9) << "row " << i << " apart from heading " << overskrift;
                EXPECT_LT(a[i][1], a[overskrift][1]) << "row " << i << " over heading " << overskrift;
            }
        }
        EXPECT_EQ(o->kolonner, t.kolonnerUt);
    }
    // More columns make it lower and wider.
    const std::vector<cTfStykke> st = tfTrangt({{6, 6, 6, 10, 13}, {13, 12, 16, 4}, {14, 6, 14, 15, 6}}, 10);
    const auto en = OrdneTegnforklaring(st, maal, 1), to = OrdneTegnforklaring(st, maal, 2);
    ASSERT_TRUE(en && to);
    EXPECT_EQ(to->kolonner, 2);
    EXPECT_LT(to->hoyde, en->hoyde * 0.7);
    EXPECT_GT(to->bredde, en->bredde + 50);
    // Nothing drawn: no layout.
    EXPECT_FALSE(OrdneTegnforklaring({{TfDel::Tekst, {0, 0}, std::nullopt}}, maal, 1));
}

TEST(Utskriftsomraade, TilpassetMaalestokk)
{
    // 1000 x 500 m on A4 portrait with 10 mm shifts: 190 x 277 mm left.
    const auto m = TilpassetMaalestokk(1000, 500, 210, 297, 10, 10);
    ASSERT_TRUE(m);
    EXPECT_EQ(*m, 5263);
    // Shifts that leave no paper: no fit.
    EXPECT_FALSE(TilpassetMaalestokk(1000, 500, 210, 297, 105, 10));
    EXPECT_FALSE(TilpassetMaalestokk(1000, 500, 210, 297, 10, 160));
}

TEST(UtskriftPdf, EksempeldataFraOslo)
{
    if (!harPoppler())
        GTEST_SKIP() << "poppler-utils is missing";
    Meldinger m;
    CLagAdmin admin;
    const LagPeker lag = admin.NyttLag(LT_DATA, u"Oslo");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    // A copy: the base keeps its side files beside the file it opens.
    const fs::path oslo = utMappe() / "eksempel" / "Oslo.sos";
    fs::create_directories(oslo.parent_path());
    fs::copy_file(fs::path(ZS_EKSEMPEL) / "Oslo.sos", oslo, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(lag->Base().LC_OpenSos(U16(oslo), LC_IDX_BYGG, 0, &fil, &status));
    ASSERT_TRUE(lag->ByttKommandofil(U16(fs::path(ZS_EKSEMPEL) / "Eksempel.kom")));
    cLagTegneoppsett a, p;
    lag->HentTegneoppsett(a, p);
    a.MedKom = true;
    a.TegnData = true;
    lag->SettTegneoppsettAktive(a);
    const char* mappe = std::getenv("KOVLA_SKJERMBILDE_MAPPE");
    const fs::path pdf = mappe && *mappe ? fs::path(mappe) / "h40-oslo.pdf" : utMappe() / "oslo.pdf";
    standardUtskrift(pdf);
    ASSERT_TRUE(UtskriftsomraadeAlleData(admin, 0));
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) {
        u.Ramme = true;
        u.RammeBredde = 0.35;
        u.Titteltekst = u"Oslo sentrum";
        u.ForskyvA = 20;
        u.ForskyvN = 40;
    });
    ASSERT_EQ(SkrivUt(admin, pdfA4(), {}), UtskriftResultat::Ferdig);
    // Fitted to the paper: 2400 m on 170 mm.
    EXPECT_NEAR(UtskriftVariabler().Hent().Mstk, 2400 / 0.170, 100);
    const std::string tekst = kjor(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()),
                                                                  QStringLiteral("-")});
    EXPECT_NE(tekst.find("Oslo sentrum"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("596000"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("6650500"), std::string::npos) << tekst;
    if (mappe && *mappe)
        kjor(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), QString::fromStdString(pdf.string()),
                                          QString::fromStdString((fs::path(mappe) / "h40-oslo-pdf").string())});
}
