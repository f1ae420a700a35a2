// The index files of a data file: the folder beside it, the administration
// record, the ring buffer of unpacked groups, the group table, the serial
// numbers, the bit words and the stored rectangles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "LC_Endringsmerke.h"
#include "LI_Aktuell.h"
#include "CTirboTjenester.h"
#include "FileLock.h"
#include "LC_Lagring.h"
#include "LI_Geo.h"
#include "LI_RbForut.h"
#include "LI_IdxMerke.h"
#include "LI_Kataloger.h"
#include "LI_Samtidig.h"
#include "Process.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

// The index files; Inf.Idx is never written but deleted with the others,
// Akt.Idx is the record of the files the index was made from (LI_Aktuell.h).
// The tables a reopen mapped are kept under names of their own while the
// file is open (kartNavn), which go with the others too.
constexpr std::array<const char16_t*, 13> IDX_FILER{u"Adm",     u"Rb",      u"Inf",    u"Grt",     u"Snr",
                                                    u"Bt",      u"Geo",     u"Akt",    u"GrtKart", u"SnrKart",
                                                    u"BtKart",  u"GeoKart", u"Lenker"};
constexpr double GEO_INGEN = LI_GEO_INGEN;

std::u16string filnavn(const std::u16string& katalog, std::u16string_view navn)
{
    std::u16string s = katalog;
    s += navn;
    s += u".Idx";
    return s;
}

// The name a table mapped at a reopen is kept under while the file is open:
// none that the base or another program opening the file writes to, so
// that no one cuts the mapped pages, and one that the close can give back
// to the table when it still holds it.
std::u16string kartNavn(const std::u16string& katalog, std::u16string_view navn)
{
    return filnavn(katalog, std::u16string(navn) + u"Kart");
}

bool erGml(std::u16string_view endelse)
{
    return UT_SammenlignI(endelse, u".gml") == 0 || UT_SammenlignI(endelse, u".xml") == 0;
}

void splittSti(std::u16string_view sti, std::u16string& katalog, std::u16string& navn, std::u16string& endelse)
{
    UT_STIDELER d = UT_SplittSti(UT_UtvidSti(sti));
    katalog = std::move(d.katalog);
    navn = std::move(d.navn);
    endelse = std::move(d.endelse);
}

// Whether the folder (with its trailing separator) is one of the base's own
// folders right in the index path (a GML document's work folder there).
bool iIdxPathensMappe(const std::u16string& mappe, std::u16string_view idxPath)
{
    std::u16string idx = UT_UtvidSti(idxPath);
    if (idx.empty())
        return false;
    if (idx.back() != u'/')
        idx += u'/';
    constexpr std::u16string_view EGEN = u"_idx_";
    return mappe.size() > idx.size() + EGEN.size() + 1 && mappe.compare(0, idx.size(), idx) == 0 &&
           std::u16string_view(mappe).substr(idx.size(), EGEN.size()) == EGEN &&
           mappe.find(u'/', idx.size()) == mappe.size() - 1;
}

// The folders of an index path that are the file base's own: the index
// folder, and for a GML document the work folder around it.
int idxEgne(std::u16string_view datafil)
{
    std::u16string katalog, navn, endelse;
    splittSti(datafil, katalog, navn, endelse);
    return erGml(endelse) ? 2 : 1;
}

// The index's record of its files kept in the base for the folder, taken
// from it (once).
bool aktuellIMinne(LC_BASEBLOKK& base, const std::u16string& katalog, LI_AKTUELL* akt)
{
    if (base.AktIMinneKatalog.empty() || base.AktIMinneKatalog != katalog)
        return false;
    akt->zozo = base.AktIMinneZozo;
    akt->gml = base.AktIMinneGml;
    base.AktIMinneKatalog.clear();
    return true;
}

bool skrivAlt(FILE* fil, const void* data, size_t n)
{
    return n == 0 || std::fwrite(data, 1, n, fil) == n;
}

void fjernKatalog(const std::u16string& katalog)
{
    // Without the trailing separator: a link in the folder's place goes as a
    // link, and what it points to stays.
    std::filesystem::path p = UT_TilPath(katalog);
    if (!p.has_filename())
        p = p.parent_path();
    if (UT_KatalogSteg() != 0)
        return;
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

// Index files go through a buffer of about this size, not a whole image.
constexpr size_t INDEKS_BIT = size_t{1} << 20;

// Reads ant records of the given size from the open file fd, a piece at a
// time, and hands each to ta(record number, place); false when it is short.
template <class F>
bool indeksLesIBiter(int fd, int32_t ant, size_t storrelse, F&& ta)
{
    const int32_t perBit = static_cast<int32_t>(std::max<size_t>(1, INDEKS_BIT / storrelse));
    std::vector<uint8_t> buf(static_cast<size_t>(std::clamp(ant, 1, perBit)) * storrelse);
    for (int32_t fra = 0; fra < ant; fra += perBit) {
        const int32_t til = std::min(ant, fra + perBit);
        const size_t n = static_cast<size_t>(til - fra) * storrelse;
        if (LI_LesPaaPlass(fd, static_cast<uint64_t>(fra) * storrelse, buf.data(), n) != n)
            return false;
        for (int32_t i = fra; i < til; ++i)
            if (!ta(i, &buf[static_cast<size_t>(i - fra) * storrelse]))
                return false;
    }
    return true;
}

// The record of a group without a rectangle.
void geoIngen(uint8_t* p)
{
    std::memset(p, 0, LI_GEO_STORRELSE);
    LC_PutF64(p + 16, GEO_INGEN);
}

// Reading an index back uses threads from this number of groups on.
constexpr int32_t SAMTIDIG_FRA = 16384;
// How far ahead of the group-table entry looked at the next are fetched.
constexpr size_t GRT_FORAN = 1024;

// Ring-buffer records written one after the other are gathered and passed
// to the stream in pieces of about this size.
constexpr size_t RB_KO_GRENSE = 1 << 20;

// Snr.Idx. An ordinary file's serial numbers run from 0 to about the number
// of its groups: the file is the group number (or -1) of every serial number
// from 0 to the highest. When the highest number is far beyond the number of
// serial numbers in use, the file is a sorted table instead: the mark -2 in
// the place of serial number 0, then the serial number and the group number
// of each one in use. Its size follows the number of groups, never the value
// of a number read from the data file.
constexpr int32_t SNR_TABELL = -2;

std::vector<uint8_t> snrTabell(const LI_SNR_TABELL& snr, int32_t maks)
{
    size_t brukt = 0;
    snr.ForHver([&](int32_t s, int32_t) { brukt += s >= 0 ? 1 : 0; });
    std::vector<uint8_t> buf;
    const int64_t tett = static_cast<int64_t>(std::max(maks, -1)) + 1;
    if (tett <= 2 * static_cast<int64_t>(brukt) + 1024) {
        buf.resize(static_cast<size_t>(tett) * 4);
        for (int64_t s = 0; s < tett; ++s)
            LC_PutI32(&buf[static_cast<size_t>(s) * 4], snr.Finn(static_cast<int32_t>(s)));
        return buf;
    }
    std::vector<std::pair<int32_t, int32_t>> par;
    par.reserve(brukt);
    snr.ForHver([&](int32_t s, int32_t nr) {
        if (s >= 0)
            par.emplace_back(s, nr);
    });
    std::sort(par.begin(), par.end());
    buf.resize(8 + par.size() * 8);
    LC_PutI32(&buf[0], SNR_TABELL);
    LC_PutI32(&buf[4], maks);
    for (size_t i = 0; i < par.size(); ++i) {
        LC_PutI32(&buf[8 + 8 * i], par[i].first);
        LC_PutI32(&buf[12 + 8 * i], par[i].second);
    }
    return buf;
}

// Snr.Idx has no mark of its own: its bytes are summed in the mark of
// Adm.Idx, after the record.
constexpr uint64_t SNR_I_ADM = LC_FILADM_STORRELSE;
static_assert(SNR_I_ADM % 8 == 0);

// Reads Snr.Idx (fd, of the given size) in either form; false when it cannot
// be read or does not fit the group table. The highest serial number is the
// one the file gives. The common form is read straight into the table, or
// mapped as the table from kartFd where that is not -1. The bytes read go
// into sum as they are stored.
bool lesSnrFil(int fd, size_t storrelse, int32_t antGr, LI_SNR_TABELL& snr, int32_t& maks, int kartFd,
               LI_IDX_SUM& sum)
{
    // -1 or a group: one comparison without a branch.
    auto gyldig = [antGr](int32_t nr) {
        return static_cast<uint32_t>(nr) + 1u <= static_cast<uint32_t>(std::max(antGr, 0));
    };
    auto les = [fd](void* mal, size_t n) { return LI_LesPaaPlass(fd, 0, mal, n) == n; };
    snr.Tom();
    uint8_t merke[4] = {};
    if (storrelse >= 8 && les(merke, sizeof merke) && LC_GetI32(merke) == SNR_TABELL) {
        if ((storrelse - 8) % 8 != 0)
            return false;
        std::vector<uint8_t, LI_STOR_UFYLT<uint8_t>> buf(storrelse);
        if (!les(buf.data(), buf.size()))
            return false;
        sum.Legg(buf.data(), buf.size(), SNR_I_ADM);
        maks = LC_GetI32(&buf[4]);
        if (maks < -1)
            return false;
        for (size_t i = 8; i < buf.size(); i += 8) {
            const int32_t s = LC_GetI32(&buf[i]);
            const int32_t nr = LC_GetI32(&buf[i + 4]);
            if (s < 0 || s > maks || !gyldig(nr))
                return false;
            snr.Sett(s, nr);
        }
        return true;
    }
    if (storrelse % 4 != 0)
        return false;
    const size_t ant = storrelse / 4;
    const auto lest = [&](const int32_t* t, size_t n) { sum.Legg(t, n * sizeof(int32_t), SNR_I_ADM); };
    if (!snr.LesTett(ant, [&](int32_t* t) { return les(t, storrelse); }, antGr, kartFd, lest))
        return false;
    maks = static_cast<int32_t>(ant) - 1;
    return true;
}

// The size of an open file; -1 when it cannot be told.
int64_t stromStorrelse(FILE* f)
{
    struct stat st {};
    if (!f || ::fstat(::fileno(f), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// An index file that a reopen reads and writes in place: a descriptor,
// opened and locked as UT_OpenFile opens a file for update (a reader's for
// reading only), without a stream's buffer and seeks; or, where that fails
// at once, the stream the long way gave, which waits for a lock held
// elsewhere and reports what fails.
class IdxFil {
public:
    IdxFil() = default;
    IdxFil(const IdxFil&) = delete;
    IdxFil& operator=(const IdxFil&) = delete;
    IdxFil(IdxFil&& a) noexcept
        : m_fd(std::exchange(a.m_fd, -1)), m_Strom(std::move(a.m_Strom)), m_Storrelse(a.m_Storrelse)
    {
    }
    IdxFil& operator=(IdxFil&& a) noexcept
    {
        if (this != &a) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(a.m_fd, -1);
            m_Strom = std::move(a.m_Strom);
            m_Storrelse = a.m_Storrelse;
        }
        return *this;
    }
    ~IdxFil()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The index file navn of the data file, in its index folder katalog, as
    // LI_OpenIdxFil opens it.
    static IdxFil Aapne(CTirbo& t, LC_FILADM* pFil, const std::u16string& katalog, std::u16string_view navn,
                        bool leser)
    {
        IdxFil f = Direkte(filnavn(katalog, navn), leser, idxEgne(pFil->Navn));
        if (!f.Aapen())
            f = IdxFil(t.LI_OpenIdxFil(pFil, navn));
        return f;
    }

    // Opened straight on a regular file (never through a link), or nothing.
    static IdxFil Direkte(const std::u16string& sti, bool leser, int egne)
    {
        IdxFil f;
        const int fd = UT_AapneSidefil(sti, egne, leser ? UT_SIDEFIL::Les : UT_SIDEFIL::Skriv, nullptr);
        if (fd < 0)
            return f;
        f.m_fd = fd;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(std::exchange(f.m_fd, -1));
            return f;
        }
        f.m_Storrelse = static_cast<int64_t>(st.st_size);
        return f;
    }
    explicit IdxFil(LC_Strom strom) : m_Strom(std::move(strom)), m_Storrelse(stromStorrelse(m_Strom.get())) {}

    bool Aapen() const { return m_fd >= 0 || m_Strom; }
    int Fd() const { return m_Strom ? ::fileno(m_Strom.get()) : m_fd; }
    // At the opening; -1 when it could not be told.
    int64_t Storrelse() const { return m_Storrelse; }

private:
    int m_fd = -1;
    LC_Strom m_Strom;
    int64_t m_Storrelse = -1;
};

// The files of a reopen's mapped tables, each opened anew for reading only,
// to be mapped from and leased (LI_KartVakt::Lei): a mapping made through
// a handle for writing keeps the file open for writing while it lives,
// which no lease allows.
class LeieFiler {
public:
    enum : size_t { GRT, SNR, BT, GEO, ANT };
    LeieFiler() { m_fd.fill(-1); }
    LeieFiler(const LeieFiler&) = delete;
    LeieFiler& operator=(const LeieFiler&) = delete;
    ~LeieFiler()
    {
        for (const int fd : m_fd)
            if (fd >= 0)
                ::close(fd);
    }
    // The handle to map the file of fd from: its own, or fd where the file
    // cannot be opened so.
    int KartFd(size_t hvem, int fd)
    {
        if (fd >= 0 && m_fd[hvem] < 0)
            m_fd[hvem] = UT_AapneSammeFil(fd);
        return m_fd[hvem] >= 0 ? m_fd[hvem] : fd;
    }
    int Ta(size_t hvem) { return std::exchange(m_fd[hvem], -1); }

private:
    std::array<int, ANT> m_fd;
};

// A table that does not fit its index (too short or too long): Annen when
// it ends in a mark of another text (another index's table), else as one
// without a mark.
LI_IDX_MERKE annetMerke(int fd, LI_MERKET_TABELL tabell, const UT_FILSTAT& tekst)
{
    struct stat st {};
    char hale[LI_IDX_MERKE_STORRELSE];
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof hale) ||
        LI_LesPaaPlass(fd, static_cast<uint64_t>(st.st_size) - sizeof hale, hale, sizeof hale) != sizeof hale)
        return LI_IDX_MERKE::Mangler;
    return LI_AnnenTekstsMerke(std::string_view(hale, sizeof hale), tabell, tekst) ? LI_IDX_MERKE::Annen
                                                                                    : LI_IDX_MERKE::Mangler;
}

// Whether the coordinate system an administration record was indexed in is
// the one its groups are read in now (the base's common one, where it has one).
bool admKoordsysPasser(const LC_BASEBLOKK& base, const uint8_t* buf)
{
    const int16_t idxKs = LC_GetI16(&buf[LC_ADM::IDX_KOORDSYS]);
    const uint32_t idxGk = LC_GetU32(&buf[LC_ADM::IDX_GEOKOORD]);
    int16_t ks;
    uint32_t gk;
    if (base.ucFellesSys) {
        ks = base.sFellesKoordsys;
        gk = base.ulFellesGeokoord;
    } else {
        ks = LC_GetI16(&buf[LC_ADM::TRANSPAR + LC_TR::KOORDSYS]);
        gk = static_cast<uint32_t>(LC_GetI32(&buf[LC_ADM::TRANSPAR + LC_TR::GEOKOORD]));
    }
    return idxKs == ks && idxGk == gk;
}
// The bytes of the record that admKoordsysPasser looks at lie before this.
constexpr size_t ADM_KOORDSYS_SLUTT =
    std::max({LC_ADM::IDX_KOORDSYS + 2, LC_ADM::IDX_GEOKOORD + 4, LC_ADM::TRANSPAR + LC_TR::KOORDSYS + 2,
              LC_ADM::TRANSPAR + LC_TR::GEOKOORD + 4});

} // namespace

void CTirbo::LI_LagIdxKatalog(std::u16string& katalog, std::u16string_view datafil, bool enkel)
{
    LI_LagIdxKatalog(katalog, datafil, enkel, idxRot(datafil));
}

void CTirbo::LI_LagIdxKatalog(std::u16string& katalog, const LC_FILADM* pFil, bool enkel)
{
    // A reader of another base's files knows the file by its record alone.
    LI_LagIdxKatalog(katalog, pFil->Navn, enkel, pFil->PrivatMappe.empty() ? idxRot(pFil->Navn) : pFil->PrivatMappe);
}

std::u16string_view CTirbo::idxRot(std::u16string_view datafil) const
{
    // The document itself, or a file of its private folder (beside itself).
    const auto rot = [&](const std::u16string& dokument,
                         const std::u16string& mappe) -> std::optional<std::u16string_view> {
        if (mappe.empty())
            return std::nullopt;
        if (datafil == dokument)
            return std::u16string_view(mappe);
        if (datafil.starts_with(mappe))
            return std::u16string_view();
        return std::nullopt;
    };
    if (const auto r = rot(m_PrivatDokument, m_PrivatMappe))
        return *r;
    for (const LC_FILADM* f = m_pBase ? m_pBase->pForsteFil : nullptr; f; f = f->pNesteFil)
        if (const auto r = rot(f->Navn, f->PrivatMappe))
            return *r;
    return m_IdxPath;
}

void CTirbo::LI_LagIdxKatalog(std::u16string& katalog, std::u16string_view datafil, bool enkel,
                              std::u16string_view idxPath)
{
    std::u16string mappe, navn, endelse;
    splittSti(datafil, mappe, navn, endelse);
    // A file in one of the base's own folders of the index path (a GML
    // document's work file) has its index inside that folder, where the
    // document's index is: the index path is not applied to it again.
    if (!idxPath.empty() && !iIdxPathensMappe(mappe, idxPath))
        mappe = idxPath;
    std::u16string ut = mappe;
    ut += u"_idx_";
    ut += navn;
    ut += u'_';
    if (!endelse.empty())
        ut += endelse.substr(1);
    ut += u'/';
    if (!enkel && erGml(endelse)) {
        ut += u"_idx_";
        ut += navn;
        ut += u"_sos/";
    }
    katalog = std::move(ut);
}

bool CTirbo::LI_SjekkIdxFiler(std::u16string_view datafil, bool sjekkKoordsys)
{
    if (!m_IdxPath.empty())
        return false;
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, datafil, false);
    if (!UT_FinnesStreng(filnavn(katalog, u"Adm")))
        return false;
    if (sjekkKoordsys) {
        // A whole record is asked for, but only its first bytes read.
        const IdxFil adm = IdxFil::Direkte(filnavn(katalog, u"Adm"), true, idxEgne(datafil));
        uint8_t buf[ADM_KOORDSYS_SLUTT];
        if (!adm.Aapen() || adm.Storrelse() < static_cast<int64_t>(LC_FILADM_STORRELSE) ||
            LI_LesPaaPlass(adm.Fd(), 0, buf, sizeof buf) != sizeof buf || !admKoordsysPasser(*m_pBase, buf))
            return false;
    }
    for (const char16_t* navn : {u"Grt", u"Rb", u"Snr", u"Bt", u"Geo"})
        if (!UT_FinnesStreng(filnavn(katalog, navn)))
            return false;
    return true;
}

LI_TABELLER::EgenFil::~EgenFil()
{
    if (fd >= 0)
        ::close(fd);
}

void LI_TABELLER::EgenFil::Sett(int ny)
{
    if (fd >= 0)
        ::close(fd);
    fd = ny >= 0 ? ::fcntl(ny, F_DUPFD_CLOEXEC, 0) : -1;
}

LC_Strom CTirbo::LI_OpenIdxFil(LC_FILADM* pFil, std::u16string_view navn)
{
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    const std::u16string sti = filnavn(katalog, navn);
    int16_t feil = 0;
    LI_TABELLER::EgenFil* egen = navn == u"Rb" && pFil->pIdx ? &pFil->pIdx->RbFil : nullptr;
    LC_Strom fil;
    if (egen && egen->fd >= 0) {
        // The tables' own, whatever stands at the name now.
        const int fd = ::fcntl(egen->fd, F_DUPFD_CLOEXEC, 0);
        fil.reset(fd >= 0 ? ::fdopen(fd, m_bLeser ? "rb" : "r+b") : nullptr);
        if (!fil) {
            feil = static_cast<int16_t>(errno);
            if (fd >= 0)
                ::close(fd);
        }
    } else {
        fil.reset(UT_AapneSidestrom(sti, idxEgne(pFil->Navn), m_bLeser ? UT_SIDEFIL::Les : UT_SIDEFIL::Oppdater,
                                    &feil));
        if (fil && egen)
            egen->Sett(::fileno(fil.get()));
    }
    if (!fil)
        Stopp(1006, u"(LI_OpenIdxFil)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
    UT_SettFilPos64(fil.get(), 0);
    return fil;
}

bool CTirbo::LI_RbErEgen(LC_FILADM* pFil)
{
    if (!pFil->pIdx || pFil->pIdx->RbFil.fd < 0)
        return true;
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    struct stat egen {}, navn {};
    return ::fstat(pFil->pIdx->RbFil.fd, &egen) == 0 &&
           ::lstat(UT_TilPath(filnavn(katalog, u"Rb")).c_str(), &navn) == 0 && navn.st_dev == egen.st_dev &&
           navn.st_ino == egen.st_ino;
}

namespace {

// Opens an index file emptied, for writing it anew. The old file is unlinked
// rather than cut: a reopened base may have its group table mapped from it,
// and a mapped page of a cut file would fault. A link at the name goes as a
// link: the new file is made in the index folder (UT_SIDEFIL::Ny).
LC_Strom aapneTom(const std::u16string& sti, int16_t* feil, int egne)
{
    return LC_Strom(UT_AapneSidestrom(sti, egne, UT_SIDEFIL::Ny, feil));
}

// The mark a table saved at a close ends with: of this table, the end of
// its records, their sum and the text; none for Snr.Idx (tekst nullptr),
// whose bytes are summed in the mark of Adm.Idx.
struct Merking {
    LI_MERKET_TABELL tabell = LI_MERKET_TABELL::Grt;
    const UT_FILSTAT* tekst = nullptr;
    uint64_t antPoster = 0;
    size_t Storrelse() const { return tekst ? LI_IDX_MERKE_STORRELSE : 0; }
    // What the sum takes of n bytes laid out for byte fra of the table.
    void Summer(LI_IDX_SUM& sum, const uint8_t* p, size_t n, uint64_t fra) const
    {
        if (tekst)
            LI_IdxSumDel(sum, tabell, antPoster, p, n, fra);
    }
    LI_IDX_MERKET Av(uint64_t slutt, const LI_IDX_SUM& sum) const
    {
        return LI_LagIdxMerke(tabell, slutt, *tekst, sum.Verdi());
    }
};

// Writes an index file anew from ant records of the given size, laid out by
// fyll(record number, place) a piece at a time, so that the file's image is
// never whole in memory beside the tables; then the mark.
template <class F>
bool indeksSkrivIBiter(const std::u16string& sti, int egne, int16_t* feil, int32_t ant, size_t storrelse, F&& fyll,
                       const Merking& merking)
{
    LC_Strom f = aapneTom(sti, feil, egne);
    if (!f)
        return false;
    // The file's blocks given at once: a file that grows page by page costs
    // the file system a reservation for every page. Only advice; the size
    // stays until the bytes are there.
    if (ant > 0)
        (void)::fallocate(::fileno(f.get()), FALLOC_FL_KEEP_SIZE, 0,
                          static_cast<off_t>(static_cast<uint64_t>(ant) * storrelse + merking.Storrelse()));
    const int32_t perBit = static_cast<int32_t>(std::max<size_t>(1, INDEKS_BIT / storrelse));
    std::vector<uint8_t> buf(static_cast<size_t>(std::min(ant, perBit)) * storrelse);
    LI_IDX_SUM sum;
    for (int32_t fra = 0; fra < ant; fra += perBit) {
        const int32_t til = std::min(ant, fra + perBit);
        for (int32_t i = fra; i < til; ++i)
            fyll(i, &buf[static_cast<size_t>(i - fra) * storrelse]);
        const size_t n = static_cast<size_t>(til - fra) * storrelse;
        merking.Summer(sum, buf.data(), n, static_cast<uint64_t>(fra) * storrelse);
        if (!skrivAlt(f.get(), buf.data(), n))
            return false;
    }
    if (merking.tekst) {
        const LI_IDX_MERKET m = merking.Av(static_cast<uint64_t>(std::max(ant, 0)) * storrelse, sum);
        if (!skrivAlt(f.get(), m.data(), m.size()))
            return false;
    }
    return std::fflush(f.get()) == 0;
}

// Whether the index file at sti holds exactly the lengde bytes that
// leggUt(place, count, room) lays out, a piece (of bit bytes) at a time
// beside the same piece of the file, and after them the mark merking gives
// them (or, for none, nothing). Such a file is left as it is: a close after
// a reopen with nothing changed rewrites no table, and a file rewritten would
// hold the same bytes.
bool indeksSomLagt(const std::u16string& sti, int egne, uint64_t lengde, size_t bit,
                   const std::function<void(uint64_t, size_t, uint8_t*)>& leggUt, const Merking& merking)
{
    const int fd = UT_AapneSidefil(sti, egne, UT_SIDEFIL::Les, nullptr);
    if (fd < 0)
        return false;
    struct stat st {};
    bool lik = ::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) == lengde + merking.Storrelse();
    std::vector<uint8_t> lagt, lest;
    LI_IDX_SUM sum;
    for (uint64_t fra = 0; lik && fra < lengde; fra += bit) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(bit, lengde - fra));
        lagt.resize(n);
        lest.resize(n);
        leggUt(fra, n, lagt.data());
        merking.Summer(sum, lagt.data(), n, fra);
        lik = LI_LesPaaPlass(fd, fra, lest.data(), n) == n && std::memcmp(lagt.data(), lest.data(), n) == 0;
    }
    if (lik && merking.tekst) {
        const LI_IDX_MERKET m = merking.Av(lengde, sum);
        LI_IDX_MERKET der{};
        lik = LI_LesPaaPlass(fd, lengde, der.data(), der.size()) == der.size() && der == m;
    }
    ::close(fd);
    return lik;
}

// As indeksSomLagt, for a file of ant records of the given size that
// fyll(record number, place) lays out.
template <class F>
bool indeksPosterSomLagt(const std::u16string& sti, int egne, int32_t ant, size_t storrelse, F&& fyll,
                         const Merking& merking)
{
    return indeksSomLagt(
        sti, egne, static_cast<uint64_t>(std::max(ant, 0)) * storrelse,
        std::max<size_t>(1, INDEKS_BIT / storrelse) * storrelse,
        [&](uint64_t fra, size_t n, uint8_t* ut) {
            // The pieces hold whole records.
            const auto forste = static_cast<int32_t>(fra / storrelse);
            for (size_t k = 0; k < n / storrelse; ++k)
                fyll(forste + static_cast<int32_t>(k), ut + k * storrelse);
        },
        merking);
}

} // namespace

void CTirbo::LI_InitIdx(LC_FILADM* pFil)
{
    pFil->pIdx = std::make_unique<LI_TABELLER>();
    pFil->pGeoRN.reset();
    pFil->GeoVent.clear();
    pFil->GeoVentSiste.clear();
    pFil->GeoFil = {};
    pFil->pGeoRutenett.reset();
    ++pFil->ulGeoEndring;
}

int16_t CTirbo::LI_OpenInit(LC_FILADM* pFil)
{
    LI_InitIdx(pFil);
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    // A folder whose name ends in a blank cannot hold the index.
    if (katalog.size() >= 2 && UT_ErBlank(katalog[katalog.size() - 2])) {
        LC_Error(1120, u"(LI_OpenInit)", LC_GetZozoNavn(pFil));
        return 0;
    }
    const int egne = idxEgne(pFil->Navn);
    LI_LagKatalogHusk(katalog, egne);
    // The index holds the file's coordinates and names: no one the file does
    // not let read it reads them there.
    LI_StengKatalogEtterFil(katalog, pFil->Navn);
    // An index made anew is current only once a close has saved it.
    LI_FjernAktuell(katalog, egne);

    UT_KopierTekst(pFil->szVersjon, m_szVersjon, 50);
    UT_KopierTekst(pFil->szIdxVersjon, m_szIdxVersjon, 7);
    pFil->sIdxOpen = 1;
    pFil->ulPid = static_cast<uint32_t>(plat::currentProcessId());

    int16_t feil = 0;
    bool ok = true;
    {
        LC_Strom adm = aapneTom(filnavn(katalog, u"Adm"), &feil, egne);
        std::vector<uint8_t> buf(LC_FILADM_STORRELSE);
        LC_SkrivFilAdm(*pFil, buf.data());
        ok = adm && skrivAlt(adm.get(), buf.data(), buf.size()) && std::fflush(adm.get()) == 0;
    }
    for (const char16_t* navn : {u"Grt", u"Snr", u"Bt", u"Geo"}) {
        if (!ok)
            break;
        ok = static_cast<bool>(aapneTom(filnavn(katalog, navn), &feil, egne));
        // A table a crashed program kept aside is no one's now.
        UT_FjernSidefil(kartNavn(katalog, navn), egne);
    }
    if (ok) {
        // The ring buffer starts empty and stays open for the groups.
        LI_LukkRb();
        pFil->n64RbHelTil = 0;
        m_pBase->Idx = aapneTom(filnavn(katalog, u"Rb"), &feil, egne);
        ok = static_cast<bool>(m_pBase->Idx);
        if (ok)
            pFil->pIdx->RbFil.Sett(::fileno(m_pBase->Idx.get()));
        if (ok) {
            m_pBase->pIdxEier = pFil;
            m_pBase->sIdxRetning = 2;
            m_pBase->n64IdxPos = 0;
        }
    }
    if (!ok) {
        LC_Error(1112, u"(LI_OpenInit)", UT_StrError(feil ? feil : errno));
        m_pBase->Idx.reset();
        m_pBase->pIdxEier = nullptr;
        for (auto& f : m_pBase->RbLes)
            f.Lengde = 0;
        LI_SlettIdx(pFil->Navn);
        return 0;
    }
    return 1;
}

int16_t CTirbo::LI_ReadAdm(LC_FILADM* pFil, UT_FILSTAT* tekst, LI_LEST_MERKE* merke)
{
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    const IdxFil adm = IdxFil::Aapne(*this, pFil, katalog, u"Adm", m_bLeser);

    int64_t storrelse = -1;
    UT_FILTID tid{};
    const char16_t* zozo = LC_GetZozoNavn(pFil);
    UT_FilStorrelse64(zozo, &storrelse);
    const bool harTid = UT_FilTid(zozo, &tid) == 0;
    const int16_t naaTid[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};

    // The record and the mark after it in one read.
    std::vector<uint8_t> buf(LC_FILADM_STORRELSE + LI_IDX_MERKE_STORRELSE);
    const size_t lest = LI_LesPaaPlass(adm.Fd(), 0, buf.data(), buf.size());
    if (lest < LC_FILADM_STORRELSE)
        return -1;
    char16_t tag[7];
    for (int i = 0; i < 7; ++i)
        tag[i] = static_cast<char16_t>(LC_GetU16(&buf[LC_ADM::IDX_VERSJON + 2 * i]));
    if (std::memcmp(tag, m_szIdxVersjon, sizeof tag) != 0)
        return -3;
    // A record whose mark names another text than the index's record of its
    // files does (one of another file, or of this one's older state, put
    // back) is not this index's, whatever its size and time say.
    LI_AKTUELL akt;
    const bool harAkt =
        aktuellIMinne(*m_pBase, katalog, &akt) || LI_LesAktuell(katalog, &akt, idxEgne(pFil->Navn));
    const std::string_view admMerke(reinterpret_cast<const char*>(buf.data()) + LC_FILADM_STORRELSE,
                                    lest - LC_FILADM_STORRELSE);
    if (harAkt && LI_SjekkIdxMerke(admMerke, LI_MERKET_TABELL::Adm, LC_FILADM_STORRELSE, akt.zozo, std::nullopt) ==
                      LI_IDX_MERKE::Annen) {
        LC_Error(1073, u"(LI_ReadAdm): ",
                 LC_Melding(u" %s : Adm.Idx : %lld", zozo, static_cast<long long>(LC_FILADM_STORRELSE)));
        return -1;
    }
    if (LC_GetU64(&buf[LC_ADM::SOS_STORRELSE]) != static_cast<uint64_t>(storrelse))
        return -4;
    for (int i = 0; i < 6; ++i)
        if (!harTid || LC_GetI16(&buf[LC_ADM::SOS_TID + 2 * i]) != naaTid[i])
            return -5;
    // The same second is not enough: the index's own record has the time to
    // the nanosecond and the file's identity, with its status change time,
    // which a copy over the file that kept its time moved.
    UT_FILSTAT naa;
    if (!harAkt || !UT_LesFilstat(zozo, &naa) || !UT_UendretFil(akt.zozo, naa))
        return -5;
    // An index left open by a program that no longer runs may not match its
    // records (the program may have died while writing them): build it anew.
    if (LC_GetI16(&buf[LC_ADM::IDX_OPEN]) != 0) {
        const uint32_t pid = LC_GetU32(&buf[LC_ADM::PID]);
        if (pid == 0 || !plat::processAlive(static_cast<int32_t>(pid)))
            return -6;
    }
    if (!admKoordsysPasser(*m_pBase, buf.data()))
        return -3;
    // Summed as stored, before the record is written again below.
    if (merke) {
        merke->lest = admMerke;
        merke->sum = {};
        merke->sum.Legg(buf.data(), LC_FILADM_STORRELSE, 0);
    }

    // The record matches: take it, keeping what belongs to this opening.
    const int16_t tegnsett = pFil->sTegnsett;
    const uint32_t filType = pFil->ulFilType;
    const int16_t access = pFil->sAccess;
    LC_LesFilAdm(buf.data(), *pFil);
    if (!LN_TabellGyldig(pFil->Navnetabell))
        return -3;
    pFil->sTegnsett = tegnsett;
    pFil->ulFilType = filType;
    pFil->sAccess = access;
    UT_KopierTekst(pFil->szVersjon, m_szVersjon, 50);
    UT_KopierTekst(pFil->szIdxVersjon, m_szIdxVersjon, 7);

    pFil->sIdxOpen = 1;
    pFil->ulPid = static_cast<uint32_t>(plat::currentProcessId());
    LC_SkrivFilAdm(*pFil, buf.data());
    if (!LI_SkrivPaaPlass(adm.Fd(), 0, buf.data(), LC_FILADM_STORRELSE)) {
        LC_Error(1112, u"(LI_ReadAdm)", UT_StrError(errno));
        return -1;
    }
    // In use, the index is no longer what a close saved.
    pFil->GmlLagret = akt.gml;
    if (tekst)
        *tekst = akt.zozo;
    if (!m_bLeser)
        LI_FjernAktuell(katalog, idxEgne(pFil->Navn));
    return 0;
}

int16_t CTirbo::LI_OpenRead(LC_FILADM* pFil)
{
    // The mapped files opened anew for reading only, for their leases, which
    // are taken once the index's own handles for writing are closed.
    LeieFiler leie;
    // An index whose files cannot be opened or read is built anew, like one
    // that does not fit its files.
    auto les = [&]() -> int16_t {
        UT_FILSTAT tekst;
        LI_LEST_MERKE admMerke;
        const int16_t kode = LI_ReadAdm(pFil, &tekst, &admMerke);
        if (kode != 0)
            return kode;

        LI_InitIdx(pFil);
        LI_LukkRb();
        LI_SetPosRb(pFil, 0, 2);
        m_pBase->n64IdxPos = 0;
        // Each table is this index's only while it carries the mark of the
        // text the index was saved with and of its own records; a table of
        // another file, or of this one before its text changed, is refused
        // as a short read is. One saved without a mark is built anew.
        const auto merket = [&](LI_IDX_MERKE m, std::u16string_view etikett, std::u16string_view format, uint64_t slutt) {
            if (m == LI_IDX_MERKE::Annen)
                LC_Error(1073, etikett, LC_Melding(format, LC_GetZozoNavn(pFil), static_cast<long long>(slutt)));
            return m == LI_IDX_MERKE::Passer;
        };
        {
            const int rb = ::fileno(m_pBase->Idx.get());
            const uint64_t slutt = pFil->n64NesteLedigRbPos;
            char lest[LI_IDX_MERKE_STORRELSE];
            const size_t n = LI_LesPaaPlass(rb, slutt, lest, sizeof lest);
            uint64_t sum = 0;
            if (n < sizeof lest) {
                // Shorter than its records and mark: one of another text
                // (this file's from before its records grew) is told.
                merket(annetMerke(rb, LI_MERKET_TABELL::Rb, tekst), u"(LI_ReadRb): ", u" %s : %lld", slutt);
                return -1;
            }
            if (!LI_RbSum(rb, slutt, &sum))
                return -1;
            if (!merket(LI_SjekkIdxMerke(std::string_view(lest, n), LI_MERKET_TABELL::Rb, slutt, tekst, sum),
                        u"(LI_ReadRb): ", u" %s : %lld", slutt))
                return -1;
        }

        // The record's counts are checked against the files before anything is
        // allocated by them: an index that does not fit is built anew.
        const int32_t ant = std::max(pFil->lAntGr, 0);
        LI_TABELLER& tab = *pFil->pIdx;
        std::u16string katalog;
        LI_LagIdxKatalog(katalog, pFil, false);
        const IdxFil grt = IdxFil::Aapne(*this, pFil, katalog, u"Grt", m_bLeser);
        const IdxFil snr = IdxFil::Aapne(*this, pFil, katalog, u"Snr", m_bLeser);
        const IdxFil bt = IdxFil::Aapne(*this, pFil, katalog, u"Bt", m_bLeser);
        const IdxFil geo = IdxFil::Aapne(*this, pFil, katalog, u"Geo", m_bLeser);
        // The tables with a mark: its place, and the sum of what is read
        // before it (the group table's by its pieces, read side by side).
        struct Merket {
            const char16_t* navn;
            LI_MERKET_TABELL tabell;
            const IdxFil& fil;
            uint64_t slutt;
            LI_IDX_SUM sum;
        };
        const uint64_t n = static_cast<uint64_t>(ant);
        std::array<Merket, 3> merkede = {{{u"Grt", LI_MERKET_TABELL::Grt, grt, n * LC_GRTAB_STORRELSE, {}},
                                          {u"Bt", LI_MERKET_TABELL::Bt, bt, n * 4, {}},
                                          {u"Geo", LI_MERKET_TABELL::Geo, geo, n * LI_GEO_STORRELSE, {}}}};
        for (const Merket& m : merkede)
            if (m.fil.Storrelse() != static_cast<int64_t>(m.slutt + LI_IDX_MERKE_STORRELSE)) {
                merket(annetMerke(m.fil.Fd(), m.tabell, tekst), u"(LI_OpenRead): ",
                       std::u16string(u" %s : ") + m.navn + u".Idx : %lld", m.slutt);
                return -1;
            }
        LI_IDX_SUM& grtSum = merkede[0].sum;
        LI_IDX_SUM& btSum = merkede[1].sum;
        LI_IDX_SUM& geoSum = merkede[2].sum;
        LI_IDX_SUM snrSum;
        // Records that do not fit the files are found by the tasks, which go
        // on to the end of their tables all the same, so that each table's
        // sum is whole and one of another index is told as such.
        std::atomic<bool> ugyldig{false};
        // The ring buffer is open already (LI_SetPosRb).
        const int64_t rbStorrelse = stromStorrelse(m_pBase->Idx.get());
        pFil->n64RbHelTil = std::min<uint64_t>(pFil->n64NesteLedigRbPos, static_cast<uint64_t>(std::max<int64_t>(rbStorrelse, 0)));
        tab.Grt.reserve(static_cast<size_t>(ant));
        // Counts, ring-buffer place and chain within the files.
        auto gyldig = [&](const LC_GRTAB_LINJE& g) {
            return g.sAntGi >= 0 && g.lAntPkt >= 0 && g.lAntTegnPi >= 0 && g.lForrigeRbGr >= -1 &&
                   g.lForrigeRbGr < ant && g.lNesteRbGr >= -1 && g.lNesteRbGr < ant &&
                   (g.n64RbPos == -1 ||
                    (g.n64RbPos >= 0 && g.n64RbPos <= rbStorrelse &&
                     LI_RbStorrelse(g.ulAntTegnGi, g.lAntPkt, g.lAntTegnPi) <=
                         static_cast<uint64_t>(rbStorrelse - g.n64RbPos)));
        };
        // The tables are independent of each other, and so are the group
        // table's blocks: they are read side by side. The priorities do not
        // outlive a session. Only the simple index puts the rectangles into
        // a tree at once, linking each entry to its element: then they go in
        // after the group table is read. The group table's many small blocks
        // come last, so that the threads run out of work together.
        std::vector<std::function<bool()>> oppgaver;
        std::deque<LI_IDX_SUM> grtSummer;
        // Geo.Idx is taken whole now and its rectangles used as they are
        // until something needs them otherwise; the longest task first, so
        // that the others share out beside it.
        static_assert(LI_GEO_STORRELSE == 4 * sizeof(double));
        oppgaver.emplace_back([&] {
            auto& fil = pFil->GeoFil;
            const size_t tall = static_cast<size_t>(ant) * 4;
            const size_t bytes = tall * sizeof(double);
            const auto summer = [&] { LI_IdxSumDel(geoSum, LI_MERKET_TABELL::Geo, n, fil.data(), bytes, 0); };
            // Mapped where it can be, and its name let go at once: the
            // rectangles stay those of the reopen whatever is written under
            // the name later (the close writes the file anew), and their
            // pages are the system's cache of the file, not fresh memory. A
            // reader reads them, as it may not let the name go.
            if constexpr (std::endian::native == std::endian::little) {
                static constexpr double TOM_GEO[4] = {0.0, 0.0, GEO_INGEN, 0.0};
                if (m_bIdxKartlagt && !m_bLeser &&
                    fil.KartleggFil(leie.KartFd(LeieFiler::GEO, geo.Fd()), tall, TOM_GEO, 4)) {
                    if (!LI_LesKart(fil.data(), bytes))
                        return false;
                    if (UT_GiSidefilNavn(filnavn(katalog, u"Geo"), kartNavn(katalog, u"Geo"), idxEgne(pFil->Navn)) ==
                        0) {
                        // Mapped now, so that the first search finds them as
                        // if read.
                        LI_KartNaa(fil.data(), bytes);
                        summer();
                        return true;
                    }
                    fil = {};
                }
            }
            fil.UtvidUfylt(tall);
            if (LI_LesPaaPlass(geo.Fd(), 0, fil.data(), bytes) != bytes)
                return false;
            summer();
            if constexpr (std::endian::native != std::endian::little)
                for (double& d : fil)
                    d = LC_GetF64(reinterpret_cast<const uint8_t*>(&d));
            return true;
        });
        oppgaver.emplace_back([&] {
            if (!lesSnrFil(snr.Fd(), static_cast<size_t>(std::max<int64_t>(snr.Storrelse(), 0)), ant, tab.Snr,
                           pFil->lMaxSnr, m_bIdxKartlagt ? leie.KartFd(LeieFiler::SNR, snr.Fd()) : -1, snrSum))
                ugyldig = true;
            return true;
        });
        oppgaver.emplace_back([&] {
            // Mapped as the table where it can be, like the group table, a
            // word written only where it changes. The user bits do not
            // outlive a session.
            const int fd = bt.Fd();
            const size_t bytes = static_cast<size_t>(ant) * 4;
            const bool kart =
                m_bIdxKartlagt && tab.Bt.KartleggFil(leie.KartFd(LeieFiler::BT, fd), static_cast<size_t>(ant));
            if (!kart)
                tab.Bt.UtvidUfylt(static_cast<size_t>(ant));
            if (kart ? !LI_LesKart(tab.Bt.data(), bytes) : LI_LesPaaPlass(fd, 0, tab.Bt.data(), bytes) != bytes)
                return false;
            LI_IdxSumDel(btSum, LI_MERKET_TABELL::Bt, n, tab.Bt.data(), bytes, 0);
            if constexpr (std::endian::native != std::endian::little)
                for (uint32_t& ord : tab.Bt)
                    ord = LC_GetU32(reinterpret_cast<const uint8_t*>(&ord));
            // A piece of a fixed length at a time, looked at without writing
            // (the compiler takes many words at once); only a piece with user
            // bits or pending writes is gone over again.
            constexpr uint32_t BEHOLD = 0xF8000001u;
            constexpr size_t BIT = 1024;
            uint32_t* const ord = tab.Bt.data();
            auto se = [&](size_t fra, size_t m) {
                uint32_t merket = 0;
                for (size_t i = 0; i < m; ++i)
                    merket |= ord[fra + i] & (~BEHOLD | 1u);
                if (merket == 0)
                    return;
                for (size_t i = fra; i < fra + m; ++i) {
                    const uint32_t v = ord[i] & BEHOLD;
                    if (v != ord[i])
                        ord[i] = v;
                    if (v & 1u)
                        tab.Ventende.push_back(static_cast<int32_t>(i));
                }
            };
            size_t fra = 0;
            for (; fra + BIT <= tab.Bt.size(); fra += BIT)
                se(fra, BIT);
            se(fra, tab.Bt.size() - fra);
            return true;
        });
        if constexpr (LC_GRT_SOM_LAGRET) {
            // The records are the entries: the file is mapped as the table
            // (or, where it cannot be, read straight into it), and an entry
            // is written only where its record differs from what the table
            // holds, so that a mapped page stays the file's.
            const int fd = grt.Fd();
            static const LC_GRTAB_LINJE TOM_GRT{};
            const bool kartlagt = m_bIdxKartlagt && tab.Grt.KartleggFil(leie.KartFd(LeieFiler::GRT, fd),
                                                                         static_cast<size_t>(ant), &TOM_GRT);
            if (!kartlagt)
                tab.Grt.UtvidUfylt(static_cast<size_t>(ant));
            // A task a piece of a block, so that the threads run out of
            // work together; each piece summed on its own.
            constexpr size_t BITDEL = size_t{1} << 13;
            for (size_t k = 0; k < tab.Grt.AntBiter(); ++k) {
                const auto [blokk, iBlokk] = tab.Grt.Bit(k);
                for (size_t fra = 0; fra < iBlokk; fra += BITDEL) {
                    LC_GRTAB_LINJE* const p = blokk + fra;
                    const size_t m = std::min(BITDEL, iBlokk - fra);
                    const uint64_t pos = (tab.Grt.BitStart(k) + fra) * LC_GRTAB_STORRELSE;
                    LI_IDX_SUM& sum = grtSummer.emplace_back();
                    oppgaver.emplace_back([&gyldig, &ugyldig, &sum, fd, p, m, pos, kartlagt, n] {
                        const size_t bytes = m * LC_GRTAB_STORRELSE;
                        if (kartlagt ? !LI_LesKart(p, bytes) : LI_LesPaaPlass(fd, pos, p, bytes) != bytes)
                            return false;
                        // As stored, before anything below is put right.
                        LI_IdxSumDel(sum, LI_MERKET_TABELL::Grt, n, p, bytes, pos);
                        bool passer = true;
                        for (size_t i = 0; passer && i < m; ++i) {
                            LC_GRTAB_LINJE& g = p[i];
                            // The entries some way on are fetched while this one
                            // is looked at: the processor's own fetching stops at
                            // the end of each page of the mapping.
                            const char* foran = reinterpret_cast<const char*>(p + i) + GRT_FORAN;
                            __builtin_prefetch(foran);
                            __builtin_prefetch(foran + 64);
                            __builtin_prefetch(foran + 128);
                            if (g.szObjtype[32] != 0)
                                g.szObjtype[32] = 0;
                            if (g.pGeo != nullptr)
                                g.pGeo = nullptr;
                            if ((g.ulPrior[0] | g.ulPrior[1] | g.ulPrior[2] | g.ulPrior[3]) != 0)
                                std::fill(std::begin(g.ulPrior), std::end(g.ulPrior), 0u);
                            passer = gyldig(g);
                        }
                        if (!passer)
                            ugyldig = true;
                        return true;
                    });
                }
            }
        } else {
            oppgaver.emplace_back([&] {
                return indeksLesIBiter(grt.Fd(), ant, LC_GRTAB_STORRELSE, [&](int32_t i, const uint8_t* p) {
                    LI_IdxSumDel(grtSum, LI_MERKET_TABELL::Grt, n, p, LC_GRTAB_STORRELSE,
                                 static_cast<uint64_t>(i) * LC_GRTAB_STORRELSE);
                    LC_GRTAB_LINJE g;
                    LC_LesGrt(p, g);
                    g.pGeo = nullptr;
                    std::fill(std::begin(g.ulPrior), std::end(g.ulPrior), 0u);
                    if (!gyldig(g))
                        ugyldig = true;
                    tab.Grt.push_back(g);
                    return true;
                });
            });
        }
        // Threads pay from some ten thousand groups on. A page of a table's
        // file lost while it was read (cut as the reopen ran) leaves the
        // index to be built anew.
        if (!LI_KjorSammen(oppgaver, ant >= SAMTIDIG_FRA ? 4 : 1) || LI_KartFeilet(pFil))
            return -1;
        // The marks, in one order: the first that is not this index's is
        // told. The administration record's sum takes the serial numbers'.
        for (const LI_IDX_SUM& s : grtSummer)
            grtSum += s;
        admMerke.sum += snrSum;
        if (!merket(LI_SjekkIdxMerke(admMerke.lest, LI_MERKET_TABELL::Adm, LC_FILADM_STORRELSE, tekst,
                                     admMerke.sum.Verdi()),
                    u"(LI_OpenRead): ", u" %s : Adm.Idx : %lld", LC_FILADM_STORRELSE))
            return -1;
        for (const Merket& m : merkede) {
            char lest[LI_IDX_MERKE_STORRELSE];
            const size_t l = LI_LesPaaPlass(m.fil.Fd(), m.slutt, lest, sizeof lest);
            if (!merket(LI_SjekkIdxMerke(std::string_view(lest, l), m.tabell, m.slutt, tekst, m.sum.Verdi()),
                        u"(LI_OpenRead): ", std::u16string(u" %s : ") + m.navn + u".Idx : %lld", m.slutt))
                return -1;
        }
        if (ugyldig)
            return -1;
        // Tables mapped from their files keep no names another program could
        // cut them by: a page of a mapping cut away ends the process with a
        // signal at its next touch. A close gives the names back to files
        // that still hold their tables and writes the others anew; a crash
        // leaves the index without them, and it is built again.
        if (m_bIdxKartlagt && !m_bLeser) {
            for (const char16_t* navn : {u"Grt", u"Snr", u"Bt"})
                UT_GiSidefilNavn(filnavn(katalog, navn), kartNavn(katalog, navn), idxEgne(pFil->Navn));
        }
        if (m_bEnkelIndeks) {
            // The simple index puts the rectangles into its tree at once.
            const auto buf = std::move(pFil->GeoFil);
            pFil->GeoFil = {};
            LI_GeoPoster(buf, [&](int32_t i, const double* omr) {
                tab.Grt[static_cast<size_t>(i)].pGeo = LI_InsertGeo(pFil, i, omr);
            });
            if (buf.KartFeilet())
                return -1;
        } else if (m_bGeoVedAapning) {
            LI_LesGeoFil(pFil);
        }
        return 0;
    };
    try {
        const int16_t kode = les();
        if (kode == 0 && pFil->pIdx) {
            LI_TABELLER& tab = *pFil->pIdx;
            // Its records are checked against the text as write-backs use them.
            tab.Uprovd.assign(static_cast<size_t>(std::max(pFil->lAntGr, 0)), true);
            tab.Grt.LeiFil(leie.Ta(LeieFiler::GRT));
            tab.Snr.LeiFil(leie.Ta(LeieFiler::SNR));
            tab.Bt.LeiFil(leie.Ta(LeieFiler::BT));
            pFil->GeoFil.LeiFil(leie.Ta(LeieFiler::GEO));
        }
        return kode;
    } catch (const CTirboFilFeil&) {
        return -1;
    }
}

bool CTirbo::LI_KartFeilet(const LC_FILADM* pFil) const
{
    if (pFil->bKartFeil)
        return true;
    if (!LI_KartVakt::NoenFeilet())
        return false;
    const LI_TABELLER* tab = pFil->pIdx.get();
    if ((tab && (tab->Grt.KartFeilet() || tab->Bt.KartFeilet() || tab->Snr.KartFeilet())) ||
        pFil->GeoFil.KartFeilet())
        return true;
    const LC_BASEBLOKK* b = m_pBase.get();
    return b && b->pIdxEier == pFil && b->pRbKart && b->pRbKart->Feilet();
}

void CTirbo::kartFeilMerk(LC_FILADM* pFil)
{
    pFil->bIdxFeil = true;
    pFil->bKartFeil = true;
    if (std::exchange(pFil->bKartFeilMeldt, true))
        return;
    HL_Logg(UT_Fmt(u"Indeksen til %s kunne ikke leses videre (en indeksfil er kuttet eller endret av et annet "
                   u"program, eller disken feilet); indeksen lagres ikke, og filen leses på nytt ved neste "
                   u"åpning\n",
                   LC_GetZozoNavn(pFil)));
}

void CTirbo::kartFeil(LC_FILADM* pFil, int32_t nr)
{
    if (!LI_KartFeilet(pFil))
        return;
    kartFeilMerk(pFil);
    Stopp(1111, u"(LI_GetGrt): ", LC_Melding(u" %s : %ld", LC_GetZozoNavn(pFil), nr));
}

bool CTirbo::LI_IdxILaas(LC_FILADM* pFil) const
{
    return pFil->sIdxOpen != 0 && pFil->ulPid != 0 &&
           static_cast<int32_t>(pFil->ulPid) != plat::currentProcessId() &&
           plat::processAlive(static_cast<int32_t>(pFil->ulPid));
}

namespace {

// What a close that saves the index knows when it comes to the record: the
// text as it was looked at once after the base's last write (every mark is
// of it) and whether the base knows it so, and the serial numbers' sum.
struct Lukking {
    UT_FILSTAT tekst;
    bool somKjent = false;
    LI_IDX_SUM snr;
};

// With lukking (the index saved at close) the administration record gets
// its mark, the ring buffer too, and the index's record of its files is
// written last; otherwise it is removed: an index is current only from a
// close that saved it whole until it is read back.
bool lagreAdm(CTirbo& tirbo, LC_FILADM* pFil, int16_t* feil, const Lukking* lukking)
{
    std::u16string katalog;
    tirbo.LI_LagIdxKatalog(katalog, pFil, false);
    const char16_t* zozo = tirbo.LC_GetZozoNavn(pFil);
    // Read now, before anything below can take a changed file's time.
    LI_AKTUELL akt;
    bool somKjent = false;
    if (lukking) {
        akt.zozo = lukking->tekst;
        somKjent = lukking->somKjent;
    } else {
        somKjent = tirbo.LC_FilErSomKjent(pFil, &akt.zozo);
    }
    if (pFil->ulFilType == LC_FILTYPE_GML)
        UT_LesFilstat(pFil->Navn.c_str(), &akt.gml);
    int64_t st = 0;
    UT_FILTID tid{};
    if (UT_FilStorrelse64(zozo, &st) == 0)
        pFil->n64SosStorrelse = static_cast<uint64_t>(st);
    if (UT_FilTid(zozo, &tid) == 0) {
        const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
        std::copy(t, t + 6, pFil->SosTid);
    }
    if (pFil->ulFilType == LC_FILTYPE_GML) {
        if (UT_FilStorrelse64(pFil->Navn.c_str(), &st) == 0)
            pFil->n64GmlStorrelse = static_cast<uint64_t>(st);
        if (UT_FilTid(pFil->Navn.c_str(), &tid) == 0) {
            const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
            std::copy(t, t + 6, pFil->GmlTid);
        }
    }
    const int egne = idxEgne(pFil->Navn);
    if (!lukking || !somKjent)
        LI_FjernAktuell(katalog, egne);
    if (pFil->pBase && pFil->pBase->AktIMinneKatalog == katalog)
        pFil->pBase->AktIMinneKatalog.clear();
    if (!somKjent) {
        // A file changed behind the base's back is not what the index
        // describes: the record stays open, and the next opening reads the file.
        return true;
    }
    pFil->sIdxOpen = 0;
    pFil->ulPid = 0;
    std::vector<uint8_t> buf(LC_FILADM_STORRELSE + LI_IDX_MERKE_STORRELSE);
    LC_SkrivFilAdm(*pFil, buf.data());
    if (lukking) {
        LI_IDX_SUM sum = lukking->snr;
        sum.Legg(buf.data(), LC_FILADM_STORRELSE, 0);
        const LI_IDX_MERKET m = LI_LagIdxMerke(LI_MERKET_TABELL::Adm, LC_FILADM_STORRELSE, akt.zozo, sum.Verdi());
        std::copy(m.begin(), m.end(), buf.begin() + LC_FILADM_STORRELSE);
    } else {
        buf.resize(LC_FILADM_STORRELSE);
    }
    LC_Strom adm(UT_AapneSidestrom(filnavn(katalog, u"Adm"), egne, UT_SIDEFIL::Oppdater, feil));
    if (!adm || UT_SettFilPos64(adm.get(), 0) != 0 || !skrivAlt(adm.get(), buf.data(), buf.size()) ||
        std::fflush(adm.get()) != 0)
        return false;
    if (!lukking)
        return true;
    // The ring buffer gets the mark of the text the record names, written in
    // place past its records, before the record of the files makes the
    // index current.
    int aapneFeil = 0;
    // The tables' own ring buffer (it holds the lock), else the one at the name.
    const int fd = pFil->pIdx && pFil->pIdx->RbFil.fd >= 0
                       ? ::fcntl(pFil->pIdx->RbFil.fd, F_DUPFD_CLOEXEC, 0)
                       : UT_AapneSidefil(filnavn(katalog, u"Rb"), egne, UT_SIDEFIL::Skriv, &aapneFeil);
    if (fd < 0 && aapneFeil == 0)
        aapneFeil = errno;
    uint64_t rbSum = 0;
    const bool merket = fd >= 0 && LI_RbSum(fd, pFil->n64NesteLedigRbPos, &rbSum) &&
                        LI_SkrivIdxMerke(fd, LI_MERKET_TABELL::Rb, pFil->n64NesteLedigRbPos, akt.zozo, rbSum);
    if (!merket && !*feil)
        *feil = static_cast<int16_t>(fd < 0 ? aapneFeil : (errno ? errno : EIO));
    if (fd >= 0)
        ::close(fd);
    if (!merket)
        return false;
    if (pFil->bByggemerke && pFil->pBase) {
        // The text may not be on the disk yet: only this opening's reopening
        // takes the index as current.
        pFil->pBase->AktIMinneKatalog = katalog;
        pFil->pBase->AktIMinneZozo = akt.zozo;
        pFil->pBase->AktIMinneGml = akt.gml;
        return true;
    }
    return LI_SkrivAktuell(katalog, akt, egne);
}

} // namespace

void CTirbo::LI_LenkerVedAapning(LC_FILADM* pFil, int fd)
{
    struct stat st {};
    pFil->bNyLenke = false;
    pFil->bFlereNavnStatusFlyttet = false;
    pFil->LenkerNotert = {};
    pFil->bLenkerVedSiden = false;
    if (::fstat(fd, &st) != 0)
        return;
    const uint64_t lenker = static_cast<uint64_t>(st.st_nlink);
    pFil->n64LenkerLest = lenker;
    // A GML document's work file is written through (its head binds it).
    if (pFil->ulFilType != LC_FILTYPE_ZOZO || m_bAapnerGml)
        return;
    UT_FjernEgenKopiRester(pFil->Navn);
    // An index path's folders are no file's own from one session to the next.
    if (!m_IdxPath.empty())
        return;
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    const UT_SIDEFIL_EIER eier{st.st_uid, st.st_gid, static_cast<uint32_t>(st.st_mode & 07777)};
    const LI_LENKER_STED sted = LI_LesLenker(katalog, static_cast<uint64_t>(st.st_dev),
                                             static_cast<uint64_t>(st.st_ino), eier, &pFil->LenkerNotert,
                                             idxEgne(pFil->Navn));
    // None, one of another file, or one another user could have written:
    // the base meets the file now, and its names are the user's.
    if (sted == LI_LENKER_STED::Ingen)
        return;
    pFil->bLenkerVedSiden = sted == LI_LENKER_STED::Siden;
    if (!pFil->bLenkerVedSiden)
        LI_FjernLenkerVedSiden(katalog, idxEgne(pFil->Navn));
    // Every name it gained since is a snapshot's, whatever it had. Of
    // several the base took as its own, one may have gone and another come
    // since (a snapshot rotated), which the count does not show: a status
    // that moved since the base let the file go leaves it only this name.
    pFil->n64LenkerLest = std::min(pFil->LenkerNotert.antall, lenker);
    const int64_t ctid = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    if (pFil->n64LenkerLest > 1 && pFil->LenkerNotert.ctidNs != 0 && pFil->LenkerNotert.ctidNs != ctid)
        pFil->n64LenkerLest = 1;
    pFil->bNyLenke = lenker > pFil->n64LenkerLest;
    pFil->bFlereNavnStatusFlyttet = pFil->bNyLenke && lenker <= pFil->LenkerNotert.antall;
}

void CTirbo::LI_NoterLenker(LC_FILADM* pFil)
{
    if (pFil->ulFilType != LC_FILTYPE_ZOZO || m_bAapnerGml || !pFil->bHoldes || !pFil->pIdx ||
        pFil->Kjent.storrelse < 0)
        return;
    // With more than one name its own, the status the base leaves it in.
    const LI_LENKER naa{pFil->Kjent.dev, pFil->Kjent.ino, pFil->n64LenkerLest,
                        pFil->n64LenkerLest > 1 ? pFil->Kjent.ctidNs : 0};
    if (naa == pFil->LenkerNotert && !pFil->bLenkerVedSiden)
        return;
    // The record is the owner's of the file at the name, with its rights;
    // a name that no longer leads to the file the base holds gets none.
    struct stat st {};
    if (::stat(UT_TilPath(pFil->Navn).c_str(), &st) != 0 || static_cast<uint64_t>(st.st_dev) != naa.dev ||
        static_cast<uint64_t>(st.st_ino) != naa.ino)
        return;
    const UT_SIDEFIL_EIER eier{st.st_uid, st.st_gid, static_cast<uint32_t>(st.st_mode & 07777)};
    // One that cannot be written leaves the file to be met anew.
    const LI_LENKER_STED sted = LI_BeholdLenker(pFil->Navn, naa, eier);
    if (sted == LI_LENKER_STED::Ingen)
        return;
    pFil->LenkerNotert = naa;
    pFil->bLenkerVedSiden = sted == LI_LENKER_STED::Siden;
}

LI_LENKER_STED CTirbo::LI_BeholdLenker(std::u16string_view datafil, const LI_LENKER& l, const UT_SIDEFIL_EIER& fil)
{
    if (l.antall == 0 || m_bLeser || !m_IdxPath.empty())
        return LI_LENKER_STED::Ingen;
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, datafil, false);
    return LI_SkrivLenker(katalog, l, fil, idxEgne(datafil));
}

bool CTirbo::LI_SaveAdm(LC_FILADM* pFil)
{
    int16_t feil = 0;
    if (lagreAdm(*this, pFil, &feil, nullptr))
        return true;
    // The record still says "open", so the next opening builds the index anew.
    LC_Error(1112, u"(LI_SaveAdm)", UT_StrError(feil ? feil : errno));
    pFil->sIdxOpen = 1;
    return false;
}

bool CTirbo::LI_IdxPaaSammeDisk(LC_FILADM* pFil)
{
    if (pFil->sIdxSammeDisk < 0) {
        std::u16string katalog;
        LI_LagIdxKatalog(katalog, pFil, false);
        UT_FILSTAT tekst, idx;
        // Where it cannot be told, as the folder beside the file normally is.
        pFil->sIdxSammeDisk = !UT_LesFilstat(LC_GetZozoNavn(pFil), &tekst) ||
                                      !UT_LesFilstat(katalog.c_str(), &idx) || tekst.dev == idx.dev
                                  ? 1
                                  : 0;
    }
    return pFil->sIdxSammeDisk != 0;
}

bool CTirbo::LI_TomRbKo()
{
    LC_BASEBLOKK* b = m_pBase.get();
    if (b->IdxKo.empty())
        return true;
    for (auto& f : b->RbLes)
        f.Lengde = 0;
    const bool ok = b->Idx && skrivAlt(b->Idx.get(), b->IdxKo.data(), b->IdxKo.size()) && !std::ferror(b->Idx.get());
    b->IdxKo.clear();
    if (ok && b->pIdxEier)
        b->pIdxEier->n64RbHelTil = std::max(b->pIdxEier->n64RbHelTil, b->n64IdxPos);
    return ok;
}

namespace {

// Whether the ring buffer's file still reaches as far as the base wrote it.
bool rbHel(const LC_BASEBLOKK& b, const LC_FILADM* pFil)
{
    if (b.pIdxEier != pFil || !b.Idx)
        return true;
    struct stat st {};
    return std::fflush(b.Idx.get()) != 0 || ::fstat(::fileno(b.Idx.get()), &st) != 0 ||
           static_cast<uint64_t>(st.st_size) >= pFil->n64RbHelTil;
}

} // namespace

void CTirbo::rbSjekkLengde(LC_FILADM* pFil)
{
    if (!m_pBase->IdxKo.empty() && !rbHel(*m_pBase, pFil))
        rbPostFeil(pFil, m_pBase->n64IdxPos);
}

[[noreturn]] void CTirbo::rbPostFeil(LC_FILADM* pFil, uint64_t pos)
{
    // Nothing taken from it is the file's: the index is not saved, nothing
    // is written by it, and the next opening reads the text.
    m_pBase->IdxKo.clear();
    kartFeilMerk(pFil);
    Stopp(1073, u"(LI_ReadRb): ", LC_Melding(u" %s : %lld", LC_GetZozoNavn(pFil), static_cast<long long>(pos)));
}

void CTirbo::LI_LukkRb()
{
    LC_BASEBLOKK* b = m_pBase.get();
    // Records written past a cut would lie above a hole of zeros.
    if (!b->IdxKo.empty() && b->pIdxEier && !rbHel(*b, b->pIdxEier)) {
        b->IdxKo.clear();
        kartFeilMerk(b->pIdxEier);
    }
    const bool koOk = LI_TomRbKo();
    if (b->Idx) {
        const bool feil = !koOk || std::fflush(b->Idx.get()) != 0 || std::ferror(b->Idx.get());
        b->Idx.reset();
        if (feil && b->pIdxEier) {
            b->pIdxEier->bIdxFeil = true;
            LC_Error(1074, u"(LI_WriteRb): ",
                     LC_Melding(u" %s : %lld", LC_GetZozoNavn(b->pIdxEier), static_cast<long long>(b->n64IdxPos)));
        }
    }
    // What was taken from a map that failed is not the file's.
    if (b->pRbKart && b->pRbKart->Feilet() && b->pIdxEier)
        kartFeilMerk(b->pIdxEier);
    b->pIdxEier = nullptr;
    b->sIdxRetning = 0;
    for (auto& f : b->RbLes)
        f.Lengde = 0;
    b->pRbKart.reset();
    b->bRbKartProvd = false;
}

void CTirbo::LI_Close(LC_FILADM* pFil, int16_t modus)
{
    if (LI_KartFeilet(pFil) || !rbHel(*m_pBase, pFil))
        kartFeilMerk(pFil);
    // The ring buffer's map goes while the tables are written.
    std::unique_ptr<LI_RbKart> rbKart = std::move(m_pBase->pRbKart);
    LI_LukkRb();
    bool slett = true;
    // An index is saved only over the file it describes: one that another
    // program changed while the base had it open is left to be read anew.
    // The text is looked at once, after the base's last write to it: every
    // mark of the save is of what this finds.
    Lukking lukking;
    lukking.somKjent = LC_FilErSomKjent(pFil, &lukking.tekst);
    const bool somKjent = lukking.somKjent;
    // Another opening of the file (another program's base) that built the
    // index anew took the folder, or another program removed it: what stands
    // there is not these tables', neither saved over nor removed.
    const bool egen = m_IdxPath.empty() ? LI_RbErEgen(pFil) : true;
    if (!egen && pFil->pIdx)
        HL_Logg(UT_Fmt(u"Indeksen til %s er fjernet eller bygd på nytt av et annet program mens filen var åpen; den "
                       u"lagres ikke, og det som står i indekskatalogen, er latt være\n",
                       LC_GetZozoNavn(pFil)));
    else if (modus == LC_IDX_LAGRE && pFil->pIdx && !somKjent)
        HL_Logg(UT_Fmt(u"%s er endret utenom filbasen mens den var åpen; indeksen lagres ikke, og filen leses på "
                       u"nytt ved neste åpning\n",
                       LC_GetZozoNavn(pFil)));
    if (!egen) {
        slett = false;
    } else if (modus == LC_IDX_LAGRE && pFil->pIdx && m_IdxPath.empty() && !pFil->bIdxFeil && somKjent) {
        slett = false;
        std::u16string katalog;
        LI_LagIdxKatalog(katalog, pFil, false);
        const LI_TABELLER& tab = *pFil->pIdx;
        const int32_t ant = std::clamp<int32_t>(pFil->lAntGr, 0, static_cast<int32_t>(tab.Grt.size()));
        int16_t feil = 0;
        // Each table's file written only where it does not hold what it is
        // to hold already: the file a reopen mapped gets its name back, and
        // one left under its name stays.
        const int egne = idxEgne(pFil->Navn);
        const auto somLagt = [&](const char16_t* navn, const auto& erLik) {
            const std::u16string sti = filnavn(katalog, navn), kart = kartNavn(katalog, navn);
            const bool tilbake = erLik(kart) && UT_GiSidefilNavn(kart, sti, egne) == 0;
            UT_FjernSidefil(kart, egne);
            return tilbake || erLik(sti);
        };
        // Each table's file written on a thread of its own (files apart do
        // not wait for each other in the file system), beside the unmapping
        // of the ring buffer, which the close had to do alone before.
        // Each keeps the system's error of its own thread.
        std::array<int16_t, 4> feilAv{};
        const auto feiletMed = [](int16_t* f) {
            if (!*f)
                *f = static_cast<int16_t>(errno ? errno : EIO);
            return false;
        };
        // Each table with a record a group ends in its mark, which a table
        // whose records are as they were still lacks when the text changed:
        // such a file is written anew, never into (a reopen may have it
        // mapped, with a lease).
        const auto skriv = [&](const char16_t* navn, LI_MERKET_TABELL tabell, size_t storrelse, int16_t* f,
                               const auto& fyll) {
            const Merking merking{tabell, &lukking.tekst, static_cast<uint64_t>(ant)};
            return somLagt(navn,
                           [&](const std::u16string& sti) {
                               return indeksPosterSomLagt(sti, egne, ant, storrelse, fyll, merking);
                           }) ||
                   indeksSkrivIBiter(filnavn(katalog, navn), egne, f, ant, storrelse, fyll, merking) ||
                   feiletMed(f);
        };
        std::vector<std::function<bool()>> oppgaver;
        oppgaver.emplace_back([&] {
            return skriv(u"Grt", LI_MERKET_TABELL::Grt, LC_GRTAB_STORRELSE, &feilAv[0],
                         [&](int32_t i, uint8_t* p) { LC_SkrivGrt(tab.Grt[static_cast<size_t>(i)], p); });
        });
        oppgaver.emplace_back([&] {
            // Rectangles still waiting for the tree are the groups' latest.
            return skriv(u"Geo", LI_MERKET_TABELL::Geo, LI_GEO_STORRELSE, &feilAv[1], [&](int32_t i, uint8_t* p) {
                if (const double* omr = LI_GetGeoOmr(pFil, i)) {
                    for (int j = 0; j < 4; ++j)
                        LC_PutF64(p + 8 * j, omr[j]);
                } else {
                    geoIngen(p);
                }
            });
        });
        oppgaver.emplace_back([&] {
            const std::vector<uint8_t> buf = snrTabell(tab.Snr, pFil->lMaxSnr);
            // Summed into the administration record's mark.
            lukking.snr.Legg(buf.data(), buf.size(), SNR_I_ADM);
            const auto erLik = [&](const std::u16string& sti) {
                return indeksSomLagt(
                    sti, egne, buf.size(), INDEKS_BIT,
                    [&](uint64_t fra, size_t n, uint8_t* ut) { std::memcpy(ut, buf.data() + fra, n); }, Merking{});
            };
            if (somLagt(u"Snr", erLik))
                return true;
            LC_Strom f = aapneTom(filnavn(katalog, u"Snr"), &feilAv[2], egne);
            return (f && skrivAlt(f.get(), buf.data(), buf.size()) && std::fflush(f.get()) == 0) ||
                   feiletMed(&feilAv[2]);
        });
        oppgaver.emplace_back([&] {
            return skriv(u"Bt", LI_MERKET_TABELL::Bt, 4, &feilAv[3], [&](int32_t i, uint8_t* p) {
                LC_PutU32(p, i < static_cast<int32_t>(tab.Bt.size()) ? tab.Bt[static_cast<size_t>(i)] : 0);
            });
        });
        if (rbKart)
            oppgaver.emplace_back([&] {
                rbKart.reset();
                return true;
            });
        bool ok = false;
        try {
            ok = LI_KjorSammen(oppgaver, static_cast<int32_t>(oppgaver.size()));
        } catch (const std::exception&) {
            ok = false;
        }
        for (const int16_t f : feilAv)
            if (!feil)
                feil = f;
        // Tables whose mapping failed while they were written hold stand-ins:
        // the index is then no longer the file's.
        if (ok && LI_KartFeilet(pFil)) {
            kartFeilMerk(pFil);
            slett = true;
        } else if (ok) {
            ok = lagreAdm(*this, pFil, &feil, &lukking);
        }
        if (!ok) {
            // A half-written index must not be taken for a current one.
            LC_Error(1112, u"(LI_Close)", UT_StrError(feil ? feil : errno));
            slett = true;
        }
    }
    // A GML document's work file that its opening closes to open it again
    // keeps its text: only its index goes (which an index path always takes).
    if (slett && pFil->bGjenaapnes)
        LI_SlettIdxTabeller(pFil->Navn);
    else if (slett)
        LI_SlettIdx(pFil->Navn);
    // The file's links are kept for its next session whether its index is
    // or not (the deletion moved their record beside the folder): what a
    // snapshot linked meanwhile is told by them.
    LI_NoterLenker(pFil);
    if (m_pAktGrt && m_AktBgr.pFil == pFil)
        m_pAktGrt = nullptr;
    pFil->pGeoRN.reset();
    pFil->GeoVent = {};
    pFil->GeoVentSiste = {};
    pFil->GeoFil = {};
    pFil->pGeoRutenett.reset();
    ++pFil->ulGeoEndring;
    pFil->pIdx.reset();
}

LC_GRTAB_LINJE* CTirbo::LI_AppGrt(LC_FILADM* pFil, int32_t lNr)
{
    if (!pFil->pIdx) {
        LC_Error(1075, u"(LI_AppGrt): ", LC_GetZozoNavn(pFil));
        throw std::logic_error("index tables are not initialised");
    }
    LI_TABELLER& tab = *pFil->pIdx;
    // An entry left beyond the group count (the place where .SLUTT was met)
    // is taken again.
    if (lNr < 0 || lNr > static_cast<int32_t>(tab.Grt.size()))
        throw std::logic_error("group table entries must be appended in order");
    if (static_cast<size_t>(lNr) == tab.Grt.size() && tab.Bt.size() == tab.Grt.size()) {
        // The common case, one after the other: nothing to drop.
        tab.Bt.push_back(0);
        return &tab.Grt.emplace_back();
    }
    tab.Grt.resize(static_cast<size_t>(lNr));
    tab.Bt.resize(static_cast<size_t>(lNr));
    tab.Grt.emplace_back();
    tab.Bt.push_back(0);
    return &tab.Grt.back();
}

LC_GRTAB_LINJE* CTirbo::LI_AppGrt(LC_FILADM* pFil, int32_t lNr, const LC_GRTAB_LINJE& innhold)
{
    if (pFil->pIdx) {
        LI_TABELLER& tab = *pFil->pIdx;
        if (lNr >= 0 && static_cast<size_t>(lNr) == tab.Grt.size() && tab.Bt.size() == tab.Grt.size()) {
            tab.Bt.push_back(0);
            LC_GRTAB_LINJE& g = tab.Grt.emplace_back_ufylt();
            LC_NyGrtMedInnhold(innhold, g);
            return &g;
        }
    }
    LC_GRTAB_LINJE* g = LI_AppGrt(pFil, lNr);
    LC_KopierGrtInnhold(innhold, *g);
    return g;
}

LC_GRTAB_LINJE* CTirbo::LI_GetGrt(LC_FILADM* pFil, int32_t lNr)
{
    if (!pFil->pIdx) {
        LC_Error(1111, u"(LI_GetGrt): ", LC_Melding(u" %s : %ld", LC_GetZozoNavn(pFil), lNr));
        throw std::logic_error("index tables are not initialised");
    }
    LI_TABELLER& tab = *pFil->pIdx;
    if (lNr < 0 || lNr >= static_cast<int32_t>(tab.Grt.size()))
        throw std::out_of_range("group number outside the group table");
    return &tab.Grt[lNr];
}

void CTirbo::LI_SetPosRb(LC_FILADM* pFil, uint64_t pos, int16_t retning)
{
    // Blocks read ahead would not see what is written now.
    if (retning == 2 && m_pRbForutFil == pFil) {
        m_pRbForut = nullptr;
        m_pRbForutFil = nullptr;
    }
    LC_BASEBLOKK* b = m_pBase.get();
    // Gathered records stay gathered only while the next one follows them.
    if (!b->IdxKo.empty() && (b->pIdxEier != pFil || retning != 2 || b->n64IdxPos != pos)) {
        LC_FILADM* eier = b->pIdxEier;
        const uint64_t slutt = b->n64IdxPos;
        if (eier)
            rbSjekkLengde(eier);
        if (!LI_TomRbKo()) {
            b->sIdxRetning = 0;
            if (eier)
                eier->bIdxFeil = true;
            Stopp(1074, u"(LI_WriteRb): ",
                  LC_Melding(u" %s : %lld", eier ? LC_GetZozoNavn(eier) : u"", static_cast<long long>(slutt)));
        }
    }
    if (b->pIdxEier != pFil || !b->Idx) {
        LI_LukkRb();
        b->Idx = LI_OpenIdxFil(pFil, u"Rb");
        b->pIdxEier = pFil;
        b->sIdxRetning = 0;
    }
    if (b->sIdxRetning != retning || b->n64IdxPos != pos) {
        if (UT_SettFilPos64(b->Idx.get(), static_cast<int64_t>(pos)) != 0)
            Stopp(retning == 1 ? 1073 : 1074, retning == 1 ? u"(LI_ReadRb): " : u"(LI_WriteRb): ",
                  LC_Melding(u" %s : %lld", LC_GetZozoNavn(pFil), static_cast<long long>(pos)));
    }
    b->sIdxRetning = retning;
    b->n64IdxPos = pos;
}

namespace {
thread_local std::vector<uint8_t> rbBuf;
}

namespace {

// A record's parts in their order (its GINFO text, the east values, the north
// values, the points, the point information), each handed to legg with its
// size in bytes and what lays it out; the points go in pieces of at most
// RB_PUNKTBIT.
constexpr int32_t RB_PUNKTBIT = 8192;

template <class Legg>
void rbPostDeler(Legg&& legg, uint32_t filType, const char16_t* gi, uint32_t antTegnGi, const double* ost,
                 const double* nord, const LC_PUNKT* pkt, int32_t antPkt, const char16_t* pi, int32_t antTegnPi)
{
    const int32_t n = std::max(antPkt, 0);
    const int32_t p = n > 0 ? std::max(antTegnPi, 0) : 0;
    legg(2 * static_cast<size_t>(antTegnGi), [&](uint8_t* b) { LC_PutTekst(b, gi, antTegnGi); });
    for (const double* v : {ost, nord})
        for (int32_t i = 0; i < n; i += RB_PUNKTBIT) {
            const size_t k = static_cast<size_t>(std::min(RB_PUNKTBIT, n - i));
            legg(8 * k, [&](uint8_t* b) { LC_PutF64Tab(b, v + i, k); });
        }
    for (int32_t i = 0; i < n; i += RB_PUNKTBIT) {
        const int32_t k = std::min(RB_PUNKTBIT, n - i);
        legg(LC_PUNKT_STORRELSE * static_cast<size_t>(k), [&](uint8_t* b) {
            for (int32_t j = 0; j < k; ++j, b += LC_PUNKT_STORRELSE)
                LC_SkrivPunkt(pkt[i + j], filType, b);
        });
    }
    legg(2 * static_cast<size_t>(p), [&](uint8_t* b) { LC_PutTekst(b, pi, static_cast<size_t>(p)); });
}

} // namespace

void CTirbo::LI_LagRbPost(uint8_t* b, uint32_t filType, const char16_t* gi, uint32_t antTegnGi, const double* ost,
                          const double* nord, const LC_PUNKT* pkt, int32_t antPkt, const char16_t* pi,
                          int32_t antTegnPi)
{
    rbPostDeler(
        [&](size_t storrelse, auto&& fyll) {
            fyll(b);
            b += storrelse;
        },
        filType, gi, antTegnGi, ost, nord, pkt, antPkt, pi, antTegnPi);
}

uint64_t CTirbo::LI_RbPostStorrelse(uint32_t antTegnGi, int32_t antPkt, int32_t antTegnPi)
{
    const int32_t n = std::max(antPkt, 0);
    return LI_RbStorrelse(antTegnGi, n, n > 0 ? std::max(antTegnPi, 0) : 0);
}

void CTirbo::LI_WriteRb(LC_FILADM* pFil, uint64_t pos, const char16_t* gi, uint32_t antTegnGi,
                        const double* ost, const double* nord, const LC_PUNKT* pkt, int32_t antPkt,
                        const char16_t* pi, int32_t antTegnPi)
{
    const uint64_t storrelse = LI_RbPostStorrelse(antTegnGi, antPkt, antTegnPi);
    pFil->ulRbStempel = LC_NyttRbStempel();
    LI_SetPosRb(pFil, pos, 2);
    // The record is laid out at the end of the gathered ones.
    std::vector<uint8_t>& ko = m_pBase->IdxKo;
    if (storrelse <= RB_KO_GRENSE) {
        const size_t start = ko.size();
        ko.resize(start + storrelse);
        LI_LagRbPost(ko.data() + start, pFil->ulFilType, gi, antTegnGi, ost, nord, pkt, antPkt, pi, antTegnPi);
    } else {
        // A record larger than the gathering (a line of many points) is
        // written on as its pieces fill it: it is never laid out whole.
        uint64_t lagt = 0;
        rbPostDeler(
            [&](size_t n, auto&& fyll) {
                const size_t start = ko.size();
                ko.resize(start + n);
                fyll(ko.data() + start);
                lagt += n;
                if (ko.size() >= RB_KO_GRENSE) {
                    m_pBase->n64IdxPos = pos + lagt;
                    rbSjekkLengde(pFil);
                    if (!LI_TomRbKo())
                        rbSkrivFeil(pFil, pos);
                }
            },
            pFil->ulFilType, gi, antTegnGi, ost, nord, pkt, antPkt, pi, antTegnPi);
    }
    rbPostSkrevet(pFil, pos, storrelse);
}

int CTirbo::LI_RbFilnr(LC_FILADM* pFil, uint64_t pos)
{
    // The stream keeps its place: what it writes next it seeks to first.
    LI_SetPosRb(pFil, pos, 2);
    LC_BASEBLOKK* b = m_pBase.get();
    rbSjekkLengde(pFil);
    if (!LI_TomRbKo() || std::fflush(b->Idx.get()) != 0)
        rbSkrivFeil(pFil, pos);
    return ::fileno(b->Idx.get());
}

void CTirbo::rbPostSkrevet(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse)
{
    m_pBase->n64IdxPos = pos + storrelse;
    if (m_pBase->IdxKo.size() >= RB_KO_GRENSE || m_bEnkelIndeks) {
        rbSjekkLengde(pFil);
        if (!LI_TomRbKo())
            rbSkrivFeil(pFil, pos);
    }
}

void CTirbo::rbSkrivFeil(LC_FILADM* pFil, uint64_t pos)
{
    m_pBase->sIdxRetning = 0;
    pFil->bIdxFeil = true;
    Stopp(1074, u"(LI_WriteRb): ", LC_Melding(u" %s : %lld", LC_GetZozoNavn(pFil), static_cast<long long>(pos)));
}

namespace {

// Records that follow each other (the next one starts at most this far past
// the end of the last) are read ahead in blocks of this size; others alone.
constexpr uint64_t RB_FORUT = 128 * 1024;

} // namespace

namespace {

// Whether a record read holds what its entry says it holds: the GINFO lines
// (antGi of them, when known), each ended by a zero, the first (the name
// line) not empty; the points' point information within its text, which
// ends by a zero. A record another program zeroed or wrote over fails.
bool rbPostHel(const char16_t* gi, uint32_t antTegnGi, int16_t antGi, const LC_PUNKT* pkt, int32_t n,
               const char16_t* pi, int32_t p, bool las)
{
    if (antTegnGi > 0 && (gi[0] == 0 || gi[antTegnGi - 1] != 0))
        return false;
    if (antGi >= 0 && std::count(gi, gi + antTegnGi, u'\0') != antGi)
        return false;
    if (!las)
        for (int32_t i = 0; i < n; ++i)
            if (pkt[i].lPiStart < -1 || pkt[i].lPiStart >= p)
                return false;
    return p == 0 || pi[p - 1] == 0;
}

} // namespace

void CTirbo::LI_ReadRb(LC_FILADM* pFil, uint64_t pos, char16_t* gi, uint32_t antTegnGi, double* ost,
                       double* nord, LC_PUNKT* pkt, int32_t antPkt, char16_t* pi, int32_t antTegnPi, int16_t antGi)
{
    const int32_t n = std::max(antPkt, 0);
    const int32_t p = n > 0 ? std::max(antTegnPi, 0) : 0;
    LI_TolkRbPost(rbPost(pFil, pos, LI_RbStorrelse(antTegnGi, n, p)), pFil->ulFilType, gi, antTegnGi, ost, nord,
                  pkt, n, pi, p);
    rbPostLest(pFil, pos, LI_RbStorrelse(antTegnGi, n, p));
    if (!rbPostHel(gi, antTegnGi, antGi, pkt, n, pi, p, pFil->ulFilType == LC_FILTYPE_LAS))
        rbPostFeil(pFil, pos);
}

void CTirbo::LI_TolkRbPost(const uint8_t* b, uint32_t filType, char16_t* gi, uint32_t antTegnGi, double* ost,
                           double* nord, LC_PUNKT* pkt, int32_t antPkt, char16_t* pi, int32_t antTegnPi)
{
    const int32_t n = std::max(antPkt, 0);
    const int32_t p = n > 0 ? std::max(antTegnPi, 0) : 0;
    LC_GetTekstTab(b, gi, antTegnGi);
    b += 2 * static_cast<size_t>(antTegnGi);
    LC_GetF64Tab(b, ost, static_cast<size_t>(n));
    b += 8 * static_cast<size_t>(n);
    LC_GetF64Tab(b, nord, static_cast<size_t>(n));
    b += 8 * static_cast<size_t>(n);
    for (int32_t i = 0; i < n; ++i, b += LC_PUNKT_STORRELSE)
        LC_LesPunkt(b, filType, pkt[i]);
    LC_GetTekstTab(b, pi, static_cast<size_t>(p));
}

std::vector<uint8_t> CTirbo::LI_KopierRbPost(LC_FILADM* pFil, const LC_GRTAB_LINJE& g)
{
    const uint64_t storrelse = LI_RbPostStorrelse(g.ulAntTegnGi, g.lAntPkt, g.lAntTegnPi);
    const uint8_t* b = rbPost(pFil, static_cast<uint64_t>(g.n64RbPos), storrelse);
    std::vector<uint8_t> post(b, b + storrelse);
    rbPostLest(pFil, static_cast<uint64_t>(g.n64RbPos), storrelse);
    return post;
}

bool CTirbo::LC_LesKoordinater(const LC_BGR& bgr, std::vector<double>& ost, std::vector<double>& nord)
{
    LC_FILADM* pFil = bgr.pFil;
    if (!pFil || !pFil->pIdx || bgr.lNr < 0 || bgr.lNr >= pFil->lAntGr ||
        (m_sEndret != 0 && m_AktBgr == bgr))
        return false;
    const LC_GRTAB_LINJE* g = LI_GetGrt(pFil, bgr.lNr);
    if (g->n64RbPos < 0 || g->sAntGi == 0) {
        // An entry of a page lost from the mapped table is empty.
        LI_SjekkKart(pFil, bgr.lNr);
        return false;
    }
    const int32_t n = std::max(g->lAntPkt, 0);
    const int32_t p = n > 0 ? std::max(g->lAntTegnPi, 0) : 0;
    // Only the coordinates of the record are copied; the ends of its text
    // are looked at, which a record zeroed or written over does not have.
    const uint8_t* post = rbPost(pFil, static_cast<uint64_t>(g->n64RbPos), LI_RbStorrelse(g->ulAntTegnGi, n, p));
    if (g->ulAntTegnGi > 0 && (LC_GetU16(post) == 0 || LC_GetU16(post + 2 * (g->ulAntTegnGi - 1)) != 0))
        rbPostFeil(pFil, static_cast<uint64_t>(g->n64RbPos));
    const uint8_t* b = post + 2 * static_cast<size_t>(g->ulAntTegnGi);
    ost.resize(static_cast<size_t>(n));
    nord.resize(static_cast<size_t>(n));
    LC_GetF64Tab(b, ost.data(), static_cast<size_t>(n));
    LC_GetF64Tab(b + 8 * static_cast<size_t>(n), nord.data(), static_cast<size_t>(n));
    rbPostLest(pFil, static_cast<uint64_t>(g->n64RbPos), LI_RbStorrelse(g->ulAntTegnGi, n, p));
    LI_SjekkKart(pFil, bgr.lNr);
    return true;
}

const uint8_t* CTirbo::rbPost(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse)
{
    // The record is read in place past the stream, so that reads at scattered
    // places cost no seeks and no refilled stream buffer. The stream is made
    // current first: written records reach the file (and the bytes read
    // ahead go).
    LC_BASEBLOKK* base = m_pBase.get();
    if (base->pIdxEier != pFil || !base->Idx || !base->IdxKo.empty() || base->sIdxRetning == 2)
        LI_SetPosRb(pFil, pos, 1);
    const int fd = ::fileno(base->Idx.get());
    const uint8_t* b = nullptr;
    m_bRbFraKart = false;
    if (m_pRbForut && m_pRbForutFil == pFil)
        b = m_pRbForut->Hent(pos, storrelse);
    // A large ring buffer read where no reading ahead of the opening runs:
    // from the map, without copying.
    if (!b && m_bRbLesForut && !m_pRbForut) {
        if (!base->bRbKartProvd) {
            base->bRbKartProvd = true;
            struct stat st {};
            if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) >= LI_RbKart::FraStorrelse()) {
                auto kart = std::make_unique<LI_RbKart>(fd, static_cast<uint64_t>(st.st_size));
                if (kart->Aktiv())
                    base->pRbKart = std::move(kart);
            }
        }
        if (base->pRbKart)
            b = base->pRbKart->Hent(pos, storrelse);
        m_bRbFraKart = b != nullptr;
    }
    if (!b && m_bRbLesForut) {
        using Forut = LC_BASEBLOKK::RbForut;
        auto inne = [&](const Forut& f) { return f.Lengde > 0 && pos >= f.n64Start && pos - f.n64Start + storrelse <= f.Lengde; };
        auto folger = [&](uint64_t slutt) { return pos >= slutt && pos - slutt <= RB_FORUT; };
        auto& [a, c] = base->RbLes;
        Forut* f = inne(a) ? &a : inne(c) ? &c : nullptr;
        if (!f) {
            // The block whose reads this one follows, else, when it follows
            // the last record read, the block used least lately.
            Forut* ny = a.Lengde > 0 && folger(a.n64Slutt)   ? &a
                        : c.Lengde > 0 && folger(c.n64Slutt) ? &c
                        : folger(base->n64RbLesSlutt)        ? (a.ulBrukt <= c.ulBrukt ? &a : &c)
                                                             : nullptr;
            if (ny) {
                const size_t onsket = std::max(storrelse, RB_FORUT);
                if (ny->Data.size() < onsket)
                    ny->Data.resize(onsket);
                ny->Lengde = LI_LesPaaPlass(fd, pos, ny->Data.data(), onsket);
                ny->n64Start = pos;
                if (inne(*ny))
                    f = ny;
            }
        }
        if (f) {
            b = f->Data.data() + (pos - f->n64Start);
            f->n64Slutt = pos + storrelse;
            f->ulBrukt = ++base->ulRbLesTeller;
        }
    }
    if (!b) {
        rbBuf.resize(storrelse);
        if (LI_LesPaaPlass(fd, pos, rbBuf.data(), storrelse) < storrelse)
            rbPostFeil(pFil, pos);
        b = rbBuf.data();
    }
    // The stream's own place is not known now.
    base->sIdxRetning = 0;
    base->n64IdxPos = pos + storrelse;
    base->n64RbLesSlutt = pos + storrelse;
    return b;
}

void CTirbo::rbPostLest(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse)
{
    if (m_bRbFraKart && !m_pBase->pRbKart->Holder(pos, storrelse)) {
        kartFeilMerk(pFil);
        Stopp(1073, u"(LI_ReadRb): ", LC_Melding(u" %s : %lld", LC_GetZozoNavn(pFil), static_cast<long long>(pos)));
    }
}

uint32_t CTirbo::LI_GetBt(LC_FILADM* pFil, int32_t lNr)
{
    if (!pFil->pIdx) {
        LC_Error(1111, u"(LI_GetBt): ", LC_Melding(u" %s : %ld", LC_GetZozoNavn(pFil), lNr));
        throw std::logic_error("index tables are not initialised");
    }
    const uint32_t ord = pFil->pIdx->Bt.at(static_cast<size_t>(lNr));
    LI_SjekkKart(pFil, lNr);
    return ord;
}

void CTirbo::LI_PutBt(LC_FILADM* pFil, int32_t lNr, uint32_t ord)
{
    if (!pFil->pIdx) {
        LC_Error(1075, u"(LI_PutBt): ", LC_GetZozoNavn(pFil));
        throw std::logic_error("index tables are not initialised");
    }
    uint32_t& gammel = pFil->pIdx->Bt.at(static_cast<size_t>(lNr));
    if ((ord & 1u) && !(gammel & 1u))
        pFil->pIdx->Ventende.push_back(lNr);
    gammel = ord;
}

namespace {

// A group's bit word, read and changed whole: a drawing split over threads
// (LC_LagLeser) sets the drawn bit of its groups from each thread.
std::atomic_ref<uint32_t> bitOrd(LC_FILADM* pFil, int32_t lNr)
{
    return std::atomic_ref<uint32_t>(pFil->pIdx->Bt.at(static_cast<size_t>(lNr)));
}

} // namespace

int16_t CTirbo::LI_GetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit)
{
    if (!pFil->pIdx)
        LI_GetBt(pFil, lNr); // reports and throws
    const int16_t verdi = (bitOrd(pFil, lNr).load(std::memory_order_relaxed) >> bit) & 1u ? 1 : 0;
    LI_SjekkKart(pFil, lNr);
    return verdi;
}

void CTirbo::LI_SetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit)
{
    if (bit == 0) {
        LI_PutBt(pFil, lNr, LI_GetBt(pFil, lNr) | 1u);
        return;
    }
    if (!pFil->pIdx)
        LI_PutBt(pFil, lNr, 0); // reports and throws
    // A bit set already (a redraw's) is only read: the drawing threads
    // writing the words of neighbouring groups would pass their lines
    // between cores.
    const std::atomic_ref<uint32_t> ord = bitOrd(pFil, lNr);
    if (!((ord.load(std::memory_order_relaxed) >> bit) & 1u))
        ord.fetch_or(1u << bit, std::memory_order_relaxed);
}

void CTirbo::LI_ClrBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit)
{
    if (bit == 0) {
        LI_PutBt(pFil, lNr, LI_GetBt(pFil, lNr) & ~1u);
        return;
    }
    if (!pFil->pIdx)
        LI_PutBt(pFil, lNr, 0); // reports and throws
    bitOrd(pFil, lNr).fetch_and(~(1u << bit), std::memory_order_relaxed);
}

int32_t CTirbo::LI_GetSnr(LC_FILADM* pFil, int32_t snr)
{
    if (!pFil->pIdx)
        return -1;
    const int32_t nr = pFil->pIdx->Snr.Finn(snr);
    LI_SjekkKart(pFil, nr);
    return nr;
}

void CTirbo::LI_PutSnr(LC_FILADM* pFil, int32_t snr, int32_t lNr)
{
    if (!pFil->pIdx) {
        LC_Error(1075, u"(LI_PutSnr): ", LC_GetZozoNavn(pFil));
        throw std::logic_error("index tables are not initialised");
    }
    pFil->pIdx->Snr.Sett(snr, lNr);
    if (snr > pFil->lMaxSnr)
        pFil->lMaxSnr = snr;
}

void CTirbo::LI_SlettIdxTabeller(std::u16string_view datafil)
{
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, datafil, false);
    const int egne = idxEgne(datafil);
    // The record of the file's links outlives the index, whatever stops
    // the deletion or the build after it.
    LI_FlyttLenkerUt(katalog, egne);
    if (LI_SlettKatalogSenere(katalog))
        return;
    for (const char16_t* f : IDX_FILER)
        UT_FjernSidefil(filnavn(katalog, f), egne);
    fjernKatalog(katalog);
}

void CTirbo::LI_SlettIdx(std::u16string_view datafil)
{
    std::u16string mappe, navn, endelse;
    splittSti(datafil, mappe, navn, endelse);
    LI_SlettIdxTabeller(datafil);
    if (!erGml(endelse))
        return;
    std::u16string enkel;
    LI_LagIdxKatalog(enkel, datafil, true);
    const std::u16string zozo = enkel + navn + u".sos";
    // A work file that may hold the user's changes is their only copy until
    // the document holds them: it stays with its mark, its journal and what
    // the writing of the document needs, and only its index (which its text
    // gives again) goes.
    if (LC_HarEndringer(zozo))
        return;
    // What the GML side keeps beside the work file: the grammar, the feature
    // offsets, the id table and the map of the features' bytes.
    // The work file goes with its journal: a write the journal would undo
    // is of a text that is no more.
    std::vector<std::u16string> filer = LC_GmlSidefiler(zozo);
    for (const std::u16string& f : {zozo, LC_ByggesSti(zozo), LC_EndringsmerkeSti(zozo), UT_JournalSti(zozo)})
        filer.push_back(f);
    for (const std::u16string& f : filer)
        UT_FjernSidefil(f, 1);
    fjernKatalog(enkel);
}

void LI_LesGeoFil(LC_FILADM* pFil)
{
    if (pFil->GeoFil.empty())
        return;
    const auto fil = std::move(pFil->GeoFil);
    pFil->GeoFil = {};
    // Nothing waits before them: they go straight into the waiting list.
    const size_t ant = fil.size() / 4;
    auto& vent = pFil->GeoVent;
    auto& siste = pFil->GeoVentSiste;
    vent.reserve(ant);
    siste.assign(ant, -1);
    LI_GeoPoster(fil, [&](int32_t i, const double* omr) {
        siste[static_cast<size_t>(i)] = static_cast<int32_t>(vent.size());
        LI_GEO_VENT& v = vent.emplace_back();
        v.lNr = i;
        std::memcpy(v.dOmr, omr, sizeof v.dOmr);
    });
    // Stand-ins of a lost page stay with the file when the mapping goes.
    pFil->bKartFeil |= fil.KartFeilet();
    ++pFil->ulGeoEndring;
}
