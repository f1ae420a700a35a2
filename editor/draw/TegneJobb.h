#pragma once
// The drawing of a file base by the draw rules of a command file into a
// picture: the drawing request (the view windows to draw) and the drawing of
// one base's groups through the drawing engine. The layer administration
// will hand the same request to every layer.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cPunkt.h"

class CTirbo;
class QImage;

// What one drawing run draws; the requester owns it for the whole run.
struct TegneVinduer {
    // Each window: four corners of a (possibly rotated) rectangle, upper
    // left, upper right, lower right, lower left, each north then east.
    std::vector<std::array<double, 8>> vinduer;
    // Clip polygon (east, north) and corners, used by web-map layers.
    std::vector<cPunkt> klippPolygon;
    std::vector<cPunkt> hjorner;
};

// A request of one window from the corners as the view gives them: east and
// north of upper left, upper right, lower right, lower left.
TegneVinduer LagTegneVindu(const std::array<double, 8>& ostNord);

enum class TegneResultat : int16_t {
    Tegnet,  // every group in the window was drawn
    Avbrutt, // stopped by the abort poll; the picture is partly drawn
    Feil,    // the command file could not be read; nothing was drawn
};

// One base drawn by the rules of a command file.
struct BaseTegning {
    CTirbo* base = nullptr;
    std::u16string kommandofil;
    // The foreground layer's base (its selection filter applies).
    bool forgrunn = true;
};

// Reads the command file's rules and selection for the base and draws the
// base's groups that meet the request's first window into the picture, areas
// first, then lines, points and texts. The picture's pixels map linearly onto
// the window: its upper left corner is pixel (0, 0), its lower right corner
// the picture's lower right edge. The abort poll is asked before every group.
// The caller holds the base's lock.
TegneResultat TegnBaseEtterRegler(QImage& bilde, const TegneVinduer& vinduer, const BaseTegning& tegning,
                                  const std::function<bool()>& avbrutt);
