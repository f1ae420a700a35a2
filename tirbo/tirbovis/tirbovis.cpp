// tirbovis: the file base's test program. It opens ZOZO files, GML
// documents, LAS point clouds and vector files that GDAL reads into one base and shows what a user wants to see of each: the head
// (character set, coordinate system, origin, unit, area), the groups per name,
// the range of serial numbers and the object types. With --endre it works on
// copies: it changes a group of the first ZOZO file and of the first GML
// document and writes them back (a GML document is written anew when it is
// closed), closes the base with its indexes and opens it again from them.
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "CTbGmlFil.h"
#include "GmlSkjemaValg.h"
#include "GmlTegnsett.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenesterKonsoll.h"
#include "Folders.h"
#include "LC_Endringsmerke.h"
#include "LC_Utvalg.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

CTirboTjenesterKonsoll* g_konsoll = nullptr;

void avbryt(int)
{
    if (g_konsoll)
        g_konsoll->Avbryt();
}

void skriv(const std::u16string& tekst)
{
    const std::string u = UT_TilUtf8(tekst);
    std::fwrite(u.data(), 1, u.size(), stdout);
    std::fputc('\n', stdout);
}

std::u16string tegnsettNavn(int16_t kode)
{
    switch (kode) {
    case TS_DOSN8:
        return u"DOSN8";
    case TS_ND7:
        return u"ND7";
    case TS_DECM8:
        return u"DECM8";
    case TS_DECN7:
        return u"DECN7";
    case TS_ISO8859:
        return u"ISO8859-10";
    case TS_UTF8:
        return u"UTF-8";
    default:
        return UT_Fmt(u"kode %hd", kode);
    }
}

bool endelse(const fs::path& p, const char* e)
{
    return UT_SammenlignI(UT_FraPath(p.extension()), UT_DekodLinje(e)) == 0;
}

// Counts the questions of the first reading (one a group), so that a reopen
// can tell whether the index was used.
class Teller : public CTirboMsgHandler {
public:
    Teller() { m_ucCancel = 1; }
    int16_t Cancel() override
    {
        ++kall;
        return g_konsoll && g_konsoll->ErAvbrutt() ? 1 : 0;
    }
    int kall = 0;
};

bool erLas(const fs::path& p)
{
    return endelse(p, ".las") || endelse(p, ".laz");
}
bool erGml(const fs::path& p)
{
    return endelse(p, ".gml") || endelse(p, ".xml");
}
bool erZozo(const fs::path& p)
{
    return endelse(p, ".sos") || p.extension().empty();
}
bool erVektordata(const fs::path& p)
{
    return !erLas(p) && !erGml(p) && !erZozo(p);
}

// The name the base opens for the file given.
fs::path aapnesSom(const fs::path& p)
{
    fs::path a = p;
    if (erZozo(p) && p.extension().empty())
        a += ".sos";
    return a;
}

// Opens a data file by its kind; null when it cannot be opened (the file
// base has said why).
LC_FILADM* aapne(CTirbo& t, const fs::path& fil, int16_t idxModus, bool* lest, double* ms)
{
    Teller teller;
    t.LC_SetMsgHandler(&teller);
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const std::u16string sti = UT_FraPath(fil);
    int16_t ok = 0;
    if (erLas(fil))
        ok = t.LC_OpenLas(sti, idxModus, 0, &f, &status, 0);
    else if (erGml(fil)) {
        // The program works offline: schema support only when the
        // document's schemas are at hand.
        CTbSkjemaHandler h(&t);
        const GmlValg valg = GmlValgForDokument(sti, h);
        CTbGmlFil driver(&h, &valg);
        ok = t.LC_OpenGml(&driver, sti, idxModus, 0, &f, &status);
    } else if (erZozo(fil))
        ok = t.LC_OpenSos(sti, idxModus, 0, &f, &status);
    else
        ok = t.LC_OpenOgr(sti, idxModus, 0, &f, &status);
    t.LC_SetMsgHandler(nullptr);
    if (lest)
        *lest = teller.kall > 0;
    if (ms)
        *ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        if (status == LC_APNE_APEN)
            return f;
        skriv(UT_Fmt(u"  %s kan ikke åpnes (status %hd).", sti, status));
        return nullptr;
    }
    return f;
}

void visFil(CTirbo& t, LC_FILADM* f)
{
    skriv(u"Fil: " + f->Navn);
    const LC_TRANSPAR& tr = f->TransPar;
    if (f->ulFilType == LC_FILTYPE_LAS)
        skriv(u"  Type: punktsky (LAS)");
    else if (f->ulFilType == LC_FILTYPE_OGR)
        skriv(u"  Type: vektordata lest med GDAL/OGR");
    else if (f->ulFilType == LC_FILTYPE_GML)
        skriv(u"  Type: GML-dokument, arbeidsfil " + f->ArbeidsNavn);
    else
        skriv(u"  Type: ZOZO, tegnsett " + tegnsettNavn(f->sTegnsett) +
              UT_Fmt(u", ZOZO-versjon %.2f", f->sZozoVersjon / 100.0));
    skriv(UT_Fmt(u"  Koordinatsystem: KOORDSYS %hd%s, origo N %.0f Ø %.0f, enhet %g", tr.Koordsys,
                 tr.Geokoord == 2 ? u" (geografisk)" : u"", tr.Origo_n, tr.Origo_e, tr.Enhet));
    if (tr.VertDatum1[0])
        skriv(UT_Fmt(u"  Høydesystem: %s", tr.VertDatum1));
    skriv(UT_Fmt(u"  Område i hodet: N %.0f til %.0f, Ø %.0f til %.0f", f->HodeOmr[1], f->HodeOmr[3], f->HodeOmr[0],
                 f->HodeOmr[2]));
    if (f->szGavloLag[0])
        skriv(UT_Fmt(u"  Gavlo-lag: %s", f->szGavloLag));

    std::map<std::u16string, int> navn, objtype;
    int64_t punkter = 0;
    int32_t grupper = 0;
    LC_BGR b{f, 0};
    while (t.LC_NextBgr(&b, false) && b.pFil == f) {
        const LC_GRTAB_LINJE* g = t.LI_GetGrt(f, b.lNr);
        if (g->sGrNavn == L_HODE)
            continue;
        ++grupper;
        ++navn[t.LN_GetNavn(&f->Navnetabell, g->sGrNavn)];
        if (g->szObjtype[0])
            ++objtype[g->szObjtype];
        punkter += g->lAntPkt;
    }
    std::u16string linje = UT_Fmt(u"  Grupper: %d", grupper);
    const char16_t* skille = u" (";
    for (const auto& [n, antall] : navn) {
        linje += skille + n + UT_Fmt(u" %d", antall);
        skille = u", ";
    }
    if (!navn.empty())
        linje += u")";
    skriv(linje);
    skriv(UT_Fmt(u"  Punkter: %lld", static_cast<long long>(punkter)));
    LC_SNRSOK sok;
    LC_BGR forste, siste;
    t.LC_SBSn(&sok, f, 1, INT32_MAX);
    if (t.LC_FFSn(&sok, &forste)) {
        const int32_t fra = sok.lAktSnr;
        t.LC_FLSn(&sok, &siste);
        skriv(UT_Fmt(u"  Serienummer: %ld til %ld", fra, sok.lAktSnr));
    }
    if (!objtype.empty()) {
        std::vector<std::pair<int, std::u16string>> v;
        for (const auto& [o, antall] : objtype)
            v.emplace_back(-antall, o);
        std::sort(v.begin(), v.end());
        linje = u"  Objekttyper:";
        for (size_t i = 0; i < v.size() && i < 8; ++i)
            linje += UT_Fmt(u" %s %d", v[i].second, -v[i].first) + (i + 1 < v.size() && i < 7 ? u"," : u"");
        if (v.size() > 8)
            linje += UT_Fmt(u" og %zu til", v.size() - 8);
        skriv(linje);
    }
    if (f->ulFilType == LC_FILTYPE_LAS) {
        // Points per class.
        std::map<int, int64_t> klasser;
        LC_BGR g{f, 0};
        while (t.LC_NextBgr(&g, false) && g.pFil == f) {
            int16_t gi = 0;
            int32_t pkt = 0;
            uint16_t info = 0;
            if (t.LC_RxGr(&g, LC_LES_RB, &gi, &pkt, &info) != L_SVERM)
                continue;
            for (int32_t i = 1; i <= pkt; ++i)
                ++klasser[t.LC_GetLasPunkt(i)->ucKlasse];
        }
        linje = u"  Punkter per klasse:";
        for (const auto& [k, n] : klasser)
            linje += UT_Fmt(u" %d: %lld", k, static_cast<long long>(n));
        skriv(linje);
    }
}

// Reads a selection file and shows which groups of the base each of its
// selections picks, in the order the drawing code asks for them.
bool visUtvalg(CTirbo& t, const fs::path& fil)
{
    auto blokk = t.LC_NyUtvalgBlokk();
    if (!t.LC_LesUtvalg(blokk.get(), UT_FraPath(fil))) {
        skriv(u"Utvalgsfilen " + UT_FraPath(fil) + u" kan ikke leses.");
        return false;
    }
    skriv(UT_Fmt(u"Utvalg fra %s: %zu gruppeutvalg, %zu punktutvalg, prioriteter 0 til %hd",
                 UT_FraPath(fil.filename()), blokk->Gruppe.Utvalg.size(), blokk->Punkt.Utvalg.size(),
                 t.LC_MaksPrioritet(blokk.get())));
    struct Telling {
        int antall = 0;
        std::vector<std::u16string> eksempler;
    };
    std::vector<Telling> telling(blokk->Gruppe.Utvalg.size());
    int ingen = 0;
    LC_BGR b;
    t.LC_InitNextBgr(&b);
    while (t.LC_NextBgr(&b, false)) {
        if (b.lNr == 0 || t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        int16_t status = 1;
        bool valgt = false;
        while (t.LC_GetGrUtvalg(blokk.get(), -1, &status, nullptr)) {
            Telling& tl = telling[blokk->GruppePos];
            if (tl.antall++ < 3)
                tl.eksempler.push_back(UT_Fmt(u"%s %ld", UT_FraPath(UT_TilPath(b.pFil->Navn).filename()), t.LC_GetSn()));
            valgt = true;
        }
        ingen += valgt ? 0 : 1;
    }
    for (size_t i = 0; i < telling.size(); ++i) {
        const LC_UTVALG& u = *blokk->Gruppe.Utvalg[i];
        std::u16string linje = UT_Fmt(u"  %s (regel %s, prioritet %hd): %d grupper", u.Navn, u.Regel, u.sPrioritet,
                                      telling[i].antall);
        for (size_t k = 0; k < telling[i].eksempler.size(); ++k)
            linje += (k ? u", " : u", f.eks. ") + telling[i].eksempler[k];
        skriv(linje);
    }
    skriv(UT_Fmt(u"  Ikke valgt av noe gruppeutvalg: %d grupper", ingen));
    const int punkt = t.LC_MerkUtvalgPinfo(blokk.get());
    skriv(UT_Fmt(u"  Grupper med punkter som punktutvalgene velger: %d", punkt));
    return true;
}

// Changes a group of a ZOZO file or GML document and writes it back: its
// first curve, else its first group of another kind. In a GML document only
// a group with an object type is a feature (a surface's boundary is none).
// False, with the reason, when it has no such group or the group cannot be
// written.
bool endre(CTirbo& t, LC_FILADM* f, LC_BGR* endret)
{
    const bool gml = f->ulFilType == LC_FILTYPE_GML;
    LC_BGR valgt{nullptr, -1};
    LC_BGR b{f, 0};
    while (t.LC_NextBgr(&b, false) && b.pFil == f) {
        const auto* g = t.LI_GetGrt(f, b.lNr);
        if (g->sGrNavn == L_HODE || (gml && !g->szObjtype[0]))
            continue;
        if (!valgt.pFil || g->sGrNavn == L_KURVE)
            valgt = b;
        if (g->sGrNavn == L_KURVE)
            break;
    }
    const std::string navn = UT_TilUtf8(f->Navn);
    if (!valgt.pFil) {
        std::fprintf(stderr, "tirbovis: %s har ingen gruppe å endre%s\n", navn.c_str(),
                     gml ? " (dokumentet har ingen objekter)" : "");
        return false;
    }
    if (t.LC_RxGr(&valgt, LC_LES_RB, nullptr, nullptr, nullptr) < 0) {
        std::fprintf(stderr, "tirbovis: gruppe %ld i %s kan ikke leses\n", static_cast<long>(valgt.lNr), navn.c_str());
        return false;
    }
    skriv(u"Endrer " + std::u16string(t.LC_GetGiPeker(1)) + u" i " + f->Navn);
    t.LC_PutGP(u"..INFO", u"\"Endret av tirbovis\"", nullptr);
    if (!t.LC_WxGr(LC_SKRIV_NAA)) {
        std::fprintf(stderr, "tirbovis: gruppe %ld i %s kan ikke skrives (meldingen over)\n",
                     static_cast<long>(valgt.lNr), navn.c_str());
        return false;
    }
    *endret = valgt;
    return true;
}

// A GML work file under the folder that keeps changes its document did not
// take; empty when none does.
fs::path beholdtArbeidsfil(const fs::path& mappe)
{
    std::error_code ec;
    for (fs::directory_iterator d(mappe, ec), slutt; !ec && d != slutt; d.increment(ec)) {
        const std::string navn = d->path().filename().string();
        if (!navn.starts_with("_idx_") || !navn.ends_with("_gml"))
            continue;
        std::error_code ec2;
        for (fs::directory_iterator f(d->path(), ec2), s2; !ec2 && f != s2; f.increment(ec2))
            if (f->path().extension() == ".sos" && LC_HarEndringer(UT_FraPath(f->path())))
                return f->path();
    }
    return {};
}

void bruk()
{
    std::fputs("Bruk: tirbovis [--logg LOGGFIL] [--utvalg UTVALGSFIL] [--endre] DATAFIL...\n"
               "Åpner ZOZO-filer, GML-dokumenter, LAS-punktskyer og vektordata som GDAL leser i en filbase og viser\n"
               "hode, grupper og serienummer.\n"
               "Med --utvalg vises hvilke grupper utvalgene i utvalgsfilen velger.\n"
               "Med --endre arbeides det på kopier: en gruppe endres og skrives tilbake, og basen\n"
               "åpnes på nytt fra indeksfilene.\n",
               stderr);
}

} // namespace

int main(int argc, char** argv)
{
    CTirboTjenesterKonsoll konsoll;
    g_konsoll = &konsoll;
    SettTirboTjenester(&konsoll);
    // A stop from the terminal, the session or a batch ends the run as
    // Ctrl+C does, so that the copies go with it.
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        std::signal(s, avbryt);

    std::vector<fs::path> filer;
    bool endring = false;
    fs::path utvalg;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--logg") == 0 && i + 1 < argc) {
            if (!konsoll.AapneLoggfil(argv[++i])) {
                std::fprintf(stderr, "tirbovis: kan ikke åpne loggfilen %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--utvalg") == 0 && i + 1 < argc) {
            utvalg = UT_TilPath(UT_DekodLinje(argv[++i]));
        } else if (std::strcmp(argv[i], "--endre") == 0) {
            endring = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            bruk();
            return 0;
        } else {
            filer.push_back(UT_TilPath(UT_DekodLinje(argv[i])));
        }
    }
    if (filer.empty()) {
        bruk();
        return 2;
    }
    // A name in another letter case is the file that is there, as the base
    // would open it; the name is checked and copied as found.
    for (auto& f : filer)
        f = UT_TilPath(UT_FinnUansettStorrelse(UT_FraPath(aapnesSom(f))));
    if (!utvalg.empty())
        utvalg = UT_TilPath(UT_FinnUansettStorrelse(UT_FraPath(utvalg)));

    // Changes are made on copies in a private folder.
    fs::path arbeid;
    if (endring) {
        try {
            arbeid = plat::makeTempFolder("tirbovis");
        } catch (const std::system_error& e) {
            std::fprintf(stderr, "tirbovis: ingen midlertidig mappe for kopiene: %s\n", e.what());
            return 2;
        }
        for (auto& f : filer) {
            std::error_code ec;
            const fs::path kopi = arbeid / f.filename();
            fs::copy_file(f, kopi, fs::copy_options::overwrite_existing, ec);
            // A file that does not exist is reported below; one that could
            // not be copied (a full temporary disk) is never changed itself.
            if (ec && fs::exists(f)) {
                std::fprintf(stderr, "tirbovis: kan ikke kopiere %s til %s: %s\n", f.c_str(), kopi.c_str(),
                             ec.message().c_str());
                fs::remove_all(arbeid, ec);
                return 2;
            }
            if (!ec)
                f = kopi;
        }
    }

    int feil = 0;
    try {
        CTirbo tirbo;
        g_tirbo = &tirbo;
        std::vector<LC_FILADM*> aapne_;
        std::vector<double> tid;
        // A file to be shown is never made (the base would create a missing
        // ZOZO file empty), and the name looked at is the one the base
        // opens: a name without an extension is a ZOZO file with ".sos".
        tirbo.LC_SetLagManglendeFil(false);
        for (const auto& f : filer) {
            const fs::path aapnes = aapnesSom(f);
            std::error_code ec;
            const fs::file_status st = fs::status(aapnes, ec);
            if (!fs::exists(st)) {
                std::fprintf(stderr, "tirbovis: %s finnes ikke\n", aapnes.c_str());
                skriv(UT_Fmt(u"  %s finnes ikke.", UT_FraPath(aapnes)));
                feil = 1;
                continue;
            }
            // A device, a pipe or a folder is not read as a ZOZO, GML or LAS
            // file (a data set that GDAL reads may be a folder).
            if (!fs::is_regular_file(st) && !(erVektordata(f) && fs::is_directory(st))) {
                std::fprintf(stderr, "tirbovis: %s er ikke en vanlig fil\n", aapnes.c_str());
                skriv(UT_Fmt(u"  %s er ikke en vanlig fil.", UT_FraPath(aapnes)));
                feil = 1;
                continue;
            }
            double ms = 0;
            LC_FILADM* d = aapne(tirbo, f, LC_IDX_GJENBRUK, nullptr, &ms);
            if (!d) {
                feil = 1;
                continue;
            }
            aapne_.push_back(d);
            tid.push_back(ms);
            if (LJ_ErAvbrutt())
                break;
        }
        for (LC_FILADM* d : aapne_)
            visFil(tirbo, d);
        double minA, minN, maxA, maxN;
        if (tirbo.LC_GetBaseOmr(&minA, &minN, &maxA, &maxN))
            skriv(UT_Fmt(u"Basen: %d filer, område N %.0f til %.0f, Ø %.0f til %.0f", tirbo.LC_AntallFiler(), minN,
                         maxN, minA, maxA));
        if (!utvalg.empty() && !visUtvalg(tirbo, utvalg))
            feil = 1;

        if (endring && !aapne_.empty()) {
            // A group of the first ZOZO file and of the first GML document.
            struct Endring {
                std::u16string navn;
                int32_t nr = -1;
                bool gml = false;
            };
            std::vector<Endring> endringer;
            for (uint32_t type : {LC_FILTYPE_ZOZO, LC_FILTYPE_GML}) {
                for (LC_FILADM* d : aapne_) {
                    if (d->ulFilType != type)
                        continue;
                    LC_BGR endret;
                    if (endre(tirbo, d, &endret))
                        endringer.push_back({d->Navn, endret.lNr, type == LC_FILTYPE_GML});
                    else
                        feil = 1;
                    break;
                }
            }
            // Closed with the indexes saved, then opened from them.
            for (LC_FILADM* d : aapne_)
                tirbo.LC_CloseDatafil(d, LC_IDX_LAGRE, 1);
            for (const Endring& e : endringer) {
                if (!e.gml)
                    continue;
                // The document itself now holds the change.
                std::string tekst;
                if (std::FILE* f = std::fopen(UT_TilPath(e.navn).c_str(), "rb")) {
                    char buf[1 << 16];
                    size_t n = 0;
                    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                        tekst.append(buf, n);
                    std::fclose(f);
                }
                // Read in its own set (a UTF-16 document's bytes hold no UTF-8).
                GmlTegnsettVisning visning;
                const std::optional<GmlTegnsettArt> art = GmlErklartTegnsett(tekst);
                if (art && GmlFraTegnsett(tekst, *art, visning))
                    tekst = std::move(visning.utf8);
                const bool har = tekst.find(">Endret av tirbovis<") != std::string::npos;
                skriv(u"Skrevet tilbake som GML: " + UT_FraPath(UT_TilPath(e.navn).filename()) +
                      (har ? u", med endringen" : u", uten endringen"));
                if (!har)
                    feil = 1;
            }
            for (size_t i = 0; i < filer.size() && i < tid.size(); ++i) {
                bool lest = true;
                double ms = 0;
                LC_FILADM* d = aapne(tirbo, filer[i], LC_IDX_GJENBRUK, &lest, &ms);
                if (!d) {
                    feil = 1;
                    continue;
                }
                // The head is group 0 of the table; the summary above counts groups without it.
                skriv(UT_Fmt(u"Gjenåpnet %s %s: %.1f ms (første åpning %.1f ms), %ld grupper og hodet",
                             UT_FraPath(filer[i].filename()), lest ? u"ved å lese filen" : u"fra indeksen", ms, tid[i],
                             d->lAntGr > 0 ? d->lAntGr - 1 : 0L));
                for (const Endring& e : endringer) {
                    if (d->Navn != e.navn)
                        continue;
                    const LC_BGR b{d, e.nr};
                    tirbo.LC_RxGr(&b, LC_LES_ZOZO, nullptr, nullptr, nullptr);
                    const char16_t* info = tirbo.LC_FinnGP(u"..INFO");
                    skriv(u"  " + std::u16string(tirbo.LC_GetGiPeker(1)) + u" ..INFO " +
                          (info ? std::u16string(info) : u"(mangler)"));
                    if (!info)
                        feil = 1;
                }
            }
        }
        g_tirbo = nullptr;
    } catch (const CTirboFilFeil& e) {
        // A fault the file base stops at (a full disk) ends the run, said
        // as such; the base has reported it.
        g_tirbo = nullptr;
        std::fprintf(stderr, "tirbovis: avbrutt av feil %d i filbasen (meldingen over)\n",
                     static_cast<int>(e.nr));
        feil = 3;
    } catch (const std::exception& e) {
        g_tirbo = nullptr;
        std::fprintf(stderr, "tirbovis: avbrutt: %s\n", e.what());
        feil = 3;
    }
    if (!arbeid.empty()) {
        // The copies go, unless a work file in their folder keeps changes
        // that its document did not take: it is their only copy.
        if (const fs::path kept = beholdtArbeidsfil(arbeid); !kept.empty()) {
            skriv(u"Endringene som ikke er skrevet tilbake, er tatt vare på i " + UT_FraPath(kept) +
                  u"; mappen " + UT_FraPath(arbeid) + u" blir stående");
            feil = std::max(feil, 1);
        } else {
            std::error_code ec;
            fs::remove_all(arbeid, ec);
        }
    }
    if (konsoll.ErAvbrutt()) {
        std::fputs("tirbovis: avbrutt\n", stderr);
        feil = std::max(feil, 1);
    }
    if (const int e = konsoll.LukkLoggfil()) {
        std::fprintf(stderr, "tirbovis: loggen kunne ikke skrives: %s\n", std::strerror(e));
        feil = std::max(feil, 2);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tirbovis: utskriften kunne ikke skrives: %s\n", std::strerror(errno));
        feil = std::max(feil, 2);
    }
    SettTirboTjenester(nullptr);
    return feil;
}
