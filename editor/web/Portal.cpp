#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "Portal.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cstdlib>
#include <mutex>
#include <sstream>

#include "CLagAdmin.h"
#include "HL_Melding.h"
#include "Landsformel.h"
#include "PaskoTilgang.h"
#include "UT_Format.h"
#include "Utf.h"
#include "WebParametre.h"
#include "WebTekst.h"

namespace pt = boost::property_tree;

namespace {

std::mutex g_portalLaas;
cPortalVerter g_portalVerter;
bool g_portalSatt = false;

std::u16string portalTekst(const pt::ptree& t, const char* sti)
{
    return plat::fromUtf8(t.get<std::string>(sti));
}

// A decimal integer at the start of the text (blanks and a sign allowed);
// 0 when it starts with no digit.
int32_t portalHeltall(const std::string& s)
{
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

double portalTall(const std::string& s)
{
    // The answers write numbers with a decimal point, whatever the locale.
    std::istringstream inn(s);
    inn.imbue(std::locale::classic());
    double d = 0;
    inn >> d;
    return inn.fail() ? 0.0 : d;
}

bool portalLes(const std::string& json, pt::ptree& tre, std::string& feil)
{
    try {
        std::istringstream inn(json);
        pt::read_json(inn, tre);
        return true;
    } catch (const pt::ptree_error& e) {
        feil = e.what();
        return false;
    }
}

// Moves the hits' points (seconds of arc in KOORDSYS 84) into the working
// system; those that cannot be moved stay in 84.
template <class T>
void portalTransformer(std::vector<T>& treff)
{
    const CLagAdmin* admin = HentLagAdmin();
    const int16_t til = admin ? admin->HentKoordsys() : static_cast<int16_t>(84);
    std::vector<double> ost, nord;
    for (const T& t : treff) {
        ost.push_back(t.ost);
        nord.push_back(t.nord);
    }
    for (T& t : treff)
        t.koordsys = 84;
    if (til == 84 || til <= 0 || treff.empty())
        return;
    const std::vector<int32_t> feilet = TransformerMedLandsformel(
        ost.data(), nord.data(), nullptr, static_cast<int32_t>(treff.size()), 84, til, nullptr, false);
    size_t f = 0;
    for (size_t i = 0; i < treff.size(); ++i) {
        if (f < feilet.size() && feilet[f] == static_cast<int32_t>(i)) {
            ++f;
            continue;
        }
        treff[i].koordsys = til;
        treff[i].ost = ost[i];
        treff[i].nord = nord[i];
    }
}

// Fetches the address; the answer's bytes, or false (reported).
bool portalHent(std::u16string_view hva, const std::u16string& url, std::string& svar)
{
    if (url.empty() || url.front() == u'/') {
        HL_Melding(948, u"Plimsby", UT_Fmt(u"Ingen tjener er satt for \"%s\".", hva));
        return false;
    }
    std::unique_ptr<WebResultat> r;
    if (!HentFraWebTjeneste(u"Plimsby", hva, url, nullptr, nullptr, nullptr, r) || !r)
        return false;
    svar = std::move(r->svar);
    return true;
}

void portalJsonFeil(std::u16string_view tittel, const std::string& feil)
{
    HL_Melding(948, tittel, plat::fromUtf8(feil));
}

} // namespace

cPortalVerter HentPortalVerter()
{
    {
        std::lock_guard l(g_portalLaas);
        if (g_portalSatt)
            return g_portalVerter;
    }
    cPortalVerter v;
    v.web = LesFilInnstilling(u"Plimsby", u"WebTjener");
    v.testWeb = LesFilInnstilling(u"Plimsby", u"TestWebTjener");
    v.katalog = LesFilInnstilling(u"Plimsby", u"KatalogTjener");
    return v;
}

void SettPortalVerter(const cPortalVerter& v)
{
    std::lock_guard l(g_portalLaas);
    g_portalVerter = v;
    g_portalSatt = !(v.web.empty() && v.testWeb.empty() && v.katalog.empty());
}

const std::vector<std::u16string>& KatalogNokler()
{
    static const std::vector<std::u16string> n = {u"Uuid",         u"Title",
                                                  u"Abstract",     u"Theme",
                                                  u"Type",         u"Organization",
                                                  u"DistributionProtocol", u"GetCapabilitiesUrl",
                                                  u"IsOpenData"};
    return n;
}

std::u16string KommunenummerTekst(int32_t nr)
{
    return UT_Fmt(nr < 1000 ? u"0%d" : u"%d", nr);
}

std::u16string LagKatalogUrl(std::u16string_view vert, std::u16string_view tekst)
{
    // The search text between the catalogue's wildcards.
    return std::u16string(vert) + u"/api/search?text=" + ProsentKod(u"%" + std::u16string(tekst) + u"%") +
           u"&limit=10000";
}

std::u16string LagAdresseUrl(std::u16string_view vert, std::u16string_view tekst, int32_t husnummer,
                             int32_t kommunenr)
{
    std::u16string u = std::u16string(vert) + u"/adresser/v1/sok?sok=" + ProsentKod(tekst) +
                       UT_Fmt(u"&nummer=%d", husnummer);
    if (kommunenr > 0)
        u += u"&kommunenummer=" + KommunenummerTekst(kommunenr);
    return u;
}

std::u16string LagEiendomUrl(std::u16string_view vert, int32_t k, int32_t g, int32_t b, int32_t f, int32_t s)
{
    std::u16string m = KommunenummerTekst(k) + UT_Fmt(u"-%d/%d", g, b);
    if (f > 0 || s > 0)
        m += UT_Fmt(u"/%d", f);
    if (s > 0)
        m += UT_Fmt(u"/%d", s);
    return std::u16string(vert) + u"/eiendom/v1/geokoding?matrikkelnummer=" + ProsentKod(m);
}

std::u16string LagStedsnavnUrl(std::u16string_view vert, std::u16string_view navn, std::u16string_view filter)
{
    std::u16string u = std::u16string(vert) + u"/stedsnavn/v1/navn?sok=" + ProsentKod(navn) + u"&treffPerSide=100";
    size_t start = 0;
    while (!filter.empty() && start <= filter.size()) {
        size_t slutt = filter.find(u',', start);
        if (slutt == std::u16string_view::npos)
            slutt = filter.size();
        const std::u16string_view del = filter.substr(start, slutt - start);
        if (!del.empty())
            u += (del.size() > 2 ? u"&knr=" : u"&fnr=") + ProsentKod(del);
        start = slutt + 1;
    }
    return u;
}

bool TolkFylkerKommuner(const std::string& json, cFylkeKommuneListe& liste, std::string& feil)
{
    liste = {};
    pt::ptree tre;
    if (!portalLes(json, tre, feil))
        return false;
    try {
        for (const auto& [n, f] : tre) {
            cFylke fylke;
            fylke.fylkesnavn = portalTekst(f, "fylkesnavn");
            fylke.fylkesnummer = f.get<int32_t>("fylkesnummer");
            for (const auto& [nk, k] : f.get_child("kommuner"))
                fylke.kommuner.push_back({portalTekst(k, "kommunenavn"), k.get<int32_t>("kommunenummer")});
            liste.fylker.push_back(std::move(fylke));
        }
    } catch (const pt::ptree_error& e) {
        feil = e.what();
        return false;
    }
    liste.ok = !liste.fylker.empty();
    return true;
}

bool TolkKatalog(const std::string& json, const std::vector<std::u16string>& nokler,
                 std::vector<std::vector<std::u16string>>& rader, std::string& feil)
{
    rader.clear();
    pt::ptree tre;
    if (!portalLes(json, tre, feil))
        return false;
    const auto resultater = tre.get_child_optional("Results");
    if (!resultater)
        return true;
    std::vector<std::string> n8;
    for (const std::u16string& n : nokler)
        n8.push_back(plat::toUtf8(n));
    for (const auto& [n, e] : *resultater) {
        std::vector<std::u16string> rad;
        for (const std::string& k : n8) {
            // Keys hold no "." here; a path with one would read nested.
            const auto v = e.get_child_optional(pt::ptree::path_type(k, '\0'));
            rad.push_back(v ? plat::fromUtf8(v->get_value<std::string>()) : std::u16string(kKatalogMangler));
        }
        rader.push_back(std::move(rad));
    }
    return true;
}

bool TolkAdresser(const std::string& json, cAdresseSvar& svar, std::string& feil)
{
    svar = {};
    pt::ptree tre;
    if (!portalLes(json, tre, feil))
        return false;
    try {
        for (const auto& [n, a] : tre.get_child("adresser")) {
            cAdresseTreff t;
            t.adressenavn = portalTekst(a, "adressenavn");
            t.nummer = portalHeltall(a.get<std::string>("nummer"));
            t.bokstav = portalTekst(a, "bokstav");
            t.kommunenavn = portalTekst(a, "kommunenavn");
            const pt::ptree& p = a.get_child("representasjonspunkt");
            t.nord = portalTall(p.get<std::string>("lat")) * 3600.0;
            t.ost = portalTall(p.get<std::string>("lon")) * 3600.0;
            svar.treff.push_back(std::move(t));
        }
    } catch (const pt::ptree_error& e) {
        feil = e.what();
        return false;
    }
    portalTransformer(svar.treff);
    svar.lest = true;
    svar.ok = !svar.treff.empty();
    return true;
}

bool TolkEiendommer(const std::string& json, cEiendomSvar& svar, std::string& feil)
{
    svar = {};
    pt::ptree tre;
    if (!portalLes(json, tre, feil))
        return false;
    try {
        for (const auto& [n, f] : tre.get_child("features")) {
            const auto koord = f.get_child_optional("geometry.coordinates");
            if (!koord)
                continue;
            std::vector<double> k;
            for (const auto& [nk, v] : *koord) {
                if (k.size() == 3)
                    break;
                k.push_back(portalTall(v.get_value<std::string>()));
            }
            const pt::ptree& p = f.get_child("properties");
            cEiendomTreff t;
            t.hovedomraade = p.get<bool>("hovedområde", true);
            t.kommunenummer = portalTekst(p, "kommunenummer");
            t.gardsnummer = p.get<int32_t>("gardsnummer");
            t.bruksnummer = p.get<int32_t>("bruksnummer");
            t.festenummer = p.get<int32_t>("festenummer", 0);
            t.seksjonsnummer = p.get<int32_t>("seksjonsnummer", 0);
            t.objekttype = portalTekst(p, "objekttype");
            t.ost = (k.size() > 0 ? k[0] : 0.0) * 3600.0;
            t.nord = (k.size() > 1 ? k[1] : 0.0) * 3600.0;
            svar.treff.push_back(std::move(t));
        }
    } catch (const pt::ptree_error& e) {
        feil = e.what();
        return false;
    }
    portalTransformer(svar.treff);
    svar.lest = true;
    svar.ok = !svar.treff.empty();
    return true;
}

bool TolkStedsnavn(const std::string& json, cStedsnavnSvar& svar, std::string& feil)
{
    svar = {};
    pt::ptree tre;
    if (!portalLes(json, tre, feil))
        return false;
    try {
        for (const auto& [n, s] : tre.get_child("navn")) {
            cStedsnavnTreff t;
            t.skrivemaate = portalTekst(s, "skrivemåte");
            // A name without municipality has an empty one.
            const auto kommuner = s.get_child_optional("kommuner");
            if (kommuner && !kommuner->empty())
                t.kommunenavn = portalTekst(kommuner->begin()->second, "kommunenavn");
            t.navneobjekttype = portalTekst(s, "navneobjekttype");
            const pt::ptree& p = s.get_child("representasjonspunkt");
            t.nord = portalTall(p.get<std::string>("nord")) * 3600.0;
            t.ost = portalTall(p.get<std::string>("øst")) * 3600.0;
            svar.treff.push_back(std::move(t));
        }
    } catch (const pt::ptree_error& e) {
        feil = e.what();
        return false;
    }
    portalTransformer(svar.treff);
    svar.lest = true;
    svar.ok = !svar.treff.empty();
    return true;
}

int32_t HentFylkerKommuner(cFylkeKommuneListe& liste)
{
    liste = {};
    std::string svar, feil;
    const std::u16string url =
        HentPortalVerter().web +
        u"/kommuneinfo/v1/fylkerkommuner?filtrer=kommuner.kommunenummer,kommuner.kommunenavn,fylkesnavn,fylkesnummer";
    if (!portalHent(u"FylkerKommuner", url, svar))
        return 0;
    if (!TolkFylkerKommuner(svar, liste, feil)) {
        portalJsonFeil(u"Tjenestekatalog, FylkerKommuner", feil);
        return 0;
    }
    return static_cast<int32_t>(liste.fylker.size());
}

bool SokTjenestekatalog(std::u16string_view tekst, const std::vector<std::u16string>& nokler,
                        std::vector<std::vector<std::u16string>>& rader)
{
    rader.clear();
    std::string svar, feil;
    if (!portalHent(u"Tjenestekatalog", LagKatalogUrl(HentPortalVerter().katalog, tekst), svar))
        return false;
    if (!TolkKatalog(svar, nokler, rader, feil)) {
        portalJsonFeil(u"Tjenestekatalog, Plimsby", feil);
        return false;
    }
    return true;
}

cAdresseSvar SokAdresse(std::u16string_view tekst, int32_t husnummer, int32_t kommunenr)
{
    cAdresseSvar s;
    std::string svar, feil;
    if (!portalHent(u"Adresser", LagAdresseUrl(HentPortalVerter().web, tekst, husnummer, kommunenr), svar))
        return s;
    if (!TolkAdresser(svar, s, feil)) {
        portalJsonFeil(u"Tjenestekatalog, Adresser", feil);
        s = {};
    }
    return s;
}

cEiendomSvar SokEiendom(int32_t k, int32_t g, int32_t b, int32_t f, int32_t sn)
{
    cEiendomSvar s;
    std::string svar, feil;
    if (!portalHent(u"Matrikkel", LagEiendomUrl(HentPortalVerter().testWeb, k, g, b, f, sn), svar))
        return s;
    if (!TolkEiendommer(svar, s, feil)) {
        portalJsonFeil(u"Tjenestekatalog, Matrikkel", feil);
        s = {};
    }
    return s;
}

cStedsnavnSvar SokStedsnavn(std::u16string_view navn, std::u16string_view filter)
{
    cStedsnavnSvar s;
    std::string svar, feil;
    if (!portalHent(u"Stedsnavn", LagStedsnavnUrl(HentPortalVerter().web, navn, filter), svar))
        return s;
    if (!TolkStedsnavn(svar, s, feil)) {
        portalJsonFeil(u"Tjenestekatalog, Stedsnavn", feil);
        s = {};
    }
    return s;
}
