#pragma once
// Prepared polygon files of the installation and the surfaces of a ZOZO
// file as an extract's area: the polygon-type file "NGRpolyfiler.ini" (one
// group per polygon file, entries "type=attribute"), the values that name
// the surfaces of a polygon file, the temporary copy of a polygon file, and
// the attribute names and values of a file's surfaces.
#include <string>
#include <string_view>
#include <vector>

// The polygon-type file's name in the map-services folder.
inline constexpr char16_t kPolygontypefil[] = u"NGRpolyfiler.ini";

// The file's non-empty lines, blanks removed, each as "group:line" (lines
// before the first group without group and colon). False with a message box
// when the file cannot be read or holds no entry; the list is then empty.
bool LesPolygontypefil(std::u16string_view fil, std::vector<std::u16string>& liste);

// One entry of the polygon-type file: the polygon file relative to the
// map-services folder (the group), the type name shown to the user and the
// ZOZO name of the attribute whose values name the polygons.
struct Polygontype {
    std::u16string seksjon, type, attributt;
};
// The entries in file order: split at the first ':' (an entry without one
// keeps the group before it) and the line at the first '='; entries
// without '=' give nothing.
std::vector<Polygontype> TolkPolygontyper(const std::vector<std::u16string>& oppforinger);
// The last entry of the type (the last one wins), nullptr for none.
const Polygontype* FinnPolygontype(const std::vector<Polygontype>& typer, std::u16string_view type);

// The distinct values of the attribute in the file's .FLATE groups, sorted
// without regard to case, each followed by one '*' per further surface of
// that value (stars in the file are not counted as part of a value). The
// file's KOORDSYS; 0 (with a message box) when it cannot be opened.
int LesPolygonVerdier(std::u16string_view fil, std::u16string_view zozonavn, std::vector<std::u16string>& liste);
// The name without its '*' marks.
std::u16string UtenStjerner(std::u16string_view navn);

// Whether a name from the polygon-type file may be joined to a folder: not
// empty, relative, without a drive and without ".." parts.
bool ErTryggPolygonsti(std::u16string_view relativ);
// Copies the polygon file (relative to the map-services folder, '\' or '/'
// between folders) into the program's temporary folder under the same
// relative name; the copy's path, empty (after a message box) on failure.
std::u16string KlargjorPolygonfil(std::u16string_view relativ);
// The same with the two folders given (each ending in '/').
std::u16string KlargjorPolygonfil(std::u16string_view relativ, std::u16string_view kartTjenester,
                                  std::u16string_view temp);

// The sorted distinct attribute names ("..NAVN"; "..REF" left out) of the
// file's .FLATE and .MULTIFLATE groups; false when the file cannot be read.
bool ListFilerIKatalog(std::u16string_view fil, std::vector<std::u16string>& navn);
// Every value of the attribute in those groups, one per occurrence in file
// order; false when the file cannot be read.
bool ListFilerMedMonster(std::u16string_view fil, std::u16string_view attributt, std::vector<std::u16string>& verdier);
