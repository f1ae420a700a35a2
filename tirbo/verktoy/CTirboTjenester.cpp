/*
 * Routes the file base's output and questions to one process-wide implementation. The output
 * routines first ask HL_Demper::Demp; if the calling thread has a damper, the call is only noted
 * there, otherwise it goes to whatever HentTirboTjenester returns. The stop and macro questions go
 * past the damper, so a damped thread still gets real answers.
 */
#include "CTirboTjenester.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "CTirboTjenesterKonsoll.h"
#include "UT_Tegnsett.h"

CTirboTjenester::~CTirboTjenester() = default;

namespace {

std::atomic<CTirboTjenester*> g_tjenester{nullptr};
thread_local HL_Demper* t_demper = nullptr;

CTirboTjenester& standard()
{
    // Never destroyed: other static objects may log while the process ends.
    static auto* konsoll = new CTirboTjenesterKonsoll();
    return *konsoll;
}

} // namespace

CTirboTjenester* SettTirboTjenester(CTirboTjenester* tjenester)
{
    return g_tjenester.exchange(tjenester);
}

CTirboTjenester& HentTirboTjenester()
{
    CTirboTjenester* t = g_tjenester.load();
    return t ? *t : standard();
}

// Dampers nest as a stack on one thread: the new one hides the older, which is back in force when
// it ends. They must therefore end in reverse order, on the thread that made them.
HL_Demper::HL_Demper() : m_pForrige(t_demper)
{
    t_demper = this;
}

HL_Demper::~HL_Demper()
{
    t_demper = m_pForrige;
}

bool HL_Demper::Demp()
{
    if (!t_demper)
        return false;
    // Only the innermost damper is marked.
    t_demper->m_bNoe = true;
    return true;
}

void HL_VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().VisMelding(nr, etikett, tekst);
}

void HL_StatusLesStart(std::u16string_view tekst)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().StatusLesStart(tekst);
}

void HL_StatusLesFremdrift(double prosent)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().StatusLesFremdrift(prosent);
}

void HL_NullstillStatus()
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().NullstillStatus();
}

void HL_StatusInfo(std::u16string_view tekst)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().StatusInfo(tekst);
}

int32_t LJ_ErAvbrutt()
{
    return HentTirboTjenester().ErAvbrutt();
}

bool HL_MakroKjorer()
{
    return HentTirboTjenester().MakroKjorer();
}

void HL_Logg(std::u16string_view tekst)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().Logg(UT_TilUtf8(tekst));
}

void HL_LoggBytes(std::string_view bytes)
{
    if (!HL_Demper::Demp())
        HentTirboTjenester().Logg(bytes);
}

int32_t UT_TradNr()
{
    return static_cast<int32_t>(syscall(SYS_gettid));
}
