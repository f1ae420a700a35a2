/*
 * Keeps a small set of schemas and a document as string templates, and turns them into files on
 * disk and a finished document string. LagSkjemaer writes the schemas under a root folder in the
 * layout their relative schemaLocation paths expect, and Bygg makes a document that names them by
 * URL. A reader that follows those URLs goes from wfs.xsd to gml.xsd, and from there to
 * geometri.xsd and xlinks.xsd. Both functions need the same base, or the document and the building
 * schema point to different servers.
 */
#pragma once
// Small schemas written for the tests in the GML 3.2 and WFS 2.0 namespaces
// (only the types the tests use), an application schema, and documents that
// use them. "{BASE}" stands for the server's "http://127.0.0.1:<port>".
#include <string>

#include "XmlTestHjelp.h"

namespace xmltest {

// Entry point of the GML namespace: Point itself is declared in geometri.xsd, so the type below
// resolves only when the include is followed. The include has the same target namespace, while
// xlink is another namespace and must be imported. From ogc/gml/3.2.1/ the import path leads to
// ogc/xlink/1.0.0/xlinks.xsd.
inline const char* kGml = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:gml="http://www.opengis.net/gml/3.2"
  xmlns:xlink="http://www.w3.org/1999/xlink"
  targetNamespace="http://www.opengis.net/gml/3.2" elementFormDefault="qualified">
  <import namespace="http://www.w3.org/1999/xlink" schemaLocation="../../xlink/1.0.0/xlinks.xsd"/>
  <include schemaLocation="geometri.xsd"/>
  <complexType name="PointPropertyType">
    <sequence><element ref="gml:Point" minOccurs="0"/></sequence>
    <attributeGroup ref="xlink:simpleAttrs"/>
  </complexType>
</schema>
)";

// Since gml:id has type ID, its values must be unique within a document, features and points
// alike. AbstractFeature is abstract and can't appear itself; an element of its substitution group
// stands in its place, which is how an application's own feature fits into featureMember. A pos is
// a list of doubles, so "100 200" is one value with two items.
inline const char* kGeometri = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:gml="http://www.opengis.net/gml/3.2"
  targetNamespace="http://www.opengis.net/gml/3.2" elementFormDefault="qualified">
  <attribute name="id" type="ID"/>
  <complexType name="AbstractGMLType" abstract="true">
    <attribute ref="gml:id" use="optional"/>
  </complexType>
  <complexType name="AbstractFeatureType" abstract="true">
    <complexContent><extension base="gml:AbstractGMLType"/></complexContent>
  </complexType>
  <element name="AbstractFeature" type="gml:AbstractFeatureType" abstract="true"/>
  <simpleType name="doubleList"><list itemType="double"/></simpleType>
  <complexType name="DirectPositionType">
    <simpleContent><extension base="gml:doubleList"><attribute name="srsName" type="anyURI"/></extension></simpleContent>
  </complexType>
  <element name="pos" type="gml:DirectPositionType"/>
  <complexType name="PointType">
    <complexContent><extension base="gml:AbstractGMLType">
      <sequence><element ref="gml:pos"/></sequence>
      <attribute name="srsName" type="anyURI"/>
    </extension></complexContent>
  </complexType>
  <element name="Point" type="gml:PointType"/>
  <complexType name="FeaturePropertyType">
    <sequence><element ref="gml:AbstractFeature"/></sequence>
  </complexType>
  <element name="featureMember" type="gml:FeaturePropertyType"/>
  <complexType name="FeatureCollectionType">
    <complexContent><extension base="gml:AbstractFeatureType">
      <sequence><element ref="gml:featureMember" minOccurs="0" maxOccurs="unbounded"/></sequence>
    </extension></complexContent>
  </complexType>
  <element name="FeatureCollection" type="gml:FeatureCollectionType" substitutionGroup="gml:AbstractFeature"/>
</schema>
)";

// The href is a global attribute, so documents must write it with the namespace prefix. The group
// only refers to it, and gml.xsd takes in the group by name.
inline const char* kXlink = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:xlink="http://www.w3.org/1999/xlink"
  targetNamespace="http://www.w3.org/1999/xlink">
  <attribute name="href" type="anyURI"/>
  <attributeGroup name="simpleAttrs"><attribute ref="xlink:href" use="optional"/></attributeGroup>
</schema>
)";

// A member holds exactly one element from a namespace other than WFS. Strict processing demands a
// declaration for that element, so a document with app:Bygning is valid only if the application
// schema was loaded too.
inline const char* kWfs = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:wfs="http://www.opengis.net/wfs/2.0"
  targetNamespace="http://www.opengis.net/wfs/2.0" elementFormDefault="qualified">
  <import namespace="http://www.opengis.net/gml/3.2" schemaLocation="../../gml/3.2.1/gml.xsd"/>
  <element name="FeatureCollection">
    <complexType>
      <sequence>
        <element name="member" minOccurs="0" maxOccurs="unbounded">
          <complexType><sequence><any namespace="##other" processContents="strict"/></sequence></complexType>
        </element>
      </sequence>
      <attribute name="numberMatched" type="string"/>
    </complexType>
  </element>
</schema>
)";

// Bygning can replace gml:AbstractFeature because its type extends AbstractFeatureType, from which
// it also inherits gml:id. The sequence fixes the order: navn, then posisjon, and nothing after.
// The GML import is absolute, so it resolves alike from both places where LagSkjemaer writes this
// schema.
inline const char* kBygning = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:app="http://example.test/app"
  xmlns:gml="http://www.opengis.net/gml/3.2"
  targetNamespace="http://example.test/app" elementFormDefault="qualified">
  <import namespace="http://www.opengis.net/gml/3.2" schemaLocation="{BASE}/ogc/gml/3.2.1/gml.xsd"/>
  <element name="Bygning" substitutionGroup="gml:AbstractFeature">
    <complexType><complexContent><extension base="gml:AbstractFeatureType">
      <sequence>
        <element name="navn" type="string"/>
        <element name="posisjon" type="gml:PointPropertyType"/>
      </sequence>
    </extension></complexContent></complexType>
  </element>
</schema>
)";

// An application schema whose part in a sub-folder includes a schema that
// lies one folder up: found only against the parent schema, after a 404.
inline const char* kHoved = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:app="http://example.test/app"
  targetNamespace="http://example.test/app" elementFormDefault="qualified">
  <include schemaLocation="sub/del.xsd"/>
  <element name="Hoved" type="app:DelType"/>
</schema>
)";

// Written to app/sub/del.xsd, so the include below first resolves to app/sub/felles.xsd, which
// LagSkjemaer does not create. The file lies at app/felles.xsd, the address found by resolving
// against hoved.xsd instead.
inline const char* kDel = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:app="http://example.test/app"
  targetNamespace="http://example.test/app" elementFormDefault="qualified">
  <include schemaLocation="felles.xsd"/>
  <complexType name="DelType"><sequence><element name="verdi" type="app:Felles"/></sequence></complexType>
</schema>
)";

// Defines the type that DelType needs; if this include is not found, the element verdi has no type
// and the schema set is incomplete.
inline const char* kFelles = R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:app="http://example.test/app"
  targetNamespace="http://example.test/app" elementFormDefault="qualified">
  <simpleType name="Felles"><restriction base="string"/></simpleType>
</schema>
)";

// The schemaLocation value is a list of namespace and address pairs split at white space, so what
// replaces {APP} must contain no spaces. {EKSTRA} stands after posisjon, where the sequence of
// Bygning has already ended. Only the first point has an srsName, so both forms of the optional
// attribute occur.
inline const char* kBygg = R"(<?xml version="1.0" encoding="UTF-8"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0"
  xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.test/app"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
  xsi:schemaLocation="http://www.opengis.net/wfs/2.0 {BASE}/ogc/wfs/2.0/wfs.xsd http://example.test/app {APP}">
  <wfs:member>
    <app:Bygning gml:id="b1">
      <app:navn>Rådhuset</app:navn>
      <app:posisjon><gml:Point gml:id="p1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>100 200</gml:pos></gml:Point></app:posisjon>
    </app:Bygning>
  </wfs:member>
  <wfs:member>
    <app:Bygning gml:id="b2">
      <app:navn>Kirken</app:navn>
      <app:posisjon><gml:Point gml:id="p2"><gml:pos>300 400</gml:pos></gml:Point></app:posisjon>
      {EKSTRA}
    </app:Bygning>
  </wfs:member>
</wfs:FeatureCollection>
)";

// Meant to be put into an XML attribute, hence &amp; between the parameters: a parser hands on a
// plain &. The namespace inside NAMESPACE is percent-encoded, so its colon and slashes are not
// read as part of the URL's own syntax.
inline const char* kDftUrl =
    "{BASE}/wfs?SERVICE=WFS&amp;VERSION=2.0.0&amp;REQUEST=DescribeFeatureType&amp;TYPENAME=app:Bygning"
    "&amp;NAMESPACE=xmlns(app,http%3A%2F%2Fexample.test%2Fapp)";

// The files the server serves.
inline void LagSkjemaer(const fs::path& rot, const std::string& base)
{
    // The folders mirror the paths inside the schemas: wfs.xsd in ogc/wfs/2.0 reaches GML through
    // ../../gml/3.2.1/gml.xsd. Moving one file breaks the imports that lead to it.
    skriv(rot / "ogc/gml/3.2.1/gml.xsd", kGml);
    skriv(rot / "ogc/gml/3.2.1/geometri.xsd", kGeometri);
    skriv(rot / "ogc/xlink/1.0.0/xlinks.xsd", kXlink);
    skriv(rot / "ogc/wfs/2.0/wfs.xsd", kWfs);
    // Only this schema contains {BASE}; the others use relative paths and are written unchanged.
    skriv(rot / "app/bygning.xsd", erstatt(kBygning, "{BASE}", base));
    // The same schema under a second name, so a test can get identical content by another address.
    skriv(rot / "dft/app_Bygning.xsd", erstatt(kBygning, "{BASE}", base));
    skriv(rot / "app/hoved.xsd", kHoved);
    skriv(rot / "app/sub/del.xsd", kDel);
    // Must stay in app and not in app/sub, otherwise the first lookup from del.xsd would succeed
    // and the fallback to the parent schema would go untested.
    skriv(rot / "app/felles.xsd", kFelles);
}

// A document of two buildings; app is the application schema's location,
// ekstra is put into the second building (an element the schema lacks makes
// the document invalid).
inline std::string Bygg(const std::string& base, const std::string& app,
                        const std::string& ekstra = "")
{
    // {BASE} is replaced last because app and ekstra may contain it themselves. With app set to
    // kDftUrl, this step brings in a new {BASE}, which the final step then fills in.
    std::string s = erstatt(kBygg, "{APP}", app);
    s = erstatt(s, "{EKSTRA}", ekstra);
    return erstatt(s, "{BASE}", base);
}

} // namespace xmltest
