/*
 * Prepares a new extract before any data is fetched: cleaning the typed name, proposing a free
 * one, parsing the unit, and making or removing the folder. The name and unit helpers write
 * nothing to disk. Creation goes in the order directory, record, log, and a failing step returns
 * at once, leaving what the earlier steps made. The dialog's choices live in one object shared by
 * the whole process.
 */
#include "NyttUttrekk.h"

#include <cstdio>
#include <ctime>
#include <locale>
#include <sstream>
#include <system_error>

#include "HL_Melding.h"
#include "Uttrekksmappe.h"

namespace fs = std::filesystem;

GavloNyttUttrekk& HentNyttUttrekk()
{
    static GavloNyttUttrekk n;
    return n;
}

// Each replacement is one character for one, so the length stays: "Å/b c" becomes "A_b_c". The
// string stays changed even when the result is false.
bool RensUttrekksnavn(std::u16string& navn)
{
    for (char16_t& c : navn) {
        switch (c) {
        case u' ': case u'/': case u'\\': c = u'_'; break;
        case u'Å': c = u'A'; break;
        case u'Æ': c = u'E'; break;
        case u'Ø': c = u'O'; break;
        case u'å': c = u'a'; break;
        case u'æ': c = u'e'; break;
        case u'ø': c = u'o'; break;
        default: break;
        }
    }
    // The empty test must come first, since front() on an empty string is undefined.
    if (navn.empty() || navn == u"." || navn == u".." || navn.front() == u'-')
        return false;
    for (const char16_t c : navn)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::u16string StandardUttrekksnavn(const fs::path& rot, std::u16string_view base)
{
    std::u16string navn;
    for (int nr = 1; nr <= 99; ++nr) {
        navn = std::u16string(base) + static_cast<char16_t>(u'0' + nr / 10) + static_cast<char16_t>(u'0' + nr % 10);
        std::error_code ec;
        // The link itself is examined, not its target, so a dangling link also counts as a taken
        // name.
        if (!fs::exists(fs::symlink_status(rot / navn, ec)))
            break;
    }
    return navn;
}

bool LesUttrekksenhet(std::u16string_view tekst, double& enhet)
{
    std::string t;
    for (const char16_t c : tekst) {
        if (c > 0x7f)
            return false;
        t += c == u',' ? '.' : static_cast<char>(c);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    if (t.empty())
        return false;
    // The C locale's point whatever the process locale is.
    std::istringstream inn(t);
    inn.imbue(std::locale::classic());
    double v = 0;
    inn >> v;
    // Only blanks may follow the number: "2,5 " gives 2.5, while "2,5 m" is refused. The caller's
    // value is untouched on failure.
    if (inn.fail() || !(inn >> std::ws).eof())
        return false;
    enhet = v;
    return true;
}

bool N_LagNyttUttrekk(const fs::path& rot, std::u16string_view navn, std::u16string_view oppgave, int32_t modus)
{
    const fs::path mappe = fs::absolute(rot) / fs::path(std::u16string(navn));
    std::error_code ec;
    // An existing directory is no error here, so its record is then written anew.
    fs::create_directories(mappe, ec);
    if (ec || !fs::is_directory(mappe)) {
        HL_ModulMelding(u"KOVLA", 109, u"(N_NyttUttrekkJobb)",
                        u" \"" + mappe.u16string() + u"\"\n" + fs::path(ec.message()).u16string());
        return false;
    }
    cUttrekksfil post;
    post.oppgave = std::u16string(oppgave);
    post.navn = std::u16string(navn);
    post.typeOgTilstand = modus;
    post.overforingsstatus = 4;
    const std::time_t naa = std::time(nullptr);
    std::tm lokal{};
    char dato[32] = {};
    if (localtime_r(&naa, &lokal) && std::strftime(dato, sizeof dato, "%Y-%m-%d %H:%M", &lokal))
        post.uttrekksdato = fs::path(dato).u16string();
    if (!N_SkrivUttrekksfil(mappe, post))
        return false;
    std::FILE* logg = Gavlo_AapneLogg(mappe / "DBAUT.LOG");
    if (!logg) {
        HL_ModulMelding(u"KOVLA", 53, u"(N_NyttUttrekkJobb)", mappe.u16string());
        return false;
    }
    // Opened and closed at once: the aim is only that the log exists.
    std::fclose(logg);
    return true;
}

bool N_AvbrytNyttUttrekk(const fs::path& rot, std::u16string_view navn)
{
    std::u16string n(navn);
    // A name that cleaning would alter is refused, not mapped: otherwise cancelling "a/b" would
    // remove the folder "a_b".
    if (!RensUttrekksnavn(n) || n != navn)
        return false;
    const fs::path r = fs::absolute(rot);
    return N_SlettUttrekkKatalog(r, r / fs::path(n));
}
