/*
 * Queues messages of failed index writes and the low-disk warning while one guard is registered in
 * m_pSkrivefeil of its CTirbo. HarFeil and UtenPlass judge by that queue, so they must be asked
 * before Forkast or Slipp empties it. Whatever is still queued at destruction goes to LC_Error in
 * the order it came.
 */
#include "LC_SkrivefeilVakt.h"

#include <cerrno>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

// The writes of the index (the ring buffer, the geographical index, the
// group, serial-number, info and bit tables), and the low-disk warning that
// comes before they fail.
bool skrivefeil(int16_t nr)
{
    switch (nr) {
    case 1074:
    case 1080:
    case 1112:
    case 1114:
    case 1116:
    case 1119:
        return true;
    default:
        return false;
    }
}

constexpr int16_t LITE_PLASS_MELDING = 1093;

// Less left than one run of the ring buffer's records takes: the write
// that failed did not fit.
constexpr uint64_t FULL_DISK = uint64_t{1} << 20;

} // namespace

LC_SkrivefeilVakt::LC_SkrivefeilVakt(CTirbo& t) : m_t(t)
{
    const CTirboMsgHandler* h = m_t.m_pMsgHandler;
    m_bAktiv = !m_t.m_pSkrivefeil && !(h && h->m_ucError == 1);
    if (m_bAktiv)
        m_t.m_pSkrivefeil = this;
}

LC_SkrivefeilVakt::~LC_SkrivefeilVakt()
{
    Slipp();
}

bool LC_SkrivefeilVakt::Hold(int16_t nr, std::u16string_view etikett, std::u16string_view tekst, int feil)
{
    if (!m_bAktiv || (!skrivefeil(nr) && nr != LITE_PLASS_MELDING))
        return false;
    // The texts are copied, since the views may not outlive the call.
    m_Holdt.push_back(Melding{nr, std::u16string(etikett), std::u16string(tekst), feil});
    return true;
}

bool LC_SkrivefeilVakt::HarFeil() const
{
    for (const Melding& m : m_Holdt)
        if (skrivefeil(m.nr))
            return true;
    return false;
}

bool LC_SkrivefeilVakt::UtenPlass(const std::u16string& katalog) const
{
    if (!HarFeil())
        return false;
    for (const Melding& m : m_Holdt) {
        // The low-disk warning is held too, but its error number and text are no proof that a
        // write failed.
        if (!skrivefeil(m.nr))
            continue;
        if (m.feil == ENOSPC || m.feil == EDQUOT || LC_GrunnErFullDisk(m.tekst))
            return true;
    }
    uint64_t ledig = 0;
    // Free space is read now, not when the write failed; exactly 1048576 bytes left does not count
    // as full.
    return UT_LedigPlass(katalog.c_str(), &ledig) == 0 && ledig < FULL_DISK;
}

void LC_SkrivefeilVakt::Forkast()
{
    // The guard stays registered and goes on holding later messages.
    m_Holdt.clear();
}

void LC_SkrivefeilVakt::Slipp()
{
    // Deregistered before the messages are given, so that LC_Error does not find this guard in
    // place.
    if (m_bAktiv && m_t.m_pSkrivefeil == this)
        m_t.m_pSkrivefeil = nullptr;
    m_bAktiv = false;
    std::vector<Melding> holdt;
    // Leaves the queue empty, so the destructor's call after an earlier Slipp gives nothing twice.
    holdt.swap(m_Holdt);
    for (const Melding& m : holdt)
        m_t.LC_Error(m.nr, m.etikett, m.tekst);
}

std::u16string LC_LedigPlassTekst(const std::u16string& katalog, std::u16string_view hva)
{
    uint64_t ledig = 0;
    if (UT_LedigPlass(katalog.c_str(), &ledig) != 0)
        return {};
    // Whole KB, rounded down: 1572864 bytes give 1536, and under 1024 bytes give 0.
    return UT_Fmt(u" (disken der %s ligger har %lld KB ledig)", hva, static_cast<long long>(ledig >> 10));
}

bool LC_GrunnErFullDisk(std::u16string_view tekst)
{
    for (const int f : {ENOSPC, EDQUOT}) {
        const std::u16string grunn = UT_StrError(f);
        if (tekst.ends_with(grunn))
            return true;
    }
    return false;
}
