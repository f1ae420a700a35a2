#pragma once
// The back end over the national transformation library: its files, the
// library loaded by absolute path, its entries and the two systems.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Rvt2lan1.h"
#include "VGTBasis.h"

namespace plat {
class DynLib;
}

class VGTransRVT final : public VGTBasis {
public:
    VGTransRVT();
    ~VGTransRVT() override;
    VGTransRVT(const VGTransRVT&) = delete;
    VGTransRVT& operator=(const VGTransRVT&) = delete;

    std::string Describe() const override;
    int TransformPoint(double& north, double& east, double& height) override;

    // Maps both ZOZO codes, the source first; BadSystemCode when one has no
    // library system (what was mapped before stays).
    int MapSystems(int fromCode, int toCode);
    // Splits the path into folder and file name and releases a loaded library.
    void SetDllFile(const std::string& path);
    // Whether the library that FindDll would choose exists and is readable.
    bool DllFound() const;
    int SetPointFile(const std::string& path);
    int SetHrefFile(const std::string& path);
    // A test load: true when loaded already, else loads, initialises and releases.
    bool LastDll();
    // Loads when not loaded (whatever the outcome); the version and the
    // library's full path.
    void GetVersion(double& version, std::string& text);
    // The common-point file's date; false when there is none to give.
    bool GetPointFileVersion(char* buffer);

    // The library's system kind and zone of a ZOZO code; false when it has none.
    static bool MapSystemCode(int code, int& kind, int& zone);

private:
    struct Entries {
        rvt2lan1::VRrvtr* version = nullptr;
        rvt2lan1::InitRvtrf* initRvtrf = nullptr;
        rvt2lan1::ZozoTrans* zozoTrans = nullptr;
        rvt2lan1::GeoTrans* geoTrans = nullptr;
        rvt2lan1::Gdec* gdec = nullptr;
        rvt2lan1::Infrvtr* infrvtr = nullptr;
        rvt2lan1::Merskl* merskl = nullptr;
        rvt2lan1::EkstrapktOn* ekstrapktOn = nullptr;
        rvt2lan1::EkstrapktOff* ekstrapktOff = nullptr;
        rvt2lan1::FellesPunkt* fellesPunkt = nullptr;
        rvt2lan1::GetDato* getDato = nullptr;
        rvt2lan1::InitRvTrans* initRvTrans = nullptr;
        rvt2lan1::InitRvtrfMappe* initRvtrfMappe = nullptr;
    };

    // All of these expect the process-wide lock to be held.
    std::filesystem::path FindDll() const;
    std::filesystem::path FindIniFolder() const;
    int LoadDll();
    // Hands the library this loader's data files (or its ini file); the
    // library's status, or a loader status when it cannot be asked.
    int Initialise(int16_t& status);
    // Initialises again when the library was last given other files.
    int EnsureOwnSettings();
    void Release();
    int SetDataFile(const std::string& path, std::filesystem::path& field);
    std::string SettingsKey() const;

    std::filesystem::path folder_; // used only when absolute
    std::string fileName_;
    std::filesystem::path pointFile_;
    std::filesystem::path hrefFile_;
    std::unique_ptr<plat::DynLib> library_;
    Entries entries_;
    int fromKind_ = 0;
    int toKind_ = 0;
    int fromZone_ = 0;
    int toZone_ = 0;
    bool loaded_ = false;
    bool systemsSet_ = false;
    double version_ = 0.0;
};
