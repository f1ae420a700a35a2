// Reading GML documents into the file base (LC_OpenGml: the document read
// into a ZOZO work file with its index) against GDAL's GML driver reading
// every feature and geometry of the same document in the same run, on
// generated documents:
//   - points: N features with a name and a gml:Point;
//   - lines: N features with a name and a gml:LineString of 50 vertices;
//   - one feature whose gml:LineString has M vertices;
//   - surfaces: features of a gml:MultiSurface each (polygons with a hole), of the size
//     and shape of the largest real document measured (631 KB), against GDAL's reading
//     and against its translation of the document to GML in memory (/vsimem).
// Each is also read at a quarter of its size, so that a step that grows
// faster than the document shows as a lower rate. The geographical index
// waits until it is first searched, as after a ZOZO file's first reading:
// the first search of the whole plane after the reading is timed apart and
// shown beside the ratio, with the ratio of the two together. The whole
// documents are also read without the first scan of their positions'
// decimals, and the ratio of the two shown.
//
//   TirboGmlLesBench [--antall=N] [--punkter=M] [--flater=K] [benchmark options]
#include <benchmark/benchmark.h>

#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_api.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlPosisjonsdesimaler.h"
#include "LI_Geo.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

int64_t g_antall = 100000;
int64_t g_punkter = 2000000;
int64_t g_flater = 316;
fs::path g_katalog;

struct Dokument {
    std::string navn;
    fs::path sti;
    int64_t objekter = 0;
};
std::vector<Dokument> g_dok;

std::map<std::string, double> g_tid;

void noter(const std::string& navn, double sek)
{
    auto it = g_tid.find(navn);
    if (it == g_tid.end() || sek < it->second)
        g_tid[navn] = sek;
}

double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void start(std::FILE* f)
{
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
               "xmlns:app=\"http://example.org/app\" gml:id=\"c\">\n"
               "<gml:boundedBy><gml:Envelope srsName=\"urn:ogc:def:crs:EPSG::25832\">"
               "<gml:lowerCorner>500000 6600000</gml:lowerCorner><gml:upperCorner>600000 6700000</gml:upperCorner>"
               "</gml:Envelope></gml:boundedBy>\n",
               f);
}

void lagPunkter(const fs::path& sti, int64_t n)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    start(f);
    for (int64_t i = 0; i < n; ++i)
        std::fprintf(f,
                     "<gml:featureMember><app:Punkt gml:id=\"p%lld\"><app:navn>Punkt %lld</app:navn>"
                     "<app:geo><gml:Point gml:id=\"pg%lld\" srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:pos>%.2f %.2f"
                     "</gml:pos></gml:Point></app:geo></app:Punkt></gml:featureMember>\n",
                     static_cast<long long>(i), static_cast<long long>(i), static_cast<long long>(i),
                     500000.0 + static_cast<double>(i % 100000), 6600000.0 + static_cast<double>(i / 100000) * 10.0);
    std::fputs("</gml:FeatureCollection>\n", f);
    std::fclose(f);
}

void linje(std::FILE* f, int64_t id, int64_t punkter, double e0, double n0)
{
    std::fprintf(f,
                 "<gml:featureMember><app:Linje gml:id=\"l%lld\"><app:navn>Linje %lld</app:navn><app:geo>"
                 "<gml:LineString gml:id=\"lg%lld\" srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:posList>",
                 static_cast<long long>(id), static_cast<long long>(id), static_cast<long long>(id));
    for (int64_t p = 0; p < punkter; ++p)
        std::fprintf(f, p ? " %.2f %.2f" : "%.2f %.2f", e0 + static_cast<double>(p % 1000) * 0.5,
                     n0 + static_cast<double>(p / 1000) * 0.25);
    std::fputs("</gml:posList></gml:LineString></app:geo></app:Linje></gml:featureMember>\n", f);
}

void lagLinjer(const fs::path& sti, int64_t n, int64_t punkter)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    start(f);
    for (int64_t i = 0; i < n; ++i)
        linje(f, i, punkter, 500000.0 + static_cast<double>(i % 1000) * 100.0,
              6600000.0 + static_cast<double>(i / 1000) * 100.0);
    std::fputs("</gml:FeatureCollection>\n", f);
    std::fclose(f);
}

// A ring of n vertices about (e, no), closed, as a posList.
void ring(std::FILE* f, double e, double no, double r, int n)
{
    for (int k = 0; k <= n; ++k) {
        const double a = 6.283185307179586 * static_cast<double>(k % n) / n;
        std::fprintf(f, k ? " %.2f %.2f" : "%.2f %.2f", e + r * std::cos(a), no + r * std::sin(a));
    }
}

// n features, each a gml:MultiSurface of two polygons of 24 vertices, the first with a
// hole of 12: 631 KB for 316.
void lagFlater(const fs::path& sti, int64_t n)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    start(f);
    for (int64_t i = 0; i < n; ++i) {
        const double e = 500000.0 + static_cast<double>(i % 20) * 100.0;
        const double no = 6600000.0 + static_cast<double>(i / 20) * 100.0;
        std::fprintf(f,
                     "<gml:featureMember><app:Flate gml:id=\"f%lld\"><app:navn>Flate %lld</app:navn>"
                     "<app:kode>%lld</app:kode><app:geo><gml:MultiSurface gml:id=\"fm%lld\" "
                     "srsName=\"urn:ogc:def:crs:EPSG::25832\">\n",
                     static_cast<long long>(i), static_cast<long long>(i), static_cast<long long>(i % 7),
                     static_cast<long long>(i));
        for (int p = 0; p < 2; ++p) {
            std::fprintf(f, "<gml:surfaceMember><gml:Polygon gml:id=\"fp%lld_%d\"><gml:exterior><gml:LinearRing>"
                            "<gml:posList>",
                         static_cast<long long>(i), p);
            ring(f, e + p * 50.0, no, 20.0, 24);
            std::fputs("</gml:posList></gml:LinearRing></gml:exterior>", f);
            if (p == 0) {
                std::fputs("<gml:interior><gml:LinearRing><gml:posList>", f);
                ring(f, e, no, 5.0, 12);
                std::fputs("</gml:posList></gml:LinearRing></gml:interior>", f);
            }
            std::fputs("</gml:Polygon></gml:surfaceMember>\n", f);
        }
        std::fputs("</gml:MultiSurface></app:geo></app:Flate></gml:featureMember>\n", f);
    }
    std::fputs("</gml:FeatureCollection>\n", f);
    std::fclose(f);
}

void slettIndeks(const fs::path& data)
{
    std::error_code ec;
    fs::remove_all(data.parent_path() / ("_idx_" + data.stem().string() + "_" + data.extension().string().substr(1)),
                   ec);
    fs::remove(fs::path(data).replace_extension(".gfs"), ec);
}

void VaarLesing(benchmark::State& state, const Dokument* d, bool utenSkann)
{
    GmlPosisjonsdesimalerSettUten(utenSkann);
    for (auto _ : state) {
        state.PauseTiming();
        slettIndeks(d->sti);
        // The base stands before a document is read, as a layer's does in
        // the editor (GDAL's drivers, likewise, are registered once outside).
        auto t = std::make_unique<CTirbo>();
        state.ResumeTiming();
        const double t0 = naa();
        CTbSkjemaHandler h(t.get());
        GmlValg valg;
        valg.DoSchema = false;
        CTbGmlFil drv(&h, &valg);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        if (!t->LC_OpenGml(&drv, UT_FraPath(d->sti), LC_IDX_BYGG, 0, &f, &status)) {
            state.SkipWithError("LC_OpenGml failed");
            return;
        }
        noter((utenSkann ? "uten_" : "vaar_") + d->navn, naa() - t0);
        state.PauseTiming();
        const double alt[4] = {-1e12, -1e12, 1e12, 1e12};
        std::vector<int32_t> treff;
        const double s0 = naa();
        LI_FinnGeo(f, alt, treff);
        noter("sok_" + d->navn, naa() - s0);
        benchmark::DoNotOptimize(treff.data());
        t->LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        t.reset();
        state.ResumeTiming();
    }
    GmlPosisjonsdesimalerSettUten(false);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->objekter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(d->sti)));
}

// GDAL's open of the document fresh (no .gfs left from an earlier reading),
// the removal untimed and t0 the time after it; null, the run marked failed,
// when GDAL refuses it.
GDALDatasetH gdalAapneFersk(benchmark::State& state, const Dokument* d, double& t0)
{
    state.PauseTiming();
    slettIndeks(d->sti);
    state.ResumeTiming();
    t0 = naa();
    const char* drivere[] = {"GML", nullptr};
    GDALDatasetH ds = GDALOpenEx(d->sti.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivere, nullptr, nullptr);
    if (!ds)
        state.SkipWithError("GDALOpenEx failed");
    return ds;
}

// GDAL reads the document fresh (no .gfs left from an earlier reading) and
// every feature with its geometry.
void GdalLesing(benchmark::State& state, const Dokument* d)
{
    for (auto _ : state) {
        double t0 = 0;
        GDALDatasetH ds = gdalAapneFersk(state, d, t0);
        if (!ds)
            return;
        int64_t antall = 0, punkter = 0;
        for (int l = 0; l < GDALDatasetGetLayerCount(ds); ++l) {
            OGRLayerH lag = GDALDatasetGetLayer(ds, l);
            OGR_L_ResetReading(lag);
            while (OGRFeatureH ft = OGR_L_GetNextFeature(lag)) {
                if (OGRGeometryH g = OGR_F_GetGeometryRef(ft))
                    punkter += OGR_G_GetPointCount(g);
                ++antall;
                OGR_F_Destroy(ft);
            }
        }
        GDALClose(ds);
        noter("gdal_" + d->navn, naa() - t0);
        benchmark::DoNotOptimize(punkter);
        if (antall != d->objekter) {
            state.SkipWithError("GDAL read another feature count");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->objekter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(d->sti)));
}

// GDAL translates the document fresh to GML in memory, as ogr2ogr would to a file.
void GdalOversetting(benchmark::State& state, const Dokument* d)
{
    for (auto _ : state) {
        double t0 = 0;
        GDALDatasetH ds = gdalAapneFersk(state, d, t0);
        if (!ds)
            return;
        char* argv[] = {const_cast<char*>("-f"), const_cast<char*>("GML"), const_cast<char*>("-dsco"),
                        const_cast<char*>("XSISCHEMA=OFF"), nullptr};
        GDALVectorTranslateOptions* valg = GDALVectorTranslateOptionsNew(argv, nullptr);
        int feil = 0;
        GDALDatasetH ut = GDALVectorTranslate("/vsimem/gmllesbench.gml", nullptr, 1, &ds, valg, &feil);
        GDALVectorTranslateOptionsFree(valg);
        const bool ok = ut != nullptr && feil == 0;
        if (ut != nullptr)
            GDALClose(ut);
        GDALClose(ds);
        noter("gdalut_" + d->navn, naa() - t0);
        VSIUnlink("/vsimem/gmllesbench.gml");
        VSIUnlink("/vsimem/gmllesbench.xsd");
        if (!ok) {
            state.SkipWithError("GDALVectorTranslate failed");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->objekter);
}

void rapport()
{
    std::printf("\n%-14s %9s %10s %12s %10s %12s %8s %10s %10s\n", "Dokument", "MB", "vår MB/s", "vår obj/s",
                "GDAL MB/s", "GDAL obj/s", "forhold", "søk s", "med søk");
    for (const Dokument& d : g_dok) {
        const double mb = static_cast<double>(fs::file_size(d.sti)) / 1e6;
        const double v = g_tid["vaar_" + d.navn];
        const double g = g_tid["gdal_" + d.navn];
        if (v <= 0 || g <= 0)
            continue;
        const double sok = g_tid["sok_" + d.navn];
        std::printf("%-14s %9.1f %10.1f %12.0f %10.1f %12.0f %8.2f %10.3f %10.2f\n", d.navn.c_str(), mb, mb / v,
                    static_cast<double>(d.objekter) / v, mb / g, static_cast<double>(d.objekter) / g, v / g, sok,
                    (v + sok) / g);
    }
    std::printf("(forhold: vår tid / GDALs tid; under 1 er raskere enn GDAL; søk: det første søket etter "
                "lesingen, som bygger det geografiske treet; med søk: lesing og søk / GDALs tid)\n");
    auto linear = [](const char* hel, const char* kvart) {
        const double a = g_tid[std::string("vaar_") + hel], b = g_tid[std::string("vaar_") + kvart];
        if (a > 0 && b > 0)
            std::printf("Linearitet %-8s: hel / (4 x kvart) = %.2f\n", hel, a / (4.0 * b));
    };
    linear("punkter", "punkter/4");
    linear("linjer", "linjer/4");
    linear("stor", "stor/4");
    // The first scan of the positions' decimals, against the same reading
    // with the base's default units.
    for (const Dokument& d : g_dok) {
        const double v = g_tid["vaar_" + d.navn], u = g_tid["uten_" + d.navn];
        if (v > 0 && u > 0)
            std::printf("Desimalskann %-9s: med / uten = %.3f s / %.3f s = %.3f\n", d.navn.c_str(), v, u, v / u);
    }
    for (const char* navn : {"flater", "flater/4"}) {
        const double v = g_tid[std::string("vaar_") + navn], g = g_tid[std::string("gdalut_") + navn];
        if (v > 0 && g > 0)
            std::printf("%-10s mot GDALs oversetting til /vsimem: %.3f s / %.3f s = %.2f\n", navn, v, g, v / g);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--antall=", 0) == 0)
            g_antall = std::stoll(a.substr(9));
        else if (a.rfind("--punkter=", 0) == 0)
            g_punkter = std::stoll(a.substr(10));
        else if (a.rfind("--flater=", 0) == 0)
            g_flater = std::stoll(a.substr(9));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    GDALAllRegister();
    std::string mal = (fs::temp_directory_path() / "tirbogmlbenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    g_katalog = mal;
    g_dok = {
        {"punkter", g_katalog / "punkter.gml", g_antall},
        {"punkter/4", g_katalog / "punkter4.gml", g_antall / 4},
        {"linjer", g_katalog / "linjer.gml", g_antall},
        {"linjer/4", g_katalog / "linjer4.gml", g_antall / 4},
        {"stor", g_katalog / "stor.gml", 1},
        {"stor/4", g_katalog / "stor4.gml", 1},
        {"flater", g_katalog / "flater.gml", g_flater},
        {"flater/4", g_katalog / "flater4.gml", g_flater / 4},
    };
    lagPunkter(g_dok[0].sti, g_dok[0].objekter);
    lagPunkter(g_dok[1].sti, g_dok[1].objekter);
    lagLinjer(g_dok[2].sti, g_dok[2].objekter, 50);
    lagLinjer(g_dok[3].sti, g_dok[3].objekter, 50);
    lagLinjer(g_dok[4].sti, 1, g_punkter);
    lagLinjer(g_dok[5].sti, 1, g_punkter / 4);
    lagFlater(g_dok[6].sti, g_dok[6].objekter);
    lagFlater(g_dok[7].sti, g_dok[7].objekter);
    for (const Dokument& d : g_dok) {
        // The surfaces' documents read in milliseconds: more rounds, so that
        // the best of them, which the report takes, is a steady figure.
        const int runder = d.navn.rfind("flater", 0) == 0 ? 20 : 2;
        benchmark::RegisterBenchmark(("Vaar/" + d.navn).c_str(), VaarLesing, &d, false)
            ->Unit(benchmark::kMillisecond)->Iterations(runder);
        if (d.navn.find('/') == std::string::npos)
            benchmark::RegisterBenchmark(("VaarUtenDesimalskann/" + d.navn).c_str(), VaarLesing, &d, true)
                ->Unit(benchmark::kMillisecond)->Iterations(runder);
        benchmark::RegisterBenchmark(("Gdal/" + d.navn).c_str(), GdalLesing, &d)
            ->Unit(benchmark::kMillisecond)->Iterations(runder);
        if (d.navn.rfind("flater", 0) == 0)
            benchmark::RegisterBenchmark(("GdalUt/" + d.navn).c_str(), GdalOversetting, &d)
                ->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rapport();
    std::error_code ec;
    fs::remove_all(g_katalog, ec);
    return 0;
}
