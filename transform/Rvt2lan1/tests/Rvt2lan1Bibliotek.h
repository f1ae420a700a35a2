#pragma once
// The transformation library as a caller sees it: loaded by name from the
// program's RVTRANS folder, its entries looked up by their exported names.
#include <cstdint>
#include <string>

#include "LastBibliotek.h"
#include "Rvt2lan1.h"

namespace rvt::test {

// The program's RVTRANS folder.
inline std::filesystem::path rvtransMappe() { return std::filesystem::path(ZS_BINDIR) / rvt2lan1::kMappe; }
inline std::filesystem::path rvt2lan1Sti() { return plat::DynLib::find(rvtransMappe(), rvt2lan1::kNavn); }

struct Rvt2lan1 {
    std::unique_ptr<plat::DynLib> bib = lastBibliotek(rvtransMappe(), rvt2lan1::kNavn);
    rvt2lan1::InitRvtrf* initRvtrf = inngang<rvt2lan1::InitRvtrf>(*bib, "__InitRvtrf");
    rvt2lan1::InitRvtrfMappe* initRvtrfMappe = inngang<rvt2lan1::InitRvtrfMappe>(*bib, "__InitRvtrfMappe");
    rvt2lan1::InitRvTrans* initRvTrans = inngang<rvt2lan1::InitRvTrans>(*bib, "__InitRvTrans");
    rvt2lan1::InitIGS05Trans* initIgs05 = inngang<rvt2lan1::InitIGS05Trans>(*bib, "__InitIGS05Trans");
    rvt2lan1::FellesPunkt* fellesPunkt = inngang<rvt2lan1::FellesPunkt>(*bib, "__FellesPunkt");
    rvt2lan1::GetDato* getDato = inngang<rvt2lan1::GetDato>(*bib, "__GetDato");
    rvt2lan1::GetVref* getVref = inngang<rvt2lan1::GetVref>(*bib, "__GetVref");
    rvt2lan1::VRrvtr* vrRvtr = inngang<rvt2lan1::VRrvtr>(*bib, "__VRrvtr");
    rvt2lan1::Infrvtr* infRvtr = inngang<rvt2lan1::Infrvtr>(*bib, "__Infrvtr");
    rvt2lan1::Finomr* finomr = inngang<rvt2lan1::Finomr>(*bib, "__finomr");
    rvt2lan1::Finomr2* finomr2 = inngang<rvt2lan1::Finomr2>(*bib, "__finomr2");
    rvt2lan1::Bxtran* bxtran = inngang<rvt2lan1::Bxtran>(*bib, "__bxtran");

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
