// Writing GML data files back as documents (CGMLDatafil::SkrivFil over the
// groups of an opened GML file) against GDAL's GML driver writing the same
// features (GML 3.2, through the C API, from memory) in the same run:
//   - points: N features with a name and a point;
//   - lines: N features with a name and a line of 50 vertices;
//   - surfaces: a grid of S cells whose rings share their boundaries, the
//     boundaries being features of their own (GDAL writes every polygon
//     whole, and the boundaries as lines);
//   - one line of M vertices (kept by the base as groups of at most 200,000
//     points, written again as the document's one line, as GDAL writes it).
// Each is also written at a quarter of its size, so that a step that grows
// faster than the data shows as a lower rate. And the edits of a job: every
// point of the points' document renamed and moved, written in one job into
// the document's work file (each change tried against the document's form
// as it is written) against the same writes into a ZOZO file of the same
// groups.
//
//   TirboGmlSkrivBench [--antall=N] [--flater=S] [--punkter=M] [benchmark options]
#include <benchmark/benchmark.h>

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <cpl_string.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// Feature count of the points' and lines' documents. The command line may change this and the two
// sizes below, so main parses its arguments before it builds the data sets from them.
int64_t g_antall = 100000;
// The cells asked for; gridMaal rounds to a whole grid, so the count made can be somewhat lower.
int64_t g_flater = 20000;
int64_t g_punkter = 2000000;
fs::path g_katalog;

// Chooses the layout in lagDokument and the matching branch in GdalSkriving, which must go on
// producing the same features. Its number is also part of GDAL's output file name.
enum class Art { Punkter, Linjer, Flater, Stor };

// One data set through the whole run: lagDokument writes kilde and sets the counts, aapne fills
// tirbo and fil, and the benchmarks then work on the open file.
struct Data {
    std::string navn;
    Art art;
    int64_t storrelse = 0;  // features, cells or vertices
    fs::path kilde;         // the document read into the base
    std::unique_ptr<CTirbo> tirbo;
    // Opened through tirbo and closed through it as well, so it must be closed before tirbo is
    // released.
    LC_FILADM* fil = nullptr;
    int64_t objekter = 0;   // features we write
    // Also the loop bound for GDAL's lines, so lagDokument must have run before GdalSkriving.
    int64_t gdalObjekter = 0;
    // Sizes of the written documents, set after a benchmark's last round and zero until then.
    uint64_t vaarBytes = 0, gdalBytes = 0;
};
// Held by pointer because the registered benchmarks keep raw Data pointers: an element must stay
// at its address and live until the benchmarks have run.
std::vector<std::unique_ptr<Data>> g_data;
// Best times in seconds under a prefix and a data set's name, such as "vaar_linjer/4" or
// "gdal_flater".
std::map<std::string, double> g_tid;

void noter(const std::string& navn, double sek)
{
    auto it = g_tid.find(navn);
    if (it == g_tid.end() || sek < it->second)
        g_tid[navn] = sek;
}

// Seconds on a clock that never goes backwards; only differences between two calls mean anything.
double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- The documents read into the base ----

void start(std::FILE* f)
{
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
               "xmlns:app=\"http://example.org/app\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" gml:id=\"c\">\n"
               "<gml:boundedBy><gml:Envelope srsName=\"urn:ogc:def:crs:EPSG::25832\">"
               "<gml:lowerCorner>500000 6600000</gml:lowerCorner><gml:upperCorner>600000 6700000</gml:upperCorner>"
               "</gml:Envelope></gml:boundedBy>\n",
               f);
}

// Points stand 1 apart in rows of 100,000, the rows 10 apart: point 100,001 lies at 500001,
// 6600010. The document and GDAL's features both take their coordinates from these functions, so
// the two writers get the same data.
double punktOst(int64_t i) { return 500000.0 + static_cast<double>(i % 100000); }
double punktNord(int64_t i) { return 6600000.0 + static_cast<double>(i / 100000) * 10.0; }
double linjeOst(int64_t i, int64_t p) { return 500000.0 + static_cast<double>(i % 1000) * 100.0 + static_cast<double>(p % 1000) * 0.5; }
double linjeNord(int64_t i, int64_t p) { return 6600000.0 + static_cast<double>(i / 1000) * 100.0 + static_cast<double>(p / 1000) * 0.25; }

// The grid of cells: nx by ny, each edge of 5 vertices.
void gridMaal(int64_t celler, int64_t& nx, int64_t& ny)
{
    // Finds the smallest ny with 2 * ny * ny >= celler, which makes the grid about twice as wide
    // as high. 20,000 cells give ny = 100 and nx = 200; 1000 give ny = 23 and nx = 43, which is
    // 989 cells.
    ny = 1;
    while (ny * ny * 2 < celler)
        ++ny;
    nx = celler / ny;
}
// Grid corners lie 10 apart, so the quarter points of an edge fall on steps of 2.5 and are written
// exactly with two decimals.
double gx(int64_t i) { return 500000.0 + static_cast<double>(i) * 10.0; }
double gy(int64_t j) { return 6600000.0 + static_cast<double>(j) * 10.0; }

// Writes the source document of the data set and sets its feature counts. It must run before
// aapne, which reads the document, and before the benchmarks, which use the counts.
void lagDokument(Data& d)
{
    std::FILE* f = std::fopen(d.kilde.c_str(), "wb");
    start(f);
    switch (d.art) {
    case Art::Punkter:
        for (int64_t i = 0; i < d.storrelse; ++i)
            std::fprintf(f,
                         "<gml:featureMember><app:Punkt><app:navn>Punkt %lld</app:navn><app:geo><gml:Point>"
                         "<gml:pos>%.2f %.2f</gml:pos></gml:Point></app:geo></app:Punkt></gml:featureMember>\n",
                         static_cast<long long>(i), punktOst(i), punktNord(i));
        d.objekter = d.gdalObjekter = d.storrelse;
        break;
    case Art::Linjer:
    case Art::Stor: {
        // The two kinds differ only in shape: many lines of 50 vertices, or a single line holding
        // the whole size as vertices.
        const int64_t n = d.art == Art::Linjer ? d.storrelse : 1;
        const int64_t pkt = d.art == Art::Linjer ? 50 : d.storrelse;
        for (int64_t i = 0; i < n; ++i) {
            std::fprintf(f, "<gml:featureMember><app:Linje><app:navn>Linje %lld</app:navn><app:geo><gml:LineString>"
                            "<gml:posList>", static_cast<long long>(i));
            // The format without a leading space is for the first vertex only, so the numbers of
            // the list are parted by single spaces.
            for (int64_t p = 0; p < pkt; ++p)
                std::fprintf(f, p ? " %.2f %.2f" : "%.2f %.2f", linjeOst(i, p), linjeNord(i, p));
            std::fputs("</gml:posList></gml:LineString></app:geo></app:Linje></gml:featureMember>\n", f);
        }
        d.objekter = d.gdalObjekter = n;
        break;
    }
    case Art::Flater: {
        int64_t nx = 0, ny = 0;
        gridMaal(d.storrelse, nx, ny);
        // Writes one boundary as a feature whose curve has the id that the cells refer to. Its
        // vertices run from the first end to the second, and the cells' rings depend on that
        // direction.
        auto kant = [&](const char* id, double x0, double y0, double x1, double y1) {
            std::fprintf(f, "<gml:featureMember><app:Grense><app:geo><gml:LineString gml:id=\"%s\"><gml:posList>", id);
            // k = 0 and k = 4 give the two ends exactly, so edges that meet in a corner have the
            // same coordinates there.
            for (int k = 0; k <= 4; ++k)
                std::fprintf(f, k ? " %.2f %.2f" : "%.2f %.2f", x0 + (x1 - x0) * k / 4.0, y0 + (y1 - y0) * k / 4.0);
            std::fputs("</gml:posList></gml:LineString></app:geo></app:Grense></gml:featureMember>\n", f);
        };
        char id[64];
        // Horizontal edges, drawn from west to east. j includes ny because the top row of cells
        // needs an upper edge too: nx * (ny + 1) edges.
        for (int64_t j = 0; j <= ny; ++j)
            for (int64_t i = 0; i < nx; ++i) {
                std::snprintf(id, sizeof id, "h%lld_%lld", static_cast<long long>(i), static_cast<long long>(j));
                kant(id, gx(i), gy(j), gx(i + 1), gy(j));
            }
        // Vertical edges, drawn from south to north, with i including nx for the right side of the
        // last column: (nx + 1) * ny edges.
        for (int64_t i = 0; i <= nx; ++i)
            for (int64_t j = 0; j < ny; ++j) {
                std::snprintf(id, sizeof id, "v%lld_%lld", static_cast<long long>(i), static_cast<long long>(j));
                kant(id, gx(i), gy(j), gx(i), gy(j + 1));
            }
        for (int64_t j = 0; j < ny; ++j)
            for (int64_t i = 0; i < nx; ++i) {
                // Copies of the type that %lld expects, since int64_t may be another type of the
                // same size.
                const long long I = i, J = j;
                // The ring goes counterclockwise: lower edge, right edge, then upper and left
                // edges, both reversed because they were drawn the other way. Cell 0,0 refers to
                // h0_0, v1_0, h0_1 reversed and v0_0 reversed. The arguments must keep this order.
                std::fprintf(f,
                             "<gml:featureMember><app:Teig><app:nr>%lld</app:nr><app:omr><gml:Surface><gml:patches>"
                             "<gml:PolygonPatch><gml:exterior><gml:Ring>"
                             "<gml:curveMember xlink:href=\"#h%lld_%lld\"/><gml:curveMember xlink:href=\"#v%lld_%lld\"/>"
                             "<gml:curveMember><gml:OrientableCurve orientation=\"-\"><gml:baseCurve xlink:href=\"#h%lld_%lld\"/></gml:OrientableCurve></gml:curveMember>"
                             "<gml:curveMember><gml:OrientableCurve orientation=\"-\"><gml:baseCurve xlink:href=\"#v%lld_%lld\"/></gml:OrientableCurve></gml:curveMember>"
                             "</gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omr></app:Teig>"
                             "</gml:featureMember>\n",
                             J * nx + I, I, J, I + 1, J, I, J + 1, I, J);
            }
        // Horizontal edges, vertical edges and cells: a grid of 200 by 100 gives 20,200 + 20,100 +
        // 20,000 = 60,300 features.
        d.objekter = d.gdalObjekter = nx * (ny + 1) + (nx + 1) * ny + nx * ny;
        break;
    }
    }
    std::fputs("</gml:FeatureCollection>\n", f);
    // Closing flushes the buffered text, which must be on file before aapne reads the document by
    // its path.
    std::fclose(f);
}

// Reads the document into a base of its own and leaves it open in d.fil. The handler, the options
// and the driver last only for this call; d.tirbo and d.fil remain for the benchmarks.
bool aapne(Data& d)
{
    d.tirbo = std::make_unique<CTirbo>();
    CTbSkjemaHandler h(d.tirbo.get());
    GmlValg valg;
    // The generated documents name no schema location.
    valg.DoSchema = false;
    // The shared boundaries are written as references to the boundaries'
    // own curves.
    valg.HelGeo = false;
    CTbGmlFil drv(&h, &valg);
    int16_t status = 0;
    return d.tirbo->LC_OpenGml(&drv, UT_FraPath(d.kilde), LC_IDX_BYGG, 0, &d.fil, &status) == 1;
}

// ---- Writing ----

void VaarSkriving(benchmark::State& state, Data* d)
{
    // The rounds write the same open file again, with a new CGMLDatafil each time, whose
    // construction counts in the time. A result other than Skrevet ends the benchmark without a
    // time for that round.
    for (auto _ : state) {
        const double t0 = naa();
        CGMLDatafil fil(d->tirbo.get(), d->fil);
        if (fil.SkrivFil() != GmlSkriving::Skrevet) {
            state.SkipWithError("SkrivFil failed");
            return;
        }
        noter("vaar_" + d->navn, naa() - t0);
    }
    // Measured at the source's path, where the document is written back, so the rate rests on the
    // size of our own output.
    d->vaarBytes = fs::file_size(d->kilde);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->objekter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d->vaarBytes));
}

// Builds line i from the same coordinate functions as the document. The caller owns the geometry
// returned; GdalSkriving passes it on to a feature.
OGRGeometryH linjeGeo(Data& d, int64_t i)
{
    OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
    const int64_t pkt = d.art == Art::Linjer ? 50 : d.storrelse;
    // Setting the count first gives the line its full size at once, so the loop only fills in
    // points.
    OGR_G_SetPointCount(g, static_cast<int>(pkt));
    for (int64_t p = 0; p < pkt; ++p)
        OGR_G_SetPoint_2D(g, static_cast<int>(p), linjeOst(i, p), linjeNord(i, p));
    return g;
}

void GdalSkriving(benchmark::State& state, Data* d)
{
    // Named by kind and size, not by navn, as a name like "punkter/4" would be taken for a folder.
    // With 25,000 points the file is gdal_0_25000.gml.
    const fs::path ut = g_katalog / ("gdal_" + std::to_string(static_cast<int>(d->art)) + "_" +
                                     std::to_string(d->storrelse) + ".gml");
    for (auto _ : state) {
        // The last round's document and the schema beside it are removed off the clock, so the
        // rounds all start without them.
        state.PauseTiming();
        std::error_code ec;
        fs::remove(ut, ec);
        fs::remove(fs::path(ut).replace_extension(".xsd"), ec);
        state.ResumeTiming();
        // From here to GDALClose everything counts, including the driver lookup, the data set and
        // its layers.
        const double t0 = naa();
        GDALDriverH drv = GDALGetDriverByName("GML");
        char** dsco = CSLSetNameValue(nullptr, "FORMAT", "GML3.2");
        GDALDatasetH ds = GDALCreate(drv, ut.c_str(), 0, 0, 0, GDT_Unknown, dsco);
        CSLDestroy(dsco);
        if (!ds) {
            state.SkipWithError("GDALCreate failed");
            return;
        }
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        // The same reference system as the envelope of the generated documents.
        OSRImportFromEPSG(srs, 25832);
        // Makes a layer with at most one field. A field whose name begins with "nr" becomes an
        // integer and others text, so "navn" is text; null gives a layer without fields.
        auto lag = [&](const char* navn, OGRwkbGeometryType type, const char* felt) {
            OGRLayerH l = GDALDatasetCreateLayer(ds, navn, srs, type, nullptr);
            if (felt) {
                OGRFieldDefnH fd = OGR_Fld_Create(felt, felt[0] == 'n' && felt[1] == 'r' ? OFTInteger : OFTString);
                OGR_L_CreateField(l, fd, 1);
                // The layer has taken its own copy of the definition, so this one is freed here.
                OGR_Fld_Destroy(fd);
            }
            return l;
        };
        // Writes one feature: a text goes into field 0 if given, otherwise a number of zero or
        // more. Null and -1 touch no field, as the boundaries need, since their layer has none.
        auto skriv = [&](OGRLayerH l, OGRGeometryH g, const char* tekst, int tall) {
            OGRFeatureH ft = OGR_F_Create(OGR_L_GetLayerDefn(l));
            if (tekst)
                OGR_F_SetFieldString(ft, 0, tekst);
            else if (tall >= 0)
                OGR_F_SetFieldInteger(ft, 0, tall);
            // The feature takes over the geometry and frees it when destroyed, so callers must not
            // use or free g after skriv.
            OGR_F_SetGeometryDirectly(ft, g);
            if (OGR_L_CreateFeature(l, ft) != OGRERR_NONE)
                std::fputs("GDAL: CreateFeature failed\n", stderr);
            OGR_F_Destroy(ft);
        };
        char navn[64];
        switch (d->art) {
        case Art::Punkter: {
            OGRLayerH l = lag("Punkt", wkbPoint, "navn");
            for (int64_t i = 0; i < d->storrelse; ++i) {
                OGRGeometryH g = OGR_G_CreateGeometry(wkbPoint);
                OGR_G_SetPoint_2D(g, 0, punktOst(i), punktNord(i));
                std::snprintf(navn, sizeof navn, "Punkt %lld", static_cast<long long>(i));
                skriv(l, g, navn, -1);
            }
            break;
        }
        case Art::Linjer:
        case Art::Stor: {
            OGRLayerH l = lag("Linje", wkbLineString, "navn");
            // gdalObjekter is 1 for the single long line, whose vertex count linjeGeo takes from
            // storrelse.
            for (int64_t i = 0; i < d->gdalObjekter; ++i) {
                std::snprintf(navn, sizeof navn, "Linje %lld", static_cast<long long>(i));
                skriv(l, linjeGeo(*d, i), navn, -1);
            }
            break;
        }
        case Art::Flater: {
            int64_t nx = 0, ny = 0;
            // The same call as in lagDokument, so both sides get the same grid, and the features
            // follow in the same order: horizontal edges, vertical edges, cells.
            gridMaal(d->storrelse, nx, ny);
            OGRLayerH grense = lag("Grense", wkbLineString, nullptr);
            auto kant = [&](double x0, double y0, double x1, double y1) {
                OGRGeometryH g = OGR_G_CreateGeometry(wkbLineString);
                for (int k = 0; k <= 4; ++k)
                    OGR_G_AddPoint_2D(g, x0 + (x1 - x0) * k / 4.0, y0 + (y1 - y0) * k / 4.0);
                skriv(grense, g, nullptr, -1);
            };
            for (int64_t j = 0; j <= ny; ++j)
                for (int64_t i = 0; i < nx; ++i)
                    kant(gx(i), gy(j), gx(i + 1), gy(j));
            for (int64_t i = 0; i <= nx; ++i)
                for (int64_t j = 0; j < ny; ++j)
                    kant(gx(i), gy(j), gx(i), gy(j + 1));
            OGRLayerH teig = lag("Teig", wkbPolygon, "nr");
            for (int64_t j = 0; j < ny; ++j)
                for (int64_t i = 0; i < nx; ++i) {
                    OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
                    const double x0 = gx(i), x1 = gx(i + 1), y0 = gy(j), y1 = gy(j + 1);
                    // The first corner is repeated last so that c + 1 is a valid index for the
                    // fourth side too.
                    const double hjorner[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
                    // Each side gives its start and three points between, leaving its end to the
                    // next side, so no corner comes twice: 4 * 4 = 16 points.
                    for (int c = 0; c < 4; ++c)
                        for (int k = 0; k < 4; ++k)
                            OGR_G_AddPoint_2D(ring,
                                              hjorner[c][0] + (hjorner[c + 1][0] - hjorner[c][0]) * k / 4.0,
                                              hjorner[c][1] + (hjorner[c + 1][1] - hjorner[c][1]) * k / 4.0);
                    // The seventeenth point closes the ring on its start.
                    OGR_G_AddPoint_2D(ring, x0, y0);
                    OGRGeometryH p = OGR_G_CreateGeometry(wkbPolygon);
                    // Ownership passes from ring to polygon and, in skriv, from polygon to
                    // feature, so nothing is freed here.
                    OGR_G_AddGeometryDirectly(p, ring);
                    skriv(teig, p, nullptr, static_cast<int>(j * nx + i));
                }
            break;
        }
        }
        OSRDestroySpatialReference(srs);
        // GDAL completes the document when the data set is closed, so the time is taken only after
        // this.
        GDALClose(ds);
        noter("gdal_" + d->navn, naa() - t0);
    }
    d->gdalBytes = fs::file_size(ut);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->gdalObjekter);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d->gdalBytes));
}

// Every point group of the file renamed and moved, in one job.
double endreAlle(CTirbo& t, LC_FILADM* f)
{
    // The time covers setting up the job, the edits and Fullfor, but not the opening of the file.
    const double t0 = naa();
    CTirboJobbSkriving jobb(t);
    // Group 0 is passed over, and the loop ends before lAntGr: with lAntGr = 4 it visits groups 1,
    // 2 and 3.
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const LC_BGR b{f, nr};
        // Reading makes the group current; the calls below name no group and work on the one last
        // read. The order must therefore stay read, change, write.
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) != L_PUNKT)
            continue;
        t.LC_PutGP(u"..navn", u"\"Endret\"", nullptr);
        double ost = 0, nord = 0;
        t.LC_GetTK(1, &ost, &nord);
        // Moves the point one unit east and leaves its north as it was.
        t.LC_PutTK(1, ost + 1.0, nord);
        t.LC_WxGr(LC_SKRIV_VENT);
    }
    // The job is completed before the clock is read, so its cost is part of the result.
    jobb.Fullfor();
    return naa() - t0;
}

// The edits in a GML document's work file (zozo false) or in a ZOZO copy of
// it, each round in a copy of its own.
void Endring(benchmark::State& state, Data* d, bool zozo)
{
    int runde = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The flag and the round number keep the folders apart: endring0_0 and endring0_1 for GML,
        // endring1_0 and endring1_1 for ZOZO.
        const fs::path mappe = g_katalog / ("endring" + std::to_string(zozo) + "_" + std::to_string(runde++));
        fs::create_directories(mappe);
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        bool ok = false;
        if (zozo) {
            // Copies the work file of the data set opened in main, so d must still be open. That
            // gives the ZOZO run the same groups as the GML run.
            fs::copy_file(UT_TilPath(d->fil->ArbeidsNavn), mappe / "punkter.sos");
            ok = t.LC_OpenSos(UT_FraPath(mappe / "punkter.sos"), LC_IDX_BYGG, 0, &f, &status) == 1;
        } else {
            fs::copy_file(d->kilde, mappe / "punkter.gml");
            CTbSkjemaHandler h(&t);
            GmlValg valg;
            valg.DoSchema = false;
            valg.HelGeo = false;
            CTbGmlFil drv(&h, &valg);
            ok = t.LC_OpenGml(&drv, UT_FraPath(mappe / "punkter.gml"), LC_IDX_BYGG, 0, &f, &status) == 1;
        }
        if (!ok) {
            state.SkipWithError("could not open");
            return;
        }
        state.ResumeTiming();
        // endreAlle returns its own time, so copying and opening are outside the noted figure as
        // well as the benchmark's.
        noter(std::string("endring_") + (zozo ? "zozo" : "gml"), endreAlle(t, f));
        state.PauseTiming();
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * d->objekter);
}

void rapport()
{
    std::printf("\n%-10s %8s %9s %11s %8s %9s %11s %8s\n", "Data", "vår MB", "vår MB/s", "vår obj/s", "GDAL MB",
                "GDAL MB/s", "GDAL obj/s", "forhold");
    for (const auto& d : g_data) {
        // A name never noted reads as zero here, so data sets left out by a benchmark filter or
        // stopped by an error get no row.
        const double v = g_tid["vaar_" + d->navn];
        const double g = g_tid["gdal_" + d->navn];
        if (v <= 0 || g <= 0)
            continue;
        // The two documents differ in size, so each rate uses its own bytes, while the ratio
        // compares the times alone.
        const double vmb = static_cast<double>(d->vaarBytes) / 1e6, gmb = static_cast<double>(d->gdalBytes) / 1e6;
        std::printf("%-10s %8.1f %9.1f %11.0f %8.1f %9.1f %11.0f %8.2f\n", d->navn.c_str(), vmb, vmb / v,
                    static_cast<double>(d->objekter) / v, gmb, gmb / g, static_cast<double>(d->gdalObjekter) / g,
                    v / g);
    }
    std::printf("(forhold: vår tid / GDALs tid; under 1 er raskere enn GDAL)\n");
    for (const char* n : {"punkter", "linjer", "flater", "stor"}) {
        // 2.0 s for the whole and 0.5 s for the quarter give 1.00; 3.0 s would give 1.50, a cost
        // growing faster than the data.
        const double a = g_tid[std::string("vaar_") + n], b = g_tid[std::string("vaar_") + n + "/4"];
        if (a > 0 && b > 0)
            std::printf("Linearitet %-8s: hel / (4 x kvart) = %.2f\n", n, a / (4.0 * b));
    }
    const double gml = g_tid["endring_gml"], zozo = g_tid["endring_zozo"];
    if (gml > 0 && zozo > 0)
        std::printf("Endring av hvert punkt i en jobb: GML-dokumentets arbeidsfil %.3f s / ZOZO-fil %.3f s = %.2f\n", gml,
                    zozo, gml / zozo);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    // Starts at 0 so that the program name stays first in args. The options known here are taken
    // out, and the rest goes to the benchmark library.
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--antall=", 0) == 0)
            g_antall = std::stoll(a.substr(9));
        else if (a.rfind("--flater=", 0) == 0)
            g_flater = std::stoll(a.substr(9));
        else if (a.rfind("--punkter=", 0) == 0)
            g_punkter = std::stoll(a.substr(10));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    // Declared before inst, so it is destroyed after it.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    SettGmlValg(u"Lagrekopi", false);
    GDALAllRegister();
    std::string mal = (fs::temp_directory_path() / "tirbogmlskrivXXXXXX").string();
    // mkdtemp puts the real name in place of the X characters, so it needs the string's own
    // writable buffer.
    if (!mkdtemp(mal.data()))
        return 1;
    g_katalog = mal;
    auto legg = [&](const char* navn, Art art, int64_t storrelse, const char* fil) {
        auto d = std::make_unique<Data>();
        d->navn = navn;
        d->art = art;
        d->storrelse = storrelse;
        d->kilde = g_katalog / fil;
        g_data.push_back(std::move(d));
    };
    // Must stay first: the edit benchmarks take g_data.front() as the points' data set.
    legg("punkter", Art::Punkter, g_antall, "punkter.gml");
    legg("punkter/4", Art::Punkter, g_antall / 4, "punkter4.gml");
    legg("linjer", Art::Linjer, g_antall, "linjer.gml");
    legg("linjer/4", Art::Linjer, g_antall / 4, "linjer4.gml");
    legg("flater", Art::Flater, g_flater, "flater.gml");
    legg("flater/4", Art::Flater, g_flater / 4, "flater4.gml");
    legg("stor", Art::Stor, g_punkter, "stor.gml");
    legg("stor/4", Art::Stor, g_punkter / 4, "stor4.gml");
    // The documents are generated and opened before a benchmark runs and stay open, so the writing
    // benchmarks time no reading.
    for (auto& d : g_data) {
        lagDokument(*d);
        if (!aapne(*d)) {
            std::fprintf(stderr, "could not open %s\n", d->kilde.c_str());
            return 1;
        }
    }
    // Registered ahead of the writing benchmarks, so in registration order the edits copy the
    // points' document as generated, before it is written back.
    benchmark::RegisterBenchmark("Endring/punkter/gml", Endring, g_data.front().get(), false)
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("Endring/punkter/zozo", Endring, g_data.front().get(), true)
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    for (auto& d : g_data) {
        benchmark::RegisterBenchmark(("Vaar/" + d->navn).c_str(), VaarSkriving, d.get())
            ->Unit(benchmark::kMillisecond)->Iterations(2);
        benchmark::RegisterBenchmark(("Gdal/" + d->navn).c_str(), GdalSkriving, d.get())
            ->Unit(benchmark::kMillisecond)->Iterations(2);
    }
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rapport();
    for (auto& d : g_data)
        d->tirbo->LC_CloseDatafil(d->fil, LC_IDX_SLETT, 0);
    // Releases the bases while opptak and inst still exist; as a global, g_data would otherwise
    // outlive them.
    g_data.clear();
    std::error_code ec;
    fs::remove_all(g_katalog, ec);
    return 0;
}
