#pragma once
// The documents of the GML reading tests: a feature collection that binds
// the namespaces they use, and features in gml:featureMember.
#include <string>

namespace gmltest {

inline const char* const HODE =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app"
  xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c1">
)";
inline const char* const HALE = "</gml:FeatureCollection>\n";

// The collection around the content.
inline std::string dok(const std::string& innhold)
{
    return std::string(HODE) + innhold + HALE;
}

// One feature in a gml:featureMember.
inline std::string medlem(const std::string& objekt)
{
    return "<gml:featureMember>" + objekt + "</gml:featureMember>\n";
}

// An Atom feed of two entries whose content is a feature.
inline const char* const ATOM = R"(<?xml version="1.0"?>
<feed xmlns="http://www.w3.org/2005/Atom" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app">
<title>Oppdateringer</title><id>urn:x</id>
<entry><title>En</title><updated>2024-01-01T00:00:00Z</updated><content type="application/xml">
<app:Fastmerke><app:navn>X</app:navn></app:Fastmerke></content></entry>
<entry><title>To</title><content type="application/xml"><app:Fastmerke><app:navn>Y</app:navn></app:Fastmerke></content></entry>
</feed>)";

} // namespace gmltest
