#pragma once
// The common groups of a piece of ZOZO text read straight from its bytes: a
// name line with a serial number, property lines of one name each, and
// coordinate lines of whole numbers under ..NØ, ..NØH or ..NØD, with point
// information after them. Such a group is read as the group reader reads it
// (the same table fields, GINFO, points, PINFO and rectangle), without its
// line buffer and element machinery. Anything else (comments, empty lines,
// names not yet in the table, units, heads, arcs, messages of any kind) is
// left to the group reader: Les then returns false having changed nothing
// but the used marks of names the group reader marks too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LC_Typer.h"

struct LC_FILADM;

class LO_Hurtigleser {
public:
    LO_Hurtigleser() = default;
    // The decoded line is pointed at inside the reader's own buffer.
    LO_Hurtigleser(const LO_Hurtigleser&) = delete;
    LO_Hurtigleser& operator=(const LO_Hurtigleser&) = delete;

    // The bytes of a piece, starting at file position fra, and the line
    // after it. False when the file's character
    // set does not keep ASCII as it is (nothing is read fast then).
    bool Start(const LC_FILADM& fil, const char* data, size_t antall, int64_t fra);

    // Reads the group whose name starts at pos into grt (the fields the
    // group reader fills) and this reader's buffers; neste is where the next
    // name starts, snr the serial number, omr the rectangle (harOmr).
    bool Les(LC_FILADM& fil, int64_t pos, LC_GRTAB_LINJE& grt, int64_t& neste, int32_t& snr, bool& harOmr,
             double* omr);

    // The last Les marked a name of the table as used that was not yet.
    bool MerketNye() const { return m_bNyttBrukt; }

    // The ring-buffer record of the group read.
    uint64_t PostStorrelse(const LC_GRTAB_LINJE& grt) const;
    void LagPost(uint8_t* b, uint32_t filType, const LC_GRTAB_LINJE& grt) const;

private:
    struct Linje {
        size_t start = 0;  // into the bytes
        size_t slutt = 0;  // its end, trailing blanks and control characters gone
        size_t neste = 0;  // where the next line starts
    };
    struct Navn {
        int16_t nr = -1;
        int16_t niva = 0;
        uint8_t antPar = 0;
    };
    bool FinnLinje(size_t p, Linje& l);
    // Decodes the line at m_pTekst; false when it holds a control character.
    bool Dekod(const Linje& l);
    // FinnLinje and Dekod in one pass over the bytes of the common line
    // (ASCII and UTF-8 letters of two bytes, ended by LF or CR LF), with
    // where the first blank of the decoded text stands (m_nBlank).
    bool FinnOgDekod(size_t p, Linje& l);
    // The line ended at i, k characters decoded at ut, the first blank at
    // blank.
    void Linjeslutt(char16_t* ut, size_t p, Linje& l, size_t i, size_t k, size_t blank, unsigned char c);
    // The same one byte at a time, and for every other line the whole way.
    bool FinnOgDekodResten(size_t p, Linje& l);
    bool FinnOgDekodHeleVeien(size_t p, Linje& l);
    // The name of the table at m_pTekst[fra, til), marked as used.
    bool FinnNavn(LC_FILADM& fil, size_t fra, size_t til, Navn& navn);
    // Marks the table's name nr as used.
    void MerkBrukt(LC_FILADM& fil, int16_t nr);
    struct NavnTreff;
    // The name t of n characters, whose place by its hash h holds another
    // or none, at the places after it or looked up in the table.
    const NavnTreff* NyttNavn(const LC_NAVNETABELL& tab, const char16_t* t, size_t n, size_t h);
    bool NesteLinjeErNavn(const Linje& l) const;
    // The common group name line at p (a name of capital letters, a blank,
    // a serial number of one to nine digits without a zero before it, a
    // colon and the line end) read from its bytes, its name found as
    // FinnNavn finds it and marked as used. False, with nothing changed but
    // what FinnNavn changes, when the line is of another kind or its name
    // not a group's of the table.
    bool Gruppehode(LC_FILADM& fil, size_t p, Linje& l, Navn& navn, int32_t& snr, size_t& blank);
    // The group names met in this piece by the bytes that begin their lines
    // (the '.' and up to fifteen capitals), by a hash of them.
    struct KjentHode {
        std::array<uint8_t, 16> bytes{};
        size_t lengde = 0;  // none when 0
        Navn navn;
    };
    static constexpr size_t HL_KJENTE_HODER = 16;
    std::array<KjentHode, HL_KJENTE_HODER> m_Hoder{};
    // The decoded line as a GINFO line: its name (na characters) and its
    // parameters from ps to n.
    bool LeggTilGi(size_t na, size_t ps, size_t n, LC_GRTAB_LINJE& grt);

    const char* m_pData = nullptr;
    size_t m_Antall = 0;
    int64_t m_n64Fra = 0;
    bool m_bIngenLinjeslutt = false;  // no line end further on: nothing more is read fast
    int16_t m_sTegnsett = 0;
    bool m_bNyttBrukt = false;

    // Names met in this piece, by a hash of their text.
    struct NavnTreff {
        std::array<char16_t, LN_NAVN_LENGDE> tekst{};
        size_t lengde = 0;
        Navn navn;
    };
    std::vector<NavnTreff> m_Navn;

    std::u16string m_Hjelp;
    // The GINFO of the group, the decoded line after it (m_pTekst).
    std::vector<char16_t> m_Gi;
    char16_t* m_pTekst = nullptr;
    size_t m_nTekst = 0;
    size_t m_nBlank = 0;  // the first blank of it, m_nTekst when none
    // The points as the record stores them: east, north, and the rest of
    // each point as its 32 bytes (height, KP, where its point information
    // starts), room for m_nKapasitet of them.
    std::vector<double> m_Ost, m_Nord;
    std::vector<uint8_t> m_Punkt;
    size_t m_nPkt = 0;
    size_t m_nKapasitet = 0;
    void FlerPunkt();
    // The last point's KP and where its point information starts, in its
    // bytes.
    uint8_t* SistePunktKp() { return &m_Punkt[LC_PUNKT_STORRELSE * (m_nPkt - 1) + 8]; }
    uint8_t* SistePunktPi() { return &m_Punkt[LC_PUNKT_STORRELSE * (m_nPkt - 1) + 12]; }
    // The point information of the group, that of the last point gathered
    // after it (m_nPinfo characters from grt.lAntTegnPi).
    std::vector<char16_t> m_Pi;
    size_t m_nPinfo = 0;
    // Room for n more characters of the last point's and its end, from fra.
    char16_t* PinfoPlass(size_t fra, size_t n);

    // Lines met in this piece that read the same again from the same bytes
    // (up to 32 with the line end), by a hash of them.
    struct KjentBytes {
        std::array<uint8_t, 32> bytes{};
        size_t lengde = 0;  // none when 0
        mutable bool igjen = false;  // met again since it was kept
    };
    // A coordinate name alone (..NØ and the like), or a property with
    // parameters and the GINFO line made of it.
    struct KjentLinje : KjentBytes {
        bool koord = false;
        Navn navn;
        size_t tegn = 0;    // of the GINFO line
        size_t parFra = 0;  // where its parameters start in it
        std::array<char16_t, 32> tekst{};
    };
    static constexpr size_t HL_KJENTE = 32;
    std::array<KjentLinje, HL_KJENTE> m_Kjente{};
    // The point information that ends a common coordinate line, from its
    // first '.' on: what it does to a point just made (the names it marks
    // as used, its KP, the level it leaves, its text).
    struct KjentPunktinfo : KjentBytes {
        static constexpr size_t MAKS_NAVN = 8;
        std::array<int16_t, MAKS_NAVN> navn{};
        size_t antNavn = 0;
        bool kp = false;
        int16_t kpVerdi = 0;
        int16_t niva = 0;
        size_t tegn = 0;
        std::array<char16_t, 32> tekst{};
    };
    static constexpr size_t HL_KJENTE_PI = 16;
    std::array<KjentPunktinfo, HL_KJENTE_PI> m_KjentePi{};
    // The one of tab whose bytes stand at p, or none.
    template <typename K, size_t N>
    const K* FinnKjent(const std::array<K, N>& tab, size_t p) const;
    // The place of tab for the line read, its bytes and length set; none
    // when it cannot be kept.
    template <typename K, size_t N>
    K* NyKjent(std::array<K, N>& tab, const Linje& l);

    // The name line that ended the last group read, its text at m_pTekst.
    struct NesteLinje {
        bool gyldig = false;
        int64_t pos = 0;
        Linje linje;
        Navn navn;
        // Read by Gruppehode, its text not decoded: its bytes are the GINFO
        // line, snr its serial number, blank where the name ends.
        bool hode = false;
        int32_t snr = 0;
        size_t blank = 0;
    };
    NesteLinje m_Neste;
};
