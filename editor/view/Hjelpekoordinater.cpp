/*
 * Finds the four corners of a map sheet by asking the corners function of a source, patching one
 * corner from a fixed table and then transforming in place when another system is wanted. The
 * source is a set of plain pointers in one shared slot, so it must be installed before the
 * overload without a source argument can find anything. Corner values and system number count only
 * when the result is true.
 */
#include "Hjelpekoordinater.h"

#include <algorithm>
#include <iostream>

#include "CTirboTransformasjon.h"
#include "DelteVerdier.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"

namespace {

// Sheets at a zone border whose computed corner falls on the wrong side.
constexpr cKartbladRetting kHjkRettinger[] = {
    {u"1031-2", 23, 2, 425505, 7543930}, {u"1233-3", 23, 2, 500714, 7654360},
    {u"1532-3", 24, 3, 427126, 7599665}, {u"1625-2", 22, 2, 581003, 7209530},
    {u"2116-3", 23, 3, 367801, 6709468}, {u"2118-3", 23, 3, 371892, 6820806},
    {u"2127-4", 23, 2, 509798, 7347778}, {u"2334-4", 25, 3, 570236, 7739051},
    {u"2436-2", 26, 3, 411300, 7823388}, {u"2535-4", 26, 2, 410209, 7795524},
};

cDelt<cKartbladKilde>& hjkKilde()
{
    static cDelt<cKartbladKilde> k;
    return k;
}

void hjkRett(std::u16string_view kartblad, int16_t koordsys, std::span<double, 4> ost, std::span<double, 4> nord)
{
    // The size test also protects the read of index 4.
    if (kartblad.size() < 5 || kartblad[4] != u'-')
        return;
    for (const auto& r : kHjkRettinger) {
        // The system must match too, since the table's numbers are coordinates in that system:
        // "1031-2" returned in 23 gets corner 2 (lower left) set to 425505, 7543930, while in any
        // other system it is left alone.
        if (kartblad == r.kartblad && koordsys == r.koordsys) {
            ost[r.hjorne] = r.ost;
            nord[r.hjorne] = r.nord;
            return;
        }
    }
}

} // namespace

void SettKartbladKilde(const cKartbladKilde& kilde)
{
    hjkKilde().Sett(kilde);
}

cKartbladKilde KartbladKilde()
{
    return hjkKilde().Hent();
}

std::span<const cKartbladRetting> KartbladRettinger()
{
    return kHjkRettinger;
}

bool ViHjelpekoordinater(std::u16string_view kartblad, int16_t& koordsys, cHjorneEtiketter* etiketter,
                         std::span<double, 4> ost, std::span<double, 4> nord)
{
    return ViHjelpekoordinater(KartbladKilde(), kartblad, koordsys, etiketter, ost, nord);
}

bool ViHjelpekoordinater(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t& koordsys,
                         cHjorneEtiketter* etiketter, std::span<double, 4> ost, std::span<double, 4> nord)
{
    const int16_t onsket = koordsys;
    // The parameter is both input and output: the wish is saved first, and 0 is what the caller
    // sees when no library is loaded.
    koordsys = 0;
    if (!kilde.hjorner) {
        HL_SkrivLoggLinje(UT_Fmt(u"Kartblad \"%s\": kartbladbiblioteket er ikke lastet.", kartblad));
        return false;
    }

    constexpr int32_t kMeldingStorrelse = 100;
    char etikettfelt[4 * 6] = {};
    char melding[kMeldingStorrelse] = {};
    const std::string navn = UT_Til8bit(kartblad);
    if (kilde.hjorner(navn.c_str(), &koordsys, etikettfelt, ost.data(), nord.data(), melding, kMeldingStorrelse) != 1) {
        // The text is read up to its terminator below, so one is forced into the last byte.
        melding[kMeldingStorrelse - 1] = '\0';
        if (melding[0] != '\0')
            std::cerr << UT_TilUtf8(UT_Fmt(u"\nFeil i hjørnekoordinatberegning for kartblad \"%s\":  \"%s\"", kartblad,
                                           UT_TegnsettTilWString(std::string_view(melding))))
                      << std::endl;
        return false;
    }

    if (etiketter) {
        for (size_t i = 0; i < 4; ++i) {
            // Fields are six bytes apart (label 2 starts at byte 12), and the search stops after
            // five characters even without a terminator.
            const char* felt = etikettfelt + 6 * i;
            (*etiketter)[i] = UT_TegnsettTilWString(std::string_view(felt, std::find(felt, felt + 5, '\0')));
        }
    }

    // Must come before the transformation, while the corners are still in the system the table is
    // keyed by.
    hjkRett(kartblad, koordsys, ost, nord);

    if (onsket == 0 || onsket == koordsys)
        return true;
    const int16_t fra = koordsys;
    koordsys = onsket;
    // Without a transformation the corners would be labelled with a system
    // they are not in.
    if (!kilde.trans || !kilde.trans->HarZozoTrans()) {
        HL_SkrivLoggLinje(UT_Fmt(u"Kartblad \"%s\": ingen koordinattransformasjon fra system %d til %d.", kartblad,
                                 static_cast<int>(fra), static_cast<int>(onsket)));
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        // Fresh for each corner, since the call gets both variables by address.
        int16_t til = onsket;
        int16_t status = 0;
        kilde.trans->TransZozo2D(fra, nord[i], ost[i], &til, &nord[i], &ost[i], &status);
        if (status > 0) {
            HL_ModulMelding(u"RVTRANS", status, u"(Main)", u"\n(Feil ved bruk av RVTRANS)");
            return false;
        }
    }
    return true;
}

bool ViKartbladIArbeidssystem(const cKartbladKilde& kilde, std::u16string_view kartblad, int16_t system,
                              int16_t arbeid, std::span<double, 4> ost, std::span<double, 4> nord)
{
    if (kartblad.empty())
        return false;
    int16_t sys = system;
    if (!ViHjelpekoordinater(kilde, kartblad, sys, nullptr, ost, nord))
        return false;
    // Example: searched with 0, found in 23, wanted in 22. The second call starts again from the
    // library's corners, so no corner is transformed twice.
    if (arbeid > 0 && sys != arbeid) {
        sys = arbeid;
        return ViHjelpekoordinater(kilde, kartblad, sys, nullptr, ost, nord);
    }
    return true;
}
