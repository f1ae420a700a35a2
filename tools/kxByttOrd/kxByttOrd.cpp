// kxByttOrd <fra_fil> <til_fil> <fra_ord> <til_ord>
// Copies a text file line by line and replaces every occurrence of one word by
// another. Texts are bytes; lines are written with CR LF. Exit code 0 when the
// copy is complete, 2 otherwise; the target is replaced only by a complete copy.
// A line is held whole up to a bound, before and after the replacement: an
// input without line ends (a device, a binary file) is refused, not held.
#include <cinttypes>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <unistd.h>

#include "ByttOrd.h"
#include "LinjeLeser.h"
#include "MalFil.h"
#include "Number.h"
#include "UT_Sti8.h"

namespace {

constexpr int kFeil = 2;
// The longest line held, as read and as written.
constexpr size_t kMaksLinje = size_t(16) << 20;
constexpr size_t kMaksUtLinje = size_t(64) << 20;

// The unfinished output, removed when the program is interrupted.
char gMidlertidig[4096];

extern "C" void avbrutt(int signal)
{
    if (gMidlertidig[0])
        ::unlink(gMidlertidig);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void vaktOm(const std::string& sti)
{
    if (sti.size() >= sizeof gMidlertidig)
        return;
    std::memcpy(gMidlertidig, sti.c_str(), sti.size() + 1);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // A signal the caller has us ignore (nohup, a background job) stays ignored.
        struct sigaction naa {};
        if (::sigaction(s, nullptr, &naa) == 0 && naa.sa_handler != SIG_IGN)
            std::signal(s, avbrutt);
    }
}

// Held from before the unfinished output exists until its guard is set, so an
// interruption in between still removes it.
class HoldAvbrudd
{
public:
    HoldAvbrudd()
    {
        sigset_t sett;
        sigemptyset(&sett);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&sett, s);
        ::sigprocmask(SIG_BLOCK, &sett, &gammel_);
    }
    ~HoldAvbrudd() { ::sigprocmask(SIG_SETMASK, &gammel_, nullptr); }
    HoldAvbrudd(const HoldAvbrudd&) = delete;
    HoldAvbrudd& operator=(const HoldAvbrudd&) = delete;

private:
    sigset_t gammel_{};
};

void slippVakt() { gMidlertidig[0] = '\0'; }

// A message that ends the run: the line is ended, so that the shell's prompt
// comes on a line of its own.
void feilmelding(const char* hva, const std::string& sti, const std::string& grunn)
{
    std::printf("\n%s:  %s  %s\n", hva, sti.c_str(), grunn.c_str());
    std::fflush(stdout);
}

// The system's text for the error, in the user's language.
void feilmelding(const char* hva, const std::string& sti, const std::error_code& ec)
{
    feilmelding(hva, sti, ec.message());
}

void visLinjetall(int64_t linjer)
{
    std::printf("\r%9" PRId64, linjer);
    std::fflush(stdout);
}

int kjor(int argc, char** argv)
{
    // A full disk or a file-size limit is reported as a write error, and a
    // closed console does not stop the copy half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("\nkxByttOrd  v. G1.7 : Kopierer fil og bytter inn ord i teksten.");
    if (argc != 5) {
        std::printf("\nFeil antall parametre gitt i kallet");
        std::printf("\nBruk: kxByttOrd <fra_fil> <til_fil> <fra_ord> <til_ord>\n");
        std::fflush(stdout);
        return kFeil;
    }
    const std::string fraOrd = argv[3];
    const std::string tilOrd = argv[4];
    if (fraOrd.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "\nOrdet som skal byttes ut, kan ikke være tomt\n");
        return kFeil;
    }
    const std::string fraFil = UT_UtvidSti(argv[1]);
    const std::string tilFil = UT_UtvidSti(argv[2]);

    std::error_code ec;
    LinjeLeser leser;
    if (!leser.aapne(fraFil, ec)) {
        feilmelding("Filåpningsfeil", fraFil, ec);
        return kFeil;
    }
    MalFil mal;
    {
        HoldAvbrudd hold;
        if (!mal.aapne(tilFil, ec)) {
            feilmelding("Filåpningsfeil", tilFil, ec);
            return kFeil;
        }
        if (!mal.midlertidig().empty())
            vaktOm(mal.midlertidig());
    }

    std::printf("\nLeser fra  : %s", fraFil.c_str());
    std::printf("\nSkriver til: %s", tilFil.c_str());
    std::printf("\nBytter ut \"%s\" med \"%s\"", fraOrd.c_str(), tilOrd.c_str());
    std::printf("\n        0 linjer lest");
    std::fflush(stdout);

    int64_t linjer = 0;
    int64_t byttet = 0;
    std::string linje;
    std::string ut;
    auto avbryt = [&](const char* hva, const std::string& sti, const std::string& grunn) {
        feilmelding(hva, sti, grunn);
        mal.forkast();
        slippVakt();
        return kFeil;
    };
    for (;;) {
        const auto resultat = leser.les(linje, kMaksLinje);
        if (resultat == LinjeLeser::Resultat::Slutt)
            break;
        if (resultat == LinjeLeser::Resultat::Feil)
            return avbryt("Lesefeil", fraFil, leser.feil().message());
        if (resultat == LinjeLeser::Resultat::ForLang)
            return avbryt("Lesefeil", fraFil,
                          "linje " + std::to_string(linjer + 1) + " er lengre enn " + std::to_string(kMaksLinje) +
                              " byte");
        if (++linjer % 1000 == 0)
            visLinjetall(linjer);
        const int64_t n = ByttOrd(linje, fraOrd, tilOrd, ut, kMaksUtLinje);
        if (n < 0)
            return avbryt("Skrivefeil", tilFil,
                          "linje " + std::to_string(linjer) + " blir lengre enn " + std::to_string(kMaksUtLinje) +
                              " byte med ordet byttet");
        byttet += n;
        if (!mal.skriv(ut, ec) || !mal.skriv("\r\n", ec))
            return avbryt("Skrivefeil", tilFil, ec.message());
    }
    leser.lukk();
    const bool fullfort = mal.fullfor(ec);
    slippVakt();
    if (!fullfort) {
        feilmelding("Skrivefeil", tilFil, ec);
        return kFeil;
    }
    visLinjetall(linjer);
    std::printf("\n%9" PRId64 " ord byttet", byttet);
    // A copy of what is no text is made, but not without a word of it.
    if (leser.nulTegn() > 0)
        std::printf("\nAdvarsel: %s ser ut som en binærfil: %" PRId64 " NUL-tegn er skrevet som blanke", fraFil.c_str(),
                    leser.nulTegn());
    if (leser.sluttFoerFilslutt())
        std::printf("\nAdvarsel: %s slutter ved Ctrl-Z etter linje %" PRId64 "; resten av filen er ikke kopiert",
                    fraFil.c_str(), linjer);
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The system's texts in the user's language; numbers stay as they are
    // written here.
    std::setlocale(LC_ALL, "");
    plat::useCNumbers();
    try {
        return kjor(argc, argv);
    } catch (const std::bad_alloc&) {
        // The unfinished output went with the stack.
        slippVakt();
        std::printf("\nMinnefeil: for lite minne til å kopiere filen");
        std::printf("\n");
        std::fflush(stdout);
        return kFeil;
    }
}
