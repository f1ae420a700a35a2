// A data layer with a large generated ZOZO file (curves of ten points with
// the object types of the sample rules) drawn by sample/Eksempel.kom, each
// figure against its baseline of the same run:
//   - the first open and index against a plain read and line split;
//   - the whole window drawn, against the first open (goal: within 3 x);
//   - the whole window drawn again, nothing changed (goal: within 2 s), also
//     against the first open;
//   - the grid that finds a window's groups, built at its first search,
//     against the first open;
//   - windows of a hundredth and a ten-thousandth of the area, against the
//     whole window: the time should follow what they show;
//   - the layer closed as the program's exit closes it (goal: under 1 s),
//     and again after the file is opened from its index and drawn whole,
//     nothing changed.
//
//   LagTegningBench [--grupper=N] [--bredde=PIKSLER] [--traader=N] [--sammenlign]
//   (threads of one layer's drawing, 1: one, 0 or none: as the cores;
//   --sammenlign: the whole window by one thread against split, compared)
//   LagTegningBench --lag FIL N      (only writes the file, to try in the editor)
//   LagTegningBench --fil=FIL ...    (draws a file written so, not one of its own)
//   LAGTEGNING_BILDE=FIL: the whole window's picture saved there, and the
//   hundredth's beside it with "-hundredel" before the extension (the
//   pictures of two builds compared byte by byte as BMP files)
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "cDatalag.h"
#include "cDeltTegning.h"
#include "Number.h"
#include "UT_Sti.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;

namespace {

double naa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Curves of ten points over 50 by 50 km, the object types of the sample's
// rules in turn (height curves with heights).
void lagFil(const fs::path& sti, int64_t antall)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    if (!f)
        std::exit(1);
    std::fputs("\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
               "...ORIGO-N\xC3\x98 6600000 550000\r\n...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n"
               "...MIN-N\xC3\x98 6600000 550000\r\n...MAX-N\xC3\x98 6650000 600000\r\n..ZOZO-VERSJON 4.60\r\n",
               f);
    const char* typer[] = {"H\xC3\xB8ydekurve", "Arealbrukgrense", "Veglenke", "Bygningsavgrensning",
                           "Kantstein", "Gjerde", "Dybdekurve"};
    std::mt19937 tilf(7);
    for (int64_t g = 1; g <= antall; ++g) {
        const size_t t = static_cast<size_t>(g % 7);
        std::fprintf(f, ".KURVE %lld:\r\n..OBJTYPE %s\r\n", static_cast<long long>(g), typer[t]);
        if (t == 0 || t == 6)
            std::fprintf(f, "..H\xC3\x98YDE %d\r\n", static_cast<int>(g % 20) * 5);
        std::fputs("..N\xC3\x98\r\n", f);
        long n = static_cast<long>(tilf() % 5000000), e = static_cast<long>(tilf() % 5000000);
        for (int p = 0; p < 10; ++p) {
            n += static_cast<long>(tilf() % 1600) - 800;
            e += static_cast<long>(tilf() % 1600) - 800;
            std::fprintf(f, "%ld %ld\r\n", n, e);
        }
    }
    std::fputs(".SLUTT\r\n", f);
    std::fclose(f);
}

// The window of the given share of the area's side, centred.
cLagTegneoppdrag vindu(double andel, int32_t bredde)
{
    const double a0 = 550000, n0 = 6600000, side = 50000;
    const double s = side * andel, a = a0 + (side - s) / 2, n = n0 + (side - s) / 2;
    cLagTegneoppdrag o;
    o.hjorner = {a, n + s, a + s, n + s, a + s, n, a, n};
    o.bredde = o.hoyde = bredde;
    return o;
}

// The processor time of the whole process (every thread): on a shared
// machine it varies less than the clock.
double prosessortid()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double sisteProsessortid = 0;

double tegn(cDatalag& lag, const cLagTegneoppdrag& o)
{
    const double t0 = naa(), p0 = prosessortid();
    if (!lag.Tegn(o))
        std::fprintf(stderr, "the drawing failed\n");
    sisteProsessortid = prosessortid() - p0;
    return naa() - t0;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    plat::useCNumbers();
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    if (argc == 4 && std::string(argv[1]) == "--lag") {
        lagFil(argv[2], std::stoll(argv[3]));
        return 0;
    }
    int64_t grupper = 200000;
    int32_t bredde = 1000;
    int32_t traader = 0;
    bool sammenlign = false;
    fs::path egen;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--grupper=", 0) == 0)
            grupper = std::stoll(a.substr(10));
        else if (a.rfind("--bredde=", 0) == 0)
            bredde = std::stoi(a.substr(9));
        else if (a.rfind("--traader=", 0) == 0)
            traader = std::stoi(a.substr(10));
        else if (a == "--sammenlign")
            sammenlign = true;
        else if (a.rfind("--fil=", 0) == 0)
            egen = a.substr(6);
    }
    cDeltTegning::Sett(traader, 4096);
    std::string mal = (fs::temp_directory_path() / "lagtegningbenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    const fs::path mappe = mal;
    // A file of one's own is drawn from a copy, whose index is the run's.
    const fs::path fil = mappe / "Stor.sos";
    if (egen.empty()) {
        lagFil(fil, grupper);
    } else {
        std::error_code ec;
        fs::copy_file(egen, fil, ec);
        if (ec) {
            std::fprintf(stderr, "%s cannot be copied\n", egen.c_str());
            return 1;
        }
    }
    // Written back before anything is timed: an open meeting the file's
    // pages still waiting to be written pays for that writing too.
    ::sync();
    const double mb = static_cast<double>(fs::file_size(fil)) / 1e6;

    tirbotest::lesOgTellLinjer(fil);
    double splitt = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double t0 = naa();
        tirbotest::lesOgTellLinjer(fil);
        splitt = std::min(splitt, naa() - t0);
    }

    auto lagPeker = std::make_unique<cDatalag>(LT_DATA, u"Stor");
    cDatalag& lag = *lagPeker;
    const double t0 = naa(), p0 = prosessortid();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (!lag.Base().LC_OpenSos(UT_FraPath(fil), LC_IDX_BYGG, 0, &f, &status)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    const double aapne = naa() - t0, aapneCpu = prosessortid() - p0;
    if (!egen.empty())
        grupper = f->lAntGr - 1;  // the head is no group of the count
    if (!lag.ByttKommandofil(UT_FraPath(fs::path(ZS_EKSEMPEL) / "Eksempel.kom")))
        std::fprintf(stderr, "the sample rules were not read\n");
    cLagTegneoppsett aktive, passive;
    lag.HentTegneoppsett(aktive, passive);
    aktive.MedKom = true;
    lag.SettTegneoppsettAktive(aktive);

    const double hel = tegn(lag, vindu(1.0, bredde));
    const double helCpu = sisteProsessortid;
    const double igjen = tegn(lag, vindu(1.0, bredde));
    const double igjenCpu = sisteProsessortid;
    if (const char* ut = std::getenv("LAGTEGNING_BILDE"))
        lag.Bilde().save(ut);
    // The grid over the groups' rectangles is built at its first search (the
    // first zoomed-in window after the open pays for it).
    const double t1 = naa();
    std::vector<LC_BGR> treff;
    lag.Base().LC_SokOmrListe({{550000, 6600000, 550001, 6600001}}, treff);
    const double indeks = naa() - t1;
    const double hundredel = tegn(lag, vindu(0.1, bredde));
    if (const char* ut = std::getenv("LAGTEGNING_BILDE")) {
        const fs::path p(ut);
        lag.Bilde().save(QString::fromStdString((p.parent_path() / (p.stem().string() + "-hundredel" +
                                                                     p.extension().string())).string()));
    }
    const double titusendel = tegn(lag, vindu(0.01, bredde));

    std::printf("%lld groups, %.1f MB, pictures of %d x %d pixels\n", static_cast<long long>(grupper), mb, bredde,
                bredde);
    std::printf("  read and split:              %8.3f s\n", splitt);
    std::printf("  first open and index:        %8.3f s  %8.2f x read and split\n", aapne, aapne / splitt);
    std::printf("  whole window:                %8.3f s  %8.2f x the first open (goal: within 3)\n", hel,
                hel / aapne);
    std::printf("  whole window again:          %8.3f s  %8.2f x the first open (goal: within 2 s)\n", igjen,
                igjen / aapne);
    std::printf("  processor time of the two:   %8.3f s  %8.3f s  %8.2f x  %8.2f x the first open's (all threads)\n",
                helCpu, igjenCpu, helCpu / aapneCpu, igjenCpu / aapneCpu);
    std::printf("  window grid built:           %8.3f s  %8.2f x the first open (once, at the first search)\n",
                indeks, indeks / aapne);
    std::printf("    for a million groups:      %8.3f s  (linear in the groups: the same at every size)\n",
                indeks * 1e6 / static_cast<double>(grupper));
    std::printf("  a hundredth of the area:     %8.3f s  %8.4f x the whole window\n", hundredel, hundredel / hel);
    std::printf("  a ten-thousandth:            %8.3f s  %8.4f x the whole window\n", titusendel, titusendel / hel);
    if (sammenlign) {
        // The whole window by one thread and split over the threads: the
        // same picture.
        cDeltTegning::Sett(1, 4096);
        tegn(lag, vindu(1.0, bredde));
        const QImage en = lag.Bilde();
        cDeltTegning::Sett(traader, 4096);
        tegn(lag, vindu(1.0, bredde));
        std::printf("  one thread and split:        %s pictures\n", lag.Bilde() == en ? "the same" : "DIFFERENT");
    }
    // What the program's exit does with the layer: its files closed, the
    // index saved, and the layer gone.
    const double t2 = naa(), p2 = prosessortid();
    lag.StengAlleFiler(LC_IDX_LAGRE, 1);
    lagPeker.reset();
    const double slutt = naa() - t2, sluttCpu = prosessortid() - p2;
    std::printf("  exit (close, index saved):   %8.3f s  %8.2f x the first open (goal: under 1 s)\n", slutt,
                slutt / aapne);
    std::printf("    its processor time:        %8.3f s  %8.2f x the first open's\n", sluttCpu, sluttCpu / aapneCpu);
    // The next session: the file opened from its index and drawn whole, and
    // the exit again, nothing changed.
    {
        auto igjenLag = std::make_unique<cDatalag>(LT_DATA, u"Stor");
        LC_FILADM* g = nullptr;
        if (!igjenLag->Base().LC_OpenSos(UT_FraPath(fil), LC_IDX_GJENBRUK, 0, &g, &status)) {
            std::fprintf(stderr, "reopen failed\n");
            return 1;
        }
        igjenLag->ByttKommandofil(UT_FraPath(fs::path(ZS_EKSEMPEL) / "Eksempel.kom"));
        igjenLag->SettTegneoppsettAktive(aktive);
        tegn(*igjenLag, vindu(1.0, bredde));
        const double t3 = naa(), p3 = prosessortid();
        igjenLag->StengAlleFiler(LC_IDX_LAGRE, 1);
        igjenLag.reset();
        const double sluttIgjen = naa() - t3, sluttIgjenCpu = prosessortid() - p3;
        std::printf("  exit after a reopen, drawn:  %8.3f s  %8.2f x the first open (goal: under 1 s)\n", sluttIgjen,
                    sluttIgjen / aapne);
        std::printf("    its processor time:        %8.3f s  %8.2f x the first open's\n", sluttIgjenCpu,
                    sluttIgjenCpu / aapneCpu);
    }
    fs::remove_all(mappe);
    return 0;
}
