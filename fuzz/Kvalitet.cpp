// The quality-control library: the input is the ZOZO file it checks, with
// the definition files of its tests; the run must end and write its report.
#include <filesystem>
#include <string>

#include "FuzzHjelp.h"
#include "Pruvik.h"
#include "Utf.h"

namespace {

std::filesystem::path arbeid()
{
    return fuzz::mappe() / "arbeid";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::filesystem::copy(std::filesystem::path(ZS_PRUVIK_DATA) / "def", fuzz::mappe() / "def",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(arbeid());
    DQC_setProduktKatalog(plat::fromUtf8((fuzz::mappe() / "def").string()).c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(arbeid());
    const auto sti = arbeid() / "f.sos";
    fuzz::skriv(sti, data, size);
    DQC_resetKontroll(0);
    DQC_Kontroll(plat::fromUtf8(sti.string()).c_str());
    return 0;
}
