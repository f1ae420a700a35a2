#include "KovlaGinfo.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>

#include "CGinfoWnd.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GinfoWms.h"
#include "GruppeFilter.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "KovlaAktGruppe.h"
#include "KovlaMakro.h"
#include "LangJobb.h"
#include "Pekeverktoy.h"
#include "UiThread.h"
#include "VisVariabler.h"
#include "WebLag.h"
#include "WmsObjektinfo.h"
#include "cAktGruppe.h"
#include "cDatalag.h"
#include "cOppsett.h"

namespace pq = plat::qt;

namespace {

// The layers the pictures ask for, as the LAYERS parameter takes them: a
// chosen layer with a name, else its chosen descendants.
void ginfoValgteKartlag(const WmsLag& l, std::vector<const WmsLag*>& ut)
{
    if (l.valgt && !l.Name.empty()) {
        ut.push_back(&l);
        return;
    }
    for (const auto& b : l.barn)
        ginfoValgteKartlag(*b, ut);
}

} // namespace

void GinfoWmsTjeneste(const CWMSTjeneste& wms, GinfoWmsInfo& info)
{
    if (const cTjenesteInfo* t = wms.Tjeneste())
        info.tjeneste = t->Title;
    info.adresse = wms.getMapUrl;
    info.format = wms.bildeformat;
    std::vector<const WmsLag*> valgte;
    for (const auto& l : wms.lag)
        ginfoValgteKartlag(*l, valgte);
    info.kartlag.clear();
    for (const WmsLag* l : valgte)
        info.kartlag.push_back(l->Title.empty() ? l->Name : l->Title);
    info.objektinfo = wms.LagGetFeatureInfo(kWebIngenEpsg).empty() ? 0 : 1;
}

namespace {

std::atomic<pq::WindowId> g_ginfoHandle{pq::WindowId::None};
QPointer<CGinfoWnd> g_ginfoVindu;
// What the pane shows, for threads that may not wait for the UI thread.
std::atomic<int> g_ginfoVisning{CGinfoWnd::kZozo};

class GinfoProgram final : public CGinfoVert {
public:
    bool LesAktGruppe(CTirbo*& base, LC_BGR& bgr, int32_t& pnr) override
    {
        cAktGruppe& a = AktGruppe();
        if (!a.ErGyldig() || !a.LesGruppe())
            return false;
        return a.Hent(&base, &bgr, nullptr, &pnr);
    }
    bool SettAktGruppe(CTirbo* base, const LC_BGR* bgr, int32_t pnr) override
    {
        if (!bgr) {
            AktGruppe().Nullstill();
            return false;
        }
        return AktGruppe().SettGruppe(base, bgr, pnr);
    }
    bool FilErAapen(std::u16string_view filnavn) override
    {
        CLagAdmin* admin = HentLagAdmin();
        LagPeker fg = admin ? admin->Framgrunn() : nullptr;
        return fg && fg->Base().LC_FinnAapenFil(filnavn) != nullptr;
    }
    int LagType(CTirbo* base, std::u16string& navn) override
    {
        CLagAdmin* admin = HentLagAdmin();
        LagPeker lag = admin ? admin->FinnLagForBase(base) : nullptr;
        if (!lag)
            return 0;
        navn = lag->Navn();
        return lag->Type();
    }
    bool IUtvalg(CTirbo& base, const LC_BGR& bgr) override
    {
        return UtvalgAktivt() != 0 && base.LC_GetBt(&bgr, 1) != 0;
    }
    std::u16string UtvalgTekst() override
    {
        std::u16string t;
        AktGruppe().GruppeUtvalgTekst(t);
        return t;
    }
    std::u16string Gruppefelt() override { return VisningVariabler().Hent().Gruppefelt; }
    void WmsInfo(CTirbo* base, GinfoWmsInfo& info) override
    {
        CLagAdmin* admin = HentLagAdmin();
        LagPeker lag = admin ? admin->FinnLagForBase(base) : nullptr;
        const auto web = lag ? std::dynamic_pointer_cast<cWebLag>(lag->WebDel()) : nullptr;
        const auto wms = web ? web->Wms() : nullptr;
        if (wms)
            GinfoWmsTjeneste(*wms, info);
    }
    bool WmsPunkt(double& ost, double& nord) override { return AktGruppe().HentPekepunkt(ost, nord); }
    void WmsObjektinfo(CTirbo* base, double ost, double nord,
                       std::function<void(std::u16string, bool)> svar) override
    {
        CLagAdmin* admin = HentLagAdmin();
        LagPeker lag = admin && base ? admin->FinnLagForBase(base) : nullptr;
        const auto web = lag ? std::dynamic_pointer_cast<cWebLag>(lag->WebDel()) : nullptr;
        const auto wms = web ? web->Wms() : nullptr;
        const std::optional<cWebKartvindu> vindu = HentKartvindu();
        std::u16string grunn = u"laget har ingen WMS-tjeneste.";
        std::optional<cWebUtsnitt> utsnitt;
        if (wms && !vindu)
            grunn = u"ingen kartvindu.";
        else if (wms)
            utsnitt = BeregnUtsnitt(*base, vindu->hjorner, vindu->bredde, vindu->hoyde, grunn);
        if (!utsnitt) {
            svar(grunn, false);
            return;
        }
        // The service may take its time: the answer is fetched on a thread
        // of its own and handed to the UI thread (the client and the
        // callback are the thread's own copies).
        auto kropp = [wms, u = *utsnitt, ost, nord, svar]() {
            std::u16string tekst;
            const bool ok = HentWmsObjektinfo(*wms, u, ost, nord, tekst);
            pq::postToUiThread([svar, tekst = std::move(tekst), ok] { svar(tekst, ok); });
        };
        try {
            std::thread(std::move(kropp)).detach();
        } catch (const std::system_error&) {
            svar(u"klarer ikke å starte henting.", false);
        }
    }
    bool ErISkjermvindu() override { return AktGruppe().ErISkjermvindu(); }
    bool HentVindu(std::array<double, 4>& v) override
    {
        std::array<double, 8> h{};
        double mstk = 0;
        if (!AktGruppe().HentKartvindu(h, mstk))
            return false;
        v = {std::min({h[1], h[3], h[5], h[7]}), std::min({h[0], h[2], h[4], h[6]}),
             std::max({h[1], h[3], h[5], h[7]}), std::max({h[0], h[2], h[4], h[6]})};
        return true;
    }
    void SettVindu(const std::array<double, 4>& v) override
    {
        // Upper left, upper right, lower right, lower left (east, north).
        AktGruppe().SettKartvindu({v[1], v[3], v[3], v[1]}, {v[2], v[2], v[0], v[0]});
    }
    void OppdaterAkt() override { AktGruppe().Oppdater(); }
    void VisInfo(bool merk) override { AktGruppe().VisInfo(merk); }
    void Blink(int16_t tid, uint32_t farge) override { AktGruppe().Blink(tid, farge); }
    void Marker() override { AktGruppe().Marker(); }
    void Zoom() override
    {
        std::array<double, 8> h{};
        double mstk = 0;
        if (!AktGruppe().HentKartvindu(h, mstk))
            return;
        const cOppsett* o = HentOppsett();
        if (o && o->Zoom) {
            if (mstk <= o->ZoomMstk)
                AktGruppe().Oppdater();
            else
                AktGruppe().Zoom(o->ZoomMstk);
        } else {
            AktGruppe().Zoom(static_cast<int32_t>(mstk / 2));
        }
    }
    void OppdaterKart() override { OppdaterKartUtenUtheving(); }
    void NullstillPekeverktoy() override { Vi_NullstillPekeverktoy(); }
    void StartJobb(std::u16string_view navn, std::function<void()> kropp) override
    {
        // What draws and the view's timer stop first.
        AvbrytLangJobb(LJ_AVBRYT_TEGNING, false);
        StartLangJobb(navn, LJ_VANLIG, HentKartvinduHandle(), std::move(kropp), MakroJobbFlagg());
    }
    void VisningByttet(int visning) override { g_ginfoVisning.store(visning); }
    void BeOmOppdatering(std::function<void()> oppdater) override
    {
        // A job may not start a job: on the worker the refresh is sent at once.
        if (LJ_ErArbeidertraad())
            oppdater();
        else
            StartLangJobb(u"VisAllGinfo", LJ_VISNING, kIngenVindu, std::move(oppdater), 0);
    }
};

} // namespace

CGinfoVert& GinfoProgramVert()
{
    static GinfoProgram v;
    return v;
}

void SettGinfovindu(CGinfoWnd* vindu)
{
    g_ginfoVindu = vindu;
    g_ginfoHandle = vindu ? vindu->Handle() : pq::WindowId::None;
    g_ginfoVisning.store(vindu ? vindu->Visning() : CGinfoWnd::kZozo);
    if (vindu)
        vindu->SettVert(&GinfoProgramVert());
}

CGinfoWnd* HentGinfovindu() { return g_ginfoVindu.data(); }

void Vi_OppdaterGinfovindu()
{
    const pq::WindowId h = g_ginfoHandle.load();
    if (h == pq::WindowId::None)
        return;
    // The pane reads the base: on the UI thread while a job runs or waits
    // the base is the job's (a queued job may start while the pane reads),
    // so the refresh waits in the queue behind it.
    if (pq::isUiThread() && !LJ_Ledig()) {
        Vi_BeOmGinfoOppdatering();
        return;
    }
    // A job that may not wait for the UI thread leaves the refresh to it.
    if (PosterTilUi() && !pq::isUiThread()) {
        pq::postToUiThread([] { Vi_OppdaterGinfovindu(); });
        return;
    }
    pq::sendMessage(h, CGinfoWnd::kOppdater);
}

void Vi_BeOmGinfoOppdatering()
{
    GinfoProgramVert().BeOmOppdatering([] { Vi_OppdaterGinfovindu(); });
}

bool Vi_GinfoViserWms()
{
    const pq::WindowId h = g_ginfoHandle.load();
    if (h == pq::WindowId::None)
        return false;
    if (PosterTilUi() && !pq::isUiThread())
        return g_ginfoVisning.load() == CGinfoWnd::kWms;
    return pq::sendMessage(h, CGinfoWnd::kHentVisning).value_or(0) == CGinfoWnd::kWms;
}
