#include "Gjenoppretting.h"

#include <algorithm>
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

// The first package of the local list that the update removed (unmarked)
// and whose archive the backup lacks; null when none.
const PakkeInfo* utenArkiv(const PakkeListe& lokal, const fs::path& backupKatalog) {
    for (const PakkeInfo& p : lokal.pakker)
        if (!p.merket && !ErOppdateringspakke(p.navn) && backupArkiv(backupKatalog, p).empty())
            return &p;
    return nullptr;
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
    return liste.Les(listeFil) && (merke || !utenArkiv(liste, listeFil.parent_path()));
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

std::string BackupMangel(const fs::path& backupKatalog) {
    PakkeListe lokal, server;
    std::string feil;
    for (const auto& [navn, liste] :
         {std::pair{"pakkeListeLokal.json", &lokal}, std::pair{"pakkeListeServer.json", &server}}) {
        if (!finnes(backupKatalog / navn))
            return std::string("mangler ") + navn;
        // The file by its name: the folder is the backup's.
        if (!liste->LesFil(backupKatalog / navn, feil))
            return navn + feil.substr(std::min(feil.size(), (backupKatalog / navn).string().size()));
    }
    if (const PakkeInfo* p = utenArkiv(lokal, backupKatalog))
        return "mangler arkivet til pakke \"" + tilUtf8(p->navn) + "\"";
    if (finnes(backupKatalog / "Oppdatering.tmp"))
        return "oppdateringen ble aldri fullført (Oppdatering.tmp finnes)";
    return {};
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
    for (const std::string& navn : backupNavn_) {
        fs::path mappe = programKatalog_ / "Oppdatering" / navn;
        if (!ErKatalogSti(mappe, true))
            return false;
        // A backup that could not be put back stays, and so does its line;
        // the older ones are not put back over it, which would leave a mix
        // of versions.
        if (!GjenopprettBackup(mappe))
            return false;
        if (vindu_)
            vindu_->FjernLinje(indeks);
        --indeks;
    }
    return true;
}

bool cGjenoppretting::GjenopprettBackup(const fs::path& backupKatalog) {
    std::string feil;
    std::unique_ptr<Bytte> bytte;
    try {
        bytte = std::make_unique<Bytte>(programKatalog_);
    } catch (const OppdateringsFeil& e) {
        feil = e.what();
    }
    bool ok = false;
    if (bytte) {
        bytte_ = bytte.get();
        // Every part is planned whatever the others gave, so that each says
        // what is wrong with it; nothing is changed unless all are right.
        const bool a = GjenopprettPakker(backupKatalog / "pakkeListeLokal.json", false);
        const bool b = GjenopprettPakker(backupKatalog / "pakkeListeServer.json", true);
        const bool c = FjernNyePakker(backupKatalog);
        // The version file changes with the files it names.
        const fs::path mappe = bytte->NyttPrivatNavn();
        std::error_code ec;
        fs::create_directory(mappe, ec);
        const bool d = !ec && kopierAtomisk(backupKatalog / "pakkeListeLokal.json", mappe / "Versjon.json", false, ec) &&
                       bytte->Erstatt(programKatalog_ / "Oppdatering" / "Versjon.json", mappe / "Versjon.json", feil);
        bool e = true;
        if (a && b && c && d && !bytte->Fjern(backupKatalog, feil)) {
            Melding(u"Sletting av backupkatalog - feilet");
            e = false;
        }
        ok = a && b && c && d && e && bytte->Utfor(feil);
        bytte_ = nullptr;
        // The record of a switch left for the next start names what came in.
        if (bytte->Igjen())
            for (auto& u : utpakkinger_)
                u->Behold();
    }
    utpakkinger_.clear();
    if (!ok) {
        // The backup is all that is left of what failed: keep it.
        Melding(u"Gjenoppretting feilet - backup-katalogen beholdes, " + fraSti(backupKatalog));
        if (!feil.empty())
            Melding(u"(" + tilU16(feil) + u")");
    }
    return ok;
}

bool cGjenoppretting::FjernPakke(const PakkeInfo& p) {
    std::string feil;
    if (SjekkPakkeKatalog(p, feil) && PlanleggPakke(*bytte_, p, {}, feil))
        return true;
    Melding(u"Sletting av filer - feilet (" + tilU16(feil) + u")");
    return false;
}

bool cGjenoppretting::GjenopprettPakker(const fs::path& listeFil, bool merke) {
    PakkeListe liste;
    if (!bytte_ || !liste.Les(listeFil))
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
            resultat = FjernPakke(p) && resultat;
            continue;
        }
        std::string feil;
        auto utpakking = std::make_unique<Utpakking>(bytte_->Privat());
        if (!SjekkPakkeKatalog(p, feil) || !utpakking->Forbered(Arkivprogram(), arkiv, true, feil) ||
            !PlanleggPakke(*bytte_, p, utpakking->Innhold(), feil)) {
            Melding(u"Utpakking av " + fraSti(arkiv.filename()) + u" - feilet (" + tilU16(feil) + u")");
            resultat = false;
            continue;
        }
        utpakkinger_.push_back(std::move(utpakking));
    }
    return resultat;
}

bool cGjenoppretting::FjernNyePakker(const fs::path& backupKatalog) {
    PakkeListe lokal, server;
    if (!bytte_)
        return false;
    if (!lokal.Les(backupKatalog / "pakkeListeLokal.json") || !server.Les(backupKatalog / "pakkeListeServer.json") ||
        lokal.pakker.empty())
        return true;
    for (const PakkeInfo& s : server.pakker) {
        if (ErOppdateringspakke(s.navn))
            continue;  // the updater's own folder is the editor's to change
        bool kjent = false;
        for (const PakkeInfo& l : lokal.pakker)
            kjent = kjent || l.navn == s.navn;
        if (!kjent && !FjernPakke(s))
            return false;
    }
    return true;
}

void Gjenoppretting_trd(std::unique_ptr<cGjenoppretting> gjenoppretting) {
    bool ok = false;
    try {
        ok = gjenoppretting->Gjenopprett();
    } catch (const std::exception& e) {
        gjenoppretting->Melding(u"Feil: " + tilU16(e.what()));
    }
    if (Fremdrift* f = gjenoppretting->VinduHandle())
        f->Ferdig(ok ? 0 : -1);
}
