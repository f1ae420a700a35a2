<?xml version="1.0" encoding="UTF-8"?>
<app:Hytte xmlns:app="http://example.org/app" xmlns:gml="http://www.opengis.net/gml/3.2" gml:id="h1">
  <gml:name>Hytte 1</gml:name>
  <app:navn>Fjellstua</app:navn>
  <app:senger>12</app:senger>
  <app:posisjon><gml:Point gml:id="hp1" srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>600000.5 6600000.5</gml:pos></gml:Point></app:posisjon>
</app:Hytte>
