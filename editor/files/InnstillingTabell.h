#pragma once
// The table that drives a settings record: one entry per stored value, with
// its sub-key and value name (verbatim, æøå included), its stored form, the
// field of the record it belongs to, its default and the readers that read
// it. The readers, the writer and the tests all walk the same table.
//
// Stored forms (the registry object writes them; names compare without
// regard to case):
//   B1, B2, B4, B8  binary values of 1, 2, 4 and 8 bytes, little-endian
//                   (a flag byte, 16- and 32-bit integers, an IEEE double)
//   DWORD           a 32-bit number value
//   SZ              a UTF-16 text with its terminating zero
//   SZ8             the raw bytes of an 8-bit text and one zero byte
//   B92             the 92 bytes of a font description (cLogFont)
// A stored value is taken only when its size is the width of its form (a
// text: an even number of bytes ending in a zero unit, an 8-bit text ending
// in a zero byte); any other is left unread and logged, so the field keeps
// what it held.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "RegStore.h"
#include "cRegister.h"

enum class RegKode : uint8_t { B1, B2, B4, B8, DWORD, SZ, SZ8, B92 };

// The readers and writers an entry belongs to.
enum : uint8_t {
    I_OPPSTART = 0x01, // the start-up reader
    I_FORRIGE = 0x02,  // the full reader of the previous settings
    I_SKRIV = 0x04,    // the writer at exit
    I_BETINGET = 0x08, // read at start-up only under a condition (by code)
    I_PASKO = 0x10,    // the portal login, written by its own operation
};

// The root every record reads and writes: the current user's.
inline constexpr plat::RegRoot kInnstillingRot = plat::RegRoot::CurrentUser;

using Standardverdi = std::variant<std::monostate, int64_t, double, std::u16string_view, std::string_view>;
// A value as read or to be written.
using Innstillingsverdi = std::variant<int64_t, double, std::u16string, std::string, cLogFont>;

// The field of the record an entry stands for, as a function that returns a
// reference to it (so that fields of groups inside the record serve too).
template <class R>
using FeltRef = std::variant<uint8_t& (*)(R&), int16_t& (*)(R&), int32_t& (*)(R&), uint32_t& (*)(R&),
                             double& (*)(R&), std::u16string& (*)(R&), std::string& (*)(R&), cLogFont& (*)(R&)>;

template <class R>
struct cInnstilling {
    const char16_t* nokkel;
    const char16_t* navn;
    RegKode kode;
    FeltRef<R> felt;
    Standardverdi standard;
    uint8_t sett;
};

// The field of an entry: INNSTILLING_FELT(cOppsett, Blinktid).
#define INNSTILLING_FELT(R, uttrykk) +[](R& r) -> auto& { return r.uttrykk; }

// The stored width of a fixed-size form; 0 for texts.
size_t RegKodeBredde(RegKode kode);
// One value as its form reads it; nothing when it is missing or has the
// wrong size (that is logged).
std::optional<Innstillingsverdi> LesInnstilling(const cRegister& reg, std::u16string_view nokkel,
                                                std::u16string_view navn, RegKode kode);
// The value in its stored form.
plat::RegValue TilRegVerdi(RegKode kode, const Innstillingsverdi& verdi);

template <class R>
Innstillingsverdi HentFeltverdi(const R& r, const FeltRef<R>& felt)
{
    R& rr = const_cast<R&>(r); // the accessor changes nothing
    return std::visit(
        [&](auto f) -> Innstillingsverdi {
            const auto& v = f(rr);
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<T>)
                return static_cast<int64_t>(v);
            else
                return v;
        },
        felt);
}

template <class R>
void SettFeltverdi(R& r, const FeltRef<R>& felt, const Innstillingsverdi& verdi)
{
    std::visit(
        [&](auto f) {
            auto& mal = f(r);
            using T = std::decay_t<decltype(mal)>;
            if constexpr (std::is_integral_v<T>) {
                if (const auto* i = std::get_if<int64_t>(&verdi))
                    mal = static_cast<T>(*i);
            } else if (const auto* v = std::get_if<T>(&verdi)) {
                mal = *v;
            }
        },
        felt);
}

// Every entry with a default gets it.
template <class R>
void SettTabellStandard(R& r, std::span<const cInnstilling<R>> tabell)
{
    for (const auto& e : tabell) {
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<S, std::u16string_view>)
                    SettFeltverdi(r, e.felt, Innstillingsverdi(std::u16string(s)));
                else if constexpr (std::is_same_v<S, std::string_view>)
                    SettFeltverdi(r, e.felt, Innstillingsverdi(std::string(s)));
                else if constexpr (!std::is_same_v<S, std::monostate>)
                    SettFeltverdi(r, e.felt, Innstillingsverdi(s));
            },
            e.standard);
    }
}

// Reads one entry into its field; false when it was not taken.
template <class R>
bool LesInnstilling(R& r, const cRegister& reg, const cInnstilling<R>& e)
{
    const auto v = LesInnstilling(reg, e.nokkel, e.navn, e.kode);
    if (v)
        SettFeltverdi(r, e.felt, *v);
    return v.has_value();
}

// Reads every entry of the set, in table order (of two entries of one field
// the later wins).
template <class R>
void LesTabell(R& r, const cRegister& reg, std::span<const cInnstilling<R>> tabell, uint8_t sett)
{
    for (const auto& e : tabell)
        if (e.sett & sett)
            LesInnstilling(r, reg, e);
}

// The same through the record's registry object; nothing without one.
template <class R>
void LesTabell(R& r, const cRegister* reg, std::span<const cInnstilling<R>> tabell, uint8_t sett)
{
    if (reg)
        LesTabell(r, *reg, tabell, sett);
}

// Adds every entry of the set to the batch, in table order.
template <class R>
void SkrivTabell(const R& r, cRegisterBatch& batch, std::span<const cInnstilling<R>> tabell, uint8_t sett)
{
    for (const auto& e : tabell)
        if (e.sett & sett)
            batch.Sett(e.nokkel, e.navn, TilRegVerdi(e.kode, HentFeltverdi(r, e.felt)));
}

// Every entry of the set written as one transaction; true without a
// registry object, false (feil says why) when the write failed.
template <class R>
bool SkrivInnstillinger(const R& r, cRegister* reg, std::span<const cInnstilling<R>> tabell, uint8_t sett,
                        std::u16string* feil)
{
    if (!reg)
        return true;
    cRegisterBatch batch;
    SkrivTabell(r, batch, tabell, sett);
    return reg->SkrivBatch(kInnstillingRot, batch, feil);
}

// The entry of a value; null when the table has none.
template <class R>
const cInnstilling<R>* FinnInnstilling(std::span<const cInnstilling<R>> tabell, std::u16string_view nokkel,
                                       std::u16string_view navn)
{
    for (const auto& e : tabell)
        if (nokkel == e.nokkel && navn == e.navn)
            return &e;
    return nullptr;
}

// A text as a fixed-size buffer of n characters holds it: at most n - 1
// characters and the terminator (the hand-overs copy into such buffers).
std::u16string Kutt(std::u16string_view tekst, size_t buffer);
