// kxByttOrd <fra_fil> <til_fil> <fra_ord> <til_ord>
// Copies a text file line by line and replaces every occurrence of one word by
// another. Texts are bytes; lines are written with CR LF. Exit code 0 when the
// copy is complete, 2 otherwise; the target is replaced only by a complete copy.
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "ByttOrd.h"
#include "LinjeLeser.h"
#include "MalFil.h"
#include "UT_Sti8.h"

namespace {

constexpr int kFeil = 2;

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

void feilmelding(const char* hva, const std::string& sti, const std::error_code& ec)
{
    std::printf("\n%s:  %s  %s", hva, sti.c_str(), ec.message().c_str());
    std::fflush(stdout);
}

void visLinjetall(int64_t linjer)
{
    std::printf("\r%9" PRId64, linjer);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // A full disk or a file-size limit is reported as a write error, and a
    // closed console does not stop the copy half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("\nkxByttOrd  v. G1.7 : Kopierer fil og bytter inn ord i teksten.");
    if (argc != 5) {
        std::printf("\nFeil antall parametre gitt i kallet");
        std::printf("\nBruk: kxByttOrd <fra_fil> <til_fil> <fra_ord> <til_ord>");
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
    for (;;) {
        const auto resultat = leser.les(linje);
        if (resultat == LinjeLeser::Resultat::Slutt)
            break;
        if (resultat == LinjeLeser::Resultat::Feil) {
            feilmelding("Lesefeil", fraFil, leser.feil());
            mal.forkast();
            slippVakt();
            return kFeil;
        }
        if (++linjer % 1000 == 0)
            visLinjetall(linjer);
        byttet += ByttOrd(linje, fraOrd, tilOrd, ut);
        ut += "\r\n";
        if (!mal.skriv(ut, ec)) {
            feilmelding("Skrivefeil", tilFil, ec);
            mal.forkast();
            slippVakt();
            return kFeil;
        }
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
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}
