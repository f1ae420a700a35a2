/*
 * Maps the location of a schema, code list or DescribeFeatureType answer to a file under the
 * handler's cache folders and fetches that file when it is missing. HentSkjemafil drives the work:
 * it makes the location absolute, derives a path from the URL, looks on disk, and downloads under
 * the handler's lock. The handler holds the shared state: the links from URL to local file, the
 * stack of schemas that relative locations resolve against, and the URLs tried in vain. A relative
 * location is retried against the next schema on that stack after a 404.
 */
#include "CTbSkjemaCache.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "CTbSkjemaHandler.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "CWebClient.h"
#include "DurableFile.h"
#include "HttpStatusTekst.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view kNedlastingFeilet = u"Skjemafilen kunne ikke lastes ned\nSystemmelding: ";
constexpr std::u16string_view kBareWeb = u"Bare http og https kan brukes: ";
constexpr std::u16string_view kUgyldig = u"Ugyldig skjemaplassering: ";
constexpr std::u16string_view kDftFeil =
    u"Feil ved tolking av kall til skjema via describeFeatureType (se GML-dokument)";

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, since an empty one matches at every position.
void erstattAlle(std::u16string& s, std::u16string_view fra, std::u16string_view til)
{
    for (size_t p = s.find(fra); p != std::u16string::npos; p = s.find(fra, p + til.size()))
        s.replace(p, fra.size(), til);
}

// Characters that never go into a local path as they are: control
// characters, separators, the link file's ";" and what the file helpers or
// other systems give a meaning ("(NAME)" is an environment variable there).
bool utrygt(char16_t c)
{
    // The last range is the C1 controls, 0x80 to 0x9F. Letters above it, such as æ, ø and å, are
    // kept as they are.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return true;
    switch (c) {
    case u'/': case u'\\': case u'?': case u'*': case u'<': case u'>': case u'|':
    case u'"': case u';': case u'(': case u')':
        return true;
    default:
        return false;
    }
}

// Takes the two hex digits from the low byte: "?" is 0x3F and becomes "%3F". A character above
// 0xFF would lose its high bits, so whatever is added to utrygt must stay within one byte.
void leggTilEscape(std::u16string& ut, char16_t c)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    // Only ASCII and C1 controls are escaped, one byte each.
    ut += u'%';
    ut += hex[(c >> 4) & 0xF];
    ut += hex[c & 0xF];
}

bool harSkjema(std::u16string_view url, std::u16string_view skjema)
{
    return url.size() >= skjema.size() && UT_SammenlignI(url.substr(0, skjema.size()), skjema) == 0;
}

// Only http and https are fetched.
bool erWebUrl(std::u16string_view url)
{
    return harSkjema(url, u"http://") || harSkjema(url, u"https://");
}

// Guards the URL before it goes to the web client: a line break inside it, for instance, makes
// HentFilFraWeb refuse it.
bool harKontrolltegn(std::u16string_view s)
{
    for (char16_t c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Keeps the trailing slash: "a/b/c.xsd" gives "a/b/". Without a slash the result is empty.
std::u16string katalogAv(std::u16string_view sti)
{
    size_t p = sti.rfind(u'/');
    return p == std::u16string_view::npos ? std::u16string() : std::u16string(sti.substr(0, p + 1));
}

// A transfer that failed before any answer has its own system message; otherwise the HTTP status
// is the explanation. Without a record the text for status 0 is used. Callers rely on this not
// returning.
[[noreturn]] void nedlastingsfeil(std::u16string_view j, const WebResultat* r)
{
    std::u16string tekst(kNedlastingFeilet);
    if (r && r->overforingsResultat != 0)
        tekst += r->systemmelding;
    else
        tekst += HttpStatusTekst(r ? static_cast<uint32_t>(r->httpStatus) : 0);
    throw CTirboUnntakUtv(2, 0, 0, tekst, j);
}

// Marks the schema on top of the stack as one that relative locations
// cannot be resolved against, and pops it.
void forkastGjeldende(CTbSkjemaHandler& h)
{
    if (SkjemaKobling* k = h.HentVentende()) {
        k->merke = true;
        h.FjernVentende();
    }
}

// Releases the handler's lock on every way out of the scope, an exception during the download
// included. It cannot be copied, so one lock is never released twice.
struct Laasvakt {
    explicit Laasvakt(CTbSkjemaHandler& h) : h_(h) { h_.Laas(); }
    ~Laasvakt() { h_.LaasOpp(); }
    Laasvakt(const Laasvakt&) = delete;
    Laasvakt& operator=(const Laasvakt&) = delete;
    CTbSkjemaHandler& h_;
};

} // namespace

std::u16string CTbSkjemaCache::HentNavnerom(std::u16string_view url)
{
    size_t p = url.find(u"NAMESPACE=");
    size_t lengde = 10;
    if (p == std::u16string_view::npos) {
        p = url.find(u"NAMESPACES=");
        lengde = 11;
    }
    if (p == std::u16string_view::npos)
        return {};
    std::u16string_view rest = url.substr(p + lengde);
    const size_t h = rest.find(u"http");
    const size_t slutt = rest.find(u')');
    // A parameter that is present must hold both "http" and a closing parenthesis. Only its
    // absence gives an empty namespace.
    if (h == std::u16string_view::npos || slutt == std::u16string_view::npos)
        throw CTirboUnntakUtv(2, 0, 0, kDftFeil, url);
    // A parenthesis that stands before "http" does not end the name, so everything from "http"
    // onwards is then taken.
    std::u16string ns(slutt < h ? rest.substr(h) : rest.substr(h, slutt - h));
    erstattAlle(ns, u"%3A", u":");
    erstattAlle(ns, u"%2F", u"/");
    return ns;
}

// "TYPENAME=app:Bygning&X=1" gives "app_Bygning.xsd": the value ends at the first "&", or at the
// end of the URL.
std::u16string CTbSkjemaCache::HentTypefilnavn(std::u16string_view url)
{
    size_t p = url.find(u"TYPENAME=");
    size_t lengde = 9;
    if (p == std::u16string_view::npos) {
        p = url.find(u"TYPENAMES=");
        lengde = 10;
    }
    if (p == std::u16string_view::npos)
        throw CTirboUnntakUtv(2, 0, 0, kDftFeil, url);
    std::u16string_view rest = url.substr(p + lengde);
    rest = rest.substr(0, rest.find(u'&'));
    std::u16string navn(rest);
    // The colon must be replaced before SikkertSegment runs, which would turn it into "." instead.
    for (char16_t& c : navn)
        if (c == u':')
            c = u'_';
    navn += u".xsd";
    return SikkertSegment(navn);
}

void CTbSkjemaCache::SlaSammenSti(std::u16string_view base, std::u16string& lokasjon)
{
    if (lokasjon.find(u'/') != std::u16string::npos) {
        std::u16string arbeid(base);
        for (;;) {
            const size_t p = lokasjon.find(u'/');
            std::u16string_view forste = std::u16string_view(lokasjon).substr(0, p);
            if (arbeid.size() < 2)
                break;
            // Searching from the next to last character skips the slash that ends the base, so the
            // text after the match is its last folder.
            const size_t q = arbeid.rfind(u'/', arbeid.size() - 2);
            if (q == std::u16string::npos)
                break;
            std::u16string_view siste = std::u16string_view(arbeid).substr(q + 1);
            if (!siste.empty() && siste.back() == u'/')
                siste.remove_suffix(1);
            if (siste != forste)
                break;
            lokasjon.erase(0, p + 1);
            // Only the working copy is shortened, for the next comparison; the full base is still
            // what is put in front at the end.
            arbeid.erase(q + 1);
            if (lokasjon.find(u'/') == std::u16string::npos)
                break;
        }
    }
    lokasjon.insert(0, base);
}

std::u16string CTbSkjemaCache::NormaliserUrl(std::u16string_view url)
{
    const size_t skjema = url.find(u"://");
    if (skjema == std::u16string_view::npos)
        return std::u16string(url);
    const size_t start = url.find(u'/', skjema + 3);
    if (start == std::u16string_view::npos)
        return std::u16string(url);
    // Dots in a query or fragment are not path segments, so that part is cut off here and appended
    // untouched at the end.
    size_t slutt = url.find_first_of(u"?#", start);
    if (slutt == std::u16string_view::npos)
        slutt = url.size();
    std::vector<std::u16string_view> deler;
    std::u16string_view sti = url.substr(start + 1, slutt - start - 1);
    bool mappe = false;
    for (;;) {
        const size_t p = sti.find(u'/');
        std::u16string_view del = sti.substr(0, p);
        mappe = del == u"." || del == u"..";
        if (del == u"..") {
            if (!deler.empty())
                deler.pop_back();
        } else if (del != u".") {
            deler.push_back(del);
        }
        if (p == std::u16string_view::npos)
            break;
        sti.remove_prefix(p + 1);
    }
    std::u16string ut(url.substr(0, start));
    for (const auto& d : deler) {
        ut += u'/';
        ut += d;
    }
    if (mappe || deler.empty())
        ut += u'/';
    ut += url.substr(slutt);
    return ut;
}

// "a?b:c" becomes "a%3Fb.c". The separators are escaped too, so the result is one name and can
// never open a new folder level.
std::u16string CTbSkjemaCache::SikkertSegment(std::u16string_view segment)
{
    std::u16string ut;
    ut.reserve(segment.size());
    for (char16_t c : segment) {
        if (c == u':')
            ut += u'.';
        else if (utrygt(c))
            leggTilEscape(ut, c);
        else
            ut += c;
    }
    // Tested on the finished text, because a ":" segment has become "." by now and would otherwise
    // pass as the current folder.
    if (ut == u"." || ut == u"..") {
        std::u16string punktum;
        for (size_t i = 0; i < ut.size(); ++i)
            punktum += u"%2E";
        ut = punktum;
    }
    return ut;
}

// "h:8080/../gml//x.xsd" gives "h.8080/gml/x.xsd": the host is the first segment and is not
// popped, and empty segments vanish.
std::u16string CTbSkjemaCache::CacheDelsti(std::u16string_view utenSkjema)
{
    std::vector<std::u16string> deler;
    size_t start = 0;
    for (;;) {
        const size_t p = utenSkjema.find(u'/', start);
        std::u16string_view del = utenSkjema.substr(start, p == std::u16string_view::npos ? p : p - start);
        if (del == u"..") {
            // Never above the host.
            if (deler.size() > 1)
                deler.pop_back();
        } else if (!del.empty() && del != u".") {
            deler.push_back(SikkertSegment(del));
        }
        if (p == std::u16string_view::npos)
            break;
        start = p + 1;
    }
    std::u16string sti;
    for (const auto& d : deler) {
        if (!sti.empty())
            sti += u'/';
        sti += d;
    }
    return sti;
}

// Compares whole path components, so "/cache2/x" does not count as inside "/cache", as a plain
// prefix test would have it. Both sides must be resolved the same way, and the tail of the path
// need not exist yet. The folder itself is not inside itself.
bool CTbSkjemaCache::LiggerUnder(std::u16string_view sti, std::u16string_view katalog)
{
    if (sti.empty() || katalog.empty())
        return false;
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(UT_TilPath(sti), ec), ec);
    if (ec)
        return false;
    const fs::path b = fs::weakly_canonical(fs::absolute(UT_TilPath(katalog), ec), ec);
    if (ec)
        return false;
    auto ai = a.begin();
    for (const fs::path& del : b) {
        if (del.empty())
            continue;
        while (ai != a.end() && ai->empty())
            ++ai;
        if (ai == a.end() || *ai != del)
            return false;
        ++ai;
    }
    while (ai != a.end() && ai->empty())
        ++ai;
    // Something must remain after the folder's own components, or the path names the folder.
    return ai != a.end();
}

bool CTbSkjemaCache::HentFilFraWeb(std::u16string_view url, std::u16string_view mal,
                                   int32_t tidsavbruddMs, std::u16string_view bruker,
                                   std::u16string_view passord,
                                   std::unique_ptr<WebResultat>& resultat, bool kod)
{
    CWebClient klient;
    klient.SettMeldingsfunk([](int32_t nr, std::u16string_view etikett, std::u16string_view melding) {
        HL_VisMelding(nr, etikett, melding);
    });
    klient.SettRapporter(false);
    klient.SetBrukerPassord(bruker, passord);
    // The client takes seconds: 10000 ms becomes 10.0.
    klient.SettTidsgrense(tidsavbruddMs == 0 ? 60.0 : tidsavbruddMs / 1000.0);
    // A refused URL still gets a result record with a non-zero transfer code, so that
    // nedlastingsfeil shows this message and not an HTTP status.
    if (!erWebUrl(url) || harKontrolltegn(url)) {
        klient.NyttWebResultat(resultat, 1);
        resultat->overforingsResultat = 1; // unsupported protocol
        resultat->systemmelding = kBareWeb;
        resultat->systemmelding += url;
        return false;
    }
    return klient.HentDataTilFil(u"GML-skjema", u"Henter for HentFilFraWeb", url, UT_TilPath(mal),
                                 resultat, kod);
}

bool CTbSkjemaCache::HentTilCache(std::u16string_view url, std::u16string_view mal, bool kod,
                                  std::unique_ptr<WebResultat>& resultat, bool& erXml)
{
    // Cleared first, so that every early return leaves the caller with a definite answer.
    erXml = false;
    const fs::path malSti = UT_TilPath(mal);
    // Fetched into a new file beside the schema's place, which takes it only when
    // it is XML; a fetch killed half way leaves nothing that the next does not
    // remove.
    plat::DurableFile ny;
    std::error_code ec;
    if (!ny.openForPath(malSti, ec)) {
        CWebClient().NyttWebResultat(resultat, 1);
        resultat->overforingsResultat = 23; // write error
        resultat->systemmelding = UT_FraPath(malSti) + u": " + UT_StrError(ec.value());
        return false;
    }
    const std::u16string nyTekst = UT_FraPath(ny.path());
    const bool ok = HentFilFraWeb(url, nyTekst, HentSkjemaTidsavbrudd(), u"", u"", resultat, kod);
    // The XML test must come before the commit, since the commit is what replaces the existing
    // copy. A download that is not XML falls through and returns true with erXml false, which
    // HentSkjemafil reports as its own error.
    if (ok && UT_ErXmlFil(nyTekst.c_str())) {
        // A failed commit turns a successful download into a failure with a write error, because
        // no new copy is in place.
        if (ny.commit(ec)) {
            erXml = true;
            return true;
        }
        resultat->overforingsResultat = 23;
        resultat->systemmelding = UT_FraPath(malSti) + u": " + UT_StrError(ec.value());
        return false;
    }
    return ok;
}

// Each pass of the loop tries one candidate URL. An absolute location has a single candidate; a
// relative one has one for each schema on the pending stack, from the top down. Failures throw,
// except that a folder that cannot be created gives an empty string.
std::u16string CTbSkjemaCache::HentSkjemafil(int art, std::u16string_view lokasjon, bool tving)
{
    CTbSkjemaHandler& h = *handler_;
    const std::u16string katalog =
        art == Kodeliste ? h.GetKodelisteKatalog() : h.GetSkjemaKatalog();
    const std::u16string n = katalog + u'/';

    std::u16string typefil;
    std::u16string navnerom;
    // Done before anything else, so a request that cannot be read throws before any folder is made
    // or anything is fetched.
    if (art == DescribeFeatureType) {
        typefil = HentTypefilnavn(lokasjon);
        navnerom = HentNavnerom(lokasjon);
    }

    // Judged on the location as given, not on j, which becomes absolute after the join. Only
    // relative locations may be retried against another base.
    const bool relativ = lokasjon.find(u"://") == std::u16string_view::npos;
    std::u16string k;
    std::u16string resultat;
    std::u16string j(lokasjon);

    // The URLs tried in vain are written once, on every way out.
    struct ForsoktVakt {
        CTbSkjemaHandler& h;
        const std::u16string& n;
        bool endret = false;
        // The destructor also runs when nedlastingsfeil throws, so a 404 noted in an earlier pass
        // is not lost. It refers to h and n, which are declared before it and therefore outlive
        // it.
        ~ForsoktVakt()
        {
            if (endret)
                h.SkrivForsoktHentet(n);
        }
    } forsokt{h, n};

    for (;;) {
        bool erUrl = false;
        if (j.find(u"://") != std::u16string::npos) {
            erUrl = true;
        } else if (j.find(u':') != std::u16string::npos) {
            // A colon without "://", as in "urn:x", gives no local path; such a location ends in
            // the exception for an empty k below.
            k.clear();
        } else {
            SkjemaKobling* gjeldende = h.HentVentende();
            // With no schema being read there is nothing to resolve against, and the location goes
            // back unchanged.
            if (!gjeldende)
                return j;
            const size_t p = gjeldende->url.rfind(u'/');
            const std::u16string base =
                p == std::u16string::npos ? std::u16string() : gjeldende->url.substr(0, p + 1);
            SlaSammenSti(base, j);
            erUrl = j.find(u"://") != std::u16string::npos;
            if (erUrl)
                j = NormaliserUrl(j);
        }

        if (erUrl) {
            if (relativ) {
                SkjemaKobling* kobling = h.FinnKobling(j);
                if (kobling && kobling->lokalFil.find(u'/') != std::u16string::npos) {
                    resultat = kobling->lokalFil;
                    break;
                }
            }
            std::u16string del;
            if (art == DescribeFeatureType) {
                if (!navnerom.empty()) {
                    const size_t s = navnerom.find(u"://");
                    del = CacheDelsti(s == std::u16string::npos ? std::u16string_view(navnerom)
                                                                : std::u16string_view(navnerom).substr(s + 3));
                    if (!del.empty())
                        del += u'/';
                }
                del += typefil;
            } else {
                del = CacheDelsti(std::u16string_view(j).substr(j.find(u"://") + 3));
            }
            k = del.empty() ? std::u16string() : n + del;
            // The segments are already made safe, but a link on disk may still lead out of the
            // folder, and this test follows links.
            if (!k.empty() && !LiggerUnder(k, katalog))
                k.clear();
            if (k.empty())
                throw CTirboUnntakUtv(2, 0, 0, std::u16string(kNedlastingFeilet) + std::u16string(kUgyldig) + j, j);

            const std::u16string mappe = katalogAv(k);
            // Zero means success. The folder must exist before the download opens its new file
            // beside k.
            if (UT_CreateDirStreng(mappe) != 0) {
                if (art == Skjemafil)
                    plat::notify({plat::NotifyKind::Error, u"Skjemafil",
                                  u"Klarte ikke å lage katalog for skjemafil"});
                else if (art == Kodeliste)
                    plat::notify({plat::NotifyKind::Error, u"Kodeliste",
                                  u"Klarte ikke å lage katalog for kodeliste"});
                return {};
            }
        }

        // A copy found is known from now on, so that the locations inside it
        // resolve against its URL.
        auto kjenn = [&] {
            if (art != DescribeFeatureType && !h.FinnKobling(j)) {
                auto ny = std::make_unique<SkjemaKobling>();
                ny->lokalFil = k;
                ny->url = j;
                h.SettKobling(j, std::move(ny));
            }
        };
        if (!tving && !k.empty() && UT_FinnesStreng(k)) {
            kjenn();
            resultat = k;
            break;
        }

        // A URL already tried in vain is not asked for again; its base is dropped and the next one
        // is tried.
        if (h.ErForsoktHentet(j)) {
            forkastGjeldende(h);
        } else {
            h.VisTekst(u"Henter: " + j);
            if (k.empty()) {
                // Only web locations get a local path; nothing else is fetched.
                forkastGjeldende(h);
                throw CTirboUnntakUtv(2, 0, 0, std::u16string(kNedlastingFeilet) + std::u16string(kBareWeb) + j, j);
            }
            std::unique_ptr<WebResultat> web;
            bool erXml = false;
            bool ok = false;
            bool funnet = false;
            {
                // The lock is held through the whole download, so a second thread wanting the same
                // file waits, and the renewed look at the disk then spares it a fetch.
                Laasvakt vakt(h);
                // Another thread may have fetched it while this one waited.
                funnet = !tving && UT_FinnesStreng(k);
                if (!funnet)
                    ok = HentTilCache(j, k, art != DescribeFeatureType, web, erXml);
            }
            if (funnet) {
                kjenn();
                resultat = k;
                break;
            }
            if (ok && erXml) {
                if (art != DescribeFeatureType) {
                    auto ny = std::make_unique<SkjemaKobling>();
                    ny->lokalFil = k;
                    ny->url = j;
                    // The top of the stack is read before the new schema is pushed. A schema from
                    // the same local folder is not pushed, since the current entry already stands
                    // for that folder.
                    SkjemaKobling* gjeldende = h.HentVentende();
                    SkjemaKobling* peker = h.SettKobling(j, std::move(ny));
                    if (!gjeldende || katalogAv(k) != katalogAv(gjeldende->lokalFil))
                        h.LeggTilVentende(peker);
                    h.SkrivKobling(n, j, k);
                }
                resultat = k;
                break;
            }
            if (ok) {
                h.SkrivLogg(u"Skjemafil " + k + u" er ikke en XML-fil og blir slettet!");
                nedlastingsfeil(j, web.get());
            }
            forkastGjeldende(h);
            // Only a plain 404 for a relative location means that the base was wrong. A failed
            // transfer, another status or an absolute location ends the call with an exception.
            if (web && web->overforingsResultat == 0 && web->httpStatus == 404 && relativ) {
                h.LeggTilForsoktHentet(j);
                forsokt.endret = true;
            } else {
                nedlastingsfeil(j, web.get());
            }
        }

        // Start again from the original text, as j was joined to the base just dropped. Each retry
        // follows a pop, so the loop ends when the stack is empty. The last path is then returned
        // without a fetch, so a returned path alone does not prove that the file exists.
        if (relativ && h.HentVentende()) {
            j = lokasjon;
            continue;
        }
        resultat = k;
        break;
    }
    return resultat;
}
