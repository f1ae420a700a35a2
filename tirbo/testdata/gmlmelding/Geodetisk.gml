<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" gml:id="c">
 <gml:featureMember>
  <app:Rute gml:id="r1"><app:navn>Over fjellet</app:navn>
   <app:senterlinje><gml:Curve gml:id="k1" srsName="urn:ogc:def:crs:EPSG::4258"><gml:segments>
    <gml:GeodesicString><gml:posList>60.0 10.0 60.5 10.5</gml:posList></gml:GeodesicString>
   </gml:segments></gml:Curve></app:senterlinje>
  </app:Rute>
 </gml:featureMember>
</gml:FeatureCollection>
