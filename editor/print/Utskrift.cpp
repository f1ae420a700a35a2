// The print rendering and the print command.
#include "Utskrift.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>

#include <unistd.h>

#include "CTirbo.h"
#include "DurableFile.h"
#include "Folders.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "HL_Melding.h"
#include "Hjelpekoordinater.h"
#include "HL_Status.h"
#include "LC_Typer.h"
#include "Surface.h"
#include "Tegnforklaringsoppsett.h"
#include "UT_Format.h"
#include "Utskriftspynt.h"
#include "ZoomPanorer.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

// The legend's and the map's names where the print tells what it lacks.
constexpr char16_t kUtTegnforklaring[] = u"Tegnforklaring";
constexpr char16_t kUtKart[] = u"Utskriftsområde";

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
    // The page's axes come from the window itself: ex is the unit vector along its lower edge,
    // from lower left (index 6, 7) to lower right (index 4, 5), so a rotated window gives an
    // equally rotated page. A window without width has no direction and is taken as unrotated.
    const double llA = vindu[6], llN = vindu[7];
    double exA = vindu[4] - llA, exN = vindu[5] - llN;
    const double l = std::hypot(exA, exN);
    if (l > 0)
        exA /= l, exN /= l;
    else
        exA = 1, exN = 0;
    // ey is ex turned 90 degrees counterclockwise, so the page has right angles even if the
    // window's left edge does not.
    const double eyA = -exN, eyN = exA;
    const double kx = 25.4 / caps.dpiX, ky = 25.4 / caps.dpiY;
    const auto terreng = [&](double px, double py, double& a, double& n) {
        // Pixels count down from the top of the printable part, while y counts millimetres up from
        // the paper's lower edge, hence the flip. At 254 dpi a pixel is 0.1 mm, so with an offset
        // of 50 pixels px = 0 lies at x = 5 mm.
        const double x = (caps.physicalOffsetX + px) * kx, y = (caps.physicalHeight - caps.physicalOffsetY - py) * ky;
        // Millimetres on paper become terrain units through M / 1000. With x = 5, a shift of 20
        // and M = 1000, dx is -15: the page begins 15 units outside the window's left edge.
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
    // The resolution is held to at least 1, so that a device reporting 0 does not divide by zero.
    // 2970 pixels at 254 dpi give 297 mm.
    return piksler * 25.4 / std::max(dpi, 1);
}

// Clips the engine to the quadrilateral (upper left ... lower left).
void utKlipp(GH_Tegner& m, const std::array<double, 8>& k)
{
    m.GH_KlippFirkant(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], false);
}

// A grid layer's grid that the print's window would leave out: told.
void utSjekkRutenett(cDatalag& lag, cTegneflate& flate, cUtskrift& u)
{
    // Applies just to a grid layer whose active setup draws its data; the passive setup is fetched
    // along with it but does not count. A null reason from RutenettUtelatt means there is nothing
    // to tell.
    const std::optional<cRutenettDef> r = lag.Type() == LT_RUTENETT ? lag.HentRutenett() : std::nullopt;
    cLagTegneoppsett a, p;
    lag.HentTegneoppsett(a, p);
    if (!r || !a.TegnData)
        return;
    std::array<double, 8> k{};
    flate.HentVindu(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6], &k[7]);
    if (const char16_t* grunn = cTegneregler::RutenettUtelatt(k, r->LengdeOst, r->LengdeNord, r->AvstandOst,
                                                              r->AvstandNord, r->OffsetOst, r->OffsetNord))
        u.LeggTilMangel(lag.Navn(), grunn);
}

// One layer onto the page: straight, or through a picture at the print
// resolution when its rules fill by AND or OR and the device cannot.
bool utTegnLag(cDatalag& lag, cTegneflate& flate, plat::qt::Surface& dc, const plat::qt::DeviceCaps& caps,
               const std::array<double, 8>& klipp, const std::function<bool()>& avbrutt, cUtskrift& u,
               const std::shared_ptr<cTjenerfeil>& tjenerfeil)
{
    // Draws with the view already set on flate; the corners and the pixel window are copied from
    // there into the order o. The clip is a parameter of its own, since the view covers the whole
    // printable page and the map only a part of it.
    const Visningstilstand& v = *flate.HentVisning();
    cLagTegneoppdrag o;
    o.tjenerfeil = tjenerfeil;
    std::copy(std::begin(v.hjorner), std::end(v.hjorner), o.hjorner.begin());
    o.bredde = v.pikselVindu[2];
    o.hoyde = v.pikselVindu[3];
    o.avbrutt = avbrutt;
    o.mangler = [&](const std::u16string& grunn) { u.LeggTilMangel(lag.Navn(), grunn); };
    // Done before the drawing, because LeggTilMangel keeps the first reason given under a layer's
    // name.
    utSjekkRutenett(lag, flate, u);
    const double M = flate.HentMaalestokkfaktor();
    // The straight way serves a device with raster operations, and a layer that uses none. The
    // clip is set for this layer alone and removed afterwards, so that the legend and the
    // decorations can be drawn outside the map.
    if (dc.deviceCaps().rasterOps || !lag.BrukerRasteroperasjoner()) {
        GH_Tegner& m = *flate.HentTegner();
        utKlipp(m, klipp);
        const bool ok = lag.TegnPaaFlate(flate, o);
        m.GH_FjernKlipp();
        return ok;
    }
    // At 600 dpi f is 0.5, and a page 9600 pixels wide is drawn in a picture 4800 wide. At 300 dpi
    // or less f is 1 and the picture has the page's own size. The same factor serves both
    // directions.
    const double f = std::min(1.0, kUtRasterMaksDpi / std::max(caps.dpiX, 1));
    const int32_t b = std::max(1, static_cast<int32_t>(std::lround(o.bredde * f)));
    const int32_t h = std::max(1, static_cast<int32_t>(std::lround(o.hoyde * f)));
    QImage bilde(b, h, QImage::Format_ARGB32_Premultiplied);
    if (bilde.isNull())
        return false;
    bilde.fill(Qt::white);
    bool ok = true;
    {
        // The block ends the view and then the surface painting on the picture before the picture
        // is converted below. The view is declared last and therefore goes first.
        plat::qt::Surface bdc(bilde);
        cTegneflate bflate;
        // The resolution shrinks by the same factor as the pixel count, so that a millimetre on
        // the picture is still a millimetre once it is stretched over the page.
        bflate.Opprett(&bdc, plat::qt::Rect{0, 0, b, h}, kFlateGittOpplosning, v.opplosningX * f, nullptr);
        bflate.SettSkaleringsfaktorer(v.faktorX, v.faktorY);
        utSettVindu(bflate, o.hjorner, M);
        utKlipp(*bflate.HentTegner(), klipp);
        // The order must carry the picture's pixel size from here on, while the terrain corners
        // stay those of the page.
        o.bredde = b, o.hoyde = h;
        ok = lag.TegnPaaFlate(bflate, o);
    }
    // A picture whose drawing did not succeed is dropped whole; nothing of it reaches the page.
    if (!ok)
        return false;
    // White is paper: it stays see-through, as on the screen's white.
    QImage ut = bilde.convertToFormat(QImage::Format_ARGB32);
    // The test masks out the alpha, and the colours are no longer premultiplied, so exactly
    // 0xFFFFFF is what counts. A pixel of 0xFEFFFF stays opaque. White drawn by the layer itself
    // also becomes see-through, and the layers below show there.
    for (int y = 0; y < ut.height(); ++y) {
        auto* rad = reinterpret_cast<QRgb*>(ut.scanLine(y));
        for (int x = 0; x < ut.width(); ++x)
            if ((rad[x] & 0xFFFFFF) == 0xFFFFFF)
                rad[x] = 0;
    }
    QPainter& p = dc.painter();
    // The picture is placed in device pixels over the whole pixel window, so the painter's own
    // transformation and clip must be out of the way. The clip to the map is already in the
    // picture, and restore puts the painter back for the next layer.
    p.save();
    p.resetTransform();
    p.setClipping(false);
    p.drawImage(QRectF(0, 0, v.pikselVindu[2], v.pikselVindu[3]), ut);
    p.restore();
    return true;
}

// The one translation from print settings to decorations. LagUtskriftSide measures with it and
// Plott draws with it, so the room kept free for the texts matches what is printed; the legend's
// frame starts from it too.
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

// The function object is made at the first call, so it can be set before this file's own globals
// are ready. The reference lets one caller replace it and another read it.
std::function<void()>& utEtterOmraade()
{
    static std::function<void()> f;
    return f;
}

// Guards g_utTegnforklaringskilde, both when it is replaced and when it is copied for use.
std::mutex g_utKildeLaas;
std::function<cTegnforklaringskilde(CLagAdmin&)> g_utTegnforklaringskilde;

// The legend file of the print: the one named, else the one made from the
// foreground's rules.
cTegnforklaringskilde utTegnforklaringsfil(CLagAdmin& admin, const std::u16string& navngitt)
{
    // A named file wins, and the registered source is then not asked at all.
    if (!navngitt.empty())
        return navngitt;
    std::function<cTegnforklaringskilde(CLagAdmin&)> kilde;
    {
        // The source is copied under the lock and called after it is released. It may thus take
        // its time, or register another source, without holding up or locking out anyone. With no
        // source registered the result is an empty cTegnforklaringskilde.
        std::lock_guard l(g_utKildeLaas);
        kilde = g_utTegnforklaringskilde;
    }
    return kilde ? kilde(admin) : cTegnforklaringskilde();
}

// A millimetre box of the page from device pixels (left, top, right,
// bottom) of its printable part.
std::array<double, 4> utPikselTilMm(const plat::qt::DeviceCaps& caps, double x0, double y0, double x1, double y1)
{
    // The corners may come in either order; the result is left, bottom, right, top in millimetres
    // from the paper's lower left corner. With 254 dpi, a page 2970 pixels high and an offset of
    // 50, pixel row 100 lies at (2970 - 50 - 100) * 0.1 = 282 mm.
    const double kx = 25.4 / std::max(caps.dpiX, 1), ky = 25.4 / std::max(caps.dpiY, 1);
    const double v = (caps.physicalOffsetX + std::min(x0, x1)) * kx, h = (caps.physicalOffsetX + std::max(x0, x1)) * kx;
    const double o = (caps.physicalHeight - caps.physicalOffsetY - std::min(y0, y1)) * ky;
    const double n = (caps.physicalHeight - caps.physicalOffsetY - std::max(y0, y1)) * ky;
    return {v, n, h, o};
}

} // namespace

// Each part is told of once: the first reason stands, and later ones for the same part are dropped
// along with their delvis. The colon belongs to the comparison, so that a part named Vei does not
// hide one named Veinavn.
void cUtskrift::LeggTilMangel(std::u16string_view del, std::u16string_view grunn, bool delvis)
{
    std::u16string forst(del);
    forst += u": ";
    for (const Mangel& m : mangler)
        if (m.tekst.starts_with(forst))
            return;
    mangler.push_back({forst + std::u16string(grunn), delvis});
}

cUtskrift::cUtskrift() = default;
cUtskrift::~cUtskrift() = default;

// Lets go of what Plott put into u, while the surface behind flate still exists. The list of
// missing parts is left alone, and a second call does nothing.
void cUtskrift::Frigi(CLagAdmin& admin)
{
    // Only a layer made for this print is deleted; the user's own legend layer just loses this
    // reference. The deletion comes before the reset, so that the pointer handed over is still
    // held.
    if (tegnforklaring && egetTegnforklaringslag)
        admin.SlettLag(tegnforklaring.get());
    tegnforklaring.reset();
    egetTegnforklaringslag = false;
    flate.reset();
}

// The scale at which the window fills the paper with the shift kept free on both sides. A window
// of 1000 x 1148 on paper of 210 x 297 mm with shifts of 5 mm has 200 x 287 mm to fill: 5000
// across and 4000 upwards, and the larger number, 5000, makes both fit.
std::optional<double> TilpassetMaalestokk(double d03, double d01, double papirBredde, double papirHoyde,
                                          double forskyvA, double forskyvN)
{
    const double b = papirBredde - 2 * forskyvA, h = papirHoyde - 2 * forskyvN;
    // Written as a negation so that NaN is refused along with zero and negative room.
    if (!(b > 0) || !(h > 0))
        return std::nullopt;
    // Decimals are cut off, so a very small window can give 0. The caller must test for that
    // before using the result as a scale.
    return std::max(std::trunc(d03 / b * 1000), std::trunc(d01 / h * 1000));
}

// Describes the sheet in millimetres from the paper's lower left corner, each box as left, bottom,
// right, top. It is worked out on a measuring surface, so it needs the page's capabilities but no
// running print job.
cUtskriftSide LagUtskriftSide(const plat::qt::DeviceCaps& caps0, const cUtskriftVariabler& v)
{
    const plat::qt::DeviceCaps caps = utPresis(caps0);
    const double kx = 25.4 / std::max(caps.dpiX, 1), ky = 25.4 / std::max(caps.dpiY, 1);
    cUtskriftSide s;
    const double topp = (caps.physicalHeight - caps.physicalOffsetY) * ky;
    s.utskriftbar = {caps.physicalOffsetX * kx, topp - caps.height * ky, (caps.physicalOffsetX + caps.width) * kx,
                     topp};
    const double* k = v.PrintVindu.data();
    const double d03 = GM_Avstand(k[6], k[7], k[4], k[5]), d01 = GM_Avstand(k[6], k[7], k[0], k[1]);
    // Without a scale the map has no size on paper. The caller then gets the printable part alone,
    // with neither map nor obstacles.
    if (!(v.Mstk > 0))
        return s;
    // The window's lower left corner lies at the shift. A window 500 units wide at 1:5000 takes
    // 500 * 1000 / 5000 = 100 mm.
    s.kart = {v.ForskyvA, v.ForskyvN, v.ForskyvA + d03 * 1000 / v.Mstk, v.ForskyvN + d01 * 1000 / v.Mstk};
    // The page's view on a surface of the device's resolution, where the
    // decorations' texts are measured as the print writes them.
    QImage maal(1, 1, QImage::Format_ARGB32_Premultiplied);
    // One pixel is enough, as nothing is drawn for show: the page's size and resolution reach the
    // view through the rectangle and caps below. The picture must outlive the surface, and the
    // surface the view, which the order of declaration secures.
    plat::qt::Surface dc(maal);
    cTegneflate flate;
    flate.Opprett(&dc, plat::qt::Rect{0, 0, caps.width, caps.height}, kFlateUtenD2d, 0, &caps);
    flate.SettSkaleringsfaktorer(v.JustAust / 100.0, v.JustNord / 100.0);
    SettSidevindu(flate, caps, v.PrintVindu, v.Mstk, v.ForskyvA, v.ForskyvN);
    // The map: its window and its frame, with half the frame's line and the
    // corner crosses (1 mm about the window's corners).
    std::array<double, 4> kart = s.kart;
    // The corners go through the same view as in the print, so that the adjustment factors and any
    // rotation count. The box starts from s.kart and can only grow; a corner that cannot be
    // converted adds nothing.
    for (const std::array<double, 8>* h : {&v.PrintVindu, &v.PrintKlipp})
        for (int i = 0; i < 4; ++i) {
            double px = 0, py = 0;
            if (!flate.TerrengTilPikselDobbel((*h)[2 * i], (*h)[2 * i + 1], &px, &py))
                continue;
            const std::array<double, 4> p = utPikselTilMm(caps, px, py, px, py);
            kart = {std::min(kart[0], p[0]), std::min(kart[1], p[1]), std::max(kart[2], p[2]),
                    std::max(kart[3], p[3])};
        }
    double kant = v.Ramme ? v.RammeBredde / 2 : 0;
    if (v.Innpass)
        kant = std::max(kant, 1 + v.InnpassBredde / 2);
    // The map must be the first obstacle: PlasserTegnforklaring takes the front one as the map
    // when it decides which side of it the legend is on.
    s.hindringer.push_back({kart[0] - kant, kart[1] - kant, kart[2] + kant, kart[3] + kant});
    for (const std::array<double, 4>& b : UtskriftsrammeTekstbokser(flate, utPynt(v)))
        s.hindringer.push_back(utPikselTilMm(caps, b[0], b[1], b[2], b[3]));
    return s;
}

// The entry at index n in storrelser is the legend's width and height in millimetres with n + 1
// columns, at the given scale. The wished place is tried first, then the free rooms on the sheet
// are searched for the best one.
std::optional<cTegnforklaringPlass> PlasserTegnforklaring(const cUtskriftSide& side,
                                                          const std::vector<std::array<double, 2>>& storrelser,
                                                          double maalestokk, double x0, double y0)
{
    if (!(maalestokk > 0) || storrelser.empty())
        return std::nullopt;
    // A single size without extent refuses the whole list, since the sizes are divisors further
    // down.
    for (const auto& [b, h] : storrelser)
        if (!(b > 0) || !(h > 0))
            return std::nullopt;
    // Slack for rounding in millimetres. The rooms below have edges exactly kLuft from an
    // obstacle, and without the slack a rounding error could count such a room as occupied.
    constexpr double kSlakk = 1e-6;
    // Room kept to the printable part's edge and to what else is printed;
    // the legend is made at most this much smaller.
    constexpr double kKant = 5, kLuft = 2, kMinst = 0.5;
    const auto& u = side.utskriftbar;
    const auto over = [](const std::array<double, 4>& r, const std::array<double, 4>& h, double luft) {
        return r[0] < h[2] + luft - kSlakk && h[0] - luft + kSlakk < r[2] && r[1] < h[3] + luft - kSlakk &&
               h[1] - luft + kSlakk < r[3];
    };
    const auto fri = [&](const std::array<double, 4>& r, double luft) {
        return std::none_of(side.hindringer.begin(), side.hindringer.end(),
                            [&](const std::array<double, 4>& h) { return over(r, h, luft); });
    };
    // The wished place is tried with one column at full size. It may go right up to the printable
    // edge and touch other things, as the margin and the air below apply only to places found by
    // the search.
    const std::array<double, 4> onsket = {x0, y0, x0 + storrelser[0][0], y0 + storrelser[0][1]};
    if (onsket[0] >= u[0] - kSlakk && onsket[1] >= u[1] - kSlakk && onsket[2] <= u[2] + kSlakk &&
        onsket[3] <= u[3] + kSlakk && fri(onsket, 0))
        return cTegnforklaringPlass{onsket, maalestokk, 1};

    // The free rooms: rectangles between the edges of the printable part
    // and of everything printed that hold nothing printed.
    const double v = u[0] + kKant, h = u[2] - kKant, b = u[1] + kKant, t = u[3] - kKant;
    if (!(h > v) || !(t > b))
        return std::nullopt;
    // The sides of the rooms are sought among these lines only: the margins, and each obstacle's
    // edges moved out by kLuft. A free room can be widened until it meets such lines. With margins
    // at 10 and 200 and an obstacle from 10 to 120, the x values are 10, 122 and 200.
    std::vector<double> xs = {v, h}, ys = {b, t};
    for (const std::array<double, 4>& r : side.hindringer) {
        for (const double x : {r[0] - kLuft, r[2] + kLuft})
            if (x > v && x < h)
                xs.push_back(x);
        for (const double y : {r[1] - kLuft, r[3] + kLuft})
            if (y > b && y < t)
                ys.push_back(y);
    }
    // Sorted so that a later index means further right or higher up. Equal values may occur; they
    // give a room without width or height, which the test against kMinst throws out.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // Two views of the map are needed: the obstacle, with frame and crosses, decides which side
    // the legend is on, while the bare map window gives the edges the legend is lined up with.
    const std::array<double, 4>& kart = side.hindringer.empty() ? side.kart : side.hindringer.front();
    const double kartV = side.kart[0], kartT = side.kart[3];
    struct Valg {
        cTegnforklaringPlass plass;
        int side = 0;
        double avvik = 0; // from level with the map's top and left edge
    };
    std::optional<Valg> best;
    // The order of preference: the least reduction first, then the fewest columns, then the side
    // of the map, and last the nearness to the map's top and left edge. On a tie the place found
    // first stands.
    const auto bedre = [](const Valg& a, const Valg& b) {
        if (a.plass.maalestokk != b.plass.maalestokk)
            return a.plass.maalestokk < b.plass.maalestokk;
        if (a.plass.kolonner != b.plass.kolonner)
            return a.plass.kolonner < b.plass.kolonner;
        if (a.side != b.side)
            return a.side < b.side;
        return a.avvik < b.avvik - kSlakk;
    };
    // Tries every pair of x lines with every pair of y lines. The work grows with the fourth power
    // of the number of lines, and each obstacle adds up to two in each direction.
    for (size_t i = 0; i < xs.size(); ++i)
        for (size_t j = i + 1; j < xs.size(); ++j)
            for (size_t k = 0; k < ys.size(); ++k)
                for (size_t l = k + 1; l < ys.size(); ++l) {
                    const std::array<double, 4> rom = {xs[i], ys[k], xs[j], ys[l]};
                    if (!fri(rom, kLuft))
                        continue;
                    const double rb = rom[2] - rom[0], rh = rom[3] - rom[1];
                    for (size_t n = 0; n < storrelser.size(); ++n) {
                        const auto [w, hh] = storrelser[n];
                        // The factor is never above 1, so the legend is not enlarged. A legend of
                        // 60 x 100 mm in a room of 45 x 200 mm gives 0.75, and the scale goes from
                        // 1000 to 1334, that is 1333.33 rounded up; rounding down would make it a
                        // little too wide.
                        const double f = std::min({1.0, rb / w, rh / hh});
                        if (f < kMinst)
                            continue;
                        // The smallest whole scale number at or above the
                        // given one at which the legend fits the room.
                        const double m = f >= 1 ? maalestokk : std::ceil(maalestokk / f - kSlakk);
                        // The size on paper follows the scale actually chosen, not f: 60 * 1000 /
                        // 1334 is 44.98 mm, just within the 45 mm of the room.
                        const double wm = w * maalestokk / m, hm = hh * maalestokk / m;
                        // The legend is lined up with the map's left edge and top as far as the
                        // room allows, else moved to the nearest place inside. With the map's top
                        // at 250 and a height of 100, y is 150 if the room reaches that far.
                        const double x = std::clamp(kartV, rom[0], rom[2] - wm);
                        const double y = std::clamp(kartT - hm, rom[1], rom[3] - hm);
                        const std::array<double, 4> r = {x, y, x + wm, y + hm};
                        // The number is the preference itself, lowest first: right of the map,
                        // above it, left of it, below it, and 4 for none of these.
                        const int s = r[0] >= kart[2]   ? 0
                                      : r[1] >= kart[3] ? 1
                                      : r[2] <= kart[0] ? 2
                                      : r[3] <= kart[1] ? 3
                                                        : 4;
                        const Valg valg{{r, m, static_cast<int32_t>(n + 1)}, s,
                                        std::fabs(r[3] - kartT) + std::fabs(r[0] - kartV)};
                        if (!best || bedre(valg, *best))
                            best = valg;
                    }
                }
    if (!best)
        return std::nullopt;
    return best->plass;
}

// Sets the view so that the window's lower left corner falls at the shift on the paper. The pixel
// size is read from flate, which must therefore have been through Opprett first.
void SettSidevindu(cTegneflate& flate, const plat::qt::DeviceCaps& caps, const std::array<double, 8>& vindu,
                   double M, double forskyvA, double forskyvN)
{
    const Visningstilstand& v = *flate.HentVisning();
    utSettVindu(flate, utSidehjorner(caps, vindu, M, forskyvA, forskyvN, v.pikselVindu[2], v.pikselVindu[3]), M);
}

// Sets the map's view and, where no scale is given, finds one and writes it to v. A later call
// with the same v thus keeps the scale instead of fitting again.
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
        // The way out when the shifts leave no room, or the fitted scale was cut to 0. Here the
        // scale is rounded up, so that the window stays inside the printable part: 1000 units over
        // 200 mm give 5000, and the result is at least 1.
        v.Mstk = m && *m > 0 ? *m : std::max(1.0, std::ceil(std::max(d03 / pw, d01 / phh) * 1000));
    }
    SettSidevindu(flate, caps, v.PrintVindu, v.Mstk, v.ForskyvA, v.ForskyvN);
}

std::optional<cTegnforklaringPlass> TegnforklaringensPlass(const plat::qt::DeviceCaps& caps,
                                                           const cUtskriftVariabler& v, const cTfMaaling& maaling)
{
    if (!(v.Mstk > 0) || !(maaling.maalestokk > 0))
        return std::nullopt;
    const cUtskriftSide side = LagUtskriftSide(caps, v);
    // The legend's shift counts from the paper's corner when TfTilArket is set, else from the map
    // window's corner. With the map at 20 mm and a legend shift of 110 the left edge is wished at
    // 130 mm, or at 110 mm from the paper.
    const double x0 = v.TfForskyvA + (v.TfTilArket ? 0.0 : v.ForskyvA);
    const double y0 = v.TfForskyvN + (v.TfTilArket ? 0.0 : v.ForskyvN);
    return PlasserTegnforklaring(side, TfStorrelser(maaling), maaling.maalestokk, x0, y0);
}

// Measures the legend, finds its place and draws background, content and frame in that order. The
// view of u.flate is left on the legend's own window, so the caller must set the map's view again
// before drawing more of the map.
void PlottTegnforklaring(cUtskrift& u, const plat::qt::DeviceCaps& caps, const cUtskriftVariabler& v,
                         const std::function<bool()>& avbrutt)
{
    hl::StatusInfo(u"Plott Tegnforklaring...");
    if (!u.tegnforklaring || !u.flate || !u.flate->HentTegner())
        return;
    const auto stopp = [&] { return avbrutt && avbrutt(); };
    cDatalag& lag = *u.tegnforklaring;
    // Sizes follow the legend's scale, so that a legend made smaller to
    // fit is smaller as a whole.
    const int32_t ref = lag.RefMaalestokk();
    // The layer may be the user's own, so its reference scale is only borrowed: the guard below
    // puts it back on every way out, the early returns included.
    lag.SettRefMaalestokk(static_cast<int32_t>(std::lround(v.TfMstk)));
    struct TilbakeRef {
        cDatalag& l;
        int32_t r;
        ~TilbakeRef() { l.SettRefMaalestokk(r); }
    } tilbake{lag, ref};
    const std::optional<cTfMaaling> maaling =
        MaalTegnforklaring(lag, caps, v.TfMstk, u.tegnforklaringsoppsett, v.JustAust / 100.0, v.JustNord / 100.0,
                           avbrutt);
    // No measurement means either that there is nothing to show or that the print was cancelled. A
    // cancelled print is not reported as lacking its legend.
    if (!maaling) {
        if (!stopp())
            u.LeggTilMangel(kUtTegnforklaring, u"har ingenting å vise.");
        return;
    }
    const std::optional<cTegnforklaringPlass> plass = TegnforklaringensPlass(caps, v, *maaling);
    if (!plass) {
        u.LeggTilMangel(kUtTegnforklaring, u"får ikke plass på arket ved siden av kartet.");
        return;
    }
    // The legend's extent (terrain of its file): laid out anew, from the
    // origin.
    std::array<double, 4> e{};
    // Turns millimetres at the measured scale into the terrain units of the legend's file: 60 mm
    // at 1:500 are 30 units.
    const double k = maaling->maalestokk / 1000;
    // The place may call for more columns than the legend was measured with, so the layer's
    // content is arranged to match before it is drawn. Without such an arrangement the measured
    // extent is used as it stands.
    if (const std::optional<cTfOrdning> o = TfOrdning(*maaling, plass->kolonner)) {
        FlyttTegnforklaring(lag, *maaling, *o);
        e = {0, 0, o->bredde * k, o->hoyde * k};
    } else {
        e = {maaling->omraade[0] * k, maaling->omraade[1] * k, maaling->omraade[2] * k, maaling->omraade[3] * k};
    }
    const double minA = e[0], minN = e[1], maxA = e[2], maxN = e[3];
    cTegneflate& flate = *u.flate;
    const std::array<double, 8> omr = {minA, maxN, maxA, maxN, maxA, minN, minA, minN};
    // The extent keeps its terrain size while the scale is the one found for the place. That is
    // what shrinks the legend: 60 units are 60 mm at 1:1000 but about 45 mm at 1:1334.
    SettSidevindu(flate, caps, omr, plass->maalestokk, plass->rekt[0], plass->rekt[1]);
    GH_Tegner& m = *flate.HentTegner();
    if (v.TfBakgrunn && !stopp()) {
        // The lock is held over both calls, so that the pen is still the one just made when the
        // rectangle is filled. The background comes first, or it would cover the legend.
        std::lock_guard lock(m.Laas());
        m.GH_LagPenn(0, 0, 0, 0, 0, v.TfBakgrunnFarge & 0xFFFFFF, 0, 0, nullptr);
        m.GH_FyllRektangel(minA, minN, maxA, maxN, v.TfBakgrunnFarge & 0xFFFFFF, 0);
    }
    if (!stopp()) {
        cLagTegneoppdrag o;
        const Visningstilstand& vs = *flate.HentVisning();
        std::copy(std::begin(vs.hjorner), std::end(vs.hjorner), o.hjorner.begin());
        o.bredde = vs.pikselVindu[2];
        o.hoyde = vs.pikselVindu[3];
        o.avbrutt = avbrutt;
        lag.TegnPaaFlate(flate, o);
    }
    if (v.TfRamme) {
        // The frame borrows the map's decoration settings but goes round the legend's corners.
        // Crosses, coordinates and title are turned off, or they would be printed a second time
        // here.
        cUtskriftspynt p = utPynt(v);
        p.rammehjorner = omr;
        p.ramme = true;
        p.rammeFarge = v.TfRammeFarge;
        p.rammeBredde = v.TfRammeBredde;
        p.kryss = p.koordinater = p.tittel = false;
        TegnUtskriftsramme(flate, p);
    }
}

// Makes a new legend layer ready: drawing setup and rule file from the foreground, so that the
// symbols match the map, then the reference scale, then the data. Returns false when no file is
// named or it cannot be opened, and the caller does the telling.
bool KlargjorTegnforklaringslag(cDatalag& lag, CLagAdmin& admin, const std::u16string& fil, double maalestokk)
{
    if (LagPeker fg = admin.Framgrunn()) {
        cLagTegneoppsett a, p;
        fg->HentTegneoppsett(a, p);
        lag.SettTegneoppsettAktive(a);
        lag.SettTegneoppsettPassive(p);
        if (!fg->Komfil().empty())
            lag.ByttKommandofil(fg->Komfil());
    }
    lag.SettRefMaalestokk(static_cast<int32_t>(std::lround(maalestokk)));
    int16_t status = 0;
    LC_FILADM* f = nullptr;
    return !fil.empty() && lag.Base().LC_OpenSos(fil, LC_IDX_BYGG, 0, &f, &status);
}

// Draws the whole page: layers, legend and decorations, in that order. False means cancelled; what
// else goes wrong is gathered in u.mangler. The caller must call Frigi on u while dc still exists.
bool Plott(CLagAdmin& admin, cUtskrift& u, plat::qt::Surface& dc, const plat::qt::DeviceCaps& caps0,
           const std::function<bool()>& avbrutt)
{
    const plat::qt::DeviceCaps caps = utPresis(caps0);
    const auto stopp = [&] { return avbrutt && avbrutt(); };
    u.flate = std::make_unique<cTegneflate>();
    u.flate->Opprett(&dc, plat::qt::Rect{0, 0, caps.width, caps.height}, kFlateUtenD2d, 0, &caps);
    // A copy of the settings, so that the print is unaffected by changes made while it runs.
    cUtskriftVariabler v = UtskriftVariabler().Hent();
    v.FysiskForskyvning = {caps.physicalOffsetX, caps.physicalOffsetY};

    // The legend layer: the user's, else one made for this print.
    if (v.Tegnforklaring && v.TfMstk > 0) {
        // An existing layer is used only if both type and name match, and the last such one in the
        // list counts. Its data are the user's, so no file is opened for it.
        for (const LagPeker& l : admin.AlleLag())
            if (l->Type() == LT_TEGNFORKLARING && l->Navn() == u"Tegnforklaring")
                u.tegnforklaring = l;
        if (!u.tegnforklaring) {
            u.tegnforklaring = admin.NyttLag(LT_TEGNFORKLARING, u"Tegnforklaring");
            if (u.tegnforklaring) {
                // This flag is what makes Frigi delete the layer after the print.
                u.egetTegnforklaringslag = true;
                const std::vector<LagPeker> alle = admin.AlleLag();
                if (!alle.empty() && alle.front() != u.tegnforklaring)
                    admin.TaUtLag(u.tegnforklaring.get(), alle.front().get());
                const cTegnforklaringskilde kilde = utTegnforklaringsfil(admin, v.TegnforklaringFil);
                if (KlargjorTegnforklaringslag(*u.tegnforklaring, admin, kilde.fil, v.TfMstk)) {
                    u.tegnforklaringsoppsett = kilde.oppsett;
                } else {
                    HL_ModulMelding(u"TBPL", 9, u"(Plott)", u"");
                    // The print goes on without the legend. PlottTegnforklaring may find the layer
                    // empty later, but this reason came first and is the one that is kept.
                    u.LeggTilMangel(kUtTegnforklaring, u"datafilen som definerer den, kunne ikke åpnes.");
                }
            } else {
                u.LeggTilMangel(kUtTegnforklaring, u"laget for den kunne ikke lages.");
            }
        }
    }

    // Must come before the settings are written and before the legend is placed, as both need the
    // scale this may fill in.
    SettUtskriftsvindu(u, caps, v);
    u.visningEndret = true;
    // The fitted scale stays in the settings.
    UtskriftVariabler().Endre([&](cUtskriftVariabler& x) {
        // Only these two fields are written back, so that other settings changed in the meantime
        // are not overwritten by the copy in v.
        x.Mstk = v.Mstk;
        x.FysiskForskyvning = v.FysiskForskyvning;
    });

    const PyntUtelatt utelatt = [&u](std::u16string_view del, std::u16string_view grunn, bool delvis) {
        u.LeggTilMangel(del, grunn, delvis);
    };
    // The map's own place on the sheet, before what is drawn in it.
    MeldFirkantUtenforArket(*u.flate, kUtKart, v.PrintKlipp, utelatt);
    // The layers one after the other, bottom first (a printer's painter has
    // one thread).
    const std::vector<LagPeker> lag = admin.AlleLag();
    // One object shared by all the layers of this print, handed to each through its drawing order.
    const auto tjenerfeil = std::make_shared<cTjenerfeil>();
    // The list has the top layer first, so it is walked backwards to let upper layers cover lower
    // ones. The legend layer is passed over, since it has its own view and is drawn after the map.
    // Cancellation is checked between layers as well as inside them.
    for (auto it = lag.rbegin(); it != lag.rend() && !stopp(); ++it)
        if (*it != u.tegnforklaring && admin.SkalLagTegnes(**it))
            utTegnLag(**it, *u.flate, dc, caps, v.PrintKlipp, avbrutt, u, tjenerfeil);
    if (u.tegnforklaring && !stopp()) {
        PlottTegnforklaring(u, caps, v, avbrutt);
        // Brings the view back from the legend to the map. The decorations below are placed by
        // this view and would otherwise end up at the legend.
        SettUtskriftsvindu(u, caps, v);
    }
    // Drawn last, so that no layer covers the scale bar, the north arrow, the frame or the title.
    if (!stopp()) {
        const cVisningVariabler vis = VisningVariabler().Hent();
        cTillegg t;
        t.maalestokk = vis.MstkLinjal != 0;
        t.nordpil = vis.Nordpil != 0;
        t.hjorner = v.PrintVindu;
        t.iVinduet = true;
        TegnTillegg(*u.flate, t, utelatt);
        TegnUtskriftsramme(*u.flate, utPynt(v), utelatt);
    }
    return !stopp();
}

// The user's name, a dash and the title, for example "bruker - Kart". Without a title a fixed text
// takes its place, and without a user the dash goes too. The result is cut at 256 UTF-16 units.
std::u16string Dokumentnavn(std::u16string_view tittel)
{
    // Without a known user the title stands alone, not after a dash.
    const std::u16string bruker = QString::fromLocal8Bit(plat::userName()).toStdU16String();
    std::u16string navn = (bruker.empty() ? std::u16string() : bruker + u" - ") +
                          (tittel.empty() ? std::u16string(u"Utskrift fra ZozoSkimra") : std::u16string(tittel));
    if (navn.size() > 256)
        navn.resize(256);
    return navn;
}

// Runs one print from setup to result. IkkeStartet means nothing was drawn, Avbrutt that the
// drawing was stopped, IkkeAvsluttet that the job or the file could not be completed, and
// Ufullstendig that the print exists but lacks something. The setup is taken by value, so the
// changes made here do not reach the caller.
UtskriftResultat SkrivUt(CLagAdmin& admin, Skriveroppsett oppsett, const std::function<bool()>& avbrutt)
{
    const cUtskriftVariabler v = UtskriftVariabler().Hent();
    oppsett.copies = std::clamp<int16_t>(oppsett.copies, 1, 999);
    // To a file: a temporary name beside it, renamed when complete.
    fs::path maal = v.PlotteFilNavn.empty() ? fs::path() : fs::path(v.PlotteFilNavn);
    // Either a printer or a file name is enough; only when both are missing is there nowhere to
    // print.
    if (oppsett.printer.empty() && maal.empty()) {
        HL_ModulMelding(u"TBPL", 5, u"(UtforPlott)", u"");
        HL_StatusFeil(u"Utskrift avbrutt!", false);
        return UtskriftResultat::IkkeStartet;
    }
    // The print goes to a new file beside the target (plat::DurableFile), which takes
    // its place when the print is whole.
    plat::DurableFile midlertidig;
    if (!maal.empty()) {
        std::error_code ec;
        if (!midlertidig.openForPath(maal, ec)) {
            HL_ModulMelding(u"TBPL", 5, u"(UtforPlott)", u"");
            HL_StatusFeil(u"Utskrift avbrutt!", false);
            return UtskriftResultat::IkkeStartet;
        }
        // The job writes to the temporary file, not to the name the user gave. An earlier file of
        // that name is thus left as it was if the print fails or is cancelled.
        oppsett.outputFile = midlertidig.path();
    } else {
        // A file name left in the setup from before would otherwise send a print meant for the
        // printer to that file.
        oppsett.outputFile.clear();
    }
    const auto rydd = [&] { midlertidig.discard(); };
    HL_StatusNormal(u"Åpner og initierer skriver");
    // The capabilities are fetched before the job begins, since Plott needs the page's size and
    // resolution to lay it out.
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
    // Cancellation is asked about once more, as it may have come after the last check in Plott.
    const bool ok = Plott(admin, u, *jobb.surface(), *caps, avbrutt) && !(avbrutt && avbrutt());
    const std::vector<cUtskrift::Mangel> mangler = std::move(u.mangler);
    // The print surface draws on the job's page: released before the job ends.
    u.Frigi(admin);
    UtskriftResultat r = UtskriftResultat::Ferdig;
    if (!ok) {
        // The job is given up before its output file is discarded, so that the job is not still
        // writing to it.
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
        // Only a print to file has anything to commit. For a printer ec stays clear, and the code
        // goes on as for a successful commit.
        if (midlertidig.isOpen())
            midlertidig.commit(ec);
        if (ec) {
            rydd();
            HL_ModulMelding(u"TBPL", 13, u"(UtforPlott)", UT_Fmt(u" (Feilnr: %ld)", static_cast<long>(ec.value())));
            HL_StatusFeil(u"Utskrift avbrutt!", false);
            r = UtskriftResultat::IkkeAvsluttet;
        } else if (!mangler.empty()) {
            // Written, but without some of what was asked for, or with
            // some of it in part: said, and kept in the log.
            std::u16string tekst = u"Utskrift ferdig, men";
            // Builds one sentence from the list. Two missing parts A and B followed by a partial C
            // give "Utskrift ferdig, men uten A: x; B: y; ikke hele C: z."
            for (size_t i = 0; i < mangler.size(); ++i) {
                std::u16string_view m = mangler[i].tekst;
                // One sentence: the full stop at its end only.
                if (i + 1 < mangler.size() && m.ends_with(u'.'))
                    m.remove_suffix(1);
                tekst += i == 0 ? u" " : u"; ";
                // "uten" and "ikke hele" each stand for the parts after them.
                if (i == 0 || mangler[i].delvis != mangler[i - 1].delvis)
                    tekst += mangler[i].delvis ? u"ikke hele " : u"uten ";
                tekst += m;
            }
            HL_StatusFeil(tekst, true);
            r = UtskriftResultat::Ufullstendig;
        } else {
            HL_StatusFeil(u"Utskrift ferdig - OK.", false);
        }
    }
    return r;
}

// Stores the clip (ramme) and the window on paper (vindu), which differ when the window is rotated
// about a map sheet. Both are corners from upper left and clockwise. The types used here are 1 for
// the screen's window, 3 for a map sheet and 4 for all data.
void SettUtskriftsomraade(const std::array<double, 8>& ramme, const std::array<double, 8>& vindu, int32_t type)
{
    // The search starts from the first corner, not from zero, as zero may lie far outside the
    // area. The loop then takes the other three corners.
    double minA = ramme[0], maxA = ramme[0], minN = ramme[1], maxN = ramme[1];
    for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, ramme[2 * i]), maxA = std::max(maxA, ramme[2 * i]);
        minN = std::min(minN, ramme[2 * i + 1]), maxN = std::max(maxN, ramme[2 * i + 1]);
    }
    // All four values are set in one change, so that clip, window, extent and type belong
    // together.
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
    // On failure the print area already chosen is left as it was.
    if (!ViKartbladIArbeidssystem(kilde, kartblad, system, arbeid, ost, nord)) {
        HL_ModulMelding(u"KOVLA", 13, u"(ViKartid)", u"");
        return false;
    }
    // The clip is made without rotation and follows the sheet itself, while only the window is
    // turned as asked. The fitted scale or the given one is not touched here.
    const std::array<double, 8> ramme = ViKartbladVindu(ost, nord, false, 0, 0.0);
    const std::array<double, 8> vindu = ViKartbladVindu(ost, nord, roter, rotasjonsmodus, rotasjon);
    SettUtskriftsomraade(ramme, vindu, 3);
    // At most the first 50 characters of the sheet's name are kept; a shorter name is stored
    // whole.
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { u.PrintKartblad = std::u16string(kartblad.substr(0, 50)); });
    return true;
}

bool UtskriftsomraadeAlleData(CLagAdmin& admin, double rotasjon)
{
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    // Without an extent there is nothing to print, and the settings stay unchanged.
    if (!admin.HentOmraade(minA, minN, maxA, maxN))
        return false;
    // Follows the given rotation only if the settings ask for it. If no window comes back, the
    // extent itself is used, unrotated, with the corners from upper left and clockwise.
    const std::array<double, 8> k =
        ViVinduForOmraade(minA, minN, maxA, maxN, UtskriftVariabler().Hent().FolgRotasjon != 0, rotasjon)
            .value_or(std::array<double, 8>{minA, maxN, maxA, maxN, maxA, minN, minA, minN});
    SettUtskriftsomraade(k, k, 4);
    // Zero asks for a fitted scale: SettUtskriftsvindu works it out at the next print and Plott
    // then stores it in the settings.
    UtskriftVariabler().Endre([](cUtskriftVariabler& u) { u.Mstk = 0; });
    return true;
}

void UtskriftsomraadeSkjermvindu(const std::array<double, 8>& hjorner, double maalestokk)
{
    // The screen's corners serve as both clip and window, and the given scale is kept rather than
    // fitted, unless it is zero or less.
    SettUtskriftsomraade(hjorner, hjorner, 1);
    UtskriftVariabler().Endre([&](cUtskriftVariabler& u) { u.Mstk = maalestokk; });
}

// Replaces the source used when no legend file is named. An empty function removes it, and prints
// then get an empty source.
void SettTegnforklaringskilde(std::function<cTegnforklaringskilde(CLagAdmin&)> kilde)
{
    std::lock_guard l(g_utKildeLaas);
    g_utTegnforklaringskilde = std::move(kilde);
}

// Gives others the same choice of legend file as Plott makes, so that a legend measured in advance
// comes from the same source as the printed one.
cTegnforklaringskilde UtskriftensTegnforklaringsfil(CLagAdmin& admin, const std::u16string& navngitt)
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
    // Static, so that the table is still there after the call has returned.
    static const HL_Tekst kTekster[] = {
        {501, u"2,Ingen skrivere definert!"},
        {505, u"3,Feil ved oppstart av plotte-jobb."},
        {506, u"3,Feil ved åpning av skriveren."},
        {509, u"3,Feil ved åpning av datafil som definerer tegnforklaring!"},
        {513, u"3,Feil ved henting av info om skriveren"},
    };
    HL_LeggTilTekster(kTekster);
}
