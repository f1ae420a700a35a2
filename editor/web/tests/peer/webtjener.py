#!/usr/bin/env python3
"""Loopback map server for the web-layer tests.

start DIR [sporbar]: writes a small raster (an ASCII grid made a GeoTIFF by
gdal_translate) and a GeoJSON of polygons and a road in EPSG:25832 over the
sample data's area, a mapfile, mapserver.conf and mapcache.xml into DIR,
starts a threaded HTTP server on 127.0.0.1 (port 0) that runs MapServer
(/mapserv) and MapCache (/mapcache/...) as CGI programs, and writes the port
and the server's pid into DIR. /rest/ serves a static WMTS that offers its
tiles only by an address template (no KVP), from DIR/rest/. MapCache asks MapServer through the same
server, so it must be threaded. With "sporbar" the polygon and road layers
are queryable (a TEMPLATE and their items for GetFeatureInfo), for the
feature-information tests; the default mapfile has no queryable layer.
With "oversikt" it serves the sample area's overview map instead (the
editor's KartTjenester/Oversikt map: coast, road, frame and place), as the
shipped service list names it: the WMS layer and the WMTS tile set
"oversikt"; a port after it is taken instead of any free one
(scripts/kartserver.sh serves it so on 127.0.0.1:8680).
stop DIR: ends the server by its pid.
serve DIR: the server itself (started by start).
"""
import http.server
import os
import signal
import socketserver
import subprocess
import sys
import threading
import time

MAPSERV = "/usr/lib/cgi-bin/mapserv"
MAPCACHE = "/usr/lib/cgi-bin/mapcache"
# The area: 5120 m squares from this corner (the sample file lies inside).
V, S = 595000, 6648000
SIDE = 5120


def skriv(sti, tekst):
    with open(sti, "w", encoding="utf-8") as f:
        f.write(tekst)


def lag_data(d):
    n = 64
    celle = SIDE / n
    rader = []
    for r in range(n):
        rader.append(" ".join(str((r * 4 + c * 2) % 256 if (r // 8 + c // 8) % 2 == 0 else (c * 4) % 256)
                              for c in range(n)))
    skriv(os.path.join(d, "grid.asc"),
          f"ncols {n}\nnrows {n}\nxllcorner {V}\nyllcorner {S}\ncellsize {celle}\n" + "\n".join(rader) + "\n")
    subprocess.run(["gdal_translate", "-q", "-of", "GTiff", "-ot", "Byte", "-a_srs", "EPSG:25832",
                    os.path.join(d, "grid.asc"), os.path.join(d, "grid.tif")], check=True)
    skriv(os.path.join(d, "flater.geojson"), """{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"Park"},"geometry":{"type":"Polygon","coordinates":[[[596300,6649200],[597100,6649200],[597100,6649800],[596300,6649800],[596300,6649200]]]}},
{"type":"Feature","properties":{"navn":"Tomt"},"geometry":{"type":"Polygon","coordinates":[[[597500,6649900],[598200,6649900],[598200,6650400],[597500,6650400],[597500,6649900]]]}}
]}
""")
    skriv(os.path.join(d, "vei.geojson"), """{"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"Vei"},"geometry":{"type":"LineString","coordinates":[[595500,6648500],[596800,6649600],[598000,6650100],[599500,6652000]]}}
]}
""")


OVERSIKT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "data", "Oversikt.sos")


def les_oversikt():
    """The overview map's groups as GeoJSON features (ZOZO: "..NØ" lines of
    north and east in units of ...ENHET from ...ORIGO-NØ)."""
    origo, enhet = (0.0, 0.0), 1.0
    grupper, gruppe, koordinater = [], None, False
    with open(OVERSIKT, encoding="utf-8-sig") as f:
        for linje in f:
            ord_ = linje.split()
            if not ord_:
                continue
            if ord_[0] == "...ORIGO-NØ":
                origo = (float(ord_[1]), float(ord_[2]))
            elif ord_[0] == "...ENHET":
                enhet = float(ord_[1])
            elif ord_[0] in (".KURVE", ".PUNKT"):
                gruppe = {"type": ord_[0][1:], "egenskaper": {}, "punkt": []}
                grupper.append(gruppe)
                koordinater = False
            elif ord_[0].startswith("."):
                koordinater = ord_[0] == "..NØ"
                if gruppe is not None and ord_[0].startswith("..") and not koordinater:
                    gruppe["egenskaper"][ord_[0][2:].lower()] = " ".join(ord_[1:]).strip('"')
            elif koordinater and gruppe is not None:
                n, e = float(ord_[0]), float(ord_[1])
                gruppe["punkt"].append([origo[1] + e * enhet, origo[0] + n * enhet])
    objekter = []
    for g in grupper:
        geometri = ({"type": "LineString", "coordinates": g["punkt"]} if g["type"] == "KURVE"
                    else {"type": "Point", "coordinates": g["punkt"][0]})
        objekter.append({"type": "Feature", "properties": g["egenskaper"], "geometry": geometri})
    return {"type": "FeatureCollection", "features": objekter}


def skriv_tjenesteoppsett(d, url, lag, flis, tittel=None):
    """MapServer's configuration and MapCache's tile set over the map's layers."""
    tittel_linje = f"\n    <metadata><title>{tittel}</title></metadata>" if tittel else ""
    skriv(os.path.join(d, "mapserver.conf"), f"""CONFIG
  ENV
    MS_MAP_PATTERN "^{d}/.*\\.map$"
    MS_MAPFILE "{d}/test.map"
  END
END
""")
    os.makedirs(os.path.join(d, "cache"), exist_ok=True)
    os.makedirs(os.path.join(d, "laas"), exist_ok=True)
    skriv(os.path.join(d, "mapcache.xml"), f"""<?xml version="1.0" encoding="UTF-8"?>
<mapcache>
  <cache name="disk" type="disk"><base>{d}/cache</base></cache>
  <source name="ms" type="wms">
    <getmap><params><FORMAT>image/png</FORMAT><LAYERS>{lag}</LAYERS></params></getmap>
    <http><url>{url}/mapserv?</url></http>
  </source>
  <grid name="utm32">
    <metadata><title>UTM 32</title></metadata>
    <srs>EPSG:25832</srs>
    <units>m</units>
    <extent>{V} {S} {V + SIDE} {S + SIDE}</extent>
    <resolutions>20 10 5 2.5 1.25</resolutions>
    <size>256 256</size>
  </grid>
  <format name="PNGRGB" type="PNG"><compression>fast</compression></format>
  <tileset name="{flis}">{tittel_linje}
    <source>ms</source>
    <cache>disk</cache>
    <grid>utm32</grid>
    <format>PNGRGB</format>
    <metatile>1 1</metatile>
    <metabuffer>0</metabuffer>
  </tileset>
  <default_format>PNGRGB</default_format>
  <service type="wmts" enabled="true"/>
  <service type="wms" enabled="false"/>
  <errors>report</errors>
  <locker type="disk"><directory>{d}/laas</directory></locker>
</mapcache>
""")


def lag_oversikt(d, port):
    url = f"http://127.0.0.1:{port}"
    import json
    skriv(os.path.join(d, "oversikt.geojson"), json.dumps(les_oversikt(), ensure_ascii=False))
    skriv(os.path.join(d, "test.map"), f"""MAP
  NAME "oversikt"
  EXTENT {V} {S} {V + SIDE} {S + SIDE}
  SIZE 512 512
  UNITS METERS
  IMAGECOLOR 255 255 255
  PROJECTION "init=epsg:25832" END
  OUTPUTFORMAT NAME "png" DRIVER "AGG/PNG" MIMETYPE "image/png" IMAGEMODE RGB EXTENSION "png" END
  SYMBOL NAME "sirkel" TYPE ELLIPSE FILLED TRUE POINTS 1 1 END END
  WEB
    METADATA
      "wms_title" "Oversiktskart over eksempelområdet"
      "wms_onlineresource" "{url}/mapserv?"
      "wms_srs" "EPSG:25832 EPSG:25833 EPSG:4258"
      "wms_enable_request" "*"
      "wms_getmap_formatlist" "image/png"
    END
  END
  LAYER
    NAME "oversikt"
    TYPE LINE
    STATUS ON
    CONNECTIONTYPE OGR
    CONNECTION "{d}/oversikt.geojson"
    DATA "SELECT * FROM oversikt WHERE OGR_GEOMETRY='LINESTRING'"
    PROJECTION "init=epsg:25832" END
    METADATA "wms_title" "Oversiktskart" END
    CLASSITEM "objtype"
    CLASS EXPRESSION "Kystkontur" STYLE COLOR 40 110 200 WIDTH 3 END END
    CLASS EXPRESSION "VegSenterlinje" STYLE COLOR 220 60 40 WIDTH 4 END END
    CLASS STYLE COLOR 110 110 110 WIDTH 1 END END
  END
  LAYER
    NAME "stedsnavn"
    TYPE POINT
    STATUS ON
    CONNECTIONTYPE OGR
    CONNECTION "{d}/oversikt.geojson"
    DATA "SELECT * FROM oversikt WHERE OGR_GEOMETRY='POINT'"
    PROJECTION "init=epsg:25832" END
    METADATA "wms_title" "Stedsnavn" END
    CLASS STYLE SYMBOL "sirkel" SIZE 10 COLOR 20 20 20 END END
  END
END
""")
    skriv_tjenesteoppsett(d, url, "oversikt,stedsnavn", "oversikt", "Oversiktskart over eksempelområdet")


def lag_oppsett(d, port):
    url = f"http://127.0.0.1:{port}"
    sporbar = os.path.exists(os.path.join(d, "sporbar"))
    # A queryable layer needs a TEMPLATE; text/plain lists the included items.
    sporring = f'\n    TEMPLATE "{d}/info.html"\n    METADATA "wms_include_items" "all" END' if sporbar else ""
    if sporbar:
        # The HTML answer carries a script and markup: the client must show
        # it as text only.
        skriv(os.path.join(d, "info.html"), "<!-- MapServer Template -->\n"
              "<p><b>[navn]</b> &amp; <script>document.title='kjort'</script><a href=\"javascript:void(0)\">lenke</a></p>\n")
    infoformater = '\n      "wms_getfeatureinfo_formatlist" "text/plain,text/html,application/vnd.ogc.gml"' if sporbar else ""
    skriv(os.path.join(d, "test.map"), f"""MAP
  NAME "kovlatest"
  EXTENT {V} {S} {V + SIDE} {S + SIDE}
  SIZE 512 512
  UNITS METERS
  IMAGECOLOR 255 255 255
  PROJECTION "init=epsg:25832" END
  OUTPUTFORMAT NAME "png" DRIVER "AGG/PNG" MIMETYPE "image/png" IMAGEMODE RGB EXTENSION "png" END
  OUTPUTFORMAT NAME "geojson" DRIVER "OGR/GEOJSON" MIMETYPE "application/json; subtype=geojson" FORMATOPTION "STORAGE=memory" FORMATOPTION "FORM=simple" END
  OUTPUTFORMAT NAME "jpeg" DRIVER "AGG/JPEG" MIMETYPE "image/jpeg" IMAGEMODE RGB EXTENSION "jpg" END
  WEB
    METADATA
      "wms_title" "Kovla testtjeneste"
      "wms_onlineresource" "{url}/mapserv?"
      "wms_srs" "EPSG:25832 EPSG:25833 EPSG:4258"
      "wms_enable_request" "*"
      "wms_getmap_formatlist" "image/png,image/jpeg"{infoformater}
      "wfs_title" "Kovla testtjeneste WFS"
      "wfs_onlineresource" "{url}/mapserv?"
      "wfs_srs" "EPSG:25832 EPSG:25833 EPSG:4258"
      "wfs_enable_request" "*"
      "wfs_getfeature_formatlist" "gml3,geojson"
    END
  END
  LAYER
    NAME "bakgrunn"
    TYPE RASTER
    STATUS ON
    DATA "{d}/grid.tif"
    PROJECTION "init=epsg:25832" END
    METADATA "wms_title" "Bakgrunnsraster" END
    PROCESSING "RESAMPLE=NEAREST"
    CLASSITEM "[pixel]"
    CLASS EXPRESSION ([pixel] < 80) STYLE COLOR 200 230 190 END END
    CLASS EXPRESSION ([pixel] < 160) STYLE COLOR 185 215 240 END END
    CLASS EXPRESSION ([pixel] >= 160) STYLE COLOR 240 225 190 END END
  END
  LAYER
    NAME "flater"
    TYPE POLYGON
    STATUS ON
    CONNECTIONTYPE OGR
    CONNECTION "{d}/flater.geojson"
    PROJECTION "init=epsg:25832" END{sporring}
    METADATA "wms_title" "Flater" "wfs_title" "Flater" "gml_include_items" "all" "gml_featureid" "navn" END
    CLASS STYLE COLOR 120 200 120 OUTLINECOLOR 40 110 40 WIDTH 2 END END
  END
  LAYER
    NAME "vei"
    TYPE LINE
    STATUS ON
    CONNECTIONTYPE OGR
    CONNECTION "{d}/vei.geojson"
    PROJECTION "init=epsg:25832" END{sporring}
    METADATA "wms_title" "Vei" "wfs_title" "Vei" "gml_include_items" "all" "gml_featureid" "navn" END
    CLASS STYLE COLOR 220 80 40 WIDTH 5 END END
  END
END
""")
    skriv_tjenesteoppsett(d, url, "bakgrunn,flater,vei", "bakgrunn")


def lag_rest(d, url):
    """A WMTS that offers its tiles only by an address template (REST): a
    static capabilities document and one tile, served from DIR/rest/."""
    rest = os.path.join(d, "rest")
    os.makedirs(os.path.join(rest, "fliser", "0", "0"), exist_ok=True)
    skriv(os.path.join(rest, "WMTSCapabilities.xml"), f"""<?xml version="1.0" encoding="UTF-8"?>
<Capabilities xmlns="http://www.opengis.net/wmts/1.0" xmlns:ows="http://www.opengis.net/ows/1.1" version="1.0.0">
  <ows:ServiceIdentification>
    <ows:Title>Bare REST</ows:Title>
    <ows:ServiceType>OGC WMTS</ows:ServiceType>
    <ows:ServiceTypeVersion>1.0.0</ows:ServiceTypeVersion>
  </ows:ServiceIdentification>
  <Contents>
    <Layer>
      <ows:Title>Fliser</ows:Title>
      <ows:Identifier>fliser</ows:Identifier>
      <Style isDefault="true"><ows:Identifier>default</ows:Identifier></Style>
      <Format>image/png</Format>
      <TileMatrixSetLink><TileMatrixSet>utm32</TileMatrixSet></TileMatrixSetLink>
      <ResourceURL format="image/png" resourceType="tile" template="{url}/rest/fliser/{{TileMatrix}}/{{TileRow}}/{{TileCol}}.png"/>
    </Layer>
    <TileMatrixSet>
      <ows:Identifier>utm32</ows:Identifier>
      <ows:SupportedCRS>urn:ogc:def:crs:EPSG::25832</ows:SupportedCRS>
      <TileMatrix>
        <ows:Identifier>0</ows:Identifier>
        <ScaleDenominator>71428.57142857143</ScaleDenominator>
        <TopLeftCorner>{V} {S + SIDE}</TopLeftCorner>
        <TileWidth>256</TileWidth>
        <TileHeight>256</TileHeight>
        <MatrixWidth>1</MatrixWidth>
        <MatrixHeight>1</MatrixHeight>
      </TileMatrix>
    </TileMatrixSet>
  </Contents>
</Capabilities>
""")
    subprocess.run(["gdal_translate", "-q", "-of", "PNG", "-outsize", "256", "256", os.path.join(d, "grid.tif"),
                    os.path.join(rest, "fliser", "0", "0", "0.png")], check=True)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    katalog = ""
    # The addresses asked under /henger-forst/.
    laas = threading.Lock()
    sett = set()

    def log_message(self, fmt, *args):
        with open(os.path.join(self.katalog, "tilgang.log"), "a", encoding="utf-8") as f:
            f.write("%s\n" % (fmt % args))

    def svar_tekst(self, tekst):
        kropp = tekst.encode("utf-8")
        self.send_response(200, "OK")
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(kropp)))
        self.end_headers()
        self.wfile.write(kropp)

    def do_GET(self):
        sti, _, sporring = self.path.partition("?")
        # Services that fail, for the tests of what the user is told:
        # /soppel answers every request with a web page; /treg/<s>/... waits
        # s seconds before it answers as the rest of the path; /ikkebilde/...
        # answers as the rest of the path but pictures and tiles with a page;
        # /latin1/... answers as the rest of the path, its addresses under
        # /latin1/, and features in ISO 8859-1 under their UTF-8 declaration,
        # as a server whose data are stored so (the plot "Tomt" is "Tømt"
        # there, so that a letter shows it); /henger-forst/<navn>/... answers
        # as the rest of the path but the first request of each picture or
        # tile (each address once), which waits a minute and gets no
        # answer, as a server too loaded to answer in time.
        prefiks = ""
        latin1 = False
        if sti.startswith("/soppel"):
            self.svar_tekst("<html><body><h1>Vedlikehold</h1>Tjenesten er ikke tilgjengelig.</body></html>")
            return
        if sti.startswith("/treg/"):
            sekunder, _, rest = sti[len("/treg/"):].partition("/")
            time.sleep(float(sekunder))
            prefiks, sti = "/treg/" + sekunder, "/" + rest
        elif sti.startswith("/ikkebilde/"):
            stor = sporring.upper()
            if "REQUEST=GETTILE" in stor or "REQUEST=GETMAP" in stor:
                self.svar_tekst("<html><body>Ingen bilder i dag.</body></html>")
                return
            prefiks, sti = "/ikkebilde", sti[len("/ikkebilde"):]
        elif sti.startswith("/latin1/"):
            prefiks, sti, latin1 = "/latin1", sti[len("/latin1"):], True
        elif sti.startswith("/henger-forst/"):
            navn, _, rest = sti[len("/henger-forst/"):].partition("/")
            stor = sporring.upper()
            if "REQUEST=GETTILE" in stor or "REQUEST=GETMAP" in stor:
                with Handler.laas:
                    forste = self.path not in Handler.sett
                    Handler.sett.add(self.path)
                if forste:
                    time.sleep(60)
                    return
            prefiks, sti = "/henger-forst/" + navn, "/" + rest
        if sti.startswith("/rest/"):
            fil = os.path.realpath(os.path.join(self.katalog, sti.lstrip("/")))
            if not fil.startswith(os.path.join(self.katalog, "rest") + os.sep) or not os.path.isfile(fil):
                self.send_error(404)
                return
            kropp = open(fil, "rb").read()
            self.send_response(200, "OK")
            self.send_header("Content-Type", "image/png" if fil.endswith(".png") else "text/xml")
            self.send_header("Content-Length", str(len(kropp)))
            self.end_headers()
            self.wfile.write(kropp)
            return
        if sti == "/mapserv":
            program, info = MAPSERV, ""
        elif sti.startswith("/mapcache"):
            program, info = MAPCACHE, sti[len("/mapcache"):]
        else:
            self.send_error(404)
            return
        port = self.server.server_address[1]
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "GATEWAY_INTERFACE": "CGI/1.1",
            "REQUEST_METHOD": "GET",
            "QUERY_STRING": sporring,
            "SCRIPT_NAME": prefiks + ("/mapcache" if program == MAPCACHE else "/mapserv"),
            "PATH_INFO": info,
            "SERVER_NAME": "127.0.0.1",
            "SERVER_PORT": str(port),
            "SERVER_PROTOCOL": "HTTP/1.0",
            "HTTP_HOST": f"127.0.0.1:{port}",
            "REMOTE_ADDR": self.client_address[0],
            "MAPSERVER_CONFIG_FILE": os.path.join(self.katalog, "mapserver.conf"),
            "MAPCACHE_CONFIG_FILE": os.path.join(self.katalog, "mapcache.xml"),
            "PROJ_DATA": os.environ.get("PROJ_DATA", "/usr/share/proj"),
        }
        try:
            ut = subprocess.run([program], env=env, capture_output=True, timeout=60).stdout
        except subprocess.TimeoutExpired:
            self.send_error(504)
            return
        hode, skille, kropp = ut.partition(b"\r\n\r\n")
        if not skille:
            hode, skille, kropp = ut.partition(b"\n\n")
        status, navn = 200, "OK"
        linjer = []
        for l in hode.decode("latin-1").splitlines():
            k, _, v = l.partition(":")
            if k.strip().lower() == "status":
                deler = v.strip().split(" ", 1)
                status = int(deler[0])
                navn = deler[1] if len(deler) > 1 else ""
            elif k.strip():
                linjer.append((k.strip(), v.strip()))
        if latin1:
            tekst = kropp.decode("utf-8").replace(f"http://127.0.0.1:{port}/mapserv?",
                                                  f"http://127.0.0.1:{port}/latin1/mapserv?")
            if "REQUEST=GETFEATURE" in sporring.upper():
                kropp = tekst.replace("Tomt", "Tømt").encode("latin-1")
            else:
                kropp = tekst.encode("utf-8")
        self.send_response(status, navn)
        for k, v in linjer:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(kropp)))
        self.end_headers()
        self.wfile.write(kropp)


class Tjener(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    # Many tests at once each fetch a window's tiles at once: with the
    # default backlog of 5 the kernel drops their connections, and the
    # client's retries outlast its time limit.
    request_queue_size = 256


def serve(d):
    Handler.katalog = d
    fast = os.path.join(d, "fastport")
    tjener = Tjener(("127.0.0.1", int(open(fast).read()) if os.path.exists(fast) else 0), Handler)
    port = tjener.server_address[1]
    if os.path.exists(os.path.join(d, "oversikt")):
        lag_oversikt(d, port)
    else:
        lag_oppsett(d, port)
        lag_rest(d, f"http://127.0.0.1:{port}")
    with open(os.path.join(d, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(d, "port.tmp"), os.path.join(d, "port"))
    tjener.serve_forever()


def start(d, sporbar=False, oversikt=False, port=0):
    os.makedirs(d, exist_ok=True)
    for merke, pa in (("sporbar", sporbar), ("oversikt", oversikt)):
        merke = os.path.join(d, merke)
        if pa:
            open(merke, "w").close()
        elif os.path.exists(merke):
            os.remove(merke)
    fast = os.path.join(d, "fastport")
    if port:
        skriv(fast, str(port))
    elif os.path.exists(fast):
        os.remove(fast)
    if not (os.access(MAPSERV, os.X_OK) and os.access(MAPCACHE, os.X_OK)):
        print("mapserv or mapcache missing: the loopback tests will skip")
        return 0
    for f in ("port", "pid"):
        if os.path.exists(os.path.join(d, f)):
            os.remove(os.path.join(d, f))
    if not oversikt:
        lag_data(d)
    p = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", d], start_new_session=True,
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(os.path.join(d, "tjener.err"), "w"))
    for _ in range(200):
        if os.path.exists(os.path.join(d, "port")):
            break
        time.sleep(0.05)
    else:
        p.kill()
        print("the server did not start")
        return 1
    with open(os.path.join(d, "pid"), "w") as f:
        f.write(str(p.pid))
    print(open(os.path.join(d, "port")).read())
    return 0


def stop(d):
    try:
        pid = int(open(os.path.join(d, "pid")).read())
    except (OSError, ValueError):
        if os.path.exists(os.path.join(d, "port")):
            os.remove(os.path.join(d, "port"))
        return 0
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    os.remove(os.path.join(d, "pid"))
    if os.path.exists(os.path.join(d, "port")):
        os.remove(os.path.join(d, "port"))
    return 0


if __name__ == "__main__":
    hva, d = sys.argv[1], os.path.abspath(sys.argv[2])
    if hva == "start":
        valg = sys.argv[3:]
        sys.exit(start(d, "sporbar" in valg, "oversikt" in valg,
                       int(valg[valg.index("oversikt") + 1]) if "oversikt" in valg[:-1] else 0))
    sys.exit({"stop": stop, "serve": lambda k: serve(k) or 0}[hva](d))
