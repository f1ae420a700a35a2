#!/usr/bin/env python3
"""A loopback HTTP server for the shell's web-text tests.

Prints "PORT <n>" when it listens on 127.0.0.1 and serves until its standard
input is closed.
"""
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

UNNTAK = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<ServiceExceptionReport version="1.3.0" xmlns="http://www.opengis.net/ogc">\n'
    '<ServiceException code="InvalidFormat">Ukjent format: image/xyz</ServiceException>\n'
    "{fyll}</ServiceExceptionReport>\n"
)


def unntak(storrelse):
    tom = UNNTAK.format(fyll="").encode()
    mangler = storrelse - len(tom)
    fyll = "<!--" + "x" * max(0, mangler - 8) + "-->\n" if mangler >= 8 else ""
    return UNNTAK.format(fyll=fyll).encode()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, kode, kropp, type_="text/plain"):
        self.send_response(kode)
        self.send_header("Content-Type", type_)
        self.send_header("Content-Length", str(len(kropp)))
        self.end_headers()
        self.wfile.write(kropp)

    def do_GET(self):
        deler = urlsplit(self.path)
        q = parse_qs(deler.query)
        sti = deler.path
        if sti == "/ok":
            self.send(200, "hei blåbær".encode("utf-8"))
        elif sti == "/hode":
            # One request header as it came, or "ingen".
            verdi = self.headers.get(q["navn"][0])
            self.send(200, (verdi if verdi is not None else "ingen").encode("latin-1"))
        elif sti == "/ekko":
            self.send(200, self.path.encode("latin-1"))
        elif sti == "/unntak":
            self.send(200, unntak(int(q["n"][0])), "application/vnd.ogc.se_xml")
        elif sti == "/tom":
            self.send(200, b"")
        elif sti == "/json":
            self.send(200, b'{"navn": "Oslo"}', "application/json")
        else:
            self.send(404, b"<html>finnes ikke</html>", "text/html")


def main():
    tjener = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tjener.daemon_threads = True
    threading.Thread(target=tjener.serve_forever, daemon=True).start()
    print("PORT", tjener.server_address[1], flush=True)
    sys.stdin.read()
    tjener.shutdown()


if __name__ == "__main__":
    main()
