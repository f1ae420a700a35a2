#include "OppdateringBase.h"

#include <system_error>

#include "Arkiv.h"
#include "Felles.h"
#include "PakkeListe.h"
#include "Stier.h"

namespace fs = std::filesystem;
using namespace oppdatering;

Fremdrift::~Fremdrift() = default;

cOppdateringBase::cOppdateringBase(fs::path programKatalog, Fremdrift* vindu)
    : programKatalog_(std::move(programKatalog)), vindu_(vindu) {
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
        const fs::file_status st = fs::symlink_status(mappe, ec);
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

bool cOppdateringBase::SlettPakkeFiler(const PakkeInfo& pakke) {
    std::string grunn;
    if (!SjekkPakkeKatalog(pakke, grunn)) {
        Melding(tilU16(grunn));
        return false;
    }
    const bool hoved = ErHovedpakke(pakke.navn);
    fs::path mappe = hoved ? programKatalog_ : PakkeKatalog(pakke);
    if (!ErKatalogSti(mappe, false))
        return false;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(mappe, ec);
    if (!fs::exists(status))
        return true;
    const auto feilet = [this] {
        Melding(u"Sletting av filer - feilet");
        return false;
    };
    if (!fs::is_directory(status))
        return false;
    if (!hoved && !ErOppdateringspakke(pakke.navn)) {
        fs::remove_all(mappe, ec);
        return ec ? feilet() : true;
    }
    // The top level only: the folders of the other packages stay.
    std::vector<fs::path> filer;
    for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec))
            continue;
        const std::string navn = it->path().filename().string();
        if (hoved && (likUtenomStorrelse(navn, "unins000.dat") || likUtenomStorrelse(navn, "unins000.exe") ||
                      likUtenomStorrelse(navn, "unins000.msg")))
            continue;
        filer.push_back(it->path());
    }
    if (ec)
        return feilet();
    for (const fs::path& f : filer)
        if (!fs::remove(f, ec) || ec)
            return feilet();
    return true;
}
