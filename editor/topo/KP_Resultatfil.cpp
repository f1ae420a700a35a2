/*
 * Puts the result file together as one text in memory, with header, bounding box and points, and
 * then replaces the file in a single write. Failures are returned as text for the caller to show.
 */
#include "KP_Resultatfil.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CTirbo.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

std::u16string KP_ResultatfilSti(CTirbo& base, LC_FILADM* fil, std::u16string_view navn)
{
    const std::filesystem::path data = UT_TilPath(base.LC_GetFiNa(fil));
    // Made absolute before the folder is taken, so a bare file name works too; an absolute navn
    // replaces the folder entirely.
    return UT_FraPath(std::filesystem::absolute(data).parent_path() / UT_TilPath(navn));
}

bool KP_SkrivResultatfil(CTirbo& base, LC_FILADM* fil, std::u16string_view sti,
                         const std::vector<KPX_RESULTATPUNKT>& punkter, std::u16string* feil)
{
    if (base.LC_ErFilAapen(sti)) {
        if (feil)
            *feil = std::u16string(sti) + u" er åpen";
        return false;
    }
    const LC_TRANSPAR& tp = fil->TransPar;
    // Coordinates are divided by the unit below, so zero or less falls back to 0.01.
    const double u = tp.Enhet > 0.0 ? tp.Enhet : 0.01;
    double minE = 0.0, minN = 0.0, maxE = 0.0, maxN = 0.0;
    for (size_t i = 0; i < punkter.size(); ++i) {
        const auto& p = punkter[i];
        // The first point starts the box; starting from 0 would stretch it to the origin.
        minE = i ? std::min(minE, p.ost) : p.ost;
        maxE = i ? std::max(maxE, p.ost) : p.ost;
        minN = i ? std::min(minN, p.nord) : p.nord;
        maxN = i ? std::max(maxN, p.nord) : p.nord;
    }
    std::u16string s = u"\uFEFF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n";
    s += UT_Fmt(u"...KOORDSYS %d\r\n", static_cast<int32_t>(tp.Koordsys));
    s += UT_Fmt(u"...ORIGO-NØ %.0f %.0f\r\n", tp.Origo_n, tp.Origo_e);
    s += u"...ENHET " + UT_Fmt(u"%.12g", u) + u"\r\n";
    s += u"..OMRÅDE\r\n";
    // Whole units with a margin of one: a lone northing of 1234.5 gives 1233 and 1236.
    s += UT_Fmt(u"...MIN-NØ %.0f %.0f\r\n", std::floor(minN) - 1.0, std::floor(minE) - 1.0);
    s += UT_Fmt(u"...MAX-NØ %.0f %.0f\r\n", std::ceil(maxN) + 1.0, std::ceil(maxE) + 1.0);
    int32_t snr = 0;
    for (const auto& p : punkter) {
        s += UT_Fmt(u".PUNKT %ld:\r\n", ++snr);
        for (const auto& g : p.ginfo)
            s += g + u"\r\n";
        // Northing 1234.56 with origin 1000 and unit 0.01 is written as 23456.
        const double n = std::round((p.nord - tp.Origo_n) / u), e = std::round((p.ost - tp.Origo_e) / u);
        if (p.hoyde != KPX_INGEN_HOYDE)
            s += UT_Fmt(u"..NØH\r\n%.0f %.0f %.0f\r\n", n, e, std::round(p.hoyde / (tp.Enhet_h > 0.0 ? tp.Enhet_h : u)));
        else
            s += UT_Fmt(u"..NØ\r\n%.0f %.0f\r\n", n, e);
    }
    s += u".SLUTT\r\n";
    // The result file is the old one or the whole new one.
    if (UT_SkrivHelFil(UT_TilPath(sti), UT_TilUtf8(s)) != 0) {
        if (feil)
            *feil = std::u16string(sti) + u" kan ikke skrives";
        return false;
    }
    return true;
}
