/*
 * Feeds a local file to the Xerces parser through two stacked streams: the inner one reads the
 * descriptor and enters what it read in a shared record, the outer one passes the same bytes
 * through the tag guard before the parser gets them. Without a record, the guard is put over the
 * library's own file stream instead. Once parsing is done, Hel reads the rest through the same
 * descriptor, so it has to run while the stream still exists unless the end was already met.
 */
#include "GmlLesekilde.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "CTirboUnntak.h"
#include "UT_Sti.h"
#include "XmlTaggvakt.h"

namespace {

// A read interrupted by a signal is repeated; any other failure comes back as -1.
ssize_t lesFra(int fd, void* ut, size_t maks)
{
    ssize_t n = -1;
    do
        n = ::read(fd, ut, maks);
    while (n < 0 && errno == EINTR);
    return n;
}

class Strom : public xercesc::BinInputStream {
public:
    explicit Strom(std::shared_ptr<GmlLesteBytes> b) : m_B(std::move(b)) {}
    ~Strom() override
    {
        // The descriptor lives in the shared record, which can outlast the stream: with -1 there,
        // Hel stops instead of reading from a closed number.
        if (m_B->fd >= 0)
            ::close(m_B->fd);
        m_B->fd = -1;
    }
    Strom(const Strom&) = delete;
    Strom& operator=(const Strom&) = delete;
    XMLFilePos curPos() const override { return m_B->lest; }
    XMLSize_t readBytes(XMLByte* const ut, const XMLSize_t maks) override
    {
        const ssize_t n = m_B->fd < 0 ? 0 : lesFra(m_B->fd, ut, maks);
        if (n < 0) {
            // Noted before the throw, so that Hel answers false whatever becomes of the exception.
            m_B->feilet = true;
            ThrowXMLwithMemMgr(xercesc::XMLPlatformUtilsException, xercesc::XMLExcepts::File_CouldNotReadFromFile,
                               xercesc::XMLPlatformUtils::fgMemoryManager);
        }
        if (n == 0)
            m_B->slutt = true;
        m_B->avtrykk.Legg(ut, static_cast<size_t>(n));
        m_B->lest += static_cast<uint64_t>(n);
        return static_cast<XMLSize_t>(n);
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::shared_ptr<GmlLesteBytes> m_B;
};

// The bytes of another stream, their markup followed as the parser reads
// them.
class Vaktstrom : public xercesc::BinInputStream {
public:
    explicit Vaktstrom(xercesc::BinInputStream* indre) : m_Indre(indre) {}
    XMLFilePos curPos() const override { return m_Indre->curPos(); }
    XMLSize_t readBytes(XMLByte* const ut, const XMLSize_t maks) override
    {
        // The parser's first read is made where an exception would leave
        // the stream unowned: it is given too few bytes to hold a tag the
        // scan refuses (each of whose attributes has its '=').
        constexpr XMLSize_t FORSTE = 256;
        static_assert(FORSTE <= XML_MAKS_ATTRIBUTTER);
        const XMLSize_t n = m_Indre->readBytes(ut, m_Forste ? std::min(maks, FORSTE) : maks);
        m_Forste = false;
        // Checked before the return, so the parser never gets the chunk in which a tag is refused.
        if (!m_Vakt.Legg(ut, n))
            throw CTirboUnntakXMLInnhold(XML_FATAL, m_Vakt.Linje(), m_Vakt.Kolonne(), m_Vakt.Tekst());
        return n;
    }
    const XMLCh* getContentType() const override { return m_Indre->getContentType(); }

private:
    std::unique_ptr<xercesc::BinInputStream> m_Indre;
    XmlTaggvakt m_Vakt;
    bool m_Forste = true;
};

} // namespace

// With 1000 bytes at opening and 600 taken by the parser, the loop reads the other 400 and then
// meets the end: 1000 equals the size, so true. Had the file grown to 1100 meanwhile, the count
// would differ and verdi stay untouched.
bool GmlLesteBytes::Hel(uint64_t* verdi)
{
    char buf[1 << 16];
    while (!slutt && !feilet && fd >= 0) {
        const ssize_t n = lesFra(fd, buf, sizeof buf);
        if (n < 0) {
            feilet = true;
        } else if (n == 0) {
            slutt = true;
        } else {
            avtrykk.Legg(buf, static_cast<size_t>(n));
            lest += static_cast<uint64_t>(n);
        }
    }
    if (!slutt || feilet || fil.storrelse < 0 || lest != static_cast<uint64_t>(fil.storrelse))
        return false;
    *verdi = avtrykk.Verdi();
    return true;
}

GmlLesekilde::GmlLesekilde(const XMLCh* sti, std::shared_ptr<GmlLesteBytes> bytes)
    : xercesc::LocalFileInputSource(sti), m_Bytes(std::move(bytes))
{
}

xercesc::BinInputStream* GmlLesekilde::makeStream() const
{
    if (!m_Bytes) {
        xercesc::BinInputStream* s = xercesc::LocalFileInputSource::makeStream();
        return s ? new Vaktstrom(s) : nullptr;
    }
    // Read once: a second stream would take the fingerprint again.
    if (m_Bytes->fd >= 0 || m_Bytes->lest > 0 || m_Bytes->slutt)
        return nullptr;
    const XMLCh* id = getSystemId();
    const int fd = id ? ::open(UT_TilPath(std::u16string(id)).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return nullptr;
    // Taken from the open descriptor before the first read, so the size Hel compares with belongs
    // to the file being read even if the path is replaced.
    if (!UT_LesFilstat(fd, &m_Bytes->fil))
        m_Bytes->fil = UT_FILSTAT{};
    m_Bytes->fd = fd;
    // The outer stream owns the inner, whose destructor closes the descriptor.
    return new Vaktstrom(new Strom(m_Bytes));
}
