#include "TbXmlTirbo.h"

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "UT_Sti.h"

// Without a file-base object (the XML side used on its own) the program's
// services answer.

int32_t TbXml_Cancel(CTirbo* tirbo)
{
    return tirbo ? tirbo->LC_Cancel() : (LJ_ErAvbrutt() & 0xFF);
}

void TbXml_ShowText(CTirbo* tirbo, std::u16string_view tekst)
{
    if (tirbo)
        tirbo->LC_ShowText(tekst);
    else
        HL_StatusInfo(tekst);
}

void TbXml_StartMess(CTirbo* tirbo, std::u16string_view sti)
{
    if (tirbo)
        tirbo->LC_StartMess(sti);
    else
        HL_StatusLesStart(sti);
}

void TbXml_ShowMess(CTirbo* tirbo, double prosent)
{
    if (tirbo)
        tirbo->LC_ShowMess(prosent);
    else
        HL_StatusLesFremdrift(prosent);
}

void TbXml_EndMess(CTirbo* tirbo)
{
    if (tirbo)
        tirbo->LC_EndMess();
    else
        HL_NullstillStatus();
}

std::filesystem::path TbXml_GrammatikkFil(CTirbo* tirbo, const std::filesystem::path& datafil)
{
    std::u16string katalog;
    if (tirbo) {
        // The plain index folder of the data file, under the base's index
        // path when one is set.
        tirbo->LI_LagIdxKatalog(katalog, UT_FraPath(datafil), true);
    } else {
        CTirbo::LI_LagIdxKatalog(katalog, UT_FraPath(datafil), true, u"");
    }
    return UT_TilPath(katalog) / (datafil.stem().string() + ".fml");
}
