#pragma once
// Local copies of the XML Schemas, code lists and DescribeFeatureType answers
// that GML and WFS documents name, under the schema folder and the code-list
// folder of a schema handler: the local path of a location, the resolving of
// relative locations against the schema being read, the download of what is
// missing, the DescribeFeatureType link file and the refresh of the whole
// cache. A thin object over the handler, made on the stack where needed.
//
// Local paths are made from the location's text, but every segment is made
// safe (no ".", ".." or empty segments, unsafe characters escaped as %XX) and
// the result always lies under the cache folder. Only http and https are
// fetched; a download is written to a temporary file and renamed into place
// under the handler's lock.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CTbSkjemaHandler;
struct WebResultat;

class CTbSkjemaCache {
public:
    // Kinds of a request.
    enum : int { Skjemafil = 0, Kodeliste = 1, DescribeFeatureType = 2 };

    explicit CTbSkjemaCache(CTbSkjemaHandler* handler) : handler_(handler) {}

    // Namespace of a DescribeFeatureType request (empty without a namespace
    // parameter); throws CTirboUnntakUtv when the parameter cannot be read.
    static std::u16string HentNavnerom(std::u16string_view url);
    // Local file name of a DescribeFeatureType answer ("app_Bygning.xsd");
    // throws CTirboUnntakUtv without a type-name parameter.
    static std::u16string HentTypefilnavn(std::u16string_view url);
    // Joins a base folder URL (ending in "/") and a relative location.
    static void SlaSammenSti(std::u16string_view base, std::u16string& lokasjon);
    // The URL with the "." and ".." segments of its path resolved, as a
    // server reads it, so that one document has one URL.
    static std::u16string NormaliserUrl(std::u16string_view url);

    // Downloads an http or https URL to the file. Time-out in milliseconds, 0
    // for 60 seconds. The result record is the caller's.
    bool HentFilFraWeb(std::u16string_view url, std::u16string_view mal, int32_t tidsavbruddMs,
                       std::u16string_view bruker, std::u16string_view passord,
                       std::unique_ptr<WebResultat>& resultat, bool kod);
    // Downloads into a temporary file beside the copy, which replaces the copy
    // only when it is an XML file (erXml); an answer that is not XML is
    // deleted and the copy stays. True when the download succeeded.
    bool HentTilCache(std::u16string_view url, std::u16string_view mal, bool kod,
                      std::unique_ptr<WebResultat>& resultat, bool& erXml);

    // The local copy of a location, fetched when missing (or always with
    // tving). See the class comment; throws CTirboUnntakUtv on a failed
    // download.
    std::u16string HentSkjemafil(int art, std::u16string_view lokasjon, bool tving);

    // The DescribeFeatureType link file of the schema folder.
    std::u16string FinnDescribeFeatureTypeKobling(std::u16string_view url);
    bool SkrivDescribeFeatureTypeKobling(std::u16string_view url, std::u16string_view lokal);

    // Downloads every known schema again and loads the primary schemas and
    // those of SkjemaCache.gml: 1 when it ran to its end, 0 when cancelled or
    // a parse failed with an exception.
    int CacheSkjema();

    // The safe relative path for a location without its scheme and "://"
    // (host, a port joined by "."). Empty when nothing is left.
    static std::u16string CacheDelsti(std::u16string_view utenSkjema);
    // One safe path segment (escaped; never "." or "..").
    static std::u16string SikkertSegment(std::u16string_view segment);
    // Whether the path lies inside the folder (both made absolute and
    // normal, existing links followed).
    static bool LiggerUnder(std::u16string_view sti, std::u16string_view katalog);

private:
    CTbSkjemaHandler* handler_;
};

// Start-up check of the schema folder of the program's data folder: drops a
// link file that names a missing copy and a list of URLs tried in vain that
// has grown past 8192 bytes. Always true.
bool SjekkSkjemaFiler(std::u16string_view dataKatalog);

// Where the primary cache document names the WFS 2.0 and GML 3.2.1 schemas
// ("<host>/wfs/2.0/wfs.xsd", "<host>/gml/3.2.1/gml.xsd"). A process-wide
// setting; the default is the official schema repository.
void SettPrimaerSkjemavert(std::u16string_view vert);
std::u16string HentPrimaerSkjemavert();

// How long one schema download may take, in milliseconds: a document opens
// without schema support after at most that wait for a server that does not
// answer. A process-wide setting, 10 seconds by default.
void SettSkjemaTidsavbrudd(int32_t ms);
int32_t HentSkjemaTidsavbrudd();
