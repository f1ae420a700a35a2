#!/usr/bin/env python3
"""A loopback stand-in for the portal's JSON services in the web tests.

Prints "PORT <n>" when it listens on 127.0.0.1 and serves until its standard
input is closed. The answers are shaped like the portal's; the query values
it received (decoded) are echoed in the first hit, so that the tests see
what arrived. Lists are longer than the old fixed tables held.
"""
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


# The county and municipality table behind the path prefix "/fylker": the
# real shape, with the two names that two counties share.
FYLKER = [
    {"fylkesnavn": "Oslo", "fylkesnummer": 3, "kommuner": [{"kommunenavn": "Oslo", "kommunenummer": "0301"}]},
    {"fylkesnavn": "Møre og Romsdal", "fylkesnummer": "15",
     "kommuner": [{"kommunenavn": "Molde", "kommunenummer": "1506"},
                  {"kommunenavn": "Herøy", "kommunenummer": "1515"}]},
    {"fylkesnavn": "Nordland", "fylkesnummer": "18",
     "kommuner": [{"kommunenavn": "Bodø", "kommunenummer": "1804"},
                  {"kommunenavn": "Herøy", "kommunenummer": "1818"}]},
    {"fylkesnavn": "Viken", "fylkesnummer": "30",
     "kommuner": [{"kommunenavn": "Våler", "kommunenummer": "3018"}]},
    {"fylkesnavn": "Innlandet", "fylkesnummer": "34",
     "kommuner": [{"kommunenavn": "Hamar", "kommunenummer": "3403"},
                  {"kommunenavn": "Våler", "kommunenummer": "3419"}]},
    {"fylkesnavn": "Uten kommuner", "fylkesnummer": "9900", "kommuner": []},
]
# How often each path was asked for (the path "/teller" answers it).
TELLER = {}
TELLER_LAAS = threading.Lock()


def katalograd(uuid, tittel, protokoll, aapen=True, **andre):
    rad = {"Uuid": uuid, "Title": tittel, "Abstract": "Linje 1\nLinje 2", "Theme": "Tema",
           "Type": "service", "Organization": "Etat", "DistributionProtocol": protokoll,
           "GetCapabilitiesUrl": "https://tjener.test/" + uuid, "IsOpenData": "true" if aapen else "false"}
    rad.update(andre)
    return {k: v for k, v in rad.items() if v is not None}


KATALOG = [
    katalograd("uuid-1", "Bygninger", "OGC:WFS"),
    katalograd("uuid-2", "Veger", "OGC:WFS", aapen=False),
    katalograd("uuid-3", "Ortofoto", "OGC:WMS", aapen=False),
    katalograd("uuid-4", "Fliser lukket", "OGC:WMTS", aapen=False),
    katalograd("uuid-5", "Fliser", "OGC:WMTS"),
    katalograd("uuid-6", "Datasett", "OGC:WMS", Type="dataset"),
    katalograd("uuid-7", "Uten adresse", "OGC:WFS", GetCapabilitiesUrl=""),
    katalograd("uuid-8", "Uten åpen", "OGC:WFS", IsOpenData=None),
]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, kode, kropp, type_="application/json"):
        if isinstance(kropp, (dict, list)):
            kropp = json.dumps(kropp, ensure_ascii=False)
        kropp = kropp.encode("utf-8")
        self.send_response(kode)
        self.send_header("Content-Type", type_)
        self.send_header("Content-Length", str(len(kropp)))
        self.end_headers()
        self.wfile.write(kropp)

    def do_GET(self):
        deler = urlsplit(self.path)
        q = parse_qs(deler.query, keep_blank_values=True)
        sti = deler.path
        if sti == "/teller":
            with TELLER_LAAS:
                self.send(200, dict(TELLER))
            return
        with TELLER_LAAS:
            TELLER[sti] = TELLER.get(sti, 0) + 1
        if sti == "/fylker/kommuneinfo/v1/fylkerkommuner":
            self.send(200, FYLKER)
            return
        if sti == "/tomt/kommuneinfo/v1/fylkerkommuner":
            self.send(200, [])
            return
        if sti.startswith("/treg/"):
            # A slow portal: the caller's window must go on meanwhile.
            time.sleep(0.5)
            sti = sti[len("/treg"):]
        for prefiks in ("/fylker", "/tomt"):
            if sti.startswith(prefiks + "/"):
                sti = sti[len(prefiks):]
        if sti == "/kommuneinfo/v1/fylkerkommuner":
            fylker = [{"fylkesnavn": "Fylke %d" % f, "fylkesnummer": f,
                       "kommuner": [{"kommunenavn": "Kommune %d-%d med et navn lengre enn tretti tegn" % (f, k),
                                     "kommunenummer": f * 100 + k} for k in range(70)]}
                      for f in range(1, 31)]
            self.send(200, fylker)
        elif sti == "/api/search":
            tekst = q.get("text", [""])[0]
            if "FEIL" in tekst:
                self.send(500, "feil", "text/plain")
            elif tekst == "%tom%":
                self.send(200, {"NumFound": 0})
            elif tekst == "%uuid-1%":
                rad = katalograd("uuid-1", "BYGNINGER", "OGC:WFS", Organization="Ny etat")
                self.send(200, {"Results": [katalograd("uuid-10", "Annen", "OGC:WFS"), rad]})
            elif tekst in ("%uuid-2%", "%uuid-5%"):
                self.send(200, {"Results": []})
            elif tekst == "%uuid-3%":
                self.send(503, "borte", "text/plain")
            else:
                rader = [dict(r, Title=r["Title"] + (" [" + tekst + "]" if i == 0 else "")) for i, r in enumerate(KATALOG)]
                self.send(200, {"Results": rader})
        elif sti == "/adresser/v1/sok":
            sok = q.get("sok", [""])[0]
            if sok == "ugyldig":
                self.send(200, "{ ikke json")
                return
            ekko = "%s|%s|%s" % (sok, ",".join(q.get("nummer", [])), ",".join(q.get("kommunenummer", [])))
            treff = [{"adressenavn": ekko if i == 0 else "Gate %d" % i, "nummer": "8", "bokstav": "b" if i == 0 else "",
                      "kommunenavn": "Oslo",
                      "representasjonspunkt": {"epsg": "EPSG:4258", "lat": "59.91", "lon": "10.75"}}
                     for i in range(120)]
            self.send(200, {"adresser": treff})
        elif sti == "/eiendom/v1/geokoding":
            m = q.get("matrikkelnummer", [""])[0]
            f = [{"type": "Feature", "geometry": {"type": "Point", "coordinates": [10.5, 60.5]},
                  "properties": {"kommunenummer": "3802", "gardsnummer": 429, "bruksnummer": i,
                                 "objekttype": m if i == 0 else "Teig", "hovedområde": i % 2 == 0}}
                 for i in range(15)]
            # No coordinates: skipped. No main-area key: true; leasehold and section given.
            f.insert(1, {"type": "Feature", "geometry": {"type": "Point"},
                         "properties": {"kommunenummer": "3802", "gardsnummer": 1, "bruksnummer": 1, "objekttype": "X"}})
            f[2]["properties"].pop("hovedområde")
            f[2]["properties"].update({"festenummer": 4, "seksjonsnummer": 2})
            self.send(200, {"type": "FeatureCollection", "features": f})
        elif sti == "/stedsnavn/v1/navn":
            sok = q.get("sok", [""])[0]
            ekko = "%s|%s|%s|%s" % (sok, ",".join(q.get("knr", [])), ",".join(q.get("fnr", [])),
                                    ",".join(q.get("treffPerSide", [])))
            navn = [{"skrivemåte": ekko if i == 0 else "Navn %d" % i,
                     "kommuner": [] if i == 1 else [{"kommunenavn": "Hamar", "kommunenummer": "3403"}],
                     "navneobjekttype": "By",
                     "representasjonspunkt": {"koordsys": 4258, "nord": 60.79 + i * 0.001, "øst": 11.07}}
                    for i in range(150)]
            self.send(200, {"navn": navn})
        else:
            self.send(404, "ukjent", "text/plain")


def main():
    tjener = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tjener.daemon_threads = True
    threading.Thread(target=tjener.serve_forever, daemon=True).start()
    print("PORT %d" % tjener.server_address[1], flush=True)
    sys.stdin.read()
    tjener.shutdown()


if __name__ == "__main__":
    main()
