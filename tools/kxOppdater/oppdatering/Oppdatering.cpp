#include "Oppdatering.h"

#include <csignal>
#include <system_error>

#include <unistd.h>

#include "Arkiv.h"
#include "ByttSpiller.h"
#include "Felles.h"
#include "Notify.h"
#include "Process.h"
#include "Stier.h"

namespace fs = std::filesystem;
using namespace oppdatering;

namespace {

constexpr char kOppdatererFil[] = "kxOppdater";

// Whether the updater of a package starts where it lies with what the
// package brings alone (its own copies of the suite's libraries, found
// beside it): it must answer for its version, with no library path of ours.
bool kanStarte(const fs::path& program, const fs::path& logg, std::string& feil) {
    const std::string hva = "oppdateringsprogrammet i pakken kan ikke startes";
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(program, ec))) {
        feil = "pakken mangler " + program.filename().string();
        return false;
    }
    plat::SpawnOptions opt;
    opt.extraEnv = {"LD_LIBRARY_PATH=", "LD_PRELOAD="};
    opt.stdinFile = "/dev/null";
    opt.stdoutFile = logg;
    opt.stderrFile = logg;
    std::string grunn;
    auto prosess = plat::Process::spawn({program.string(), "--version"}, opt, &grunn);
    if (!prosess) {
        feil = hva + ": " + grunn;
        return false;
    }
    const std::optional<int> kode = prosess->wait(120000);
    if (!kode) {
        prosess->kill(SIGKILL);
        prosess->wait();
    }
    if (kode == 0)
        return true;
    std::string ut;
    lesFil(logg, ut, 1u << 16, ec);
    ut = ut.substr(0, ut.find('\n'));
    feil = hva + (ut.empty() ? std::string() : " (" + ut.substr(0, 300) + ")");
    return false;
}

} // namespace

fs::path ForrigeOppdatererArkiv(const fs::path& oppdateringsKatalog) {
    return oppdateringsKatalog / "Backup" / "Oppdatering.zip";
}

cOppdatering::cOppdatering(fs::path programKatalog, fs::path oppdateringsKatalog, fs::path backupKatalog,
                           Fremdrift* vindu)
    : cOppdateringBase(std::move(programKatalog), vindu),
      oppdateringsKatalog_(std::move(oppdateringsKatalog)),
      backupKatalog_(std::move(backupKatalog)) {
    if (!ErGyldigProgramKatalog(programKatalog_))
        throw OppdateringsFeil("Kovla-katalogen ugyldig");
    if (!ErGyldigOppdateringsKatalog(oppdateringsKatalog_))
        throw OppdateringsFeil("Oppdaterings-katalogen ugyldig");
    if (!ErKatalogSti(backupKatalog_, false))
        throw OppdateringsFeil("Feil på backup-katalog");
    if (!finnes(backupKatalog_)) {
        Melding(u"Oppretter backup-katalog, " + fraSti(backupKatalog_));
        // Made by the run once it has written down that it makes it (so
        // that a run that dies leaves none); here only whether it can be.
        fs::path over = backupKatalog_.parent_path();
        while (!over.empty() && !finnes(over) && over != over.root_path())
            over = over.parent_path();
        std::error_code ec;
        if (!fs::is_directory(over, ec) || ::access(over.c_str(), W_OK | X_OK) != 0) {
            Melding(u"Oppretting av backup-katalog - feilet");
            throw OppdateringsFeil("Klarte ikke å opprette backup-katalog");
        }
        backupKatalogLaget_ = true;
    }
}

cOppdatering::~cOppdatering() { SlippUtpakkinger(); }

void cOppdatering::SlippUtpakkinger() {
    if (bytte_ && bytte_->Igjen())
        for (auto& u : utpakkinger_)
            u->Behold();
    utpakkinger_.clear();
}

fs::path cOppdatering::Statusfil() const { return backupKatalog_ / tilSti(statusfilNavn_); }

bool cOppdatering::LagStatusfil() {
    Melding(u"Oppretter statusfil");
    fs::path sti = Statusfil();
    std::string feil;
    std::error_code ec;
    if (!ErFilSti(sti, false)) {
        feil = sti.string();
    } else {
        try {
            bytte_ = std::make_unique<Bytte>(programKatalog_);
        } catch (const OppdateringsFeil& e) {
            feil = e.what();
        }
    }
    // What the run makes before the switch is written down before it is
    // made, so that a run that dies leaves none of it.
    if (bytte_ && bytte_->Forbered(backupKatalog_, backupKatalogLaget_, finnes(sti) ? fs::path() : sti, feil)) {
        if (backupKatalogLaget_)
            fs::create_directories(backupKatalog_, ec);
        if (!fs::is_directory(backupKatalog_, ec)) {
            Melding(u"Oppretting av backup-katalog - feilet");
            feil = backupKatalog_.string();
        } else if (lagTomFilVarig(sti, ec)) {
            return true;
        } else {
            feil = sti.string() + ": " + ec.message();
        }
    }
    Melding(u"Oppretting av statusfil - feilet");
    if (!feil.empty())
        Melding(u"(" + tilU16(feil) + u")");
    return false;
}

bool cOppdatering::LesPakkelisteLokal() {
    Melding(u"Leser pakkeliste lokal");
    if (lokalListe_.Les(oppdateringsKatalog_ / "pakkeListeLokal.json"))
        return true;
    Melding(u"Lesing av pakkeliste lokal - feilet");
    return false;
}

bool cOppdatering::LesPakkelisteServer() {
    Melding(u"Leser pakkeliste server");
    if (serverListe_.Les(oppdateringsKatalog_ / "pakkeListeServer.json"))
        return true;
    Melding(u"Lesing av pakkeliste server - feilet");
    return false;
}

bool cOppdatering::TaBackup(const PakkeInfo& pakke) {
    const bool hoved = ErHovedpakke(pakke.navn);
    fs::path kilde = hoved ? programKatalog_ : PakkeKatalog(pakke);
    fs::path backup = backupKatalog_;
    std::string grunn;
    if (bytte_ && SjekkPakkeKatalog(pakke, grunn) && ErKatalogSti(kilde, true) && ErKatalogSti(backup, false)) {
        std::u16string katalog = hoved ? std::u16string(u"Hoved") : pakke.katalog;
        for (char16_t& c : katalog)
            if (c == u'\\')
                c = u'/';
        const fs::path arkiv = (backup / tilSti(katalog + u".zip")).lexically_normal();
        const bool rekursiv = !hoved && !ErOppdateringspakke(pakke.navn);
        // Dropped and brought again in one update: one backup.
        if (backupTatt_.count(kilde))
            return true;
        // Never added to an archive that is already there: that one belongs
        // to something else.
        if (!finnes(arkiv)) {
            const fs::path mappe = bytte_->NyttPrivatNavn();
            const fs::path laget = mappe / arkiv.filename();
            std::error_code ec;
            fs::create_directory(mappe, ec);
            if (!ec && TaSteg() == 0 && PakkArkiv(Arkivprogram(), kilde, laget, rekursiv, kFormatZip, false) &&
                bytte_->Erstatt(arkiv, laget, grunn)) {
                backupTatt_.insert(kilde);
                return true;
            }
        }
    }
    Melding(u"Backup - feilet");
    if (!grunn.empty())
        Melding(u"(" + tilU16(grunn) + u")");
    return false;
}

bool cOppdatering::FjernPakker() {
    for (const PakkeInfo& p : lokalListe_.pakker) {
        if (ErOppdateringspakke(p.navn) || p.merket)
            continue;
        Melding(formater(u"Behandler pakke, %s", {p.navn}));
        if (!TaBackup(p))
            return false;
        std::string feil;
        if (!PlanleggPakke(*bytte_, p, {}, feil)) {
            Melding(u"Sletting av filer - feilet (" + tilU16(feil) + u")");
            return false;
        }
    }
    return true;
}

bool cOppdatering::InstallerPakker() {
    if (serverListe_.pakker.empty()) {
        Melding(u"Pakkeliste server er tom - feilet");
        return false;
    }
    bool resultat = true;
    for (const PakkeInfo& p : serverListe_.pakker) {
        if (ErOppdateringspakke(p.navn) || !p.merket)
            continue;
        Melding(formater(u"Behandler pakke, %s", {p.navn}));
        const fs::path arkiv = oppdateringsKatalog_ / tilSti(p.navn + u".zip");
        std::error_code ec;
        if (!fs::is_regular_file(arkiv, ec)) {
            Melding(u"Pakken finnes ikke, " + fraSti(arkiv));
            resultat = false;
            continue;
        }
        // What the list promises is what gets installed: size and SHA-256 of
        // the archive, checked before anything is changed.
        std::string feil;
        if (!ErLovetArkiv(p, arkiv, feil) || !SjekkPakkeKatalog(p, feil)) {
            Melding(formater(u"Kontroll av pakke %s - feilet (%s)", {p.navn, tilU16(feil)}));
            resultat = false;
            continue;
        }
        auto utpakking = std::make_unique<Utpakking>(bytte_->Privat());
        if (!utpakking->Forbered(Arkivprogram(), arkiv, true, feil)) {
            Melding(formater(u"Utpakking av %s - feilet (%s)", {p.navn, tilU16(feil)}));
            resultat = false;
            continue;
        }
        // A package that is installed is backed up before it is touched; a
        // new one has nothing to back up.
        const bool hoved = ErHovedpakke(p.navn);
        const fs::path mal = hoved ? programKatalog_ : PakkeKatalog(p);
        if (fs::is_directory(fs::symlink_status(mal, ec)) && !TaBackup(p)) {
            resultat = false;
            continue;
        }
        if (!PlanleggPakke(*bytte_, p, utpakking->Innhold(), feil)) {
            Melding(formater(u"Utpakking av %s - feilet (%s)", {p.navn, tilU16(feil)}));
            resultat = false;
            continue;
        }
        utpakkinger_.push_back(std::move(utpakking));
    }
    return resultat;
}

bool cOppdatering::KopierVedBytte(const fs::path& fra, const fs::path& til, std::string& feil) {
    const fs::path mappe = bytte_->NyttPrivatNavn();
    std::error_code ec;
    fs::create_directory(mappe, ec);
    if (!ec && kopierAtomisk(fra, mappe / til.filename(), false, ec))
        return bytte_->Erstatt(til, mappe / til.filename(), feil);
    feil = ec.message();
    return false;
}

bool cOppdatering::KopierPakkelisteServer() {
    Melding(u"Kopierer pakkeliste server");
    // The version file changes with the files it names, in the switch.
    std::string feil;
    if (KopierVedBytte(oppdateringsKatalog_ / "pakkeListeServer.json", programKatalog_ / "Oppdatering" / "Versjon.json",
                       feil))
        return true;
    Melding(u"Kopiering av pakkeliste server - feilet");
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = u"Error";
    const std::u16string tekst = tilU16(feil);
    r.text = tekst;
    plat::notify(r);
    return false;
}

bool cOppdatering::KopierPakkelisterTilBackup() {
    Melding(u"Kopierer pakkelister til backup-katalog");
    bool ok = true;
    for (const auto& [navn, linje] : {std::pair{"pakkeListeLokal.json", u"Kopiering av pakkeliste lokal - feilet"},
                                      std::pair{"pakkeListeServer.json", u"Kopiering av pakkeliste server - feilet"}}) {
        // A list of another update in the backup folder is never replaced.
        const fs::path til = backupKatalog_ / navn;
        std::string feil;
        if (finnes(til) || !KopierVedBytte(oppdateringsKatalog_ / navn, til, feil)) {
            Melding(linje);
            ok = false;
        }
    }
    // The updater as it was before the editor brought it up to date.
    const fs::path forrige = ForrigeOppdatererArkiv(oppdateringsKatalog_);
    std::string feil;
    if (finnes(forrige) && !finnes(backupKatalog_ / forrige.filename()) &&
        !KopierVedBytte(forrige, backupKatalog_ / forrige.filename(), feil)) {
        Melding(u"Kopiering av backup av oppdateringsprogrammet - feilet");
        ok = false;
    }
    return ok;
}

bool cOppdatering::OppdaterOppdaterer(const PakkeInfo& pakke, std::string& feil) {
    const fs::path mappe = (programKatalog_ / "Oppdatering").lexically_normal();
    if (!ErOppdateringspakke(pakke.navn) || PakkeKatalog(pakke) != mappe) {
        feil = "ikke oppdateringsprogrammets pakke: " + tilUtf8(pakke.navn);
        return false;
    }
    const fs::path arkiv = oppdateringsKatalog_ / tilSti(pakke.navn + u".zip");
    std::error_code ec;
    if (!SjekkPakkeKatalog(pakke, feil))
        return false;
    if (!fs::is_regular_file(arkiv, ec)) {
        feil = "pakken finnes ikke: " + arkiv.string();
        return false;
    }
    if (!ErLovetArkiv(pakke, arkiv, feil)) {
        feil = "kontroll av pakke " + tilUtf8(pakke.navn) + ": " + feil;
        return false;
    }
    if (bytte_) {
        feil = "en oppdatering pågår";
        return false;
    }
    try {
        bytte_ = std::make_unique<Bytte>(programKatalog_);
    } catch (const OppdateringsFeil& e) {
        feil = e.what();
        return false;
    }
    const fs::path forrige = ForrigeOppdatererArkiv(oppdateringsKatalog_);
    bool ok = false, forrigeLaget = false;
    {
        Utpakking utpakking(bytte_->Privat());
        // The updater as it is goes with the backup of the update that follows.
        const auto pakkForrige = [&] {
            const fs::path pakket = bytte_->NyttPrivatNavn();
            fs::create_directory(pakket, ec);
            if (!ec && TaSteg() == 0 &&
                PakkArkiv(Arkivprogram(), mappe, pakket / forrige.filename(), false, kFormatZip, false)) {
                fs::create_directories(forrige.parent_path(), ec);
                if (kopierAtomisk(pakket / forrige.filename(), forrige, true, ec))
                    return true;
            }
            feil = "backup av oppdateringsprogrammet feilet" + (ec ? ": " + ec.message() : std::string());
            return false;
        };
        ok = utpakking.Forbered(Arkivprogram(), arkiv, true, feil) &&
             kanStarte(utpakking.Innhold() / kOppdatererFil, bytte_->NyttPrivatNavn(), feil) &&
             bytte_->Flett(mappe, utpakking.Innhold(), feil) && (forrigeLaget = pakkForrige()) &&
             bytte_->Utfor(feil);
        if (bytte_->Igjen())
            utpakking.Behold();
        else if (!ok && forrigeLaget)
            fs::remove(forrige, ec);
    }
    bytte_.reset();
    return ok;
}

bool cOppdatering::ByttFiler() {
    Melding(u"Bytter ut filene");
    std::string feil;
    // The backup is whole when its status file goes, the last step.
    if (bytte_->Fjern(Statusfil(), feil) && bytte_->Utfor(feil))
        return true;
    Melding(u"Utskifting av filene - feilet (" + tilU16(feil) + u")");
    return false;
}

bool cOppdatering::SlettStatusfil() {
    Melding(u"Sletter statusfil");
    if (!finnes(Statusfil()))
        return true;
    Melding(u"Sletting av statusfil - feilet");
    return false;
}

bool cOppdatering::Tilbakestill() {
    Melding(u"Tilbakestiller endringene");
    SlippUtpakkinger();
    backupTatt_.clear();
    std::string feil;
    bool ok = true;
    if (bytte_) {
        ok = !bytte_->Igjen() && bytte_->Forkast(feil);
        bytte_.reset();
    }
    if (!ok) {
        // The record stays: the next start of the updater or the editor puts it right.
        Melding(u"Tilbakestilling feilet - gjøres ved neste oppstart" +
                (feil.empty() ? std::u16string() : u" (" + tilU16(feil) + u")"));
        return false;
    }
    Melding(u"Endringene er tilbakestilt");
    return true;
}

bool cOppdatering::Kjor() {
    bool ok = LagStatusfil() && LesPakkelisteLokal() && FjernPakker() && LesPakkelisteServer() &&
              InstallerPakker();
    ok = ok && KopierPakkelisteServer() && KopierPakkelisterTilBackup() && ByttFiler() && SlettStatusfil();
    if (ok) {
        SlippUtpakkinger();
        bytte_.reset();
        // It is in the backup folder now.
        std::error_code ec;
        fs::remove(ForrigeOppdatererArkiv(oppdateringsKatalog_), ec);
        return true;
    }
    Melding(u"Feil har oppstått, avbryter");
    Tilbakestill();
    return false;
}

void Oppdatering_trd(std::unique_ptr<cOppdatering> oppdatering) {
    bool ok = false;
    try {
        ok = oppdatering->Kjor();
    } catch (const std::exception& e) {
        oppdatering->Melding(u"Feil: " + tilU16(e.what()));
        oppdatering->Melding(u"Feil har oppstått, avbryter");
        try {
            oppdatering->Tilbakestill();
        } catch (const std::exception& e2) {
            oppdatering->Melding(u"Feil: " + tilU16(e2.what()));
        }
    }
    if (Fremdrift* f = oppdatering->VinduHandle())
        f->Ferdig(ok ? 1 : -1);
}
