#pragma once
// Saved screen windows: the windows the user has saved under a name, one
// text line each ("name;x1;y1;x2;y2;x3;y3;x4;y4;system;#", the corners
// upper-left, upper-right, lower-right, lower-left), kept in memory while the
// program runs and in screen-window files (.sdv) on request.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZoomPanorer.h"

// The coordinate system of a window saved without one.
inline constexpr int32_t kViIngenKoordsys = -9999;

struct ViLagretVindu {
    std::u16string navn;
    ViHjorner hjorner{};
    int32_t koordsys = kViIngenKoordsys;
};

class cVindusliste {
public:
    // The line of a window; a ";" in the name becomes "_" (it ends the name).
    static std::u16string LagLinje(std::u16string_view navn, const ViHjorner& h, int32_t koordsys);
    // Reads one line; none when it is not a window line.
    static std::optional<ViLagretVindu> Tolk(std::u16string_view linje);

    // The first of "Vindu_001" ... "Vindu_099" that no entry carries; none
    // when all are taken.
    std::optional<std::u16string> NyttNavn() const;
    bool Finnes(std::u16string_view navn) const;
    void Lagre(std::u16string_view navn, const ViHjorner& h, int32_t koordsys);
    // Removes every entry of the name; the number removed.
    int32_t Slett(std::u16string_view navn);
    // The first entry of the name.
    std::optional<ViLagretVindu> Finn(std::u16string_view navn) const;
    std::vector<std::u16string> Hent() const;
    // Appends the file's windows; lines that are not windows are logged and
    // skipped. False (message 53) when the file cannot be opened.
    bool Les(std::u16string_view fil);
    // The list replaced by the file's windows; on a failed read (message 53)
    // the list stays as it was.
    bool LesErstatt(std::u16string_view fil);
    bool Skriv(std::u16string_view fil) const;

private:
    mutable std::mutex laas_;
    std::vector<std::u16string> linjer_;
};

// The program's list.
cVindusliste& Vi_Vindusliste();

// Transforms the corners between coordinate systems with the transformation
// given (north, east in; false on failure: the corner is kept and the
// failure reported through melding).
using ViTransformerPunkt = std::function<bool(double& nord, double& ost, int32_t fra, int32_t til)>;
void Vi_TransformerVindu(ViHjorner& h, int32_t fra, int32_t til, const ViTransformerPunkt& transformer);
