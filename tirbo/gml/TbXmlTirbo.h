#pragma once
// What the XML side asks of the file-base object: the cancel question, the
// status line, the reading progress and the index folder of a data file,
// through its LC_Cancel, LC_ShowText, LC_StartMess/LC_ShowMess/LC_EndMess and
// LI_LagIdxKatalog (so a message handler installed on it and its index path
// are heeded). Without an object the program's services answer.
#include <cstdint>
#include <filesystem>
#include <string_view>

class CTirbo;

int32_t TbXml_Cancel(CTirbo* tirbo);
void TbXml_ShowText(CTirbo* tirbo, std::u16string_view tekst);
void TbXml_StartMess(CTirbo* tirbo, std::u16string_view sti);
void TbXml_ShowMess(CTirbo* tirbo, double prosent);
void TbXml_EndMess(CTirbo* tirbo);
// The grammar file of a data file: <name>.fml in the data file's plain index
// folder (<folder>/_idx_<name>_<extension>/).
std::filesystem::path TbXml_GrammatikkFil(CTirbo* tirbo, const std::filesystem::path& datafil);
