// Initialisation, version and information entries.
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "Rvt2lan1.h"
#include "Rvt2lan1Tilstand.h"
#include "RvtrfIni.h"
#include "Tekst.h"

namespace {

using namespace rvt;

// \xE5 is the single ISO 8859-1 byte for the letter "å". Typed directly in a UTF-8 source it would
// take two bytes, giving 64 instead of 63, and the assertion below would stop the build. The blank
// after it also ends the hex escape.
constexpr char kInfo[] = "RVT2LAN1 Landsformel, basert p\xE5 fylkesf. Inkludert ntm og igs05";
static_assert(sizeof kInfo - 1 == 63);

void lagre(std::array<char, kNavnBredde>& felt, std::string_view verdi) { skrivBlankfylt(felt.data(), felt.size(), verdi); }

std::string_view som(const std::array<char, kNavnBredde>& felt) { return {felt.data(), felt.size()}; }

// Whether the named file exists and opens for reading.
bool apnes(std::string_view navn)
{
    // The regular-file test comes before the open because on Linux an input stream can open a
    // directory without complaint. Passing `ec` makes a failed look-up count as "no" instead of
    // throwing.
    const std::filesystem::path fil = finnDatafil(navn);
    std::error_code ec;
    if (fil.empty() || !std::filesystem::is_regular_file(fil, ec))
        return false;
    return std::ifstream(fil, std::ios::binary).is_open();
}

// The limit is one less than the field width, so a name from the ini file always leaves at least
// one trailing blank in the stored field, which is what __GetVref searches for.
void lesIni(const std::filesystem::path& mappe, int16_t* status)
{
    const RvtrfIni ini = lesRvtrfIni(mappe, kNavnBredde - 1);
    tilstand().settEnhetNavn(kGeoideEnhet, ini.geoide);
    *status = ini.status;
}

// A name for a unit's file: status 1 and nothing changed for 256 characters
// or more; status 5 and the name blanked when it does not open.
int16_t settEnhet(int16_t enhet, const char* navn, int16_t lengde)
{
    if (lengde >= static_cast<int16_t>(kNavnBredde))
        return 1;
    Rvt2lan1Tilstand& t = tilstand();
    const std::string tekst = tekstArgument(navn, lengde);
    if (!apnes(tekst)) {
        t.settEnhetNavn(enhet, {});
        return 5;
    }
    t.settEnhetNavn(enhet, tekst);
    return 0;
}

} // namespace

extern "C" {

RVT2LAN1_EXPORT void __InitRvtrf(int16_t* status)
{
    const auto laas = modulLaas();
    // lesIni sets the status itself, 5 included; the 5 given to vern is the answer when something
    // throws on the way.
    vern(status, int16_t{5}, [&] { lesIni(bibliotekMappe(), status); });
}

RVT2LAN1_EXPORT void __InitRvtrfMappe(const char* folder, const int16_t* length, int16_t* status)
{
    const auto laas = modulLaas();
    if (*length >= static_cast<int16_t>(kNavnBredde)) {
        *status = 1;
        return;
    }
    // Callers may pad the folder name with blanks. They are cut first, since otherwise they would
    // become part of the folder's name when the ini file name is appended.
    vern(status, int16_t{5}, [&] { lesIni(std::string(utenHaleblanke(tekstArgument(folder, *length))), status); });
}

RVT2LAN1_EXPORT void __InitRvTrans(const char* name, const int16_t* length, int16_t* status)
{
    const auto laas = modulLaas();
    vern(status, int16_t{5}, [&] { *status = settEnhet(kGeoideEnhet, name, *length); });
}

RVT2LAN1_EXPORT void __InitIGS05Trans(const int16_t* unit, const char* name, const int16_t* length, int16_t* status)
{
    const auto laas = modulLaas();
    // The unit is tested before settEnhet so that no number outside the range reaches the state.
    // Unit 15 takes the same path as __InitRvTrans.
    if (*unit < kForsteEnhet || *unit > kSisteEnhet) {
        *status = 1;
        return;
    }
    vern(status, int16_t{5}, [&] { *status = settEnhet(*unit, name, *length); });
}

RVT2LAN1_EXPORT void __FellesPunkt(const char* name, const int16_t* length, int16_t* status)
{
    const auto laas = modulLaas();
    if (*length >= static_cast<int16_t>(kNavnBredde)) {
        *status = 1;
        return;
    }
    Rvt2lan1Tilstand& t = tilstand();
    vern(status, int16_t{5}, [&] {
        // The name is stored first and blanked again if the file turns out unusable. The date is
        // taken over only once all 8 bytes are read, so after status 5 __GetDato still answers the
        // earlier date.
        const std::string tekst = tekstArgument(name, *length);
        lagre(t.fellesPunktFil, tekst);
        std::array<char, 8> dato{};
        std::ifstream in;
        if (apnes(tekst))
            in.open(finnDatafil(tekst), std::ios::binary);
        // The points are read anew from the file now named at the next
        // transformation, also when none is usable any more.
        t.felles.bygget = false;
        // A stream that was never opened still tests as good, so for a missing file it is the read
        // that fails, just as it does for a file of 7 bytes.
        if (!in || !in.read(dato.data(), dato.size())) {
            lagre(t.fellesPunktFil, {});
            *status = 5;
            return;
        }
        t.fellesPunktDato = dato;
        *status = 0;
    });
}

RVT2LAN1_EXPORT void __GetDato(char* text, int16_t* length)
{
    const auto laas = modulLaas();
    const auto& dato = tilstand().fellesPunktDato;
    skrivBlankfylt(text, kNavnBredde, std::string_view(dato.data(), dato.size()));
    *length = 8;
}

RVT2LAN1_EXPORT void __GetVref(char* text, int16_t* length, int16_t* status)
{
    const auto laas = modulLaas();
    const std::string_view navn = som(tilstand().enhetNavn(kGeoideEnhet));
    std::copy(navn.begin(), navn.end(), text);
    // Only the first 255 columns are searched. "/geo/G.BIN" has its first blank at index 10, so
    // the length is 10; "/my geo/G.BIN" stops at 3. A blanked name gives length 0 with status 0. A
    // name filling all 255 columns finds no blank and gets length 255 with status -1.
    const std::size_t blank = navn.substr(0, kNavnBredde - 1).find(' ');
    if (blank == std::string_view::npos) {
        *length = static_cast<int16_t>(kNavnBredde - 1);
        *status = -1;
        return;
    }
    *length = static_cast<int16_t>(blank);
    *status = 0;
}

RVT2LAN1_EXPORT void __VRrvtr(int16_t* major, int16_t* minor)
{
    const auto laas = modulLaas();
    *major = rvt2lan1::kVersjonHoved;
    *minor = rvt2lan1::kVersjonDel;
}

RVT2LAN1_EXPORT void __Infrvtr(char* text, int16_t* length)
{
    const auto laas = modulLaas();
    // 63 characters of text and 5 blanks; the terminating zero of kInfo is not among them.
    skrivBlankfylt(text, 68, kInfo);
    *length = 63;
}

} // extern "C"

// Programs find these entries by name at run time, so no linker compares the arguments. The
// assertions tie each definition to the type published in the header.
static_assert(std::is_same_v<decltype(__InitRvtrf), rvt2lan1::InitRvtrf>);
static_assert(std::is_same_v<decltype(__InitRvtrfMappe), rvt2lan1::InitRvtrfMappe>);
static_assert(std::is_same_v<decltype(__InitRvTrans), rvt2lan1::InitRvTrans>);
static_assert(std::is_same_v<decltype(__InitIGS05Trans), rvt2lan1::InitIGS05Trans>);
static_assert(std::is_same_v<decltype(__FellesPunkt), rvt2lan1::FellesPunkt>);
static_assert(std::is_same_v<decltype(__GetDato), rvt2lan1::GetDato>);
static_assert(std::is_same_v<decltype(__GetVref), rvt2lan1::GetVref>);
static_assert(std::is_same_v<decltype(__VRrvtr), rvt2lan1::VRrvtr>);
static_assert(std::is_same_v<decltype(__Infrvtr), rvt2lan1::Infrvtr>);

// An alias can only refer to a function defined in the same translation unit, so these lines must
// stay in the file that defines the entries.
RVT2LAN1_ALIAS(InitRvtrf)
RVT2LAN1_ALIAS(InitRvtrfMappe)
RVT2LAN1_ALIAS(InitRvTrans)
RVT2LAN1_ALIAS(InitIGS05Trans)
RVT2LAN1_ALIAS(FellesPunkt)
RVT2LAN1_ALIAS(GetDato)
RVT2LAN1_ALIAS(GetVref)
RVT2LAN1_ALIAS(VRrvtr)
RVT2LAN1_ALIAS(Infrvtr)
