#include "WebLag.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CWebClient.h"
#include "Epsg.h"
#include "GH_Tegner.h"
#include "CTirboTjenester.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaUi.h"
#include "LC_Typer.h"
#include "PaskoTilgang.h"
#include "Tjenermelding.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cTegneregler.h"

namespace fs = std::filesystem;

namespace {

std::atomic<double> g_wlDpi{96.0};
std::atomic<int32_t> g_wlTraader{0};
std::mutex g_wlKildeLaas;
std::function<std::optional<cWebKartvindu>()> g_wlKilde;

// One fetch: shared by the drawing and its threads.
struct WebJobb {
    std::mutex laas;
    std::condition_variable ferdig;
    bool stopp = false;       // under laas
    int32_t igjen = 0;        // threads still running, under laas
    std::atomic<uint8_t> avbrudd{0};
    std::atomic<bool> meldt{false};
    std::atomic<int32_t> tegnet{0}; // pictures drawn
    // A picture given up after its last try ended by the time limit: the
    // service does not answer, and the tiles not yet asked for are not.
    std::atomic<bool> gittOpp{false};
    std::vector<Flis> fliser; // under laas
    // Written only under laas while !stopp.
    CTirbo* base = nullptr;
    LC_FILADM* fil = nullptr;
    cTegneregler* regler = nullptr;
    int16_t koordsys = 0;
    std::u16string endelse;
    std::u16string lagnavn;
    std::shared_ptr<CWMSTjeneste> wms;
    std::shared_ptr<CWMTSTjeneste> wmts;
    // The drawing's record of the servers it has told of, and the address
    // asked (set before the threads start).
    std::shared_ptr<cTjenerfeil> tjenerfeil;
    std::u16string adresse;
};

void wlKlargjor(CWebClient& k, const std::shared_ptr<WebJobb>& j)
{
    k.SettTidsgrense(WebTidsgrense());
    k.SettMeldTidsavbrudd(true);
    k.SettAvbrudd(&j->avbrudd);
    // One report a fetch, however many threads fail, and a box only for
    // the first fetch of the drawing from that server.
    std::weak_ptr<WebJobb> svak = j;
    k.SettMeldingsfunk(TjenerMeldingsfunk(j->tjenerfeil, j->adresse, [svak] {
        const auto jobb = svak.lock();
        return jobb && !jobb->meldt.exchange(true) && !jobb->avbrudd.load();
    }));
}

// Tries for a picture whose fetch the time limit ends: a loaded server (or
// machine) may need longer for one answer than the limit while it answers
// the others, so the limit of each try stays the user's. A tile is cheap to
// ask again (a tile cache has mostly made it meanwhile); a map's picture is
// made anew each time.
constexpr int kFliseforsok = 3;
constexpr int kKartforsok = 2;

// Fetches the picture, asking again after a time-out until the tries are
// used; only the last try's time-out is told. False when no picture came
// (r holds the last try's result).
bool wlHent(CWebClient& k, WebJobb& j, const std::u16string& url, std::unique_ptr<WebResultat>& r, int forsok)
{
    for (int i = 1;; ++i) {
        const bool siste = i >= forsok || j.gittOpp.load();
        k.SettMeldTidsavbrudd(siste);
        r.reset();
        if (k.HentDataTilMinne(j.lagnavn, u"Kartbilde", url, r, false))
            return true;
        const bool tidsavbrudd = r && r->tidsavbrudd && !j.avbrudd.load();
        if (!tidsavbrudd)
            return false;
        if (siste) {
            j.gittOpp = true;
            return false;
        }
    }
}

// Draws the picture's group, when the job still may.
void wlTegn(WebJobb& j, const Flis& f)
{
    std::lock_guard l(j.laas);
    if (j.stopp || !j.base || !j.fil)
        return;
    LagRasterGruppe(*j.base, j.fil, f, j.koordsys, j.endelse);
    if (j.regler)
        j.regler->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
    ++j.tegnet;
}

void wlPlassholder(WebJobb& j, const Flis& f)
{
    std::lock_guard l(j.laas);
    if (j.stopp || !j.regler || !j.regler->Motor())
        return;
    GH_Tegner& m = *j.regler->Motor();
    m.GH_FyllRektangel(f.v, f.s, f.o, f.n, 0xC0C0C0, 0);
    m.GH_LagPenn(1, 0, 0, 0, 0, 0x808080, 0, 0, nullptr);
    m.GH_TegnStrek(f.v, f.s, f.o, f.n);
    m.GH_TegnStrek(f.v, f.n, f.o, f.s);
}

// The answer is kept only when it is a picture (a service exception may
// come with status 200), written whole before it is renamed into place.
bool wlLagre(WebJobb& j, const Flis& f, const std::string& svar)
{
    if (!ErBildedata(svar)) {
        // Told once a fetch, however many tiles fail, and not after a stop.
        if (!j.avbrudd.load() && !j.meldt.exchange(true))
            TjenerMelding(j.tjenerfeil.get(), j.adresse, 3644, u"(WmsHentTrd)",
                          u" \"" + j.lagnavn + u"\" (Kartbilde): svaret er ikke et bilde.\nSvaret begynner slik:\n" +
                              SvarUtdrag(svar));
        return false;
    }
    return SkrivHeleFil(f.fil, svar);
}

void wlSlutt(const std::shared_ptr<WebJobb>& j)
{
    {
        std::lock_guard l(j->laas);
        --j->igjen;
    }
    j->ferdig.notify_all();
    --g_wlTraader;
}

void wlWmsTraad(std::shared_ptr<WebJobb> j, Flis f)
{
    CWebClient k;
    wlKlargjor(k, j);
    f.url += j->wms->HentBillett(f.url);
    std::unique_ptr<WebResultat> r;
    const bool ok = !j->avbrudd.load() && wlHent(k, *j, f.url, r, kKartforsok);
    if (ok && !j->avbrudd.load() && wlLagre(*j, f, r->svar))
        wlTegn(*j, f);
    r.reset();
    wlSlutt(j);
}

void wlWmtsTraad(std::shared_ptr<WebJobb> j)
{
    CWebClient k;
    wlKlargjor(k, j);
    for (;;) {
        Flis f;
        {
            std::lock_guard l(j->laas);
            if (j->stopp || j->fliser.empty())
                break;
            f = std::move(j->fliser.back());
            j->fliser.pop_back();
        }
        std::error_code ec;
        if (fs::exists(f.fil, ec)) {
            wlTegn(*j, f);
            continue;
        }
        // The service answers no tile within the tries: the rest are not
        // asked for.
        std::unique_ptr<WebResultat> r;
        if (!j->gittOpp.load() && wlHent(k, *j, f.url, r, kFliseforsok) && !j->avbrudd.load() &&
            wlLagre(*j, f, r->svar))
            wlTegn(*j, f);
        else if (!j->avbrudd.load())
            wlPlassholder(*j, f);
    }
    wlSlutt(j);
}

// A thread that cannot be started is reported and counted as ended.
void wlStart(const std::shared_ptr<WebJobb>& j, std::function<void()> kropp)
{
    ++g_wlTraader;
    try {
        std::thread(std::move(kropp)).detach();
    } catch (const std::system_error& e) {
        --g_wlTraader;
        {
            std::lock_guard l(j->laas);
            --j->igjen;
        }
        HL_Logg(u"Klarer ikke å starte tråd: \n" + plat::fromUtf8(e.what()) + u"\r\n");
    }
}

// Once per reason and run: why nothing is fetched.
void wlIkkeHentet(const std::u16string& lag, const std::u16string& grunn)
{
    static std::mutex laas;
    static std::u16string sist;
    const std::u16string tekst = lag + u": hentes ikke: " + grunn;
    HL_StatusFeil(tekst, false);
    std::lock_guard l(laas);
    if (tekst != sist) {
        sist = tekst;
        HL_Logg(tekst + u"\r\n");
    }
}

} // namespace

void SettKartvinduKilde(std::function<std::optional<cWebKartvindu>()> kilde)
{
    std::lock_guard l(g_wlKildeLaas);
    g_wlKilde = std::move(kilde);
}

std::optional<cWebKartvindu> HentKartvindu()
{
    std::function<std::optional<cWebKartvindu>()> k;
    {
        std::lock_guard l(g_wlKildeLaas);
        k = g_wlKilde;
    }
    return k ? k() : std::nullopt;
}

std::optional<cWebUtsnitt> BeregnUtsnitt(CTirbo& base, const std::array<double, 8>& h, int32_t bredde, int32_t hoyde,
                                         std::u16string& grunn, int32_t maksBredde, int32_t maksHoyde)
{
    const CLagAdmin* admin = HentLagAdmin();
    const int16_t ks = admin ? admin->HentKoordsys() : base.LC_GetBase()->sFellesKoordsys;
    const int32_t geo = admin ? admin->HentGeokoord() : 0;
    double v = h[0], s = h[1], o = h[0], n = h[1];
    for (size_t i = 1; i < 4; ++i) {
        v = std::min(v, h[2 * i]), o = std::max(o, h[2 * i]);
        s = std::min(s, h[2 * i + 1]), n = std::max(n, h[2 * i + 1]);
    }
    // The box around a rotated window is asked for at the window's own
    // resolution (the size of a pixel along its edges), not squeezed into its
    // pixel count.
    if (bredde > 0 && hoyde > 0) {
        const double px = std::hypot(h[2] - h[0], h[3] - h[1]) / bredde;
        const double py = std::hypot(h[6] - h[0], h[7] - h[1]) / hoyde;
        if (px > 0 && py > 0) {
            bredde = std::max<int32_t>(1, static_cast<int32_t>(std::lround((o - v) / px)));
            hoyde = std::max<int32_t>(1, static_cast<int32_t>(std::lround((n - s) / py)));
        }
    }
    if (maksBredde > 0 && maksHoyde > 0 && (bredde > maksBredde || hoyde > maksHoyde)) {
        const double k = std::min(static_cast<double>(maksBredde) / bredde, static_cast<double>(maksHoyde) / hoyde);
        bredde = std::clamp<int32_t>(static_cast<int32_t>(bredde * k), 1, maksBredde);
        hoyde = std::clamp<int32_t>(static_cast<int32_t>(hoyde * k), 1, maksHoyde);
    }
    const std::optional<cWebBildeomraade> omr = BeregnBildeomraade(ks, geo, v, s, o, n, bredde, hoyde);
    if (!omr) {
        grunn = u"kartvinduet har ingen størrelse.";
        return std::nullopt;
    }
    cWebUtsnitt u;
    u.omraade = *omr;
    u.koordsys = ks;
    u.epsg = WebEpsg(base.LC_GetEpsgKatalog(), ks);
    u.dpi = g_wlDpi.load();
    if (u.epsg == kWebIngenEpsg) {
        grunn = UT_Fmt(u"koordinatsystemet (KOORDSYS %d) har ingen EPSG-kode.", static_cast<int>(ks));
        return std::nullopt;
    }
    return u;
}

std::optional<cWebUtsnitt> BeregnWmsUtsnitt(CTirbo& base, const CWMSTjeneste& wms, const std::array<double, 8>& h,
                                            int32_t bredde, int32_t hoyde, std::u16string& grunn)
{
    // A map service answers no larger picture than it says (4096 pixels a
    // side when it says nothing, as most do): a print asks for less.
    const auto maks = [](int32_t m) { return m > 0 ? m : kWmsStandardMaks; };
    return BeregnUtsnitt(base, h, bredde, hoyde, grunn, maks(wms.maksBredde), maks(wms.maksHoyde));
}

std::u16string LagWmsUrl(const CWMSTjeneste& wms, const cWebUtsnitt& u)
{
    const cWebBildeomraade& b = u.omraade;
    return wms.LagGetMap(u.epsg) + LagBboxParameter(b.koordinatType, b.v, b.s, b.o, b.n) +
           LagStorrelseParameter(b.bredde, b.hoyde);
}

void LagRasterGruppe(CTirbo& base, LC_FILADM* fil, const Flis& f, int16_t koordsys, std::u16string_view endelse)
{
    LC_BGR bgr;
    int32_t snr = 0;
    if (base.LC_NyGr(fil, u".RASTER", &bgr, &snr) < 0)
        return;
    const auto linje = [&](const std::u16string& t) {
        const int16_t n = base.LC_AppGiL();
        base.LC_PutGi(n, t);
    };
    linje(u"..BILDE");
    linje(UT_Fmt(u"...BILDESYS %d", static_cast<int>(koordsys)));
    linje(UT_Fmt(u"...BILDE-TYPE  %s", std::u16string(endelse)));
    linje(UT_Fmt(u"%s \"%s\"", u"...BILDE-FIL", UT_FraPath(f.fil)));
    linje(u"...PIXEL-STØRR \"" + UT_Fmt(u"%f %f", (f.n - f.s) / std::max(1, f.hoyde), (f.o - f.v) / std::max(1, f.bredde)));
    base.LC_AppKoL(5);
    const double p[5][2] = {{f.v, f.s}, {f.o, f.s}, {f.o, f.n}, {f.v, f.n}, {f.v, f.s}};
    for (int i = 0; i < 5; ++i)
        base.LC_PutTK(i + 1, p[i][0], p[i][1]);
    base.LC_WxGr(LC_SKRIV_NAA);
}

cWebLag::cWebLag(std::shared_ptr<CWMSTjeneste> wms) : wms_(std::move(wms)) {}
cWebLag::cWebLag(std::shared_ptr<CWMTSTjeneste> wmts) : wmts_(std::move(wmts)) {}

// Without its layer (which closes the file first) the part holds no file.
cWebLag::~cWebLag()
{
    lukkResultatfil(true);
}

void cWebLag::LagSlettes(cDatalag&)
{
    lukkResultatfil(true);
    std::lock_guard l(laas_);
    base_ = nullptr;
}

std::shared_ptr<CWMSTjeneste> cWebLag::Wms() const
{
    std::lock_guard l(laas_);
    return wms_;
}

std::shared_ptr<CWMTSTjeneste> cWebLag::Wmts() const
{
    std::lock_guard l(laas_);
    return wmts_;
}

void cWebLag::SettKlient(std::shared_ptr<CWMSTjeneste> wms)
{
    std::lock_guard l(laas_);
    wms_ = std::move(wms);
    wmts_.reset();
}

void cWebLag::SettKlient(std::shared_ptr<CWMTSTjeneste> wmts)
{
    std::lock_guard l(laas_);
    wmts_ = std::move(wmts);
    wms_.reset();
}

void cWebLag::SettSkjermDpi(double dpi)
{
    g_wlDpi = dpi >= 1 ? dpi : 96.0;
}

int32_t cWebLag::AktiveTraader()
{
    return g_wlTraader.load();
}

fs::path cWebLag::Resultatfil() const
{
    std::lock_guard l(laas_);
    return resultatfil_;
}

void cWebLag::lukkResultatfil(bool slett)
{
    std::lock_guard l(laas_);
    if (base_ && fil_) {
        base_->LC_CloseDatafil(fil_, 0, 0);
        fil_ = nullptr;
        if (slett && !resultatfil_.empty()) {
            std::error_code ec;
            fs::remove(resultatfil_, ec);
        }
    }
    if (slett)
        base_ = nullptr;
}

void cWebLag::SlettResultatgrupper()
{
    std::lock_guard l(laas_);
    if (!base_ || !fil_)
        return;
    // The pictures' groups go from the file in one write, not one each.
    CTirboJobbSkriving skriving(*base_);
    LC_BGR bgr;
    base_->LC_InitNextBgr(&bgr);
    while (base_->LC_NextBgr(&bgr, false)) {
        if (bgr.pFil != fil_ || bgr.lNr <= 0)
            continue;
        base_->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        base_->LC_DelGr();
    }
    skriving.Fullfor();
}

bool cWebLag::LagResultatfil(cDatalag& lag, int16_t koordsys)
{
    lukkResultatfil(false);
    std::lock_guard l(laas_);
    if (lag.Arbeidsmappe().empty()) {
        try {
            lag.LagArbeidsmappe(lag.Navn().empty() ? std::u16string(u"Weblag") : lag.Navn());
        } catch (const fs::filesystem_error&) {
            return false;
        }
    }
    CTirbo& base = lag.Base();
    base_ = &base;
    resultatfil_ = UT_TilPath(lag.Arbeidsmappe()) / "Data.sos";
    std::error_code ec;
    fs::remove(resultatfil_, ec);
    if (base.HO_New(UT_FraPath(resultatfil_), koordsys, 0.0, 0.0, 1e-13, 0.01, 0.01, -2147483648.0, -2147483648.0,
                    2147483647.0, 2147483647.0) < 0)
        return false;
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    if (base.LC_OpenSos(UT_FraPath(resultatfil_), 0, 0, &fil, &status) < 0 || !fil)
        return false;
    fil_ = fil;
    base.LC_SetIdxLagreIntervall(2147483647);
    base.LC_SetHoldFilAapen(1);
    return true;
}

// A picture layer draws its pictures itself, through the rules, as they come.
bool cWebLag::HentOgTegn(cDatalag& lag, cTegneregler& regler, const cLagTegneoppdrag& o,
                         const std::function<bool()>& avbrutt, const std::function<bool()>&)
{
    const std::shared_ptr<CWMSTjeneste> wms = Wms();
    const std::shared_ptr<CWMTSTjeneste> wmts = Wmts();
    if ((!wms && !wmts) || avbrutt())
        return !avbrutt();
    const auto mangler = [&](const std::u16string& grunn) {
        if (o.mangler)
            o.mangler(grunn);
    };
    // A service without KVP access was refused when it was chosen; the
    // client's requests would all go wrong.
    if (!wms && !wmts->HarKvp()) {
        mangler(u"tjenesten gir ikke fliser på KVP-forespørsler.");
        return true;
    }
    std::u16string grunn;
    const std::optional<cWebUtsnitt> utsnitt = wms ? BeregnWmsUtsnitt(lag.Base(), *wms, o.hjorner, o.bredde, o.hoyde, grunn)
                                                   : BeregnUtsnitt(lag.Base(), o.hjorner, o.bredde, o.hoyde, grunn);
    if (!utsnitt) {
        wlIkkeHentet(lag.Navn(), grunn);
        mangler(grunn);
        return true;
    }
    const cWebBildeomraade* omr = &utsnitt->omraade;
    const int16_t ks = utsnitt->koordsys;
    {
        bool aapen = false;
        {
            std::lock_guard l(laas_);
            aapen = fil_ != nullptr;
        }
        if (!aapen && !LagResultatfil(lag, ks)) {
            mangler(u"resultatfilen i lagets arbeidsmappe kunne ikke lages.");
            return !avbrutt();
        }
    }
    SlettResultatgrupper();

    auto j = std::make_shared<WebJobb>();
    {
        std::lock_guard l(laas_);
        j->base = base_;
        j->fil = fil_;
    }
    j->regler = &regler;
    j->koordsys = ks;
    j->lagnavn = lag.Navn();
    j->wms = wms;
    j->wmts = wmts;
    j->endelse = FilendelseFraFormat(wms ? wms->bildeformat : wmts->format);
    j->tjenerfeil = o.tjenerfeil;

    // While the service is asked: the wait cursor over the map and what is
    // fetched in the status bar.
    struct Vent {
        explicit Vent(const std::u16string& lag)
        {
            HentKovlaUi().PostMelding(HentKartvinduHandle(), kmsg::WM_USER + 10, 32514, 0);
            hl::StatusInfo(u"Henter kartbilde fra \"" + lag + u"\" ...");
        }
        ~Vent() { HentKovlaUi().PostMelding(HentKartvinduHandle(), kmsg::WM_USER + 10, 0, 0); }
    } vent(lag.Navn());
    // Pictures asked for: one GetMap, or the tiles.
    int32_t bilder = 1;
    if (wms) {
        Flis f;
        f.url = LagWmsUrl(*wms, *utsnitt);
        f.fil = Resultatfil().parent_path() / UT_TilPath(u"Data." + j->endelse);
        f.v = omr->v, f.s = omr->s, f.o = omr->o, f.n = omr->n;
        f.bredde = omr->bredde, f.hoyde = omr->hoyde;
        j->adresse = f.url;
        j->igjen = 1;
        wlStart(j, [j, f = std::move(f)] { wlWmsTraad(j, f); });
    } else {
        cWebUtsnitt u = *utsnitt;
        u.filendelse = j->endelse;
        std::u16string melding;
        std::vector<Flis> fliser;
        const auto* klipp = o.klippepolygon.size() >= 3 ? &o.klippepolygon : nullptr;
        if (!wmts->BeregnFliser(u, UT_TilPath(lag.Arbeidsmappe()), fliser, melding, klipp)) {
            wlIkkeHentet(lag.Navn(), melding);
            mangler(melding);
            return true;
        }
        bilder = static_cast<int32_t>(fliser.size());
        if (!fliser.empty())
            j->adresse = fliser.front().url;
        const int32_t antall = static_cast<int32_t>(std::min<size_t>(fliser.size(), 32));
        j->fliser = std::move(fliser);
        j->igjen = antall;
        for (int32_t i = 0; i < antall; ++i)
            wlStart(j, [j] { wlWmtsTraad(j); });
    }
    // The stop poll runs outside the job's lock: it may ask others.
    for (;;) {
        {
            std::unique_lock l(j->laas);
            if (j->igjen > 0)
                j->ferdig.wait_for(l, std::chrono::milliseconds(10));
            if (j->igjen == 0)
                break;
        }
        if (avbrutt()) {
            std::lock_guard l(j->laas);
            j->stopp = true;
            j->avbrudd = 1;
            return false;
        }
    }
    if (avbrutt())
        return false;
    if (const int32_t tegnet = j->tegnet.load(); tegnet < bilder)
        mangler(wms ? std::u16string(u"kartbildet ble ikke hentet.")
                    : UT_Fmt(u"%d av %d fliser ble ikke hentet.", static_cast<int>(bilder - tegnet),
                             static_cast<int>(bilder)));
    return true;
}
