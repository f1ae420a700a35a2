#pragma once
// The binding to the national transformation library, loaded by name from
// the program's RVTRANS folder by its absolute path.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Rvt2lan1.h"
#include "Trans.h"

namespace plat {
class DynLib;
}

namespace dunsel {

// The library file that a path given by a caller stands for: its file name
// in `rvtrans`, where a Windows name "NAME.DLL" is libNAME.so (or NAME.so).
// Backslashes separate folders. A path whose folder is not `rvtrans` stands
// for nothing (empty), nor does a relative folder.
std::filesystem::path bibliotekFil(std::string_view sti, const std::filesystem::path& rvtrans);

class Rvt2lan1Binding {
public:
    // Loads from `rvtrans`; by default the program's RVTRANS folder.
    explicit Rvt2lan1Binding(std::filesystem::path rvtrans = {});
    ~Rvt2lan1Binding();
    Rvt2lan1Binding(const Rvt2lan1Binding&) = delete;
    Rvt2lan1Binding& operator=(const Rvt2lan1Binding&) = delete;

    // Binds the stored path, or the default library, unless a library is
    // bound: status 0, 12 (it does not load) or 13 (an entry is missing; the
    // library is unloaded again). The stored path stays either way.
    int16_t bind();
    // Unbinds, stores `sti` (null: none, the default) and binds.
    int16_t bindPaNytt(const char* sti);

    bool bundet() const { return bib_ != nullptr; }
    Trans trans() const { return {geoTrans_, grmise_}; }
    const std::optional<std::string>& lagretSti() const { return sti_; }

private:
    void losne();

    std::filesystem::path rvtrans_;
    std::unique_ptr<plat::DynLib> bib_;
    rvt2lan1::GeoTrans* geoTrans_ = nullptr;
    rvt2lan1::InitRvtrf* initRvtrf_ = nullptr;
    rvt2lan1::VRrvtr* vrRvtr_ = nullptr;
    rvt2lan1::Grmise* grmise_ = nullptr;
    std::optional<std::string> sti_;
};

} // namespace dunsel
