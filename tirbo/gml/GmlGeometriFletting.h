#pragma once
// A geometry of a document whose points moved, written back in the
// document's own bytes: the geometry the writer makes of the group (in the
// document's form) gives the positions, the document's element gives
// everything else, and of its positions those that did not move keep the
// document's text, every digit (and of a moved one, a number that stayed,
// as when a point moves along one axis). Where the two elements are not of one form
// (another element, another reference, a position count a point cannot
// hold, heights the document has no room for) nothing is merged and the
// reason is told.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "GmlKildeElement.h"

// Bytes [fra, til) of the document replaced by tekst.
struct GmlErstatning {
    size_t fra = 0, til = 0;
    std::string tekst;
};

struct GmlFletteValg {
    // The writer gives east and north in the other order than the
    // document's reference system does.
    bool byttAkser = false;
    // The document's dimension where its elements state none (0: from the
    // count of numbers).
    int dimensjon = 0;
    // The unit the base holds east and north in (0: the last decimal the
    // writer gives): a number of the document is unchanged when the base
    // holds it as the same count of units as the writer's.
    double enhet = 0;
    // The document's element is a geometry of its own kind (another
    // namespace than GML's, as AIXM's ElevatedPoint): it stands for the
    // writer's GML element, and its children of its own namespace are
    // none of the positions.
    bool egetSlag = false;
};

// The replacements of the document's element d (in dok) that give the
// positions of the written element n (in ny), appended to ut; false with
// the reason in hvorfor when they are not of one form.
bool GmlFlettGeometri(std::string_view dok, const GmlKildeElement& d, std::string_view ny, const GmlKildeElement& n,
                      const GmlFletteValg& valg, std::vector<GmlErstatning>& ut, std::u16string& hvorfor);
