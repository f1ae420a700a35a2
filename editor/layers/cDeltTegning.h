#pragma once
// The groups of one layer's drawing split over threads. The layer's thread
// takes the first share of the groups, each other thread a share after it
// in the drawing order, with a reader of the base (CTirbo::LC_LagLeser), a
// copy of the rules and a picture of its own; the pictures are then laid
// over the layer's picture in that order. The layer's thread, done with
// its share before the last one is, takes over the second half of what that
// share has left (its thread claims it block by block) as a share of its
// own, laid over after it. That gives the picture of one
// thread drawing every group only where each share drew over what lay below
// (no raster operation, no read-back, no smoothed text) in whole pixels
// (opaque or untouched): a thread stops at the first group that does not,
// and the layer's thread draws the rest of that share after laying the
// share's picture over; a share whose picture is not whole pixels after all
// is drawn again there. Rules with masks, symbol sets or raster operations,
// and bases with point clouds, are drawn by one thread.
#include <QtGui/QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class cTegneregler;
struct LC_UTVALG_BLOKK;

// One group of the drawing: the priority it is drawn at (-1 none) and what
// of it (TR_TEGN_...).
struct cTegnepost {
    LC_BGR bgr;
    int16_t prioritet = -1;
    int16_t hva = 0;
};

class cDeltTegning {
public:
    // Threads for a drawing (0: as many as the machine has, at most four;
    // 1: no split) from the number of groups on. The settings hold for the
    // process; tests set them.
    static void Sett(int32_t traader, size_t fraAntall);
    // The layer's thread's share against an even one (0.5 to 1.5), which
    // each split drawing learns anew for the next from its threads' times.
    static void SettEgenAndel(double andel);
    // For the tests: the last share's thread waits to draw until the
    // layer's thread has had its chance to take over the end of that share,
    // so that the take-over is drawn whatever the threads' speeds.
    static void SettVentPaaOvertak(bool vent);
    // Since the process started (for the tests): the shares drawn by other
    // threads and laid over, and the shares finished, in part or whole, on
    // the layer's thread.
    static size_t AntallLagtOver();
    static size_t AntallTegnetIgjen();
    // The drawings whose layer's thread took over the end of the last share.
    static size_t AntallOvertatt();

    // The picture (null when drawing on another surface, which is not
    // split), its window corners and resolution as TR_Bildeflate takes them.
    cDeltTegning(CTirbo& base, cTegneregler& regler, QImage& bilde, const std::array<double, 8>& hjorner,
                 double opplosning);

    // Works out the priorities of the groups that have none yet (each read
    // and given LC_BeregnPrioritet of the block). stopp is asked between
    // groups on the layer's thread (the abort and the picture shown so
    // far), avbrutt while it waits for the others. False when aborted.
    // prioritet gets, group by group, its one priority, or
    // INGEN_PRIORITET, or FLERE_PRIORITETER where the base must be asked
    // (several, or a group not read): the drawing's order is then laid out
    // without running over the group table again.
    bool BeregnPrioriteter(const std::vector<LC_BGR>& grupper, LC_UTVALG_BLOKK* blokk,
                           const std::function<bool()>& stopp, const std::function<bool()>& avbrutt,
                           std::vector<uint8_t>& prioritet);
    static constexpr uint8_t INGEN_PRIORITET = 0xFE;
    static constexpr uint8_t FLERE_PRIORITETER = 0xFF;

    // Draws the groups in order (each read, the rules' priority set, the
    // masks made ready when medMasker, then TegnGruppe in its own colour).
    bool Tegn(const std::vector<cTegnepost>& poster, bool medMasker, const std::function<bool()>& stopp,
              const std::function<bool()>& avbrutt);

private:
    // How many threads share n groups (1: the layer's thread alone).
    size_t antallDeler(size_t n) const;

    CTirbo& base_;
    cTegneregler& regler_;
    QImage& bilde_;
    std::array<double, 8> hjorner_;
    double opplosning_;
};
