#pragma once
// The decimals a document's positions hold, found before it is read, so
// that its work file's head is written with a unit fine enough for them:
// a number moved in the editor is then written back with its element's
// decimals and its true value to the last of them. The work file's head is
// written before the features, so the reading cannot learn them as it goes.
//
// The scan follows the markup of every encoding the reader takes (UTF-8
// and 8-bit sets a byte at a time, UTF-16 and UTF-32 by their byte-order
// mark or first '<'), past comments, CDATA and instructions, and counts the
// numbers of gml:pos, gml:posList, gml:coordinates, the envelope's corners
// and GML 2's X, Y and Z. Which of a position's numbers is a height it
// takes from the srsDimension of the element or the elements around it;
// where none is given, the number's place is not known.
#include <cstddef>
#include <string>

struct GmlPosisjonsdesimaler {
    // The most decimals of an east or north number, of a height, and of a
    // number whose place is not known; -1 where there was none.
    int plan = -1;
    int hoyde = -1;
    int ukjent = -1;
    // The largest of them, by magnitude.
    double storstPlan = 0.0;
    double storstHoyde = 0.0;
    double storstUkjent = 0.0;
};

// The decimals of the document at the path (none where it cannot be read:
// the reading then says why), read in blocks of the size given.
GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const std::u16string& sti, size_t blokk = size_t{1} << 20);

// The scan of a text already in memory, in its own bytes.
GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const char* bytes, size_t antall);

// Test-only: documents are read from now on as if they held no positions
// (the base's default units), so that what the scan costs is measured
// against a reading without it.
void GmlPosisjonsdesimalerSettUten(bool uten);

struct GmlEnheter {
    double plan = 0.001;
    double hoyde = 0.001;
};

// The work file's units for a document of these decimals in a system of
// degrees or metres, with heights or without: a power of ten as fine as
// the finest of its numbers, never coarser than the base's defaults (a
// millionth of a degree, a thousandth of a metre, heights the plane's
// unit), and no finer than keeps its largest number below 10^15 units (the
// text's whole numbers are then exact in a double and read at once) nor
// than 10^-15.
GmlEnheter GmlEnheterFor(const GmlPosisjonsdesimaler& d, bool grader, bool medHoyde);
