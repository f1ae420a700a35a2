#pragma once
// The conversion of Kalibrat: a common-point file becomes a ZOZO file of
// point groups beside it, named by the input's base name, "_", the file's
// version and ".SOS". The head has coordinate system 84, origin 0 0, unit
// 1e-13, the version line "..FELLESPUNKT-VERSJON" and the area of the points;
// each point is a ".PUNKT" group with "..PTEMA 1000", "..NAVN" and "..TYPE"
// and its position in seconds of arc. The output replaces an older file of
// that name only when it is complete.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class CTirbo;

struct KalibratResultat {
    bool ok = false;
    std::filesystem::path utfil;  // known once the version is read
    size_t antallPunkter = 0;
    std::u16string feil;          // why it failed
};

struct KalibratVarsel {
    // The output's path, as soon as it is known.
    std::function<void(const std::filesystem::path&)> utfil;
    // Progress in percent (0 to 100).
    std::function<void(int)> fremdrift;
};

// Converts in the given base. Messages of the base are not shown: a failure
// comes back with its reason.
KalibratResultat Kalibrer(CTirbo& tirbo, const std::filesystem::path& innfil, const KalibratVarsel& varsel = {});

// The output's path for an input and a version text. Characters that cannot
// stand in a file name (path separators, control characters) become "_".
std::filesystem::path KalibratUtfil(const std::filesystem::path& innfil, std::u16string_view versjon);
