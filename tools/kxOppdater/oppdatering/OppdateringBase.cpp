/*
 * Holds the program folder of an update or restore run and turns the folder text of a package list
 * into paths below it. The constructor refuses an unusable folder, so the other methods build on a
 * checked path. SjekkPakkeKatalog looks at the disk, while PlanleggPakke hands the work to a Bytte
 * without repeating that check.
 */
#include "OppdateringBase.h"

#include <system_error>

#include "Arkiv.h"
#include "Bytte.h"
#include "Felles.h"
#include "PakkeListe.h"
#include "Stier.h"

namespace fs = std::filesystem;
using namespace oppdatering;

Fremdrift::~Fremdrift() = default;

cOppdateringBase::cOppdateringBase(fs::path programKatalog, Fremdrift* vindu)
    : programKatalog_(std::move(programKatalog)), vindu_(vindu) {
    // The check takes the path by reference and strips quotes and trailing separators from it, so
    // the member holds the cleaned path from here on.
    if (!ErGyldigProgramKatalog(programKatalog_))
        throw OppdateringsFeil("Kovla-katalogen ugyldig");
}

cOppdateringBase::~cOppdateringBase() = default;

void cOppdateringBase::Melding(std::u16string_view tekst) {
    if (vindu_)
        vindu_->LeggTilLinje(tekst);
}

fs::path cOppdateringBase::Arkivprogram() const { return FinnArkivprogram(); }

fs::path cOppdateringBase::PakkeKatalog(const PakkeInfo& pakke) const {
    std::u16string katalog = pakke.katalog;
    for (char16_t& c : katalog)
        if (c == u'\\')
            c = u'/';
    // Works on the text alone: "Data\Kart" under /opt/kovla gives /opt/kovla/Data/Kart, whether or
    // not it exists.
    return (programKatalog_ / tilSti(katalog)).lexically_normal();
}

bool cOppdateringBase::SjekkPakkeKatalog(const PakkeInfo& pakke, std::string& grunn) const {
    if (!ErTryggPakke(pakke, grunn))
        return false;
    if (ErHovedpakke(pakke.navn))
        return true;
    // Every folder on the way, the package's own included, is a folder of
    // the program folder's own: a link (to a folder, dangling, a chain)
    // could lead anywhere.
    const fs::path rel = PakkeKatalog(pakke).lexically_relative(programKatalog_);
    fs::path mappe = programKatalog_;
    for (const fs::path& del : rel) {
        mappe /= del;
        std::error_code ec;
        // symlink_status looks at the entry itself; status would follow a link and report the
        // folder it leads to.
        const fs::file_status st = fs::symlink_status(mappe, ec);
        // Nothing can lie below a missing folder, so a package that is not installed yet passes
        // here.
        if (!fs::exists(st))
            return true;
        if (fs::is_symlink(st)) {
            grunn = "katalogen til pakke \"" + tilUtf8(pakke.navn) + "\" går gjennom en lenke: " + mappe.string();
            return false;
        }
        if (!fs::is_directory(st)) {
            grunn = "katalogen til pakke \"" + tilUtf8(pakke.navn) + "\" er ingen katalog: " + mappe.string();
            return false;
        }
    }
    return true;
}

bool cOppdateringBase::PlanleggPakke(Bytte& bytte, const PakkeInfo& pakke, const fs::path& innhold,
                                     std::string& feil) const {
    if (ErHovedpakke(pakke.navn))
        return bytte.Flett(programKatalog_, innhold, feil);
    return innhold.empty() ? bytte.Fjern(PakkeKatalog(pakke), feil) : bytte.Erstatt(PakkeKatalog(pakke), innhold, feil);
}
