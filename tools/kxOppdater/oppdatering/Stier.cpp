/*
 * Decides from the text of a path and a look at the disk whether a folder or file can serve an
 * update. ErKatalogSti and ErFilSti clean the caller's path in place, also when they then return
 * false. The two folder checks call ErKatalogSti first, so the names they look for are joined to
 * the cleaned path.
 */
#include "Stier.h"

#include <string>
#include <system_error>

#include "Arkiv.h"
#include "Felles.h"

namespace fs = std::filesystem;

namespace {

std::string utenAnforsel(std::string s) {
    while (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '"')
        s.pop_back();
    return s;
}

bool erMappe(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

fs::path KatalogForSti(const fs::path& sti) {
    std::string s = sti.string();
    // parent_path of "/a/b/" is "/a/b", so without this the folder itself would come back instead
    // of "/a". A lone "/" stays.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return fs::path(s).parent_path();
}

bool ErKatalogSti(fs::path& sti, bool maaFinnes) {
    std::string s = utenAnforsel(sti.string());
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    sti = fs::path(s);
    if (!sti.is_absolute() || !sti.has_relative_path())
        return false;
    // Refuses "/opt/kovla.d" but takes "/opt/.kovla", since a leading dot starts no extension.
    if (!sti.filename().extension().empty())
        return false;
    return !maaFinnes || erMappe(sti);
}

bool ErFilSti(fs::path& sti, bool maaFinnes) {
    sti = fs::path(utenAnforsel(sti.string()));
    if (!sti.is_absolute() || !sti.has_relative_path() || !sti.has_filename() ||
        sti.filename().extension().empty() || sti.filename().stem().empty())
        return false;
    return !maaFinnes || oppdatering::finnes(sti);
}

bool ErGyldigProgramKatalog(fs::path& katalog) {
    if (!ErKatalogSti(katalog, true))
        return false;
    bool program = false;
    for (const char* navn : kProgramFiler)
        program = program || oppdatering::finnes(katalog / navn);
    return program && erMappe(katalog / "Oppdatering") && !FinnArkivprogram().empty();
}

bool ErGyldigOppdateringsKatalog(fs::path& katalog) {
    if (!ErKatalogSti(katalog, true))
        return false;
    if (!oppdatering::finnes(katalog / "pakkeListeLokal.json") || !oppdatering::finnes(katalog / "pakkeListeServer.json"))
        return false;
    std::error_code ec;
    for (fs::directory_iterator it(katalog, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        // A folder named like an archive does not count.
        if (it->is_directory(ec))
            continue;
        if (oppdatering::likUtenomStorrelse(it->path().extension().string(), ".zip"))
            return true;
    }
    return false;
}

bool FinnProgramFil(const fs::path& katalog, fs::path& programFil) {
    programFil.clear();
    int antall = 0;
    for (const char* navn : kProgramFiler) {
        if (oppdatering::finnes(katalog / navn)) {
            programFil = katalog / navn;
            ++antall;
        }
    }
    // With several matches programFil holds the last one found, so it is of use only when the
    // result is true.
    return antall == 1;
}

fs::path ProgramKatalogFraOppdaterer(const fs::path& oppdatererSti) {
    const fs::path mappe = oppdatererSti.parent_path();
    // /opt/kovla/Oppdatering/kxOppdater gives /opt/kovla, and a program directly in "/" gives "/".
    // The name of the folder is not checked.
    return mappe.has_relative_path() ? mappe.parent_path() : mappe;
}

bool ErBackupNavn(std::string_view navn) {
    // The name without extension, as the folders are named.
    const std::string stamme = fs::path(std::string(navn)).stem().string();
    // "$$Backup20240501101500" has 8 + 14 = 22 characters and passes; the last 14 need not be
    // digits.
    return stamme.size() > 21 && oppdatering::likUtenomStorrelse(std::string_view(stamme).substr(0, 8), "$$Backup");
}
