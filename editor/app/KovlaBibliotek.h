#pragma once
// The versions of the libraries the program is built with, as the About box
// lists them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class DynLib;
}

std::vector<std::u16string> KovlaBibliotekVersjoner();

// "Hjørnekoordinat-beregning versjon ..." from the loaded map-sheet library;
// none when it is not loaded or lacks its version entry.
std::optional<std::u16string> KartbladVersjonslinje(const plat::DynLib* kartblad);
// "ZOZO-Pruvik versjon ..." from the quality-control library in the folder;
// none when it is missing or gives no version text.
std::optional<std::u16string> PruvikVersjonslinje(const std::filesystem::path& programkatalog);
// "ZOZO-Pruvik versjon %s" of a version text (cut at its first blank); none
// for a null text.
std::optional<std::u16string> PruvikLinje(const char16_t* versjon);
// "Molvin Map Server v. ... med klient-API v. ..." from the access object's
// version query.
std::u16string MolvinVersjonslinje();
