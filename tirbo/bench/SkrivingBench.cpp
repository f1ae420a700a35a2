// What the journal of the writes costs: the write-back of changed groups
// (half of them shrink and stay in place, half grow and move to the end of
// the data) waiting in write-later mode and then written in one batch, and a
// single GINFO edit written at once, each with the journal and without it
// (the text written straight into the file, as before the journal), in the
// same run and on the same copy of a generated file. The single edit is also
// made in a GML document's work file after its first change, where the mark
// of its changes follows the text at every change, against the ZOZO file's;
// and, with the journal, the first edit after another program changed the
// file's rights (the whole text looked at against the records) against a
// single edit, and a second batch whose rights were changed while it waited
// (the text looked at against the records its groups' text was written
// from) against the first; then the same after another program gave the file
// a hard link (a backup's snapshot): the first edit after it, the edits
// after that, and a batch the file was linked while it waited. The changes
// and the batch are also made without the look at each group's text before
// its first write (that it is what the writer gives back for the group as
// read), against the same with it; and the batch and the single edit with
// the journal and no watch of the file by the kernel (as on a system that
// gives none), against which the watch's cost is told.
// Each figure is the best of the rounds.
//
//   TirboSkrivingBench [--grupper=N] [--endringer=K] [--runder=N] [--katalog=DIR]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlTestDokument.h"
#include "UT_Filvakt.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "ZozoTestSkriver.h"

namespace fs = std::filesystem;

namespace {

double skrivNaa()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct SkrivTid {
    double endre = 0.0;  // changing the groups (their records written)
    double skriv = 0.0;  // writing their text in one batch
    double enkelt = 0.0; // one GINFO edit written at once
    double etterStatus = 0.0; // the first of them after a chmod
    double skrivEtterStatus = 0.0; // a second batch, the rights changed while it waited
    double etterLenke = 0.0; // the first edit after a hard link
    double enkeltEtterLenke = 0.0; // the edits after that one
    double skrivEtterLenke = 0.0; // a batch, the file linked while it waited
    double forste = 0.0; // the first GINFO edit of a group not written before
};

// One GINFO edit of group nr written at once; its time.
double enkeltEdit(CTirbo& t, LC_FILADM* f, int32_t nr, const char16_t* objtype)
{
    const LC_BGR b{f, nr};
    t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
    t.LC_PutGP(u"..OBJTYPE", objtype, nullptr);
    const double t0 = skrivNaa();
    t.LC_WxGr(LC_SKRIV_NAA);
    return skrivNaa() - t0;
}

// antall groups changed waiting (their ..OBJTYPE set), one each steg.
void endreVentende(CTirbo& t, LC_FILADM* f, int32_t antall, int32_t steg, const char16_t* objtype)
{
    int32_t endret = 0;
    for (int32_t nr = 1; nr < f->lAntGr && endret < antall; nr += steg, ++endret) {
        const LC_BGR g{f, nr};
        t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
        t.LC_PutGP(u"..OBJTYPE", objtype, nullptr);
        t.LC_WxGr(LC_SKRIV_VENT);
    }
}

// Opens a fresh copy of the file (its index made before timing), changes
// antall groups waiting, writes them in one batch, then edits one group at
// once a few times (the best of them).
SkrivTid maal(const fs::path& original, const fs::path& kopi, int32_t antall, bool journal, bool sjekk = true)
{
    std::error_code ec;
    fs::copy_file(original, kopi, fs::copy_options::overwrite_existing, ec);
    fs::remove_all(kopi.parent_path() / ("_idx_" + kopi.stem().string() + "_sos"), ec);
    CTirbo t;
    t.LC_SetJournal(journal);
    t.LC_SetSjekkSomSkrevet(sjekk);
    t.LC_SetIdxLagreIntervall(INT32_MAX);
    LC_FILADM* f = nullptr;
    int16_t st = 0;
    if (!t.LC_OpenSos(UT_FraPath(kopi), LC_IDX_BYGG, 0, &f, &st)) {
        std::fprintf(stderr, "cannot open %s\n", kopi.c_str());
        std::exit(1);
    }
    SkrivTid tid;
    const int32_t steg = std::max<int32_t>(1, (f->lAntGr - 1) / antall);
    double t0 = skrivNaa();
    int32_t endret = 0;
    for (int32_t nr = 1; nr < f->lAntGr && endret < antall; nr += steg, ++endret) {
        const LC_BGR b{f, nr};
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        if (endret % 2 == 0)
            t.LC_PutGP(u"..OBJTYPE", u"V", nullptr);
        else
            t.LC_PutGP(u"..INFO", UT_Fmt(u"\"endret %ld, og lengre enn gruppen hadde plass til\"", nr), nullptr);
        // Every change is written: a refused one would measure nothing.
        if (!t.LC_WxGr(LC_SKRIV_VENT)) {
            std::fprintf(stderr, "group %d refused\n", static_cast<int>(nr));
            std::exit(1);
        }
    }
    tid.endre = skrivNaa() - t0;
    t0 = skrivNaa();
    t.LC_SkrivEndrede();
    tid.skriv = skrivNaa() - t0;
    tid.enkelt = 1e9;
    for (int i = 0; i < 20; ++i)
        tid.enkelt = std::min(tid.enkelt, enkeltEdit(t, f, 2 + 2 * i * steg, i % 2 ? u"Veg" : u"Vei"));
    // Groups at the end, which the batch did not change (nor look at).
    tid.forste = 1e9;
    for (int i = 0; i < 20; ++i)
        tid.forste = std::min(tid.forste, enkeltEdit(t, f, f->lAntGr - 1 - 2 * i, i % 2 ? u"Veg" : u"Vei"));
    if (journal && sjekk) {
        fs::permissions(kopi, fs::perms::others_read, fs::perm_options::remove, ec);
        tid.etterStatus = enkeltEdit(t, f, 3, u"Sti");
        endreVentende(t, f, antall, steg, u"W");
        fs::permissions(kopi, fs::perms::others_read, fs::perm_options::add, ec);
        t0 = skrivNaa();
        t.LC_SkrivEndrede();
        tid.skrivEtterStatus = skrivNaa() - t0;

        // A snapshot's hard link, as a backup makes, then the edits after it.
        const fs::path lenke = kopi.parent_path() / "Lenke.sos";
        fs::remove(lenke, ec);
        fs::create_hard_link(kopi, lenke, ec);
        tid.etterLenke = enkeltEdit(t, f, 5, u"Sti");
        tid.enkeltEtterLenke = 1e9;
        for (int i = 0; i < 20; ++i)
            tid.enkeltEtterLenke =
                std::min(tid.enkeltEtterLenke, enkeltEdit(t, f, 4 + 2 * i * steg, i % 2 ? u"Veg" : u"Vei"));
        endreVentende(t, f, antall, steg, u"L");
        fs::remove(lenke, ec);
        fs::create_hard_link(kopi, lenke, ec);
        t0 = skrivNaa();
        t.LC_SkrivEndrede();
        tid.skrivEtterLenke = skrivNaa() - t0;
        fs::remove(lenke, ec);
    }
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    return tid;
}

// One GINFO edit written at once in the work file of a GML document of n
// points and n lines, after a first change (the best of 20).
double gmlEnkelt(const fs::path& dokument, int n)
{
    std::error_code ec;
    fs::remove_all(dokument.parent_path() / ("_idx_" + dokument.stem().string() + "_gml"), ec);
    if (FILE* f = std::fopen(dokument.c_str(), "wb")) {
        const std::string d = gmltest::dok(gmltest::punkterOgLinjer(n, 5, {".25", ".75", ".5", ".25"}));
        std::fwrite(d.data(), 1, d.size(), f);
        std::fclose(f);
    }
    CTirbo t;
    t.LC_SetIdxLagreIntervall(INT32_MAX);
    CTbSkjemaHandler h(&t);
    GmlValg v;
    v.DoSchema = false;
    CTbGmlFil drv(&h, &v);
    LC_FILADM* f = nullptr;
    int16_t st = 0;
    if (!t.LC_OpenGml(&drv, UT_FraPath(dokument), LC_IDX_BYGG, 0, &f, &st)) {
        std::fprintf(stderr, "cannot open %s\n", dokument.c_str());
        std::exit(1);
    }
    double best = 1e9;
    for (int i = 0; i <= 20; ++i) {
        const LC_BGR b{f, 1 + 2 * i};
        t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        t.LC_PutGP(u"..navn", i % 2 ? u"\"Veg\"" : u"\"Vei\"", nullptr);
        const double t0 = skrivNaa();
        t.LC_WxGr(LC_SKRIV_NAA);
        // The first change makes the work file the document's changes.
        if (i > 0)
            best = std::min(best, skrivNaa() - t0);
    }
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    int64_t grupper = 40000;
    int32_t endringer = 20000;
    int runder = 5;
    fs::path katalog = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--grupper=", 0) == 0)
            grupper = std::atoll(a.c_str() + 10);
        else if (a.rfind("--endringer=", 0) == 0)
            endringer = std::atoi(a.c_str() + 12);
        else if (a.rfind("--runder=", 0) == 0)
            runder = std::max(1, std::atoi(a.c_str() + 9));
        else if (a.rfind("--katalog=", 0) == 0)
            katalog = a.substr(10);
    }
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    std::string mal = (katalog / "tirboskrivbenchXXXXXX").string();
    if (!mkdtemp(mal.data()))
        return 1;
    const fs::path mappe = mal;
    const fs::path original = mappe / "Original.sos";
    const fs::path kopi = mappe / "Kopi.sos";
    tirbotest::lagZozoFil(original, grupper);

    SkrivTid med{1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9}, uten{1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9};
    SkrivTid utenSjekk{1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9};
    SkrivTid utenVakt{1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9, 1e9};
    double gml = 1e9;
    auto best = [](SkrivTid& b, const SkrivTid& t) {
        b.endre = std::min(b.endre, t.endre);
        b.skriv = std::min(b.skriv, t.skriv);
        b.enkelt = std::min(b.enkelt, t.enkelt);
        b.etterStatus = std::min(b.etterStatus, t.etterStatus);
        b.skrivEtterStatus = std::min(b.skrivEtterStatus, t.skrivEtterStatus);
        b.etterLenke = std::min(b.etterLenke, t.etterLenke);
        b.enkeltEtterLenke = std::min(b.enkeltEtterLenke, t.enkeltEtterLenke);
        b.skrivEtterLenke = std::min(b.skrivEtterLenke, t.skrivEtterLenke);
        b.forste = std::min(b.forste, t.forste);
    };
    for (int r = 0; r < runder; ++r) {
        // Taken in turns, so that a disturbed moment falls on either alike.
        best(uten, maal(original, kopi, endringer, false));
        best(med, maal(original, kopi, endringer, true));
        best(utenSjekk, maal(original, kopi, endringer, true, false));
        UT_Filvakt::SettUten(true);
        best(utenVakt, maal(original, kopi, endringer, true));
        UT_Filvakt::SettUten(false);
        gml = std::min(gml, gmlEnkelt(mappe / "Dokument.gml", 2000));
    }
    std::printf("%lld groups, %d changed, in %s, best of %d\n", static_cast<long long>(grupper), endringer,
                mappe.c_str(), runder);
    std::printf("  changing the groups (records):   %8.3f s with the journal, %8.3f s without\n", med.endre,
                uten.endre);
    std::printf("  writing them back in one batch:   %8.3f s with the journal, %8.3f s without: %.2f x (goal: at "
                "most 1.3)\n",
                med.skriv, uten.skriv, med.skriv / uten.skriv);
    std::printf("  the batch watched by the kernel:  %8.3f s, %8.3f s with no watch: %.2f x (goal: at most 1.05)\n",
                med.skriv, utenVakt.skriv, med.skriv / utenVakt.skriv);
    std::printf("  one edit watched by the kernel:   %8.3f ms, %8.3f ms with no watch: %.2f x\n", med.enkelt * 1e3,
                utenVakt.enkelt * 1e3, med.enkelt / utenVakt.enkelt);
    std::printf("  changing and writing together:    %.2f x\n",
                (med.endre + med.skriv) / (uten.endre + uten.skriv));
    std::printf("  one GINFO edit written at once:   %8.3f ms with the journal, %8.3f ms without: %.2f x\n",
                med.enkelt * 1e3, uten.enkelt * 1e3, med.enkelt / uten.enkelt);
    std::printf("  the same in a GML work file:      %8.3f ms, %.2f x the ZOZO file's\n", gml * 1e3, gml / med.enkelt);
    std::printf("  the first edit after a chmod:     %8.3f ms against %8.3f ms for one edit: %.1f x\n",
                med.etterStatus * 1e3, med.enkelt * 1e3, med.etterStatus / med.enkelt);
    std::printf("  a batch after a chmod as it waited: %6.3f s against %8.3f s for the first: %.2f x\n",
                med.skrivEtterStatus, med.skriv, med.skrivEtterStatus / med.skriv);
    std::printf("  the first edit after a hard link: %8.3f ms against %8.3f ms for one edit: %.1f x\n",
                med.etterLenke * 1e3, med.enkelt * 1e3, med.etterLenke / med.enkelt);
    std::printf("  the edits after it:               %8.3f ms: %.2f x one edit\n", med.enkeltEtterLenke * 1e3,
                med.enkeltEtterLenke / med.enkelt);
    std::printf("  a batch after a link as it waited: %7.3f s against %8.3f s for the first: %.2f x\n",
                med.skrivEtterLenke, med.skriv, med.skrivEtterLenke / med.skriv);
    std::printf("  the look at each group's text before its first write (with the journal):\n");
    std::printf("    changing the groups (records):   %8.3f s with it, %8.3f s without: %.2f x\n", med.endre,
                utenSjekk.endre, med.endre / utenSjekk.endre);
    std::printf("    changing and writing together:   %8.3f s with it, %8.3f s without: %.2f x\n",
                med.endre + med.skriv, utenSjekk.endre + utenSjekk.skriv,
                (med.endre + med.skriv) / (utenSjekk.endre + utenSjekk.skriv));
    std::printf("    a group's first edit, at once:   %8.3f ms with it, %8.3f ms without: %.2f x\n", med.forste * 1e3,
                utenSjekk.forste * 1e3, med.forste / utenSjekk.forste);
    std::error_code ec;
    fs::remove_all(mappe, ec);
    return 0;
}
