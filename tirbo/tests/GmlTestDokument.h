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

// Points and lines as the reading benchmark makes them: n of each, in
// EPSG:25832, named and with ids, each line of punkter vertices; the
// decimals are the texts after the whole metres (the point's east and
// north, the vertices' east and north).
struct Desimaler {
    const char* punktOst;
    const char* punktNord;
    const char* linjeOst;
    const char* linjeNord;
};
inline std::string punkterOgLinjer(int n, int punkter, const Desimaler& d)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        const std::string id = std::to_string(i);
        s += medlem("<app:Punkt gml:id=\"p" + id + "\"><app:navn>Punkt " + id +
                    "</app:navn><app:geo><gml:Point gml:id=\"pg" + id +
                    "\" srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:pos>" + std::to_string(500000 + i) + d.punktOst +
                    " 6600000" + d.punktNord + "</gml:pos></gml:Point></app:geo></app:Punkt>");
        std::string pos;
        for (int p = 0; p < punkter; ++p)
            pos += (p ? " " : "") + std::to_string(500000 + i * 3 + p) + d.linjeOst + " " +
                   std::to_string(6600000 + p * 7) + d.linjeNord;
        s += medlem("<app:Linje gml:id=\"l" + id + "\"><app:navn>Linje " + id +
                    "</app:navn><app:geo><gml:LineString gml:id=\"lg" + id +
                    "\" srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:posList>" + pos +
                    "</gml:posList></gml:LineString></app:geo></app:Linje>");
    }
    return s;
}

// An AIXM message of two members (message:hasMember), whose geometries are
// AIXM's own: a surface and a point, each with an elevation beside its
// positions; more members after them.
inline std::string aixmMelding(const std::string& flere = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<message:AIXMBasicMessage xmlns:message="http://www.aixm.aero/schema/5.1/message" xmlns:aixm="http://www.aixm.aero/schema/5.1" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="m1">
  <message:hasMember>
    <aixm:VerticalStructure gml:id="vs1">
      <aixm:timeSlice>
        <aixm:VerticalStructureTimeSlice gml:id="vst1">
          <aixm:name>MAST</aixm:name>
          <aixm:part>
            <aixm:VerticalStructurePart gml:id="vsp1">
              <aixm:horizontalProjection_surfaceExtent>
                <aixm:ElevatedSurface gml:id="es1" srsName="urn:ogc:def:crs:EPSG::4326">
                  <gml:patches>
                    <gml:PolygonPatch>
                      <gml:exterior><gml:LinearRing><gml:posList>59.0 10.0 59.0 10.1 59.1 10.1 59.0 10.0</gml:posList></gml:LinearRing></gml:exterior>
                    </gml:PolygonPatch>
                  </gml:patches>
                  <aixm:elevation uom="M">120</aixm:elevation>
                </aixm:ElevatedSurface>
              </aixm:horizontalProjection_surfaceExtent>
            </aixm:VerticalStructurePart>
          </aixm:part>
        </aixm:VerticalStructureTimeSlice>
      </aixm:timeSlice>
    </aixm:VerticalStructure>
  </message:hasMember>
  <message:hasMember>
    <aixm:VerticalStructure gml:id="vs2">
      <aixm:timeSlice>
        <aixm:VerticalStructureTimeSlice gml:id="vst2">
          <aixm:name>PIPE</aixm:name>
          <aixm:part>
            <aixm:VerticalStructurePart gml:id="vsp2">
              <aixm:horizontalProjection_location>
                <aixm:ElevatedPoint gml:id="ep2" srsName="urn:ogc:def:crs:EPSG::4326">
                  <gml:pos>59.05 10.05</gml:pos>
                  <aixm:elevation uom="M">80</aixm:elevation>
                </aixm:ElevatedPoint>
              </aixm:horizontalProjection_location>
            </aixm:VerticalStructurePart>
          </aixm:part>
        </aixm:VerticalStructureTimeSlice>
      </aixm:timeSlice>
    </aixm:VerticalStructure>
  </message:hasMember>
)" + flere + "</message:AIXMBasicMessage>\n";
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
