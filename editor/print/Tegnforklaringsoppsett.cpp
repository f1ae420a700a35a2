// The printed legend's layout.
#include "Tegnforklaringsoppsett.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>

#include "CTirbo.h"
#include "Surface.h"
#include "cDatalag.h"
#include "cTegneflate.h"

namespace {

// Air between the pieces, mm on paper at the legend's scale.
constexpr double kTfRadLuft = 1.0;       // between two rows' highest pieces
constexpr double kTfProeveLuft = 2.0;    // between the widest text and the samples
constexpr double kTfOverskriftLuft = 1.5; // under a group heading
constexpr double kTfGruppeLuft = 3.0;    // over a group heading below another group
constexpr double kTfTittelLuft = 3.0;    // under the title
constexpr double kTfKolonneLuft = 5.0;   // between two columns

// The pieces are measured at the device's resolution, at most this many
// dots per inch, on pictures of at most this many pixels.
constexpr double kTfMaksDpi = 600;
constexpr double kTfMaksPiksler = 24e6;
// Room around a group's points on its picture (mm), widened while what it
// draws reaches the picture's edge.
constexpr double kTfMaaleMarg[] = {20, 80, 320};

using Boks = std::array<double, 4>;

Boks tfUnion(const Boks& a, const Boks& b)
{
    return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

void tfLeggTil(std::optional<Boks>& u, const std::optional<Boks>& b)
{
    if (b)
        u = u ? tfUnion(*u, *b) : *b;
}

// The piece a group of the program's legend file is, by its OBJTYPE; none
// for a group the program does not write.
std::optional<TfDel> tfDel(std::u16string_view objtype)
{
    static const std::map<std::u16string_view, TfDel> kDeler = {
        {u"TegnforkOverskrift", TfDel::Tittel},
        {u"TegnforkgruppeOverskrift", TfDel::Overskrift},
        {u"TegnforkelementForklaringstekst", TfDel::Tekst},
        {u"TegnforkElement", TfDel::Proeve},
        {u"TegnforkElementRamme", TfDel::Proeve},
        {u"TegnforkElementDummy", TfDel::Proeve},
        {u"TegnforkelementPaaskrift", TfDel::Proeve},
        {u"Tegnforkelement", TfDel::Proeve},
    };
    const auto it = kDeler.find(objtype);
    return it == kDeler.end() ? std::nullopt : std::optional<TfDel>(it->second);
}

// A row: an element's text and its samples.
struct TfRad {
    std::vector<size_t> tekster, proever;
};
struct TfGruppe {
    std::optional<size_t> overskrift;
    std::vector<TfRad> rader;
};

// A line of a column: a group's heading or one of its rows.
struct TfLinje {
    size_t gruppe = 0;
    bool overskrift = false;
    size_t rad = 0;
    double hoyde = 0;
};

// Where each line goes: its column and the top of its place in the column
// (mm below the columns' top); the columns' count and the highest column.
struct TfBrekk {
    std::vector<std::pair<int32_t, double>> plass;
    int32_t kolonner = 0;
    double hoyde = 0;
};

// The height of the group whose first line is at i, and the index after it.
std::pair<double, size_t> tfGruppeHoyde(const std::vector<TfLinje>& linjer, size_t i)
{
    double h = 0;
    size_t j = i;
    for (; j < linjer.size() && linjer[j].gruppe == linjer[i].gruppe; ++j)
        h += linjer[j].hoyde;
    return {h, j};
}

// The lines in columns of at most grense mm: a group stays whole with its
// heading, and starts a new column when it would reach below it (a group
// higher than grense stands alone in its column).
TfBrekk tfBrekk(const std::vector<TfLinje>& linjer, double grense)
{
    TfBrekk b;
    double y = 0;
    int32_t k = 0;
    bool tom = true;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const TfLinje& l = linjer[i];
        const bool forst = i == 0 || linjer[i - 1].gruppe != l.gruppe;
        const double trengs = forst ? tfGruppeHoyde(linjer, i).first : 0;
        const double luft = !tom && forst ? kTfGruppeLuft : 0;
        if (forst && !tom && y + luft + trengs > grense + 1e-9) {
            ++k;
            y = 0;
            tom = true;
        }
        if (!tom && forst)
            y += kTfGruppeLuft;
        b.plass.emplace_back(k, y);
        y += l.hoyde;
        tom = false;
        b.hoyde = std::max(b.hoyde, y);
    }
    b.kolonner = linjer.empty() ? 0 : k + 1;
    return b;
}

double tfBredde(const std::optional<Boks>& b)
{
    return b ? (*b)[2] - (*b)[0] : 0;
}
double tfHoyde(const std::optional<Boks>& b)
{
    return b ? (*b)[3] - (*b)[1] : 0;
}

} // namespace

cTfMaal TfMaalFraOppsett(const std::array<double, 9>& o, double M)
{
    const double k = M > 0 ? 1000 / M : 1;
    cTfMaal m;
    m.tekstLengde = std::max(0.0, o[0] * k);
    m.linjeavstand = std::max(0.0, o[3] * k);
    m.kolonneavstand = std::max(0.0, o[4] * k);
    for (size_t i = 0; i < 4; ++i)
        m.marg[i] = std::max(0.0, o[5 + i] * k);
    return m;
}

std::optional<cTfOrdning> OrdneTegnforklaring(const std::vector<cTfStykke>& stykker, const cTfMaal& maal,
                                              int32_t kolonner)
{
    // The legend's structure in the order of its file.
    std::optional<size_t> tittel;
    std::vector<TfGruppe> grupper;
    const auto rad = [&]() -> TfRad& {
        if (grupper.empty())
            grupper.emplace_back();
        if (grupper.back().rader.empty())
            grupper.back().rader.emplace_back();
        return grupper.back().rader.back();
    };
    bool noe = false;
    for (size_t i = 0; i < stykker.size(); ++i) {
        const cTfStykke& s = stykker[i];
        noe = noe || s.boks.has_value();
        switch (s.del) {
        case TfDel::Tittel:
            if (!tittel)
                tittel = i;
            break;
        case TfDel::Overskrift:
            grupper.emplace_back().overskrift = i;
            break;
        case TfDel::Tekst:
            if (grupper.empty())
                grupper.emplace_back();
            grupper.back().rader.emplace_back().tekster.push_back(i);
            break;
        case TfDel::Proeve:
            rad().proever.push_back(i);
            break;
        }
    }
    if (!noe)
        return std::nullopt;
    const auto union_ = [&](const std::vector<size_t>& v) {
        std::optional<Boks> u;
        for (size_t i : v)
            tfLeggTil(u, stykker[i].boks);
        return u;
    };

    // The sizes the layout is made from. Texts and headings line up by
    // their anchors, which stand oT and oO right of their columns' left so
    // that no letter reaches left of it; a row's pieces reach opp above and
    // ned below its anchor.
    const auto anker = [&](const TfRad& r) {
        return !r.tekster.empty() ? stykker[r.tekster.front()].anker
                                  : (!r.proever.empty() ? stykker[r.proever.front()].anker : std::array<double, 2>{});
    };
    double oT = 0, tekstB = 0, oO = 0, overskriftB = 0, proeveB = 0, opp = 0, ned = 0;
    bool medProever = false;
    for (const TfGruppe& g : grupper) {
        if (g.overskrift)
            if (const auto& b = stykker[*g.overskrift].boks)
                oO = std::max(oO, stykker[*g.overskrift].anker[0] - (*b)[0]);
        for (const TfRad& r : g.rader) {
            for (size_t i : r.tekster)
                if (const auto& b = stykker[i].boks)
                    oT = std::max(oT, stykker[i].anker[0] - (*b)[0]);
            const std::optional<Boks> p = union_(r.proever);
            proeveB = std::max(proeveB, tfBredde(p));
            medProever = medProever || p.has_value();
            std::optional<Boks> alt = union_(r.tekster);
            tfLeggTil(alt, p);
            if (alt) {
                opp = std::max(opp, (*alt)[3] - anker(r)[1]);
                ned = std::max(ned, anker(r)[1] - (*alt)[1]);
            }
        }
    }
    for (const TfGruppe& g : grupper) {
        if (g.overskrift)
            if (const auto& b = stykker[*g.overskrift].boks)
                overskriftB = std::max(overskriftB, oO + (*b)[2] - stykker[*g.overskrift].anker[0]);
        for (const TfRad& r : g.rader)
            for (size_t i : r.tekster)
                if (const auto& b = stykker[i].boks)
                    tekstB = std::max(tekstB, oT + (*b)[2] - stykker[i].anker[0]);
    }
    const double tekstKol = medProever ? std::max(maal.tekstLengde, tekstB + kTfProeveLuft) : tekstB;
    const double linje = std::max(maal.linjeavstand, opp + ned + kTfRadLuft);
    const double kolB = std::max({tekstKol + proeveB, overskriftB, tekstB});
    const double steg = std::max(maal.kolonneavstand, kolB + kTfKolonneLuft);

    std::vector<TfLinje> linjer;
    for (size_t g = 0; g < grupper.size(); ++g) {
        if (const auto o = grupper[g].overskrift)
            linjer.push_back({g, true, 0, tfHoyde(stykker[*o].boks) + kTfOverskriftLuft});
        for (size_t r = 0; r < grupper[g].rader.size(); ++r)
            linjer.push_back({g, false, r, linje});
    }
    // The lowest column height that gives no more columns than asked; none
    // is lower than the highest group.
    TfBrekk brekk = tfBrekk(linjer, 1e12);
    if (kolonner > 1 && brekk.kolonner > 0) {
        double lav = 0, hoy = brekk.hoyde;
        for (size_t i = 0; i < linjer.size();) {
            const auto [h, neste] = tfGruppeHoyde(linjer, i);
            lav = std::max(lav, h);
            i = neste;
        }
        lav -= 1e-6;
        for (int i = 0; i < 50 && hoy - lav > 1e-4; ++i) {
            const double midt = (lav + hoy) / 2;
            (tfBrekk(linjer, midt).kolonner <= kolonner ? hoy : lav) = midt;
        }
        brekk = tfBrekk(linjer, hoy);
    }
    const int32_t n = std::max<int32_t>(1, brekk.kolonner);

    cTfOrdning o;
    o.kolonner = n;
    o.flytt.assign(stykker.size(), {0, 0});
    const double mTopp = maal.marg[0], mHoyre = maal.marg[1], mBunn = maal.marg[2], mVenstre = maal.marg[3];
    const bool medTittel = tittel && stykker[*tittel].boks;
    const Boks tBoks = medTittel ? *stykker[*tittel].boks : Boks{};
    const double tittelB = tBoks[2] - tBoks[0];
    const double tittelH = medTittel ? tBoks[3] - tBoks[1] + kTfTittelLuft : 0;
    const double kolonnerB = linjer.empty() ? 0 : (n - 1) * steg + kolB;
    o.bredde = mVenstre + std::max(kolonnerB, tittelB) + mHoyre;
    o.hoyde = mTopp + tittelH + brekk.hoyde + mBunn;
    const double topp = o.hoyde - mTopp;
    if (medTittel) {
        // Over the columns: at their left, or in their middle when there are
        // more of them.
        const double x = n > 1 ? std::max(mVenstre, mVenstre + (kolonnerB - tittelB) / 2) : mVenstre;
        o.flytt[*tittel] = {x - tBoks[0], topp - tBoks[3]};
    }
    const double kolTopp = topp - tittelH;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const TfLinje& l = linjer[i];
        const double x = mVenstre + brekk.plass[i].first * steg, y = kolTopp - brekk.plass[i].second;
        const TfGruppe& g = grupper[l.gruppe];
        if (l.overskrift) {
            const cTfStykke& st = stykker[*g.overskrift];
            if (st.boks)
                o.flytt[*g.overskrift] = {x + oO - st.anker[0], y - (*st.boks)[3]};
            continue;
        }
        // The row's anchor in the middle of what its pieces may take of the
        // row's spacing; the texts at the column's left, the samples beside
        // the widest text, all of them keeping their heights to the anchor.
        const TfRad& r = g.rader[l.rad];
        const std::array<double, 2> a = anker(r);
        const double dy = y - (linje - opp - ned) / 2 - opp - a[1];
        const double dxT = x + oT - a[0];
        const std::optional<Boks> p = union_(r.proever);
        // Samples narrower than the widest stand in the middle of their column.
        const double dxP = p ? x + tekstKol + (proeveB - tfBredde(p)) / 2 - (*p)[0] : dxT;
        for (size_t s : r.tekster)
            o.flytt[s] = {x + oT - stykker[s].anker[0], dy};
        for (size_t s : r.proever)
            o.flytt[s] = {dxP, dy};
    }
    return o;
}

std::optional<cTfMaaling> MaalTegnforklaring(cDatalag& lag, const plat::qt::DeviceCaps& caps, double M,
                                             const std::optional<std::array<double, 9>>& oppsett, double faktorX,
                                             double faktorY, const std::function<bool()>& avbrutt)
{
    if (!(M > 0))
        return std::nullopt;
    CTirbo& base = lag.Base();
    cTfMaaling m;
    m.maalestokk = M;
    // The groups in the order the drawing takes them, with the piece each
    // is of the program's legend.
    bool egen = oppsett.has_value();
    std::map<std::pair<const LC_FILADM*, int32_t>, size_t> nr;
    {
        LC_BGR bgr;
        base.LC_InitNextBgr(&bgr);
        while (base.LC_NextBgr(&bgr, false)) {
            if (bgr.lNr <= 0 || base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            int16_t linje = 2;
            const char16_t* objtype = base.LC_GetGP(u"..OBJTYPE", &linje, base.LC_AntGi());
            const std::optional<TfDel> del = objtype ? tfDel(objtype) : std::nullopt;
            egen = egen && del.has_value();
            double a = 0, n = 0;
            if (base.LC_AntPkt() > 0)
                base.LC_GetTK(1, &a, &n);
            nr[{bgr.pFil, bgr.lNr}] = m.grupper.size();
            m.grupper.push_back(bgr);
            m.stykker.push_back({del.value_or(TfDel::Proeve), {a * 1000 / M, n * 1000 / M}, std::nullopt});
        }
    }
    if (egen)
        m.maal = TfMaalFraOppsett(*oppsett, M);

    // Each group alone on a picture around its points at the legend's
    // scale; what it draws (every pixel touched, white too) is its box.
    const double dpi = std::clamp<double>(std::min(caps.dpiX, caps.dpiY), 72, kTfMaksDpi);
    const double mmTilT = M / 1000;
    std::vector<bool> ferdig(m.grupper.size(), false);
    struct Bilde {
        QImage bilde;
        std::unique_ptr<plat::qt::Surface> dc;
        cTegneflate flate;
        size_t nr = 0;
    };
    std::unique_ptr<Bilde> b;
    for (size_t runde = 0; runde < std::size(kTfMaaleMarg); ++runde) {
        const bool siste = runde + 1 == std::size(kTfMaaleMarg);
        const double marg = kTfMaaleMarg[runde] * mmTilT;
        const auto flateFor = [&](const LC_BGR& bgr, const Boks& g) -> cTegneflate* {
            const auto it = nr.find({bgr.pFil, bgr.lNr});
            if (it == nr.end() || ferdig[it->second])
                return nullptr;
            const double bredde = g[2] - g[0] + 2 * marg, hoyde = g[3] - g[1] + 2 * marg;
            // Pixels per metre of paper, and per terrain unit at the scale.
            double r = dpi / 0.0254;
            const double flate = bredde * hoyde * (r / M) * (r / M);
            if (flate > kTfMaksPiksler)
                r *= std::sqrt(kTfMaksPiksler / flate);
            const double pt = r / M;
            const int32_t w = std::max(1, static_cast<int32_t>(std::ceil(bredde * pt)));
            const int32_t h = std::max(1, static_cast<int32_t>(std::ceil(hoyde * pt)));
            b = std::make_unique<Bilde>();
            b->nr = it->second;
            b->bilde = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
            if (b->bilde.isNull())
                return nullptr;
            b->bilde.fill(Qt::transparent);
            b->dc = std::make_unique<plat::qt::Surface>(b->bilde);
            b->flate.Opprett(b->dc.get(), plat::qt::Rect{0, 0, w, h}, kFlateGittOpplosning, r, nullptr);
            b->flate.SettSkaleringsfaktorer(faktorX, faktorY);
            const double v = g[0] - marg, t = g[3] + marg, hr = v + w / pt, u = t - h / pt;
            b->flate.SettTransformasjon(v, t, hr, t, hr, u, v, u, M, 0, 0);
            return &b->flate;
        };
        const auto etter = [&](const LC_BGR&) {
            if (!b)
                return;
            const QImage& bilde = b->bilde;
            int x0 = bilde.width(), y0 = bilde.height(), x1 = -1, y1 = -1;
            for (int y = 0; y < bilde.height(); ++y) {
                const auto* rad = reinterpret_cast<const QRgb*>(bilde.constScanLine(y));
                for (int x = 0; x < bilde.width(); ++x)
                    if (qAlpha(rad[x]) != 0) {
                        x0 = std::min(x0, x), x1 = std::max(x1, x);
                        y0 = std::min(y0, y), y1 = std::max(y1, y);
                    }
            }
            const bool kant = x1 >= 0 && (x0 == 0 || y0 == 0 || x1 == bilde.width() - 1 || y1 == bilde.height() - 1);
            if (!kant || siste) {
                ferdig[b->nr] = true;
                if (x1 >= 0) {
                    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
                    b->flate.PikselTilTerreng(x0, y1 + 1, &a0, &n0);
                    b->flate.PikselTilTerreng(x1 + 1, y0, &a1, &n1);
                    const double k = 1000 / M;
                    m.stykker[b->nr].boks = Boks{std::min(a0, a1) * k, std::min(n0, n1) * k, std::max(a0, a1) * k,
                                                 std::max(n0, n1) * k};
                }
            }
            b.reset();
        };
        if (!lag.TegnTegnforklaringGruppevis(flateFor, etter, avbrutt))
            return std::nullopt;
        if (std::all_of(ferdig.begin(), ferdig.end(), [](bool f) { return f; }))
            break;
    }

    std::optional<Boks> alt;
    for (const cTfStykke& s : m.stykker)
        tfLeggTil(alt, s.boks);
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    if (base.LC_GetBaseOmr(&minA, &minN, &maxA, &maxN) && maxA > minA && maxN > minN) {
        const double k = 1000 / M;
        tfLeggTil(alt, Boks{minA * k, minN * k, maxA * k, maxN * k});
    }
    if (!alt)
        return std::nullopt;
    m.omraade = *alt;
    return m;
}

std::optional<cTfOrdning> TfOrdning(const cTfMaaling& m, int32_t kolonner)
{
    if (!m.maal)
        return std::nullopt;
    return OrdneTegnforklaring(m.stykker, *m.maal, kolonner);
}

std::vector<std::array<double, 2>> TfStorrelser(const cTfMaaling& m)
{
    std::vector<std::array<double, 2>> ut;
    // More columns than groups and rows would not make it lower.
    for (int32_t n = 1; n <= 8; ++n) {
        const std::optional<cTfOrdning> o = TfOrdning(m, n);
        if (!o || o->kolonner < n)
            break;
        ut.push_back({o->bredde, o->hoyde});
    }
    if (ut.empty())
        ut.push_back({m.omraade[2] - m.omraade[0], m.omraade[3] - m.omraade[1]});
    return ut;
}

bool FlyttTegnforklaring(cDatalag& lag, const cTfMaaling& m, const cTfOrdning& o)
{
    CTirbo& base = lag.Base();
    const double k = m.maalestokk / 1000;
    bool ok = true;
    for (size_t i = 0; i < m.grupper.size() && i < o.flytt.size(); ++i) {
        const auto [dx, dy] = o.flytt[i];
        if (dx == 0 && dy == 0)
            continue;
        int32_t antPkt = 0;
        if (base.LC_RxGr(&m.grupper[i], LC_LES_RB, nullptr, &antPkt, nullptr) < 0) {
            ok = false;
            continue;
        }
        for (int32_t p = 1; p <= antPkt; ++p) {
            double a = 0, n = 0;
            base.LC_GetTK(p, &a, &n);
            base.LC_PutTK(p, a + dx * k, n + dy * k);
        }
        ok = base.LC_WxGr(LC_SKRIV_NAA) >= 0 && ok;
    }
    return ok;
}
