/*
 * Hashes each group of a data file to 64 bits and keeps the sums by serial number in a text file
 * beside it. Writing reads one group at a time into the buffer of a CTirbo and hashes what lies
 * there; reading turns the lines back into a map. Sums can be compared only while the same values
 * are hashed in the same order, so a change to the hashing makes stored files useless unless the
 * form line changes with it.
 */
#include "GavloAvtrykk.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "CTirbo.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAvtrykkForm[] = "ZOZO-Skimra hentet 1";

// FNV-1a over 64 bits.
class Avtrykk {
public:
    void Tekst(std::u16string_view t)
    {
        for (char16_t c : t)
            Tall(static_cast<uint64_t>(c));
        // Marks the end of the text, so that "ab" followed by "c" does not hash like "a" followed
        // by "bc".
        Tall(0xFFFF);
    }
    void Tall(uint64_t v)
    {
        // Takes the bytes from the lowest up by shifting, so the sum does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            m_h ^= (v >> (8 * i)) & 0xFF;
            m_h *= 0x100000001B3ULL;
        }
    }
    // A coordinate in units of the file, so that writing it again in the
    // same unit does not count as a change.
    void Verdi(double v, double enhet)
    {
        // A missing unit falls back to 0.001. With unit 0.01 both 12.34 and 12.344 round to 1234
        // and hash alike.
        const double e = enhet > 0.0 ? enhet : 0.001;
        Tall(static_cast<uint64_t>(std::llround(v / e)));
    }
    uint64_t Verdi() const { return m_h; }

private:
    uint64_t m_h = 0xCBF29CE484222325ULL;
};

bool erFlagglinje(std::u16string_view linje)
{
    constexpr std::u16string_view flagg = u"..GAVLO-FLAGG";
    // The name must end the line or be followed by a space, so a longer name that merely starts
    // the same way is still hashed.
    return linje.substr(0, flagg.size()) == flagg && (linje.size() == flagg.size() || linje[flagg.size()] == u' ');
}

} // namespace

uint64_t Gavlo_GruppeAvtrykk(CTirbo& base)
{
    Avtrykk a;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    // Must come first: the call also fills in the GINFO and point counts that the loops run on.
    a.Tall(static_cast<uint64_t>(base.LC_GetGrPara(&antGi, &antPkt, &info)));
    for (int16_t i = 1; i <= antGi; ++i) {
        const std::u16string linje = base.LC_GetGi(i);
        if (!erFlagglinje(linje))
            a.Tekst(linje);
    }
    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    LC_FILADM* fil = nullptr;
    if (base.LC_GetCurFil(&fil)) {
        int16_t hvor = 2;
        base.LC_GetCurEnhet(fil, &hvor, &enhet, &enhetH, &enhetD);
    }
    a.Tall(static_cast<uint64_t>(antPkt));
    for (int32_t p = 1; p <= antPkt; ++p) {
        double ost = 0.0, nord = 0.0;
        base.LC_GetTK(p, &ost, &nord);
        a.Verdi(ost, enhet);
        a.Verdi(nord, enhet);
        a.Verdi(base.LC_GetTH(p), enhetH > 0.0 ? enhetH : enhet);
        a.Verdi(base.LC_GetTD(p), enhetD > 0.0 ? enhetD : enhet);
        a.Tall(static_cast<uint64_t>(base.LC_GetKp(p)));
        const char16_t* pi = base.LC_GetPi(p);
        // A missing text hashes as an empty one, so the two do not count as different.
        a.Tekst(pi ? std::u16string_view(pi) : std::u16string_view());
    }
    return a.Verdi();
}

fs::path Gavlo_AvtrykkFil(const fs::path& datafil)
{
    fs::path f = datafil;
    f.replace_extension(".HNT");
    return f;
}

bool Gavlo_SkrivAvtrykk(const fs::path& datafil)
{
    CTirbo base;
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (base.LC_OpenSos(datafil.u16string(), LC_IDX_GJENBRUK, 0, &fil, &status) != 1 || !fil)
        return false;
    const int16_t modus = base.LC_SetGavloModus(2);
    std::string tekst = std::string(kAvtrykkForm) + "\r\n";
    LC_BGR bgr{fil, 0};
    // Stops as soon as the walk leads into another file.
    while (base.LC_NextBgr(&bgr, false) && bgr.pFil == fil) {
        if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        // Room for the longest line: 20 characters for a 64-bit number, a space, 16 digits, the
        // line end and the null make 40.
        char linje[48];
        std::snprintf(linje, sizeof linje, "%ld %016llx\r\n", static_cast<long>(base.LC_GetSn()),
                      static_cast<unsigned long long>(Gavlo_GruppeAvtrykk(base)));
        tekst += linje;
    }
    base.LC_SetGavloModus(modus);
    base.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);

    return UT_SkrivHelFil(Gavlo_AvtrykkFil(datafil), tekst) == 0;
}

std::optional<GavloAvtrykk> Gavlo_LesAvtrykk(const fs::path& datafil)
{
    std::ifstream inn(Gavlo_AvtrykkFil(datafil), std::ios::binary);
    if (!inn)
        return std::nullopt;
    std::string linje;
    // Only the start is compared, since getline leaves the carriage return on the line.
    if (!std::getline(inn, linje) || linje.rfind(kAvtrykkForm, 0) != 0)
        return std::nullopt;
    GavloAvtrykk avtrykk;
    while (std::getline(inn, linje)) {
        long snr = 0;
        unsigned long long verdi = 0;
        // One bad line rejects the whole file, so a caller never gets part of the sums. A file
        // with just the form line gives an empty map, not nullopt.
        if (std::sscanf(linje.c_str(), "%ld %llx", &snr, &verdi) != 2)
            return std::nullopt;
        avtrykk[static_cast<int32_t>(snr)] = verdi;
    }
    return avtrykk;
}
