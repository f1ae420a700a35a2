#include "PaskoTilgang.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>
#include <variant>

#include "CWebClient.h"
#include "CTirboTjenester.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "Passord.h"
#include "RegStore.h"
#include "UT_Tegnsett.h"
#include "Utf.h"
#include "WebParametre.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kPtNokkel[] = u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\";
constexpr char16_t kPtTittel[] = u"KOVLA, feil ved henting av PASKO ticket";

std::mutex g_ptLaas;
cPaskoOppsett g_ptOppsett;
bool g_ptSatt = false;
PaskoBrukerFunk g_ptBruker;
PaskoInnloggingFunk g_ptInnlogging;
WebTekstFunk g_ptHent;
// Refused (credentials, service) pairs; the credentials as a hash.
std::set<std::u16string> g_ptAvvist;
std::set<std::u16string> g_ptAdvart;
WebVenter g_ptVenter;

std::u16string ptLesVerdi(std::u16string_view del, std::u16string_view navn)
{
    auto& reg = plat::RegStore::instance();
    const std::u16string nokkel = std::u16string(kPtNokkel) + std::u16string(del);
    for (const plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = reg.getValue(rot, nokkel, navn);
        if (!v)
            continue;
        if (const auto* s = std::get_if<std::u16string>(&v->data))
            return *s;
        if (const auto* b = std::get_if<std::string>(&v->data))
            return plat::fromUtf8(*b);
    }
    return {};
}

std::string ptLesBytes(std::u16string_view del, std::u16string_view navn)
{
    auto& reg = plat::RegStore::instance();
    const std::u16string nokkel = std::u16string(kPtNokkel) + std::u16string(del);
    const auto v = reg.getValue(plat::RegRoot::CurrentUser, nokkel, navn);
    if (!v)
        return {};
    if (const auto* b = std::get_if<std::string>(&v->data))
        return *b;
    if (const auto* s = std::get_if<std::u16string>(&v->data))
        return plat::toUtf8(*s);
    return {};
}

std::u16string ptStore(std::u16string_view s)
{
    std::u16string t(s);
    for (char16_t& c : t)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return t;
}

void ptFeilboks(std::u16string_view tekst)
{
    VisWebMelding(kPtTittel, tekst);
}

// One warning per text and run.
void ptAdvarEnGang(const std::u16string& tekst)
{
    {
        std::lock_guard l(g_ptLaas);
        if (!g_ptAdvart.insert(tekst).second)
            return;
    }
    HL_Logg(tekst + u"\r\n");
}

std::u16string ptNokkel(const cPaskoBruker& b, std::u16string_view id)
{
    return SikkertFilnavn(b.bruker + u'\x1f' + b.passord) + u"|" + std::u16string(id);
}

std::string ptStandardHent(std::u16string_view url)
{
    CWebClient k;
    k.SettTidsgrense(15.0);
    // The address may carry credentials: the client shows the failure
    // without it.
    k.SettMeldingsfunk([](int32_t nr, std::u16string_view etikett, std::u16string_view tekst) {
        HL_Melding(nr, etikett, tekst);
    });
    std::unique_ptr<WebResultat> r;
    if (!k.HentDataTilMinne(u"PASKO", u"Tilgang", url, r, false) || !r)
        return {};
    return std::move(r->svar);
}

} // namespace

void SettWebVenter(WebVenter venter)
{
    std::lock_guard l(g_ptLaas);
    g_ptVenter = std::move(venter);
}

void KjorWebForesporsel(std::u16string_view tekst, const std::function<void()>& foresporsel,
                        std::atomic<uint8_t>& avbrudd)
{
    WebVenter v;
    {
        std::lock_guard l(g_ptLaas);
        v = g_ptVenter;
    }
    if (v)
        v(tekst, foresporsel, avbrudd);
    else
        foresporsel();
}

std::u16string SvarUtdrag(std::string_view svar, size_t maks)
{
    if (svar.empty())
        return u"(tomt svar)";
    std::u16string t = plat::fromUtf8(svar.substr(0, maks * 4));
    if (t.size() > maks)
        t = t.substr(0, maks) + u"...";
    else if (svar.size() > maks * 4)
        t += u"...";
    for (char16_t& c : t)
        if (c < 0x20 || c == 0xFFFD)
            c = u' ';
    return t;
}

void VisWebMelding(std::u16string_view tittel, std::u16string_view tekst, plat::NotifyKind type)
{
    plat::NotifyRequest r;
    r.kind = type;
    r.title = tittel;
    r.text = tekst;
    plat::notify(r);
}

std::u16string LesFilInnstilling(std::u16string_view del, std::u16string_view navn)
{
    return ptLesVerdi(del, navn);
}

namespace {
std::atomic<double> g_ptTidsgrense{0.0};
} // namespace

void SettWebTidsgrense(double sekunder)
{
    g_ptTidsgrense = sekunder > 0 ? sekunder : 0.0;
}

double WebTidsgrense(bool wfs)
{
    if (const double satt = g_ptTidsgrense.load(); satt > 0)
        return satt;
    const double standard = wfs ? 180.0 : 15.0;
    const std::u16string nokkel = std::u16string(kPtNokkel) + u"Karttjenester";
    const std::u16string_view navn = wfs ? u"TidsgrenseWFS" : u"Tidsgrense";
    auto& reg = plat::RegStore::instance();
    for (const plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = reg.getValue(rot, nokkel, navn);
        if (!v)
            continue;
        double s = 0;
        if (const auto* t = std::get_if<std::u16string>(&v->data)) {
            const std::string u = plat::toUtf8(*t);
            if (std::from_chars(u.data(), u.data() + u.size(), s).ec != std::errc())
                s = 0;
        } else if (const auto* n = std::get_if<uint32_t>(&v->data)) {
            s = *n;
        }
        return s > 0 && std::isfinite(s) ? s : standard;
    }
    return standard;
}

cPaskoOppsett HentPaskoOppsett()
{
    {
        std::lock_guard l(g_ptLaas);
        if (g_ptSatt)
            return g_ptOppsett;
    }
    cPaskoOppsett o;
    o.billettTjener = ptLesVerdi(u"Pasko", u"BillettTjener");
    o.tokenTjener = ptLesVerdi(u"Pasko", u"TokenTjener");
    o.tokenPassord = ptLesVerdi(u"Pasko", u"TokenPassord");
    if (o.tokenPassord.empty())
        o.tokenPassord = u"Wombatfish471";
    o.orvistaTjener = ptLesVerdi(u"Orvista", u"Tjener");
    o.orvistaUuid = ptLesVerdi(u"Orvista", u"Uuid");
    return o;
}

void SettPaskoOppsett(const cPaskoOppsett& o)
{
    std::lock_guard l(g_ptLaas);
    g_ptOppsett = o;
    g_ptSatt = true;
}

void NullstillPaskoOppsett()
{
    std::lock_guard l(g_ptLaas);
    g_ptSatt = false;
}

void SettPaskoBrukerFunk(PaskoBrukerFunk f)
{
    std::lock_guard l(g_ptLaas);
    g_ptBruker = std::move(f);
}

void SettPaskoInnloggingFunk(PaskoInnloggingFunk f)
{
    std::lock_guard l(g_ptLaas);
    g_ptInnlogging = std::move(f);
}

cPaskoBruker HentPaskoBruker()
{
    PaskoBrukerFunk f;
    {
        std::lock_guard l(g_ptLaas);
        f = g_ptBruker;
    }
    if (f)
        return f();
    return {DekrypterPassord(ptLesBytes(u"Pasko", u"Bruker")), DekrypterPassord(ptLesBytes(u"Pasko", u"Passord"))};
}

void SettWebTekstFunk(WebTekstFunk f)
{
    std::lock_guard l(g_ptLaas);
    g_ptHent = std::move(f);
}

std::string HentWebTekst(std::u16string_view url)
{
    WebTekstFunk f;
    {
        std::lock_guard l(g_ptLaas);
        f = g_ptHent;
    }
    return f ? f(url) : ptStandardHent(url);
}

bool TolkBillettTekst(std::u16string_view svar, std::u16string& billett)
{
    billett.clear();
    const std::u16string s = ptStore(svar);
    const auto har = [&](std::u16string_view o) { return s.find(o) != std::u16string::npos; };
    if (har(u"TICKET") && (har(u"REQUEST") || har(u"LOGONID") || har(u"IKKE GODKJENT")))
        return false;
    if (svar.size() > 10)
        return false;
    billett = svar;
    return true;
}

std::u16string HentServiceException(std::u16string_view svar)
{
    size_t a = svar.find(u"<SERVICEEXCEPTION>");
    if (a == std::u16string_view::npos)
        a = svar.find(u"<SERVICEEXCEPTION ");
    const size_t b = svar.find(u"</SERVICEEXCEPTION>");
    if (a != std::u16string_view::npos && b != std::u16string_view::npos && a < b)
        return std::u16string(svar.substr(a, b + 19 - a));
    return std::u16string(svar);
}

std::u16string PaskoTjenesteId(std::u16string_view url)
{
    const std::u16string_view u = url.substr(0, url.find(u'?'));
    const size_t skille = u.rfind(u'/');
    if (skille == std::u16string_view::npos)
        return {};
    return std::u16string(u.substr(skille + 1));
}

std::u16string LagBillettUrl(std::u16string_view tjener, const cPaskoBruker& b, std::u16string_view id)
{
    return std::u16string(tjener) + u"/rvpaskots/req?brukerid=" + ProsentKod(b.bruker) +
           u"&passord=" + ProsentKod(b.passord) + u"&retformat=s&tjenesteid=" + ProsentKod(id) +
           u"&extra=Kovla+bakgrunn";
}

std::u16string HentPaskoBillett(const cTjenesteInfo& t)
{
    const std::u16string adresse = t.GetCapabilitiesUrl.substr(0, t.GetCapabilitiesUrl.find(u'?'));
    if (adresse.find(u'/') == std::u16string::npos)
        return {};
    const std::u16string id = PaskoTjenesteId(t.GetCapabilitiesUrl);
    const cPaskoBruker b = HentPaskoBruker();
    const std::u16string nokkel = ptNokkel(b, id);
    {
        std::lock_guard l(g_ptLaas);
        if (g_ptAvvist.count(nokkel))
            return u"UGYLDIG";
    }
    const std::u16string tjener = HentPaskoOppsett().billettTjener;
    if (!WebErHttps(tjener)) {
        ptAdvarEnGang(u"PASKO: billettjenesten er ikke satt opp med https; ingen billett hentes.");
        return {};
    }
    const std::string svar8 = HentWebTekst(LagBillettUrl(tjener, b, id));
    std::u16string svar;
    UT_Utf8TilUnicode(svar8, svar);
    if (svar.empty()) {
        ptFeilboks(u"Ingen billett mottatt");
        return {};
    }
    std::u16string billett;
    if (TolkBillettTekst(svar, billett))
        return billett;
    bool forste = false;
    {
        std::lock_guard l(g_ptLaas);
        forste = g_ptAvvist.insert(nokkel).second;
    }
    if (forste && !b.bruker.empty())
        ptFeilboks(u"Gyldig \"ticket\" kan ikke hentes:\r\n" + HentServiceException(svar));
    return u"UGYLDIG";
}

std::u16string LagTicketParameter(const cTjenesteInfo& t)
{
    const std::u16string b = HentPaskoBillett(t);
    if (b.empty() || b.size() > 14 || b == u"UGYLDIG")
        return {};
    return u"&ticket=" + ProsentKod(b);
}

void GlemAvvisteBilletter()
{
    std::lock_guard l(g_ptLaas);
    g_ptAvvist.clear();
}

std::u16string HentMaskinensIpv4()
{
    ifaddrs* liste = nullptr;
    if (getifaddrs(&liste) != 0)
        return {};
    std::u16string svar;
    for (ifaddrs* a = liste; a && svar.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* sin = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(sin->sin_addr.s_addr) >> 24) == 127)
            continue;
        char tekst[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &sin->sin_addr, tekst, sizeof tekst))
            svar = plat::fromUtf8(tekst);
    }
    freeifaddrs(liste);
    return svar;
}

std::u16string HentPaskoToken(std::time_t& utloper)
{
    utloper = std::time(nullptr);
    const cPaskoOppsett o = HentPaskoOppsett();
    if (!WebErHttps(o.tokenTjener)) {
        ptAdvarEnGang(u"PASKO: tokentjenesten er ikke satt opp med https; ingen token hentes.");
        return {};
    }
    const std::u16string url = o.tokenTjener + u"/TbCache/getToken?bruker=kovla&pass=" + ProsentKod(o.tokenPassord) +
                               u"&ip=" + ProsentKod(HentMaskinensIpv4()) + u"&dur=240";
    const std::string svar = HentWebTekst(url);
    if (svar.empty())
        return {};
    utloper += 14400;
    std::u16string token;
    for (unsigned char c : svar)
        if (c > ' ' && c < 127)
            token += static_cast<char16_t>(c);
    return token;
}

std::u16string LagTokenParameter(std::time_t& utloper)
{
    return u"&gkt=" + ProsentKod(HentPaskoToken(utloper)) + u"&";
}

std::u16string LagCapabilitiesUrl(const cTjenesteInfo& t)
{
    std::u16string a = t.GetCapabilitiesUrl;
    if (a.size() > 3 && a.find(u".xml") != std::u16string::npos)
        return a;
    if (a.find(u'?') == std::u16string::npos)
        a += u'?';
    const std::u16string store = ptStore(a);
    if (store.find(u"REQUEST=") == std::u16string::npos) {
        if (a.back() != u'?' && a.back() != u'&')
            a += u'&';
        a += u"request=GetCapabilities";
    }
    if (store.find(u"SERVICE=") == std::u16string::npos)
        a += t.DistributionProtocol == u"OGC:WMS" ? u"&service=WMS"
             : t.DistributionProtocol == u"OGC:WMTS" ? u"&service=WMTS"
                                                     : u"&service=WFS";
    return a;
}

fs::path CapabilitiesFil(const cTjenesteInfo& t, const fs::path& mappe)
{
    return mappe / UT_TilPath(u"Capabilities_" + SikkertFilnavn(t.Uuid) + u".xml");
}

namespace {

bool ptRotOk(const std::string& data, const cTjenesteInfo& t)
{
    pugi::xml_document d;
    if (!d.load_buffer(data.data(), data.size(), pugi::parse_default))
        return false;
    std::string rot = d.document_element().name();
    if (const size_t k = rot.find(':'); k != std::string::npos)
        rot = rot.substr(k + 1);
    if (t.ErWms())
        return rot == "WMS_Capabilities" || rot == "WMT_MS_Capabilities";
    if (t.ErWmts())
        return rot == "Capabilities";
    return rot == "WFS_Capabilities";
}

bool ptHent(const cTjenesteInfo& t, const std::u16string& url, const fs::path& fil, bool rapporter)
{
    CWebClient k;
    k.SettTidsgrense(WebTidsgrense());
    k.SettRapporter(rapporter);
    k.SettMeldTidsavbrudd(rapporter);
    // Told when the wait window has closed, not behind it.
    struct Melding {
        int32_t nr;
        std::u16string etikett, tekst;
    };
    std::mutex laas;
    std::vector<Melding> meldinger;
    k.SettMeldingsfunk([&](int32_t nr, std::u16string_view etikett, std::u16string_view tekst) {
        std::lock_guard l(laas);
        meldinger.push_back({nr, std::u16string(etikett), std::u16string(tekst)});
    });
    std::atomic<uint8_t> avbrudd{0};
    k.SettAvbrudd(&avbrudd);
    std::unique_ptr<WebResultat> r;
    bool ok = false;
    KjorWebForesporsel(u"Henter tjenestebeskrivelsen fra \"" + t.Title + u"\" ...",
                       [&] { ok = k.HentDataTilMinne(t.Title, u"Capabilities", url, r, true); }, avbrudd);
    for (const Melding& m : meldinger)
        HL_Melding(m.nr, m.etikett, m.tekst);
    // Stopped by the user: nothing more to say.
    if (!ok || !r || avbrudd.load())
        return false;
    if (!ptRotOk(r->svar, t)) {
        if (rapporter) {
            const std::u16string hva = t.ErWms() ? u"WMS" : t.ErWmts() ? u"WMTS" : u"WFS";
            const std::u16string tekst = u"\"" + t.Title + u"\" svarte ikke med en tjenestebeskrivelse (" + hva +
                                         u"-capabilities).\nSvaret begynner slik:\n" + SvarUtdrag(r->svar);
            // A macro is told by the message, which it logs; a user sees a box.
            if (HL_MakroKjorer()) {
                HL_Melding(3644, u"(HentCapabilities)", u" " + tekst);
            } else {
                HL_Logg(u"Feil ved henting av \"Capabilities\" fra \"" + t.Title + u"\": " + tekst + u"\r\n");
                VisWebMelding(u"KOVLA, feil ved henting av tjenestebeskrivelse", tekst);
            }
        }
        return false;
    }
    return SkrivHeleFil(fil, r->svar);
}

} // namespace

bool HentCapabilities(cTjenesteInfo& t, const fs::path& mappe, fs::path& sti)
{
    sti = CapabilitiesFil(t, mappe);
    std::error_code ec;
    if (fs::exists(sti, ec))
        return true;
    std::u16string url = LagCapabilitiesUrl(t);
    if (t.ErLukket()) {
        if (!TilgangTillatt(t.GetCapabilitiesUrl, url)) {
            ptAdvarEnGang(u"Lukket tjeneste uten https: \"" + t.Title + u"\" får ingen tilgangsdel.");
        } else if (t.ErWmts()) {
            std::time_t utloper = 0;
            url += LagTokenParameter(utloper);
        } else if (!HentPaskoBruker().bruker.empty()) {
            url += LagTicketParameter(t);
        } else if (ptHent(t, url, sti, false)) {
            // It answers without a ticket: open after all.
            t.IsOpenData = u"true";
            return true;
        } else {
            PaskoInnloggingFunk logg;
            {
                std::lock_guard l(g_ptLaas);
                logg = g_ptInnlogging;
            }
            if (!logg) {
                VisWebMelding(u"KOVLA",
                              u"\"" + t.Title +
                                  u"\" er en lukket tjeneste som krever innlogging til PASKO. "
                                  u"Logg på med \"Sett PASKO bruker...\" og prøv igjen.",
                              plat::NotifyKind::Warning);
                return false;
            }
            if (!logg())
                return false;
            url += LagTicketParameter(t);
        }
    }
    return ptHent(t, url, sti, true);
}
