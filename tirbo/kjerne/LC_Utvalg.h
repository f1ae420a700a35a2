#pragma once
// Selection blocks: group and point selections read from a selection file or
// built from typed lines, their element lines and the layers they belong to.
// A block owns its selections and layers, a selection its elements, an
// element its sub-elements.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Operators of an element line.
enum : uint32_t {
    LU_IKKE = 0,         // "!"
    LU_ALLE = 1,         // "AL"
    LU_MELLOM = 2,       // "<>"
    LU_UTENFOR = 3,      // "><"
    LU_MINDRE = 4,       // "<"
    LU_MINDRE_LIK = 5,   // "<="
    LU_STORRE = 6,       // ">"
    LU_STORRE_LIK = 7,   // ">="
    LU_REST = 8,         // "/"
    LU_IKKE_DELELIG = 9, // "!/"
    LU_INNEHOLDER = 10,  // "()"
    LU_IKKE_INNEH = 11,  // "!()"
    LU_LIK = 12,         // "="
    LU_IKKE_VALGT = 13,  // "IV"
    LU_ULIK = 14,        // "!="
    LU_FLERE = 15,       // "FL"
    LU_IKKE_FLERE = 16,  // "!FL"
};
// Value kinds.
enum : int32_t { LU_HELTALL = 0, LU_DESIMAL = 1, LU_TEKST = 2 };
// Combinators.
enum : uint32_t { LU_OG = 0, LU_ELLER = 1 };
// Kinds of LC_AppUtvalgLinje.
enum : int16_t { LU_GRUPPE = 1, LU_PUNKT = 2 };

class CTirbo;
class LC_UtvalgSvar;
struct LC_UTVALG_BLOKK;

// A group selection that a group meets: its place in the block's list, and
// whether it is met while nothing was picked before it, after something
// was, or both (the same but for "IV").
struct LC_UtvalgTreff {
    enum : uint8_t { UTEN_VALGT = 1, ETTER_VALGT = 2 };
    uint32_t nr;
    uint8_t naar;
    bool Svar(bool valgtFoer) const { return naar & (valgtFoer ? ETTER_VALGT : UTEN_VALGT); }
};

// The name that LC_GetGP looks for in the GINFO lines (the name's
// modifiers off), and whether a line is one of that name.
std::u16string_view LC_GinfoGrunnavn(std::u16string_view navn);
bool LC_GinfoLinjeHarNavn(const char16_t* linje, std::u16string_view grunnavn);

// LC_GinfoLinjeHarNavn for one name tested on many lines: the name folded
// to capitals once, and a line's first word (up to a blank or the end)
// measured once for all the names, so that a name of another length is
// passed over at once.
class LC_GinfoNavn {
public:
    explicit LC_GinfoNavn(std::u16string_view grunnavn);
    // The length of the line's first word.
    static size_t OrdLengde(const char16_t* linje)
    {
        size_t n = 0;
        while (linje[n] != 0 && linje[n] != u' ')
            ++n;
        return n;
    }
    // As LC_GinfoLinjeHarNavn(linje, grunnavn); ordLengde is
    // OrdLengde(linje).
    bool Har(const char16_t* linje, size_t ordLengde) const
    {
        // No character of a plain name matches a blank or the end, so a
        // line of the name has it as its whole first word.
        if (enkel_ && ordLengde != navn_.size())
            return false;
        return Sammenlign(linje, ordLengde);
    }
    bool Enkel() const { return enkel_; }
    size_t Lengde() const { return navn_.size(); }

private:
    bool Sammenlign(const char16_t* linje, size_t ordLengde) const;

    std::u16string_view navn_;
    std::u16string store_;
    // A name with a character that folds as a blank or the end does (none
    // that a selection reads) is tested the plain way.
    bool enkel_ = true;
};

// What the selection tests have read of the GINFO of the group in the
// buffer: the values of each element name as LC_GetGP finds them one after
// another, kept while many selections are tested on the same group. A
// caller that steps LC_GetGrUtvalg through the selections of one group
// hands each call the same object; the buffer holds that group throughout.
class LC_GinfoMinne {
public:
    // svar, when given, answers the group selections of its block for
    // groups with the same values as one answered before.
    explicit LC_GinfoMinne(CTirbo& t, LC_UtvalgSvar* svar = nullptr) : t_(t), svar_(svar) {}
    // The values of the name: Verdi(i) for i in the range.
    std::pair<uint32_t, uint32_t> Forekomster(const std::u16string& navn);
    std::u16string_view Verdi(uint32_t i) const
    {
        return std::u16string_view(tekst_).substr(verdier_[i].first, verdier_[i].second);
    }
    // The group selections of the block whose elements the buffer group
    // meets, whatever their layers (rising by place), or null when they
    // are to be tested one by one.
    const std::vector<LC_UtvalgTreff>* Treff(const LC_UTVALG_BLOKK& blokk);
    // The selections the group meets of the block (or of a copy of it),
    // known from before: the GINFO is then not read for them. The caller
    // keeps treff while the object lives.
    void SettTreff(const LC_UTVALG_BLOKK& blokk, const std::vector<LC_UtvalgTreff>* treff)
    {
        treffBlokk_ = &blokk;
        treff_ = treff;
    }

private:
    friend class LC_UtvalgSvar;
    struct Navn {
        const std::u16string* navn;
        uint32_t fra, til;
    };
    CTirbo& t_;
    LC_UtvalgSvar* svar_;
    const LC_UTVALG_BLOKK* treffBlokk_ = nullptr;
    const std::vector<LC_UtvalgTreff>* treff_ = nullptr;
    // The answer when the memory is full.
    std::vector<LC_UtvalgTreff> egneTreff_;
    std::vector<Navn> navn_;
    std::vector<std::pair<size_t, size_t>> verdier_;
    std::u16string tekst_;
};

// The answers of a block's group selections kept by the values of the
// names that they test: a group whose values of those names are those of
// one answered before meets the same selections. For one thread while the
// block stays as it is (through one drawing). A block whose answers may
// depend on more than those values (a computed name) is not answered
// here.
class LC_UtvalgSvar {
public:
    explicit LC_UtvalgSvar(const LC_UTVALG_BLOKK& blokk);
    LC_UtvalgSvar(const LC_UtvalgSvar&) = delete;
    LC_UtvalgSvar& operator=(const LC_UtvalgSvar&) = delete;
    // False for a block that is not answered here.
    bool Brukes() const { return brukes_; }
    // For the group that minne reads, null when the block is not answered
    // here (or is another one).
    const std::vector<LC_UtvalgTreff>* Treff(const LC_UTVALG_BLOKK& blokk, LC_GinfoMinne& minne);
    // Every group selection's priority addresses a bit of the priority set
    // (none is reported as lost when its group is given priorities).
    bool PrioriteterGyldige() const { return prioriteterGyldige_; }

private:
    struct Navn {
        LC_GinfoNavn grunnavn;
        // Only the number of values counts ("AL", "!", "FL", "!FL", "IV").
        bool bareAntall;
    };
    const LC_UTVALG_BLOKK* blokk_;
    bool brukes_ = true;
    bool prioriteterGyldige_ = true;
    std::vector<Navn> navn_;
    // Bit n: a name is n characters long, or any length for one that is
    // not plain (bit 63 for all lengths from 63 on).
    uint64_t lengder_ = 0;
    std::vector<bool> harIv_;
    std::unordered_map<std::u16string, std::vector<LC_UtvalgTreff>> svar_;
    size_t lagretTegn_ = 0;
    std::u16string nokkel_;
};

// One element line.
struct LC_UTVALG_ELEMENT {
    uint32_t ulKombinasjon = LU_ELLER;
    std::u16string Navn;
    uint32_t ulOperator = LU_ALLE;
    int32_t lType = LU_HELTALL;
    uint8_t ucTypeAngitt = 0;
    int32_t lOrdNr = 0;
    int32_t lStart = 0;
    int32_t lSlutt = 0;
    std::u16string Verdi1;
    std::u16string Verdi2;
    std::vector<std::unique_ptr<LC_UTVALG_ELEMENT>> Under;
};

// A layer named by a selection file.
struct LC_UTVALG_SJIKT {
    std::u16string Navn;
    uint8_t ucAktiv = 1;
};

// One group or point selection.
struct LC_UTVALG {
    std::u16string Navn;
    int16_t sPrioritet = 0;        // the rank among the block's numbers; a bit number
    int16_t sOrgPrioritet = 0;     // the number as written
    uint32_t ulRedigering = 0;     // the command-file editor's mark
    uint8_t ucPaa = 1;
    std::vector<std::unique_ptr<LC_UTVALG_ELEMENT>> Element;
    std::vector<LC_UTVALG_SJIKT*> Sjikt;  // the block's entries
    std::u16string Regel;
    // A priority without a bit has been reported. Shared with the copies
    // that other drawing threads test by, so that it is told once.
    std::shared_ptr<std::atomic<bool>> PrioritetMeldt = std::make_shared<std::atomic<bool>>(false);
};

// An ordered list of selections with its flag (the point list's all-points
// flag).
struct LC_UTVALG_LISTE {
    uint8_t ucFlagg = 0;
    std::vector<std::unique_ptr<LC_UTVALG>> Utvalg;
};

struct LC_UTVALG_BLOKK {
    int16_t sMaxPrioritet = 0;
    LC_UTVALG_LISTE Gruppe;
    size_t GruppePos = 0;
    LC_UTVALG_LISTE Punkt;
    size_t PunktPos = 0;
    uint8_t ucValgt = 0;
    std::vector<std::unique_ptr<LC_UTVALG_SJIKT>> Sjikt;
};

// The leading whole number of a selection value (white space skipped, optional
// sign; 0 when there is none), held at the 32-bit limits.
int32_t LU_LesHeltall(std::u16string_view verdi);
