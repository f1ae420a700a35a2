/*
 * Opens and checks a binary grid file, holds it in memory and interpolates between the four nodes
 * around a position. A look-up enters at GeoideHoyde: GridKilde::hent brings the file up to date
 * through ApneGrid and lesInn, then GridVerdiGrader turns degrees into the grid's units for
 * GridVerdi. GridVerdi relies on the counts ApneGrid has checked against the file's length, so a
 * GridHode belongs with the GridFil it was read from.
 */
#include "Grid.h"

#include <bit>
#include <cmath>
#include <complex>
#include <cstring>
#include <ctime>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Tall.h"
#include "Tekst.h"

namespace rvt {

GridFil::~GridFil() { lukk(); }

// The descriptor has one owner: the source gets -1 so that its destructor does not close the file
// now held here.
GridFil::GridFil(GridFil&& other) noexcept
    : fd_(other.fd_), lengde_(other.lengde_), iMinnet_(other.iMinnet_), data_(std::move(other.data_))
{
    other.fd_ = -1;
    other.iMinnet_ = false;
}

GridFil& GridFil::operator=(GridFil&& other) noexcept
{
    // Without this test a self-assignment would close the file and drop the data before they are
    // taken over.
    if (this != &other) {
        lukk();
        fd_ = other.fd_;
        lengde_ = other.lengde_;
        iMinnet_ = other.iMinnet_;
        data_ = std::move(other.data_);
        other.fd_ = -1;
        other.iMinnet_ = false;
    }
    return *this;
}

bool GridFil::apne(const std::filesystem::path& path)
{
    // The old file is let go first, so a failed open leaves the object closed and not on the
    // earlier file.
    lukk();
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The check is made on the open descriptor, not the path, so the length belongs to the very
    // file that will be read. A directory also opens read-only and is refused here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    lengde_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void GridFil::lukk()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    lengde_ = 0;
    iMinnet_ = false;
    data_.clear();
    // clear keeps the vector's capacity; this asks for the memory back, which may be a whole grid
    // file.
    data_.shrink_to_fit();
}

bool GridFil::lesInn(uint64_t maks)
{
    // A file already in memory has no descriptor and gives false too.
    if (fd_ < 0 || lengde_ > maks)
        return false;
    // A local vector takes the data, so a failed read leaves the object as it was. les still reads
    // through the descriptor here, because iMinnet_ is set afterwards.
    std::vector<unsigned char> data(static_cast<std::size_t>(lengde_));
    if (!les(0, data.data(), data.size()))
        return false;
    ::close(fd_);
    fd_ = -1;
    data_ = std::move(data);
    iMinnet_ = true;
    return true;
}

bool GridFil::les(uint64_t offset, void* out, std::size_t count) const
{
    if (iMinnet_) {
        // offset + count could wrap past 64 bits and look small; the subtraction cannot, since
        // offset is tested first.
        if (offset > data_.size() || count > data_.size() - offset)
            return false;
        std::memcpy(out, data_.data() + offset, count);
        return true;
    }
    if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    auto* p = static_cast<char*>(out);
    while (count > 0) {
        // pread may return fewer bytes than asked, hence the loop. End of file (0) counts as
        // failure, and `out` may then be partly filled.
        const ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
        if (n <= 0)
            return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

constexpr uint64_t kPost = 64;
constexpr int32_t kMagisk = 777;

// Shifts make the result independent of the machine's own byte order. 777 is 09 03 00 00 (hex) in
// a little-endian file and 00 00 03 09 in a big-endian one.
uint32_t u32(const unsigned char* b, bool stor)
{
    return stor ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]))
                : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | uint32_t(b[0]));
}

int32_t i32(const unsigned char* b, bool stor) { return static_cast<int32_t>(u32(b, stor)); }

double f64(const unsigned char* b, bool stor)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(b[stor ? i : 7 - i]) << (8 * (7 - i));
    return std::bit_cast<double>(v);
}

float f32(const unsigned char* b, bool stor) { return std::bit_cast<float>(u32(b, stor)); }

// A NaN fails the comparison and is refused along with values that are too large.
bool rimelig(double grense) { return std::fabs(grense) <= 1e10; }
bool rimeligAvstand(double s) { return s > 0.0 && s <= 1e10; }

// Nodes of a row or column between two limits; 0 when it cannot be counted.
int64_t antallNoder(double fra, double til, double avstand)
{
    // 58 to 60 with spacing 0.01 gives 200 + 1 = 201 nodes; rounding absorbs the error of a
    // spacing that binary cannot hold exactly.
    const double n = nint((til - fra) / avstand) + 1.0;
    // Written as a negation so that NaN gives 0 as well. The upper limit lets the count fit the
    // int32_t fields of GridHode.
    if (!(n >= 2.0 && n <= static_cast<double>(std::numeric_limits<int32_t>::max())))
        return 0;
    return static_cast<int64_t>(n);
}

// Whole steps of s in x, rounded down, where a position within a millionth of a step below a node
// counts as on it: x = 2.9999995 with s = 1 gives 3.
double gulv(double x, double s)
{
    return x >= 0.0 ? std::trunc((x + 1e-6 * s) / s) : std::trunc((x - s + 1e-6 * s) / s);
}

bool mangler(double v) { return nint(v) == 9999.0; }

} // namespace

bool ApneGrid(GridFil& fil, const std::filesystem::path& path, GridHode& hode)
{
    if (!fil.apne(path))
        return false;
    // Two records are asked for, though the header fields lie in the first, so a file without data
    // is refused here.
    unsigned char post[2 * kPost];
    if (!fil.les(0, post, sizeof post)) {
        fil.lukk();
        return false;
    }
    bool stor = false;
    if (i32(post, false) != kMagisk) {
        stor = true;
        if (i32(post, true) != kMagisk) {
            fil.lukk();
            return false;
        }
    }
    GridHode h;
    h.byttOrden = stor;
    h.syd = f64(post + 4, stor);
    h.nord = f64(post + 12, stor);
    h.vest = f64(post + 20, stor);
    h.ost = f64(post + 28, stor);
    h.dBredde = f64(post + 36, stor);
    h.dLengde = f64(post + 44, stor);
    h.projeksjon = i32(post + 52, stor);
    h.ellipsoide = i32(post + 56, stor);
    h.sone = i32(post + 60, stor);

    bool ok = true;
    if (h.projeksjon != 0)
        ok = h.ellipsoide >= 1 && h.ellipsoide <= 3 && h.sone >= 1 && h.sone <= 60;
    ok = ok && rimelig(h.syd) && rimelig(h.nord) && rimelig(h.vest) && rimelig(h.ost) &&
         rimeligAvstand(h.dBredde) && rimeligAvstand(h.dLengde);
    const int64_t rader = ok ? antallNoder(h.syd, h.nord, h.dBredde) : 0;
    const int64_t kolonner = ok ? antallNoder(h.vest, h.ost, h.dLengde) : 0;
    ok = ok && rader >= 2 && kolonner >= 2;
    if (ok && h.projeksjon == 0) {
        h.ellipsoide = 1;
        // The zone around the middle of the grid: vest 4 and ost 14 give 30 + 24 / 12 = 32, whose
        // central meridian is 9 degrees. The range is tested before the conversion to an integer.
        const double sone = 30.0 + nint((6.0 + h.vest + h.ost) / 12.0);
        ok = sone >= 1.0 && sone <= 60.0;
        h.sone = ok ? static_cast<int32_t>(sone) : 0;
    }
    if (ok) {
        // Every node must be in the file before anything is read from it.
        const uint64_t perRad = (static_cast<uint64_t>(kolonner) + 15) / 16;
        // A row starts on a new record, so 201 columns take 13 records, the last partly filled.
        // With both counts below 2^31 the product stays within 64 bits.
        const uint64_t poster = 1 + static_cast<uint64_t>(rader) * perRad;
        ok = poster <= fil.lengde() / kPost;
        h.rader = static_cast<int32_t>(rader);
        h.kolonner = static_cast<int32_t>(kolonner);
        h.posterPerRad = static_cast<int32_t>(perRad);
    }
    if (!ok) {
        fil.lukk();
        return false;
    }
    if (h.projeksjon != 0)
        h.utm = UtmKonstanter(h.ellipsoide, h.sone);
    // The caller's header is written at this point and not before, so a refused file leaves it
    // unchanged.
    hode = h;
    return true;
}

UtmKonst UtmKonstanter(int32_t ellipsoide, int32_t sone)
{
    static constexpr double kAkse[3] = {6378137.0, 6378388.0, 6378206.4};
    static constexpr double kFlat[3] = {0.0033528106643315515, 0.003367003367003367, 0.0033900753040885176};
    // An unknown ellipsoid falls back to the first entry; ApneGrid has refused such a number for a
    // UTM grid before calling.
    const int32_t i = ellipsoide >= 1 && ellipsoide <= 3 ? ellipsoide - 1 : 0;
    const double a = kAkse[i];
    const double f = kFlat[i];
    const double n = f / (2.0 - f);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    UtmKonst k;
    k.Qn = 0.9996 * a / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
    // Zone 32 gives 2 * 6 - 3 = 9 degrees, then radians.
    k.lon0 = ((sone - 30) * 6.0 - 3.0) * kPi / 180.0;
    // Both series are in powers of the third flattening n. GridUtm uses cbg for the latitude step
    // and gtu for the complex step.
    k.cbg[0] = -2.0 * n + 2.0 / 3.0 * n2 + 4.0 / 3.0 * n3 - 82.0 / 45.0 * n4;
    k.cbg[1] = 5.0 / 3.0 * n2 - 16.0 / 15.0 * n3 - 13.0 / 9.0 * n4;
    k.cbg[2] = -26.0 / 15.0 * n3 + 34.0 / 21.0 * n4;
    k.cbg[3] = 1237.0 / 630.0 * n4;
    k.gtu[0] = n / 2.0 - 2.0 / 3.0 * n2 + 5.0 / 16.0 * n3 + 41.0 / 180.0 * n4;
    k.gtu[1] = 13.0 / 48.0 * n2 - 3.0 / 5.0 * n3 + 557.0 / 1440.0 * n4;
    k.gtu[2] = 61.0 / 240.0 * n3 - 103.0 / 140.0 * n4;
    k.gtu[3] = 49561.0 / 161280.0 * n4;
    return k;
}

void GridUtm(double lat, double lon, double& nord, double& ost, const UtmKonst& k)
{
    // Geodetic to conformal latitude: a Clenshaw sum of sines.
    const double c2 = 2.0 * std::cos(2.0 * lat);
    double b1 = 0.0, b2 = 0.0;
    // Runs from the highest term down; b1 ends as the factor of sin(2 lat), so the sines of the
    // higher multiples need not be computed.
    for (int j = 3; j >= 0; --j) {
        const double b = k.cbg[j] + c2 * b1 - b2;
        b2 = b1;
        b1 = b;
    }
    const double chi = lat + b1 * std::sin(2.0 * lat);
    // Spherical transverse Mercator on the conformal sphere.
    const double dl = lon - k.lon0;
    const double sc = std::sin(chi), cc = std::cos(chi), sl = std::sin(dl), cl = std::cos(dl);
    const double xi = std::atan2(sc, cl * cc);
    const double eta = std::asinh(std::tan(std::atan2(sl * cc, std::hypot(sc, cc * cl))));
    // To the ellipsoid: the same sum over a complex argument.
    const std::complex<double> z(2.0 * xi, 2.0 * eta);
    const std::complex<double> cz = 2.0 * std::cos(z);
    std::complex<double> h1 = 0.0, h2 = 0.0;
    for (int j = 3; j >= 0; --j) {
        const std::complex<double> h = k.gtu[j] + cz * h1 - h2;
        h2 = h1;
        h1 = h;
    }
    const std::complex<double> d = h1 * std::sin(z);
    nord = k.Qn * (xi + d.real());
    // On the central meridian eta and the imaginary part are 0, which gives exactly 500000. The
    // northing gets no such offset and is negative south of the equator.
    ost = k.Qn * (eta + d.imag()) + 500000.0;
}

double GridVerdi(const GridFil& fil, const GridHode& h, double phi, double lambda)
{
    if (phi < h.syd || phi > h.nord || lambda < h.vest || lambda > h.ost)
        return kIngenVerdi;
    // NaN slips through the limit test above, where its comparisons are false, and must not reach
    // the integer conversions below.
    if (!(phi == phi) || !(lambda == lambda))
        return kIngenVerdi;
    // Rows count from 1 in the north, and r is the row above the position. With syd 58, nord 60
    // and spacing 1, phi 59.25 gives 3 - 1 - 1 = 1 and, further down, D = 0.75. The north edge
    // gives 0 and is moved to row 1.
    int64_t r = h.rader - static_cast<int64_t>(gulv(phi - h.syd, h.dBredde)) - 1;
    if (r < 1)
        r = 1;
    int64_t c = static_cast<int64_t>(gulv(lambda - h.vest, h.dLengde)) + 1;
    // On the east edge the cell to the west is used with E = 1, so that column c + 1 still exists.
    if (c > h.kolonner - 1)
        c = h.kolonner - 1;

    auto offset = [&](int64_t rad, int64_t kol) {
        // The 1 skips the header record. With 13 records to a row, row 2, column 18 lies in record
        // 13 + 1 + 1 = 15, at byte 15 * 64 + 4 = 964.
        const uint64_t post = static_cast<uint64_t>(rad - 1) * static_cast<uint64_t>(h.posterPerRad) +
                              static_cast<uint64_t>(kol - 1) / 16 + 1;
        return post * kPost + static_cast<uint64_t>((kol - 1) % 16) * 4;
    };
    // The east neighbour follows each node directly, also across records.
    unsigned char nordRad[8], sydRad[8];
    if (!fil.les(offset(r, c), nordRad, 8) || !fil.les(offset(r + 1, c), sydRad, 8))
        return kLesefeil;
    const double nw = f32(nordRad, h.byttOrden), ne = f32(nordRad + 4, h.byttOrden);
    const double sw = f32(sydRad, h.byttOrden), se = f32(sydRad + 4, h.byttOrden);

    const double D = ((h.nord - phi) - static_cast<double>(r - 1) * h.dBredde) / h.dBredde;
    const double E = ((lambda - h.vest) - static_cast<double>(c - 1) * h.dLengde) / h.dLengde;
    auto formel = [&](double a, double b, double cc, double d) {
        return (a * (1.0 - E) + b * E) * (1.0 - D) + (cc * (1.0 - E) + d * E) * D;
    };

    const bool mNw = mangler(nw), mNe = mangler(ne), mSw = mangler(sw), mSe = mangler(se);
    if (!mNw && !mNe && !mSw && !mSe)
        return formel(nw, ne, sw, se);
    if (mNw && mNe && mSw && mSe)
        return kIngenVerdi;
    // Missing nodes count as 0 and are let in where their weight is below 0.001. With D = 0.0005
    // and 40 at both north nodes, missing south nodes give 39.98.
    const double vNw = mNw ? 0.0 : nw, vNe = mNe ? 0.0 : ne, vSw = mSw ? 0.0 : sw, vSe = mSe ? 0.0 : se;
    if (D < 0.001) {
        if ((!mNe || E < 0.001) && (!mNw || (!mNe && E > 0.999)))
            return formel(vNw, vNe, 0.0, 0.0);
    } else if (D > 0.999) {
        if ((!mSe || E < 0.001) && (!mSw || (E > 0.999 && !mSe)))
            return formel(0.0, 0.0, vSw, vSe);
    } else if (E < 0.001) {
        if (!mNw && !mSw)
            return formel(vNw, 0.0, vSw, 0.0);
    } else if (E > 0.999) {
        if (!mNe && !mSe)
            return formel(0.0, vNe, 0.0, vSe);
    }
    // Away from the cell's edges one missing node is enough to leave no value.
    return kIngenVerdi;
}

double GridVerdiGrader(const GridFil& fil, const GridHode& hode, double latGrader, double lonGrader)
{
    double phi = modF(latGrader, 180.0);
    double lambda = modF(lonGrader, 360.0);
    if (hode.projeksjon != 0) {
        double n = 0.0, e = 0.0;
        GridUtm(phi * 0.01745329252, lambda * 0.01745329252, n, e, hode.utm);
        // Northing and easting take the places of latitude and longitude, since a UTM grid's
        // limits and spacings are in those units.
        phi = n;
        lambda = e;
    }
    return GridVerdi(fil, hode, phi, lambda);
}

namespace {

// The status change time is included because a program can set the modification time back after a
// rewrite, but not this one.
GridKilde::Id filId(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

bool GridKilde::hent(std::string_view navn)
{
    // The coarse clock is read without a system call.
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    const int64_t naa = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    // The kAldri test must come before the subtraction, which would overflow with the smallest
    // int64_t.
    if (gyldig_ && navn == navn_ && sjekket_ != kAldri && naa - sjekket_ < intervall_)
        return true;

    struct stat st {};
    // The same name and the same file as last time: nothing to read.
    if (gyldig_ && navn == navn_ && ::stat(sti_.c_str(), &st) == 0 && filId(st) == id_) {
        sjekket_ = naa;
        return true;
    }

    // Grid files of the country are a few megabytes; far larger ones are read
    // from the file at every use.
    constexpr uint64_t kMaksIMinnet = uint64_t(1) << 30;
    // Cleared before the attempt, so after a failure the next use tries again and the old grid is
    // not served under the new name.
    gyldig_ = false;
    sjekket_ = kAldri;
    navn_ = std::string(navn);
    const std::filesystem::path sti = finnDatafil(navn);
    sti_ = sti.string();
    if (sti_.empty() || ::stat(sti_.c_str(), &st) != 0) {
        fil_.lukk();
        return false;
    }
    // Taken before the file is opened: if it is replaced in between, the stored identity is the
    // old one and the next look reads again.
    id_ = filId(st);
    if (!ApneGrid(fil_, sti, hode_))
        return false;
    // Kept in memory; one too large to keep is opened again at the next use.
    gyldig_ = fil_.lesInn(kMaksIMinnet);
    if (gyldig_)
        sjekket_ = naa;
    return true;
}

void GeoideHoyde(GridKilde& kilde, std::string_view navn, double latGrader, double lonGrader, double& n,
                 int32_t& status)
{
    if (!kilde.hent(navn)) {
        status = 73;
        return;
    }
    // n is overwritten even when the status becomes 70 or 71 and then holds the marker value, so
    // callers must test the status first.
    n = GridVerdiGrader(kilde.fil(), kilde.hode(), latGrader, lonGrader);
    if (std::fabs(n - kIngenVerdi) < 0.001)
        status = 71;
    else if (std::fabs(n - kLesefeil) < 0.001)
        status = 70;
    else
        status = 0;
}

} // namespace rvt
