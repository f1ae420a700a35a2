/*
 * Turns a message number into a text and a level, and lets the level decide between notice, beep,
 * log line and box. hl::VisMelding fetches the entry, puts in the caller's text, splits off the
 * level, counts it and then acts on it. Texts are looked up among the added ones first, then the
 * program's own, then the file base's. Levels go to the program-wide maximum, or to the
 * HL_Nivaaomfang that the thread currently belongs to. The added texts and the two installed
 * functions share one lock, and the functions are copied out under it and run after it is
 * released.
 */
#include "HL_Melding.h"

#include <atomic>
#include <map>
#include <mutex>

#include "CTirboMsgHandler.h"
#include "HL_Logg.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "Ubetjent.h"

// The program's own texts (KovlaMeldingstekster.cpp).
std::span<const HL_Tekst> HL_ProgrammetsTekster();

namespace {

struct Modul {
    const char16_t* navn;
    int32_t base;
};
// A local number is added to the base, so DIG 12 is message 312. The RVTRANS and VELMAR bases also
// bound the number range that HL_Tabelltekst gives a fallback text, so moving either moves that
// range.
constexpr Modul kModuler[] = {
    {u"TBRED", 200},  {u"DIG", 300},      {u"ORIENT", 400},    {u"TBPL", 500},   {u"POLYGON", 600},
    {u"TBKP", 700},   {u"TBRYD", 800},    {u"MRED", 900},      {u"TIRBO", 1000}, {u"TBKOD", 1200},
    {u"VEG", 1300},   {u"RVTRANS", 1500}, {u"VELMAR", 1900},   {u"KONTROLL", 3500},
    {u"GAVLO", 3600}, {u"RASTER", 3800},  {u"MATRIKKEL", 3900},
};

std::atomic<int16_t> g_hoyeste{0};

// What a shown message writes to the log: its label and its text.
void meldingslinje(std::u16string_view etikett, std::u16string_view melding)
{
    std::u16string linje(etikett);
    linje += u' ';
    linje += melding;
    HL_SkrivLoggLinje(linje);
}

// Guards tillegg(), avslutning() and etterSkrivefeil(). These are function-local statics, built at
// first use, so a module may register texts while its own static objects are being initialised.
// The mutex is not recursive: nothing that may come back here can be called while it is held.
std::mutex& tabellLaas()
{
    static std::mutex m;
    return m;
}

std::map<int32_t, std::u16string>& tillegg()
{
    static std::map<int32_t, std::u16string> t;
    return t;
}

std::function<void(int)>& avslutning()
{
    static std::function<void(int)> f;
    return f;
}

// The detour through uint32_t keeps a negative number at 32 bits where long is wider: -1 becomes
// 4294967295. The entry has level 3 and ends in the marker, so the caller's text still gets a
// place.
std::u16string manglerTekst(int32_t nr)
{
    return UT_Fmt(u"3,Hjelpetekst mangler - Nr: %lu,\r\n<t>", static_cast<unsigned long>(static_cast<uint32_t>(nr)));
}

// Where this thread's levels go: the step that holds them back, or the
// program's.
thread_local std::atomic<int16_t>* t_nivaa = nullptr;

// Raises the maximum and never lowers it. A failed exchange reloads gammel, so the loop also ends
// when another thread has meanwhile stored an equal or higher level.
void hevTil(std::atomic<int16_t>& hoyeste, int16_t nivaa)
{
    int16_t gammel = hoyeste.load();
    while (nivaa > gammel && !hoyeste.compare_exchange_weak(gammel, nivaa)) {
    }
}

void hevNivaa(int16_t nivaa)
{
    // Level -3 is logged and boxed but does not count, so it cannot stop a macro. Other negative
    // levels count by size: -5 raises the maximum to 5.
    if (nivaa == -3)
        return;
    const int16_t abs = static_cast<int16_t>(nivaa < 0 ? -nivaa : nivaa);
    hevTil(t_nivaa ? *t_nivaa : g_hoyeste, abs);
}

void boks(plat::NotifyKind type, std::u16string_view tittel, std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = type;
    r.title = tittel;
    r.text = tekst;
    plat::notify(r);
}

} // namespace

int32_t HL_ModulBase(std::u16string_view modul)
{
    for (const Modul& m : kModuler)
        if (UT_SammenlignI(modul, m.navn) == 0)
            return m.base;
    return 0;
}

void HL_ModulMelding(std::u16string_view modul, int32_t nr, std::u16string_view etikett,
                     std::u16string_view tekst)
{
    hl::VisMelding(nr + HL_ModulBase(modul), etikett, tekst);
}

void HL_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    hl::VisMelding(nr, etikett, tekst);
}

// The level is split off only to keep it out of the log line. It is not counted and does not
// decide whether the line is written.
void HL_LoggMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    int16_t nivaa = 0;
    std::u16string melding;
    HL_DelMeldingstekst(HL_HentMeldingstekst(nr, tekst), nivaa, melding);
    meldingslinje(etikett, melding);
}

void HL_LeggTilTekster(std::span<const HL_Tekst> tekster)
{
    std::lock_guard lock(tabellLaas());
    // Entries without text are skipped, since a string cannot be made from a null pointer.
    for (const HL_Tekst& t : tekster)
        if (t.tekst)
            tillegg()[t.nr] = t.tekst;
}

std::u16string HL_Tabelltekst(int32_t nr)
{
    {
        // The text is returned as a copy, because a later registration may replace the stored one
        // as soon as the lock is gone.
        std::lock_guard lock(tabellLaas());
        const auto it = tillegg().find(nr);
        if (it != tillegg().end())
            return it->second;
    }
    const auto egne = HL_ProgrammetsTekster();
    for (const HL_Tekst& t : egne)
        if (t.nr == nr)
            return t.tekst;
    // The file base's own numbers. An entry may have no text of its own (the
    // detail is all): its level still counts.
    std::u16string t = LC_GetMeldingstekst(nr);
    // A status of the transformation library that has no text of its own
    // is told by its number.
    const int32_t rvtrans = HL_ModulBase(u"RVTRANS");
    // Both ends are excluded. Number 1512 without a text becomes "RVTRANS: feil nr. 12" at level
    // 3.
    if (t.empty() && nr > rvtrans && nr < HL_ModulBase(u"VELMAR"))
        t = UT_Fmt(u"3,RVTRANS: feil nr. %d", static_cast<int>(nr - rvtrans));
    return t;
}

std::u16string HL_HentHjelpetekst(int32_t nr)
{
    std::u16string t = HL_Tabelltekst(nr);
    return t.empty() ? manglerTekst(nr) : t;
}

std::u16string HL_HentMeldingstekst(int32_t nr, std::u16string_view tekst)
{
    std::u16string t = HL_Tabelltekst(nr);
    if (t.empty())
        t = manglerTekst(nr);
    // Only the first marker is replaced, and "<T>" is looked for only when there is no "<t>". The
    // search is done before the caller's text goes in, so a marker inside that text stays as it
    // is.
    size_t p = std::u16string::npos;
    if (t.size() > 2) {
        p = t.find(u"<t>");
        if (p == std::u16string::npos)
            p = t.find(u"<T>");
    }
    if (p != std::u16string::npos)
        t.replace(p, 3, tekst);
    else
        t += tekst;
    return t;
}

// "-3,Lagret" gives level -3 and "Lagret", while "12 punkt" has no comma after its digits and is
// all text at level 0. "4," gives level 4 and an empty text.
void HL_DelMeldingstekst(std::u16string_view oppforing, int16_t& nivaa, std::u16string& tekst)
{
    nivaa = 0;
    size_t i = 0;
    while (i < oppforing.size() && (oppforing[i] == u' ' || oppforing[i] == u'\t'))
        ++i;
    const size_t start = i;
    if (i < oppforing.size() && oppforing[i] == u'-')
        ++i;
    const size_t siffer = i;
    int32_t verdi = 0;
    // Five digits at most keep verdi far from overflow. A sixth digit then stands where the comma
    // should be, so "123456,x" counts as plain text.
    while (i < oppforing.size() && oppforing[i] >= u'0' && oppforing[i] <= u'9' && i - siffer < 5)
        verdi = verdi * 10 + (oppforing[i++] - u'0');
    if (i == siffer || i >= oppforing.size() || oppforing[i] != u',') {
        tekst.assign(oppforing);
        return;
    }
    nivaa = static_cast<int16_t>(oppforing[start] == u'-' ? -verdi : verdi);
    tekst.assign(oppforing.substr(i + 1));
}

void HL_VisNotis(std::u16string_view tekst)
{
    if (!MakroKjorer())
        HentKovlaUi().Pip(PipType::Informasjon);
    HentKovlaUi().VisNotis(HL_HentEierVindu(), tekst);
}

int16_t HL_HoyesteNivaa()
{
    return g_hoyeste.load();
}

void HL_NullstillHoyesteNivaa()
{
    g_hoyeste.store(0);
}

void HL_HevHoyesteNivaa(int16_t nivaa)
{
    hevNivaa(nivaa);
}

// Scopes nest: the previous target is remembered and put back at the end. Since t_nivaa belongs to
// the thread, a scope must end on the thread that made it, inner ones first.
HL_Nivaaomfang::HL_Nivaaomfang() : ytre_(t_nivaa)
{
    t_nivaa = &hoyeste_;
}

HL_Nivaaomfang::~HL_Nivaaomfang()
{
    t_nivaa = ytre_;
    // Workers must have ended their Del by now, as they write to hoyeste_. The level goes to the
    // enclosing scope if there is one, which may in turn forgive it. A forgiven 3 is dropped,
    // while a 4 is passed on.
    const int16_t n = hoyeste_.load();
    if (tilgitt_ && n < 4)
        return;
    hevTil(ytre_ ? *ytre_ : g_hoyeste, n);
}

// Made on the worker thread itself, and must end before omfang does, since it leaves a pointer
// into it.
HL_Nivaaomfang::Del::Del(HL_Nivaaomfang& omfang) : forrige_(t_nivaa)
{
    t_nivaa = &omfang.hoyeste_;
}

HL_Nivaaomfang::Del::~Del()
{
    t_nivaa = forrige_;
}

namespace {

std::atomic<bool> g_skrivefeil{false};
std::function<void()>& etterSkrivefeil()
{
    static std::function<void()> f;
    return f;
}

} // namespace

void HL_SettEtterSkrivefeil(std::function<void()> vis)
{
    std::lock_guard lock(tabellLaas());
    etterSkrivefeil() = std::move(vis);
}

void HL_MerkSkrivefeil()
{
    g_skrivefeil.store(true);
}

void HL_EtterSkrivefeil()
{
    // Reading and clearing in one step makes several failures lead to one run, and keeps two
    // callers from both acting on the same failure.
    if (!g_skrivefeil.exchange(false))
        return;
    std::function<void()> vis;
    {
        std::lock_guard lock(tabellLaas());
        vis = etterSkrivefeil();
    }
    if (vis)
        vis();
}

void HL_SettAvslutning(std::function<void(int)> avslutt)
{
    std::lock_guard lock(tabellLaas());
    avslutning() = std::move(avslutt);
}

namespace {

// The text at the level of entry nr, without the entry's own words.
std::u16string egenOppforing(int32_t nr, std::u16string_view tekst)
{
    int16_t nivaa = 0;
    std::u16string egne;
    // The level is put back in front as text, so the result takes the same way through the
    // splitting as other entries. A text starting with "5," stays text, because only the first
    // level token is taken off.
    HL_DelMeldingstekst(HL_Tabelltekst(nr), nivaa, egne);
    return UT_Fmt(u"%d,%s", static_cast<int>(nivaa), tekst);
}

} // namespace

void hl::VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst, bool egenTekst)
{
    // The 16-bit value serves the tests for negative and zero and the missing-text entries. The
    // table is searched with the whole nr.
    const int16_t nr16 = static_cast<int16_t>(nr);
    std::u16string oppforing;
    if (nr16 < 0)
        oppforing = UT_Fmt(u"3,Hjelpetekst mangler - melding nr: %hd\n", nr16);
    else if (nr16 == 0)
        oppforing = u"4,Alvorlig programfeil, se loggfilen for detaljinformasjon.\n";
    else if (egenTekst)
        oppforing = egenOppforing(nr, tekst);
    else
        oppforing = HL_HentMeldingstekst(nr, tekst);
    if (oppforing.empty())
        oppforing = UT_Fmt(u"3,Hjelpetekst mangler - melding nr: %hd\n", nr16);

    int16_t nivaa = 0;
    std::u16string melding;
    HL_DelMeldingstekst(oppforing, nivaa, melding);
    // Counted before anything is shown, since the function called after a level-4 box may end the
    // process.
    hevNivaa(nivaa);

    const bool makro = MakroKjorer();
    cKovlaUi& ui = HentKovlaUi();
    auto logg = [&] { meldingslinje(etikett, melding); };
    constexpr char16_t kAdvarsel[] = u"KOVLA - advarsel";

    switch (nivaa) {
    case 0:
        return;
    case 1:
        if (!makro)
            ui.VisNotis(HL_HentEierVindu(), melding);
        return;
    case 2:
        if (makro) {
            logg();
        } else {
            ui.Pip(PipType::Informasjon);
            ui.VisNotis(HL_HentEierVindu(), melding);
        }
        return;
    case -2:
        if (!makro)
            ui.Pip(PipType::Informasjon);
        logg();
        return;
    case 4: {
        ui.Pip(PipType::Feil);
        logg();
        if (IngenKanSvare())
            MerkIkkeVistBoks(plat::NotifyKind::Error);
        else
            boks(plat::NotifyKind::Error, u"KOVLA - feilmelding", melding + u"\nProgrammet avbrytes!");
        // Runs after the box, so the user has been told before the program may end. It is called
        // without the lock, as it may itself show a message or not return.
        std::function<void(int)> avslutt;
        {
            std::lock_guard lock(tabellLaas());
            avslutt = avslutning();
        }
        if (avslutt)
            avslutt(1);
        return;
    }
    case -1:
        ui.Pip(PipType::Advarsel);
        logg();
        return;
    default:
        break;
    }
    // 3, -3 and below, 5 and above: the warning box.
    ui.Pip(PipType::Advarsel);
    // Of the levels that get here, -4 in a macro is logged and goes no further, while -5 is logged
    // and boxed. Levels from 5 up get a log line only when nobody can answer the box.
    if (nivaa < 5)
        logg();
    const bool visIMakro = nivaa <= -5;
    if (makro && !visIMakro)
        return;
    // Where nobody could answer it, the log holds what the box would say.
    // A level that raises no level (-3) is no failure either, as in a macro.
    if (IngenKanSvare()) {
        if (nivaa >= 5)
            logg();
        MerkIkkeVistBoks(nivaa == -3 ? plat::NotifyKind::Info : plat::NotifyKind::Warning);
        return;
    }
    boks(plat::NotifyKind::Warning, kAdvarsel, melding);
}
