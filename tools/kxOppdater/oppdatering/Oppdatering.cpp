#include "Oppdatering.h"

#include <system_error>

#include "Arkiv.h"
#include "Felles.h"
#include "Notify.h"
#include "Stier.h"

namespace fs = std::filesystem;
using namespace oppdatering;

namespace {

// Lists and version files are small.
constexpr std::uintmax_t kMaksListe = 4u << 20;

} // namespace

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
        std::error_code ec;
        fs::create_directories(backupKatalog_, ec);
        if (ec || !fs::is_directory(backupKatalog_, ec)) {
            Melding(u"Oppretting av backup-katalog - feilet");
            throw OppdateringsFeil("Klarte ikke å opprette backup-katalog");
        }
        backupKatalogLaget_ = true;
    }
}

cOppdatering::~cOppdatering() = default;

fs::path cOppdatering::Statusfil() const { return backupKatalog_ / tilSti(statusfilNavn_); }

void cOppdatering::Husk(const PakkeInfo& pakke, const fs::path& arkiv) { endringer_.push_back({pakke, arkiv}); }

bool cOppdatering::LagStatusfil() {
    Melding(u"Oppretter statusfil");
    fs::path sti = Statusfil();
    std::error_code ec;
    if (ErFilSti(sti, false) && lagTomFilVarig(sti, ec)) {
        lagetIBackup_.push_back(sti);
        return true;
    }
    Melding(u"Oppretting av statusfil - feilet");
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

bool cOppdatering::TaBackup(const PakkeInfo& pakke, fs::path* arkivUt) {
    const bool hoved = ErHovedpakke(pakke.navn);
    fs::path kilde = hoved ? programKatalog_ : PakkeKatalog(pakke);
    fs::path backup = backupKatalog_;
    if (ErKatalogSti(kilde, true) && ErKatalogSti(backup, false)) {
        std::u16string katalog = hoved ? std::u16string(u"Hoved") : pakke.katalog;
        for (char16_t& c : katalog)
            if (c == u'\\')
                c = u'/';
        const fs::path arkiv = (backup / tilSti(katalog + u".zip")).lexically_normal();
        std::error_code ec;
        fs::create_directories(arkiv.parent_path(), ec);
        // Never added to an archive that is already there: that one belongs
        // to something else.
        if (!finnes(arkiv)) {
            const bool rekursiv = !hoved && !ErOppdateringspakke(pakke.navn);
            if (PakkArkiv(Arkivprogram(), kilde, arkiv, rekursiv, kFormatZip, false)) {
                lagetIBackup_.push_back(arkiv);
                if (arkivUt)
                    *arkivUt = arkiv;
                return true;
            }
            fs::remove(arkiv, ec);
        }
    }
    Melding(u"Backup - feilet");
    return false;
}

bool cOppdatering::FjernPakker() {
    for (const PakkeInfo& p : lokalListe_.pakker) {
        if (ErOppdateringspakke(p.navn) || p.merket)
            continue;
        Melding(formater(u"Behandler pakke, %s", {p.navn}));
        fs::path arkiv;
        if (!TaBackup(p, &arkiv))
            return false;
        Husk(p, arkiv);
        if (!SlettPakkeFiler(p))
            return false;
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
        if (p.storrelse && fs::file_size(arkiv, ec) != *p.storrelse) {
            Melding(formater(u"Kontroll av pakke %s - feilet (feil størrelse)", {p.navn}));
            resultat = false;
            continue;
        }
        const std::string sum = sha256Hex(arkiv, ec);
        if (sum.empty() || !likUtenomStorrelse(tilU16(sum), p.sjekksum)) {
            Melding(formater(u"Kontroll av pakke %s - feilet (feil sjekksum)", {p.navn}));
            resultat = false;
            continue;
        }
        Utpakking utpakking(programKatalog_ / "Oppdatering");
        std::string feil;
        if (!utpakking.Forbered(Arkivprogram(), arkiv, true, feil)) {
            Melding(formater(u"Utpakking av %s - feilet (%s)", {p.navn, tilU16(feil)}));
            resultat = false;
            continue;
        }
        // A package that is installed is backed up before it is touched; a
        // new one has nothing to back up.
        const bool hoved = ErHovedpakke(p.navn);
        const fs::path mal = hoved ? programKatalog_ : PakkeKatalog(p);
        fs::path backupArkiv;
        if (fs::is_directory(fs::symlink_status(mal, ec)) && !TaBackup(p, &backupArkiv)) {
            resultat = false;
            continue;
        }
        Husk(p, backupArkiv);
        if (!SlettPakkeFiler(p)) {
            resultat = false;
            continue;
        }
        if (!utpakking.Fullfor(mal, feil)) {
            Melding(formater(u"Utpakking av %s - feilet (%s)", {p.navn, tilU16(feil)}));
            resultat = false;
        }
    }
    return resultat;
}

bool cOppdatering::KopierPakkelisteServer() {
    Melding(u"Kopierer pakkeliste server");
    const fs::path versjon = programKatalog_ / "Oppdatering" / "Versjon.json";
    std::error_code ec;
    if (!versjonByttet_) {
        std::string gammel;
        if (lesFil(versjon, gammel, kMaksListe, ec))
            gammelVersjon_ = std::move(gammel);
        else
            gammelVersjon_.reset();
    }
    if (kopierAtomisk(oppdateringsKatalog_ / "pakkeListeServer.json", versjon, true, ec)) {
        versjonByttet_ = true;
        return true;
    }
    Melding(u"Kopiering av pakkeliste server - feilet");
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = u"Error";
    const std::u16string tekst = tilU16(ec.message());
    r.text = tekst;
    plat::notify(r);
    return false;
}

bool cOppdatering::KopierPakkelisterTilBackup() {
    Melding(u"Kopierer pakkelister til backup-katalog");
    std::error_code ec;
    bool ok = true;
    const fs::path lokal = backupKatalog_ / "pakkeListeLokal.json";
    if (kopierAtomisk(oppdateringsKatalog_ / "pakkeListeLokal.json", lokal, false, ec)) {
        lagetIBackup_.push_back(lokal);
    } else {
        Melding(u"Kopiering av pakkeliste lokal - feilet");
        ok = false;
    }
    const fs::path server = backupKatalog_ / "pakkeListeServer.json";
    if (kopierAtomisk(oppdateringsKatalog_ / "pakkeListeServer.json", server, false, ec)) {
        lagetIBackup_.push_back(server);
    } else {
        Melding(u"Kopiering av pakkeliste server - feilet");
        ok = false;
    }
    return ok;
}

bool cOppdatering::SlettStatusfil() {
    Melding(u"Sletter statusfil");
    std::error_code ec;
    fs::remove(Statusfil(), ec);
    if (!ec)
        return true;
    Melding(u"Sletting av statusfil - feilet");
    return false;
}

bool cOppdatering::Tilbakestill() {
    Melding(u"Tilbakestiller endringene");
    bool ok = true;
    for (auto it = endringer_.rbegin(); it != endringer_.rend(); ++it) {
        const PakkeInfo& p = it->pakke;
        Melding(formater(u"Gjenoppretter pakke, %s", {p.navn}));
        if (!SlettPakkeFiler(p)) {
            ok = false;
            continue;
        }
        if (it->backupArkiv.empty())
            continue;
        std::string feil;
        const fs::path mal = ErHovedpakke(p.navn) ? programKatalog_ : PakkeKatalog(p);
        if (!PakkUtArkiv(Arkivprogram(), mal, it->backupArkiv, true, &feil)) {
            Melding(formater(u"Utpakking av %s - feilet (%s)", {fraSti(it->backupArkiv.filename()), tilU16(feil)}));
            ok = false;
        }
    }
    std::error_code ec;
    if (versjonByttet_) {
        const fs::path versjon = programKatalog_ / "Oppdatering" / "Versjon.json";
        if (gammelVersjon_ ? skrivAtomisk(versjon, *gammelVersjon_, true, ec) : fs::remove(versjon, ec) || !ec) {
            versjonByttet_ = false;
        } else {
            Melding(u"Tilbakestilling av Versjon.json - feilet");
            ok = false;
        }
    }
    if (!ok) {
        // What could not be put back is still in the backup folder.
        Melding(u"Tilbakestilling feilet - backup-katalogen beholdes, " + fraSti(backupKatalog_));
        return false;
    }
    if (backupKatalogLaget_) {
        fs::remove_all(backupKatalog_, ec);
    } else {
        for (const fs::path& f : lagetIBackup_)
            fs::remove(f, ec);
    }
    endringer_.clear();
    lagetIBackup_.clear();
    Melding(u"Endringene er tilbakestilt");
    return true;
}

bool cOppdatering::Kjor() {
    bool ok = LagStatusfil() && LesPakkelisteLokal() && FjernPakker() && LesPakkelisteServer() &&
              InstallerPakker();
    ok = ok && KopierPakkelisteServer() && KopierPakkelisterTilBackup() && SlettStatusfil();
    if (ok)
        return true;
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
