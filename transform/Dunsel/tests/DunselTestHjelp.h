#pragma once
// What the map-sheet tests share: the transformation library as the callers
// load it, with a synthetic common-point file registered, and the tables.
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "Dunsel.h"
#include "FellesPunktSkriver.h"
#include "GridSkriver.h"
#include "Rvt2lan1Bibliotek.h"

namespace dunsel::test {

// The library that lacks __grmise, in the RVTRANS folder.
inline constexpr const char* kUtenGrmise = "DunselTestUtenGrmise";

// The tables shipped beside the library, and made-up ones for the tests.
inline std::filesystem::path dataMappe() { return std::filesystem::path(ZS_TESTDATA).parent_path() / "data"; }
inline std::filesystem::path testdata() { return std::filesystem::path(ZS_TESTDATA); }

// Rvt2lan1 loaded from the program's RVTRANS folder with a small lattice of
// synthetic common points; elsewhere it joins NGO1948 (and ED50) and EUREF89
// by its Helmert fall-back.
class Rvt2lan1MedFellespunkt {
public:
    Rvt2lan1MedFellespunkt()
    {
        const auto fil = mappe_ / "lan1_fellesp.bin";
        rvt::test::skrivFellesPunktFil(fil, rvt::test::lagFellesPunkter(59.6, 60.0, 0.1, 10.0, 10.6, 0.15));
        rvt::test::skrivOmrGrenser(mappe_.sti());
        if (rvt_.settFellesPunkt(fil.string()) != 0)
            throw std::runtime_error("the common-point file is refused");
    }
    rvt::test::Rvt2lan1& rvt() { return rvt_; }

private:
    rvt::test::TempMappe mappe_;
    rvt::test::Rvt2lan1 rvt_;
};

// The map-sheet library loaded by name, as a program that binds it by name
// would, and its entries called as the editor calls them.
struct Dunsel {
    explicit Dunsel(const std::filesystem::path& mappe = ZS_BINDIR) : bib(rvt::test::lastBibliotek(mappe, kNavn)) {}

    std::unique_ptr<plat::DynLib> bib;
    GetCorners* getCorners = rvt::test::inngang<GetCorners>(*bib, "TRC_GetCorners");
    GetVerNo* getVerNo = rvt::test::inngang<GetVerNo>(*bib, "TR_GetVerNo");
    Get711Frame* get711Frame = rvt::test::inngang<Get711Frame>(*bib, "TR_Get711Frame");
    GetMap* getMap = rvt::test::inngang<GetMap>(*bib, "TRC_GetMap");
    LastAltBib* lastAltBib = rvt::test::inngang<LastAltBib>(*bib, "TRC_LastAltBib");
    GetMapFeil* getMapFeil = rvt::test::inngang<GetMapFeil>(*bib, "TRC_GetMap_Feil");

    struct Kart {
        int32_t svar = -1;
        int16_t status = -1;
        std::string navn;
    };
    Kart kart(int16_t koordsys, double x, double y, int32_t serie, int32_t maalestokk, int16_t soneHint = 0,
              int16_t storrelse = 50) const
    {
        char navn[300];
        std::fill(std::begin(navn), std::end(navn), '#');
        Kart k;
        k.svar = getMap(koordsys, x, y, serie, maalestokk, soneHint, storrelse, navn, &k.status);
        k.navn = std::string(navn, std::find(std::begin(navn), std::end(navn), '\0'));
        return k;
    }

    struct Hjorner {
        int32_t svar = -1;
        int16_t koordsys = -1;
        std::array<std::string, 4> navn;
        std::array<double, 4> ost{}, nord{};
        std::string melding;
    };
    Hjorner hjorner(const std::string& ark, int32_t meldingStorrelse = 100) const
    {
        char navn[4 * 6], melding[300];
        std::fill(std::begin(navn), std::end(navn), '#');
        std::fill(std::begin(melding), std::end(melding), '#');
        Hjorner h;
        h.ost.fill(-1);
        h.nord.fill(-1);
        h.svar = getCorners(ark.c_str(), &h.koordsys, navn, h.ost.data(), h.nord.data(), melding, meldingStorrelse);
        for (std::size_t i = 0; i < 4; ++i)
            h.navn[i] = std::string(navn + 6 * i, std::find(navn + 6 * i, navn + 6 * (i + 1), '\0'));
        h.melding = std::string(melding, std::find(std::begin(melding), std::end(melding), '\0'));
        return h;
    }

    std::string feiltekst(int16_t status, int16_t storrelse = 256) const
    {
        char tekst[300];
        std::fill(std::begin(tekst), std::end(tekst), '#');
        getMapFeil(status, tekst, storrelse);
        return std::string(tekst, std::find(std::begin(tekst), std::end(tekst), '\0'));
    }

    struct Binding {
        int32_t svar = -1;
        int16_t status = -1;
    };
    Binding last(const char* sti) const
    {
        Binding b;
        b.svar = lastAltBib(sti, &b.status);
        return b;
    }
};

} // namespace dunsel::test
