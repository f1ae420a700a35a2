#pragma once
// The transformation library as a caller sees it: loaded by name from the
// program's RVTRANS folder, its entries looked up by their exported names.
#include <cstdint>
#include <string>

#include "Bibliotek.h"
#include "Rvt2lan1.h"

namespace rvt::test {

inline std::filesystem::path rvt2lan1Sti()
{
    return std::filesystem::path(ZS_BINDIR) / rvt2lan1::kMappe / (std::string("lib") + rvt2lan1::kNavn + ".so");
}

struct Rvt2lan1 {
    Bibliotek bib{rvt2lan1Sti()};
    rvt2lan1::InitRvtrf* initRvtrf = bib.funksjon<rvt2lan1::InitRvtrf>("__InitRvtrf");
    rvt2lan1::InitRvtrfMappe* initRvtrfMappe = bib.funksjon<rvt2lan1::InitRvtrfMappe>("__InitRvtrfMappe");
    rvt2lan1::InitRvTrans* initRvTrans = bib.funksjon<rvt2lan1::InitRvTrans>("__InitRvTrans");
    rvt2lan1::InitIGS05Trans* initIgs05 = bib.funksjon<rvt2lan1::InitIGS05Trans>("__InitIGS05Trans");
    rvt2lan1::FellesPunkt* fellesPunkt = bib.funksjon<rvt2lan1::FellesPunkt>("__FellesPunkt");
    rvt2lan1::GetDato* getDato = bib.funksjon<rvt2lan1::GetDato>("__GetDato");
    rvt2lan1::GetVref* getVref = bib.funksjon<rvt2lan1::GetVref>("__GetVref");
    rvt2lan1::VRrvtr* vrRvtr = bib.funksjon<rvt2lan1::VRrvtr>("__VRrvtr");
    rvt2lan1::Infrvtr* infRvtr = bib.funksjon<rvt2lan1::Infrvtr>("__Infrvtr");
    rvt2lan1::Finomr* finomr = bib.funksjon<rvt2lan1::Finomr>("__finomr");
    rvt2lan1::Finomr2* finomr2 = bib.funksjon<rvt2lan1::Finomr2>("__finomr2");
    rvt2lan1::Bxtran* bxtran = bib.funksjon<rvt2lan1::Bxtran>("__bxtran");

    // Entries called as the callers call them: a text and its 16-bit length.
    int16_t settGeoide(const std::string& navn)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        initRvTrans(navn.data(), &lengde, &status);
        return status;
    }
    int16_t lesIni(const std::string& mappe)
    {
        const int16_t lengde = static_cast<int16_t>(mappe.size());
        int16_t status = -99;
        initRvtrfMappe(mappe.data(), &lengde, &status);
        return status;
    }
    struct Vref {
        std::string navn;   // the meaningful characters
        std::string felt;   // all 256 written
        int16_t status;
    };
    Vref geoide()
    {
        char tekst[300];
        std::fill(std::begin(tekst), std::end(tekst), '#');
        int16_t lengde = -1, status = -99;
        getVref(tekst, &lengde, &status);
        return {std::string(tekst, static_cast<std::size_t>(std::max<int16_t>(lengde, 0))), std::string(tekst, 256),
                status};
    }
};

} // namespace rvt::test
