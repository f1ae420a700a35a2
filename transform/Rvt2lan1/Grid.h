#pragma once
// Binary grid files of 64-byte records: a header record, then 32-bit floats,
// 16 to a record, rows from north to south. Geoid heights and velocities are
// read from them by bilinear interpolation with missing nodes (9999).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace rvt {

// An open grid file; reads at 64-bit offsets and knows the file's length.
class GridFil {
public:
    GridFil() = default;
    ~GridFil();
    GridFil(GridFil&& other) noexcept;
    GridFil& operator=(GridFil&& other) noexcept;
    GridFil(const GridFil&) = delete;
    GridFil& operator=(const GridFil&) = delete;

    bool apne(const std::filesystem::path& path);
    void lukk();
    bool erApen() const { return fd_ >= 0 || iMinnet_; }
    uint64_t lengde() const { return lengde_; }
    bool les(uint64_t offset, void* out, std::size_t count) const;
    // Reads the whole file into memory and closes it; later reads come from
    // memory. False (the file left as it was) when it is longer than `maks`.
    bool lesInn(uint64_t maks);

private:
    int fd_ = -1;
    uint64_t lengde_ = 0;
    bool iMinnet_ = false;
    std::vector<unsigned char> data_;
};

// The constants of the UTM conversion of a grid laid out in UTM coordinates
// (Poder and Engsager's form of Krueger's series, four terms).
struct UtmKonst {
    double Qn = 0.0;            // 0.9996 times the normalised meridian quadrant
    double lon0 = 0.0;          // central meridian, radians
    double gtu[4]{}, cbg[4]{};  // geodetic to conformal, sphere to ellipsoid
};

struct GridHode {
    double syd = 0, nord = 0, vest = 0, ost = 0;
    double dBredde = 0, dLengde = 0;
    int32_t projeksjon = 0;   // 0 geographic, otherwise UTM
    int32_t ellipsoide = 0;   // 1 GRS80, 2 International 1924, 3 Clarke 1866
    int32_t sone = 0;
    bool byttOrden = false;   // values stored big-endian
    int32_t rader = 0, kolonner = 0, posterPerRad = 0;
    UtmKonst utm;             // filled for a UTM grid
};

inline constexpr double kIngenVerdi = 9999.0;
inline constexpr double kLesefeil = -9999.0;

// Opens `path` on `fil` and reads and checks its header. False (and the file
// closed) when the file is missing, its magic number is 777 in neither byte
// order, a header value is impossible, or the file is shorter than its rows
// and columns need.
bool ApneGrid(GridFil& fil, const std::filesystem::path& path, GridHode& hode);

UtmKonst UtmKonstanter(int32_t ellipsoide, int32_t sone);
// Latitude, longitude (radians) to UTM northing and easting.
void GridUtm(double lat, double lon, double& nord, double& ost, const UtmKonst& k);

// The interpolated value at a position in the grid's units: 9999 outside the
// grid or where missing nodes leave no value, -9999 after a read error.
double GridVerdi(const GridFil& fil, const GridHode& hode, double phi, double lambda);

// A position in degrees reduced as the lookups do (modulo 180 and 360), carried
// into a UTM grid's coordinates when the grid has them, and interpolated.
double GridVerdiGrader(const GridFil& fil, const GridHode& hode, double latGrader, double lonGrader);

// The grid of a named file as the file stands now. The file is looked at
// (its device, inode, length and change times) at most once per check
// interval, and always on the first use of another name or after
// `sjekkNeste`; while it stays the same file its header and values are taken
// from memory, and no file is held open between uses. A file replaced or
// rewritten is so read again by the first use that starts more than one
// interval after the last look.
class GridKilde {
public:
    // Short against any human or program step that replaces a grid file, long
    // against one look-up (a file-status call costs ten look-ups).
    static constexpr std::chrono::milliseconds kSjekkIntervall{10};

    // False when the grid cannot be opened or its header is refused (ApneGrid).
    bool hent(std::string_view navn);
    const GridFil& fil() const { return fil_; }
    const GridHode& hode() const { return hode_; }
    // The next use looks at the file whatever the time (a file name given
    // again, even the same one).
    void sjekkNeste() { sjekket_ = kAldri; }
    // 0 looks at the file on every use.
    void settSjekkIntervall(std::chrono::nanoseconds intervall) { intervall_ = intervall.count(); }

    // What tells one state of a file from another.
    struct Id {
        uint64_t enhet = 0, inode = 0, lengde = 0;
        int64_t endret = 0, status = 0;
        bool operator==(const Id&) const = default;
    };

private:
    static constexpr int64_t kAldri = std::numeric_limits<int64_t>::min();
    std::string navn_;
    std::string sti_;
    Id id_;
    bool gyldig_ = false;
    int64_t sjekket_ = kAldri;   // monotonic nanoseconds of the last look
    int64_t intervall_ = std::chrono::nanoseconds(kSjekkIntervall).count();
    GridFil fil_;
    GridHode hode_;
};

// Geoid height (metres) at latitude and longitude in degrees from the grid
// file `navn`. Status 0; 71 no value; 70 read error; 73 the grid cannot be
// opened (n unchanged).
void GeoideHoyde(GridKilde& kilde, std::string_view navn, double latGrader, double lonGrader, double& n,
                 int32_t& status);

} // namespace rvt
