<?xml version="1.0" encoding="UTF-8"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app" timeStamp="2024-01-01T00:00:00Z" numberMatched="5" numberReturned="5">
  <wfs:member>
    <wfs:FeatureCollection timeStamp="2024-01-01T00:00:00Z" numberMatched="3" numberReturned="3">
      <wfs:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833"><gml:lowerCorner>600000.5 6600000.5</gml:lowerCorner><gml:upperCorner>600300.5 6600400.5</gml:upperCorner></gml:Envelope></wfs:boundedBy>
      <wfs:member>
        <app:Hytte gml:id="h1">
          <app:navn>Fjellstua</app:navn>
          <app:senger>12</app:senger>
          <app:posisjon><gml:Point gml:id="hp1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
      <wfs:member>
        <app:Hytte gml:id="h2">
          <app:navn>Dalbu</app:navn>
          <app:senger>4</app:senger>
          <app:posisjon><gml:Point gml:id="hp2" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600100.5 6600200.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
      <wfs:member>
        <app:Hytte gml:id="h3">
          <app:navn>Toppen</app:navn>
          <app:senger>8</app:senger>
          <app:posisjon><gml:Point gml:id="hp3" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600300.5 6600400.5</gml:pos></gml:Point></app:posisjon>
        </app:Hytte>
      </wfs:member>
    </wfs:FeatureCollection>
  </wfs:member>
  <wfs:member>
    <wfs:FeatureCollection timeStamp="2024-01-01T00:00:00Z" numberMatched="2" numberReturned="2">
      <wfs:member>
        <app:Sti gml:id="s1">
          <app:navn>Kyststien</app:navn>
          <app:geo><gml:LineString gml:id="sg1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:posList>600000 6600000 600010 6600020 600030 6600030</gml:posList></gml:LineString></app:geo>
        </app:Sti>
      </wfs:member>
      <wfs:member>
        <app:Sti gml:id="s2">
          <app:navn>Fjellstien</app:navn>
          <app:geo><gml:LineString gml:id="sg2" srsName="urn:ogc:def:crs:EPSG::25833"><gml:posList>600100 6600100 600110 6600120</gml:posList></gml:LineString></app:geo>
        </app:Sti>
      </wfs:member>
    </wfs:FeatureCollection>
  </wfs:member>
</wfs:FeatureCollection>
