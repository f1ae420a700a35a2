// tirbovis: the file base's test program. For each ZOZO file it prints the
// declared and the guessed character set, the number of lines read and
// skipped, the head and the groups with their object types. It grows with the
// file base.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CTirboTjenesterKonsoll.h"
#include "TirboFelles.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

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

struct Tegnsett {
    const char16_t* navn;
    int16_t kode;
};
constexpr Tegnsett kTegnsett[] = {
    {u"DOSN8", TS_DOSN8},           {u"ND7", TS_ND7},       {u"DECM8", TS_DECM8},
    {u"DECN7", TS_DECN7},           {u"ISO8859-1", TS_ISO8859}, {u"ISO8859-10", TS_ISO8859},
    {u"ANSI", TS_ISO8859},          {u"UTF-8", TS_UTF8},
};

// The character set that the text of the file's lines shows, by the
// supported Latin set of UTF-8.
std::u16string gjettTegnsett(const std::u16string& sti, size_t& antallLinjer)
{
    antallLinjer = 0;
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(sti.c_str(), u"", 0, 1, &feil);
    if (!f)
        return u"?";
    bool utf8 = false, atteBit = false;
    std::string linje;
    while (UT_LesLinjeBytes(f, linje) == 0) {
        ++antallLinjer;
        const int s = UT_SjekkUtf8(linje);
        utf8 = utf8 || s == 1;
        atteBit = atteBit || s == -1;
    }
    std::fclose(f);
    if (atteBit)
        return u"8-bit";
    return utf8 ? u"UTF-8" : u"7-bit";
}

int visFil(const std::u16string& sti)
{
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(sti.c_str(), u"sos", 0, 1, &feil);
    if (!f) {
        skriv(u"Fil: " + sti);
        skriv(u"  kan ikke åpnes: " + UT_StrError(feil == 2 ? ENOENT : feil));
        return 1;
    }
    std::vector<std::u16string> linjer;
    char16_t buf[16384];
    int r;
    while ((r = UT_LesLinjePause(f, 16384, buf)) == 0 && !LJ_ErAvbrutt())
        linjer.emplace_back(buf);
    std::fclose(f);

    skriv(u"Fil: " + sti);
    if (r < 0) {
        const char16_t* hva = r == -2   ? u"#SLUTT_PAUSE_LES uten #START_PAUSE_LES"
                              : r == -3 ? u"#SLUTT_PAUSE_LES i feil rekkefølge"
                              : r == -4 ? u"#START_PAUSE_LES uten slutt"
                                        : u"lesefeil";
        skriv(std::u16string(u"  feil i filen: ") + hva);
        return 1;
    }

    // The declared set: the lines came through the 8-bit table unless they
    // are UTF-8, so a DOS or 7-bit file is decoded again by its set.
    int16_t kode = TS_DOSN8;
    std::u16string deklarert = u"(ikke oppgitt)";
    for (const auto& l : linjer) {
        if (UT_SammenlignNavn(l, u"..TEGNSETT")) {
            std::u16string verdi;
            int64_t neste = 0;
            UT_HentOrdStreng(l, 10, &neste, verdi);
            deklarert = verdi;
            for (const auto& t : kTegnsett)
                if (UT_StoreBokstaverStreng(verdi) == t.navn)
                    kode = t.kode;
            break;
        }
        if (!linjer.empty() && &l != &linjer.front() && l.size() > 1 && l[0] == u'.' && l[1] != u'.')
            break; // past the head
    }
    if (kode == TS_DOSN8 || kode == TS_ND7 || kode == TS_DECN7) {
        for (auto& l : linjer) {
            const std::string bytes = UT_Til8bit(l);
            std::vector<char16_t> ut(bytes.size() + 1);
            UT_TilUnicode(kode, bytes.c_str(), ut.data());
            l = ut.data();
        }
    }

    size_t raaLinjer = 0;
    const std::u16string gjettet = gjettTegnsett(sti, raaLinjer);
    skriv(u"  Tegnsett i hodet: " + deklarert + UT_Fmt(u" (kode %d)", kode));
    skriv(u"  Tegnsett i teksten: " + gjettet);
    skriv(UT_Fmt(u"  Linjer: %zu lest, %zu hoppet over (tomme, kommentarer og pauseblokker)", linjer.size(),
                 raaLinjer - linjer.size()));

    std::map<std::u16string, int> antall;
    std::vector<std::u16string> grupper;
    bool iHodet = false;
    std::vector<std::u16string> hode;
    std::u16string* gjeldende = nullptr;
    for (const auto& l : linjer) {
        const bool gruppe = l.size() > 1 && l[0] == u'.' && l[1] != u'.';
        if (gruppe) {
            std::u16string navn;
            int64_t neste = 0;
            UT_HentOrdStreng(l, 0, &neste, navn);
            iHodet = navn == u".HODE";
            if (navn == u".SLUTT")
                break;
            if (!iHodet) {
                ++antall[navn];
                grupper.push_back(l);
                gjeldende = &grupper.back();
            } else {
                gjeldende = nullptr;
            }
        } else if (gjeldende && UT_SammenlignNavn(l, u"..OBJTYPE")) {
            *gjeldende += u"  " + l.substr(10);
        } else if (gjeldende && (UT_SammenlignNavn(l, u"..NAVN") || UT_SammenlignNavn(l, u"..GATENAVN"))) {
            *gjeldende += u"  " + l.substr(l.find(u' ') + 1);
        }
        if (iHodet)
            hode.push_back(l);
    }
    std::u16string sum = UT_Fmt(u"  Grupper: %zu", grupper.size());
    const char16_t* skille = u" (";
    for (const auto& [navn, n] : antall) {
        sum += skille + navn + UT_Fmt(u" %d", n);
        skille = u", ";
    }
    if (!antall.empty())
        sum += u")";
    skriv(sum);
    skriv(u"  Hode:");
    for (const auto& l : hode)
        skriv(u"    " + l);
    skriv(u"  Grupper med objekttype og navn:");
    for (size_t i = 0; i < grupper.size() && i < 50; ++i)
        skriv(u"    " + grupper[i]);
    if (grupper.size() > 50)
        skriv(UT_Fmt(u"    ... og %zu til", grupper.size() - 50));
    return 0;
}

void bruk()
{
    std::fputs("Bruk: tirbovis [--logg LOGGFIL] ZOZO-FIL...\n"
               "Leser ZOZO-filer med filbasens verktøy og viser tegnsett, hode og grupper.\n",
               stderr);
}

} // namespace

int main(int argc, char** argv)
{
    CTirboTjenesterKonsoll konsoll;
    g_konsoll = &konsoll;
    SettTirboTjenester(&konsoll);
    std::signal(SIGINT, avbryt);

    std::vector<std::u16string> filer;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--logg") == 0 && i + 1 < argc) {
            if (!konsoll.AapneLoggfil(argv[++i])) {
                std::fprintf(stderr, "tirbovis: kan ikke åpne loggfilen %s\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            bruk();
            return 0;
        } else {
            filer.push_back(UT_DekodLinje(argv[i]));
        }
    }
    if (filer.empty()) {
        bruk();
        return 2;
    }
    int feil = 0;
    for (const auto& f : filer) {
        feil |= visFil(f);
        if (LJ_ErAvbrutt())
            break;
    }
    std::fflush(stdout);
    SettTirboTjenester(nullptr);
    return feil;
}
