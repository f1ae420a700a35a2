#pragma once
// The ids a GML document gave its features, kept beside the document's work
// file: per serial number the feature's gml:id, its geometry's gml:id and the
// geometry's element (LineString, Polygon, ...). The reader writes the table,
// the writer takes it so that a document saved again keeps what it had. It is
// a file of its own in the index folder, so that a ZOZO group never carries
// it and a ZOZO copy of a group never takes it along.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CTirbo;

struct GmlIder {
    std::u16string objekt;
    std::u16string geometri;
    std::u16string element;
};

using GmlIdTabell = std::map<int32_t, GmlIder>;

// The table's file for the document (in its index folder).
std::u16string GmlIdTabellSti(CTirbo& tirbo, std::u16string_view dokument);
// Writes the table (UTF-8 lines "snr TAB feature-id TAB geometry-id TAB
// element"); false when it cannot be written.
bool GmlSkrivIdTabell(const GmlIdTabell& tabell, const std::u16string& sti);
// Reads the table; a missing file gives an empty table, a line that is not
// one of the table's is left out.
GmlIdTabell GmlLesIdTabell(const std::u16string& sti);
