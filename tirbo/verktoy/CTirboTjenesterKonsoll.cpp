/*
 * Writes messages and status lines to a display stream and the log to a file or standard error.
 * VisMelding looks up the entry with Tabelltekst, splits off its level with DelMeldingstekst, and
 * lets the level decide whether the text goes to the display, to the log or to both. The mutex m_
 * guards the streams, the look-up and the reading status; it is not recursive, so vis relies on
 * its caller to hold it, while Logg takes it itself.
 */
#include "CTirboTjenesterKonsoll.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "UT_Tegnsett.h"

namespace {

// Entries of the program's table that the file base reports itself.
struct Oppforing {
    int32_t nr;
    const char16_t* tekst;
};
constexpr Oppforing kTabell[] = {
    {1149, u"3,GINFO-linje mistes!  For mange GINFO linjer i:"},
    {3632, u"3,Feil ved åpning av ekstern fil: "},
    {3644, u"3,Feil ved henting av informasjon fra: "},
};

std::atomic<CTirboTjenesterKonsoll::Basetekst>& basensTekster()
{
    static std::atomic<CTirboTjenesterKonsoll::Basetekst> f{nullptr};
    return f;
}

// Only the last dot and what follows is cut, and not when that dot starts the name: "/a/b.1.cif"
// gives "b.1", ".cif" stays whole.
std::u16string filnavnUtenEndelse(std::u16string_view sti)
{
    const auto skille = sti.find_last_of(u"/\\");
    std::u16string_view navn = skille == std::u16string_view::npos ? sti : sti.substr(skille + 1);
    const auto punkt = navn.find_last_of(u'.');
    if (punkt != std::u16string_view::npos && punkt > 0)
        navn = navn.substr(0, punkt);
    return std::u16string(navn);
}

} // namespace

CTirboTjenesterKonsoll::CTirboTjenesterKonsoll() : visning_(stderr) {}

CTirboTjenesterKonsoll::~CTirboTjenesterKonsoll()
{
    if (loggfil_)
        std::fclose(loggfil_);
}

void CTirboTjenesterKonsoll::SettMeldingstekst(Meldingstekst oppslag)
{
    std::lock_guard lock(m_);
    oppslag_ = std::move(oppslag);
}

void CTirboTjenesterKonsoll::SettBasensTekster(Basetekst oppslag)
{
    basensTekster().store(oppslag);
}

void CTirboTjenesterKonsoll::SettVisning(std::FILE* strom)
{
    std::lock_guard lock(m_);
    visning_ = strom;
}

bool CTirboTjenesterKonsoll::AapneLoggfil(const std::filesystem::path& sti)
{
    // Opened before the old file is closed, so a failure leaves the current log in use.
    std::FILE* f = std::fopen(sti.c_str(), "ab");
    if (!f)
        return false;
    std::lock_guard lock(m_);
    if (loggfil_)
        std::fclose(loggfil_);
    loggfil_ = f;
    loggFeil_ = 0;
    return true;
}

int CTirboTjenesterKonsoll::LukkLoggfil()
{
    std::lock_guard lock(m_);
    if (!loggfil_)
        return 0;
    int e = loggFeil_;
    if (std::fclose(loggfil_) != 0 && e == 0)
        e = errno ? errno : EIO;
    loggfil_ = nullptr;
    loggFeil_ = 0;
    return e;
}

void CTirboTjenesterKonsoll::DelMeldingstekst(std::u16string_view oppforing, int32_t& nivaa,
                                               std::u16string& tekst)
{
    nivaa = 3;
    tekst.assign(oppforing);
    const auto komma = oppforing.find(u',');
    // At most three characters of level are accepted, so the value lies between -99 and 999.
    if (komma == std::u16string_view::npos || komma == 0 || komma > 3)
        return;
    std::string tall;
    for (char16_t c : oppforing.substr(0, komma)) {
        if (!(c == u'-' || (c >= u'0' && c <= u'9')))
            return;
        tall.push_back(static_cast<char>(c));
    }
    int32_t n = 0;
    const auto r = std::from_chars(tall.data(), tall.data() + tall.size(), n);
    // The whole prefix must be one number: "1-2,x" has only allowed characters, but reading stops
    // at the minus and the entry is kept whole at level 3.
    if (r.ec != std::errc() || r.ptr != tall.data() + tall.size())
        return;
    nivaa = n;
    tekst.assign(oppforing.substr(komma + 1));
}

std::u16string CTirboTjenesterKonsoll::Tabelltekst(int32_t nr) const
{
    // Copied under the lock and called outside it, so the look-up may itself use this object
    // without deadlock.
    Meldingstekst oppslag;
    {
        std::lock_guard lock(m_);
        oppslag = oppslag_;
    }
    if (oppslag) {
        std::u16string t = oppslag(nr);
        if (!t.empty())
            return t;
    }
    for (const auto& o : kTabell)
        if (o.nr == nr)
            return o.tekst;
    if (const Basetekst basen = basensTekster().load()) {
        std::u16string t = basen(nr);
        if (!t.empty())
            return t;
    }
    // Carries a level of its own, so it passes through DelMeldingstekst like a table entry.
    return UT_Fmt(u"3,Hjelpetekst mangler - melding nr: %hd\n", nr);
}

void CTirboTjenesterKonsoll::vis(std::u16string_view linje)
{
    if (!visning_)
        return;
    const std::string u = UT_TilUtf8(linje);
    std::fwrite(u.data(), 1, u.size(), visning_);
    std::fputc('\n', visning_);
    std::fflush(visning_);
}

void CTirboTjenesterKonsoll::VisMelding(int32_t nr, std::u16string_view etikett,
                                        std::u16string_view tekst)
{
    int32_t nivaa;
    std::u16string melding;
    DelMeldingstekst(Tabelltekst(nr), nivaa, melding);
    // The text takes the place the table marks, else it follows.
    if (const size_t p = melding.find(u"<T>"); p != std::u16string::npos)
        melding.replace(p, 3, tekst);
    else
        melding += tekst;

    const int32_t abs = nivaa < 0 ? -nivaa : nivaa;
    int32_t hoyeste = hoyeste_.load();
    // A failed exchange reloads hoyeste, so the loop ends as soon as another thread has stored a
    // level at least as high.
    while (abs > hoyeste && !hoyeste_.compare_exchange_weak(hoyeste, abs)) {
    }

    // Levels 1 and 2 are only shown, -1 and -2 only logged, 0 neither; from 3 up and from -3 down
    // both are done, save where the log would repeat the display.
    const bool vises = nivaa == 1 || nivaa == 2 || nivaa >= 3 || nivaa < -2;
    bool vistILoggen = false;
    if (vises) {
        std::u16string linje;
        std::u16string_view t = melding;
        // A text that begins with a line end brings its own heading (the XML
        // messages' "Fatal feil: " and the like): no label in front of it,
        // and a heading alone on its line takes the line after it.
        if (!t.empty() && t.front() == u'\n') {
            while (!t.empty() && t.front() == u'\n')
                t.remove_prefix(1);
            linje = t;
            // Turns "Fatal feil: " and "linje 3" on two lines into "Fatal feil: linje 3".
            if (const size_t slutt = linje.find(u'\n'); slutt != std::u16string::npos && slutt >= 2 &&
                                                          linje.compare(slutt - 2, 2, u": ") == 0)
                linje.erase(slutt, 1);
        } else {
            if (nivaa >= 4)
                linje = u"Feil: ";
            else if (nivaa >= 3 || nivaa < -2)
                linje = u"Advarsel: ";
            linje += t;
        }
        if (nivaa >= 4)
            linje += u"\nProgrammet avbrytes!";
        std::lock_guard lock(m_);
        vis(linje);
        // Without a log file the log is the display's stream.
        vistILoggen = visning_ && !loggfil_ && visning_ == stderr;
    }
    // Once is enough where the log is what was just shown.
    if ((nivaa < 0 || nivaa >= 3) && !vistILoggen) {
        std::u16string linje(etikett);
        linje += u' ';
        linje += melding;
        if (linje.empty() || linje.back() != u'\n')
            linje += u'\n';
        // The lock taken for the display is released by now; Logg locks m_ again.
        Logg(UT_TilUtf8(linje));
    }
}

void CTirboTjenesterKonsoll::StatusLesStart(std::u16string_view tekst)
{
    std::lock_guard lock(m_);
    lesNavn_ = filnavnUtenEndelse(tekst);
    // Starting from 0 keeps the first progress value of a new file from counting as a second pass.
    sistProsent_ = 0.0;
    vis(u"1. les: " + lesNavn_);
}

void CTirboTjenesterKonsoll::StatusLesFremdrift(double prosent)
{
    std::lock_guard lock(m_);
    // Compared in whole percent: 57.9 then 57.2 is no step back, 57.9 then 3.2 starts the second
    // pass.
    const double hel = static_cast<double>(static_cast<int64_t>(prosent));
    if (hel < sistProsent_)
        vis(u"2. les: " + lesNavn_);
    sistProsent_ = hel;
}

void CTirboTjenesterKonsoll::NullstillStatus()
{
    std::lock_guard lock(m_);
    lesNavn_.clear();
    sistProsent_ = 0.0;
}

void CTirboTjenesterKonsoll::StatusInfo(std::u16string_view tekst)
{
    std::lock_guard lock(m_);
    vis(tekst);
}

int32_t CTirboTjenesterKonsoll::ErAvbrutt()
{
    // No method here clears the flag, so a stop request holds for the object's lifetime.
    return avbrutt_.load();
}

bool CTirboTjenesterKonsoll::MakroKjorer()
{
    return makro_.load();
}

void CTirboTjenesterKonsoll::Logg(std::string_view utf8)
{
    std::lock_guard lock(m_);
    std::FILE* f = loggfil_ ? loggfil_ : stderr;
    // Cleared so that an old value is not recorded as this write's error.
    errno = 0;
    const bool ok = std::fwrite(utf8.data(), 1, utf8.size(), f) == utf8.size() && std::fflush(f) == 0;
    // Only the first failure is kept, for LukkLoggfil to return; failures on standard error are
    // not recorded.
    if (!ok && f == loggfil_ && loggFeil_ == 0)
        loggFeil_ = errno ? errno : EIO;
}
