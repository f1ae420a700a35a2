<?xml version="1.0"?>
<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs/2.0" xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app">
<wfs:member><app:Sted gml:id="s1"><app:navn>Oslo</app:navn><app:pos><gml:Point srsName="urn:ogc:def:crs:OGC:1.3:CRS84"><gml:pos>10.75 59.9</gml:pos></gml:Point></app:pos></app:Sted></wfs:member>
<wfs:member><app:Sted gml:id="s2"><app:navn>Bergen</app:navn><app:pos><gml:Point srsName="CRS:84"><gml:pos>5.32 60.39</gml:pos></gml:Point></app:pos></app:Sted></wfs:member>
</wfs:FeatureCollection>
