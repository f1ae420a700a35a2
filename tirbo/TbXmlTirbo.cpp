/*
 * Passes the status texts, reading progress and cancel question it is given on to the shared
 * service functions, leaving the CTirbo pointer unused, and works out where the grammar file of a
 * data file lies.
 */
#include "TbXmlTirbo.h"

#include "CTirboTjenester.h"

int32_t TbXml_Cancel(CTirbo* /*tirbo*/)
{
    return LJ_ErAvbrutt() & 0xFF;
}

void TbXml_ShowText(CTirbo* /*tirbo*/, std::u16string_view tekst)
{
    HL_StatusInfo(tekst);
}

void TbXml_StartMess(CTirbo* /*tirbo*/, std::u16string_view sti)
{
    HL_StatusLesStart(sti);
}

void TbXml_ShowMess(CTirbo* /*tirbo*/, double prosent)
{
    HL_StatusLesFremdrift(prosent);
}

void TbXml_EndMess(CTirbo* /*tirbo*/)
{
    HL_NullstillStatus();
}

std::filesystem::path TbXml_GrammatikkFil(CTirbo* /*tirbo*/, const std::filesystem::path& datafil)
{
    std::filesystem::path navn = datafil.stem();
    std::string ext = datafil.extension().string();
    if (!ext.empty())
        ext.erase(0, 1);
    // With /d/Kart.gml this gives /d/_idx_Kart_gml/Kart.fml; without an extension the folder name
    // ends in a bare underscore.
    std::filesystem::path katalog =
        datafil.parent_path() / ("_idx_" + navn.string() + "_" + ext);
    return katalog / (navn.string() + ".fml");
}
