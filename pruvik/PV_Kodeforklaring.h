#pragma once
// Facts about each group type, and the explanations of codes that the
// product's code explanation files give.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PV_Gruppe.h"

namespace pruvik {

// Group-type table, by the file's ZOZO version where it differs.
int16_t gtGeometri(int16_t kode);
int32_t gtMinPunkter(int16_t kode);
int32_t gtMaksPunkter(int16_t kode);
int16_t gtKlasse(int16_t kode);
void gtVersjoner(int16_t kode, double& fra, double& til);
int16_t gtPaakrevde(int16_t kode, TokenListe& liste);
const char16_t* gtNavn(int16_t kode);

// Code explanations; no text when there is no entry.
std::optional<std::u16string> kfHoydeMaalemetode(std::u16string_view metode);
std::optional<std::u16string> kfHoydeNoyaktighet(int32_t noyaktighet);
std::optional<std::u16string> kfNoyaktighet(int32_t noyaktighet);
std::optional<std::u16string> kfKoordsys(int32_t kode);
std::optional<std::u16string> kfMaalemetode(std::u16string_view metode);
int16_t kfDimensjon(std::u16string_view metode);
std::optional<std::u16string> kfSynbarhet(std::u16string_view kode);
std::optional<std::u16string> kfTegnsett(int16_t kode);

} // namespace pruvik
