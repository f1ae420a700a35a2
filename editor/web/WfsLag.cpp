/*
 * Fetches the data of a WFS layer, checks each answer and swaps it into the layer's base, so that
 * a drawing shows the last answer that could be opened. HentOgTegn drives it: the client says
 * whether the view needs a fetch, a detached thread runs the request into a shared job, and taImot
 * checks, stores and opens the text. The client's fetched region is marked only after taImot
 * succeeds, so a stop or a failure lets the next drawing ask again. The layer's lock guards the
 * client pointer, the open file and a held-back message; the job has a lock of its own, and a
 * third guards the close callback.
 */
#include "WfsLag.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CWebClient.h"
#include "GmlTegnsett.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Tjenermelding.h"
#include "HL_Status.h"
#include "LC_Typer.h"
#include "PaskoTilgang.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "WebLag.h"

namespace fs = std::filesystem;

namespace {

// 0: the setting (WebTidsgrense).
std::atomic<double> g_wfsTidsgrense{0.0};
// Guards g_wfsLukkes alone. It is let go before the callback runs, so a callback may itself call
// SettLukkeVarsel.
std::mutex g_wfsVarselLaas;
std::function<void(LC_FILADM*)> g_wfsLukkes;

// One GetFeature, shared by the drawing and its thread.
struct WfsJobb {
    // Held for svar, ok and slutt together, so whoever sees slutt true also sees the finished
    // result.
    std::mutex laas;
    std::condition_variable ferdig;
    bool slutt = false; // under laas
    bool ok = false;    // under laas
    std::string svar;   // under laas
    // Atomic and outside the lock, since the client is given its address and reads it during the
    // transfer.
    std::atomic<uint8_t> avbrudd{0};
};

// Body of the fetch thread. It takes its arguments by value and shares the job, so it can run on
// after the drawing has given up and returned.
void wfsHent(std::shared_ptr<WfsJobb> j, std::u16string lagnavn, std::u16string url,
             std::shared_ptr<cTjenerfeil> tjenerfeil)
{
    // Declared after the parameter j and so destroyed before it, which keeps the address given to
    // SettAvbrudd valid as long as the client lives.
    CWebClient k;
    const double grense = g_wfsTidsgrense.load();
    k.SettTidsgrense(grense > 0 ? grense : WebTidsgrense(true));
    k.SettMeldTidsavbrudd(true);
    k.SettAvbrudd(&j->avbrudd);
    // The message callback holds the job weakly: a copy that outlives the thread does not keep the
    // job and its answer text alive, and answers false once the job is gone or stopped.
    std::weak_ptr<WfsJobb> svak = j;
    k.SettMeldingsfunk(TjenerMeldingsfunk(std::move(tjenerfeil), url, [svak] {
        const auto jobb = svak.lock();
        return jobb && !jobb->avbrudd.load();
    }));
    std::unique_ptr<WebResultat> r;
    const bool ok = k.HentDataTilMinne(lagnavn, u"WFS-data", url, r, false);
    {
        std::lock_guard l(j->laas);
        // An empty body counts as a failed fetch, even when the transfer itself went well.
        j->ok = ok && r && !r->svar.empty();
        if (j->ok)
            j->svar = std::move(r->svar);
        // Set on failure too; the drawing waits for this flag and would otherwise poll until it
        // was stopped.
        j->slutt = true;
    }
    j->ferdig.notify_all();
}

// The characters that end an element name here: white space, ">" and "/", the last so that
// "<FeatureCollection/>" gives its name as well.
bool wfsNavnTegn(char c)
{
    return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '>' && c != '/';
}

} // namespace

bool ErFeatureCollection(std::string_view s)
{
    // A UTF-8 byte order mark may stand before the first "<" and is stepped over.
    size_t i = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    // Each round skips white space and one declaration, instruction or comment, and leaves the
    // loop at the first real element. Text before an element, an unclosed construct or the end of
    // the input gives false.
    for (;;) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
            ++i;
        if (i >= s.size() || s[i] != '<')
            return false;
        if (s.substr(i, 2) == "<?") {
            const size_t e = s.find("?>", i);
            if (e == std::string_view::npos)
                return false;
            i = e + 2;
        } else if (s.substr(i, 4) == "<!--") {
            const size_t e = s.find("-->", i);
            if (e == std::string_view::npos)
                return false;
            i = e + 3;
        } else if (s.substr(i, 2) == "<!") {
            return false; // no DTD in an answer we keep
        } else {
            break;
        }
    }
    size_t e = i + 1;
    while (e < s.size() && wfsNavnTegn(s[e]))
        ++e;
    // The prefix is cut at the first colon: "<wfs:FeatureCollection xmlns..." gives
    // "wfs:FeatureCollection", then "FeatureCollection". The comparison is exact, so other casing
    // fails.
    std::string_view navn = s.substr(i + 1, e - i - 1);
    if (const size_t k = navn.find(':'); k != std::string_view::npos)
        navn = navn.substr(k + 1);
    return navn == "FeatureCollection";
}

cWfsLag::cWfsLag(std::shared_ptr<CWFSTjeneste> klient) : klient_(std::move(klient)) {}

cWfsLag::~cWfsLag()
{
    lukk(true);
}

void cWfsLag::SettLukkeVarsel(std::function<void(LC_FILADM*)> varsel)
{
    std::lock_guard l(g_wfsVarselLaas);
    g_wfsLukkes = std::move(varsel);
}

void cWfsLag::SettTidsgrense(double sekunder)
{
    // Zero and negative values are both stored as 0, the sign for the setting. wfsHent reads the
    // value once at its start, so a running fetch keeps its limit.
    g_wfsTidsgrense = sekunder > 0 ? sekunder : 0.0;
}

std::shared_ptr<CWFSTjeneste> cWfsLag::Klient() const
{
    std::lock_guard l(laas_);
    return klient_;
}

void cWfsLag::SettKlient(std::shared_ptr<CWFSTjeneste> klient)
{
    std::lock_guard l(laas_);
    klient_ = std::move(klient);
    // An empty fetched region makes the new client's first TrengerNyHenting true whatever the
    // operator, and keeps HentOgTegn from drawing an answer got through another client.
    if (klient_)
        klient_->TomHentet();
}

fs::path cWfsLag::Resultatfil() const
{
    std::lock_guard l(laas_);
    return fil_ ? resultatfil_ : fs::path();
}

void cWfsLag::LagSlettes(cDatalag&)
{
    lukk(true);
}

// Closes the open answer under the lock; with slett the file is deleted too, after closing, and
// the base is forgotten. A second call finds fil_ null and does nothing more.
void cWfsLag::lukk(bool slett)
{
    std::lock_guard l(laas_);
    if (base_ && fil_) {
        base_->LC_CloseDatafil(fil_, 0, 0);
        fil_ = nullptr;
        if (slett) {
            std::error_code ec;
            fs::remove(resultatfil_, ec);
        }
    }
    if (slett)
        base_ = nullptr;
}

int32_t cWfsLag::AntallGrupper() const
{
    std::lock_guard l(laas_);
    if (!base_ || !fil_)
        return 0;
    int32_t n = 0;
    LC_BGR bgr;
    base_->LC_InitNextBgr(&bgr);
    // The walk covers the whole base, so groups of other files are passed over, as are those whose
    // number is not above zero.
    while (base_->LC_NextBgr(&bgr, false))
        if (bgr.pFil == fil_ && bgr.lNr > 0)
            ++n;
    return n;
}

bool cWfsLag::TaImotSvar(cDatalag& lag, const std::string& svar)
{
    return taImot(lag, svar, nullptr);
}

void cWfsLag::Tegnet(cDatalag&)
{
    std::optional<std::u16string> melding;
    {
        std::lock_guard l(laas_);
        // Taken out under the lock and shown after it is released, so the message box does not
        // block other users of the layer. The swap also means that it is shown once.
        melding.swap(utsattMelding_);
    }
    if (melding)
        HL_Melding(3644, u"(WFS-data)", *melding);
}

// Order matters here: the cheap checks of the text come first, then writing, then opening, and the
// old file is touched only when the new one is open. Each earlier return leaves fil_ and
// resultatfil_ as they were.
bool cWfsLag::taImot(cDatalag& lag, const std::string& svar, std::optional<std::u16string>* melding)
{
    if (!ErFeatureCollection(svar)) {
        HL_Logg(u"Feil ved henting av \"WFS-data\" fra \"" + lag.Navn() +
                u"\": svaret er ingen FeatureCollection; de gamle dataene beholdes.\r\n");
        return false;
    }
    // A reader stops at such a byte with a place of its own buffering; the
    // user is told the service and where the byte really is.
    if (const std::optional<GmlUtf8Feil> f = GmlFinnUtf8Feil(svar)) {
        const std::shared_ptr<CWFSTjeneste> klient = Klient();
        const cTjenesteInfo* t = klient ? klient->Tjeneste() : nullptr;
        // The layer's name, which as a rule begins with the service's title.
        const std::u16string tittel = t ? t->Title : std::u16string();
        // With the title "Kart", a layer "Kart veier" is named by its own name alone, while a
        // layer "Stier" gives "Kart" followed by the layer name in brackets.
        std::u16string hvem = u"\"" + (tittel.empty() ? lag.Navn() : tittel) + u"\"";
        if (!tittel.empty() && !lag.Navn().empty() && lag.Navn() != tittel)
            hvem = lag.Navn().find(tittel) != std::u16string::npos
                       ? u"\"" + lag.Navn() + u"\""
                       : hvem + u" (laget \"" + lag.Navn() + u"\")";
        const std::u16string tekst =
            hvem + UT_Fmt(u":\nSvaret sier at det er UTF-8, men byte 0x%02X i linje %lld, kolonne %lld er ikke "
                          u"UTF-8 (tjenesten sender trolig ISO 8859-1).\nDe gamle dataene beholdes.",
                          static_cast<unsigned>(f->byte), static_cast<long long>(f->linje),
                          static_cast<long long>(f->kolonne));
        if (melding)
            *melding = tekst;
        else
            HL_Melding(3644, u"(WFS-data)", tekst);
        return false;
    }
    if (lag.Arbeidsmappe().empty()) {
        try {
            lag.LagArbeidsmappe(lag.Navn().empty() ? std::u16string(u"WFS") : lag.Navn());
        } catch (const fs::filesystem_error&) {
            return false;
        }
    }
    const fs::path mappe = UT_TilPath(lag.Arbeidsmappe());
    fs::path gammel;
    {
        std::lock_guard l(laas_);
        gammel = fil_ ? resultatfil_ : fs::path();
    }
    // A name the open answer does not have.
    const fs::path ny = mappe / (gammel.filename() == "Data.gml" ? "Data-2.gml" : "Data.gml");
    if (!SkrivHeleFil(ny, svar))
        return false;
    CTirbo& base = lag.Base();
    CTbSkjemaHandler skjema(&base);
    GmlValg valg = HentGmlValgTabell();
    // The answer's schema is the service's: no look-ups on the net here.
    valg.DoSchema = false;
    CTbGmlFil driver(&skjema, &valg);
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    // Both the return value 1 and a file handle are required; otherwise the file just written is
    // removed again and the old answer stays open.
    if (base.LC_OpenGml(&driver, UT_FraPath(ny), LC_IDX_BYGG, 0, &fil, &status) != 1 || !fil) {
        std::error_code ec;
        fs::remove(ny, ec);
        HL_Logg(u"Feil ved henting av \"WFS-data\" fra \"" + lag.Navn() +
                u"\": svaret kan ikke leses som GML; de gamle dataene beholdes.\r\n");
        return false;
    }
    LC_FILADM* gammelFil = nullptr;
    {
        // The members are switched to the new file before the old one is closed, so a caller of
        // Resultatfil or AntallGrupper does not meet a closed handle.
        std::lock_guard l(laas_);
        gammelFil = fil_;
        base_ = &base;
        fil_ = fil;
        resultatfil_ = ny;
    }
    if (gammelFil) {
        std::function<void(LC_FILADM*)> varsel;
        {
            std::lock_guard l(g_wfsVarselLaas);
            varsel = g_wfsLukkes;
        }
        // Called with neither lock held and while the old file is still open, so the callback can
        // still use the handle to let go of what it holds.
        if (varsel)
            varsel(gammelFil);
        base.LC_CloseDatafil(gammelFil, 0, 0);
        std::error_code ec;
        fs::remove(gammel, ec);
    }
    return true;
}

bool cWfsLag::HentOgTegn(cDatalag& lag, cTegneregler&, const cLagTegneoppdrag& o,
                         const std::function<bool()>& avbrutt, const std::function<bool()>& tegnData)
{
    {
        std::lock_guard l(laas_);
        // A message left from an earlier drawing that Tegnet did not show is dropped, so it cannot
        // appear after this one.
        utsattMelding_.reset();
    }
    // A counted reference, so the client survives a SettKlient from the dialog during the fetch.
    const std::shared_ptr<CWFSTjeneste> klient = Klient();
    if (!klient || avbrutt())
        return !avbrutt();
    const auto mangler = [&](const std::u16string& grunn) {
        if (o.mangler)
            o.mangler(grunn);
    };
    std::u16string grunn;
    const std::optional<cWebUtsnitt> u = BeregnUtsnitt(lag.Base(), o.hjorner, o.bredde, o.hoyde, grunn);
    if (!u) {
        // Counts as a finished drawing, not a stopped one: the result is true, with the reason
        // passed on through mangler.
        HL_StatusFeil(lag.Navn() + u": hentes ikke: " + grunn, false);
        mangler(grunn);
        return true;
    }
    const cWebBildeomraade& b = u->omraade;
    // For BBOX this call also sets the filter region to the view box, so it must come before
    // LagFilter, which writes the filter from that region.
    if (klient->TrengerNyHenting(b.v, b.s, b.o, b.n)) {
        const std::u16string filter = klient->LagFilter(u->epsg, b.koordinatType);
        if (filter.empty()) {
            grunn = u"filteret er ugyldig (operator, avstand eller geometri).";
            HL_StatusFeil(lag.Navn() + u": hentes ikke: " + grunn, false);
            mangler(grunn);
        } else {
            std::u16string url = klient->LagWfsForesporsel(u->epsg) + filter;
            url += klient->HentBillett(url);
            auto j = std::make_shared<WfsJobb>();
            try {
                std::thread(wfsHent, j, lag.Navn(), url, o.tjenerfeil).detach();
            } catch (const std::system_error& e) {
                HL_Logg(u"Klarer ikke å starte tråd: \n" + plat::fromUtf8(e.what()) + u"\r\n");
                mangler(u"henting kunne ikke startes.");
                return !avbrutt();
            }
            for (;;) {
                {
                    // Waits at most 10 ms at a time, so a stop is noticed soon even while the
                    // service is silent. The lock is released before avbrutt is called.
                    std::unique_lock l(j->laas);
                    if (!j->slutt)
                        j->ferdig.wait_for(l, std::chrono::milliseconds(10));
                    if (j->slutt)
                        break;
                }
                if (avbrutt()) {
                    // The thread is told to stop but not waited for; its own reference keeps the
                    // job alive until it ends.
                    j->avbrudd = 1;
                    return false;
                }
            }
            std::string svar;
            bool ok = false;
            {
                std::lock_guard l(j->laas);
                ok = j->ok;
                svar = std::move(j->svar);
            }
            if (avbrutt())
                return false;
            // A refused answer's box waits until the map shows the kept
            // data at the new view (Tegnet), not at the old one's places.
            std::optional<std::u16string> melding;
            // None of the failures below ends the drawing: control goes on to draw the kept data,
            // if there are some.
            if (!ok) {
                mangler(u"WFS-data ble ikke hentet.");
            } else if (taImot(lag, svar, &melding)) {
                klient->MerkHentet();
            } else {
                mangler(u"svaret fra tjenesten ble ikke tatt imot.");
                std::lock_guard l(laas_);
                utsattMelding_ = std::move(melding);
            }
        }
    }
    if (avbrutt())
        return false;
    if (klient->HentetErTom())
        return true;
    // The answer is the one file of the layer's base.
    std::lock_guard l(laas_);
    if (!base_ || !fil_)
        return true;
    // Runs with the layer's lock held, so the answer cannot be replaced or closed while it is
    // drawn. The lock is not recursive: tegnData must not call this layer's locking methods, such
    // as Klient or Resultatfil.
    return tegnData();
}
