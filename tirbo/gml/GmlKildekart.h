#pragma once
// Where each feature of a GML document lies in its bytes, kept beside the
// work file so that a document written back is the document read with only
// the user's changes in it: a feature whose groups are as they were read is
// copied byte for byte, one whose attribute values alone changed has those
// values' texts replaced in its bytes, and only a feature changed otherwise
// (or a new one) is written anew. The reader writes the map; the writer
// takes it only while the document is the one it was made from (its size
// and modification time) and writes it again for the document it wrote.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

class CTirbo;

// A GINFO line of a feature's first group whose value is the text of one
// element of the document: the text's bytes [fra, til).
struct GmlKildeTekst {
    int16_t linje = 0;
    int64_t fra = 0, til = 0;
    int32_t verditype = 0; // as the reader's GmlEgenskap (2, 3 dates, 4 boolean)
    std::u16string navn;   // the line's dots and name, before its value
};

struct GmlKildeObjekt {
    int32_t gruppe = -1;           // the feature's first group
    int64_t start = 0, slutt = 0;  // the member's bytes [start, slutt)
    bool utenMedlem = false;       // the feature stands without a member element
    std::vector<int32_t> grupper;  // every group of the feature, the first one first
    uint64_t avtrykk = 0;          // all those groups' lines and points
    uint64_t geoAvtrykk = 0;       // their points and the other groups' lines
    std::vector<uint64_t> linjer;  // each line of the first group
    std::vector<GmlKildeTekst> tekster;
};

struct GmlKildekart {
    // The document the map was made from.
    int64_t storrelse = -1;
    int16_t tid[6] = {};
    // Where the root's end tag begins (new features go before it), the
    // member element's qualified name (empty: features without one, as in
    // gml:featureMembers) and whether the root is the one feature.
    int64_t rotSlutt = -1;
    std::u16string medlem;
    bool rotGeometri = false;
    std::vector<GmlKildeObjekt> objekter; // in the document's order
};

// The map's file for the document (in its index folder).
std::u16string GmlKildekartSti(CTirbo& tirbo, std::u16string_view dokument);
// Written beside its place and renamed over it, so that a map is whole or
// missing; false when it cannot be written.
bool GmlSkrivKildekart(const GmlKildekart& kart, const std::u16string& sti);
// The map, when it is whole and made from the document as it is now;
// otherwise false (the writer then writes the document anew).
bool GmlLesKildekart(const std::u16string& sti, const std::u16string& dokument, GmlKildekart& kart);
// The document's size and modification time; false when it has none.
bool GmlDokumentTid(const std::u16string& dokument, int64_t& storrelse, int16_t (&tid)[6]);
// True when the document's bytes are UTF-8 (a declaration of UTF-8 or none,
// with or without a byte-order mark): only then are texts put into them.
bool GmlDokumentErUtf8(const std::u16string& dokument);

// Fingerprints of the buffer group (its lines and its points), for telling
// whether a group is as it was read.
struct GmlGruppeAvtrykk {
    uint64_t alt = 0;     // lines and points
    uint64_t punkter = 0; // points alone
    std::vector<uint64_t> linjer;
};
GmlGruppeAvtrykk GmlBufferAvtrykk(CTirbo& tirbo);
// The fingerprints of a feature's groups as a whole (each group read into
// the buffer); false when one of them cannot be read or is deleted.
bool GmlObjektAvtrykk(CTirbo& tirbo, LC_FILADM* fil, const std::vector<int32_t>& grupper, uint64_t& alt,
                      uint64_t& geo, std::vector<uint64_t>* forsteLinjer);
