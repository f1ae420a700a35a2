/*
 * Gives tests the library through the same door as its callers: it is loaded from the RVTRANS
 * folder, and function pointers are looked up by exported name. The small methods turn C++ values
 * into the pointer arguments the entries take and hand back the status or a struct of results.
 * What is registered through one method, such as a geoid file, is held by the library and not by
 * this struct, so later calls depend on earlier ones. Arguments without a wrapper here are passed
 * through the raw pointers.
 */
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

// Members are initialised in the order they are declared, so bib must stay first: the lookups
// below it dereference it. The pointers lead into the loaded library and are meant for use while
// bib holds it.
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
    rvt2lan1::GeoTrans* geoTrans = inngang<rvt2lan1::GeoTrans>(*bib, "__GeoTrans");
    rvt2lan1::GeoTransExt* geoTransExt = inngang<rvt2lan1::GeoTransExt>(*bib, "__GeoTransExt");
    rvt2lan1::GeoTransExt2* geoTransExt2 = inngang<rvt2lan1::GeoTransExt2>(*bib, "__GeoTransExt2");
    rvt2lan1::GeoTransExt3* geoTransExt3 = inngang<rvt2lan1::GeoTransExt3>(*bib, "__GeoTransExt3");
    rvt2lan1::GeoTrans2* geoTrans2 = inngang<rvt2lan1::GeoTrans2>(*bib, "__GeoTrans2");
    rvt2lan1::ZozoTrans* zozoTrans = inngang<rvt2lan1::ZozoTrans>(*bib, "__ZozoTrans");
    rvt2lan1::ZozoTrans2* zozoTrans2 = inngang<rvt2lan1::ZozoTrans2>(*bib, "__ZozoTrans2");
    rvt2lan1::EkstrapktOn* ekstrapktOn = inngang<rvt2lan1::EkstrapktOn>(*bib, "__EkstrapktOn");
    rvt2lan1::EkstrapktOff* ekstrapktOff = inngang<rvt2lan1::EkstrapktOff>(*bib, "__EkstrapktOff");
    rvt2lan1::FinnSone* finnSone = inngang<rvt2lan1::FinnSone>(*bib, "__FinnSone");
    rvt2lan1::FinnAkse* finnAkse = inngang<rvt2lan1::FinnAkse>(*bib, "__FinnAkse");
    rvt2lan1::M711* m711 = inngang<rvt2lan1::M711>(*bib, "__M711");
    rvt2lan1::Grmise* grmise = inngang<rvt2lan1::Grmise>(*bib, "__grmise");
    rvt2lan1::Merskl* merskl = inngang<rvt2lan1::Merskl>(*bib, "__merskl");
    rvt2lan1::Gdec* gdec = inngang<rvt2lan1::Gdec>(*bib, "__gdec");

    // Entries called as the callers call them: a text and its 16-bit length.
    int16_t settGeoide(const std::string& navn)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        // A start value that the tests do not expect from the entry, so that a call which leaves
        // the status unwritten shows up as a failure. The other wrappers do the same.
        int16_t status = -99;
        initRvTrans(navn.data(), &lengde, &status);
        return status;
    }
    int16_t settFellesPunkt(const std::string& navn)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        fellesPunkt(navn.data(), &lengde, &status);
        return status;
    }
    // The tests register the ITRF parameter file as unit 11, the north, east and up velocity grids
    // as 12, 13 and 14, and the geoid as 15; units 10 and 16 are refused with status 1.
    int16_t settEnhet(int16_t enhet, const std::string& navn)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        initIgs05(&enhet, navn.data(), &lengde, &status);
        return status;
    }
    // The tests use modus 2 for extra points alone, without the common points; modus 7 is refused
    // with status 68.
    int16_t ekstra(const std::string& navn, int16_t modus)
    {
        const int16_t lengde = static_cast<int16_t>(navn.size());
        int16_t status = -99;
        ekstrapktOn(navn.data(), &lengde, &modus, &status);
        return status;
    }

    // One call of __GeoTrans as a caller makes it.
    struct Svar {
        double r1 = 0, r2 = 0, r3 = 0;
        int16_t tilSone = 0;
        int16_t status = -999;
    };
    // r1 and r2 go both ways. For the global frames they carry the epochs in, r1 for the source
    // and r2 for the target, and they are overwritten by the result; with other systems they can
    // stay 0. tilSone also goes both ways, since zone 0 lets the library choose and write back its
    // choice. The inputs are copies, so a caller of geo cannot see whether the entry changed them.
    Svar geo(int16_t fra, int16_t fraSone, double c1, double c2, double c3, int16_t til, int16_t tilSone = 0,
             double r1 = 0, double r2 = 0)
    {
        Svar s;
        s.r1 = r1;
        s.r2 = r2;
        s.tilSone = tilSone;
        geoTrans(&fra, &fraSone, &c1, &c2, &c3, &til, &s.tilSone, &s.r1, &s.r2, &s.r3, &s.status);
        return s;
    }
    // These codes include the zone, so there is no zone argument and tilSone in the answer stays
    // 0.
    Svar zozo(int16_t fra, double c1, double c2, double c3, int16_t til)
    {
        Svar s;
        zozoTrans(&fra, &c1, &c2, &c3, &til, &s.r1, &s.r2, &s.r3, &s.status);
        return s;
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
        // The fill makes characters that the entry left alone visible in felt. The buffer is
        // larger than the 256 characters of the field, and a negative length is read as an empty
        // name.
        std::fill(std::begin(tekst), std::end(tekst), '#');
        int16_t lengde = -1, status = -99;
        getVref(tekst, &lengde, &status);
        return {std::string(tekst, static_cast<std::size_t>(std::max<int16_t>(lengde, 0))), std::string(tekst, 256),
                status};
    }
};

} // namespace rvt::test
