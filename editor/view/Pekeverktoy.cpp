/*
 * Runs the pointing tools of the view: a table of slots, each with a cursor, functions for start,
 * mouse and end, a data record and an event. Velg ends the current tool and starts the next, and
 * Mus passes mouse messages to the current one. Jobs on other threads block in Vent until their
 * tool signals or is replaced, or the table is closed. The table lock is recursive and held while
 * tool functions run, so these may call back into the table, while waiting takes place without it.
 */
#include "Pekeverktoy.h"
#include "RegionVerktoy.h"
#include "StandardPek.h"

#include "Bildelenker.h"
#include "HL_Logg.h"
#include "Hoydevisning.h"
#include "Koordinatavlesning.h"
#include "Maaleverktoy.h"
#include "UT_Format.h"
#include "VinduVerktoy.h"

cVerktoyVert::~cVerktoyVert() = default;

// ---------------------------------------------------------------- the event

void cVerktoyHendelse::Signaler()
{
    {
        std::lock_guard lock(laas_);
        // The flag lets later waiters through at once, while the generation reaches those already
        // waiting. If a wait began at generation 4, a signal followed by Nullstill leaves the flag
        // false but the generation at 5, and the wait ends.
        signalert_ = true;
        ++generasjon_;
    }
    cv_.notify_all();
}

void cVerktoyHendelse::Nullstill()
{
    std::lock_guard lock(laas_);
    signalert_ = false;
}

bool cVerktoyHendelse::ErSignalert() const
{
    std::lock_guard lock(laas_);
    return signalert_;
}

bool cVerktoyHendelse::Vent()
{
    std::unique_lock lock(laas_);
    // A signal that is reset again before this thread wakes (a re-selection
    // of the tool) still ends the wait: it moved the generation on.
    const uint64_t start = generasjon_;
    ++ventende_;
    cv_.wait(lock, [&] { return signalert_ || avsluttet_ || generasjon_ != start; });
    --ventende_;
    // False tells the job that the program is closing the tools, not that the tool gave a result.
    return !avsluttet_;
}

int32_t cVerktoyHendelse::Ventende() const
{
    std::lock_guard lock(laas_);
    return ventende_;
}

void cVerktoyHendelse::Avslutt()
{
    {
        std::lock_guard lock(laas_);
        // This state overrides signals in the return value of Vent and lasts until Gjenoppliv, so
        // waits begun later also return false at once.
        avsluttet_ = true;
    }
    cv_.notify_all();
}

void cVerktoyHendelse::Gjenoppliv()
{
    std::lock_guard lock(laas_);
    avsluttet_ = false;
    // Revived events are signalled, so a job waiting on a tool that has not been selected does not
    // hang; Velg resets the flag when the tool starts.
    signalert_ = true;
}

// ---------------------------------------------------------------- the table

namespace {

bool pekeGyldigNr(int32_t n)
{
    return n >= 0 && n < kAntallVerktoy;
}

void pekeLoggUgyldig(const char16_t* hva, int32_t n)
{
    HL_SkrivLoggLinje(UT_Fmt(u"Pekeverktøy %d finnes ikke (%s); ignorert.", n, hva));
}

// The number indexes the slots directly in Init, so it must lie in the table's range. A null
// function is allowed and means that the step is skipped.
struct PekeStandardslot {
    int32_t nr;
    const char16_t* navn;
    int32_t markor;
    ViStartFunk start;
    ViMusFunk mus;
    ViSluttFunk slutt;
};

// The tools whose behaviour this program has; the others keep their name
// and cursor and wait for their operations.
const PekeStandardslot kPekeStandard[] = {
    {0, u"Standard pekeverktøy", 12144, &Vi_StartPekeverktoy, &Vi_PekeMus, &Vi_FrigiVerktoydata},
    {1, u"Zoom", 12105, &Vi_StartVinduVerktoy, &Vi_ZoomVinduMus, &Vi_FrigiVerktoydata},
    {2, u"Panorer vindu", 12126, &Vi_StartPekeverktoy, &Vi_PanorerMus, &Vi_AvsluttPanorering},
    {4, u"Vis koordinat", 12129, &Vi_KoordinatStart, &Vi_KoordinatMus, nullptr},
    {5, u"Vis distanse", 12129, &Vi_DistanseStart, &Vi_DistanseMus, &Vi_DistanseSlutt},
    {8, u"Utvalg velg", 12130, nullptr, nullptr, &Vi_FrigiVerktoydata},
    {25, u"Vis Høydeprofil", 12174, &Vi_SnittStart, &Vi_SnittMus, &Vi_SnittSlutt},
    {33, u"Printvindu", 12105, &Vi_StartVinduVerktoy, nullptr, &Vi_FrigiVerktoydata},
    {41, u"Vis Street view", 10399, &Vi_StreetViewStart, &Vi_StreetViewMus, &Vi_StreetViewSlutt},
    {42, u"Vis Vegbilder", 10399, &Vi_VegbilderStart, &Vi_VegbilderMus, &Vi_VegbilderSlutt},
    {58, u"Region polygon", 12122, &Vi_StartRegion, &Vi_RegionMus, &Vi_SluttRegion},
    {59, u"Gavlo vindu", 10279, &Vi_StartVinduVerktoy, nullptr, &Vi_FrigiVerktoydata},
    {60, u"Gavlo kartblad", 10277, nullptr, nullptr, nullptr},
    {61, u"Gavlo polygon", 10278, nullptr, nullptr, nullptr},
    {62, u"Venteverktøy", kVentemarkor, nullptr, &Vi_VentMus, nullptr},
    {66, u"Vis areal", 12129, &Vi_ArealStart, &Vi_ArealMus, &Vi_ArealSlutt},
    {67, u"Vis farge", kKryssmarkor, nullptr, &Vi_FargeMus, nullptr},
};

} // namespace

cPekeverktoyTabell::cPekeverktoyTabell() = default;
cPekeverktoyTabell::~cPekeverktoyTabell() = default;

void cPekeverktoyTabell::SettVert(cVerktoyVert* vert, VinduId vindu)
{
    // The window is stored with the host because the mouse and end functions get it as their first
    // argument.
    std::lock_guard lock(laas_);
    vert_ = vert;
    vindu_ = vindu;
}

void cPekeverktoyTabell::Init()
{
    std::lock_guard lock(laas_);
    for (VI_PEKEVERKTOY& s : slots_) {
        s.markor = 0;
        // Records are dropped without calling the end functions; a running tool should be ended
        // through Slett or Velg first if its end function matters.
        s.data.reset();
        s.start = nullptr;
        s.mus = nullptr;
        s.slutt = nullptr;
        s.hendelse.Gjenoppliv();
        s.strikkTegnet = s.fanget = s.venstreNed = s.midtreNed = 0;
        s.shift = s.control = s.shiftOgControl = 0;
        s.sisteX = s.sisteY = 0.0;
        s.navn = u"Ukjent";
    }
    for (const PekeStandardslot& d : kPekeStandard) {
        VI_PEKEVERKTOY& s = slots_[static_cast<size_t>(d.nr)];
        s.navn = d.navn;
        s.markor = d.markor;
        s.start = d.start;
        s.mus = d.mus;
        s.slutt = d.slutt;
    }
    // No tool is current until Velg is called, yet Aktuelt answers 0, the same as for the standard
    // tool.
    aktuell_ = nullptr;
    aktueltNr_ = 0;
    standardNr_ = 0;
}

void cPekeverktoyTabell::Slett()
{
    {
        std::lock_guard lock(laas_);
        if (aktuell_) {
            // The end function runs while the tool is still current, and the jobs are released
            // afterwards, when the table lock is free again.
            if (aktuell_->slutt)
                aktuell_->slutt(vindu_, aktuell_);
            aktuell_ = nullptr;
        }
    }
    for (VI_PEKEVERKTOY& s : slots_)
        s.hendelse.Avslutt();
}

bool cPekeverktoyTabell::Velg(int32_t n)
{
    if (!pekeGyldigNr(n)) {
        pekeLoggUgyldig(u"Vi_VelgPekeverktoy", n);
        return false;
    }
    // A temporary cursor is written into the slot itself, so it must be undone before the switch.
    // Otherwise the old tool would keep it as its own, and selecting the same tool again would
    // show it.
    gjenopprettMarkor();
    std::lock_guard lock(laas_);
    double x = 0.0, y = 0.0;
    if (aktuell_) {
        if (aktuell_->fanget && vert_)
            vert_->FrigiMarkor();
        aktuell_->fanget = 0;
        // The end function runs before the signal, so a woken job finds the tool's cleanup done
        // or, at least, waits for the table lock until the switch is over.
        if (aktuell_->slutt)
            aktuell_->slutt(vindu_, aktuell_);
        aktuell_->hendelse.Signaler();
        // The new tool inherits the last pointer position, so it has a usable one before the first
        // move message.
        x = aktuell_->sisteX;
        y = aktuell_->sisteY;
    }
    aktueltNr_ = n;
    aktuell_ = &slots_[static_cast<size_t>(n)];
    // The reset follows the signal to the old tool. When a tool is selected again both hit the
    // same event, and the generation keeps the first signal from being lost.
    aktuell_->hendelse.Nullstill();
    aktuell_->strikkTegnet = aktuell_->fanget = aktuell_->venstreNed = aktuell_->midtreNed = 0;
    aktuell_->sisteX = x;
    aktuell_->sisteY = y;
    // The start function runs before the cursor is shown, so a cursor number it changes takes
    // effect at once.
    if (aktuell_->start)
        aktuell_->start(aktuell_);
    if (vert_)
        vert_->VisMarkor(aktuell_->markor);
    return true;
}

void cPekeverktoyTabell::Nullstill()
{
    int32_t n = 0;
    {
        // The number is copied and the lock released before Velg, which restores the cursor before
        // it takes the table lock.
        std::lock_guard lock(laas_);
        n = standardNr_;
    }
    Velg(n);
}

bool cPekeverktoyTabell::SettStandard(int32_t n)
{
    if (!pekeGyldigNr(n)) {
        pekeLoggUgyldig(u"Vi_SettStandardverktoy", n);
        return false;
    }
    std::lock_guard lock(laas_);
    // The running tool is not touched; the choice takes effect at the next Nullstill.
    standardNr_ = n;
    return true;
}

int32_t cPekeverktoyTabell::Standard() const
{
    std::lock_guard lock(const_cast<std::recursive_mutex&>(laas_));
    return standardNr_;
}

int32_t cPekeverktoyTabell::Aktuelt() const
{
    std::lock_guard lock(const_cast<std::recursive_mutex&>(laas_));
    return aktueltNr_;
}

bool cPekeverktoyTabell::Vent(int32_t n)
{
    // An invalid number answers false like a closed table, so a job stops in both cases instead of
    // waiting forever.
    if (!pekeGyldigNr(n)) {
        pekeLoggUgyldig(u"VentPaaPekeverktoy", n);
        return false;
    }
    // Without the tool lock: the UI thread needs it to run the tool.
    return slots_[static_cast<size_t>(n)].hendelse.Vent();
}

void cPekeverktoyTabell::Signaler()
{
    VI_PEKEVERKTOY* s = nullptr;
    {
        // The lock covers just the reading of the current slot; the event has its own lock.
        std::lock_guard lock(laas_);
        s = aktuell_;
    }
    if (s)
        s->hendelse.Signaler();
}

VI_PEKEVERKTOY* cPekeverktoyTabell::Slot(int32_t n)
{
    return pekeGyldigNr(n) ? &slots_[static_cast<size_t>(n)] : nullptr;
}

bool cPekeverktoyTabell::Mus(uint32_t melding, double x, double y, uint32_t taster)
{
    std::lock_guard lock(laas_);
    VI_PEKEVERKTOY* s = aktuell_;
    // True means that a right press was left unhandled. Without a tool this holds for each right
    // press, and with one when its function answers 0.
    if (!s)
        return melding == VI_HOYRE_NED;
    // The position is stored before the tool function runs, so during a move the slot already
    // agrees with x and y.
    if (melding == VI_MUS_FLYTT) {
        s->sisteX = x;
        s->sisteY = y;
    }
    int svar = 0;
    if (s->mus) {
        // The message that a job is done carries no key state, so the flags from the last real
        // mouse message are kept.
        if (melding != VI_JOBB_FERDIG) {
            const bool sh = (taster & VI_TAST_SHIFT) != 0, ct = (taster & VI_TAST_CTRL) != 0;
            // The three flags exclude each other: Shift and Ctrl together set shiftOgControl
            // alone, so a tool testing control does not react to both.
            s->shiftOgControl = sh && ct ? 1 : 0;
            s->shift = sh && !ct ? 1 : 0;
            s->control = ct && !sh ? 1 : 0;
        }
        svar = s->mus(vindu_, melding, s, x, y);
    }
    // The operation may have switched tools; the flags belong to this one.
    switch (melding) {
    // Button flags change after the tool function has run, so it sees the earlier state: still 0
    // on the press, and still 1 on the release.
    case VI_VENSTRE_NED: s->venstreNed = 1; break;
    case VI_VENSTRE_OPP: s->venstreNed = 0; break;
    case VI_MIDTRE_NED: s->midtreNed = 1; break;
    case VI_MIDTRE_OPP: s->midtreNed = 0; break;
    default: break;
    }
    return melding == VI_HOYRE_NED && svar == 0;
}

cPekeverktoyTabell::Musstatus cPekeverktoyTabell::HentMusstatus()
{
    // Keys and position are copied under one lock and so belong together; without a tool the
    // defaults are returned.
    std::lock_guard lock(laas_);
    Musstatus m;
    if (aktuell_) {
        m.shift = aktuell_->shift;
        m.control = aktuell_->control;
        m.shiftOgControl = aktuell_->shiftOgControl;
        m.x = aktuell_->sisteX;
        m.y = aktuell_->sisteY;
    }
    return m;
}

void cPekeverktoyTabell::SettMidlertidigMarkor(int32_t markor)
{
    // Zero ends the temporary cursor. Calls are not counted, so one zero undoes several settings.
    if (markor == 0) {
        gjenopprettMarkor();
        std::lock_guard lock(laas_);
        if (aktuell_ && vert_)
            vert_->VisMarkor(aktuell_->markor);
        return;
    }
    std::lock_guard lock(laas_);
    if (!aktuell_)
        return;
    {
        std::lock_guard mlock(markorLaas_);
        // Just the first call saves the tool's own cursor. If 12144 is replaced by a wait cursor
        // and then by another, 12144 is still what comes back.
        if (!markorSlot_) {
            markorSlot_ = aktuell_;
            lagretMarkor_ = aktuell_->markor;
        }
        markorSlot_->markor = markor;
    }
    if (vert_)
        vert_->VisMarkor(markor);
}

void cPekeverktoyTabell::gjenopprettMarkor()
{
    // This takes the cursor lock alone. SettMidlertidigMarkor takes it inside the table lock, so
    // taking the table lock in here would reverse the order and could deadlock.
    std::lock_guard mlock(markorLaas_);
    if (markorSlot_) {
        markorSlot_->markor = lagretMarkor_;
        markorSlot_ = nullptr;
    }
}

// ---------------------------------------------------------------- the program's table

cPekeverktoyTabell& ViVerktoy()
{
    // Never destroyed: a job may still wait on an event at exit.
    static auto* t = new cPekeverktoyTabell();
    return *t;
}

void Vi_InitPekeverktoy() { ViVerktoy().Init(); }
void Vi_SlettPekeverktoy() { ViVerktoy().Slett(); }
void Vi_VelgPekeverktoy(int32_t n) { ViVerktoy().Velg(n); }
void Vi_NullstillPekeverktoy() { ViVerktoy().Nullstill(); }
void Vi_SettStandardverktoy(int32_t n) { ViVerktoy().SettStandard(n); }
bool VentPaaPekeverktoy(int32_t n) { return ViVerktoy().Vent(n); }
void Vi_SignalerPekeverktoy() { ViVerktoy().Signaler(); }

void Vi_KlippMarkor(VinduId vindu)
{
    if (cVerktoyVert* v = ViVerktoy().Vert())
        v->KlippMarkor(vindu);
}

void Vi_FrigiMarkor()
{
    if (cVerktoyVert* v = ViVerktoy().Vert())
        v->FrigiMarkor();
}

void Vi_LeggTilHjorne(VinduId, VI_PEKEVERKTOY* slot, double x, double y)
{
    // A slot whose record is of another type, or is gone, is ignored. The count is also the index
    // of the next corner, and a third corner is dropped.
    auto* d = slot ? dynamic_cast<ViToHjorner*>(slot->data.get()) : nullptr;
    if (!d || d->antall >= 2)
        return;
    d->x[d->antall] = x;
    d->y[d->antall] = y;
    ++d->antall;
}

void Vi_StartVinduVerktoy(VI_PEKEVERKTOY* slot)
{
    // Each selection gets a new record, so corners from an earlier run do not linger.
    slot->data = std::make_unique<ViToHjorner>();
}

void Vi_StartPekeverktoy(VI_PEKEVERKTOY* slot)
{
    auto d = std::make_unique<ViPekedata>();
    // The area shown at the start is kept in the record; without a host it keeps the record's
    // defaults.
    if (cVerktoyVert* v = ViVerktoy().Vert())
        v->HentOmraade(d->omraade[0], d->omraade[1], d->omraade[2], d->omraade[3]);
    slot->data = std::move(d);
}

void Vi_FrigiVerktoydata(VinduId, VI_PEKEVERKTOY* slot)
{
    slot->data.reset();
}

void Vi_AvsluttPanorering(VinduId vindu, VI_PEKEVERKTOY* slot)
{
    Vi_FrigiVerktoydata(vindu, slot);
    if (cVerktoyVert* v = ViVerktoy().Vert())
        v->SlettSkjermkopi();
}

int Vi_VentMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY*, double, double)
{
    if (melding != VI_VENSTRE_NED && melding != VI_HOYRE_NED)
        return 0;
    // Presses are swallowed while waiting. Answering 1 also makes Mus return false for the right
    // press.
    if (cVerktoyVert* v = ViVerktoy().Vert()) {
        v->AktiverVindu(vindu);
        v->Pip(600, 15);
    }
    return 1;
}

std::vector<ViMenypunkt> ViVerktoymeny(int32_t n)
{
    // "Avbryt" and "Ferdig" mostly share this command, so the tool decides just the wording.
    constexpr uint32_t kStd = 12421;
    const auto i = [n](std::initializer_list<int32_t> liste) {
        for (int32_t v : liste)
            if (v == n)
                return true;
        return false;
    };
    if (n == 0)
        // The point and the group information of the current group, the
        // clicked position, and the current group's linked documents.
        return {{u"Åpne...", 32773},
                {u"Utelat...", 32782},
                {u"Punktinfo...", 32815},
                {u"Gruppeinformasjon", 10300},
                {u"Kopier koordinat", kViKopierKoordinat},
                {u"&Tilknyttet dokument...", 32821},
                {u"Avslutt ZOZO-Skimra...", 32792}};
    // The order of the tests matters, since single numbers lie inside the ranges below. Tool 5
    // gets "Avbryt" from the list although 1 to 45 gives "Ferdig", and 63 gets its two entries
    // before 49 to 66 is tried.
    if (n == 3 || n == 27)
        return {{u"KP/Oppsett...", 32927}, {u"Ferdig", kStd}};
    if (n == 8)
        return {{u"Utvalg/Oppsett", 32856}, {u"Ferdig", kStd}};
    if (n == 9)
        return {{u"Flate/Oppsett...", 32943}, {u"&Initier  tabell", 32944}, {u"Ferdig", kStd}};
    if (n == 34)
        return {{u"Ferdig", 12428}};
    if (n == 35)
        return {{u"Avbryt dig.", 12428}};
    if (n == 63)
        return {{u"&Avbryt", kStd}, {u"&Oppsett", 10294}};
    if (i({1, 5, 10, 11, 12, 14, 19, 20, 24, 25, 30, 31, 32, 36}))
        return {{u"Avbryt", kStd}};
    if (n >= 46 && n <= 48)
        return {{u"&Ferdig", kStd}};
    if (n >= 49 && n <= 66)
        return {{u"&Avbryt", kStd}};
    if (n >= 1 && n <= 45)
        return {{u"Ferdig", kStd}};
    // Numbers outside the ranges, such as 67 or a negative one, get an empty menu.
    return {};
}
