// A stand-in for the cadastre's mass-address client library, for tests: it
// honours the entry points, writes "AdresseObj.sos" and "Veg.sos" from the
// fixtures, posts the progress codes to the window and answers what the test
// asks for through the environment:
//   MATRDOBBEL_LOGG       file that gets one line per call (entry and arguments)
//   MATRDOBBEL_IDER       the ids a find answers, comma-separated
//   MATRDOBBEL_FEIL       the entry that answers an error text
//   MATRDOBBEL_LAGRESVAR  the store's answer
//   MATRDOBBEL_DATA       the fixture folder
//   MATRDOBBEL_ADVARSEL   set: the address transfer warns
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MatrikkelBibliotek.h"
#include "Window.h"

// C linkage keeps the entry names unmangled and default visibility exports them even from a build
// that hides symbols, so a loader can look each one up by its plain name.
#define DOBBEL_EKSPORT extern "C" __attribute__((visibility("default")))

namespace {

// Unset and empty look the same to callers. The environment is read anew on each call, so a
// changed variable takes effect at the next entry.
std::string dobbelMiljo(const char* navn)
{
    const char* v = std::getenv(navn);
    return v ? v : "";
}

// Null gives an empty string. Each UTF-16 unit is encoded by itself in one to three bytes: U+00E5
// takes the middle branch and becomes C3 A5.
std::string dobbelUtf8(const char16_t* t)
{
    std::string s;
    for (; t && *t; ++t) {
        const char16_t c = *t;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

// The file is opened for append and closed again on each call, so a line is on file when the entry
// returns and earlier lines stay.
void dobbelLogg(const std::string& linje)
{
    const std::string fil = dobbelMiljo("MATRDOBBEL_LOGG");
    if (fil.empty())
        return;
    std::ofstream ut(fil, std::ios::app);
    ut << linje << '\n';
}

// The caller owns the result and gives it back through MassivFriTekst. The extra zeroed element
// from calloc is the terminator. Bytes are widened one for one, and the cast to unsigned char
// stops sign extension: byte E5 becomes 00E5, not FFE5.
char16_t* dobbelTekst(const std::string& t)
{
    auto* p = static_cast<char16_t*>(std::calloc(t.size() + 1, sizeof(char16_t)));
    for (size_t i = 0; i < t.size(); ++i)
        p[i] = static_cast<unsigned char>(t[i]);
    return p;
}

// The error text asked for this entry, or null.
char16_t* dobbelFeil(const char* inngang)
{
    // The whole name must match, so one setting makes at most one entry fail.
    if (dobbelMiljo("MATRDOBBEL_FEIL") == inngang)
        return dobbelTekst(std::string("Feil fra tjenesten i ") + inngang);
    return nullptr;
}

// The code travels as the last message argument and the value before it, the reverse of the
// parameter order here. A zero window posts nothing.
void dobbelPost(uint64_t vindu, intptr_t kode, uintptr_t verdi)
{
    if (vindu)
        plat::qt::postMessage(static_cast<plat::qt::WindowId>(vindu), plat::qt::msg::App, verdi, kode);
}

char16_t* dobbelFinn(const char* inngang, const char16_t* bruker, const char16_t* passord, const char16_t* idfil,
                     const char16_t* kommune, int32_t* antall, uint8_t test)
{
    // Logged ahead of the error check, so a call that is made to fail still leaves its line.
    dobbelLogg(std::string(inngang) + "|" + dobbelUtf8(bruker) + "|" + dobbelUtf8(passord) + "|" +
               dobbelUtf8(idfil) + "|" + dobbelUtf8(kommune) + "|" + std::to_string(test));
    if (char16_t* f = dobbelFeil(inngang))
        return f;
    std::string ider = dobbelMiljo("MATRDOBBEL_IDER");
    if (ider.empty())
        ider = "101,102,103";
    // Reached only without an error, so a failing find leaves both the id file and the count
    // untouched. The default list gives three lines and a count of 3; the stream closes on return,
    // ready for dobbelHentIds.
    std::ofstream ut(dobbelUtf8(idfil));
    std::stringstream inn(ider);
    std::string id;
    int32_t n = 0;
    while (std::getline(inn, id, ',')) {
        ut << id << '\n';
        ++n;
    }
    *antall = n;
    return nullptr;
}

// Reads back what dobbelFinn wrote. The caller supplies room for the requested count of ids.
uint8_t dobbelHentIds(const char* inngang, int64_t* ider, const char16_t* idfil, int32_t antall)
{
    dobbelLogg(std::string(inngang) + "|" + dobbelUtf8(idfil) + "|" + std::to_string(antall));
    std::ifstream inn(dobbelUtf8(idfil));
    std::string linje;
    int32_t i = 0;
    // The bound is tested first, so nothing is stored past the array and surplus lines are
    // ignored.
    while (i < antall && std::getline(inn, linje))
        ider[i++] = std::stoll(linje);
    // A short or missing file gives 0: with a count of 3 and two lines, i stops at 2. A count of 0
    // gives 1.
    return i == antall ? 1 : 0;
}

std::string dobbelIdTekst(const int64_t* ider, int32_t antall)
{
    std::string t;
    for (int32_t i = 0; i < antall; ++i)
        t += (i ? "," : "") + std::to_string(ider[i]);
    return t;
}

// The error_code overload reports a failed copy without throwing through the C entry points.
// Overwriting lets a repeated transfer reuse its output path.
void dobbelKopier(const char* navn, const char16_t* utfil)
{
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(dobbelMiljo("MATRDOBBEL_DATA")) / navn, dobbelUtf8(utfil),
                               std::filesystem::copy_options::overwrite_existing, ec);
}

} // namespace

// Pairs with the calloc in dobbelTekst; null is accepted, as free ignores it.
DOBBEL_EKSPORT void MassivFriTekst(char16_t* tekst)
{
    std::free(tekst);
}

DOBBEL_EKSPORT char16_t* MassivFindAdresseIds(const char16_t* bruker, const char16_t* passord, const char16_t* idfil,
                                             const char16_t* kommune, int32_t* antall, uint8_t test)
{
    return dobbelFinn("MassivFindAdresseIds", bruker, passord, idfil, kommune, antall, test);
}

DOBBEL_EKSPORT uint8_t HentAdresseIds(int64_t* ider, const char16_t* idfil, int32_t antall)
{
    return dobbelHentIds("HentAdresseIds", ider, idfil, antall);
}

DOBBEL_EKSPORT char16_t* MassivFindVegIds(const char16_t* bruker, const char16_t* passord, const char16_t* idfil,
                                         const char16_t* kommune, int32_t* antall, uint8_t test)
{
    return dobbelFinn("MassivFindVegIds", bruker, passord, idfil, kommune, antall, test);
}

DOBBEL_EKSPORT uint8_t HentVegIds(int64_t* ider, const char16_t* idfil, int32_t antall)
{
    return dobbelHentIds("HentVegIds", ider, idfil, antall);
}

DOBBEL_EKSPORT char16_t* MassivGetAdresseTransfer(const char16_t* bruker, const char16_t* passord,
                                                 const char16_t* utfil, int16_t koordsys, const int64_t* ider,
                                                 int32_t antall, uint64_t vindu, uint8_t test,
                                                 const volatile uint8_t* avbrutt, std::FILE* logg, uint8_t* advarsel)
{
    // The abort flag is read once, for the log, so the pointer must be valid; its value does not
    // change the run.
    dobbelLogg("MassivGetAdresseTransfer|" + dobbelUtf8(bruker) + "|" + dobbelUtf8(passord) + "|" +
               dobbelUtf8(utfil) + "|" + std::to_string(koordsys) + "|" + dobbelIdTekst(ider, antall) + "|" +
               std::to_string(test) + "|" + std::to_string(*avbrutt));
    if (char16_t* f = dobbelFeil("MassivGetAdresseTransfer"))
        return f;
    dobbelPost(vindu, 98, 50);
    dobbelKopier("AdresseObj.sos", utfil);
    dobbelPost(vindu, 99, 100);
    if (logg)
        std::fputs(" * Adresser hentet fra dobbelen\r\n", logg);
    // Written only when a warning is asked for, so the caller must set it to 0 beforehand.
    if (!dobbelMiljo("MATRDOBBEL_ADVARSEL").empty())
        *advarsel = 1;
    return nullptr;
}

#ifndef MATRDOBBEL_UTEN_VEGER
// Compiling with MATRDOBBEL_UTEN_VEGER leaves this entry out of the library, while the road id
// entries remain.
DOBBEL_EKSPORT char16_t* MassivGetVeger(const char16_t* bruker, const char16_t* passord, const char16_t* utfil,
                                       int16_t koordsys, const int64_t* ider, int32_t antall, uint64_t vindu,
                                       uint8_t test, const volatile uint8_t* avbrutt, double minOst, double minNord,
                                       double maxOst, double maxNord)
{
    std::ostringstream r;
    // Default stream formatting keeps six significant digits, so 1234567 is logged as 1.23457e+06.
    r << minOst << ',' << minNord << ',' << maxOst << ',' << maxNord;
    dobbelLogg("MassivGetVeger|" + dobbelUtf8(bruker) + "|" + dobbelUtf8(passord) + "|" + dobbelUtf8(utfil) + "|" +
               std::to_string(koordsys) + "|" + dobbelIdTekst(ider, antall) + "|" + std::to_string(test) + "|" +
               std::to_string(*avbrutt) + "|" + r.str());
    if (char16_t* f = dobbelFeil("MassivGetVeger"))
        return f;
    dobbelPost(vindu, 198, 50);
    dobbelKopier("Veg.sos", utfil);
    dobbelPost(vindu, 199, 100);
    return nullptr;
}
#endif

// MATRDOBBEL_FEIL has no effect here; an answer text comes from MATRDOBBEL_LAGRESVAR alone. The
// path feilfil is logged but no file is created there.
DOBBEL_EKSPORT char16_t* MassivOppdaterAdresser(const char16_t* bruker, const char16_t* passord,
                                               const char16_t* sosfil, const char16_t* okfil, const char16_t* feilfil,
                                               int16_t reservert, uint64_t vindu, uint8_t test,
                                               const volatile uint8_t* avbrutt)
{
    dobbelLogg("MassivOppdaterAdresser|" + dobbelUtf8(bruker) + "|" + dobbelUtf8(passord) + "|" + dobbelUtf8(sosfil) +
               "|" + dobbelUtf8(okfil) + "|" + dobbelUtf8(feilfil) + "|" + std::to_string(reservert) + "|" +
               std::to_string(test) + "|" + std::to_string(*avbrutt));
    // A fixed sequence, whatever sosfil holds, so a test can expect exactly these codes, values
    // and order.
    dobbelPost(vindu, 96, 50);
    dobbelPost(vindu, 97, 2);
    dobbelPost(vindu, 98, 1);
    dobbelPost(vindu, 99, 0);
    dobbelPost(vindu, 87, 101);
    dobbelPost(vindu, 96, 100);
    dobbelPost(vindu, 197, 2);
    dobbelPost(vindu, 198, 1);
    dobbelPost(vindu, 199, 0);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // return. It is written even when an answer text follows.
    std::ofstream(dobbelUtf8(okfil)) << "101\n";
    const std::string svar = dobbelMiljo("MATRDOBBEL_LAGRESVAR");
    return svar.empty() ? nullptr : dobbelTekst(svar);
}
