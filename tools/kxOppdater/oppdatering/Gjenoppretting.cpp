#include "Gjenoppretting.h"

#include <system_error>

#include "Arkiv.h"
#include "Felles.h"
#include "PakkeListe.h"
#include "Stier.h"

namespace fs = std::filesystem;
using namespace oppdatering;

namespace {

// The backup archive of a package: named after the package, or, as update
// runs name them, after its folder ("Hoved.zip" for the main package).
fs::path backupArkiv(const fs::path& backupKatalog, const PakkeInfo& p) {
    const fs::path etterNavn = backupKatalog / tilSti(p.navn + u".zip");
    if (finnes(etterNavn))
        return etterNavn;
    const fs::path etterKatalog =
        backupKatalog / tilSti((ErHovedpakke(p.navn) ? std::u16string(u"Hoved") : p.katalog) + u".zip");
    return finnes(etterKatalog) ? etterKatalog : fs::path{};
}

} // namespace

bool FinnesBackup(const fs::path& oppdatererSti) {
    std::error_code ec;
    for (fs::directory_iterator it(oppdatererSti.parent_path(), ec), slutt; !ec && it != slutt;
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec) && ErBackupNavn(it->path().filename().string()))
            return true;
    }
    return false;
}

bool KontrollerPakkeliste(const fs::path& listeFil, bool merke) {
    PakkeListe liste;
    if (!liste.Les(listeFil))
        return false;
    bool resultat = true;
    for (const PakkeInfo& p : liste.pakker) {
        if (p.merket != merke || ErOppdateringspakke(p.navn))
            continue;
        if (!merke && backupArkiv(listeFil.parent_path(), p).empty())
            resultat = false;
    }
    return resultat;
}

bool KontrollerBackup(const fs::path& backupKatalog) {
    const fs::path lokal = backupKatalog / "pakkeListeLokal.json";
    const fs::path server = backupKatalog / "pakkeListeServer.json";
    if (!finnes(lokal) || !finnes(server))
        return false;
    const bool a = KontrollerPakkeliste(lokal, false);
    const bool b = KontrollerPakkeliste(server, true);
    return a && b && !finnes(backupKatalog / "Oppdatering.tmp");
}

cGjenoppretting::cGjenoppretting(fs::path programKatalog, std::vector<std::string> backupNavn, Fremdrift* vindu)
    : cOppdateringBase(std::move(programKatalog), vindu), backupNavn_(std::move(backupNavn)) {}

cGjenoppretting::~cGjenoppretting() = default;

bool cGjenoppretting::KontrollerBackuper() const {
    bool ok = true;
    for (const std::string& navn : backupNavn_)
        ok = KontrollerBackup(programKatalog_ / "Oppdatering" / navn) && ok;
    return ok;
}

bool cGjenoppretting::Gjenopprett() {
    int indeks = vindu_ ? vindu_->AntallLinjer() - 1 : -1;
    bool resultat = true;
    for (const std::string& navn : backupNavn_) {
        fs::path mappe = programKatalog_ / "Oppdatering" / navn;
        if (!ErKatalogSti(mappe, true))
            return false;
        if (!GjenopprettBackup(mappe))
            resultat = false;
        // A backup that could not be put back in full stays, and so does its line.
        if (!finnes(mappe) && vindu_)
            vindu_->FjernLinje(indeks);
        --indeks;
    }
    return resultat;
}

bool cGjenoppretting::GjenopprettBackup(const fs::path& backupKatalog) {
    const bool a = GjenopprettPakker(backupKatalog / "pakkeListeLokal.json", false);
    const bool b = GjenopprettPakker(backupKatalog / "pakkeListeServer.json", true);
    const bool c = FjernNyePakker(backupKatalog);
    std::error_code ec;
    const bool d = kopierAtomisk(backupKatalog / "pakkeListeLokal.json",
                                 programKatalog_ / "Oppdatering" / "Versjon.json", true, ec);
    if (!(a && b && c && d)) {
        // The backup is all that is left of what failed: keep it.
        Melding(u"Gjenoppretting feilet - backup-katalogen beholdes, " + fraSti(backupKatalog));
        return false;
    }
    fs::remove_all(backupKatalog, ec);
    if (ec) {
        Melding(u"Sletting av backupkatalog - feilet");
        return false;
    }
    return true;
}

bool cGjenoppretting::GjenopprettPakker(const fs::path& listeFil, bool merke) {
    PakkeListe liste;
    if (!liste.Les(listeFil))
        return false;
    bool resultat = true;
    for (const PakkeInfo& p : liste.pakker) {
        if (p.merket != merke || ErOppdateringspakke(p.navn))
            continue;
        const fs::path arkiv = backupArkiv(listeFil.parent_path(), p);
        if (arkiv.empty()) {
            if (!merke) {
                resultat = false;
                continue;
            }
            // A package that the update brought in new: there was nothing before it.
            resultat = SlettPakkeFiler(p) && resultat;
            continue;
        }
        // Unpacked and checked before the files in place are removed, so that
        // a broken backup takes nothing away.
        Utpakking utpakking(programKatalog_ / "Oppdatering");
        std::string feil;
        if (!utpakking.Forbered(Arkivprogram(), arkiv, true, feil)) {
            Melding(u"Utpakking av " + fraSti(arkiv.filename()) + u" - feilet (" + tilU16(feil) + u")");
            resultat = false;
            continue;
        }
        const bool slettet = SlettPakkeFiler(p);
        if (!utpakking.Fullfor(ErHovedpakke(p.navn) ? programKatalog_ : PakkeKatalog(p), feil)) {
            Melding(u"Utpakking av " + fraSti(arkiv.filename()) + u" - feilet (" + tilU16(feil) + u")");
            resultat = false;
            continue;
        }
        resultat = slettet && resultat;
    }
    return resultat;
}

bool cGjenoppretting::FjernNyePakker(const fs::path& backupKatalog) {
    PakkeListe lokal, server;
    if (!lokal.Les(backupKatalog / "pakkeListeLokal.json") || !server.Les(backupKatalog / "pakkeListeServer.json") ||
        lokal.pakker.empty())
        return true;
    for (const PakkeInfo& s : server.pakker) {
        if (ErOppdateringspakke(s.navn))
            continue;  // the updater's own folder is the editor's to change
        bool kjent = false;
        for (const PakkeInfo& l : lokal.pakker)
            kjent = kjent || l.navn == s.navn;
        if (!kjent && !SlettPakkeFiler(s))
            return false;
    }
    return true;
}

void Gjenoppretting_trd(std::unique_ptr<cGjenoppretting> gjenoppretting) {
    try {
        gjenoppretting->Gjenopprett();
    } catch (const std::exception& e) {
        gjenoppretting->Melding(u"Feil: " + tilU16(e.what()));
    }
    if (Fremdrift* f = gjenoppretting->VinduHandle())
        f->Ferdig(0);
}
