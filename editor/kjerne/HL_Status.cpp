/*
 * Keeps one record per status bar pane in a locked table and tells the main window which pane has
 * changed. The pane routines all end in HL_StatusTekst, which stores the record and then sends the
 * pane number; the receiver fetches the text with HL_HentStatusfelt. Progress goes straight
 * through send without touching the table. Until HL_SettStatuslinjeKlar(true) is called, both
 * texts and progress are dropped.
 */
#include "HL_Status.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

#include "HL_Logg.h"
#include "KovlaUi.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace {

constexpr uint32_t kVent = 50;
constexpr uint32_t kVentNullstill = 500;

struct Statustabell {
    std::mutex laas;
    std::array<HL_STATUSFELT, HL_ANTALL_FELT> felt;
};

// Allocated once and not deleted, so a thread that still reports status while the process shuts
// down does not meet a destroyed mutex.
Statustabell& tabell()
{
    static auto* t = new Statustabell();
    return *t;
}

std::atomic<bool> g_klar{false};
std::atomic<int32_t> g_sistFremdrift{0};

void send(uintptr_t w, intptr_t l, uint32_t tidMs)
{
    if (!g_klar.load())
        return;
    const VinduId hoved = HentHovedvinduHandle();
    if (hoved == kIngenVindu)
        return;
    // The pane reads its text from the table, so a posted notice shows it as
    // well.
    if (PosterTilUi())
        HentKovlaUi().PostMelding(hoved, kmsg::SettMeldingstekst, w, l);
    else
        HentKovlaUi().SendMelding(hoved, kmsg::SettMeldingstekst, w, l, tidMs);
}

void fremdriftOmraade(intptr_t omraade, uint32_t tidMs)
{
    send(kmsg::FremdriftOmraade, omraade, tidMs);
}

} // namespace

void HL_SettStatuslinjeKlar(bool klar)
{
    g_klar.store(klar);
}

HL_STATUSFELT HL_HentStatusfelt(int16_t felt)
{
    if (felt < 0 || felt >= HL_ANTALL_FELT)
        return {};
    auto& t = tabell();
    std::lock_guard lock(t.laas);
    // The copy is made under the lock, so the caller's text cannot change while it is being drawn.
    return t.felt[static_cast<size_t>(felt)];
}

void HL_StatusTekst(uint32_t bakgrunn, uint32_t tekstfarge, std::u16string_view tekst, int16_t felt)
{
    // Nothing is stored before the bar is ready either, so a text set too early does not turn up
    // later.
    if (!g_klar.load() || felt < 0 || felt >= HL_ANTALL_FELT)
        return;
    {
        // The lock must be released before send: the receiver takes it in HL_HentStatusfelt, and
        // would otherwise be held up while this thread waits for it.
        auto& t = tabell();
        std::lock_guard lock(t.laas);
        HL_STATUSFELT& f = t.felt[static_cast<size_t>(felt)];
        f.bakgrunn = bakgrunn;
        f.tekstfarge = tekstfarge;
        f.felt = felt;
        f.tekst.assign(tekst.substr(0, HL_STATUSTEKST_MAKS));
    }
    send(kmsg::StatusFelt, felt, kVent);
}

void HL_StatusNormal(std::u16string_view tekst)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, tekst, 2);
}

void HL_StatusFeil(std::u16string_view tekst, bool logg)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_MORKEROD, tekst, 2);
    if (logg)
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u" %s\n", tekst)));
}

std::u16string HL_LagFilTekst(std::u16string_view prefiks, std::u16string_view fil)
{
    // Only the last extension goes: "kart.v2.dig" becomes "kart.v2", and with the prefix "VEG" it
    // becomes "VEG\kart.v2".
    std::u16string navn = UT_FraPath(UT_TilPath(fil).stem());
    if (prefiks.empty())
        return navn;
    std::u16string t(prefiks);
    t += u'\\';
    t += navn;
    return t;
}

void HL_StatusFil(std::u16string_view lag, std::u16string_view fil)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, HL_LagFilTekst(lag, fil), 0);
}

void HL_StatusKort(std::u16string_view tekst, bool klammer)
{
    std::u16string t = klammer ? u"() " : u"";
    t += tekst;
    // The "() " counts in the length. A text of 39 characters passes whole, while one of 40 is cut
    // to 37 plus three dots.
    if (t.size() > 39) {
        t.resize(37);
        t += u"...";
    }
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, t, 1);
}

void HL_StatusKortSlett()
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, u"", 1);
}

void HL_StatusTekst3(std::u16string_view tekst)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, tekst, 3);
}

void HL_StatusProsent(double hel, double del, int32_t desimaler)
{
    if (hel < del)
        return;
    std::u16string t;
    // Keeps a total of zero out of the division below; 0 of 0 shows as "0 %". Otherwise 1 of 3
    // with one decimal gives "33.3 %".
    if (hel == 0.0) {
        t = UT_Fmt(u"%d %s", 0, u"%");
    } else {
        const double p = del / hel * 100.0;
        const char16_t* format = desimaler >= 2 ? u"%.2lf %s" : desimaler == 1 ? u"%.1lf %s" : u"%.0lf %s";
        t = UT_Fmt(format, p, u"%");
    }
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_MORKEBLAA, t, 4);
}

void HL_StatusAntall(int64_t antall)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_MORKEBLAA, UT_Fmt(u"%lld", static_cast<long long>(antall)), 4);
}

void HL_StartFremdrift()
{
    fremdriftOmraade(100, kVent);
    HL_Fremdrift(1);
}

void HL_Fremdrift(int32_t posisjon)
{
    send(kmsg::FremdriftPosisjon, posisjon, kVent);
}

void hl::StatusInfo(std::u16string_view tekst)
{
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_MORKEBLAA, tekst, 2);
}

// The range -1 stands for removal, where 100 starts the bar.
void hl::NullstillStatus()
{
    fremdriftOmraade(-1, kVentNullstill);
}

void hl::StatusLesStart(std::u16string_view sti)
{
    HL_StatusFil(u"", sti);
    HL_StatusKortSlett();
    HL_StatusNormal(u"1. les:");
    // Without this, the first value of a new file would lie below the last one of the previous
    // file and be taken for a second pass.
    g_sistFremdrift.store(0);
    HL_StartFremdrift();
}

void hl::StatusLesFremdrift(double prosent)
{
    // Whole percents are compared, so a step from 41.9 to 41.2 changes nothing, while a drop from
    // 100 to 3 switches the text to "2. les:".
    const auto hel = static_cast<int32_t>(std::trunc(prosent));
    if (hel < g_sistFremdrift.load())
        HL_StatusNormal(u"2. les:");
    HL_Fremdrift(hel);
    g_sistFremdrift.store(hel);
}
