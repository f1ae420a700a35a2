#!/usr/bin/env python3
"""A loopback HTTP server of schemas for the XML tests.

Usage: skjematjener.py ROOT
Serves the files under ROOT on 127.0.0.1, prints "PORT <n>" when it listens
and serves until its standard input is closed. Every request but the server's
own is logged:
  /_logg          the request targets so far, one a line
  /_nullstill     empties the log
  /500/...        500 Internal Server Error
  /html/...       200 with an HTML page
  /stille/...     never answers (the client's time-out ends the request)
  ...?...REQUEST=DescribeFeatureType...&TYPENAME=a:B...
                  the file dft/a_B.xsd under ROOT
"""
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

ROT = os.path.realpath(sys.argv[1])
LOGG = []
LAAS = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, kode, kropp, type_="text/xml"):
        self.send_response(kode)
        self.send_header("Content-Type", type_)
        self.send_header("Content-Length", str(len(kropp)))
        self.end_headers()
        self.wfile.write(kropp)

    def do_GET(self):
        deler = urlsplit(self.path)
        if deler.path == "/_logg":
            with LAAS:
                self.send(200, "".join(l + "\n" for l in LOGG).encode(), "text/plain")
            return
        if deler.path == "/_nullstill":
            with LAAS:
                LOGG.clear()
            self.send(200, b"ok", "text/plain")
            return
        with LAAS:
            LOGG.append(self.path)
        if deler.path.startswith("/500/"):
            self.send(500, b"<html>feil</html>", "text/html")
            return
        if deler.path.startswith("/stille/"):
            time.sleep(3600)
            return
        if deler.path.startswith("/html/"):
            self.send(200, b"<html><body>ikke et skjema</body></html>\n", "text/html")
            return
        sti = deler.path
        q = {k.upper(): v for k, v in parse_qs(deler.query).items()}
        if q.get("REQUEST", [""])[0].lower() == "describefeaturetype":
            navn = (q.get("TYPENAME") or q.get("TYPENAMES") or [""])[0]
            sti = "/dft/" + navn.replace(":", "_") + ".xsd"
        fil = os.path.realpath(os.path.join(ROT, sti.lstrip("/")))
        if not fil.startswith(ROT + os.sep) or not os.path.isfile(fil):
            self.send(404, b"<html>finnes ikke</html>", "text/html")
            return
        with open(fil, "rb") as f:
            self.send(200, f.read())


def main():
    tjener = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    tjener.daemon_threads = True
    threading.Thread(target=tjener.serve_forever, daemon=True).start()
    print("PORT", tjener.server_address[1], flush=True)
    sys.stdin.read()
    sys.stdout.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
