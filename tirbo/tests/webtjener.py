#!/usr/bin/env python3
"""A loopback HTTP server for the web client's tests.

Prints "PORT <n>" when it listens on 127.0.0.1 and serves until its standard
input is closed.
"""
import base64
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

WMS_UNNTAK = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<ServiceExceptionReport version="1.3.0" xmlns="http://www.opengis.net/ogc">\n'
    '<ServiceException code="InvalidFormat">Ukjent format: image/xyz</ServiceException>\n'
    "{fyll}</ServiceExceptionReport>\n"
)

OWS_UNNTAK = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<ows:ExceptionReport xmlns:ows="http://www.opengis.net/ows/1.1" version="2.0.0">\n'
    '  <ows:Exception exceptionCode="MissingParameterValue" locator="typeNames">\n'
    "    <ows:ExceptionText>Parameteren typeNames mangler</ows:ExceptionText>\n"
    "  </ows:Exception>\n"
    "</ows:ExceptionReport>\n"
)


def unntak(storrelse):
    tom = WMS_UNNTAK.format(fyll="").encode()
    mangler = storrelse - len(tom)
    fyll = "<!--" + "x" * max(0, mangler - 8) + "-->\n" if mangler >= 8 else ""
    return WMS_UNNTAK.format(fyll=fyll).encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, kode, kropp, type_="text/plain", hoder=()):
        self.send_response(kode)
        self.send_header("Content-Type", type_)
        self.send_header("Content-Length", str(len(kropp)))
        for navn, verdi in hoder:
            self.send_header(navn, verdi)
        self.end_headers()
        self.wfile.write(kropp)

    def omdiriger(self, til):
        self.send(302, b"", hoder=[("Location", til)])

    def do_GET(self):
        deler = urlsplit(self.path)
        q = parse_qs(deler.query)
        sti = deler.path
        if sti == "/ok":
            self.send(200, b"hei verden")
        elif sti == "/stor":
            n = int(q.get("n", ["4000000"])[0])
            self.send(200, bytes(i * 7 % 251 for i in range(n)), "application/octet-stream")
        elif sti == "/mangler":
            self.send(404, b"<html>finnes ikke</html>", "text/html")
        elif sti == "/sloyfe":
            self.omdiriger("/sloyfe")
        elif sti == "/omdiriger":
            self.omdiriger("/ok")
        elif sti == "/tilfil":
            self.omdiriger("file:///etc/hostname")
        elif sti == "/treg":
            time.sleep(float(q.get("s", ["5"])[0]))
            self.send(200, b"for sent")
        elif sti == "/tom":
            self.send(200, b"")
        elif sti == "/unntak":
            self.send(200, unntak(int(q["n"][0])), "application/vnd.ogc.se_xml")
        elif sti == "/owsunntak":
            self.send(200, OWS_UNNTAK.encode(), "text/xml")
        elif sti == "/xml":
            self.send(200, b'<?xml version="1.0"?><WMS_Capabilities version="1.3.0"/>', "text/xml")
        elif sti == "/ekko":
            # The request target exactly as it came (http.server decodes it as Latin-1).
            self.send(200, self.path.encode("latin-1"))
        elif sti == "/auth":
            ventet = "Basic " + base64.b64encode("bruker:p\xe6ss".encode("latin-1")).decode()
            if self.headers.get("Authorization") == ventet:
                self.send(200, b"velkommen")
            else:
                self.send(401, b"", hoder=[("WWW-Authenticate", 'Basic realm="test"')])
        else:
            self.send(404, b"")


def main():
    tjener = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tjener.daemon_threads = True
    threading.Thread(target=tjener.serve_forever, daemon=True).start()
    print("PORT", tjener.server_address[1], flush=True)
    sys.stdin.read()
    tjener.shutdown()


if __name__ == "__main__":
    main()
