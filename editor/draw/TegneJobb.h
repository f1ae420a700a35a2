#pragma once
// The drawing of a file base by the draw rules of a command file into a
// picture: the drawing request (the view windows to draw) and the drawing of
// one base's groups through the drawing engine. The layer administration
// will hand the same request to every layer.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Filstempel.h"
#include "cPunkt.h"

class CTirbo;
class QImage;
class cTegneregler;

// The resolution of a 96 dpi screen, in pixels per metre.
inline constexpr double TR_SKJERM_OPPLOSNING = 3780.0;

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

// What tells that a command file has changed on disk.
using Kommandofilstempel = TR_Filstempel;
inline Kommandofilstempel LesKommandofilstempel(const std::u16string& sti)
{
    return TR_LesFilstempel(sti);
}

// A picture made the drawing surface of a rules object for one drawing: the
// window's four corners (east, north of upper left, upper right, lower
// right, lower left) map onto the picture's pixels, upper left at (0, 0),
// at the resolution (pixels per metre). The rules draw onto it while the
// object lives and onto nothing after.
class TR_Bildeflate {
public:
    TR_Bildeflate(QImage& bilde, cTegneregler& regler, const std::array<double, 8>& hjorner, double opplosning);
    ~TR_Bildeflate();
    TR_Bildeflate(const TR_Bildeflate&) = delete;
    TR_Bildeflate& operator=(const TR_Bildeflate&) = delete;

    // False for an empty picture or a window without width.
    bool Gyldig() const { return gyldig_; }
    // The scale number that makes one pixel the window's width over the
    // picture's.
    double Maalestokk() const { return mstk_; }
    // Whether everything drawn on the picture so far went over what lay
    // below (plat::qt::Surface::onlySourceOver).
    bool BareOverlegg() const;
    // From now on the surface draws nothing more after the first operation
    // that does not go over what lies below (plat::qt::Surface::stopAtNonSourceOver).
    void StoppVedIkkeOverlegg();

private:
    struct Flate;
    cTegneregler& regler_;
    std::unique_ptr<Flate> flate_;
    double mstk_ = 0;
    bool gyldig_ = false;
};

// The drawing of one base by one command file, kept from one drawing to the
// next: the rules and the selection are read at the first drawing and again
// only when the command file has changed on disk (its size or time), so
// their messages come once per change, not once per redraw. A file that
// could not be read is not read again until it changes. One thread draws
// with an object at a time.
class cRegelTegning {
public:
    explicit cRegelTegning(BaseTegning tegning);
    ~cRegelTegning();
    cRegelTegning(const cRegelTegning&) = delete;
    cRegelTegning& operator=(const cRegelTegning&) = delete;

    // Draws the base's groups that meet the request's first window into the
    // picture, areas first, then lines, points and texts. The picture's
    // pixels map linearly onto the window: its upper left corner is pixel
    // (0, 0), its lower right corner the picture's lower right edge. The
    // abort poll is asked before every group. The caller holds the base's
    // lock.
    TegneResultat Tegn(QImage& bilde, const TegneVinduer& vinduer, const std::function<bool()>& avbrutt);

    const BaseTegning& Oppdrag() const { return tegning_; }
    // How often the command file has been read (a failed read counts).
    int32_t AntallLesinger() const { return lesinger_; }

private:
    // The rules for the file as it is now; none when it cannot be read.
    cTegneregler* regler();

    BaseTegning tegning_;
    std::unique_ptr<cTegneregler> regler_;
    std::optional<Kommandofilstempel> lest_;
    int32_t lesinger_ = 0;
};

// Reads the selections and the draw rules of a command file into the rules
// object (a fresh one); false when either fails, after the reader's messages.
bool LesKommandofil(CTirbo& base, cTegneregler& regler, const std::u16string& kommandofil);

// One drawing with rules read for it alone (a new cRegelTegning).
TegneResultat TegnBaseEtterRegler(QImage& bilde, const TegneVinduer& vinduer, const BaseTegning& tegning,
                                  const std::function<bool()>& avbrutt);
