/*
 * Checks a LAZ file's compressor record and block table, then delivers the points one decoded
 * block at a time. Aapne fills blokker_ and sets the batch size; Neste hands out blocks from klar
 * while a background batch fills iArbeid, and swaps the two when klar runs out. GaaTil only moves
 * the position, leaving the next Neste to fetch what is missing. The background tasks read fil_,
 * blokker_ and the setup without a lock, so vent must come before any change to these or to
 * iArbeid.
 */
#include "LazLeser.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "LazBlokk.h"
#include "LazHeltall.h"
#include "LazOppsett.h"
#include "LazTabeller.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace laz {

namespace {

// A block is decoded whole; larger ones than this are refused rather than
// taken on trust from the file.
constexpr uint64_t kMaksBlokkBytes = 256u << 20;
// The blocks decoded ahead of the reader take about this much memory (at
// least one block, at most one per thread and eight).
constexpr uint64_t kPartiBytes = 64u << 20;
constexpr size_t kMaksParti = 8;

// Reads exactly n bytes or fails. pread may return fewer bytes than asked for, so the loop moves
// on by what it got.
bool lesVed(int fd, uint64_t pos, uint8_t* mal, size_t n, int& feilnr)
{
    while (n > 0) {
        const ssize_t r = ::pread(fd, mal, n, static_cast<off_t>(pos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            // A return of 0 means the file ended early; errno is not set then, so EIO stands in
            // for it.
            feilnr = r < 0 ? errno : EIO;
            return false;
        }
        mal += r;
        pos += static_cast<uint64_t>(r);
        n -= static_cast<size_t>(r);
    }
    return true;
}

using ull = unsigned long long;

} // namespace

// A buffer that keeps its memory from block to block and is not cleared:
// every byte of it is read or decoded into.
class Buffer {
public:
    // Growing replaces the memory without copying, so earlier pointers and contents are lost. If
    // the allocation throws, the old buffer and its capacity are unchanged.
    uint8_t* Sett(size_t n)
    {
        if (n > kapasitet_) {
            p_ = std::make_unique_for_overwrite<uint8_t[]>(n);
            kapasitet_ = n;
        }
        n_ = n;
        return p_.get();
    }
    std::span<const uint8_t> Data() const { return {p_.get(), n_}; }

private:
    std::unique_ptr<uint8_t[]> p_;
    size_t kapasitet_ = 0, n_ = 0;
};

// The outcome of one block. Each task writes to its own Resultat, so the tasks of a batch need no
// lock between them.
struct LazLeser::Resultat {
    Buffer inn, ut;
    LazFeil feil = LazFeil::Ingen;
    std::u16string melding;
};

struct LazLeser::Tilstand {
    Oppsett oppsett;
    size_t parti = 1;
    // Decoded blocks [klarStart, klarStart + klar.size()), of which those
    // from klarPos on are not taken yet; iArbeid is being decoded.
    std::vector<Resultat> klar, iArbeid;
    size_t klarStart = 0, klarPos = 0;
    size_t iArbeidStart = 0;
    // True from startParti until vent has waited; while it is true, iArbeid belongs to the tasks.
    bool iGang = false;
    size_t neste = 0; // the next block to deliver
    tbb::task_group tg;
};

LazLeser::LazLeser() : t_(std::make_unique<Tilstand>()) {}

// The tasks use this object and a task_group must be waited for before it is destroyed, so the
// wait comes before the members go.
LazLeser::~LazLeser()
{
    vent();
}

void LazLeser::vent()
{
    if (t_ && t_->iGang) {
        t_->tg.wait();
        t_->iGang = false;
    }
}

LazFeil LazLeser::Aapne(const Fil& fil, std::span<const uint8_t> post, std::u16string& melding)
{
    // A batch from the previous file may still be reading fil_ and blokker_. With the blocks
    // cleared as well, a failed opening leaves Neste nothing to deliver.
    vent();
    fil_ = fil;
    blokker_.clear();
    Tilstand& t = *t_;
    t.klar.clear();
    t.iArbeid.clear();
    t.klarStart = t.klarPos = t.neste = 0;

    Oppsett& o = t.oppsett;
    if (!LesOppsett(post, o, melding))
        return LazFeil::Skadet;
    // Passing this check also means punktlengde is at least the size of the format's basic record,
    // so the division by it further down cannot be by zero.
    if (!SjekkOppsett(o, fil.format, fil.punktlengde, melding))
        return LazFeil::IkkeStottet;
    if (o.blokkStorrelse == 0) {
        melding = u"Skadet LAZ-fil: kompressorens post oppgir blokker på 0 punkter.";
        return LazFeil::Skadet;
    }

    const uint64_t start = fil.punktStart + 8; // after the pointer to the table
    int feilnr = 0;
    const auto lesefeil = [&] {
        melding = u"Lesefeil i punktskyen: " + UT_StrError(feilnr);
        return LazFeil::Lesefeil;
    };
    if (fil.storrelse < start) {
        melding = u"LAZ-filen er avkortet: pekeren til blokktabellen mangler.";
        return LazFeil::Avkortet;
    }
    uint8_t b[8];
    if (!lesVed(fil.fd, fil.punktStart, b, 8, feilnr))
        return lesefeil();
    // The position is relative to the start of the file, not to the point data.
    uint64_t tabell = Les64(b);
    // A writer that could not go back to the pointer leaves it at -1 and
    // puts the table's position in the file's last eight bytes.
    const bool fraSlutten = tabell == ~0ull && fil.storrelse >= start + 8;
    if (fraSlutten) {
        if (!lesVed(fil.fd, fil.storrelse - 8, b, 8, feilnr))
            return lesefeil();
        tabell = Les64(b);
    }
    // The table needs at least 8 bytes for its version and count. Testing tabell against storrelse
    // first keeps the subtraction from wrapping around.
    if (tabell < start || tabell > fil.storrelse || fil.storrelse - tabell < 8) {
        // A pointer beyond the end is what a file cut short shows.
        if (!fraSlutten && tabell != ~0ull && tabell >= start && tabell < (1ull << 62)) {
            melding = UT_Fmt(u"LAZ-filen er avkortet: blokktabellen skal ligge ved byte %llu, men filen har bare "
                             u"%llu byte.",
                             static_cast<ull>(tabell), static_cast<ull>(fil.storrelse));
            return LazFeil::Avkortet;
        }
        melding = u"Skadet LAZ-fil: pekeren til blokktabellen peker utenfor punktdataene.";
        return LazFeil::Skadet;
    }
    if (!lesVed(fil.fd, tabell, b, 8, feilnr))
        return lesefeil();
    const uint32_t versjon = Les32(b);
    const uint32_t antallBlokker = Les32(b + 4);
    if (versjon != 0) {
        melding = UT_Fmt(u"LAZ-blokktabell i versjon %u kan ikke leses (bare versjon 0).", versjon);
        return LazFeil::IkkeStottet;
    }
    // Every block holds at least its first point uncompressed.
    const uint64_t plass = (tabell - start) / fil.punktlengde;
    // The bound limits the allocations below by the file's real size: 3400 bytes of data with
    // 34-byte records allow at most 100 blocks. A table may be empty only when there are no
    // points.
    if (antallBlokker > plass || (antallBlokker == 0) != (fil.antallPunkter == 0)) {
        melding = UT_Fmt(u"Skadet LAZ-fil: blokktabellen oppgir %u blokker for %llu punkter på %llu byte.",
                         antallBlokker, static_cast<ull>(fil.antallPunkter), static_cast<ull>(tabell - start));
        return LazFeil::Skadet;
    }

    // The table: each block's count (variable size only) and length coded
    // as corrections of the block before.
    const bool variabel = o.blokkStorrelse == kVariabelBlokk;
    // The size is limited both by what is left of the file and by the block count, so a large tail
    // after the table is not read in.
    std::vector<uint8_t> koder(static_cast<size_t>(
        std::min<uint64_t>(fil.storrelse - tabell - 8, 24ull * antallBlokker + 64)));
    if (!lesVed(fil.fd, tabell + 8, koder.data(), koder.size(), feilnr))
        return lesefeil();
    Dekoder d;
    if (antallBlokker > 0)
        d.Start(koder.data(), koder.size());
    // Two contexts, 0 for counts and 1 for lengths, so that the two series do not disturb each
    // other's statistics.
    HeltallModeller h(32, 2);
    blokker_.resize(antallBlokker);
    uint32_t forrigeAntall = 0, forrigeBytes = 0;
    // The order of the calls is the order of the stream: count before length, block by block. With
    // a fixed size no count is coded, and antall stays 0 until the next loop.
    for (LazBlokk& bl : blokker_) {
        if (variabel)
            forrigeAntall = static_cast<uint32_t>(Dekomprimer(d, h, static_cast<int32_t>(forrigeAntall), 0));
        forrigeBytes = static_cast<uint32_t>(Dekomprimer(d, h, static_cast<int32_t>(forrigeBytes), 1));
        bl.antall = forrigeAntall;
        bl.bytes = forrigeBytes;
    }
    // The decoder's fault is asked for once, after the loop; until then the values may be
    // meaningless and nothing may rely on them.
    if (d.Feil()) {
        blokker_.clear();
        melding = u"Skadet LAZ-fil: blokktabellen er skadet eller avkortet.";
        return LazFeil::Skadet;
    }

    // From here start and forste are running sums. The loop keeps pos at or below tabell, so
    // tabell - pos cannot wrap around.
    uint64_t pos = start, forste = 0;
    uint64_t storsteBlokk = 0;
    for (size_t i = 0; i < blokker_.size(); ++i) {
        LazBlokk& bl = blokker_[i];
        // The last block takes the remainder: 120 000 points in blocks of 50 000 give 50 000, 50
        // 000 and 20 000. A fourth block would get 0 and be refused.
        if (!variabel)
            bl.antall = static_cast<uint32_t>(
                std::min<uint64_t>(o.blokkStorrelse, fil.antallPunkter - std::min(fil.antallPunkter, forste)));
        // Clearing blokker_ makes bl a dangling reference, so the caller must return at once.
        const auto skadet = [&](const char16_t* hva) {
            blokker_.clear();
            melding = UT_Fmt(u"Skadet LAZ-fil: blokk %u av %u i blokktabellen %s.", static_cast<unsigned>(i + 1),
                             antallBlokker, hva);
            return LazFeil::Skadet;
        };
        // With no empty blocks the block ends rise strictly, which suits the binary search in
        // GaaTil.
        if (bl.antall == 0)
            return skadet(u"har ingen punkter");
        if (bl.bytes < fil.punktlengde)
            return skadet(u"er kortere enn ett punkt");
        if (tabell - pos < bl.bytes)
            return skadet(u"går ut over punktdataene");
        bl.start = pos;
        bl.forste = forste;
        pos += bl.bytes;
        forste += bl.antall;
        storsteBlokk = std::max<uint64_t>(storsteBlokk, static_cast<uint64_t>(bl.antall) * fil.punktlengde);
        if (forste > fil.antallPunkter)
            return skadet(u"går ut over punktantallet i hodet");
    }
    if (forste != fil.antallPunkter) {
        blokker_.clear();
        melding = UT_Fmt(u"Skadet LAZ-fil: blokktabellen har %llu punkter, men hodet oppgir %llu.",
                         static_cast<ull>(forste), static_cast<ull>(fil.antallPunkter));
        return LazFeil::Skadet;
    }
    if (storsteBlokk > kMaksBlokkBytes) {
        blokker_.clear();
        melding = UT_Fmt(u"LAZ-filen har blokker på %llu byte ukomprimert; bare blokker opp til %llu byte kan leses.",
                         static_cast<ull>(storsteBlokk), static_cast<ull>(kMaksBlokkBytes));
        return LazFeil::IkkeStottet;
    }
    dataSlutt_ = pos;
    const size_t traader = static_cast<size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
    // With blocks of 20 000 000 bytes, 67 108 864 / 20 000 000 gives 3 per batch, or fewer with
    // fewer threads. The inner max avoids dividing by zero when the file has no blocks.
    t.parti = std::clamp<size_t>(static_cast<size_t>(kPartiBytes / std::max<uint64_t>(storsteBlokk, 1)), 1,
                                 std::min(traader, kMaksParti));
    return LazFeil::Ingen;
}

// Needs that no batch is running and that forste is below the block count; otherwise the
// subtraction would wrap around.
void LazLeser::startParti(size_t forste)
{
    Tilstand& t = *t_;
    const size_t n = std::min(t.parti, blokker_.size() - forste);
    // Resized before the tasks start, since they hold references to the elements. Elements that
    // remain keep their buffers for reuse.
    t.iArbeid.resize(n);
    t.iArbeidStart = forste;
    t.iGang = true;
    t.tg.run([this, forste, n] {
        // A task per block: blocks are large and about alike.
        tbb::parallel_for(
            tbb::blocked_range<size_t>(0, n, 1),
            [this, forste](const tbb::blocked_range<size_t>& del) {
                for (size_t i = del.begin(); i != del.end(); ++i)
                    dekod(forste + i, t_->iArbeid[i]);
            },
            tbb::simple_partitioner());
    });
}

// Runs on several threads at once: it changes nothing but r, and lesVed gives its own position, so
// the shared descriptor's offset does not matter.
void LazLeser::dekod(size_t nr, Resultat& r) const
{
    const LazBlokk& b = blokker_[nr];
    // r may be left over from an earlier batch, so its old fault must be cleared.
    r.feil = LazFeil::Ingen;
    r.melding.clear();
    try {
        uint8_t* inn = r.inn.Sett(b.bytes);
        int feilnr = 0;
        if (!lesVed(fil_.fd, b.start, inn, b.bytes, feilnr)) {
            r.feil = LazFeil::Lesefeil;
            r.melding = u"Lesefeil i punktskyen: " + UT_StrError(feilnr);
            return;
        }
        uint8_t* ut = r.ut.Sett(static_cast<size_t>(b.antall) * fil_.punktlengde);
        std::u16string grunn;
        if (!LagBlokkDekoder(t_->oppsett)->Dekod(r.inn.Data(), b.antall, ut, grunn)) {
            r.feil = LazFeil::Skadet;
            r.melding = UT_Fmt(u"Skadet LAZ-fil: blokk %u av %u (punkt %llu til %llu) kan ikke dekodes: %s.",
                               static_cast<unsigned>(nr + 1), static_cast<unsigned>(blokker_.size()),
                               static_cast<ull>(b.forste + 1), static_cast<ull>(b.forste + b.antall), grunn);
        }
    } catch (const std::bad_alloc&) {
        // Caught here so that lack of memory becomes this block's fault, reported when Neste
        // reaches it, instead of an exception out of the wait.
        r.feil = LazFeil::Lesefeil;
        r.melding = u"Lesefeil i punktskyen: ikke nok minne til å dekode en LAZ-blokk.";
    }
}

bool LazLeser::Neste(std::span<const uint8_t>& ut, uint64_t& forste, LazFeil& feil, std::u16string& melding)
{
    Tilstand& t = *t_;
    if (t.klarPos == t.klar.size()) {
        // At the end feil and melding are left untouched, so the caller must set feil beforehand
        // to tell the end from a fault.
        if (t.neste >= blokker_.size())
            return false;
        // The batch decoded ahead is used only if it starts exactly at the wanted block; after a
        // jump elsewhere it is waited for and dropped.
        if (!t.iGang || t.iArbeidStart != t.neste) {
            vent();
            startParti(t.neste);
        }
        vent();
        // The swap hands the used buffers to the next batch, which overwrites them; this is why a
        // delivered span does not outlive the next call.
        std::swap(t.klar, t.iArbeid);
        t.klarStart = t.iArbeidStart;
        t.klarPos = 0;
        const size_t etter = t.klarStart + t.klar.size();
        if (etter < blokker_.size())
            startParti(etter);
    }
    const size_t nr = t.klarStart + t.klarPos;
    Resultat& r = t.klar[t.klarPos++];
    // Moved on before the fault is looked at, so a call after a failed block goes on with the one
    // after it.
    t.neste = nr + 1;
    if (r.feil != LazFeil::Ingen) {
        feil = r.feil;
        melding = r.melding;
        return false;
    }
    ut = r.ut.Data();
    forste = blokker_[nr].forste;
    return true;
}

// Does not wait for the background batch, as it touches only klar and the position. With nr equal
// to the point count the search ends past the last block, and Neste then returns false.
void LazLeser::GaaTil(uint64_t nr)
{
    Tilstand& t = *t_;
    // The block that holds the point: the first whose end lies beyond it.
    const auto it = std::upper_bound(blokker_.begin(), blokker_.end(), nr,
                                     [](uint64_t n, const LazBlokk& b) { return n < b.forste + b.antall; });
    const size_t blokk = static_cast<size_t>(it - blokker_.begin());
    // Blocks decoded ahead are kept when the point lies among them.
    if (blokk >= t.klarStart && blokk < t.klarStart + t.klar.size() && blokk >= t.klarStart + t.klarPos) {
        // With blocks 0 to 3 in klar and block 0 taken, a jump to block 2 just sets klarPos to 2.
        // A jump back to block 0 decodes it again.
        t.klarPos = blokk - t.klarStart;
    } else {
        t.klar.clear();
        t.klarStart = t.klarPos = 0;
    }
    t.neste = blokk;
}

} // namespace laz
