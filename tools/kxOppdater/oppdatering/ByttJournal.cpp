#include "ByttJournal.h"

#include <charconv>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace oppdatering {

namespace {

// Path text in the record: bytes that would part fields or lines, and the
// escape itself, as %XX; an empty path is a lone "%".
std::string kode(const fs::path& p) {
    const std::string s = p.string();
    if (s.empty())
        return "%";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string ut;
    for (unsigned char c : s) {
        if (c <= 0x20 || c == 0x7F || c == '%') {
            ut += '%';
            ut += hex[c >> 4];
            ut += hex[c & 15];
        } else {
            ut += static_cast<char>(c);
        }
    }
    return ut;
}

std::optional<fs::path> dekod(std::string_view s) {
    if (s == "%")
        return fs::path();
    std::string ut;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            ut += s[i];
            continue;
        }
        unsigned v = 0;
        if (i + 2 >= s.size())
            return std::nullopt;
        const auto [slutt, ec] = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
        if (ec != std::errc() || slutt != s.data() + i + 3)
            return std::nullopt;
        ut += static_cast<char>(v);
        i += 2;
    }
    return fs::path(ut);
}

std::optional<uint64_t> lesTall(std::string_view s) {
    uint64_t v = 0;
    const auto [slutt, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || slutt != s.data() + s.size())
        return std::nullopt;
    return v;
}

const char* typeNavn(ByttType t) {
    switch (t) {
    case ByttType::Inn: return "inn";
    case ByttType::Ut: return "ut";
    case ByttType::Bytt: return "bytt";
    }
    return "?";
}

std::vector<std::string_view> felt(std::string_view linje) {
    std::vector<std::string_view> ut;
    size_t start = 0;
    while (start <= linje.size()) {
        size_t slutt = linje.find(' ', start);
        if (slutt == std::string_view::npos)
            slutt = linje.size();
        ut.push_back(linje.substr(start, slutt - start));
        start = slutt + 1;
    }
    return ut;
}

} // namespace

std::string TallTekst(uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool ErNedover(const fs::path& p) {
    if (p.empty() || p.is_absolute())
        return false;
    for (const fs::path& d : p)
        if (d == ".." || d == ".")
            return false;
    return true;
}

std::string ByttJournalTekst(const ByttJournal& j) {
    std::string t = "kxOppdater-journal 1\n";
    t += "fase " + j.fase + "\n";
    t += "privat " + kode(j.privat) + "\n";
    t += "backup " + kode(j.backup) + " " + (j.backupLaget ? "1" : "0") + "\n";
    t += "statusfil " + kode(j.statusfil) + "\n";
    t += "steg " + TallTekst(j.steg.size()) + "\n";
    for (const ByttSteg& s : j.steg)
        t += std::string(typeNavn(s.type)) + " " + TallTekst(s.gammel) + " " + TallTekst(s.ny) + " " + kode(s.offentlig) +
             " " + kode(s.privat) + "\n";
    t += "slutt\n";
    return t;
}

bool LesByttJournal(const std::string& tekst, ByttJournal& j, std::string& feil) {
    std::vector<std::string_view> linjer;
    std::string_view rest(tekst);
    while (!rest.empty()) {
        const size_t n = rest.find('\n');
        if (n == std::string_view::npos) {
            feil = "journalen er ikke hel";
            return false;
        }
        linjer.push_back(rest.substr(0, n));
        rest.remove_prefix(n + 1);
    }
    const auto galt = [&](std::string_view linje) {
        feil = "ugyldig linje i journalen: " + std::string(linje.substr(0, 200));
        return false;
    };
    if (linjer.size() < 7 || linjer[0] != "kxOppdater-journal 1" || linjer.back() != "slutt")
        return galt(linjer.empty() ? std::string_view() : linjer[0]);
    auto f = felt(linjer[1]);
    if (f.size() != 2 || f[0] != "fase")
        return galt(linjer[1]);
    j.fase = std::string(f[1]);
    if (j.fase != "forbereder" && j.fase != "bytter" && j.fase != "tilbake" && j.fase != "ferdig")
        return galt(linjer[1]);
    f = felt(linjer[2]);
    std::optional<fs::path> p;
    if (f.size() != 2 || f[0] != "privat" || !(p = dekod(f[1])) || !ErNedover(*p))
        return galt(linjer[2]);
    j.privat = *p;
    // The private folder is one of the updater's own.
    const auto it = j.privat.begin();
    if (std::distance(j.privat.begin(), j.privat.end()) != 2 || *it != "Oppdatering" ||
        std::next(it)->string().rfind(kPrivatPrefiks, 0) != 0)
        return galt(linjer[2]);
    f = felt(linjer[3]);
    if (f.size() != 3 || f[0] != "backup" || !(p = dekod(f[1])) || (f[2] != "0" && f[2] != "1") ||
        (!p->empty() && !ErNedover(*p)))
        return galt(linjer[3]);
    j.backup = *p;
    j.backupLaget = f[2] == "1";
    f = felt(linjer[4]);
    if (f.size() != 2 || f[0] != "statusfil" || !(p = dekod(f[1])) || (!p->empty() && !ErNedover(*p)))
        return galt(linjer[4]);
    j.statusfil = *p;
    f = felt(linjer[5]);
    std::optional<uint64_t> antall;
    if (f.size() != 2 || f[0] != "steg" || !(antall = lesTall(f[1])) || *antall != linjer.size() - 7)
        return galt(linjer[5]);
    for (size_t i = 6; i + 1 < linjer.size(); ++i) {
        f = felt(linjer[i]);
        ByttSteg s;
        std::optional<uint64_t> g, n;
        std::optional<fs::path> off, priv;
        if (f.size() != 5 || !(g = lesTall(f[1])) || !(n = lesTall(f[2])) || !(off = dekod(f[3])) ||
            !(priv = dekod(f[4])) || !ErNedover(*off))
            return galt(linjer[i]);
        if (f[0] == "inn")
            s.type = ByttType::Inn;
        else if (f[0] == "ut")
            s.type = ByttType::Ut;
        else if (f[0] == "bytt")
            s.type = ByttType::Bytt;
        else
            return galt(linjer[i]);
        if (s.type != ByttType::Ut && !ErNedover(*priv))
            return galt(linjer[i]);
        s.gammel = *g;
        s.ny = *n;
        s.offentlig = *off;
        s.privat = *priv;
        j.steg.push_back(std::move(s));
    }
    return true;
}

fs::path JournalSti(const fs::path& programKatalog) { return programKatalog / "Oppdatering" / kJournalNavn; }

} // namespace oppdatering
