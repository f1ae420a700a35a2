#pragma once
// The node numbers and point information of the group in a file base's
// buffer, read straight from the buffer as LC_GetKp and LC_GetPi give them:
// the checks ask for every point of every group, most of which have
// neither. What those calls would refuse or make (a point out of range, an
// empty buffer, a point cloud's made-up information) is left to them.
// Made when the group is in the buffer; a read of another group ends it.
#include <cstdint>

#include "CTirbo.h"
#include "LC_Typer.h"

namespace pruvik {

class Bufferpunkter {
public:
    explicit Bufferpunkter(CTirbo& t) : t_(t) {
        LC_FILADM* fil = nullptr;
        const LC_GRTAB_LINJE* g = t.LC_GetCurGrt();
        if (!t.LC_GetCurFil(&fil) || !fil || !g || fil->ulFilType == LC_FILTYPE_LAS)
            return;
        antall_ = t.LC_AntPkt();
        punkt_ = t.Punkt();
        antTegnPi_ = g->lAntTegnPi;
        if (!punkt_)
            antall_ = 0;
    }

    int16_t kp(int32_t p) const { return inni(p) ? punkt_[p - 1].sKp : t_.LC_GetKp(p); }

    // The point's information; empty without a call when it has none.
    const char16_t* pi(int32_t p) const {
        if (inni(p)) {
            const int32_t start = punkt_[p - 1].lPiStart;
            if (start < 0 || start >= antTegnPi_)
                return u"";
        }
        return t_.LC_GetPi(p);
    }

    // Whether no point of the group has information (nothing to look for).
    bool utenPi() const { return antall_ > 0 && antTegnPi_ == 0; }
    // Whether 1 to n are all points that are read straight.
    bool alleInni(int32_t n) const { return n <= antall_; }

private:
    bool inni(int32_t p) const { return p >= 1 && p <= antall_; }

    CTirbo& t_;
    const LC_PUNKT* punkt_ = nullptr;
    int32_t antall_ = 0;
    int32_t antTegnPi_ = 0;
};

} // namespace pruvik
