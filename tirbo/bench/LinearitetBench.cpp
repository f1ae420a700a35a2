// Readings whose time must grow with their size, not faster: each is timed
// at its size and at a tenth of it in the same run, and the ratio printed
// (linear: about 10; a reading refused when a limit is reached stops there,
// and its ratio is lower):
//   - a GML feature of N distinct property names, refused when the file's
//     name table is full (100,000 and 400,000 names);
//   - a GML feature of N properties of ten names, read whole;
//   - a GML feature whose one property holds N elements of ten names;
//   - an object catalogue whose one feature type has N attributes (50,000);
//   - a GML start tag of N attributes and a root of N namespace
//     declarations, refused before the parser scans them (10,000 and
//     100,000), and an XML schema whose start tag has N attributes, not read
//     (10,000 and 100,000).
// Each figure is the best of three runs.
//
//   TirboLinearitetBench [--runder=N] [--del=K] [--bare=gml|katalog|tagg]   (K divides the sizes)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlKontroll.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "DRGdmTypeRegistryExports.h"
#include "UT_Sti.h"
#include "ZdiConflict.h"
#include "ZdiTypeRegistry.h"

namespace fs = std::filesystem;

namespace {

int g_runder = 3;
// The sizes are divided by this (for a quick look).
int64_t g_del = 1;
// Only the GML or the catalogue readings, when given (for profiling).
std::string g_bare;

double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The best of the rounds.
double best(const std::function<void()>& lop)
{
    double b = 1e300;
    for (int r = 0; r < g_runder; ++r) {
        const double t0 = naa();
        lop();
        b = std::min(b, naa() - t0);
    }
    return b;
}

void skrivFil(const fs::path& sti, const std::string& tekst)
{
    std::ofstream f(sti, std::ios::binary);
    f.write(tekst.data(), static_cast<std::streamsize>(tekst.size()));
}

// One feature; its properties made by egenskap(i) for i below n.
std::string gmlDokument(int64_t n, const std::function<std::string(int64_t)>& egenskap, bool iEn)
{
    std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
                    "xmlns:app=\"http://example.org/app\" gml:id=\"c\">\n"
                    "<gml:featureMember><app:F gml:id=\"f1\">";
    if (iEn)
        d += "<app:liste>";
    for (int64_t i = 0; i < n; ++i)
        d += egenskap(i);
    if (iEn)
        d += "</app:liste>";
    d += "<app:p><gml:Point gml:id=\"p1\" srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:pos>600000 6600000</gml:pos>"
         "</gml:Point></app:p></app:F></gml:featureMember>\n</gml:FeatureCollection>\n";
    return d;
}

std::string element(const std::string& navn, int64_t i)
{
    return "<app:" + navn + ">" + std::to_string(i) + "</app:" + navn + ">";
}

// The reading of a document into a base of its own; whether it was read,
// and the texts of its messages.
bool lesGml(const fs::path& sti, std::u16string* meldinger = nullptr)
{
    std::error_code ec;
    fs::remove_all(sti.parent_path() / ("_idx_" + sti.stem().string() + "_gml"), ec);
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    CTirbo t;
    CTbSkjemaHandler h(&t);
    GmlValg valg;
    valg.DoSchema = false;
    CTbGmlFil drv(&h, &valg);
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    const bool lest = t.LC_OpenGml(&drv, UT_FraPath(sti), LC_IDX_BYGG, 0, &f, &status) == 1;
    if (lest)
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    for (const auto& m : opptak.Meldinger())
        if (meldinger)
            *meldinger += m.tekst;
    return lest;
}

// Whether a reading or check was refused for its start tag.
bool avvistTagg(const std::u16string& meldinger)
{
    return meldinger.find(u"attributter og navneromsdeklarasjoner") != std::u16string::npos;
}

// n attributes, or namespace declarations, as a start tag holds them.
std::string attributter(int64_t n, bool navnerom)
{
    std::string s;
    for (int64_t i = 0; i < n; ++i)
        s += navnerom ? " xmlns:p" + std::to_string(i) + "=\"urn:p:" + std::to_string(i) + "\""
                      : " a" + std::to_string(i) + "=\"1\"";
    return s;
}

// A feature whose start tag has n attributes, or a root of n namespace
// declarations.
std::string taggDokument(int64_t n, bool iRoten)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
           "xmlns:app=\"http://example.org/app\" gml:id=\"c\"" +
           (iRoten ? attributter(n, true) : std::string()) + ">\n<gml:featureMember><app:F gml:id=\"f1\"" +
           (iRoten ? std::string() : attributter(n, false)) +
           "><app:navn>A</app:navn></app:F></gml:featureMember>\n</gml:FeatureCollection>\n";
}

// The check of a schema document; whether it was refused for its start
// tag.
bool skjemaAvvist(const fs::path& sti)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    CTbSkjemaHandler h(nullptr, nullptr, nullptr);
    CTbXmlKontroll(&h).KontrollerFil(UT_FraPath(sti));
    std::u16string m;
    for (const auto& x : opptak.Meldinger())
        m += x.tekst;
    return avvistTagg(m);
}

// The reading of a document; whether it was refused for its start tag.
bool gmlAvvist(const fs::path& sti)
{
    std::u16string m;
    return !lesGml(sti, &m) && avvistTagg(m);
}

std::string katalog(int64_t n)
{
    std::string k = "! Objektkatalog med en stor objekttype\n"
                    "OBJEKTKATALOG;4;5;http://skjema.example/stor;Stor 1.0;ZOZO\n"
                    "OKTXT-VERSJON;3\n\n"
                    "GEOMETRITYPE;PUNKT;punkt\n\n"
                    "OBJTYPE;Stor;en objekttype med mange egenskaper;{6f1c2a00-0000-4000-8000-000000000010}\n";
    for (int64_t i = 0; i < n; ++i)
        k += "\tEGENSKAP;String;Egenskap" + std::to_string(i) + ";E" + std::to_string(i) + ";0;0;1;\"\"\n";
    k += "\tGEOMETRITYPER;PUNKT\n";
    return k;
}

bool lesKatalog(const fs::path& sti)
{
    ZdiConflictSet konflikter;
    std::unique_ptr<ZdiComposedTypeRegistry> r(DRGDM::importTypeRegistry("", sti.string(), konflikter, ""));
    return r != nullptr;
}

void linje(const char* hva, int64_t n, double stor, double liten, bool ok)
{
    std::printf("  %-48s %8lld: %8.3f s, a tenth: %8.3f s, ratio %6.1f (linear: about 10)%s\n", hva,
                static_cast<long long>(n), stor, liten, liten > 0 ? stor / liten : 0.0,
                ok ? "" : "  [not as expected]");
}

// A document of size n and one of a tenth, each read as expected, timed.
void maal(const char* hva, int64_t n, const fs::path& mappe, const std::function<std::string(int64_t)>& dokument,
          const std::function<bool(const fs::path&)>& somVentet, const std::string& ending = ".gml")
{
    const fs::path stor = mappe / ("stor" + ending), liten = mappe / ("liten" + ending);
    skrivFil(stor, dokument(n));
    skrivFil(liten, dokument(n / 10));
    bool ok = true;
    const double ts = best([&] { ok = ok && somVentet(stor); });
    const double tl = best([&] { ok = ok && somVentet(liten); });
    linje(hva, n, ts, tl, ok);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runder=", 9) == 0)
            g_runder = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--del=", 6) == 0)
            g_del = std::max(1, std::atoi(argv[i] + 6));
        else if (std::strncmp(argv[i], "--bare=", 7) == 0)
            g_bare = argv[i] + 7;
    }
    const fs::path mappe = fs::temp_directory_path() / ("TirboLinearitetBench-" + std::to_string(::getpid()));
    fs::create_directories(mappe);
    std::printf("Readings against a tenth of their size, best of %d\n", g_runder);

    struct Gml {
        const char* hva;
        std::function<std::string(int64_t)> egenskap;
        bool iEn;
        bool lesesHelt;
    };
    const Gml gml[] = {
        {"GML feature, distinct names (refused)", [](int64_t i) { return element("e" + std::to_string(i), i); },
         false, false},
        {"GML feature, properties of ten names", [](int64_t i) { return element("e" + std::to_string(i % 10), i); },
         false, true},
        {"GML property of elements of ten names", [](int64_t i) { return element("e" + std::to_string(i % 10), i); },
         true, true},
    };
    for (const Gml& g : gml) {
        if (!g_bare.empty() && g_bare != "gml")
            break;
        for (const int64_t hel : {int64_t{100000}, int64_t{400000}})
            maal(g.hva, hel / g_del, mappe, [&](int64_t n) { return gmlDokument(n, g.egenskap, g.iEn); },
                 [&](const fs::path& sti) { return lesGml(sti) == g.lesesHelt; });
    }
    struct Tagg {
        const char* hva;
        std::function<std::string(int64_t)> dokument;
        std::function<bool(const fs::path&)> avvist;
    };
    const Tagg tagger[] = {
        {"GML start tag, attributes (refused)", [](int64_t n) { return taggDokument(n, false); }, gmlAvvist},
        {"GML root, namespace declarations (refused)", [](int64_t n) { return taggDokument(n, true); }, gmlAvvist},
        {"XML schema start tag, attributes (not read)",
         [](int64_t n) {
             return "<?xml version=\"1.0\"?>\n<schema xmlns=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:s\">\n"
                    "<element name=\"e\" type=\"string\"" + attributter(n, false) + "/>\n</schema>\n";
         },
         skjemaAvvist},
    };
    for (const Tagg& g : tagger) {
        if (!g_bare.empty() && g_bare != "tagg")
            break;
        for (const int64_t hel : {int64_t{10000}, int64_t{100000}})
            maal(g.hva, hel / g_del, mappe, g.dokument, g.avvist);
    }
    if (g_bare.empty() || g_bare == "katalog")
        maal("catalogue feature type, attributes", 50000 / g_del, mappe, katalog, lesKatalog, ".txt");
    std::error_code ec;
    fs::remove_all(mappe, ec);
    return 0;
}
