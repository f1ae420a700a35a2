// The model XML readers: every model's reader reads the input as its file.
// Each must read to the end or stop, report what it cannot read, and leave
// no object behind (the document frees what it read).
#include "FuzzHjelp.h"
#include "ZdvActionXMLFile.h"
#include "ZdvArchiveXMLFile.h"
#include "ZdvGeodataXMLFile.h"
#include "ZdvNameXMLFile.h"
#include "ZdvPortalXMLFile.h"
#include "ZdvQueryXMLFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string fil = (fuzz::mappe() / "modell.xml").string();
    fuzz::skriv(fil, data, size);
    readGeodataXMLFile(fil);
    readQueryXMLFile(fil);
    readArchiveXMLFile(fil);
    readPortalXMLFile(fil);
    readActionXMLFile(fil);
    readNameXMLFile(fil);
    return 0;
}
