/*
 * Keeps what the file base reports in memory instead of showing it, and answers the stop and macro
 * questions with values set beforehand. Messages, status calls and log bytes go into three
 * separate records, so the order between them is not kept. The mutex m_ guards them and the macro
 * flag; the readers return copies, which later calls do not change.
 */
#include "CTirboTjenesterOpptak.h"

CTirboTjenesterOpptak::~CTirboTjenesterOpptak() = default;

void CTirboTjenesterOpptak::VisMelding(int32_t nr, std::u16string_view etikett,
                                       std::u16string_view tekst)
{
    std::lock_guard lock(m_);
    // The views may end with the call, so their text is copied.
    meldinger_.push_back({nr, std::u16string(etikett), std::u16string(tekst)});
}

void CTirboTjenesterOpptak::StatusLesStart(std::u16string_view tekst)
{
    std::lock_guard lock(m_);
    // The leading word tells the status calls apart in the one list.
    status_.push_back(u"start " + std::u16string(tekst));
}

void CTirboTjenesterOpptak::StatusLesFremdrift(double prosent)
{
    std::lock_guard lock(m_);
    status_.push_back(UT_Fmt(u"fremdrift %g", prosent));
}

void CTirboTjenesterOpptak::NullstillStatus()
{
    std::lock_guard lock(m_);
    status_.push_back(u"nullstill");
}

void CTirboTjenesterOpptak::StatusInfo(std::u16string_view tekst)
{
    std::lock_guard lock(m_);
    status_.push_back(u"info " + std::u16string(tekst));
}

int32_t CTirboTjenesterOpptak::ErAvbrutt()
{
    // Asked once a group while a file is read: no lock for one number.
    return avbrutt_.load(std::memory_order_relaxed);
}

bool CTirboTjenesterOpptak::MakroKjorer()
{
    std::lock_guard lock(m_);
    return makro_;
}

void CTirboTjenesterOpptak::Logg(std::string_view utf8)
{
    std::lock_guard lock(m_);
    // Pieces are joined without separators.
    logg_.append(utf8);
}

void CTirboTjenesterOpptak::SettAvbrutt(int32_t verdi)
{
    // Relaxed order passes the number alone; it does not make other writes visible to the asking
    // thread.
    avbrutt_.store(verdi, std::memory_order_relaxed);
}

void CTirboTjenesterOpptak::SettMakroKjorer(bool paa)
{
    std::lock_guard lock(m_);
    makro_ = paa;
}

std::vector<CTirboTjenesterOpptak::Melding> CTirboTjenesterOpptak::Meldinger() const
{
    std::lock_guard lock(m_);
    return meldinger_;
}

std::vector<int32_t> CTirboTjenesterOpptak::Meldingsnumre() const
{
    std::lock_guard lock(m_);
    std::vector<int32_t> v;
    for (const Melding& m : meldinger_)
        v.push_back(m.nr);
    return v;
}

std::vector<std::u16string> CTirboTjenesterOpptak::Status() const
{
    std::lock_guard lock(m_);
    return status_;
}

std::string CTirboTjenesterOpptak::LoggTekst() const
{
    std::lock_guard lock(m_);
    return logg_;
}

void CTirboTjenesterOpptak::Tom()
{
    std::lock_guard lock(m_);
    // The stop and macro settings stay as they are.
    meldinger_.clear();
    status_.clear();
    logg_.clear();
}
