<?xml version="1.0" encoding="UTF-8"?>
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
</message:AIXMBasicMessage>
