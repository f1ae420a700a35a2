/*
 * Finds the native transformation library on disk, loads it when first needed and passes single
 * positions through its GeoTrans entry. The setters only record paths and system numbers; a later
 * call finds the library (FindDll), opens it and looks up its entries (LoadDll), and hands over
 * the data files (Initialise). Because the library's settings are shared by the whole process,
 * each loader compares its own settings with those last handed over and initialises again when
 * they differ. Loading, initialising, transforming and releasing take place under one process-wide
 * lock, which the public methods take and the private ones rely on.
 */
#include "VGTransRVT.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "DynLib.h"
#include "Notify.h"
#include "zsGAVLOTrans.h"

namespace fs = std::filesystem;
namespace st = zsTransStatus;

namespace {

constexpr const char* kDefaultName = "RVT2NOR1";
constexpr std::string_view kIniName = "rvtrfnor.ini";
// The library refuses file names of this many characters or more.
constexpr std::size_t kNameWidth = 256;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;

// One lock for every loader: the library keeps its settings for the whole
// process. Never destroyed, so that loaders destroyed at exit can still take it.
std::mutex& libraryLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// The library and data files that a library was last initialised with.
std::string& lastSettings()
{
    // Read and written only with libraryLock() held. Like the lock, it is never destroyed.
    static auto* settings = new std::string;
    return *settings;
}

void debug(std::string_view text)
{
    plat::debugOutput(std::u16string(text.begin(), text.end()));
}

int16_t lengthOf(const std::string& text)
{
    // The library takes lengths as 16-bit numbers. A text of 40000 characters gives 32767 here,
    // where a plain cast would give a negative length.
    constexpr auto most = static_cast<std::size_t>(std::numeric_limits<int16_t>::max());
    return static_cast<int16_t>(text.size() < most ? text.size() : most);
}

bool readableFile(const fs::path& path)
{
    // The error code overload makes a missing or unreachable path count as "no" instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

// The folder of the running program, or empty when it cannot be read (never
// the current folder in its place).
fs::path programFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// The library "name" in an absolute folder: the file itself, else libNAME.so or
// NAME.so, where a Windows ending ".dll" is dropped from the name.
fs::path libraryIn(const fs::path& folder, const std::string& name)
{
    // A relative folder would make the choice of library depend on the current folder, and "." or
    // ".." would name a folder rather than a file.
    if (!folder.is_absolute() || name.empty() || name == "." || name == "..")
        return {};
    if (const fs::path exact = folder / name; readableFile(exact))
        return exact;
    std::string stem = name;
    // "RVT2LAN1.DLL" becomes "RVT2LAN1" before the search. A name that is just ".dll" is left
    // whole, as nothing would remain of it.
    if (stem.size() > 4 && equalNoCase(std::string_view(stem).substr(stem.size() - 4), ".dll"))
        stem.resize(stem.size() - 4);
    const fs::path found = plat::DynLib::find(folder, stem);
    return !found.empty() && readableFile(found) ? found : fs::path();
}

// The ini file in a folder, its name without regard to case.
bool hasIniFile(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return false;
    // The exact name is tried first; the folder is only listed when that fails, since file names
    // here usually differ by case. An error while listing ends the loop and counts as not found.
    if (readableFile(folder / kIniName))
        return true;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (equalNoCase(it->path().filename().native(), kIniName) && readableFile(it->path()))
            return true;
    return false;
}

template <class Fn> Fn* entry(const plat::DynLib& library, std::string_view name)
{
    // Entries are exported with one or two leading underscores. For "GeoTrans" this tries
    // "__GeoTrans", then "_GeoTrans" by starting one character later in the same string. Null when
    // neither exists.
    const std::string twoUnderscores = "__" + std::string(name);
    if (void* found = library.symbol(twoUnderscores.c_str()))
        return reinterpret_cast<Fn*>(found);
    return reinterpret_cast<Fn*>(library.symbol(twoUnderscores.c_str() + 1));
}

// Calls fn with the current folder set to folder, and sets it back afterwards.
template <class F> bool inFolder(const fs::path& folder, F&& fn)
{
    // An open descriptor, unlike a remembered path, still leads back when the old folder has been
    // renamed meanwhile. False means that fn was not called, so the caller may still make the call
    // itself; true means that it ran, even if the way back failed.
    const int saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (saved < 0)
        return false;
    if (::chdir(folder.c_str()) != 0) {
        ::close(saved);
        return false;
    }
    fn();
    if (::fchdir(saved) != 0)
        debug("VGTransRVT: the current folder could not be set back");
    ::close(saved);
    return true;
}

std::string formatFixed2(double value)
{
    // to_chars ignores the locale, so the decimal sign is a point everywhere: 1.459 gives "1.46".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

} // namespace

VGTBasis::~VGTBasis() = default;

// Constructor and destructor are defined here because the header only declares plat::DynLib, and
// the unique_ptr member needs the complete type to delete it.
VGTransRVT::VGTransRVT() = default;

VGTransRVT::~VGTransRVT()
{
    // Another loader may be inside a library call on another thread, so the handle is dropped
    // under the lock.
    const std::lock_guard lock(libraryLock());
    Release();
}

// Examples: 22 gives kind 7, zone 32; 84 gives kind 6, zone 0; 54 gives kind 10, zone 2. Kinds 2
// and 6 are the ones TransformPoint converts from and to radians. For an unknown code, kind and
// zone are left untouched.
bool VGTransRVT::MapSystemCode(int code, int& kind, int& zone)
{
    if (code >= 1 && code <= 8) {
        kind = 4;
        zone = code;
    } else if (code >= 21 && code <= 26) {
        kind = 7;
        zone = code + 10;
    } else if (code >= 31 && code <= 36) {
        kind = 3;
        zone = code;
    } else if (code == 50 || code == 84 || code == 85) {
        kind = code == 50 ? 2 : code == 84 ? 6 : 8;
        zone = 0;
    } else if (code == 53 || code == 54) {
        kind = 10;
        zone = code - 52;
    } else {
        return false;
    }
    return true;
}

int VGTransRVT::MapSystems(int fromCode, int toCode)
{
    int kind = 0, zone = 0;
    if (!MapSystemCode(fromCode, kind, zone))
        return st::BadSystemCode;
    fromKind_ = kind;
    fromZone_ = zone;
    if (!MapSystemCode(toCode, kind, zone))
        return st::BadSystemCode;
    toKind_ = kind;
    toZone_ = zone;
    // Reached only when both codes were mapped; TransformPoint refuses to work until then.
    systemsSet_ = true;
    return st::Ok;
}

void VGTransRVT::SetDllFile(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // Without a slash the earlier folder stays in force. "/opt/rvt/RVT.dll" gives the folder
    // "/opt/rvt/" and the name "RVT.dll".
    if (slash == std::string::npos) {
        fileName_ = path;
    } else {
        folder_ = path.substr(0, slash + 1);
        fileName_ = path.substr(slash + 1);
    }
    const std::lock_guard lock(libraryLock());
    // The next call that needs the library then searches for it again under the new name.
    Release();
}

bool VGTransRVT::DllFound() const
{
    return !FindDll().empty();
}

fs::path VGTransRVT::FindDll() const
{
    // Search order: the loader's own folder if absolute, the program's folder, then the kMappe
    // folder below that. The first readable match wins, and an empty path means none was found.
    const std::string name = fileName_.empty() ? kDefaultName : fileName_;
    std::vector<fs::path> folders;
    if (folder_.is_absolute())
        folders.push_back(folder_);
    if (const fs::path program = programFolder(); !program.empty()) {
        folders.push_back(program);
        folders.push_back(program / rvt2lan1::kMappe);
    }
    for (const fs::path& folder : folders)
        if (fs::path found = libraryIn(folder, name); !found.empty())
            return found;
    return {};
}

fs::path VGTransRVT::FindIniFolder() const
{
    if (folder_.is_absolute() && hasIniFile(folder_))
        return folder_;
    if (const fs::path program = programFolder(); hasIniFile(program))
        return program;
    return {};
}

int VGTransRVT::SetDataFile(const std::string& path, fs::path& field)
{
    // Cleared first, so a failed call leaves no file set rather than the previous one. A changed
    // file reaches a loaded library later, when EnsureOwnSettings sees that the key differs.
    field.clear();
    if (path.empty())
        return st::FileNotFound;
    std::error_code ec;
    fs::path found;
    // A path that exists as given goes before one below folder_. It is made absolute at once,
    // because the current folder may be another by the time the library opens the file.
    if (fs::exists(path, ec))
        found = fs::absolute(path, ec);
    else if (folder_.is_absolute() && fs::exists(folder_ / path, ec))
        found = folder_ / path;
    if (found.empty() || found.native().size() >= kNameWidth)
        return st::FileNotFound;
    field = found.lexically_normal();
    return st::Ok;
}

int VGTransRVT::SetPointFile(const std::string& path)
{
    return SetDataFile(path, pointFile_);
}

int VGTransRVT::SetHrefFile(const std::string& path)
{
    return SetDataFile(path, hrefFile_);
}

void VGTransRVT::Release()
{
    // The entries point into the library, so they must go together with it. version_ is kept, and
    // GetVersion and Describe can still report it after a release.
    library_.reset();
    entries_ = Entries{};
    loaded_ = false;
}

std::string VGTransRVT::SettingsKey() const
{
    // The library's path is part of the key, so the same data files in another library count as
    // other settings. The line breaks keep the parts apart: a file set only as geoid file and one
    // set only as point file give different keys.
    std::string key = library_ ? library_->path().native() : std::string();
    key += '\n';
    key += hrefFile_.native();
    key += '\n';
    key += pointFile_.native();
    return key;
}

int VGTransRVT::Initialise(int16_t& status)
{
    status = 0;
    // A library with InitRvTrans is given the files directly; the ini file is only used when that
    // entry is missing. A failing InitRvTrans gives LoadFailed, while later statuses go back
    // through status with Ok as the result, so callers must check both.
    if (entries_.initRvTrans) {
        const std::string href = hrefFile_.native();
        const int16_t length = lengthOf(href);
        entries_.initRvTrans(href.c_str(), &length, &status);
        if (status != 0)
            return st::LoadFailed;
        // The common-point file is optional, both as a setting and as an entry. FellesPunkt's
        // status replaces the one from InitRvTrans, which is 0 here.
        if (!pointFile_.empty() && entries_.fellesPunkt) {
            const std::string point = pointFile_.native();
            const int16_t pointLength = lengthOf(point);
            entries_.fellesPunkt(point.c_str(), &pointLength, &status);
        }
    } else if (!entries_.initRvtrf) {
        return st::NoInitEntry;
    } else {
        // The ini file is read from its folder; a library that takes the folder
        // is given it, so that the process's current folder is left alone.
        const fs::path iniFolder = FindIniFolder();
        const std::string folder = iniFolder.native();
        if (!iniFolder.empty() && entries_.initRvtrfMappe && folder.size() < kNameWidth) {
            const int16_t length = lengthOf(folder);
            entries_.initRvtrfMappe(folder.c_str(), &length, &status);
        } else if (iniFolder.empty() || !inFolder(iniFolder, [&] { entries_.initRvtrf(&status); })) {
            entries_.initRvtrf(&status);
        }
    }
    // Records what the library now holds, for the comparison in EnsureOwnSettings.
    lastSettings() = SettingsKey();
    return st::Ok;
}

namespace {

int statusOfInitialisation(int16_t status)
{
    switch (status) {
    case 0:
        return st::Ok;
    case 1:
        return st::IniNoGeoidName;
    case 5:
        return st::IniNotOpened;
    default:
        return st::InitFailed;
    }
}

} // namespace

int VGTransRVT::LoadDll()
{
    // A set library_ with loaded_ false is what a failed initialisation leaves behind.
    if (library_) {
        if (loaded_)
            return st::Ok;
        // Its initialisation failed: load it again rather than use it as it is.
        Release();
    }
    const fs::path path = FindDll();
    if (path.empty())
        return st::LibraryNotFound;
    // The settings now name the file actually found, for instance "libRVT2LAN1_64.so" for
    // "RVT2LAN1_64", and later searches begin in its folder. The closing slash matters: GetVersion
    // joins folder and name as plain text.
    folder_ = path.parent_path().native() + '/';
    fileName_ = path.filename().native();

    std::string why;
    library_ = plat::DynLib::open(path, &why);
    if (!library_) {
        debug("VGTransRVT::LoadDll: " + why);
        return st::LoadFailed;
    }
    const plat::DynLib& lib = *library_;
    // A missing entry stays null. Only VRrvtr and GeoTrans are required below; the optional ones
    // must be tested before each call.
    entries_.version = entry<rvt2lan1::VRrvtr>(lib, "VRrvtr");
    entries_.initRvtrf = entry<rvt2lan1::InitRvtrf>(lib, "InitRvtrf");
    entries_.zozoTrans = entry<rvt2lan1::ZozoTrans>(lib, "ZozoTrans");
    entries_.geoTrans = entry<rvt2lan1::GeoTrans>(lib, "GeoTrans");
    entries_.gdec = entry<rvt2lan1::Gdec>(lib, "gdec");
    entries_.infrvtr = entry<rvt2lan1::Infrvtr>(lib, "Infrvtr");
    entries_.merskl = entry<rvt2lan1::Merskl>(lib, "merskl");
    entries_.ekstrapktOn = entry<rvt2lan1::EkstrapktOn>(lib, "EkstrapktOn");
    entries_.ekstrapktOff = entry<rvt2lan1::EkstrapktOff>(lib, "EkstrapktOff");
    entries_.fellesPunkt = entry<rvt2lan1::FellesPunkt>(lib, "FellesPunkt");
    entries_.getDato = entry<rvt2lan1::GetDato>(lib, "GetDato");
    entries_.initRvTrans = entry<rvt2lan1::InitRvTrans>(lib, "InitRvTrans");
    entries_.initRvtrfMappe = entry<rvt2lan1::InitRvtrfMappe>(lib, "InitRvtrfMappe");
    // Without these two the library is of no use; it is not kept.
    if (!entries_.version || !entries_.geoTrans) {
        debug(std::string("VGTransRVT::LoadDll: ") + path.native() + " lacks " +
              (entries_.version ? "GeoTrans" : "VRrvtr"));
        Release();
        return st::LoadFailed;
    }

    int16_t status = 0;
    // The library stays open but loaded_ stays false, so the next LoadDll drops it and starts
    // again.
    if (const int failed = Initialise(status); failed != st::Ok)
        return failed;

    int16_t major = 0, minor = 0;
    entries_.version(&major, &minor);
    // The minor number supplies the decimals whatever its digit count: 2 and 75 give 2.75, 1 and
    // 459 give 1.459. from_chars reads the point in any locale.
    const std::string text = std::to_string(major) + "." + std::to_string(minor);
    double version = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), version);
    version_ = version;

    // Judged after the version is stored, so GetVersion can report it even when this status makes
    // the load fail.
    const int result = statusOfInitialisation(status);
    if (result == st::Ok)
        loaded_ = true;
    return result;
}

int VGTransRVT::EnsureOwnSettings()
{
    // Two loaders with different geoid files may share one library. After B has initialised it,
    // A's key no longer matches, and A hands over its own files again. The caller must hold the
    // lock from here until its library call is done, or another loader could step in between.
    if (lastSettings() == SettingsKey())
        return st::Ok;
    int16_t status = 0;
    int result = Initialise(status);
    if (result == st::Ok)
        result = statusOfInitialisation(status);
    // Makes the next use load the library afresh.
    if (result != st::Ok)
        loaded_ = false;
    return result;
}

bool VGTransRVT::LastDll()
{
    const std::lock_guard lock(libraryLock());
    // A library in use is left loaded; only one loaded for this test is released below.
    if (loaded_)
        return true;
    if (const int status = LoadDll(); status != st::Ok) {
        debug("VGTransRVT::LastDll feilet - Error " + std::to_string(status));
        return false;
    }
    Release();
    return true;
}

int VGTransRVT::TransformPoint(double& north, double& east, double& height)
{
    if (!systemsSet_)
        return st::SystemsNotSet;
    if (std::fabs(north) > 1e10 || std::fabs(east) > 1e10 || std::fabs(height) > 1e10)
        return st::OutOfRange;
    // The library gets copies, as the caller's variables receive the results.
    double inNorth = north, inEast = east, inHeight = height;
    // Angles come in as radians and the library takes seconds of arc: 60 degrees, 1.0472 radians,
    // becomes 216000.
    if (fromKind_ == 2 || fromKind_ == 6) {
        inNorth = inNorth * kDegreesPerRadian * 3600.0;
        inEast = inEast * kDegreesPerRadian * 3600.0;
    }
    // A height outside -1000 to 9000 is passed as 0 instead of failing the call; both limits
    // themselves are accepted.
    if (inHeight < -1000.0 || inHeight > 9000.0)
        inHeight = 0.0;

    const std::lock_guard lock(libraryLock());
    if (!loaded_) {
        Release();
        if (const int status = LoadDll(); status != st::Ok)
            return status;
    }
    // Does nothing right after a load, as LoadDll has just recorded the same key.
    if (const int status = EnsureOwnSettings(); status != st::Ok)
        return status;
    const int16_t fromKind = static_cast<int16_t>(fromKind_), fromZone = static_cast<int16_t>(fromZone_);
    const int16_t toKind = static_cast<int16_t>(toKind_);
    // The entry takes the target zone through a pointer to non-const, so it gets a copy and
    // toZone_ cannot change.
    int16_t toZone = static_cast<int16_t>(toZone_);
    int16_t status = 0;
    entries_.geoTrans(&fromKind, &fromZone, &inNorth, &inEast, &inHeight, &toKind, &toZone, &north, &east,
                      &height, &status);
    // Seconds of arc back to radians: 216000 gives 1.0472.
    if (toKind_ == 2 || toKind_ == 6) {
        north = north / 3600.0 * kPi / 180.0;
        east = east / 3600.0 * kPi / 180.0;
    }
    // The library's own statuses come back negated: its 90 is returned as -90.
    return static_cast<int16_t>(-status);
}

void VGTransRVT::GetVersion(double& version, std::string& text)
{
    const std::lock_guard lock(libraryLock());
    // The outcome is ignored on purpose: without a load, the version is the last one read, or 0.0,
    // and the text is the path as set.
    if (!loaded_)
        LoadDll();
    version = version_;
    text = folder_.native() + fileName_;
}

bool VGTransRVT::GetPointFileVersion(char* buffer)
{
    if (pointFile_.empty() || buffer == nullptr)
        return false;
    const std::lock_guard lock(libraryLock());
    // Noted before loading, so that only a library loaded by this call is released at the end.
    const bool loadedHere = !loaded_;
    if (loadedHere && LoadDll() != st::Ok) {
        Release();
        return false;
    }
    bool written = false;
    if (entries_.getDato && EnsureOwnSettings() == st::Ok) {
        int16_t length = 0;
        entries_.getDato(buffer, &length);
        const auto cut = static_cast<std::size_t>(length < 0 ? 0 : length);
        // The buffer needs room for 256 characters. The end mark goes at the reported length, at
        // most index 255: a length of 8 puts it at index 8.
        buffer[cut < kNameWidth ? cut : kNameWidth - 1] = '\0';
        written = true;
    }
    if (loadedHere)
        Release();
    return written;
}

std::string VGTransRVT::Describe() const
{
    // Neither loads nor locks, so the version reads 0.00 before the first load. Example:
    // "libRVT2LAN1_64.so 1.46 (6,0->7,32)".
    return fileName_ + " " + formatFixed2(version_) + " (" + std::to_string(fromKind_) + "," +
           std::to_string(fromZone_) + "->" + std::to_string(toKind_) + "," + std::to_string(toZone_) + ")";
}
