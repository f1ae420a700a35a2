#include "KovlaOppdatering.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "AppVerktoy.h"
#include "Bytte.h"
#include "CWebClient.h"
#include "Gjenoppretting.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "KovlaVersjonDialoger.h"
#include "UiThread.h"
#include "Notify.h"
#include "PakkeListe.h"
#include "Stier.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "WebTekst.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kOppdateringTittel[] = u"Versjonsoppdatering";

std::mutex g_traadLaas;
// Never destroyed, as the macro player's thread: exit() must not meet it
// still joinable.
std::thread& g_oppdateringTraad = *new std::thread;

void feilboks(std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// The update web site's list against the installed one.
void versjonKontrollTraad(std::u16string lagringstid)
{
    const std::u16string url = HentOppdateringsUrl();
    PakkeListe server;
    if (!url.empty() && HentVersjonsfil(url + u"/Versjon.json", server, false)) {
        PakkeListe lokal;
        std::error_code ec;
        if (fs::exists(LokalVersjonsfil(), ec))
            lokal.Les(LokalVersjonsfil());
        if (!server.ErLik(lokal)) {
            HL_ModulMelding(u"KOVLA", 46, u"VersjonKontroll_trd", u"ZOZO-Skimra");
            HL_StatusFeil(u"OBS! Ny versjon av ZOZO-Skimra er tilgjengelig; Kjør Hjelp/Versjonskontroll", false);
        }
    }
    SlettGamleBackuper(UT_TilPath(HentProgramkatalog()), lagringstid, std::chrono::system_clock::now());
}

} // namespace

void InstallerOppdateringsmeldinger()
{
    SettJsonFeilmelder(
        [](std::u16string_view tekst) { HL_ModulMelding(u"KOVLA", 948, u"(VisJsonParseFeilmelding)", tekst); });
}

OppstartEtterOppdatering FullforAvbruttOppdatering(const fs::path& programkatalog)
{
    std::string hva;
    switch (oppdatering::SpillAvbruttBytte(programkatalog, hva)) {
    case oppdatering::Avbrutt::Ingen:
        // What a run killed while it prepared left (its private folder) goes,
        // as at the updater's start.
        oppdatering::FjernGamlePrivatmapper(programkatalog);
        return OppstartEtterOppdatering::Videre;
    case oppdatering::Avbrutt::Fullfort:
    case oppdatering::Avbrutt::Tilbakestilt:
        // The log is not open yet.
        std::fputs(("Kovla: " + hva + "\n").c_str(), stderr);
        return OppstartEtterOppdatering::StartPaaNytt;
    case oppdatering::Avbrutt::Opptatt:
        feilboks(u"Programmet oppdateres nå.\nStart det igjen når oppdateringen er ferdig.");
        return OppstartEtterOppdatering::Avslutt;
    case oppdatering::Avbrutt::Feilet:
        break;
    }
    feilboks(u"En oppdatering som ble avbrutt, kunne verken fullføres eller tilbakestilles:\n\n" + plat::fromUtf8(hva) +
             u"\n\nDet prøves igjen ved neste oppstart.");
    return OppstartEtterOppdatering::Avslutt;
}

fs::path LokalVersjonsfil()
{
    return UT_TilPath(HentProgramkatalog()) / "Oppdatering" / "Versjon.json";
}

std::u16string LesLokalVersjonstekst(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    if (!inn)
        return {};
    const std::string json((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    PakkeListe liste;
    std::string feil;
    if (!liste.LesTekst(json, feil))
        return {};
    return liste.timestamp;
}

bool HentVersjonsfil(std::u16string_view adresse, PakkeListe& liste, bool rapport)
{
    CWebClient klient;
    klient.SettTidsgrense(2.0);
    if (rapport) {
        klient.SettMeldingsfunk([](int32_t nr, std::u16string_view etikett, std::u16string_view melding) {
            HL_Melding(nr, etikett, melding);
        });
        klient.SettRapporter(true);
    } else {
        klient.SettRapporter(false);
    }
    std::unique_ptr<WebResultat> resultat;
    const bool ok = klient.HentDataTilMinne(u"Versjonsoppdatering", u"Versjonsfil", adresse, resultat, true);
    bool lest = false;
    if (ok && resultat && resultat->httpStatus / 100 == 2)
        lest = LesPakkelisteTekst(plat::fromUtf8(resultat->svar), liste);
    SlettWebResultat(resultat);
    return lest;
}

bool LesPakkelisteTekst(std::u16string_view tekst, PakkeListe& liste)
{
    std::string feil;
    if (liste.LesTekst(plat::toUtf8(tekst), feil))
        return true;
    VisJsonParseFeilmelding(kOppdateringTittel, feil);
    return false;
}

void MerkEndredePakker(PakkeListe& server, PakkeListe& lokal)
{
    for (auto& p : server.pakker)
        p.merket = false;
    for (auto& p : lokal.pakker)
        p.merket = false;
    for (auto& s : server.pakker) {
        const auto l = std::find_if(lokal.pakker.begin(), lokal.pakker.end(),
                                    [&](const PakkeInfo& p) { return p.navn == s.navn; });
        if (l == lokal.pakker.end()) {
            s.merket = true;
            continue;
        }
        l->merket = true;
        s.merket = l->sjekksum != s.sjekksum;
    }
}

int SlettGamleBackuper(const fs::path& programkatalog, std::u16string_view lagringstid,
                       std::chrono::system_clock::time_point naa)
{
    int64_t maaneder = 0;
    for (char16_t c : lagringstid) {
        if (c < u'0' || c > u'9')
            break;
        maaneder = std::min<int64_t>(maaneder * 10 + (c - u'0'), 100000);
    }
    const int64_t grense = maaneder * 2592000;
    const std::time_t naaT = std::chrono::system_clock::to_time_t(naa);
    int slettet = 0;
    std::error_code ec;
    fs::directory_iterator it(programkatalog / "Oppdatering", ec);
    if (ec)
        return 0;
    for (const auto& e : it) {
        std::error_code ec2;
        if (!e.is_directory(ec2))
            continue;
        const std::string navn = e.path().stem().string();
        if (navn.size() != 22 || navn.rfind("$$Backup", 0) != 0)
            continue;
        const std::string t = navn.substr(8);
        if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::tm tm{};
        tm.tm_year = std::stoi(t.substr(0, 4)) - 1900;
        tm.tm_mon = std::stoi(t.substr(4, 2)) - 1;
        tm.tm_mday = std::stoi(t.substr(6, 2));
        tm.tm_hour = std::stoi(t.substr(8, 2));
        tm.tm_min = std::stoi(t.substr(10, 2));
        tm.tm_sec = std::stoi(t.substr(12, 2));
        tm.tm_isdst = -1;
        if (tm.tm_year < 70 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 ||
            tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 59)
            continue;
        const std::time_t da = std::mktime(&tm);
        if (da == static_cast<std::time_t>(-1))
            continue;
        if (static_cast<int64_t>(naaT) - static_cast<int64_t>(da) > grense) {
            SlettMappe(UT_FraPath(e.path()));
            if (!fs::exists(e.path(), ec2))
                ++slettet;
        }
    }
    return slettet;
}

void VersjonKontroll(std::u16string lagringstid)
{
    std::lock_guard lock(g_traadLaas);
    if (g_oppdateringTraad.joinable())
        return;
    try {
        g_oppdateringTraad = std::thread(versjonKontrollTraad, std::move(lagringstid));
    } catch (const std::system_error& e) {
        HL_ModulMelding(u"KOVLA", 21, u"(VersjonKontroll)", plat::fromUtf8(e.what()));
    }
}

void VentPaaVersjonskontroll()
{
    std::lock_guard lock(g_traadLaas);
    if (g_oppdateringTraad.joinable())
        g_oppdateringTraad.join();
}

std::u16string HentOppdateringsmappe()
{
    std::u16string katalog;
    HL_HentBrukerKatalog(katalog);
    return UT_FraPath(UT_TilPath(katalog) / "Oppdatering");
}

void SlettMappe(std::u16string_view sti)
{
    const fs::path p = UT_TilPath(sti);
    std::error_code ec;
    if (!fs::exists(p, ec)) {
        if (!ec || ec == std::errc::no_such_file_or_directory)
            return;
    }
    for (int forsok = 0; forsok < 10; ++forsok) {
        ec.clear();
        fs::remove_all(p, ec);
        if (!ec)
            return;
        if (ec != std::errc::device_or_resource_busy && ec != std::errc::directory_not_empty)
            break;
    }
    HL_ModulMelding(u"GAVLO", 46, u"(Slett oppdateringspakker)",
                    UT_Fmt(u"\"%s\" \n%s", std::u16string(sti), plat::fromUtf8(ec.message())));
}

bool LagBackupKatalognavn(std::u16string_view editorkatalog, std::u16string& ut)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &tm))
        return false;
    ut = std::u16string(editorkatalog) + u"Oppdatering/$$Backup" +
         UT_Fmt(u"%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
    // The updater refuses a backup folder its own check does not take, so
    // the editor asks the same check before it offers the name.
    fs::path sti = UT_TilPath(ut);
    return ErKatalogSti(sti, false);
}

void VersjonskontrollJobb()
{
    const VinduId kart = HentKartvinduHandle();
    HentKovlaUi().PostMelding(kart, kmsg::WM_USER + 10, 32514, 0);
    struct Tilbake {
        VinduId kart;
        ~Tilbake() { HentKovlaUi().PostMelding(kart, kmsg::WM_USER + 10, 0, 0); }
    } tilbake{kart};

    std::map<std::u16string, int32_t> program;
    UT_KjorendeProgram(HentProgramkatalog(), program, true);
    if (!program.empty()) {
        std::u16string t = u"Du må avslutte følgende andre program før du kan kjøre versjonsoppdatering!\n";
        for (const auto& [sti, antall] : program)
            t += UT_Fmt(u"\n- %s (%d)", sti, antall);
        feilboks(t + u"\n\nAvbryter oppdateringen!");
        return;
    }
    PakkeListe server;
    const std::u16string url = HentOppdateringsUrl();
    if (url.empty() || !HentVersjonsfil(url + u"/Versjon.json", server, true)) {
        feilboks(u"Feil ved henting av versjonsinformasjon fra server!");
        return;
    }
    PakkeListe lokal;
    std::error_code ec;
    if (!fs::exists(LokalVersjonsfil(), ec) || !lokal.Les(LokalVersjonsfil())) {
        feilboks(u"Lokal versjonsinformasjon kunne ikke leses,\nalle pakker oppdateres.");
        lokal = PakkeListe{};
    }
    MerkEndredePakker(server, lokal);
    const std::u16string mappe = HentOppdateringsmappe();
    SlettMappe(mappe);
    fs::create_directories(UT_TilPath(mappe), ec);
    if (!lokal.Skriv(UT_TilPath(mappe) / "pakkeListeLokal.json") ||
        !server.Skriv(UT_TilPath(mappe) / "pakkeListeServer.json")) {
        feilboks(u"Feil ved lagring av midlertidig oppdateringsinformasjon.\nAvbryter oppdatering!");
        return;
    }
    plat::qt::runModal([] {
        dlgHjelpVersjonStart d(HentOppsett(), HentVersjonStier(), KovlaApp().Hovedvindu());
        return plat::qt::execDialog(d);
    });
}

void StartTilbakehentingJobb()
{
    const fs::path oppdaterer = OppdatererProgram(UT_TilPath(HentProgramkatalog()));
    // The program closes for the updater only when there is something to
    // get back; the updater's own answer would come after it had gone.
    if (!FinnesBackup(oppdaterer)) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Det ble ikke funnet noen backup",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    if (UT_KjorProgram({UT_FraPath(oppdaterer)}, 0, 1) != 0)
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 12, 0, 0);
    else
        feilboks(u"Programmet for Tilbakehenting kunne ikke startes");
}
