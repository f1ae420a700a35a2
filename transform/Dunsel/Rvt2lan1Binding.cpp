#include "Rvt2lan1Binding.h"

#include <algorithm>

#include "DynLib.h"
#include "Folders.h"
#include "Statustekster.h"

namespace dunsel {

namespace fs = std::filesystem;

fs::path bibliotekFil(std::string_view sti, const fs::path& rvtrans)
{
    std::string tekst(sti);
    std::replace(tekst.begin(), tekst.end(), '\\', '/');
    std::string navn = tekst;
    if (const auto skille = tekst.rfind('/'); skille != std::string::npos) {
        const fs::path mappe = skille == 0 ? fs::path("/") : fs::path(tekst.substr(0, skille));
        std::error_code ec;
        if (!mappe.is_absolute() || !fs::equivalent(mappe, rvtrans, ec))
            return {};
        navn = tekst.substr(skille + 1);
    }
    // The Windows name of the library.
    if (navn.size() > 4) {
        std::string hale = navn.substr(navn.size() - 4);
        std::transform(hale.begin(), hale.end(), hale.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
        if (hale == ".DLL")
            navn.resize(navn.size() - 4);
    }
    return plat::DynLib::find(rvtrans, navn);
}

Rvt2lan1Binding::Rvt2lan1Binding(fs::path rvtrans)
    : rvtrans_(rvtrans.empty() ? plat::programFolder() / rvt2lan1::kMappe : std::move(rvtrans))
{
}

Rvt2lan1Binding::~Rvt2lan1Binding() = default;

void Rvt2lan1Binding::losne()
{
    bib_.reset();
    geoTrans_ = nullptr;
    initRvtrf_ = nullptr;
    vrRvtr_ = nullptr;
    grmise_ = nullptr;
}

int16_t Rvt2lan1Binding::bind()
{
    if (bib_)
        return kOk;
    const fs::path fil = bibliotekFil(sti_ ? std::string_view(*sti_) : std::string_view(rvt2lan1::kNavn), rvtrans_);
    if (fil.empty())
        return kIkkeLastet;
    auto bib = plat::DynLib::open(fil);
    if (!bib)
        return kIkkeLastet;
    geoTrans_ = bib->function<rvt2lan1::GeoTrans*>("__GeoTrans");
    initRvtrf_ = bib->function<rvt2lan1::InitRvtrf*>("__InitRvtrf");
    vrRvtr_ = bib->function<rvt2lan1::VRrvtr*>("__VRrvtr");
    grmise_ = bib->function<rvt2lan1::Grmise*>("__grmise");
    if (!geoTrans_ || !initRvtrf_ || !vrRvtr_ || !grmise_) {
        losne();   // the wrong library: unloaded again
        return kInngangMangler;
    }
    bib_ = std::move(bib);
    return kOk;
}

int16_t Rvt2lan1Binding::bindPaNytt(const char* sti)
{
    losne();
    sti_.reset();
    if (sti != nullptr)
        sti_ = sti;
    return bind();
}

} // namespace dunsel
