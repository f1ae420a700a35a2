#pragma once
// The GML reader's spare features, attributes and geometries: a feature's
// objects are taken back when it is written and handed out again, cleared,
// for the next one, so that the usual feature costs no allocation once the
// first few are read.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "GmlLesObjekter.h"

class GmlObjektLager {
public:
    // As new, with the lager's geometries (GmlGruppe::NyGeometri).
    std::unique_ptr<GmlGruppe> NyGruppe();
    std::unique_ptr<GmlEgenskap> NyEgenskap(int32_t nivaa, std::u16string_view navn);
    std::unique_ptr<GmlGeometri> NyGeometri(int32_t type, std::u16string_view id);
    // Takes back the group with everything it owns.
    void TaTilbake(std::unique_ptr<GmlGruppe> g);

    // The most of each kind kept: a feature larger than the usual gives
    // back what is over.
    static constexpr size_t MAKS_GRUPPER = 4;
    static constexpr size_t MAKS_EGENSKAPER = 256;
    static constexpr size_t MAKS_GEOMETRIER = 64;
    // A geometry whose points take more room than this is not kept, so
    // that one large geometry's room is not held for the rest of the reading.
    static constexpr size_t MAKS_PUNKTROM = 4096;

private:
    void TaTilbake(std::unique_ptr<GmlEgenskap> e);
    void TaTilbake(std::unique_ptr<GmlGeometri> g);

    std::vector<std::unique_ptr<GmlGruppe>> grupper_;
    std::vector<std::unique_ptr<GmlEgenskap>> egenskaper_;
    std::vector<std::unique_ptr<GmlGeometri>> geometrier_;
    // The sub-attributes of one taken back.
    std::vector<std::unique_ptr<GmlEgenskap>> under_;
};
