/*
 * Turns the command line into one run of the updater and its exit code, 0 or 1. Three arguments
 * install packages, none restores a backup, and a single option is answered as text. Both working
 * modes first settle a swap that was cut short, then check the program folder and the write
 * access, and only then open their dialog. TerminalSvar must be asked before TerminalFeil, which
 * counts a lone --help as a wrong number of arguments. The list from KjorendeProgram is what
 * decides whether a restore may begin.
 */
#include "CkxOppdaterApp.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "Bytte.h"
#include "CkxGjenopprettDlg.h"
#include "CkxOppdaterDlg.h"
#include "CkxVentDlg.h"
#include "Felles.h"
#include "Gjenoppretting.h"
#include "Notify.h"
#include "PakkeListe.h"
#include "Process.h"
#include "Stier.h"
#include "UiThread.h"

namespace fs = std::filesystem;

namespace {

void advarselCkxOppdaterApp(std::u16string_view tekst) { plat::notify({plat::NotifyKind::Warning, u"kxOppdater", tekst}); }

// Compares whole path elements, not characters: under /opt/kx, /opt/kx/bin/a becomes "bin/a" and
// counts as inside, while /opt/kx2/a becomes "../kx2/a" and does not. The root itself gives "."
// and is not inside. The comparison is by text alone, so links must be resolved by the caller.
bool innenfor(const fs::path& rot, const fs::path& p) {
    const fs::path rel = p.lexically_relative(rot);
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

// Arguments as the editor quotes them.
fs::path utenAnforsel(const std::string& a) {
    std::string s = a;
    // The two ends are stripped independently, so an unpaired quote goes too. Quotes inside the
    // path stay, and a string of nothing but quotes becomes an empty path.
    while (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '"')
        s.pop_back();
    return s;
}

} // namespace

// Gives each running executable below the folder once, with its number of processes. The callers
// pass their own process id as utenomProsess, so that the updater does not count itself as a
// program to be closed.
std::vector<std::pair<fs::path, int>> KjorendeProgram(const fs::path& programKatalog, int32_t utenomProsess) {
    std::error_code ec;
    // innenfor follows no links, so a root reached through one is resolved here. If that fails,
    // the path is only tidied by text.
    fs::path rot = fs::weakly_canonical(programKatalog, ec);
    if (ec)
        rot = programKatalog.lexically_normal();
    std::map<fs::path, int> antall;
    for (const plat::RunningProcess& p : plat::runningProcesses()) {
        // A process whose executable is unknown cannot be placed in or outside the folder, and is
        // passed over.
        if (p.pid == utenomProsess || p.executable.empty())
            continue;
        if (innenfor(rot, p.executable))
            ++antall[p.executable];
    }
    // The map has sorted the paths, so the lines of the message come in a stable order.
    return {antall.begin(), antall.end()};
}

// Each line starts with its own line break, so the result can be put straight after other text:
// two processes of /opt/kx/Kovla give a break and then "- /opt/kx/Kovla (2)".
std::u16string KjorendeProgramLinjer(const std::vector<std::pair<fs::path, int>>& program) {
    std::u16string linjer;
    for (const auto& [sti, n] : program)
        linjer += u"\n- " + oppdatering::fraSti(sti) + u" (" + oppdatering::tilU16(std::to_string(n)) + u")";
    return linjer;
}

std::u16string KjorendeProgramTekst(const std::vector<std::pair<fs::path, int>>& program) {
    return u"Du må avslutte følgende andre program før du kan kjøre gjenoppretting!\n" +
           KjorendeProgramLinjer(program) + u"\n\nAvbryter gjenoppretting!";
}

// True means that the user has already been told, so the caller just stops without a message of
// its own.
bool StoppesAvKjorendeProgram(const std::vector<std::pair<fs::path, int>>& program) {
    if (program.empty())
        return false;
    plat::notify({plat::NotifyKind::Error, u"kxOppdater", KjorendeProgramTekst(program)});
    return true;
}

// Replacing files means adding and removing directory entries, which takes both write and search
// permission on the folder. A missing Oppdatering folder also gives false.
bool KanEndreProgramKatalog(const fs::path& programKatalog) {
    return ::access(programKatalog.c_str(), W_OK | X_OK) == 0 &&
           ::access((programKatalog / "Oppdatering").c_str(), W_OK | X_OK) == 0;
}

std::u16string SkrivetilgangTekst(const fs::path& programKatalog) {
    return u"Du har ikke skrivetilgang til programkatalogen " + oppdatering::fraSti(programKatalog) +
           u".\n\nOppdatering og gjenoppretting bytter ut filer der og krever skrivetilgang. Kjør "
           u"kxOppdater som en bruker som kan skrive i katalogen, eller installer programmet i din egen "
           u"mappe (scripts/install.sh installerer under ~/.local).";
}

namespace {

constexpr const char* kBruk =
    "Bruk: kxOppdater \"<programfil>\" \"<oppdateringskatalog>\" \"<backupkatalog>\"\n"
    "         installerer oppdateringspakkene i oppdateringskatalogen (Kovla starter dette)\n"
    "       kxOppdater\n"
    "         henter tilbake en tidligere versjon fra backupene i programkatalogens\n"
    "         Oppdatering-katalog\n"
    "       kxOppdater --version | --help\n"
    "Programkatalogen er katalogen over den kxOppdater ligger i; begge modusene krever\n"
    "skrivetilgang der.\n";

} // namespace

std::optional<std::string> TerminalFeil(const std::vector<std::string>& argumenter,
                                        const std::optional<std::string>& skjermfeil) {
    // The count is tested before the screen, so a mistyped call gets the usage text even where
    // there is no display.
    if (argumenter.size() != 0 && argumenter.size() != 3)
        return "kxOppdater: Feil antall parametre\n" + std::string(kBruk);
    if (skjermfeil)
        return "kxOppdater: finner ingen skjerm å vise vinduet på: " + *skjermfeil +
               ".\nStart programmet fra skrivebordet, eller kjør kxOppdater --help.\n";
    return std::nullopt;
}

// An empty result means that the arguments are no question for the terminal. An unknown single
// option ends there too, and TerminalFeil then meets it with the usage text.
std::optional<std::string> TerminalSvar(const std::vector<std::string>& argumenter, const fs::path& egenSti) {
    if (argumenter.size() != 1)
        return std::nullopt;
    if (argumenter[0] == "--help" || argumenter[0] == "-h")
        return kBruk;
    if (argumenter[0] != "--version")
        return std::nullopt;
    const fs::path programKatalog = ProgramKatalogFraOppdaterer(egenSti);
    const fs::path versjon = programKatalog / "Oppdatering" / "Versjon.json";
    std::string tekst = "kxOppdater, programkatalog " + programKatalog.string() + "\n";
    std::ifstream inn(versjon, std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    PakkeListe liste;
    std::string feil;
    // The iterators read the buffer directly and leave the stream's state alone, so inn still
    // tells here whether the file could be opened.
    if (inn && liste.LesTekst(json, feil))
        tekst += "Installert versjon: " + oppdatering::tilUtf8(liste.timestamp) + "\n";
    else
        tekst += "Installert versjon: ukjent (" + versjon.string() + " mangler eller kan ikke leses)\n";
    return tekst;
}

// An empty result lets the chosen mode go on; a number is the exit code, and the run ends with it.
std::optional<int> FullforAvbrutt(const fs::path& programKatalog) {
    std::string hva;
    switch (oppdatering::SpillAvbruttBytte(programKatalog, hva)) {
    case oppdatering::Avbrutt::Ingen:
        // What a run killed while it prepared left, goes.
        oppdatering::FjernGamlePrivatmapper(programKatalog);
        return std::nullopt;
    case oppdatering::Avbrutt::Opptatt:
        advarselCkxOppdaterApp(u"En annen oppdatering eller gjenoppretting pågår i " +
                               oppdatering::fraSti(programKatalog) + u".\n\nAvbryter!");
        return 1;
    case oppdatering::Avbrutt::Feilet:
        plat::notify({plat::NotifyKind::Error, u"kxOppdater",
                      u"En oppdatering som ble avbrutt, kunne verken fullføres eller tilbakestilles:\n\n" +
                          oppdatering::tilU16(hva) + u"\n\nDet prøves igjen ved neste oppstart."});
        return 1;
    // Finished or rolled back, the run ends here: the requested update or restore is not carried
    // out in this call.
    case oppdatering::Avbrutt::Fullfort:
    case oppdatering::Avbrutt::Tilbakestilt:
        break;
    }
    // The program is whole again, old or new: it starts as after an update.
    std::fputs(("kxOppdater: " + hva + "\n").c_str(), stderr);
    fs::path programFil;
    std::string feil;
    // FinnProgramFil fills in the path that spawn uses, so it has to stand first; if it fails,
    // nothing is started.
    if (!FinnProgramFil(programKatalog, programFil) || !plat::Process::spawn({programFil.string()}, {}, &feil)) {
        advarselCkxOppdaterApp(u"Programmet Kovla.exe/ZozoSkimra.exe kunne ikke startes");
        return 1;
    }
    return 0;
}

int KjorOppdaterer(const std::vector<std::string>& argumenter, const fs::path& egenSti,
                   std::chrono::milliseconds ventPaaAndre) {
    // A run cut short is put right first, in the folder the mode works in.
    if (argumenter.size() == 3 || argumenter.empty()) {
        fs::path katalog = argumenter.empty() ? ProgramKatalogFraOppdaterer(egenSti)
                                              : KatalogForSti(utenAnforsel(argumenter[0]));
        // A folder that fails this test is passed over silently, since the mode's own checks
        // further down give the message.
        if (ErKatalogSti(katalog, true) && fs::is_directory(katalog / "Oppdatering"))
            if (const std::optional<int> kode = FullforAvbrutt(katalog))
                return *kode;
    }
    if (argumenter.size() == 3) {
        const fs::path programFil = utenAnforsel(argumenter[0]);
        fs::path programKatalog = KatalogForSti(programFil);
        if (!ErGyldigProgramKatalog(programKatalog)) {
            advarselCkxOppdaterApp(u"Angitt Kovla-katalog ikke gyldig");
            return 1;
        }
        if (!KanEndreProgramKatalog(programKatalog)) {
            advarselCkxOppdaterApp(SkrivetilgangTekst(programKatalog));
            return 1;
        }
        fs::path oppdateringsKatalog = argumenter[1];
        if (!ErGyldigOppdateringsKatalog(oppdateringsKatalog)) {
            advarselCkxOppdaterApp(u"Angitt oppdaterings-katalog ikke gyldig");
            return 1;
        }
        CkxOppdaterDlg dlg(programFil, oppdateringsKatalog, utenAnforsel(argumenter[2]));
        // The dialog ends with OK only when the update went through and the
        // program was started again; closed after a failure, it says so.
        return plat::qt::execDialog(dlg) == plat::qt::dialog::Ok ? 0 : 1;
    }
    if (!argumenter.empty()) {
        advarselCkxOppdaterApp(u"Feil antall parametre");
        return 1;
    }

    fs::path programKatalog = ProgramKatalogFraOppdaterer(egenSti);
    if (!ErGyldigProgramKatalog(programKatalog)) {
        advarselCkxOppdaterApp(u"Angitt Kovla-katalog ikke gyldig");
        return 1;
    }
    if (!KanEndreProgramKatalog(programKatalog)) {
        advarselCkxOppdaterApp(SkrivetilgangTekst(programKatalog));
        return 1;
    }
    if (!FinnesBackup(egenSti)) {
        advarselCkxOppdaterApp(u"Det ble ikke funnet noen backup");
        return 1;
    }
    fs::path programFil;
    if (!FinnProgramFil(programKatalog, programFil)) {
        advarselCkxOppdaterApp(u"Klarte ikke å finne programsti");
        return 1;
    }
    // The editor that started the restore is on its way out: its end is
    // waited for a while, in a window that says so, before the programs
    // still running are named.
    auto kjorende = KjorendeProgram(programKatalog, plat::currentProcessId());
    // The list is moved into the window, so it must be filled again from Gjenstaar before it is
    // read below.
    if (!kjorende.empty()) {
        CkxVentDlg vent(programKatalog, std::move(kjorende), ventPaaAndre);
        plat::qt::execDialog(vent);
        // Giving up the wait ends the run before any restore, and the program is not started
        // again.
        if (vent.Avbrutt())
            return 1;
        kjorende = vent.Gjenstaar();
    }
    if (StoppesAvKjorendeProgram(kjorende))
        return 1;
    CkxGjenopprettDlg dlg(programFil);
    plat::qt::execDialog(dlg);
    // The editor was closed for the restore: it comes back, restored or not.
    std::string feil;
    // The path was found before the restore and is reused after it. A failed start gives 1 even
    // when the restore went well.
    if (!plat::Process::spawn({programFil.string()}, {}, &feil)) {
        plat::notify({plat::NotifyKind::Warning, u"kxOppdater", u"Programmet Kovla.exe/ZozoSkimra.exe kunne ikke startes"});
        return 1;
    }
    // Closing the dialog without restoring anything gives 0, as Feilet starts out false. After
    // several tries the last one that set it counts.
    return dlg.Feilet() ? 1 : 0;
}
