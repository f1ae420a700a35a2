// The quality-control library with every control on. The input's first
// byte says what the rest is: the ZOZO file checked (0), one of the
// definition files of the product (1; the next byte picks which), or the
// list file of a run over several files (2). The definition list file itself
// stays fixed, and list lines lose their separators, so that nothing is read
// or written outside the fuzz folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzHjelp.h"
#include "Pruvik.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

fs::path arbeid() { return fuzz::mappe() / "arbeid"; }
fs::path original() { return fuzz::mappe() / "original"; }

std::u16string u(const fs::path& p) { return plat::fromUtf8(p.string()); }

void nyttArbeid() {
    fuzz::tom(arbeid());
    fs::copy(original(), arbeid(), fs::copy_options::recursive);
}

void kjor(const std::u16string& argument) {
    DQC_resetKontroll(0);
    DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
    DQC_setProduktKatalog(u(arbeid() / "def").c_str());
    DQC_setKxTellKatalog(u(arbeid() / "def").c_str());
    DQC_Kontroll(argument.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Scratch files of the library go to the fuzz folder too.
    ::setenv("TMPDIR", fuzz::mappe().c_str(), 1);
    fs::create_directories(original());
    fs::create_directories(arbeid());
    fs::copy(fs::path(ZS_PRUVIK_DATA) / "def", original() / "def", fs::copy_options::recursive);
    fs::copy_file(fs::path(ZS_PRUVIK_DATA) / "objekt.sos", original() / "a.sos");
    fs::copy_file(fs::path(ZS_PRUVIK_DATA) / "flate.sos", original() / "b.sos");
    DQC_setOppsettKatalog(u(fuzz::mappe() / "oppsett").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    nyttArbeid();
    const std::uint8_t art = data[0] % 3;
    ++data;
    --size;
    if (art == 0) {
        fuzz::skriv(arbeid() / "f.sos", data, size);
        kjor(u(arbeid() / "f.sos"));
    } else if (art == 1) {
        static const char* const FILER[] = {"syntaks.def", "koder.def", "objekter.def", "utvalg.def"};
        const char* fil = FILER[size > 0 ? data[0] % 4 : 0];
        if (size > 0) {
            ++data;
            --size;
        }
        fuzz::skriv(arbeid() / "def" / fil, data, size);
        kjor(u(arbeid() / "a.sos"));
    } else {
        std::string liste(reinterpret_cast<const char*>(data), size);
        std::erase_if(liste, [](char c) { return c == '/' || c == '\\'; });
        fuzz::skriv(arbeid() / "liste.txt", liste);
        kjor(u"@" + u(arbeid() / "liste.txt"));
    }
    return 0;
}
