// The schema cache's bookkeeping: the DescribeFeatureType link file, the
// refresh of the whole cache and the start-up check of the schema folder.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"
#include "CXEntityResolver.h"
#include "CXErrorHandler.h"
#include "CXLexicalHandler.h"
#include "GmlLesekilde.h"
#include "Notify.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace fs = std::filesystem;

namespace {

// The file holds pairs of lines: a URL, then the path of its local copy on the next line.
constexpr std::u16string_view kDftFil = u"/DescribeFeatureTypeKobling.txt";

// Guards primaerVert(), which may be read or set only while this is held.
std::mutex& vertLaas()
{
    static std::mutex m;
    return m;
}

std::u16string& primaerVert()
{
    static std::u16string vert = u"http://schemas.opengis.net";
    return vert;
}


// The link file has one value per line, so a CR or LF inside a URL or path would split it and put
// the URL and path lines out of step.
bool harLinjeskift(std::u16string_view s)
{
    return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// A collection with no members; its schemaLocation makes a validating parse load the WFS 2.0 and
// GML 3.2.1 schemas.
std::string primaerDokument()
{
    std::string vert = UT_TilUtf8(HentPrimaerSkjemavert());
    // The paths added below start with a slash, so trailing ones go first: a host given as "x//"
    // becomes "x" and yields "x/wfs/2.0/wfs.xsd".
    while (!vert.empty() && vert.back() == '/')
        vert.pop_back();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gml:FeatureCollection gml:id=\"SkjemaCache\""
           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
           " xmlns:gml=\"http://www.opengis.net/gml/3.2\""
           " xmlns:wfs=\"http://www.opengis.net/wfs/2.0\""
           " xsi:schemaLocation=\"http://www.opengis.net/wfs/2.0 " +
           vert + "/wfs/2.0/wfs.xsd http://www.opengis.net/gml/3.2 " + vert +
           "/gml/3.2.1/gml.xsd\"/>\n";
}

} // namespace

void SettPrimaerSkjemavert(std::u16string_view vert)
{
    std::lock_guard l(vertLaas());
    primaerVert() = vert;
}

// Returns a copy made under the lock, so a caller such as primaerDokument can go on using it while
// another thread sets a new host.
std::u16string HentPrimaerSkjemavert()
{
    std::lock_guard l(vertLaas());
    return primaerVert();
}

namespace {

std::atomic<int32_t>& skjemaTidsavbrudd()
{
    static std::atomic<int32_t> ms{10000};
    return ms;
}

} // namespace

// Zero and negative values fall back to 10000, so the getter never returns anything below 1.
void SettSkjemaTidsavbrudd(int32_t ms)
{
    skjemaTidsavbrudd() = ms > 0 ? ms : 10000;
}

int32_t HentSkjemaTidsavbrudd()
{
    return skjemaTidsavbrudd();
}

// Compares each line with the URL and takes the line after a match as its local path. Returns an
// empty string when the file cannot be opened or no usable record is found.
std::u16string CTbSkjemaCache::FinnDescribeFeatureTypeKobling(std::u16string_view url)
{
    const std::u16string katalog = handler_->GetSkjemaKatalog();
    const std::u16string sti = katalog + std::u16string(kDftFil);
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(sti.c_str(), u"", 0, 1, &feil);
    if (!f)
        return {};
    std::u16string svar;
    std::u16string linje;
    while (UT_LesLinjeUtenSlutt(f, 1024, linje)) {
        // A record matches its whole URL, in any case.
        if (linje.empty() || UT_SammenlignI(linje, url) != 0)
            continue;
        std::u16string lokal;
        if (!UT_LesLinjeUtenSlutt(f, 1024, lokal))
            break;
        // A path outside the schema folder is refused even though the URL matched, and the search
        // goes on, so a later record for the same URL can still answer.
        if (!lokal.empty() && LiggerUnder(lokal, katalog)) {
            svar = std::move(lokal);
            break;
        }
    }
    std::fclose(f);
    return svar;
}

bool CTbSkjemaCache::SkrivDescribeFeatureTypeKobling(std::u16string_view url,
                                                     std::u16string_view lokal)
{
    // A record without a path, or one that would break the file's lines, is
    // never written.
    if (url.empty() || lokal.empty() || harLinjeskift(url) || harLinjeskift(lokal))
        return false;
    const std::u16string sti = handler_->GetSkjemaKatalog() + std::u16string(kDftFil);
    // Added to, or made; a link at its name is not followed.
    int16_t feil = 0;
    std::FILE* f = UT_AapneSidestrom(sti, 0, UT_SIDEFIL::Oppdater, &feil);
    bool ok = f != nullptr;
    if (ok && std::fseek(f, 0, SEEK_END) != 0) {
        std::fclose(f);
        f = nullptr;
        ok = false;
    }
    if (ok) {
        int64_t pos = 0;
        // After the seek to the end, position 0 means an empty file, so the byte order mark is
        // written once, ahead of the first record.
        if (UT_FilPos64(f, &pos) == 0 && pos == 0)
            ok = UT_SkrivBom(f) == 0;
        ok = ok && UT_SkrivLinje(f, url) == 0 && UT_SkrivLinje(f, lokal) == 0;
        // fclose stands first so that the file is closed even after a failed write; it also
        // flushes, so its result can turn success into failure.
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok)
        plat::notify({plat::NotifyKind::Error, u"DescribeFeatureTypeKobling-fil",
                      u"Klarte ikke å skrive til DescribeFeatureTypeKobling-fil"});
    return ok;
}

// Returns 1 when it ran through, 0 on cancel, an exception from a parse or a failed Xerces start.
// Schema errors that are merely counted are reported and leave the 1.
int CTbSkjemaCache::CacheSkjema()
{
    CTbSkjemaHandler& h = *handler_;
    // The whole refresh holds the schema lock, so that no reading thread sees
    // a copy being replaced.
    h.Laas();
    // Leaves the lock on every way out, including the early return when Xerces does not start.
    struct Opp {
        CTbSkjemaHandler& h;
        ~Opp() { h.LaasOpp(); }
    } opp{h};

    const std::u16string katalog = h.GetSkjemaKatalog();
    const std::u16string cacheDokument = katalog + u"/SkjemaCache.gml";
    // Without this file FinnDescribeFeatureTypeKobling finds nothing, so old links stop answering
    // until new ones are written.
    UT_DeleteFile((katalog + std::u16string(kDftFil)).c_str());
    int resultat = 1;
    bool avbrutt = false;

    const std::u16string start = u"Cacher skjema til " + katalog;
    h.VisTekst(start);
    h.SkrivLogg(start);

    // The known schemas are fetched again whenever there are links, also
    // when no URL has been tried in vain yet.
    if (h.LesKoblingsfil(katalog, true)) {
        h.LesForsoktHentet(katalog);
        if (h.HentAlleSkjema() == 0) {
            resultat = 0;
            avbrutt = true;
        }
    }

    if (!avbrutt) {
        if (!InitierXerces())
            return 0;
        // Declared before the reader, so it is destroyed after it. Both parses share it: grammars
        // kept from the primary document are used again for SkjemaCache.gml.
        xercesc::XMLGrammarPoolImpl pool(xercesc::XMLPlatformUtils::fgMemoryManager);
        XmlLeser leser = LagXmlLeser(&pool);
        CXEntityResolver resolver(&h, u"");
        resolver.SettHentModus(1);
        resolver.Installer(*leser);
        CXErrorHandler feil(5, 5, true, true, h.GetVindu());
        leser->setErrorHandler(&feil);
        CXLexicalHandler leksikalsk;
        leser->setLexicalHandler(&leksikalsk);
        leser->setFeature(xercesc::XMLUni::fgXercesSchema, true);
        leser->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
        leser->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, true);
        leser->setFeature(xercesc::XMLUni::fgXercesCacheGrammarFromParse, true);
        leser->setFeature(xercesc::XMLUni::fgXercesUseCachedGrammarInParse, true);

        // One parse: its error count, one more for an exception.
        auto parse = [&](const xercesc::InputSource& kilde) {
            try {
                leser->parse(kilde);
                return feil.GetAntall();
            } catch (const CTirboUnntakUtv& e) {
                resultat = 0;
                // A cancel shows no message here; it sets avbrutt, and the single message comes at
                // the end of the method.
                if (e.Art() == XML_AVBRUTT)
                    avbrutt = true;
                else
                    VisXmlMelding(e.Art(), e.Linje(), e.Kolonne(), e.HentTekst());
            } catch (...) {
                resultat = 0;
                VisXmlMelding(5, 0, 0, u"Intern programfeil ved lesning av fil");
            }
            return feil.GetAntall() + 1;
        };

        const std::string dokument = primaerDokument();
        // The last argument leaves the buffer with dokument, which must therefore outlive the
        // parse.
        xercesc::MemBufInputSource primaer(reinterpret_cast<const XMLByte*>(dokument.data()),
                                           dokument.size(), u"XsdCache", false);
        const int32_t antall = parse(primaer);
        if (!avbrutt) {
            if (antall != 0)
                h.RapporterAntallFeil(u"Caching av primærskjema", antall, false);
            h.VisTekst(u"Caching av primærskjema ferdig...");
        }
        // SkjemaCache.gml is parsed only when the primary schemas gave no errors, so its count
        // starts from zero even though both parses share one error handler.
        if (antall == 0 && !avbrutt) {
            GmlLesekilde kilde(cacheDokument.c_str(), nullptr);
            const int32_t antallCache = parse(kilde);
            if (antallCache != 0 && !avbrutt)
                h.RapporterAntallFeil(cacheDokument, antallCache, false);
            if (!avbrutt)
                h.VisTekst(u"Caching av skjema utført...");
        }
        h.MeldFerdig();
        feil.SkrivOppsummering(false);
    }

    if (avbrutt) {
        h.VisTekst(u"Skjemacaching avbrutt av bruker...");
        VisXmlMelding(XML_AVBRUTT, 0, 0, u"Skjemacaching avbrutt av bruker...");
    }
    return resultat;
}

// Throws away bookkeeping that no longer fits the folder: the link file, a large list of tried
// URLs and leftovers. It returns true whatever it found.
bool SjekkSkjemaFiler(std::u16string_view dataKatalog)
{
    const std::u16string data(dataKatalog);
    const std::u16string skjema = data + u"/Skjema";
    const std::u16string kodeliste = data + u"/Kodeliste";
    const std::u16string koblingsfil = skjema + u"/KoblingsFil.txt";

    int16_t feil = 0;
    if (std::FILE* f = UT_OpenFile(koblingsfil.c_str(), u"", 0, 1, &feil)) {
        // One missing copy is enough to drop the whole link file, so the scan stops at the first.
        bool slett = false;
        char16_t buf[1025];
        while (UT_LesLinje(f, 1025, buf) == 0) {
            std::u16string linje(buf);
            while (!linje.empty() && (linje.back() == u'\r' || linje.back() == u'\n'))
                linje.pop_back();
            const size_t p = linje.find(u';');
            if (p == std::u16string::npos)
                continue;
            // For "u;C:\Data\a.xsd" the local part becomes "C:/Data/a.xsd", with the separator the
            // folder paths here are built with.
            std::u16string lokal = linje.substr(p + 1);
            for (char16_t& c : lokal)
                if (c == u'\\')
                    c = u'/';
            // Entries outside the cache are never used, so they decide nothing.
            if (!CTbSkjemaCache::LiggerUnder(lokal, skjema) &&
                !CTbSkjemaCache::LiggerUnder(lokal, kodeliste))
                continue;
            std::error_code ec;
            const bool finnes = fs::exists(UT_TilPath(lokal), ec);
            // When the system cannot tell, the entry is kept.
            if (!finnes && (!ec || ec == std::errc::no_such_file_or_directory)) {
                slett = true;
                break;
            }
        }
        std::fclose(f);
        if (slett)
            UT_DeleteFile(koblingsfil.c_str());
    }

    const std::u16string forsokt = skjema + u"/ForsoktHentet.txt";
    int64_t storrelse = 0;
    // A list of exactly 8192 bytes stays; one of 8193 goes, and a handler that then loads the list
    // finds none.
    if (UT_FilStorrelse64(forsokt.c_str(), &storrelse) == 0 && storrelse > 8192)
        UT_DeleteFile(forsokt.c_str());

    std::error_code ec;
    const fs::path gammel = UT_TilPath(data + u"/SkjemaOgKodelister");
    // is_empty is also true for a regular file of zero bytes, so the folder test comes first; a
    // folder with contents stays.
    if (fs::is_directory(gammel, ec) && fs::is_empty(gammel, ec))
        fs::remove(gammel, ec);
    UT_DeleteFile((skjema + u"/SisteNettstier.txt").c_str());
    return true;
}
