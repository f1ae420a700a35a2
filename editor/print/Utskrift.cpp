// The print rendering and the print command.
#include "Utskrift.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <random>

#include <unistd.h>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "HL_Melding.h"
#include "Hjelpekoordinater.h"
#include "HL_Status.h"
#include "LC_Typer.h"
#include "Surface.h"
#include "UT_Format.h"
#include "Utskriftspynt.h"
#include "ZoomPanorer.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

// Rasterised layers are drawn at no more than this many dots per inch, so
// that an A0 sheet still fits in memory.
constexpr double kUtRasterMaksDpi = 300.0;

// The page's capabilities with the resolution taken from the dots per inch
// (the rounded millimetre sizes would skew it).
plat::qt::DeviceCaps utPresis(plat::qt::DeviceCaps c)
{
    c.widthMm = c.heightMm = 0;
    return c;
}

// The corners (upper left, upper right, lower right, lower left) of the
// printable part of the page when the window's lower left corner lies at
// (forskyvA, forskyvN) mm from the paper's lower left corner.
std::array<double, 8> utSidehjorner(const plat::qt::DeviceCaps& caps, const std::array<double, 8>& vindu, double M,
                                    double forskyvA, double forskyvN, int32_t bredde, int32_t hoyde)
{
    const double llA = vindu[6], llN = vindu[7];
    double exA = vindu[4] - llA, exN = vindu[5] - llN;
    const double l = std::hypot(exA, exN);
    if (l > 0)
        exA /= l, exN /= l;
    else
        exA = 1, exN = 0;
    const double eyA = -exN, eyN = exA;
    const double kx = 25.4 / caps.dpiX, ky = 25.4 / caps.dpiY;
    const auto terreng = [&](double px, double py, double& a, double& n) {
        const double x = (caps.physicalOffsetX + px) * kx, y = (caps.physicalHeight - caps.physicalOffsetY - py) * ky;
        const double dx = (x - forskyvA) * M / 1000, dy = (y - forskyvN) * M / 1000;
        a = llA + dx * exA + dy * eyA;
        n = llN + dx * exN + dy * eyN;
    };
    std::array<double, 8> k{};
    terreng(0, 0, k[0], k[1]);
    terreng(bredde, 0, k[2], k[3]);
    terreng(bredde, hoyde, k[4], k[5]);
    terreng(0, hoyde, k[6], k[7]);
    return k;
}

void utSettVindu(cTegneflate& flate, const std::array<double, 8>& k, double M)
{
    flate.SettTransformasjon(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], M, 0, 0);
}

double utPapirMm(int32_t piksler, int32_t dpi)
{
    return piksler * 25.4 / std::max(dpi, 1);
}

// Clips the engine to the quadrilateral (upper left ... lower left).
void utKlipp(GH_Tegner& m, const std::array<double, 8>& k)
{
    m.GH_KlippFirkant(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], false);
}

// One layer onto the page: straight, or through a picture at the print
// resolution when its rules fill by AND or OR and the device cannot.
bool utTegnLag(cDatalag& lag, cTegneflate& flate, plat::qt::Surface& dc, const plat::qt::DeviceCaps& caps,
               const std::array<double, 8>& klipp, const std::function<bool()>& avbrutt)
{
    const Visningstilstand& v = *flate.HentVisning();
    cLagTegneoppdrag o;
    std::copy(std::begin(v.hjorner), std::end(v.hjorner), o.hjorner.begin());
    o.bredde = v.pikselVindu[2];
    o.hoyde = v.pikselVindu[3];
    o.avbrutt = avbrutt;
    const double M = flate.HentMaalestokkfaktor();
    if (dc.deviceCaps().rasterOps || !lag.BrukerRasteroperasjoner()) {
        GH_Tegner& m = *flate.HentTegner();
        utKlipp(m, klipp);
        const bool ok = lag.TegnPaaFlate(flate, o);
        m.GH_FjernKlipp();
        return ok;
    }
    const double f = std::min(1.0, kUtRasterMaksDpi / std::max(caps.dpiX, 1));
    const int32_t b = std::max(1, static_cast<int32_t>(std::lround(o.bredde * f)));
    const int32_t h = std::max(1, static_cast<int32_t>(std::lround(o.hoyde * f)));
    QImage bilde(b, h, QImage::Format_ARGB32_Premultiplied);
    if (bilde.isNull())
        return false;
    bilde.fill(Qt::white);
    bool ok = true;
    {
        plat::qt::Surface bdc(bilde);
        cTegneflate bflate;
        bflate.Opprett(&bdc, plat::qt::Rect{0, 0, b, h}, kFlateGittOpplosning, v.opplosningX * f, nullptr);
        bflate.SettSkaleringsfaktorer(v.faktorX, v.faktorY);
        utSettVindu(bflate, o.hjorner, M);
        utKlipp(*bflate.HentTegner(), klipp);
        o.bredde = b, o.hoyde = h;
        ok = lag.TegnPaaFlate(bflate, o);
    }
    if (!ok)
        return false;
    // White is paper: it stays see-through, as on the screen's white.
    QImage ut = bilde.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ut.height(); ++y) {
        auto* rad = reinterpret_cast<QRgb*>(ut.scanLine(y));
        for (int x = 0; x < ut.width(); ++x)
            if ((rad[x] & 0xFFFFFF) == 0xFFFFFF)
                rad[x] = 0;
    }
    QPainter& p = dc.painter();
    p.save();
    p.resetTransform();
    p.setClipping(false);
    p.drawImage(QRectF(0, 0, v.pikselVindu[2], v.pikselVindu[3]), ut);
    p.restore();
    return true;
}

cUtskriftspynt utPynt(const cUtskriftVariabler& v)
{
    cUtskriftspynt p;
    p.ramme = v.Ramme;
    p.rammeFarge = v.RammeFarge;
    p.rammeBredde = v.RammeBredde;
    p.kryss = v.Innpass;
    p.kryssFarge = v.InnpassFarge;
    p.kryssBredde = v.InnpassBredde;
    p.koordinater = v.HjKoord;
    p.koordinatFarge = v.HjKoordFarge;
    p.koordinatHoyde = v.HjKoordHoyde;
    p.tittel = v.Tittel;
    p.tittelHoyde = v.TittelHoyde;
    p.tittelFont = v.TittelFont.skrift.empty() ? std::u16string(u"Arial") : v.TittelFont.skrift;
    p.tittelTekst = v.Titteltekst;
    p.omriss = v.BokstaverSomFlater != 0;
    p.maalestokk = v.Mstk;
    p.rammehjorner = v.PrintKlipp;
    p.vindu = v.PrintVindu;
    return p;
}

std::function<void()>& utEtterOmraade()
{
    static std::function<void()> f;
    return f;
}

std::mutex g_utKildeLaas;
std::function<std::u16string(CLagAdmin&)> g_utTegnforklaringskilde;

// The legend file of the print: the one named, else the one made from the
// foreground's rules.
std::u16string utTegnforklaringsfil(CLagAdmin& admin, const std::u16string& navngitt)
{
    if (!navngitt.empty())
        return navngitt;
    std::function<std::u16string(CLagAdmin&)> kilde;
    {
        std::lock_guard l(g_utKildeLaas);
        kilde = g_utTegnforklaringskilde;
    }
    return kilde ? kilde(admin) : std::u16string();
}

} // namespace

cUtskrift::cUtskrift() = default;
cUtskrift::~cUtskrift() = default;

void cUtskrift::Frigi(CLagAdmin& admin)
{
    if (tegnforklaring && egetTegnforklaringslag)
        admin.SlettLag(tegnforklaring.get());
    tegnforklaring.reset();
    egetTegnforklaringslag = false;
    flate.reset();
}

std::optional<double> TilpassetMaalestokk(double d03, double d01, double papirBredde, double papirHoyde,
                                          double forskyvA, double forskyvN)
{
    const double b = papirBredde - 2 * forskyvA, h = papirHoyde - 2 * forskyvN;
    if (!(b > 0) || !(h > 0))
        return std::nullopt;
    return std::max(std::trunc(d03 / b * 1000), std::trunc(d01 / h * 1000));
}

cUtskriftSide LagUtskriftSide(const plat::qt::DeviceCaps& caps, double kartA, double kartN, double w, double h,
                              bool hjornekoordinater, double koordinatHoyde, std::u16string_view tittel,
                              double tittelHoyde)
{
    const double kx = 25.4 / std::max(caps.dpiX, 1), ky = 25.4 / std::max(caps.dpiY, 1);
    cUtskriftSide s;
    const double topp = (caps.physicalHeight - caps.physicalOffsetY) * ky;
    s.utskriftbar = {caps.physicalOffsetX * kx, topp - caps.height * ky, (caps.physicalOffsetX + caps.width) * kx,
                     topp};
    s.kart = {kartA, kartN, kartA + w, kartN + h};
    // The frame's line and a little air; the corner coordinates stand 1 mm
    // outside the corners, the north values (seven digits) beside them and
    // the east values above and below.
    double sideluft = 3, toppluft = 3;
    if (hjornekoordinater) {
        sideluft += 1 + 7 * 0.6 * koordinatHoyde;
        toppluft += 1 + koordinatHoyde;
    }
    s.hindringer.push_back({s.kart[0] - sideluft, s.kart[1] - toppluft, s.kart[2] + sideluft, s.kart[3] + toppluft});
    // The title hangs from 5 mm under the frame's lower left corner.
    if (!tittel.empty() && tittelHoyde > 0)
        s.hindringer.push_back({s.kart[0], s.kart[1] - 5 - tittelHoyde * 1.25,
                                s.kart[0] + 0.6 * tittelHoyde * static_cast<double>(tittel.size()), s.kart[1] - 5});
    return s;
}

std::optional<cTegnforklaringPlass> PlasserTegnforklaring(const cUtskriftSide& side, double bredde, double hoyde,
                                                          double maalestokk, double x0, double y0)
{
    if (!(maalestokk > 0) || !(bredde > 0) || !(hoyde > 0))
        return std::nullopt;
    constexpr double kSlakk = 1e-6;
    const auto& u = side.utskriftbar;
    const auto paaArket = [&](const std::array<double, 4>& r) {
        return r[0] >= u[0] - kSlakk && r[1] >= u[1] - kSlakk && r[2] <= u[2] + kSlakk && r[3] <= u[3] + kSlakk;
    };
    const auto fri = [&](const std::array<double, 4>& r) {
        return std::none_of(side.hindringer.begin(), side.hindringer.end(), [&](const std::array<double, 4>& h) {
            return r[0] < h[2] && h[0] < r[2] && r[1] < h[3] && h[1] < r[3];
        });
    };
    const double w = bredde * 1000 / maalestokk, h = hoyde * 1000 / maalestokk;
    const std::array<double, 4> onsket = {x0, y0, x0 + w, y0 + h};
    if (paaArket(onsket) && fri(onsket))
        return cTegnforklaringPlass{onsket, maalestokk};
    // Beside the map, level with its top: right of it, else left of it,
    // 5 mm inside the printable part.
    constexpr double kKant = 5;
    const std::array<double, 4>& kart = side.hindringer.empty() ? side.kart : side.hindringer.front();
    const double topp = std::min(side.kart[3], u[3] - kKant), bunn = u[1] + kKant;
    std::optional<cTegnforklaringPlass> best;
    for (const bool hoyre : {true, false}) {
        const double fra = hoyre ? kart[2] + 2 : u[0] + kKant, til = hoyre ? u[2] - kKant : kart[0] - 2;
        if (til - fra < 5 || topp - bunn < 5)
            continue;
        // The smallest whole scale number at or above the given one at which
        // the legend fits the room.
        const double m = std::ceil(maalestokk * std::max({1.0, w / (til - fra), h / (topp - bunn)}) - kSlakk);
        const double wm = bredde * 1000 / m, hm = hoyde * 1000 / m;
        const double x = hoyre ? fra : til - wm;
        const std::array<double, 4> r = {x, topp - hm, x + wm, topp};
        if (!paaArket(r) || !fri(r))
            continue;
        if (!best || m < best->maalestokk)
            best = cTegnforklaringPlass{r, m};
    }
    return best;
}

void SettSidevindu(cTegneflate& flate, const plat::qt::DeviceCaps& caps, const std::array<double, 8>& vindu,
                   double M, double forskyvA, double forskyvN)
{
    const Visningstilstand& v = *flate.HentVisning();
    utSettVindu(flate, utSidehjorner(caps, vindu, M, forskyvA, forskyvN, v.pikselVindu[2], v.pikselVindu[3]), M);
}

void SettUtskriftsvindu(cUtskrift& u, const plat::qt::DeviceCaps& caps, cUtskriftVariabler& v)
{
    cTegneflate& flate = *u.flate;
    flate.SettSkaleringsfaktorer(v.JustAust / 100.0, v.JustNord / 100.0);
    const double* k = v.PrintVindu.data();
    const double d03 = GM_Avstand(k[6], k[7], k[4], k[5]), d01 = GM_Avstand(k[6], k[7], k[0], k[1]);
    if (!(v.Mstk > 0)) {
        const double pb = utPapirMm(caps.physicalWidth, caps.dpiX), ph = utPapirMm(caps.physicalHeight, caps.dpiY);
        // Without room beside the shifts, the printable part is filled.
        const auto m = TilpassetMaalestokk(d03, d01, pb, ph, v.ForskyvA, v.ForskyvN);
        const double pw = utPapirMm(caps.width, caps.dpiX), phh = utPapirMm(caps.height, caps.dpiY);
        v.Mstk = m && *m > 0 ? *m : std::max(1.0, std::ceil(std::max(d03 / pw, d01 / phh) * 1000));
    }
    SettSidevindu(flate, caps, v.PrintVindu, v.Mstk, v.ForskyvA, v.ForskyvN);
}

std::optional<cTegnforklaringPlass> TegnforklaringensPlass(const plat::qt::DeviceCaps& caps,
                                                           const cUtskriftVariabler& v, double bredde, double hoyde)
{
    const double* k = v.PrintVindu.data();
    const double d03 = GM_Avstand(k[6], k[7], k[4], k[5]), d01 = GM_Avstand(k[6], k[7], k[0], k[1]);
    if (!(v.Mstk > 0))
        return std::nullopt;
    const cUtskriftSide side = LagUtskriftSide(caps, v.ForskyvA, v.ForskyvN, d03 * 1000 / v.Mstk, d01 * 1000 / v.Mstk,
                                               v.HjKoord, v.HjKoordHoyde, v.Tittel ? std::u16string_view(v.Titteltekst)
                                                                                    : std::u16string_view(),
                                               v.TittelHoyde);
    const double x0 = v.TfForskyvA + (v.TfTilArket ? 0.0 : v.ForskyvA);
    const double y0 = v.TfForskyvN + (v.TfTilArket ? 0.0 : v.ForskyvN);
    return PlasserTegnforklaring(side, bredde, hoyde, v.TfMstk, x0, y0);
}

void PlottTegnforklaring(cUtskrift& u, const plat::qt::DeviceCaps& caps, const cUtskriftVariabler& v,
                         const std::function<bool()>& avbrutt)
{
    hl::StatusInfo(u"Plott Tegnforklaring...");
    if (!u.tegnforklaring || !u.flate || !u.flate->HentTegner())
        return;
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    if (!u.tegnforklaring->Base().LC_GetBaseOmr(&minA, &minN, &maxA, &maxN) || !(maxA > minA) || !(maxN > minN))
        return;
    cTegneflate& flate = *u.flate;
    const std::array<double, 8> omr = {minA, maxN, maxA, maxN, maxA, minN, minA, minN};
    const std::optional<cTegnforklaringPlass> plass = TegnforklaringensPlass(caps, v, maxA - minA, maxN - minN);
    if (!plass) {
        HL_StatusFeil(u"Tegnforklaringen får ikke plass ved siden av kartet, og er ikke skrevet ut.", false);
        return;
    }
    SettSidevindu(flate, caps, omr, plass->maalestokk, plass->rekt[0], plass->rekt[1]);
    GH_Tegner& m = *flate.HentTegner();
    if (v.TfBakgrunn && !(avbrutt && avbrutt())) {
        std::lock_guard lock(m.Laas());
        m.GH_LagPenn(0, 0, 0, 0, 0, v.TfBakgrunnFarge & 0xFFFFFF, 0, 0, nullptr);
        m.GH_FyllRektangel(minA, minN, maxA, maxN, v.TfBakgrunnFarge & 0xFFFFFF, 0);
    }
    if (!(avbrutt && avbrutt())) {
        cLagTegneoppdrag o;
        const Visningstilstand& vs = *flate.HentVisning();
        std::copy(std::begin(vs.hjorner), std::end(vs.hjorner), o.hjorner.begin());
        o.bredde = vs.pikselVindu[2];
        o.hoyde = vs.pikselVindu[3];
        o.avbrutt = avbrutt;
        u.tegnforklaring->TegnPaaFlate(flate, o);
    }
    if (v.TfRamme) {
        cUtskriftspynt p = utPynt(v);
        p.rammehjorner = omr;
        p.ramme = true;
        p.rammeFarge = v.TfRammeFarge;
        p.rammeBredde = v.TfRammeBredde;
        p.kryss = p.koordinater = p.tittel = false;
        TegnUtskriftsramme(flate, p);
    }
}

bool Plott(CLagAdmin& admin, cUtskrift& u, plat::qt::Surface& dc, const plat::qt::DeviceCaps& caps0,
           const std::function<bool()>& avbrutt)
{
    const plat::qt::DeviceCaps caps = utPresis(caps0);
    const auto stopp = [&] { return avbrutt && avbrutt(); };
    u.flate = std::make_unique<cTegneflate>();
    u.flate->Opprett(&dc, plat::qt::Rect{0, 0, caps.width, caps.height}, kFlateUtenD2d, 0, &caps);
    cUtskriftVariabler v = UtskriftVariabler().Hent();
    v.FysiskForskyvning = {caps.physicalOffsetX, caps.physicalOffsetY};

    // The legend layer: the user's, else one made for this print.
    if (v.Tegnforklaring && v.TfMstk > 0) {
        for (const LagPeker& l : admin.AlleLag())
            if (l->Type() == LT_TEGNFORKLARING && l->Navn() == u"Tegnforklaring")
                u.tegnforklaring = l;
        if (!u.tegnforklaring) {
            u.tegnforklaring = admin.NyttLag(LT_TEGNFORKLARING, u"Tegnforklaring");
            if (u.tegnforklaring) {
                u.egetTegnforklaringslag = true;
                const std::vector<LagPeker> alle = admin.AlleLag();
                if (!alle.empty() && alle.front() != u.tegnforklaring)
                    admin.TaUtLag(u.tegnforklaring.get(), alle.front().get());
                if (LagPeker fg = admin.Framgrunn()) {
                    cLagTegneoppsett a, p;
                    fg->HentTegneoppsett(a, p);
                    u.tegnforklaring->SettTegneoppsettAktive(a);
                    u.tegnforklaring->SettTegneoppsettPassive(p);
                    if (!fg->Komfil().empty())
                        u.tegnforklaring->ByttKommandofil(fg->Komfil());
                }
                int16_t status = 0;
                LC_FILADM* fil = nullptr;
                const std::u16string forklaring = utTegnforklaringsfil(admin, v.TegnforklaringFil);
                if (forklaring.empty() ||
                    !u.tegnforklaring->Base().LC_OpenSos(forklaring, LC_IDX_BYGG, 0, &fil, &status))
                    HL_ModulMelding(u"TBPL", 9, u"(Plott)", u"");
            }
        }
    }

    SettUtskriftsvindu(u, caps, v);
    u.visningEndret = true;
    // The fitted scale stays in the settings.
    UtskriftVariabler().Endre([&](cUtskriftVariabler& x) {
        x.Mstk = v.Mstk;
        x.FysiskForskyvning = v.FysiskForskyvning;
    });

    // The layers one after the other, bottom first (a printer's painter has
    // one thread).
    const std::vector<LagPeker> lag = admin.AlleLag();
    for (auto it = lag.rbegin(); it != lag.rend() && !stopp(); ++it)
        if (*it != u.tegnforklaring && admin.SkalLagTegnes(**it))
            utTegnLag(**it, *u.flate, dc, caps, v.PrintKlipp, avbrutt);
    if (u.tegnforklaring && !stopp()) {
        PlottTegnforklaring(u, caps, v, avbrutt);
        SettUtskriftsvindu(u, caps, v);
    }
    if (!stopp()) {
        const cVisningVariabler vis = VisningVariabler().Hent();
        cTillegg t;
        t.maalestokk = vis.MstkLinjal != 0;
        t.nordpil = vis.Nordpil != 0;
        t.hjorner = v.PrintVindu;
        TegnTillegg(*u.flate, t);
        TegnUtskriftsramme(*u.flate, utPynt(v));
    }
    return !stopp();
}

std::u16string Dokumentnavn(std::u16string_view tittel)
{
    QString bruker = qEnvironmentVariable("USER");
    if (bruker.isEmpty())
        if (const char* l = getlogin())
            bruker = QString::fromLocal8Bit(l);
    std::u16string navn = bruker.toStdU16String() + u" - " +
                          (tittel.empty() ? std::u16string(u"Utskrift fra ZozoSkimra") : std::u16string(tittel));
    if (navn.size() > 256)
        navn.resize(256);
    return navn;
}

UtskriftResultat SkrivUt(CLagAdmin& admin, Skriveroppsett oppsett, const std::function<bool()>& avbrutt)
{
    const cUtskriftVariabler v = UtskriftVariabler().Hent();
    oppsett.copies = std::clamp<int16_t>(oppsett.copies, 1, 999);
    // To a file: a temporary name beside it, renamed when complete.
    fs::path maal = v.PlotteFilNavn.empty() ? fs::path() : fs::path(v.PlotteFilNavn);
    if (oppsett.printer.empty() && maal.empty()) {
        HL_ModulMelding(u"TBPL", 5, u"(UtforPlott)", u"");
        HL_StatusFeil(u"Utskrift avbrutt!", false);
        return UtskriftResultat::IkkeStartet;
    }
    fs::path midlertidig;
    if (!maal.empty()) {
        std::random_device rd;
        midlertidig = maal;
        midlertidig += ".utskrift-" + std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000) + ".tmp";
        oppsett.outputFile = midlertidig;
    } else {
        oppsett.outputFile.clear();
    }
    const auto rydd = [&] {
        std::error_code ec;
        if (!midlertidig.empty())
            fs::remove(midlertidig, ec);
    };
    HL_StatusNormal(u"Åpner og initierer skriver");
    const auto caps = plat::qt::printerCaps(oppsett);
    if (!caps) {
        HL_ModulMelding(u"TBPL", 6, u"(UtforPlott)", SkriverVisningsnavn(oppsett.printer));
        return UtskriftResultat::IkkeStartet;
    }
    plat::qt::PrintJob jobb;
    if (!jobb.begin(oppsett, Dokumentnavn(v.Titteltekst)) || !jobb.surface()) {
        HL_ModulMelding(u"TBPL", 5, u"(UtforPlott)", u"");
        HL_StatusFeil(u"Utskrift avbrutt!", false);
        rydd();
        return UtskriftResultat::IkkeStartet;
    }
    cUtskrift u;
    const bool ok = Plott(admin, u, *jobb.surface(), *caps, avbrutt) && !(avbrutt && avbrutt());
    // The print surface draws on the job's page: released before the job ends.
    u.Frigi(admin);
    UtskriftResultat r = UtskriftResultat::Ferdig;
    if (!ok) {
        jobb.abort();
        rydd();
        HL_StatusFeil(u"Utskrift avbrutt!", false);
        r = UtskriftResultat::Avbrutt;
    } else if (!jobb.end()) {
        rydd();
        HL_ModulMelding(u"TBPL", 13, u"(UtforPlott)", UT_Fmt(u" (Feilnr: %ld)", static_cast<long>(errno)));
        HL_StatusFeil(u"Utskrift avbrutt!", false);
        r = UtskriftResultat::IkkeAvsluttet;
    } else {
        std::error_code ec;
        if (!midlertidig.empty())
            fs::rename(midlertidig, maal, ec);
        if (ec) {
            rydd();
            HL_ModulMelding(u"TBPL", 13, u"(UtforPlott)", UT_Fmt(u" (Feilnr: %ld)", static_cast<long>(ec.value())));
            HL_StatusFeil(u"Utskrift avbrutt!", false);
            r = UtskriftResultat::IkkeAvsluttet;
        } else {
            HL_StatusFeil(u"Utskrift ferdig - OK.", false);
        }
    }
    return r;
}

void SettUtskriftsomraade(const std::array<double, 8>& ramme, const std::array<double, 8>& vindu, int32_t type)
{
    double minA = ramme[0], maxA = ramme[0], minN = ramme[1], maxN = ramme[1];
    for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, ramme[2 * i]), maxA = std::max(maxA, ramme[2 * i]);
        minN = std::min(minN, ramme[2 * i + 1]), maxN = std::max(maxN, ramme[2 * i + 1]);
    }
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) {
        u.PrintKlipp = ramme;
        u.PrintVindu = vindu;
        u.PrintVinduMinMax = {minA, minN, maxA, maxN};
        u.Omraadetype = type;
    });
}

bool UtskriftsomraadeKartblad(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t system,
                              int16_t arbeid, bool roter, int32_t rotasjonsmodus, double rotasjon)
{
    // Corners in the library's order: upper left, upper right, lower left,
    // lower right.
    std::array<double, 4> ost{}, nord{};
    if (!ViKartbladIArbeidssystem(kilde, kartblad, system, arbeid, ost, nord)) {
        HL_ModulMelding(u"KOVLA", 13, u"(ViKartid)", u"");
        return false;
    }
    const std::array<double, 8> ramme = ViKartbladVindu(ost, nord, false, 0, 0.0);
    const std::array<double, 8> vindu = ViKartbladVindu(ost, nord, roter, rotasjonsmodus, rotasjon);
    SettUtskriftsomraade(ramme, vindu, 3);
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { u.PrintKartblad = std::u16string(kartblad.substr(0, 50)); });
    return true;
}

bool UtskriftsomraadeAlleData(CLagAdmin& admin, double rotasjon)
{
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    if (!admin.HentOmraade(minA, minN, maxA, maxN))
        return false;
    const std::array<double, 8> k =
        ViVinduForOmraade(minA, minN, maxA, maxN, UtskriftVariabler().Hent().FolgRotasjon != 0, rotasjon)
            .value_or(std::array<double, 8>{minA, maxN, maxA, maxN, maxA, minN, minA, minN});
    SettUtskriftsomraade(k, k, 4);
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.Mstk = 0; });
    return true;
}

void UtskriftsomraadeSkjermvindu(const std::array<double, 8>& hjorner, double maalestokk)
{
    SettUtskriftsomraade(hjorner, hjorner, 1);
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { u.Mstk = maalestokk; });
}

void SettTegnforklaringskilde(std::function<std::u16string(CLagAdmin&)> kilde)
{
    std::lock_guard l(g_utKildeLaas);
    g_utTegnforklaringskilde = std::move(kilde);
}

std::u16string UtskriftensTegnforklaringsfil(CLagAdmin& admin, const std::u16string& navngitt)
{
    return utTegnforklaringsfil(admin, navngitt);
}

void SettEtterUtskriftsomraade(std::function<void()> f)
{
    utEtterOmraade() = std::move(f);
}

const std::function<void()>& UtskriftEtterOmraade()
{
    return utEtterOmraade();
}

void RegistrerUtskriftsmeldinger()
{
    static const HL_Tekst kTekster[] = {
        {501, u"2,Ingen skrivere definert!"},
        {505, u"3,Feil ved oppstart av plotte-jobb."},
        {506, u"3,Feil ved åpning av skriveren."},
        {509, u"3,Feil ved åpning av datafil som definerer tegnforklaring!"},
        {513, u"3,Feil ved henting av info om skriveren"},
    };
    HL_LeggTilTekster(kTekster);
}
