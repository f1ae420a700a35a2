/*
 * Creates report files beside data files and appends UTF-8 text to them under an exclusive file
 * lock. LagRapportFil makes or empties a file, while AapneRapfil opens only one that exists, so
 * creation has to come first. The CRapportFil it returns owns the descriptor, and with it the
 * lock, until Lukk, a failed write, a move or the destructor ends that. CRapportSkriver keeps one
 * such object and swaps it when the data file changes.
 */
#include "RapportFil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

constexpr std::u16string_view kLagEtikett = u"(LagRapportFiler)";
constexpr std::u16string_view kAapneEtikett = u"(AapneRapfil)";

void meldTekst(std::u16string_view sti, std::u16string_view tekst, std::u16string_view etikett)
{
    HL_VisMelding(53, etikett, std::u16string(u" ") + std::u16string(sti) + u" - " + std::u16string(tekst));
}

// feil is an errno value copied by the caller at once: a close or ftruncate in between could
// overwrite errno, and the box would give the wrong reason.
void meldFeil(std::u16string_view sti, int feil, std::u16string_view etikett)
{
    std::u16string tekst;
    UT_Utf8TilUnicode(std::string_view(std::strerror(feil)), tekst);
    meldTekst(sti, tekst, etikett);
}

// A data file whose extension is the report's (or a report name that leads
// to the data file) would be emptied or written into: refused.
bool rapportErDatafil(std::u16string_view datafil, const std::u16string& rapport, std::u16string_view etikett)
{
    const std::filesystem::path d = UT_TilPath(datafil);
    const std::filesystem::path r = UT_TilPath(rapport);
    std::error_code ec;
    // The lexical test catches equal paths even where no file exists; equivalent catches links to
    // the same file. For a report not yet created equivalent gives false, and the name is
    // accepted.
    if (d.lexically_normal() != r.lexically_normal() && !std::filesystem::equivalent(d, r, ec))
        return false;
    meldTekst(rapport, u"rapportfilen er datafilen selv", etikett);
    return true;
}

bool skrivAlt(int fd, const char* data, size_t n)
{
    // write may take fewer bytes than asked: of 100 bytes with 60 taken, the next round sends the
    // remaining 40. A signal (EINTR) is no failure, and the same bytes are tried again.
    while (n > 0) {
        const ssize_t r = ::write(fd, data, n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

} // namespace

CRapportFil::~CRapportFil()
{
    Lukk();
}

CRapportFil::CRapportFil(CRapportFil&& a) noexcept
    : m_fd(a.m_fd), m_datafil(std::move(a.m_datafil)), m_rapport(std::move(a.m_rapport))
{
    // Ownership passes over: with the number left in a, both destructors would close it, the
    // second perhaps hitting a file opened since.
    a.m_fd = -1;
}

CRapportFil& CRapportFil::operator=(CRapportFil&& a) noexcept
{
    if (this != &a) {
        Lukk();
        m_fd = a.m_fd;
        m_datafil = std::move(a.m_datafil);
        m_rapport = std::move(a.m_rapport);
        a.m_fd = -1;
    }
    return *this;
}

void CRapportFil::Skriv(std::u16string_view tekst)
{
    if (m_fd < 0)
        return;
    const std::string utf8 = UT_TilUtf8(tekst);
    // An append is whole or not there: one cut short (a full disk) is taken
    // back, so that the report never ends in half a line.
    const off_t for_ = ::lseek(m_fd, 0, SEEK_END);
    // for_ is the size before the append; O_APPEND does the positioning. The lock keeps out other
    // writers that take it, so cutting back to for_ removes only this call's bytes.
    if (!skrivAlt(m_fd, utf8.data(), utf8.size())) {
        const int feil = errno;
        if (for_ >= 0)
            ::ftruncate(m_fd, for_);
        meldFeil(m_rapport, feil, kAapneEtikett);
        Lukk();
    }
}

void CRapportFil::Lukk()
{
    if (m_fd >= 0) {
        ::close(m_fd);  // also releases the lock
        m_fd = -1;
    }
}

std::u16string RapportFilnavn(std::u16string_view datafil, std::u16string_view ekstensjon)
{
    std::filesystem::path p = UT_TilPath(datafil);
    p.replace_extension(UT_TilPath(ekstensjon));
    return UT_FraPath(p);
}

CRapportFil AapneRapfil(std::u16string_view datafil, std::u16string_view ekstensjon)
{
    CRapportFil fil;
    const std::u16string navn = RapportFilnavn(datafil, ekstensjon);
    if (rapportErDatafil(datafil, navn, kAapneEtikett))
        return fil;
    const std::string sti = UT_TilPath(navn).string();
    const int fd = ::open(sti.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        meldFeil(navn, errno, kAapneEtikett);
        return fil;
    }
    // Another writer holds it: wait a tenth of a second, five times.
    int laas = ::flock(fd, LOCK_EX | LOCK_NB);
    for (int i = 0; laas != 0 && errno == EWOULDBLOCK && i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        laas = ::flock(fd, LOCK_EX | LOCK_NB);
    }
    if (laas != 0) {
        const int feil = errno;
        ::close(fd);
        meldFeil(navn, feil, kAapneEtikett);
        return fil;
    }
    struct stat st {};
    // The size is read with the lock held, so two writers cannot both find the file empty and both
    // write the mark.
    if (::fstat(fd, &st) == 0 && st.st_size == 0 && !skrivAlt(fd, kBom, 3)) {
        const int feil = errno;
        ::close(fd);
        meldFeil(navn, feil, kAapneEtikett);
        return fil;
    }
    // Filled in last: the earlier returns give back fil still closed, after closing fd themselves
    // where it was open.
    fil.m_fd = fd;
    fil.m_datafil = std::u16string(datafil);
    fil.m_rapport = navn;
    return fil;
}

bool LagRapportFil(std::u16string_view datafil, std::u16string_view ekstensjon, bool nullstill)
{
    const std::u16string navn = RapportFilnavn(datafil, ekstensjon);
    if (rapportErDatafil(datafil, navn, kLagEtikett))
        return false;
    const std::string sti = UT_TilPath(navn).string();
    const int fd = ::open(sti.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (nullstill ? O_TRUNC : 0), 0666);
    if (fd < 0) {
        meldFeil(navn, errno, kLagEtikett);
        return false;
    }
    ::close(fd);
    return true;
}

void LagRapportFiler(CTirbo& base, std::u16string_view ekstensjon, bool nullstill)
{
    LC_FILADM* pFil = nullptr;
    base.LC_InitNextFil(&pFil);
    while (base.LC_NextFil(&pFil, false))
        LagRapportFil(base.LC_GetFiNa(pFil), ekstensjon, nullstill);
}

bool CRapportSkriver::Skriv(LC_FILADM* datafil, std::u16string_view linje)
{
    if (datafil != m_fil) {
        // The new report is opened first; the move assignment then closes the previous one and
        // releases its lock. m_fil is set even when opening failed, so the next lines for that
        // file do not try, or report, again.
        m_rapport = AapneRapfil(m_base.LC_GetFiNa(datafil), m_ekstensjon);
        m_fil = datafil;
    }
    if (!m_rapport.Aapen())
        return false;
    m_rapport.Skriv(linje);
    return true;
}
