#pragma once
// The object through which the editor's settings records store and fetch
// their values in the registry store (plat::RegStore). Every value lives
// under root + "Software\<maker>\<product>\<version>" + a sub-key that begins
// with a backslash ("\Fil\Oppsett"); a missing key is created by a write,
// never by a read.
//
// Stored forms: numbers and the font description as binary values of their
// size (1, 2, 4, 8, 92 bytes, little-endian), the double-word form as a
// 32-bit number, wide texts as strings, narrow texts as byte strings.
// Readers do not check the stored type: a fixed-size reader takes any value
// whose stored bytes (a string as UTF-16 with its terminating zero, a byte
// string with its zero byte, a number little-endian) are not longer than its
// size, into the start of its destination.
//
// All operations return non-zero on success and 0 on failure; no message is
// shown. The object keeps only its key path: any thread may use it.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "RegStore.h"

// The font description of the settings: the fields of the classic LOGFONTW,
// stored as its 92 bytes.
struct cLogFont {
    int32_t hoyde = 0;
    int32_t bredde = 0;
    int32_t vinkel = 0;
    int32_t orientering = 0;
    int32_t vekt = 0;
    uint8_t kursiv = 0;
    uint8_t understrek = 0;
    uint8_t gjennomstrek = 0;
    uint8_t tegnsett = 0;
    uint8_t utPresisjon = 0;
    uint8_t klippPresisjon = 0;
    uint8_t kvalitet = 0;
    uint8_t pitchOgFamilie = 0;
    std::u16string skrift; // at most 31 characters
    bool operator==(const cLogFont&) const = default;

    static constexpr size_t kStorrelse = 92;
    std::array<uint8_t, kStorrelse> TilBytes() const;
    static cLogFont FraBytes(const uint8_t* bytes, size_t antall);
};

// Values to be written together (cRegister::SkrivBatch), in order.
class cRegisterBatch {
public:
    void Sett(std::u16string_view underNokkel, std::u16string_view navn, plat::RegValue verdi);
    const std::vector<std::pair<std::pair<std::u16string, std::u16string>, plat::RegValue>>& Verdier() const
    {
        return verdier_;
    }
    bool Tom() const { return verdier_.empty(); }

private:
    std::vector<std::pair<std::pair<std::u16string, std::u16string>, plat::RegValue>> verdier_;
};

class cRegister {
public:
    using Rot = plat::RegRoot;

    cRegister(std::u16string_view produsent, std::u16string_view produkt, std::u16string_view versjon);
    ~cRegister();

    const std::u16string& Nokkelsti() const { return sti_; }
    // The full key of a sub-key.
    std::u16string FullNokkel(std::u16string_view underNokkel) const;

    // Opens (creating when needed) root + key path + sub-key.
    bool AapneNokkel(Rot rot, std::u16string_view underNokkel);

    // The stored value as it is; nothing when it or its key is missing.
    std::optional<plat::RegValue> LesVerdi(Rot rot, std::u16string_view nokkel, std::u16string_view navn) const;
    // The stored bytes of a value as the fixed-size readers see them (a
    // string as UTF-16 with its terminating zero, a byte string with its
    // zero byte, a number little-endian).
    static std::vector<uint8_t> LagredeBytes(const plat::RegValue& verdi);
    // UTF-16 little-endian bytes as text, up to the first zero unit.
    static std::u16string Utf16FraBytes(const std::vector<uint8_t>& bytes);
    // Writes every value of the batch in one transaction (all or none); on
    // failure feil says why. No box.
    bool SkrivBatch(Rot rot, const cRegisterBatch& batch, std::u16string* feil);

    int LesByte(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint8_t* mal);
    int LesShort(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int16_t* mal);
    int LesInt(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int32_t* mal);
    int LesDouble(Rot rot, std::u16string_view nokkel, std::u16string_view navn, double* mal);
    int LesFont(Rot rot, std::u16string_view nokkel, std::u16string_view navn, cLogFont* mal);
    // At most storrelse bytes into the destination.
    int LesData(Rot rot, std::u16string_view nokkel, std::u16string_view navn, void* mal, size_t storrelse);
    int LesBinaer(Rot rot, std::u16string_view nokkel, std::u16string_view navn, size_t storrelse, void* mal);
    // The stored size in bytes; -1 when the value (or its key) is missing.
    int HentVerdiStorrelse(Rot rot, std::u16string_view nokkel, std::u16string_view navn);
    int LesTekst(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::string* mal);
    int LesWString(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string* mal);
    int LesStreng(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string* mal)
    {
        return LesWString(rot, nokkel, navn, mal);
    }

    int SkrivByte(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint8_t verdi);
    int SkrivShort(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int16_t verdi);
    int SkrivInt(Rot rot, std::u16string_view nokkel, std::u16string_view navn, int32_t verdi);
    int SkrivDword(Rot rot, std::u16string_view nokkel, std::u16string_view navn, uint32_t verdi);
    int SkrivDouble(Rot rot, std::u16string_view nokkel, std::u16string_view navn, double verdi);
    int SkrivFont(Rot rot, std::u16string_view nokkel, std::u16string_view navn, const cLogFont& verdi);
    int SkrivTekst(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::string_view verdi);
    int SkrivWString(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string_view verdi);
    int SkrivStreng(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::u16string_view verdi)
    {
        return SkrivWString(rot, nokkel, navn, verdi);
    }

private:
    // The stored bytes of a value, as the readers see them; false when the
    // key cannot be opened or the value is missing (mangler set then).
    bool lesBytes(Rot rot, std::u16string_view nokkel, std::u16string_view navn, std::vector<uint8_t>& bytes,
                  bool* mangler = nullptr);
    int lesFast(Rot rot, std::u16string_view nokkel, std::u16string_view navn, void* mal, size_t storrelse);
    int skriv(Rot rot, std::u16string_view nokkel, std::u16string_view navn, const plat::RegValue& verdi);

    std::u16string sti_;
};
