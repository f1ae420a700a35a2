// The object-catalogue text: read into a type registry; a registry that was
// read is written back and read again, which must succeed.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "DRGdmTypeRegistryExports.h"
#include "FuzzHjelp.h"
#include "ZdiConflict.h"
#include "ZdiTypeRegistry.h"

namespace {

std::unique_ptr<ZdiComposedTypeRegistry> les(const std::string& fil)
{
    ZdiConflictSet konflikter;
    try {
        return std::unique_ptr<ZdiComposedTypeRegistry>(DRGDM::importTypeRegistry("", fil, konflikter, ""));
    } catch (const std::exception&) {
        // Errors that end the import are thrown as standard exceptions.
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fil = (fuzz::mappe() / "katalog.txt").string();
    fuzz::skriv(fil, data, size);
    const std::unique_ptr<ZdiComposedTypeRegistry> register_ = les(fil);
    if (!register_)
        return 0;
    const std::string ut = (fuzz::mappe() / "skrevet.txt").string();
    ZdiConflictSet konflikter;
    if (DRGDM::exportTypeRegistry("", ut, register_.get(), konflikter) && !les(ut)) {
        std::fprintf(stderr, "fuzz: a catalogue that was read and written back cannot be read again\n");
        std::abort();
    }
    return 0;
}
