#include "KovlaAktGruppe.h"

#include <ogr_geometry.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "Gruppebla.h"
#include "HL_Melding.h"
#include "Hoydevisning.h"
#include "Innstillinger.h"
#include "Dialog.h"
#include "dlgRedGinfo.h"
#include "dlgVisGruppe.h"
#include "KovlaGinfo.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "Naermeste.h"
#include "StandardPek.h"
#include "TegneJobb.h"
#include "UiThread.h"
#include "cAktGruppe.h"
#include "cTegneregler.h"
#include "cVisning.h"

namespace pq = plat::qt;

namespace {

// What the group's draw rules draw of the highlight (a text in the
// highlight's colour), over the window whose corners it was drawn for, by
// the rules it was drawn by.
struct AgRegelbilde {
    QImage bilde;
    std::array<double, 8> hjorner{};
    std::shared_ptr<const cTegneregler> regler;
};

// The group a highlight drawn by its rules shows, so that it can be drawn
// again when the window or the rules change.
struct AgRegelgruppe {
    CTirbo* base = nullptr;
    LC_BGR bgr{nullptr, 0};
};

// The highlight: a surface's rings in terrain coordinates, any other group
// as its rules draw it, and the points marked.
struct AgUtheving {
    std::vector<std::vector<QPointF>> ringer;
    // Points marked by squares, each set in its colour.
    std::vector<std::pair<std::vector<QPointF>, uint32_t>> punktmerker;
    uint32_t farge = 0xFF00FF;
    bool heldekkende = false;
    // Set where the group is drawn by its rules; the picture is missing
    // while its layer has none.
    std::optional<AgRegelgruppe> regelgruppe;
    std::optional<AgRegelbilde> regelbilde;
    // A point's symbol or a text's letters are the highlight itself: over
    // the current point's marker, which would hide them, not under it, and
    // without the squares at the point, which would hide them too.
    bool regelOverMarkoren = false;
};

std::mutex& agLaas()
{
    static std::mutex m;
    return m;
}
std::optional<AgUtheving> g_agUtheving;

QColor agFarge(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The rings of a surface's polygons.
void agSamle(const OGRGeometry* g, AgUtheving& u)
{
    if (!g)
        return;
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon:
        for (const OGRLinearRing* r : g->toPolygon()) {
            std::vector<QPointF> v;
            for (int i = 0; i < r->getNumPoints(); ++i)
                v.emplace_back(r->getX(i), r->getY(i));
            u.ringer.push_back(std::move(v));
        }
        break;
    case wkbMultiPolygon:
    case wkbGeometryCollection:
        for (const OGRGeometry* d : g->toGeometryCollection())
            agSamle(d, u);
        break;
    default:
        break;
    }
}

// The window's corners (upper left, upper right, lower right, lower left).
std::array<double, 8> agHjorner(const cVisning& v)
{
    const auto h = v.HentVindu();
    return {h[0].x, h[0].y, h[1].x, h[1].y, h[2].x, h[2].y, h[3].x, h[3].y};
}

// The group in the buffer of its base drawn by its layer's rules in the
// colour (their widths, dashes and symbols) on a clear picture of the map
// window; none without a window or rules.
std::optional<AgRegelbilde> agTegnMedRegler(uint32_t farge)
{
    CKovlaView* view = KovlaViewHvisFinnes();
    const std::shared_ptr<cTegneregler> regler = AktGruppe().HentTegneregler();
    if (!view || !regler)
        return std::nullopt;
    const cVisning v = view->HentVisning();
    const double dpr = view->Pikselforhold();
    AgRegelbilde r;
    r.hjorner = agHjorner(v);
    r.regler = regler;
    r.bilde = QImage(static_cast<int>(std::lround(v.Bredde() * dpr)), static_cast<int>(std::lround(v.Hoyde() * dpr)),
                     QImage::Format_ARGB32_Premultiplied);
    if (r.bilde.isNull())
        return std::nullopt;
    r.bilde.fill(Qt::transparent);
    {
        const TR_Bildeflate flate(r.bilde, *regler, r.hjorner, TR_SKJERM_OPPLOSNING * dpr);
        if (!flate.Gyldig())
            return std::nullopt;
        regler->TegnGruppe(TR_TEGN_ALT, farge, 1, INT32_MAX);
    }
    r.bilde.setDevicePixelRatio(dpr);
    return r;
}

void agOppdaterView()
{
    pq::postToUiThread([] {
        if (CKovlaView* v = KovlaViewHvisFinnes())
            v->update();
    });
}

// The highlight shown in place of the one before.
void agVis(AgUtheving u)
{
    {
        std::lock_guard l(agLaas());
        g_agUtheving = std::move(u);
    }
    agOppdaterView();
}

// The group in the buffer as its rules draw it, into the highlight.
void medRegler(CTirbo& base, uint32_t farge, AgUtheving& u)
{
    AgRegelgruppe g;
    g.base = &base;
    if (!base.LC_GetCurBgr(&g.bgr))
        return;
    u.regelgruppe = g;
    u.regelbilde = agTegnMedRegler(farge);
}

class AgKartVert final : public cAktGruppeVert {
public:
    bool KartvinduFinnes() override { return KovlaViewHvisFinnes() != nullptr; }
    void OppdaterGinfovindu() override { Vi_OppdaterGinfovindu(); }
    bool GinfoViserWms() override { return Vi_GinfoViserWms(); }
    void VisArealAktGruppe() override { Vi_VisAreal(false); }
    void OppdaterSkjerm() override
    {
        {
            std::lock_guard l(agLaas());
            g_agUtheving.reset();
        }
        agOppdaterView();
    }
    void TegnMarkering(double ost, double nord) override
    {
        if (CKovlaApp* a = KovlaAppHvisFinnes(); a && a->Dokument())
            a->Dokument()->LagAdmin().SettMarkering(ost, nord);
        agOppdaterView();
    }
    void FjernMarkering() override
    {
        double ost = 0, nord = 0;
        CKovlaApp* a = KovlaAppHvisFinnes();
        if (!a || !a->Dokument() || !a->Dokument()->LagAdmin().HentMarkering(ost, nord))
            return;
        a->Dokument()->LagAdmin().FjernMarkering();
        agOppdaterView();
    }
    void TegnUtheving(CTirbo& base, int16_t navn, uint32_t farge, bool heldekkende) override
    {
        AgUtheving u;
        u.farge = farge;
        u.heldekkende = heldekkende;
        if (navn == L_FLATE || navn == L_MULTIFLATE) {
            // A surface is filled over its area and bordered.
            CTirboOgrMapping m(&base);
            std::unique_ptr<OGRGeometry> g = m.MapTilOgr(true);
            agSamle(g.get(), u);
        } else if (navn != L_RASTER) {
            // Any other group as its rules draw it, in the colour: a line
            // at its width and dashes, a point as its symbol, a text as its
            // letters.
            medRegler(base, farge, u);
            u.regelOverMarkoren = navn == L_PUNKT || navn == L_SYMBOL || navn == L_TEKST;
        }
        agVis(std::move(u));
    }
    void TegnEtterRegler(CTirbo& base, uint32_t farge) override
    {
        AgUtheving u;
        u.farge = farge;
        medRegler(base, farge, u);
        agVis(std::move(u));
    }
    void MerkPunkter(CTirbo& base, uint32_t farge) override
    {
        int16_t antGi = 0;
        int32_t ant = 0;
        uint16_t info = 0;
        base.LC_GetGrPara(&antGi, &ant, &info);
        std::vector<QPointF> punkter;
        for (int32_t i = 1; i <= ant; ++i) {
            double o = 0, n = 0;
            base.LC_GetTK(i, &o, &n);
            punkter.emplace_back(o, n);
        }
        {
            std::lock_guard l(agLaas());
            if (!g_agUtheving) {
                g_agUtheving.emplace();
                g_agUtheving->farge = farge;
            }
            g_agUtheving->punktmerker.emplace_back(std::move(punkter), farge);
        }
        agOppdaterView();
    }
    bool EtterTid(int32_t ms, std::function<void()> f) override
    {
        CKovlaView* v = KovlaApp().View();
        if (!v)
            return false;
        QPointer<CKovlaView> meg(v);
        pq::postToUiThread([meg, ms, f] {
            if (meg)
                QTimer::singleShot(ms, meg.data(), f);
        });
        return true;
    }
    void ZoomTilVindu(const std::array<double, 4>& x, const std::array<double, 4>& y) override
    {
        if (CKovlaView* v = KovlaApp().View())
            v->SettHjorner({x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
    }
    bool HentVindu(std::array<double, 8>& h, double& mstk, double& rot) override
    {
        CKovlaView* v = KovlaApp().View();
        if (!v)
            return false;
        h = v->Hjorner();
        mstk = v->Maalestokk();
        rot = 0;
        return true;
    }
};

AgKartVert& agVert()
{
    static AgKartVert v;
    return v;
}

} // namespace

void OppdaterKartUtenUtheving() { agVert().OppdaterSkjerm(); }

void OppdaterUthevingEtterTegning()
{
    CKovlaView* view = KovlaViewHvisFinnes();
    if (!view)
        return;
    // Drawn again for another window, and when the group's rules are other
    // than those it was drawn by or came only after it (a project's layers
    // get their command files after its files have opened).
    const std::array<double, 8> hjorner = agHjorner(view->HentVisning());
    const std::shared_ptr<const cTegneregler> regler = AktGruppe().HentTegneregler();
    AgRegelgruppe gruppe;
    uint32_t farge = 0;
    {
        std::lock_guard l(agLaas());
        if (!g_agUtheving || !g_agUtheving->regelgruppe)
            return;
        const std::optional<AgRegelbilde>& b = g_agUtheving->regelbilde;
        if (b && b->hjorner == hjorner && b->regler == regler)
            return;
        gruppe = *g_agUtheving->regelgruppe;
        farge = g_agUtheving->farge;
    }
    // Only while the group is still the current one, read into its base.
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    if (!akt.Hent(&base, &bgr) || base != gruppe.base || !(bgr == gruppe.bgr) || !akt.LesGruppe())
        return;
    std::optional<AgRegelbilde> nytt = agTegnMedRegler(farge);
    {
        std::lock_guard l(agLaas());
        if (!g_agUtheving || !g_agUtheving->regelgruppe || g_agUtheving->regelgruppe->base != gruppe.base ||
            !(g_agUtheving->regelgruppe->bgr == gruppe.bgr))
            return;
        g_agUtheving->regelbilde = std::move(nytt);
    }
    agOppdaterView();
}

namespace {

template <int32_t Modus>
void agGruppe()
{
    static constexpr const char16_t* kNavn[] = {u"VisFørsteGruppe", u"VisForrigeGruppe", u"VisNesteGruppe",
                                                u"VisSisteGruppe"};
    StartLangJobb(kNavn[Modus], LJ_VANLIG, kIngenVindu, [] {
        VisNesteForrigeGruppe(Modus);
        ViHoydeEtterGruppebytte();
    }, MakroJobbFlagg());
}

template <int32_t Modus>
void agPunkt()
{
    static constexpr const char16_t* kNavn[] = {u"VisFørstePunkt", u"VisForrigePunkt", u"VisNestePunkt",
                                                u"VisSistePunkt"};
    StartLangJobb(kNavn[-Modus], LJ_VANLIG, kIngenVindu, [] {
        VisPunkt(Modus);
        ViHoydeEtterGruppebytte();
    }, MakroJobbFlagg());
}

void agMeldinger()
{
    static std::once_flag gjort;
    static constexpr HL_Tekst kTekster[] = {
        {256, u"2,Kommando kan ikke utføres, har ingen aktiv fil."},
    };
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
}

// "Vis/Gruppe": the dialog on the UI thread, then the job.
void agVisGruppe()
{
    agMeldinger();
    if (!AktGruppe().ErGyldig() || !AktGruppe().HentFil()) {
        HL_Melding(256, u"", u"");
        return;
    }
    int32_t modus = 0, snr = 0;
    const int svar = pq::runModal([&] {
        dlgVisGruppe d(HentOppsett(), HentParamDoc(), KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        modus = d.Modus();
        snr = d.Serienummer();
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    StartLangJobb(u"VisGruppe", LJ_VANLIG, kIngenVindu, [modus, snr] { VisGruppeValg(modus, snr); },
                  MakroJobbFlagg());
}

void agVisJump()
{
    ViHoppPost post;
    const int svar = pq::runModal([&] {
        dlgVisJump d(HentOppsett(), HentParamDoc(), KovlaApp().Hovedvindu());
        const int r = pq::execDialog(d);
        post = {d.Navn(), d.Verdi(0), d.Verdi(1), d.Verdi(2)};
        return r;
    });
    if (svar != pq::dialog::Ok)
        return;
    StartLangJobb(u"VisHoppTilGINFO", LJ_VANLIG, kIngenVindu, [post] { HoppTilGinfo(post); }, MakroJobbFlagg());
}

void agByttFil()
{
    StartLangJobb(u"ByttFil", LJ_VANLIG, kIngenVindu, [] {
        const int svar = pq::runModal([] {
            dlgVisByttFil d(KovlaApp().Hovedvindu());
            return pq::execDialog(d);
        });
        if (svar != pq::dialog::Ok)
            return;
        AktGruppe().LesInn();
        AktGruppe().Oppdater();
        AktGruppe().VisInfo(false);
    }, MakroJobbFlagg());
}

void agRedGinfo()
{
    StartLangJobb(u"Rediger Gruppeinformasjon", LJ_VANLIG, kIngenVindu, [] { Vi_RedigerGinfo(); },
                  MakroJobbFlagg());
}

void agRedHode()
{
    StartLangJobb(u"Rediger Hode", LJ_VANLIG, kIngenVindu, [] { Vi_RedigerHode(); }, MakroJobbFlagg());
}

void agRedPunkt()
{
    StartLangJobb(u"Rediger punkt", LJ_VANLIG, kIngenVindu, [] { Vi_RedigerPunkt(); }, MakroJobbFlagg());
}

void agVisAktuell()
{
    StartLangJobb(u"Vis aktuell gruppe", LJ_VANLIG, kIngenVindu, [] { VisAktuellGruppe(); }, MakroJobbFlagg());
}

} // namespace

void InstallerAktGruppeVert(CKovlaView* view)
{
    AktGruppe().SettVert(view ? &agVert() : nullptr);
    // After a write that failed, the current group as the file has it.
    HL_SettEtterSkrivefeil([] {
        cAktGruppe& akt = AktGruppe();
        if (!akt.ErGyldig())
            return;
        if (!akt.LesGruppe())
            akt.Nullstill();
        akt.Oppdater();
        agVert().OppdaterSkjerm();
        // Highlighted as the file has it, as it was before the write.
        akt.VisInfo(true);
    });
    // The pointing and snapping tolerances in terrain units follow the view.
    ViSettMaalestokkKilde(view ? +[]() -> double {
        CKovlaView* v = KovlaApp().View();
        return v ? v->Maalestokk() : 0.0;
    }
                               : nullptr);
}

namespace {

std::optional<AgUtheving> agUtheving()
{
    std::lock_guard l(agLaas());
    return g_agUtheving;
}

// The rules' picture over the window it was drawn for; not over another.
void agTegnRegelbilde(QPainter& p, const AgUtheving& u, const std::function<QPointF(double, double)>& tilPiksel)
{
    if (!u.regelbilde)
        return;
    const std::array<double, 8>& k = u.regelbilde->hjorner;
    const QPointF ov = tilPiksel(k[0], k[1]), nh = tilPiksel(k[4], k[5]);
    const QSizeF s = u.regelbilde->bilde.deviceIndependentSize();
    if (std::hypot(ov.x(), ov.y()) < 0.5 && std::hypot(nh.x() - s.width(), nh.y() - s.height()) < 0.5)
        p.drawImage(QPointF(0, 0), u.regelbilde->bilde);
}

} // namespace

void TegnAktGruppeUtheving(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel)
{
    const std::optional<AgUtheving> u = agUtheving();
    if (!u)
        return;
    p.save();
    if (!u->regelOverMarkoren)
        agTegnRegelbilde(p, *u, tilPiksel);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor farge = agFarge(u->farge);
    const auto iPiksler = [&](const auto& punkter) {
        QPolygonF poly;
        for (const QPointF& t : punkter)
            poly << tilPiksel(t.x(), t.y());
        return poly;
    };
    if (!u->ringer.empty()) {
        QPainterPath sti;
        sti.setFillRule(Qt::OddEvenFill);
        for (const auto& r : u->ringer) {
            sti.addPolygon(iPiksler(r));
            sti.closeSubpath();
        }
        p.setPen(QPen(agFarge(0xC000FF), 2));
        p.setBrush(QBrush(farge, u->heldekkende ? Qt::SolidPattern : Qt::DiagCrossPattern));
        p.drawPath(sti);
    }
    p.restore();
}

void TegnAktGruppePunkter(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel, double dpiFaktor)
{
    const std::optional<AgUtheving> u = agUtheving();
    if (!u)
        return;
    p.save();
    if (u->regelOverMarkoren && u->regelbilde) {
        // The symbol or the letters mark the point themselves: a square
        // over them would hide what is highlighted.
        agTegnRegelbilde(p, *u, tilPiksel);
        p.restore();
        return;
    }
    // The smallest point mark: a square two pixels (at 96 dpi) out from the
    // point's pixel each way, as wide as the current point's marker inside
    // its frame, so that its red goes under the magenta and its frame stays.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const int h = std::max(1, static_cast<int>(std::lround(2 * dpiFaktor)));
    for (const auto& [punkter, f] : u->punktmerker)
        for (const QPointF& t : punkter) {
            const QPointF px = tilPiksel(t.x(), t.y());
            const int x = static_cast<int>(std::lround(px.x())), y = static_cast<int>(std::lround(px.y()));
            p.fillRect(QRect(x - h, y - h, 2 * h + 1, 2 * h + 1), agFarge(f));
        }
    p.restore();
}

KommandoFunk AktGruppeHandlerFor(uint32_t id)
{
    switch (id) {
    case 32824: return &agGruppe<VI_GR_FORSTE>;
    case 12207: return &agGruppe<VI_GR_FORRIGE>;
    case 12208: return &agGruppe<VI_GR_NESTE>;
    case 32827: return &agGruppe<VI_GR_SISTE>;
    case 33095: return &agPunkt<VI_PKT_FORSTE>;
    case 32826: return &agPunkt<VI_PKT_FORRIGE>;
    case 32825: return &agPunkt<VI_PKT_NESTE>;
    case 33096: return &agPunkt<VI_PKT_SISTE>;
    case 32823: return &agVisAktuell;
    case 32819: return &agVisGruppe;
    case 32820: return &agVisJump;
    case 32818: return &agByttFil;
    case 32813: return &agRedGinfo;
    case 32812: return &agRedHode;
    case 32815: return &agRedPunkt;
    default: return nullptr;
    }
}
