/*
 * Keeps one program-wide table from selection name to text, built by udGenerer from the definition
 * files: udLesFil cuts a file into selections and udLagre finds each a key. UtvSikreTabell
 * rebuilds it when the names or times of the files differ from those remembered; the lookups do
 * not rebuild, so it has to run before them. The public functions that touch the table take the
 * mutex, while the helpers that are handed the table expect it to be held. The mutex is not
 * recursive, so code holding it must not call a function that locks.
 */
#include "UtvalgDef.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <unordered_set>

#include "AppVerktoy.h"
#include "CTirboTjenester.h"
#include "HL_Melding.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "Utvalg.h"

namespace fs = std::filesystem;

namespace {

struct UdFiltid {
    std::u16string navn;
    fs::file_time_type tid;
    bool operator==(const UdFiltid&) const = default;
};

struct UdTabell {
    std::mutex laas;
    std::u16string katalog;
    bool bygget = false;
    std::map<std::u16string, std::u16string> tabell;
    std::vector<UdFiltid> tider;
    // False from the start of a build until the file times are noted; udForeldet then answers true
    // without looking at the folder.
    bool tiderHusket = false;
};

UdTabell& udT()
{
    static UdTabell t;
    return t;
}

std::u16string udStore(std::u16string_view s)
{
    std::u16string t(s);
    for (char16_t& c : t)
        if (c < 128)
            c = static_cast<char16_t>(std::toupper(static_cast<int>(c)));
        else if (c == u'æ' || c == u'ø' || c == u'å')
            c = static_cast<char16_t>(c - 32);
    return t;
}

std::u16string udTrim(std::u16string_view s)
{
    std::u16string t(s);
    UT_Trim(t, u" \t\r\n");
    return t;
}

fs::path udKatalog(UdTabell& t)
{
    if (!t.katalog.empty())
        return UT_TilPath(t.katalog);
    return UT_TilPath(HentProgramkatalog()) / "Utvalg";
}

// The "*.def" files of the folder, by name.
std::vector<UdFiltid> udFiler(const fs::path& katalog)
{
    std::vector<UdFiltid> filer;
    std::error_code ec;
    // A folder that cannot be read gives an empty list instead of an exception, and a file whose
    // time cannot be read gets the smallest time value.
    for (fs::directory_iterator it(katalog, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const std::u16string navn = UT_FraPath(it->path().filename());
        if (navn.empty() || udStore(navn).size() < 3 || !udStore(navn).ends_with(u"DEF"))
            continue;
        std::error_code e2;
        filer.push_back({navn, fs::last_write_time(it->path(), e2)});
    }
    // The order of a directory walk is not fixed and udForeldet compares list with list, so
    // without the sort an unchanged folder could seem changed. The order also settles which of two
    // equal names is met first.
    std::sort(filer.begin(), filer.end(), [](const UdFiltid& a, const UdFiltid& b) { return a.navn < b.navn; });
    return filer;
}

void udHusk(UdTabell& t)
{
    t.tider = udFiler(udKatalog(t));
    t.tiderHusket = true;
}

std::u16string udLedig(const std::map<std::u16string, std::u16string>& tabell, std::u16string nokkel)
{
    if (!tabell.contains(nokkel))
        return nokkel;
    for (int i = 2;; ++i) {
        std::u16string n = nokkel + UT_Fmt(u"(%d)", i);
        if (!tabell.contains(n))
            return n;
    }
}

// The file name in the heading of a stored text ("Fil:  NAME.Def").
std::u16string udFilFraHode(std::u16string_view tekst)
{
    const size_t slutt = tekst.find(u'\n');
    std::u16string_view l = tekst.substr(0, slutt);
    if (l.starts_with(u"Fil:  "))
        l.remove_prefix(6);
    if (l.ends_with(u".Def"))
        l.remove_suffix(4);
    return std::u16string(l);
}

void udLagre(UdTabell& t, const std::u16string& navn, const std::u16string& fil, std::u16string tekst)
{
    auto funnet = t.tabell.find(navn);
    if (funnet == t.tabell.end()) {
        t.tabell.emplace(navn, std::move(tekst));
        return;
    }
    // The old text leaves its plain key before the new keys are chosen. Name A twice in file X
    // ends as A__(X) and A__(X)(2), once each in X and Y as A__(X) and A__(Y). The old file's name
    // is read from the text's own heading, as the table holds it nowhere else.
    std::u16string gammel = std::move(funnet->second);
    t.tabell.erase(funnet);
    const std::u16string flyttet = udLedig(t.tabell, navn + u"__(" + udFilFraHode(gammel) + u")");
    t.tabell.emplace(flyttet, std::move(gammel));
    t.tabell.emplace(udLedig(t.tabell, navn + u"__(" + fil + u")"), std::move(tekst));
}

bool udLesFil(UdTabell& t, const fs::path& sti, const std::u16string& fil)
{
    std::ifstream inn(sti, std::ios::binary);
    if (!inn)
        return false;
    std::u16string navn, tekst;
    bool iUtvalg = false;
    const auto lagre = [&] {
        // The text begins with the first ".." line of a selection, so a heading without such lines
        // leaves nothing to store.
        if (!tekst.empty())
            udLagre(t, navn, fil, std::move(tekst));
        tekst.clear();
    };
    std::string bytes;
    bool forste = true;
    while (!LJ_ErAvbrutt() && std::getline(inn, bytes)) {
        // The UTF-8 byte order mark can stand only before the first line; left in, it would hide a
        // heading there.
        if (forste && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        forste = false;
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        // Whole lines, however long.
        const std::u16string linje = UT_DekodLinje(bytes);
        if (linje.empty() || linje[0] == u'!')
            continue;
        if (linje.starts_with(u".DEF-UTVALG")) {
            lagre();
            // The heading word has 11 characters and a separator follows, so the name starts at
            // index 12: ".DEF-UTVALG Veger" gives Veger. A bare heading gives an empty name, which
            // UtvNavneliste leaves out.
            navn = udTrim(linje.size() > 12 ? std::u16string_view(linje).substr(12) : std::u16string_view());
            iUtvalg = true;
            continue;
        }
        if (!linje.starts_with(u"..") || !iUtvalg)
            continue;
        if (tekst.empty())
            tekst = u"Fil:  " + fil + u".Def\n" + std::u16string(30, u'-') + u"\n.DEF-UTVALG " + navn + u"\n" + linje;
        else
            tekst += u"\n" + linje;
    }
    // The last selection has no heading after it to trigger the store.
    lagre();
    return true;
}

void udGenerer(UdTabell& t)
{
    t.tabell.clear();
    t.tider.clear();
    t.tiderHusket = false;
    t.bygget = true;
    const fs::path katalog = udKatalog(t);
    const std::vector<UdFiltid> filer = udFiler(katalog);
    if (LJ_ErAvbrutt() || filer.empty()) {
        udHusk(t);
        return;
    }
    for (const UdFiltid& f : filer) {
        if (LJ_ErAvbrutt())
            break;
        std::u16string fil = udStore(f.navn);
        // The name is cut at the first full stop: veg.2.def becomes VEG.
        fil = fil.substr(0, fil.find(u'.'));
        if (!udLesFil(t, katalog / UT_TilPath(f.navn), fil)) {
            const std::u16string sti = UT_FraPath(katalog / UT_TilPath(f.navn));
            UtvalgLeggTilMeldinger();
            HL_Melding(112, u"(UtvGenObjtypeTbl)", sti);
            HL_Melding(113, u"(UtvGenObjtypeTbl)", sti);
            // The next freshness test asks for a rebuild.
            return;
        }
    }
    udHusk(t);
}

bool udForeldet(UdTabell& t)
{
    if (!t.bygget || !t.tiderHusket)
        return true;
    return udFiler(udKatalog(t)) != t.tider;
}

} // namespace

void UtvSettKatalog(std::u16string katalog)
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    t.katalog = std::move(katalog);
    // The old entries stay readable until the next build; the flag only makes udForeldet ask for
    // one.
    t.bygget = false;
}

std::u16string UtvKatalog()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    return UT_FraPath(udKatalog(t));
}

void UtvSikreTabell()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    if (udForeldet(t))
        udGenerer(t);
}

bool UtvTabellForeldet()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    return udForeldet(t);
}

void UtvGenObjtypeTbl()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    udGenerer(t);
}

void UtvFrigiTabell()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    t.tabell.clear();
    t.tider.clear();
    t.tiderHusket = false;
    t.bygget = false;
}

std::vector<std::u16string> UtvNavneliste()
{
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    std::vector<std::u16string> navn;
    for (const auto& [k, v] : t.tabell)
        if (!k.empty())
            navn.push_back(k);
    return navn;
}

std::u16string UtvAlleNavn()
{
    std::u16string ut;
    for (const std::u16string& n : UtvNavneliste()) {
        if (!ut.empty())
            ut += u'\n';
        ut += n;
    }
    return ut;
}

std::u16string HentGruppeUtvalgStille(std::u16string_view navn)
{
    if (navn.empty())
        return {};
    UdTabell& t = udT();
    std::lock_guard lock(t.laas);
    const auto it = t.tabell.find(std::u16string(navn));
    // A copy goes out, so the text stays valid once the lock is released and the table rebuilt.
    return it == t.tabell.end() ? std::u16string() : it->second;
}

std::u16string HentGruppeUtvalg(std::u16string_view navn)
{
    if (navn.empty())
        return {};
    std::u16string tekst = HentGruppeUtvalgStille(navn);
    if (tekst.empty()) {
        UtvalgLeggTilMeldinger();
        HL_Melding(114, u"(HentGruppeUtvalg)", navn);
    }
    return tekst;
}

std::u16string LfTilCrLf(std::u16string_view tekst)
{
    std::u16string ut;
    ut.reserve(tekst.size() + tekst.size() / 16);
    for (char16_t c : tekst) {
        // Expects bare line feeds, as the stored texts have; a CR LF already there would come out
        // as CR CR LF.
        if (c == u'\n')
            ut += u'\r';
        ut += c;
    }
    return ut;
}

std::u16string UtvDefinertSporring(const std::vector<std::u16string>& linjer,
                                   const std::vector<std::u16string>& objekttyper)
{
    std::u16string ut;
    const size_t n = linjer.size();
    const std::unordered_set<std::u16string> typer(objekttyper.begin(), objekttyper.end());
    // Starts after the three heading lines that udLesFil writes: file, hyphens and name.
    for (size_t i = 3; i < n; ++i) {
        const std::u16string linje = udTrim(linjer[i]);
        // With eleven lines, ".ELLER Veg" followed by another ".ELLER" line is dropped when Veg is
        // not among the object types, and becomes "ELLER Veg" when it is or when a ".." line
        // follows. The last line has no next one and counts as standing alone.
        if (n >= 11 && linje.starts_with(u".ELLER ")) {
            const std::u16string neste = i + 1 < n ? udTrim(linjer[i + 1]) : std::u16string();
            const size_t blank = linje.rfind(u' ');
            const std::u16string sist = blank == std::u16string::npos ? linje : linje.substr(blank + 1);
            if (!neste.starts_with(u"..") && sist.size() > 1 && !typer.contains(sist))
                continue;
        }
        if (!linje.empty())
            ut += linje.substr(1);
        // An empty line still gives its line feed, while a dropped line gives nothing.
        ut += u'\n';
    }
    return ut;
}
