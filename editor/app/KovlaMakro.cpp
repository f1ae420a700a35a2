#include "KovlaMakro.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "CStdioFileEx.h"
#include "FilVerktoy.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaVinduTekster.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "Prosjektfil.h"
#include "UiThread.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Ubetjent.h"
#include "Utf.h"
#include "Versjon.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kTittel[] = u"KOVLA makro";

// The player's thread. Never destroyed: a program ended by exit() (as Qt
// ends it when the display goes) must not meet it still joinable after a
// macro has played to its end.
std::thread& g_traad = *new std::thread;
// Set on the UI thread while it runs a macro's handler; the player reads
// afterwards whether the handler queued work that carries the macro flag.
thread_local bool t_makrohandler = false;
std::atomic<bool> g_jobbLagt{false};
// The running macro's name, as the log names it.
std::mutex g_navnLaas;
std::u16string g_navn;

void settKjorendeMakro(std::u16string navn)
{
    std::lock_guard lock(g_navnLaas);
    g_navn = std::move(navn);
}

bool gyldigUtf8(std::string_view b)
{
    size_t i = 0;
    while (i < b.size()) {
        const auto c = static_cast<unsigned char>(b[i]);
        const size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        if (n == 4 || i + n >= b.size())
            return false;
        for (size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(b[i + k]) >> 6) != 2)
                return false;
        i += n + 1;
    }
    return true;
}

std::u16string trim(std::u16string s)
{
    const size_t a = s.find_first_not_of(u' ');
    if (a == std::u16string::npos)
        return {};
    const size_t b = s.find_last_not_of(u' ');
    return s.substr(a, b - a + 1);
}

std::u16string trimSlutt(std::u16string s)
{
    const size_t b = s.find_last_not_of(u' ');
    return b == std::u16string::npos ? std::u16string() : s.substr(0, b + 1);
}

void delOrd(const std::u16string& linje, MakroLinje& l)
{
    const size_t b = linje.find(u' ');
    if (b == std::u16string::npos) {
        l.ord = linje;
        l.argument.clear();
        return;
    }
    l.ord = linje.substr(0, b);
    const size_t a = linje.find_first_not_of(u' ', b);
    l.argument = a == std::u16string::npos ? std::u16string() : linje.substr(a);
}

size_t tellAnforsel(std::u16string_view s)
{
    size_t n = 0;
    for (char16_t c : s)
        if (c == u'"' || c == u'\'')
            ++n;
    return n;
}

size_t tellProsent(std::u16string_view s)
{
    return static_cast<size_t>(std::count(s.begin(), s.end(), u'%'));
}

bool erSifferEllerProsent(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'%';
}

void makrofeil(std::u16string_view tekst)
{
    LeggTilVinduTekster();
    HL_SkrivLoggLinje(tekst);
    HL_ModulMelding(u"KOVLA", 18, u"(LesMakrolinje)", tekst);
}


std::u16string medEndelse(std::u16string_view sti)
{
    fs::path p = UT_TilPath(sti);
    if (!p.has_extension())
        p += ".MKO";
    return UT_FraPath(p);
}

std::u16string makronavn(const std::vector<std::u16string>& stier)
{
    return stier.size() == 1 ? medEndelse(stier.front()) : u"Flere makrofiler";
}

} // namespace

bool cMakrofil::Aapne(std::u16string_view sti)
{
    sti_ = medEndelse(sti);
    linjer_.clear();
    neste_ = 0;
    sisteKommando_.clear();
    std::ifstream inn(UT_TilPath(sti_), std::ios::binary);
    if (!inn)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t slutt = bytes.find('\n', start);
        if (slutt == std::string::npos)
            slutt = bytes.size();
        std::string_view l(bytes.data() + start, slutt - start);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        // At most 2048 characters a line.
        std::u16string tekst = gyldigUtf8(l) ? plat::fromUtf8(l) : KodesideTilUnicode(28600, l);
        if (tekst.size() > 2048)
            tekst.resize(2048);
        if (!(slutt == bytes.size() && l.empty()))
            linjer_.push_back(std::move(tekst));
        start = slutt + 1;
    }
    return true;
}

void cMakrofil::SettLinjer(std::vector<std::u16string> linjer)
{
    linjer_ = std::move(linjer);
    neste_ = 0;
    sisteKommando_.clear();
}

bool cMakrofil::LesMakrolinje(MakroLinje& l, bool utvid, bool& ok)
{
    l = MakroLinje{};
    ok = true;
    int s = 0;
    while (true) {
        if (neste_ >= linjer_.size())
            return false; // an unfinished continued line is dropped
        std::u16string linje = linjer_[neste_++];
        // A comment: the first "!" outside double quotes.
        bool iAnf = false;
        for (size_t i = 0; i < linje.size(); ++i) {
            if (linje[i] == u'"')
                iAnf = !iAnf;
            else if (linje[i] == u'!' && !iAnf) {
                linje.resize(i);
                break;
            }
        }
        std::replace(linje.begin(), linje.end(), u'\t', u' ');
        linje = trim(std::move(linje));
        if (linje.empty())
            continue;
        const bool fortsett = linje.back() == u'&';
        if (fortsett) {
            std::erase(linje, u'&');
            linje = trimSlutt(std::move(linje));
            if (linje.empty() || linje.back() != u'"')
                linje += u'"';
        }
        if (s == 0 && fortsett) {
            s = 1;
            delOrd(linje, l);
            continue;
        }
        if (s >= 1) {
            if (linje.front() != u'"')
                linje.insert(linje.begin(), u'"');
            l.argument += linje;
            if (fortsett) {
                s = 2;
                continue;
            }
            s = 3;
        } else {
            delOrd(linje, l);
        }
        break;
    }

    // Runs of blanks inside quoted text shrink to one.
    std::u16string& a = l.argument;
    for (size_t i = 1; i < a.size();) {
        if (a[i - 1] == u' ' && a[i] == u' ' && tellAnforsel(std::u16string_view(a).substr(0, i)) % 2 == 1 &&
            tellAnforsel(std::u16string_view(a).substr(i)) % 2 == 1) {
            a.erase(i, 1);
            continue;
        }
        ++i;
    }
    if (a.size() > 1 && (a[0] == u'"' || a[0] == u'\'') && a[1] == u' ')
        a.erase(1, 1);
    while (!l.ord.empty() && l.ord.front() == u'.') {
        ++l.nivaa;
        l.ord.erase(0, 1);
    }
    const std::u16string forrigeKommando = sisteKommando_;
    if (l.nivaa <= 1)
        sisteKommando_ = l.ord;

    const bool tekstfritt = l.nivaa == 2 && UT_SammenlignI(l.ord, u"Tekst") == 0 &&
                            UT_SammenlignI(forrigeKommando, u"Fil/Tekstfil") == 0;
    if (utvid && !tekstfritt) {
        size_t n = tellProsent(a);
        if (n % 2 == 1) {
            std::u16string kort;
            for (char16_t c : a)
                if (c != u' ')
                    kort += c;
            while (!kort.empty() && kort.front() == u'"')
                kort.erase(0, 1);
            while (!kort.empty() && kort.back() == u'"')
                kort.pop_back();
            const bool prosentTall = n == 1 && kort.size() >= 2 && erSifferEllerProsent(kort[kort.size() - 1]) &&
                                     erSifferEllerProsent(kort[kort.size() - 2]);
            if (!prosentTall) {
                ok = false;
                makrofeil(u"Feil antall '%' rundt miljøvariabler");
                return false;
            }
        } else {
            // A bound keeps values that name themselves from looping.
            for (int runder = 0; n > 0 && runder < 100; ++runder) {
                const size_t p1 = a.find(u'%');
                const size_t p2 = a.find(u'%', p1 + 1);
                if (p2 == p1 + 1) {
                    ok = false;
                    makrofeil(u"Manglende innhold i miljøvariabel");
                    return false;
                }
                const std::u16string navn = a.substr(p1, p2 - p1 + 1);
                const char* verdi = std::getenv(plat::toUtf8(navn.substr(1, navn.size() - 2)).c_str());
                if (!verdi) {
                    ok = false;
                    makrofeil(UT_Fmt(u"Feil med miljøvariabel %s", navn));
                    return false;
                }
                const std::u16string v = plat::fromUtf8(verdi);
                for (size_t p = a.find(navn); p != std::u16string::npos; p = a.find(navn, p + v.size()))
                    a.replace(p, navn.size(), v);
                n = tellProsent(a);
                if (n % 2 == 1)
                    break;
            }
        }
    }
    return true;
}

bool HentMakroInfo(std::u16string_view sti, std::u16string& tekst)
{
    LeggTilVinduTekster();
    tekst = u"<Info mangler>";
    cMakrofil fil;
    if (!fil.Aapne(sti)) {
        HL_ModulMelding(u"KOVLA", 19, u"(HentMakroInfo)", sti);
        return false;
    }
    MakroLinje l;
    bool ok = true;
    while (fil.LesMakrolinje(l, false, ok)) {
        if (l.nivaa == 0 && UT_SammenlignI(l.ord, u"INFO") == 0) {
            tekst = l.argument;
            break;
        }
    }
    return true;
}

bool TestMakroKovlaVersjon(std::u16string_view sti, std::u16string_view versjon)
{
    LeggTilVinduTekster();
    cMakrofil fil;
    if (!fil.Aapne(sti)) {
        HL_ModulMelding(u"KOVLA", 19, u"(TestMakroKovlaVersjon)", sti);
        return false;
    }
    MakroLinje l;
    bool ok = true;
    while (fil.LesMakrolinje(l, false, ok)) {
        if (l.nivaa != 0 || UT_SammenlignI(l.ord, u"KovlaVersjon") != 0)
            continue;
        int64_t neste = 0;
        std::u16string op, fv;
        UT_HentOrdStreng(l.argument, 0, &neste, op);
        UT_HentOrdStreng(l.argument, neste, &neste, fv);
        op = op.substr(0, 10);
        fv = fv.substr(0, 20);
        // Numeric parts by value: "L1.9" comes before "L1.10".
        if (!SjekkVersjonsKrav(versjon, op, fv))
            return false;
    }
    return true;
}

void SkrivMakrolinjeTilLogg(const MakroLinje& l)
{
    std::u16string t = u"Makro:  " + std::u16string(static_cast<size_t>(std::max(0, l.nivaa)), u'.') + l.ord;
    if (!l.argument.empty())
        t += u" " + MaskerMakroverdi(l.ord, l.argument);
    HL_SkrivLogg(plat::toUtf8(t) + "\n");
}

bool ErMakrotraad()
{
    return t_makrohandler;
}

int32_t MakroJobbFlagg()
{
    if (!t_makrohandler)
        return 0;
    g_jobbLagt = true;
    return 1;
}

namespace {

struct KjoreForesporsel {
    std::vector<std::u16string> stier;
    VinduId eier = kIngenVindu;
};

// Whether the running macro has stopped on an error of its own, and
// whether a user was shown that.
std::atomic<bool> g_rapportert{false};
std::atomic<bool> g_rapportVist{false};

void rapport(std::u16string_view tekst, bool crlf = false)
{
    HL_SkrivLogg(plat::toUtf8(tekst) + (crlf ? "\r\n" : "\n"));
    // A macro of the command line fails as a batch does: the exit code says
    // so. Where the windows are seen, its stop is told in a box as a menu
    // macro's is, and the program stays for the user who saw it; where they
    // are not, the log holds it.
    if (IngenKanSvare()) {
        MerkUbetjentFeil();
        if (VinduerSees())
            SettMakroUbetjent(false);
    }
    if (!IngenKanSvare()) {
        g_rapportVist = true;
        plat::notify({plat::NotifyKind::Error, kTittel, tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
    }
    g_rapportert = true;
    SettMakroStopp(true);
}

// Whether one of the lines from the first on is the exit command.
bool harAvslutning(const std::vector<MakroLinje>& linjer, size_t fra)
{
    const Kommandoregister& reg = HentKommandoregister();
    const uint32_t avslutt = FinnKommandoId(reg, u"Fil/Avslutt");
    for (size_t k = fra; k < linjer.size(); ++k)
        if (linjer[k].nivaa == 1 && FinnKommandoId(reg, linjer[k].ord) == avslutt)
            return true;
    return false;
}

void pause(const std::u16string& arg)
{
    std::u16string sek = arg, tekst;
    const size_t b = arg.find(u' ');
    if (b != std::u16string::npos) {
        sek = arg.substr(0, b);
        tekst = trim(arg.substr(b + 1));
    }
    if (!sek.empty() && sek.front() != u'-') {
        int32_t n = 0;
        const std::string tall = plat::toUtf8(sek);
        std::from_chars(tall.data(), tall.data() + tall.size(), n);
        // A 16-bit count of hundredths: at most 327 seconds.
        n = std::clamp<int32_t>(n, 0, 327);
        // The pane's text goes back when the pause ends (the current
        // point's read-out at the end of a project), unless another took
        // its place meanwhile.
        const HL_STATUSFELT for_ = HL_HentStatusfelt(2);
        const std::u16string pausetekst =
            (b == std::u16string::npos ? UT_Fmt(u"Makrokjøring har tatt pause i %d sekunder...", n) : tekst)
                .substr(0, HL_STATUSTEKST_MAKS);
        HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, pausetekst, 2);
        // A stop (the program's exit among others) ends the pause too.
        const auto slutt = std::chrono::steady_clock::now() + std::chrono::seconds(n);
        while (!MakroStoppet() && std::chrono::steady_clock::now() < slutt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (HL_HentStatusfelt(2).tekst == pausetekst)
            HL_StatusTekst(for_.bakgrunn, for_.tekstfarge, for_.tekst, 2);
        return;
    }
    plat::notify({plat::NotifyKind::Info, kTittel,
                  tekst.empty() ? std::u16string(u"Makrokjøring venter.\r\nTrykk OK for å forsette...") : tekst,
                  plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// Runs the user's own command line (that is the word's job) and waits for
// it; a stop of the macro (the program's end among others) ends the child.
// The exit code; -1 when it crashed or was stopped, -2 when it never ran.
int kjorSystemkommando(const std::u16string& linje)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromStdU16String(linje)});
    if (!p.waitForStarted(-1))
        return -2;
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100)) {
        if (MakroStoppet()) {
            p.terminate();
            if (!p.waitForFinished(2000)) {
                p.kill();
                p.waitForFinished(2000);
            }
            return -1;
        }
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void makroTraad(KjoreForesporsel f)
{
    SettMakroStopp(false);
    g_rapportert = false;
    g_rapportVist = false;
    SettMakroMedDialoger(false);
    HL_NullstillHoyesteNivaa();
    bool loggLinjer = true;
    const VinduId kart = HentKartvinduHandle();
    HentKovlaUi().PostMelding(kart, kmsg::WM_USER + 10, 12145, 0);
    NullstillMakroSignal();

    std::vector<MakroLinje> linjer;
    bool feil = false;
    bool harProsjekt = false;
    bool tegnPaaNytt = false;
    // Unattended, a macro stopped by an error still ends the program when
    // it was to end it.
    bool avslutt = false;
    for (const auto& sti : f.stier) {
        cMakrofil fil;
        if (!fil.Aapne(sti)) {
            HL_ModulMelding(u"KOVLA", 19, u"(TestMakroKovlaVersjon)", sti);
            feil = true;
            break;
        }
        HL_SkrivLogg(plat::toUtf8(u"Startet makro: \"" + fil.Sti() + u"\" " + MakroTidNaa()) + "\n");
        MakroLinje l;
        bool ok = true;
        // A project (also the previous base) is read and run by opening it:
        // it may hold only what the project writer writes. User macros keep
        // every word.
        const bool prosjekt = UT_SammenlignI(UT_FraPath(UT_TilPath(fil.Sti()).extension()), u".pro") == 0;
        harProsjekt = harProsjekt || prosjekt;
        while (fil.LesMakrolinje(l, true, ok)) {
            if (prosjekt && !ProsjektlinjeTillatt(l.nivaa, l.ord)) {
                rapport(UT_Fmt(u"Prosjektfilen \"%s\" inneholder \"%s\", som en prosjektfil ikke kan utføre.\r\n\r\n"
                               u"Prosjektet åpnes ikke!",
                               fil.Sti(), std::u16string(static_cast<size_t>(std::max(0, l.nivaa)), u'.') + l.ord),
                        true);
                ok = false;
                break;
            }
            linjer.push_back(l);
        }
        if (!ok) {
            feil = true;
            break;
        }
    }

    if (!feil) {
        SettMakroKommandoId(0);
        const Kommandoregister& reg = HentKommandoregister();
        std::optional<cLagoppsettKopi> lagoppsett;
        if (harProsjekt)
            lagoppsett.emplace(HentLagAdmin());
        size_t i = 0;
        // The line that ran last: a failed exit asked for the exit too.
        size_t sist = 0;
        for (; i < linjer.size() && !MakroStoppet() && HL_HoyesteNivaa() < 3; ++i) {
            sist = i;
            const MakroLinje& l = linjer[i];
            if (loggLinjer)
                SkrivMakrolinjeTilLogg(l);
            if (l.nivaa == 0) {
                if (UT_SammenlignI(l.ord, u"UTFØR") == 0)
                    SettMakroMedDialoger(false);
                else if (UT_SammenlignI(l.ord, u"INPUT") == 0)
                    SettMakroMedDialoger(true);
                else if (UT_SammenlignI(l.ord, u"PAUSE") == 0)
                    pause(l.argument);
                else if (UT_SammenlignI(l.ord, u"SYSTEM") == 0) {
                    const int kode = kjorSystemkommando(l.argument);
                    if (kode != 0)
                        rapport(UT_Fmt(u"Feil ved forsøk på å utføre SYSTEM-kommando: \n\"%s\"\r\n\r\nMakro avbrytes!",
                                       MaskerMakroverdi(l.ord, l.argument)),
                                true);
                } else if (UT_SammenlignI(l.ord, u"LOGG") == 0)
                    loggLinjer = UT_SammenlignI(l.argument, u"AV") != 0;
                else if (UT_SammenlignI(l.ord, u"SKRIV") == 0)
                    HL_SkrivLogg(plat::toUtf8(l.argument) + "\r\n");
                continue;
            }
            const uint32_t id = FinnKommandoId(reg, l.ord);
            SettMakroKommandoId(id);
            if (id == 0 || l.nivaa != 1) {
                rapport(UT_Fmt(u"Kommando \"%s\" i makrofil kan ikke tolkes!\r\n\r\nMakro avbrytes!", l.ord));
                break;
            }
            if (!l.argument.empty()) {
                rapport(UT_Fmt(u"Parameter \"%s\" kan ikke angis på samme linje som kommando \"%s\"\r\n\r\nMakro "
                               u"avbrytes!",
                               l.argument, l.ord));
                break;
            }
            {
                std::vector<MakroParameter> param;
                while (i + 1 < linjer.size() && linjer[i + 1].nivaa >= 2) {
                    ++i;
                    param.push_back({linjer[i].ord, linjer[i].argument, linjer[i].nivaa});
                    if (loggLinjer)
                        SkrivMakrolinjeTilLogg(linjer[i]);
                }
                SettMakroParametere(std::move(param));
            }
            if (!KanBrukesIMakro(id)) {
                rapport(UT_Fmt(u"Kommando \"%s\" kan ikke kjøres i makro!\r\n\r\nMakro avbrytes!", l.ord));
                break;
            }
            SettTillattMakroKommandoId(id);
            const int32_t w = KommandoTilgjengelig(id, true, true);
            SettTillattMakroKommandoId(0);
            if (w != 0) {
                if (HentKommandoSkip(reg, l.ord) == 0) {
                    rapport(UT_Fmt(u"Kommando \"%s\" kan ikke utføres nå! Feilkode %d\r\n\r\nMakro avbrytes!", l.ord,
                                   w));
                    break;
                }
                continue;
            }
            const KommandoFunk funk = FinnKommandoFunksjon(reg, id);
            if (!funk) {
                rapport(UT_Fmt(u"Kommando \"%s\" er ikke med i denne utgaven.\r\n\r\nMakro avbrytes!", l.ord));
                break;
            }
            NyMakroKommando();
            NullstillMakroSignal();
            g_jobbLagt = false;
            // The handler runs on the UI thread, as a click runs it: every
            // dialog, box and question it makes is the UI thread's own.
            const bool kjort = plat::qt::runOnUiThread([&] {
                struct Vakt {
                    explicit Vakt(uint32_t i)
                    {
                        t_makrohandler = true;
                        SettTillattMakroKommandoId(i);
                    }
                    ~Vakt()
                    {
                        SettTillattMakroKommandoId(0);
                        t_makrohandler = false;
                    }
                } vakt(id);
                funk();
            });
            // The program has begun to end: no command runs any more.
            if (!kjort) {
                SettMakroStopp(true);
                break;
            }
            // A handler that queued no work of the macro has ended already.
            if (!g_jobbLagt)
                SignalerMakro();
            VentPaaMakroSignal();
        }
        if (HL_HoyesteNivaa() >= 3)
            rapport(u"Makro avbrutt på grunn av feil i utført kommando, se loggfil!");
        avslutt = g_rapportert && !g_rapportVist && IngenKanSvare() && harAvslutning(linjer, sist);
        // A project that did not run to its end leaves the layers as it
        // found them, drawn.
        if (lagoppsett && (i < linjer.size() || MakroStoppet())) {
            lagoppsett->GiTilbake();
            tegnPaaNytt = true;
        }
    }

    const std::u16string navn = makronavn(f.stier);
    HentKovlaUi().PostMelding(kart, kmsg::WM_USER + 10, 0, 0);
    SettMakroKommandoId(0);
    SettMakroKjorer(false);
    SettMakroUbetjent(false);
    settKjorendeMakro({});
    // Once the log says so the macro no longer runs: a signal then cuts
    // nothing of it.
    HL_SkrivLogg(plat::toUtf8(u"Avsluttet makro: \"" + navn + u"\" " + MakroTidNaa()) + "\r\n");
    if (avslutt) {
        HL_SkrivLoggLinje(u"Makroen skulle avslutte programmet: det avsluttes.");
        // Nobody answers the exit either.
        SettIngenSvarer(true);
        plat::qt::postToUiThread([] {
            if (CMainFrame* ramme = KovlaApp().Hovedvindu())
                ramme->StartAvslutning(false);
        });
    } else if (tegnPaaNytt) {
        plat::qt::postToUiThread([] { KjorKommando(kKommandoTegnNytt); });
    }
}

} // namespace

bool OpenMakro(std::vector<std::u16string> stier, VinduId eier, bool ubetjent)
{
    for (auto& s : stier) {
        if (s.empty())
            return false;
        // A name in another letter case is the macro that is there.
        s = UT_FinnUansettStorrelse(medEndelse(s));
        if (MakroKjorer()) {
            HentKovlaUi().Pip(PipType::Advarsel);
            return false;
        }
        if (!TestMakroKovlaVersjon(s, MakroVersjon())) {
            HL_ModulMelding(u"KOVLA", 35, u"(OpenMakro)", s);
            return false;
        }
    }
    if (stier.empty())
        return false;
    VentPaaMakro(false);
    settKjorendeMakro(makronavn(stier));
    SettMakroUbetjent(ubetjent);
    SettMakroKjorer(true);
    try {
        g_traad = std::thread(makroTraad, KjoreForesporsel{std::move(stier), eier});
    } catch (const std::system_error&) {
        SettMakroKjorer(false);
        SettMakroUbetjent(false);
        settKjorendeMakro({});
        HL_ModulMelding(u"KOVLA", 21, u"(OpenMakro)", u"");
        return false;
    }
    return true;
}

void StartMakrofil(std::u16string_view sti, VinduId eier)
{
    if (sti.empty())
        return;
    if (MakroKjorer()) {
        HentKovlaUi().Pip(PipType::Advarsel);
        return;
    }
    OpenMakro({std::u16string(sti)}, eier);
}

std::u16string KjorendeMakro()
{
    std::lock_guard lock(g_navnLaas);
    return g_navn;
}

void VentPaaMakro(bool stopp)
{
    if (stopp && MakroKjorer()) {
        SettMakroStopp(true);
        SignalerMakro();
    }
    if (!g_traad.joinable() || g_traad.get_id() == std::this_thread::get_id())
        return;
    // The player may be asking the UI thread to run a handler: the UI
    // thread goes on with its events until the player has ended.
    if (QCoreApplication::instance() && plat::qt::isUiThread())
        while (MakroKjorer()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    g_traad.join();
}

std::u16string MakroVersjon()
{
    return HentVersjon();
}

bool SkrivMakroTekst(CStdioFileEx& fil)
{
    bool ok = true;
    fil.SettKodeside(CStdioFileEx::kUtf8);
    std::u16string v = HentVersjon();
    std::erase(v, u'\u00DF');
    v = v.substr(0, v.find(u' '));
    ok = fil.WriteString(u"KovlaVersjon >= " + v + u"\r\n\r\n") && ok;
    ok = fil.WriteString(u"UTFØR\r\n") && ok;
    for (const auto& linje : HentMakroLinjer()) {
        std::u16string l = linje;
        while (!l.empty() && (l.back() == u' ' || l.back() == u'\t' || l.back() == u'\r' || l.back() == u'\n'))
            l.pop_back();
        ok = fil.WriteString(l + u"\r\n") && ok;
    }
    TomMakroLinjer();
    ok = fil.WriteString(u"\r\nPAUSE 3 \"FERDIG!\"") && ok;
    return ok;
}
