#pragma once
// What the root of a document of the application's own is (a root that is
// neither a collection of GML or WFS, nor an Atom feed, nor a geometry):
// one feature whose properties its children are, or a collection whose
// children are members or features. Only the children tell, so the reader
// asks before it reads the first of them: the document is read ahead until
// they tell, which as a rule is within its first elements.
#include <cstdint>
#include <string>
#include <string_view>

enum class GmlRotArt : uint8_t { Samling, EttObjekt };

// The GML namespaces (3.2 and the earlier one).
bool GmlErGmlNavnerom(std::u16string_view uri);

// The standard GML properties of a feature that a collection has not
// (validTime, locationName ...), by local name.
bool GmlErObjektegenskap(std::u16string_view lokalt);

// A member element among the root's children (gml:featureMember,
// gml:featureMembers, wfs:member or a member element of another namespace,
// such as AIXM's hasMember),
// or a GML geometry in a property of a child (the children are then
// features), make the root a collection; a GML geometry in a child (a
// property of the root) makes it one feature. Otherwise the root is one
// feature when it has a gml:id (or GML 2's fid) or a feature's standard
// GML property (gml:validTime, gml:locationName ...) and its name does not
// end in "Collection" (an empty collection), and a collection when it has
// neither, as a plain XML document is. A geometry's own parts straight in
// the root (gml:patches ...) are left to the reader, which refuses them. A
// document that cannot be read ahead is taken as a collection; its reading
// tells what is wrong with it.
GmlRotArt GmlFinnRotArt(const std::u16string& dokument);
