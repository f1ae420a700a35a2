#pragma once
// An index table's mark of the index it belongs to: a save of the index
// writes it past the end of the table's records (the ring buffer's used part
// as Adm.Idx keeps it, the group table, the bit words and the rectangles
// one record a group, the administration record), holding that end, the
// identity of the text (size, modification time in nanoseconds, device,
// inode, status change time in nanoseconds) the index's record of its files
// (Akt.Idx) holds, and a sum of the records. A table of another file of the
// same size and layout (a folder copied from a sibling, a backup restored
// into the wrong folder), or this file's own from before its text changed,
// carries another mark; one that carries this index's mark spliced onto
// other records has another sum (where the records it takes differ). The
// records keep their places; a
// ring-buffer record written at the end covers the mark, which the next
// save writes again.
//
// Snr.Idx has no mark of its own (its values are read to the end of the
// file): its bytes go into the sum of Adm.Idx's mark, after the record.
// The large tables are not summed whole at every opening: the group table's
// and the rectangles' sums take LI_IDX_UTVALG records spread evenly over
// them (all of a smaller table), the ring buffer's pieces spread over its
// used part; the bit words, the serial numbers and the record are summed
// whole (a reopen reads them whole anyway).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "UT_Fil.h"

inline constexpr size_t LI_IDX_MERKE_STORRELSE = 64;

// The tables that carry a mark, each with first bytes of its own.
enum class LI_MERKET_TABELL : uint8_t {
    Rb,   // "RBMERKE2"
    Geo,  // "GEOMERK2"
    Grt,  // "GRTMERK2"
    Bt,   // "BTMERKE2"
    Adm,  // "ADMMERK2"
};

// The index files of the tables that carry a mark.
inline constexpr std::pair<std::string_view, LI_MERKET_TABELL> LI_MERKEDE_FILER[] = {
    {"Adm.Idx", LI_MERKET_TABELL::Adm}, {"Rb.Idx", LI_MERKET_TABELL::Rb}, {"Grt.Idx", LI_MERKET_TABELL::Grt},
    {"Bt.Idx", LI_MERKET_TABELL::Bt},   {"Geo.Idx", LI_MERKET_TABELL::Geo}};

enum class LI_IDX_MERKE : uint8_t {
    Passer,   // the mark of this end, this text and these records
    Mangler,  // the file ends before a mark's room (an index saved without one, or cut)
    Annen,    // another mark, or bytes that are none
};

// The sum of a table's bytes: the 64-bit words, each added as it is and
// weighted by its place in the table, so that a table summed in pieces (on
// threads, as it is read or laid out) gives the sum of the whole, and
// records moved or changed give another.
class LI_IDX_SUM {
public:
    // The n bytes at p, which lie at byte fra of the table: fra a multiple
    // of 8, and n too but in the table's last piece.
    void Legg(const void* p, size_t n, uint64_t fra);
    LI_IDX_SUM& operator+=(const LI_IDX_SUM& a)
    {
        m_Sum += a.m_Sum;
        m_Vektet += a.m_Vektet;
        return *this;
    }
    // What the mark holds.
    uint64_t Verdi() const;

private:
    uint64_t m_Sum = 0;
    uint64_t m_Vektet = 0;
};

// The records of the group table and of the rectangles that their sums take.
inline constexpr uint64_t LI_IDX_UTVALG = 1024;

// Adds to sum what the mark of the table (of antPoster records) takes of
// the n bytes at p, which lie at byte fra of it (a whole number of records,
// or for a table summed whole as LI_IDX_SUM::Legg takes them): the bytes,
// or the records of them spread over the table.
void LI_IdxSumDel(LI_IDX_SUM& sum, LI_MERKET_TABELL tabell, uint64_t antPoster, const void* p, size_t n,
                  uint64_t fra);

using LI_IDX_MERKET = std::array<uint8_t, LI_IDX_MERKE_STORRELSE>;

// A mark as a reopen read it, with the sum of the records read before it.
struct LI_LEST_MERKE {
    std::string lest;  // the bytes at the mark's place (fewer where the file ends)
    LI_IDX_SUM sum;
};

// The mark's first bytes.
std::string_view LI_IdxMerkeStart(LI_MERKET_TABELL tabell);
// The mark of the table whose records end at slutt and sum to sum, of the text.
LI_IDX_MERKET LI_LagIdxMerke(LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst, uint64_t sum);
// The mark read (lest, fewer bytes than a mark when the file ended before
// it) against the text's identity and the records' sum (none: the sum not
// looked at, for a record whose sum takes another table's).
LI_IDX_MERKE LI_SjekkIdxMerke(std::string_view lest, LI_MERKET_TABELL tabell, uint64_t slutt,
                              const UT_FILSTAT& tekst, std::optional<uint64_t> sum);
// Whether the last bytes of a table's file (one that does not fit its
// index: too short or too long) end in a mark of that table of another
// text: a table of another index, not one cut or grown.
bool LI_AnnenTekstsMerke(std::string_view hale, LI_MERKET_TABELL tabell, const UT_FILSTAT& tekst);
// The same for the mark at slutt of the table's open file fd.
LI_IDX_MERKE LI_SjekkIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst,
                              uint64_t sum);
// Writes the mark at slutt unless it stands there already; false when it
// could not be written.
bool LI_SkrivIdxMerke(int fd, LI_MERKET_TABELL tabell, uint64_t slutt, const UT_FILSTAT& tekst, uint64_t sum);
// The sum of the ring buffer's pieces, of its open file fd whose used part
// ends at slutt; false when they cannot be read.
bool LI_RbSum(int fd, uint64_t slutt, uint64_t* sum);
// Whether the bytes of a table's file end in a mark of that table (of any
// end, text and records).
bool LI_EndesMedIdxMerke(std::string_view innhold, LI_MERKET_TABELL tabell);
// For tests and the fuzz target, which plant records of their own in an
// index, or put its text back from a copy: the mark that ends the bytes of a
// table's file made to fit the records before it again, its end and text
// kept (for Adm.Idx snr holds the bytes of Snr.Idx); and a mark of the text
// fra made one of the text til, its end and sum kept. False when the bytes
// end in no mark of the table, or in one of another text.
bool LI_MerkIgjen(std::string& innhold, LI_MERKET_TABELL tabell, std::string_view snr = {});
bool LI_FlyttIdxMerke(std::string& innhold, LI_MERKET_TABELL tabell, const UT_FILSTAT& fra, const UT_FILSTAT& til);
