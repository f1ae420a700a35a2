/*
 * Reads link values from the current group and opens one once it has been checked and confirmed. A
 * value is sorted into web address or file path, and either way the result is a target record
 * holding the full target or a reason for refusal. Only an accepted target reaches the question,
 * and only a yes reaches the opening call. The question can be replaced by a function that is
 * shared between threads under a mutex.
 */
#include "Lenkedokument.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "Bildelenker.h"
#include "CTirbo.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cAktGruppe.h"

namespace fs = std::filesystem;

namespace {

std::mutex ldSporLaas;
std::function<bool(std::u16string_view)> ldSpor;

char16_t ldLiten(char16_t c)
{
    // Folds only A to Z; letters such as Ø pass unchanged.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool ldStarterMed(std::u16string_view tekst, std::u16string_view start)
{
    if (tekst.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (ldLiten(tekst[i]) != start[i])
            return false;
    return true;
}

bool ldSlutterMed(std::u16string_view tekst, std::u16string_view slutt)
{
    return tekst.size() >= slutt.size() && ldStarterMed(tekst.substr(tekst.size() - slutt.size()), slutt);
}

// "scheme:" at the start (a letter, then letters, digits, '+', '-', '.').
bool ldHarSkjema(std::u16string_view v)
{
    if (v.empty() || !((v[0] >= u'a' && v[0] <= u'z') || (v[0] >= u'A' && v[0] <= u'Z')))
        return false;
    // A character that cannot belong to a scheme ends the search, so "mappe/a:b" is a path. So is
    // "kart.pdf", where no colon turns up.
    for (size_t i = 1; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (c == u':')
            return true;
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
              c == u'-' || c == u'.'))
            return false;
    }
    return false;
}

ViLenkemaal ldNekt(std::u16string maal, std::u16string grunn)
{
    // ok keeps its default of false, which is what marks the refusal; maal is kept for the error
    // box to show.
    ViLenkemaal m;
    m.maal = std::move(maal);
    m.grunn = std::move(grunn);
    return m;
}

void ldFeilboks(std::u16string_view verdi, std::u16string_view grunn)
{
    plat::notify({plat::NotifyKind::Error, u"KOVLA", UT_Fmt(u"Feil ved åpning av dokument: \"%s\".\n\n%s", verdi, grunn),
                  plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

} // namespace

ViLenkemaal ViTolkLenke(std::u16string_view verdi, const fs::path& datamappe)
{
    const size_t a = verdi.find_first_not_of(u" \t");
    const size_t b = verdi.find_last_not_of(u" \t");
    // For "  ab " a is 2 and b is 3, giving a length of 2. A value of blanks alone has no first
    // character and becomes empty.
    const std::u16string_view v = a == std::u16string_view::npos ? std::u16string_view() : verdi.substr(a, b - a + 1);
    if (v.empty())
        return ldNekt(u"", u"Lenken er tom.");
    // Tested before the value is used as a path or address. Tabs are trimmed only at the ends, so
    // one inside the value is refused here.
    if (std::any_of(v.begin(), v.end(), [](char16_t c) { return c < 0x20 || c == 0x7f; }))
        return ldNekt(std::u16string(v), u"Lenken inneholder kontrolltegn.");
    if (ldHarSkjema(v)) {
        const bool http = ldStarterMed(v, u"http://"), https = ldStarterMed(v, u"https://");
        if (!http && !https)
            return ldNekt(std::u16string(v), u"Bare lenker som begynner med http:// eller https:// åpnes.");
        const std::u16string_view vert = v.substr(http ? 7 : 8);
        if (vert.empty() || vert.front() == u'/' || v.find(u' ') != std::u16string_view::npos)
            return ldNekt(std::u16string(v), u"Adressen er ikke gyldig.");
        ViLenkemaal m;
        m.ok = true;
        m.nett = true;
        m.maal = std::u16string(v);
        return m;
    }
    fs::path sti = fs::path(plat::toUtf8(v));
    // With the data folder /data/kart, "../dok/a.pdf" becomes /data/dok/a.pdf once the path is
    // normalised below.
    if (sti.is_relative())
        sti = datamappe / sti;
    // Data written on other systems name their documents in any case.
    sti = UT_TilPath(UT_FinnUansettStorrelse(UT_FraPath(sti.lexically_normal())));
    const std::u16string vist = plat::fromUtf8(sti.string());
    std::error_code ec;
    // status follows symbolic links, so the tests below judge the file pointed to. The error code
    // keeps a failed lookup from throwing.
    const fs::file_status st = fs::status(sti, ec);
    if (ec || !fs::exists(st))
        return ldNekt(vist, u"Filen finnes ikke.");
    if (!fs::is_regular_file(st))
        return ldNekt(vist, u"Lenken peker ikke på en vanlig fil.");
    constexpr auto kKjor = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // One execute bit is enough to refuse, whether it is set for owner, group or others.
    if ((st.permissions() & kKjor) != fs::perms::none)
        return ldNekt(vist, u"Programmer startes ikke herfra.");
    // The name of the link and of what it points to.
    const fs::path ekte = fs::canonical(sti, ec);
    // Both names count: "kart.pdf" linking to "x.desktop" is refused although its own name looks
    // harmless.
    if (ldSlutterMed(vist, u".desktop") || (!ec && ldSlutterMed(plat::fromUtf8(ekte.string()), u".desktop")))
        return ldNekt(vist, u"Skrivebordsfiler startes ikke herfra.");
    ViLenkemaal m;
    m.ok = true;
    m.maal = vist;
    return m;
}

std::vector<std::u16string> ViHentLenkeverdier(std::u16string_view egenskap, fs::path* datamappe)
{
    std::vector<std::u16string> verdier;
    cAktGruppe& akt = AktGruppe();
    CTirbo* base = nullptr;
    LC_BGR bgr;
    if (!akt.Hent(&base, &bgr) || !base || !akt.LesGruppe())
        return verdier;
    // The folder is left untouched when the group has no file, so the caller should give it a
    // usable value beforehand.
    if (datamappe && bgr.pFil)
        *datamappe = fs::path(plat::toUtf8(bgr.pFil->Navn)).parent_path();
    const int16_t antall = base->LC_AntGi();
    int16_t linje = 2;
    while (linje <= antall) {
        const char16_t* v = base->LC_GetGP(egenskap, &linje, antall);
        if (!v)
            break;
        // The text is copied into a string of its own, so the list does not depend on the pointer
        // from the group base.
        verdier.emplace_back(v);
        ++linje;
    }
    return verdier;
}

void ViSettLenkeBekreftelse(std::function<bool(std::u16string_view)> spor)
{
    std::lock_guard lock(ldSporLaas);
    // Setting an empty function brings the yes/no box back.
    ldSpor = std::move(spor);
}

bool ViAapneLenkedokument(std::u16string_view verdi, const fs::path& datamappe)
{
    const ViLenkemaal m = ViTolkLenke(verdi, datamappe);
    if (!m.ok) {
        // A blank link has no target to show, so the box falls back on the raw value.
        ldFeilboks(m.maal.empty() ? std::u16string(verdi) : m.maal, m.grunn);
        return false;
    }
    std::function<bool(std::u16string_view)> spor;
    {
        std::lock_guard lock(ldSporLaas);
        // Copied out so that the question runs without the lock; a function that calls
        // ViSettLenkeBekreftelse would otherwise block on it.
        spor = ldSpor;
    }
    const std::u16string sporsmaal =
        UT_Fmt(m.nett ? u"Åpne adressen\n\n%s\n\ni nettleseren?" : u"Åpne filen\n\n%s\n\nmed programmet for filtypen?",
               m.maal);
    const bool ja = spor ? spor(m.maal)
                         : plat::notify({plat::NotifyKind::Question, u"KOVLA", sporsmaal, plat::NotifyButtons::YesNo,
                                         plat::NotifyAnswer::No}) == plat::NotifyAnswer::Yes;
    if (!ja)
        return true;
    // Opens the same string that was shown in the question, not the raw value.
    return ViAapneLenke(m.maal);
}
