// Outlines of the three regions where the common-point transformation uses a
// point class of its own. They are national data and come as a text file with
// the common-point file.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "FriFormat.h"
#include "Konstanter.h"
#include "Omraade.h"

namespace rvt {

namespace {

struct Omfang {
    double breddeMin, breddeMaks, lengdeMin, lengdeMaks;
};
// The extent of each outline; it also serves as the bounding test.
constexpr Omfang kOmfang[3] = {
    {61.956581115722656, 63.76816940307617, 4.816600799560547, 9.584212303161621},
    {58.91328430175781, 59.48725128173828, 9.227642059326172, 9.89640998840332},
    {58.603309631347656, 59.00091552734375, 9.160523414611816, 9.96976375579834},
};

// The cap keeps a wrong count in the header from reserving huge buffers before a single vertex has
// been read.
constexpr std::size_t kMaksHjorner = 1000000;

// Both ends of each range count as inside. A NaN coordinate fails the comparisons and so lies
// outside.
bool innenfor(const Omfang& o, double b, double l)
{
    return b >= o.breddeMin && b <= o.breddeMaks && l >= o.lengdeMin && l <= o.lengdeMaks;
}

bool likOrd(std::string_view a, std::string_view b)
{
    // The sizes must match before std::equal runs, since it reads as many characters from b as a
    // holds. The casts keep toupper defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The file is opened in binary mode, so a CRLF line keeps its '\r'; counting that as blank lets an
// empty line be skipped.
bool hopp(const std::string& linje)
{
    const std::size_t forst = linje.find_first_not_of(" \t\r");
    return forst == std::string::npos || linje[forst] == '#';
}

} // namespace

// Reads one outline after another, each a header followed by exactly the number of vertices it
// announces. One bad line rejects the whole file, and a file with no outlines still ends as Lest.
OmrGrenser::Status OmrGrenser::les(const std::filesystem::path& fil)
{
    // Old outlines must go first, or a second reading would meet them as duplicate regions below.
    glem();
    std::ifstream inn(fil, std::ios::binary);
    if (!inn) {
        status_ = Status::Mangler;
        return status_;
    }
    // Outlines already stored from earlier in the file are dropped too. The status is set after
    // glem(), which resets it to IkkeLest.
    auto ugyldig = [this] {
        glem();
        status_ = Status::Ugyldig;
        return status_;
    };
    std::string linje;
    while (std::getline(inn, linje)) {
        if (hopp(linje))
            continue;
        std::istringstream hode(linje);
        std::string ord, regionTekst, antallTekst, rest;
        hode >> ord >> regionTekst >> antallTekst;
        double region = 0, antall = 0;
        // The numbers are read as doubles, so range and whole-number tests come before the casts
        // to an index and a size. NaN passes the range tests but differs from its own trunc and is
        // refused. Four vertices are a triangle plus the repeated first one.
        if (!likOrd(ord, "OMRADE") || !lesFriTall(regionTekst, region) || !lesFriTall(antallTekst, antall) ||
            (hode >> rest) || region < 2 || region > 4 || region != std::trunc(region) || antall < 4 ||
            antall > static_cast<double>(kMaksHjorner) || antall != std::trunc(antall))
            return ugyldig();
        const std::size_t k = static_cast<std::size_t>(region) - 2;
        // A region may appear only once; a stored outline is never empty, so emptiness means not
        // yet read.
        if (!bredde_[k].empty())
            return ugyldig();
        const std::size_t n = static_cast<std::size_t>(antall);
        std::vector<float> b, l;
        b.reserve(n);
        l.reserve(n);
        while (b.size() < n) {
            if (!std::getline(inn, linje))
                return ugyldig();
            if (hopp(linje))
                continue;
            FriLeser leser(linje);
            double lat = 0, lon = 0, mer = 0;
            if (leser.neste(lat) != FriLeser::Svar::Tall || leser.neste(lon) != FriLeser::Svar::Tall ||
                leser.neste(mer) != FriLeser::Svar::Slutt)
                return ugyldig();
            // The extent is tested on the rounded float that is stored, not on the double that was
            // read, so what is kept surely lies within the bounds.
            const float fb = static_cast<float>(lat), fl = static_cast<float>(lon);
            if (!innenfor(kOmfang[k], fb, fl))
                return ugyldig();
            b.push_back(fb);
            l.push_back(fl);
        }
        // Exact comparison of the stored floats: the last vertex must round to the same values as
        // the first. kryssRegel relies on this, as it adds no closing edge itself.
        if (b.front() != b.back() || l.front() != l.back())
            return ugyldig();
        bredde_[k] = std::move(b);
        lengde_[k] = std::move(l);
    }
    status_ = Status::Lest;
    return status_;
}

// The spans in the result point into this object's vectors, so they must not be used after a new
// les() or glem().
std::optional<Omriss> OmrGrenser::omriss(int32_t region) const
{
    if (region < 2 || region > 4)
        return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(region - 2);
    if (bredde_[k].empty())
        return std::nullopt;
    const Omfang& o = kOmfang[k];
    return Omriss{bredde_[k], lengde_[k], o.breddeMin, o.breddeMaks, o.lengdeMin, o.lengdeMaks};
}

namespace {

// The fixed extent is tested first, so a position outside it gets -k even when no outline was
// read. For region 3, latitude 60 degrees is north of 59.487 and gives -3 at once; only a position
// inside the extent can give 0.
int32_t omrTest(const OmrGrenser& g, int32_t k, double lat, double lon)
{
    if (!innenfor(kOmfang[k - 2], lat * kGraderOmraade, lon * kGraderOmraade))
        return -k;
    const std::optional<Omriss> o = g.omriss(k);
    return o ? kryssRegel(*o, k, lat, lon) : 0;
}

} // namespace

int32_t OmrTest2(const OmrGrenser& g, double lat, double lon) { return omrTest(g, 2, lat, lon); }
int32_t OmrTest3(const OmrGrenser& g, double lat, double lon) { return omrTest(g, 3, lat, lon); }
int32_t OmrTest4(const OmrGrenser& g, double lat, double lon) { return omrTest(g, 4, lat, lon); }

} // namespace rvt
