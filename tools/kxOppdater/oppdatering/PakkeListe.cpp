/*
 * Reads, checks, compares and writes the JSON package lists. A read goes from Les through LesFil
 * to LesTekst, which limits size and depth before Boost parses the text and runs ErTryggPakke on
 * each package before keeping it. Errors travel up as text in feil, and the outermost calls, Les
 * and Skriv, hand them to VisJsonParseFeilmelding. The reporter behind that is shared by the whole
 * process and guarded by a mutex, while a PakkeListe has no locking of its own.
 */
#include "PakkeListe.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <charconv>
#include <mutex>
#include <sstream>

#include "Felles.h"
#include "Notify.h"

namespace fs = std::filesystem;
namespace pt = boost::property_tree;
using namespace oppdatering;

namespace {

// The lists come from outside: refuse what no list needs before the parser
// (which recurses per level) sees it.
constexpr std::uintmax_t kMaksStorrelse = 4u << 20;
constexpr int kMaksDybde = 32;

// Counts open braces and brackets outside strings: 32 levels pass, the 33rd is refused. Wrong
// pairing or balance is not looked at here, since the parser reports that with a line number.
bool sjekkDybde(std::string_view json, std::string& feil) {
    int dybde = 0;
    bool iTekst = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (iTekst) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                iTekst = false;
            continue;
        }
        if (c == '"') {
            iTekst = true;
        } else if (c == '{' || c == '[') {
            if (++dybde > kMaksDybde) {
                feil = "listen er nøstet for dypt";
                return false;
            }
        } else if (c == '}' || c == ']') {
            --dybde;
        }
    }
    return true;
}

// ptree keeps values as text, so true, "true", 1 and "1" arrive alike. Case matters, and ut is
// left alone when the text is neither.
bool lesBool(const std::string& s, bool& ut) {
    if (s == "true" || s == "1") {
        ut = true;
        return true;
    }
    if (s == "false" || s == "0") {
        ut = false;
        return true;
    }
    return false;
}

// The parser's reason in Bokmål, with the line it stopped at.
std::string jsonFeilPaaBokmaal(const pt::ptree_error& e) {
    static const std::pair<const char*, const char*> kTekster[] = {
        {"expected value", "forventet en verdi"},
        {"expected 'null'", "forventet null"},
        {"expected 'true'", "forventet true"},
        {"expected 'false'", "forventet false"},
        {"expected ':'", "forventet «:»"},
        {"expected ']' or ','", "forventet «]» eller «,»"},
        {"expected '}' or ','", "forventet «}» eller «,»"},
        {"expected key string", "forventet et navn i anførselstegn"},
        {"garbage after data", "mer tekst etter slutten av listen"},
        {"unterminated string", "tekst uten avsluttende anførselstegn"},
        {"invalid escape sequence", "ugyldig \\-sekvens"},
        {"invalid code sequence", "ugyldig UTF-8"},
        {"expected digits after -", "forventet sifre etter «-»"},
        {"need at least one digit after '.'", "forventet sifre etter «.»"},
        {"need at least one digit in exponent", "forventet sifre i eksponenten"},
    };
    if (const auto* j = dynamic_cast<const pt::json_parser_error*>(&e)) {
        // A message that matches no entry of the table keeps the parser's English text, so other
        // wording from Boost still gives a reason.
        std::string grunn = "ikke gyldig JSON (" + j->message() + ")";
        for (const auto& [engelsk, norsk] : kTekster)
            if (j->message() == engelsk)
                grunn = norsk;
        return "linje " + std::to_string(j->line()) + ": " + grunn;
    }
    if (const auto* b = dynamic_cast<const pt::ptree_bad_path*>(&e))
        return "mangler \"" + b->path<pt::ptree::path_type>().dump() + "\"";
    if (dynamic_cast<const pt::ptree_bad_data*>(&e))
        return "en verdi har feil type";
    return e.what();
}

bool harKontrolltegnPakkeListe(std::u16string_view s) {
    for (char16_t c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

bool ErHovedpakke(std::u16string_view navn) { return likUtenomStorrelse(navn, u"Hoved"); }
bool ErOppdateringspakke(std::u16string_view navn) { return likUtenomStorrelse(navn, u"Oppdatering"); }

bool ErTryggPakke(const PakkeInfo& pakke, std::string& grunn) {
    const std::string navn = tilUtf8(pakke.navn);
    if (pakke.navn.empty() || pakke.navn == u"." || pakke.navn == u".." ||
        pakke.navn.find_first_of(u"/\\*?") != std::u16string::npos || harKontrolltegnPakkeListe(pakke.navn) ||
        pakke.navn.size() > 200) {
        grunn = "ugyldig pakkenavn \"" + navn + "\"";
        return false;
    }
    // The path operator / drops its left side when the right side is absolute, so a folder of
    // "/etc" would leave the program folder altogether.
    if (harKontrolltegnPakkeListe(pakke.katalog) || (!pakke.katalog.empty() && pakke.katalog[0] == u'/') ||
        (pakke.katalog.size() >= 2 && pakke.katalog[1] == u':') ||
        (!pakke.katalog.empty() && pakke.katalog[0] == u'\\')) {
        grunn = "ugyldig katalog for pakke \"" + navn + "\"";
        return false;
    }
    // Components of the folder, backslashes taken as separators.
    std::vector<std::u16string> deler;
    std::u16string del;
    // The added separator closes the last component, so "Data\Kart" gives Data and Kart. A ".." is
    // refused wherever it stands, even in "a/../b", which would end up inside.
    for (char16_t c : pakke.katalog + u'/') {
        if (c == u'/' || c == u'\\') {
            if (del == u"..") {
                grunn = "katalog med \"..\" for pakke \"" + navn + "\"";
                return false;
            }
            // Empty parts and "." name no folder: "" and "./" both leave deler empty, which is
            // refused below for a package other than the main one.
            if (!del.empty() && del != u".")
                deler.push_back(del);
            del.clear();
        } else {
            del += c;
        }
    }
    if (!ErHovedpakke(pakke.navn)) {
        // Removing such a package would remove the program folder, or the
        // updater with its backups.
        if (deler.empty()) {
            grunn = "pakke \"" + navn + "\" peker på programkatalogen";
            return false;
        }
        if (!ErOppdateringspakke(pakke.navn) && likUtenomStorrelse(deler.front(), u"Oppdatering")) {
            grunn = "pakke \"" + navn + "\" peker inn i oppdateringskatalogen";
            return false;
        }
    }
    return true;
}

bool ErLovetArkiv(const PakkeInfo& pakke, const fs::path& arkiv, std::string& grunn) {
    std::error_code ec;
    // The size can be compared without reading the archive, so it comes before the hash. When
    // file_size fails it returns the largest possible value, which matches no real size.
    if (pakke.storrelse && fs::file_size(arkiv, ec) != *pakke.storrelse) {
        grunn = "feil størrelse";
        return false;
    }
    const std::string sum = sha256Hex(arkiv, ec);
    // An empty sum on either side refuses the archive, because two empty texts would compare
    // equal. Hex digits match in upper and lower case.
    if (sum.empty() || pakke.sjekksum.empty() || !likUtenomStorrelse(tilU16(sum), pakke.sjekksum)) {
        grunn = "feil sjekksum";
        return false;
    }
    return true;
}

bool PakkeListe::LesTekst(std::string_view json, std::string& feil) {
    // Old content goes first, so a failed read does not leave packages of an earlier list. After a
    // failure further down pakker is empty, though timestamp may already be set.
    pakker.clear();
    timestamp.clear();
    if (json.size() > kMaksStorrelse) {
        feil = "filen er for stor";
        return false;
    }
    if (!sjekkDybde(json, feil))
        return false;
    try {
        pt::ptree tre;
        std::istringstream inn{std::string(json)};
        pt::read_json(inn, tre);
        timestamp = tilU16(tre.get<std::string>("timestamp"));
        const pt::ptree& liste = tre.get_child("pakker");
        // write_json writes an empty tree as "", so "pakker": "" has to pass as an empty list,
        // while text such as "abc" is refused.
        if (!liste.data().empty() && liste.empty()) {
            feil = "\"pakker\" er ikke et objekt";
            return false;
        }
        // Order and repeated names are kept as the file has them. Elements of a JSON array have an
        // empty name, which ErTryggPakke refuses.
        for (const auto& [navn, verdi] : liste) {
            PakkeInfo p;
            p.navn = tilU16(navn);
            p.katalog = tilU16(verdi.get<std::string>("katalog"));
            p.sjekksum = tilU16(verdi.get<std::string>("sjekksum"));
            const std::string merket = verdi.get<std::string>("merket");
            if (!lesBool(merket, p.merket)) {
                feil = "\"merket\" for \"" + navn + "\" er ingen sannhetsverdi: " + merket;
                pakker.clear();
                return false;
            }
            if (const auto s = verdi.get_optional<std::string>("storrelse")) {
                uint64_t n = 0;
                const auto [slutt, ec] = std::from_chars(s->data(), s->data() + s->size(), n);
                // The whole text must be a number that fits 64 bits: "12a" stops before the end,
                // and "-5" and "" do not parse at all.
                if (ec != std::errc() || slutt != s->data() + s->size()) {
                    feil = "\"storrelse\" for \"" + navn + "\" er ingen størrelse: " + *s;
                    pakker.clear();
                    return false;
                }
                p.storrelse = n;
            }
            std::string grunn;
            if (!ErTryggPakke(p, grunn)) {
                feil = grunn;
                pakker.clear();
                return false;
            }
            pakker.push_back(std::move(p));
        }
    } catch (const pt::ptree_error& e) {
        feil = jsonFeilPaaBokmaal(e);
        pakker.clear();
        return false;
    }
    return true;
}

bool PakkeListe::LesFil(const fs::path& sti, std::string& feil) {
    std::string data;
    std::error_code ec;
    if (!lesFil(sti, data, kMaksStorrelse, ec)) {
        feil = sti.string() + ": " + ec.message();
        return false;
    }
    if (LesTekst(data, feil))
        return true;
    feil = sti.string() + ": " + feil;
    return false;
}

bool PakkeListe::Les(const fs::path& sti) {
    std::string feil;
    if (LesFil(sti, feil))
        return true;
    VisJsonParseFeilmelding(u"Versjonsoppdatering", feil);
    return false;
}

std::string PakkeListe::SomTekst() const {
    pt::ptree tre;
    tre.put("timestamp", tilUtf8(timestamp));
    pt::ptree liste;
    for (const PakkeInfo& p : pakker) {
        pt::ptree en;
        // ptree stores text, so each value is written as a quoted string, the size included;
        // LesTekst reads both the quoted and the bare form.
        en.put("katalog", tilUtf8(p.katalog));
        en.put("merket", p.merket ? "true" : "false");
        en.put("sjekksum", tilUtf8(p.sjekksum));
        if (p.storrelse)
            en.put("storrelse", std::to_string(*p.storrelse));
        // push_back, not put: a name is one key even when it holds a dot.
        liste.push_back({tilUtf8(p.navn), en});
    }
    tre.add_child("pakker", liste);
    std::ostringstream ut;
    pt::write_json(ut, tre, true);
    return ut.str();
}

bool PakkeListe::Skriv(const fs::path& sti) const {
    std::string feil;
    try {
        std::error_code ec;
        // SomTekst finishes before skrivAtomisk is called, so a list that cannot be formatted
        // leaves the file as it was.
        if (skrivAtomisk(sti, SomTekst(), true, ec))
            return true;
        feil = sti.string() + ": " + ec.message();
    } catch (const pt::ptree_error& e) {
        feil = e.what();
    }
    VisJsonParseFeilmelding(u"Versjonsoppdatering", feil);
    return false;
}

// timestamp, merket and storrelse do not count. The texts must match exactly, so the same check
// sum in upper and lower case differs here, unlike in ErLovetArkiv.
bool PakkeListe::ErLik(const PakkeListe& annen) const {
    if (pakker.size() != annen.pakker.size())
        return false;
    for (size_t i = 0; i < pakker.size(); ++i) {
        const PakkeInfo& a = pakker[i];
        const PakkeInfo& b = annen.pakker[i];
        if (a.navn != b.navn || a.katalog != b.katalog || a.sjekksum != b.sjekksum)
            return false;
    }
    return true;
}

namespace {

std::mutex g_melderLaas;
std::function<void(std::u16string_view)> g_melder;

} // namespace

void SettJsonFeilmelder(std::function<void(std::u16string_view tekst)> melder) {
    const std::lock_guard laas(g_melderLaas);
    g_melder = std::move(melder);
}

void VisJsonParseFeilmelding(std::u16string_view tittel, std::string_view feilUtf8) {
    const std::u16string ekstra = u"\n" + std::u16string(tittel) + u":\n" + tilU16(feilUtf8);
    std::function<void(std::u16string_view)> melder;
    {
        const std::lock_guard laas(g_melderLaas);
        // The copy is called after the lock is released: the reporter may itself call
        // SettJsonFeilmelder or report again, which would deadlock on this non-recursive mutex. A
        // reporter replaced in the meantime can still get this one message.
        melder = g_melder;
    }
    if (melder) {
        melder(ekstra);
        return;
    }
    const std::u16string tekst = u"Feil ved tolking av JSON (VisJsonParseFeilmelding)" + ekstra;
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = u"KOVLA";
    r.text = tekst;
    plat::notify(r);
}
