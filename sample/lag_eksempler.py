#!/usr/bin/env python3
"""Makes the bundled sample data: two ZOZO files (UTF-8 and ISO8859-10) with
groups of every kind, a small LAS point cloud and a GeoJSON file of vector
data. Run from any folder; the
files are written beside this script. The output is fixed (a seeded random
generator), so the files only change when this script does."""
import math
import os
import random
import struct

HER = os.path.dirname(os.path.abspath(__file__))


def hode(tegnsett, koordsys, origo, enhet, omr, ekstra=()):
    linjer = [".HODE", f"..TEGNSETT {tegnsett}", "..TRANSPAR", f"...KOORDSYS {koordsys}",
              f"...ORIGO-NØ {origo[0]} {origo[1]}", f"...ENHET {enhet}", "..OMRÅDE",
              f"...MIN-NØ {omr[0]} {omr[1]}", f"...MAX-NØ {omr[2]} {omr[3]}", "..ZOZO-VERSJON 4.60"]
    linjer += list(ekstra)
    return linjer


VEGNAVN = ["Øvre Slottsgate", "Sørkedalsveien", "Ærfuglveien", "Åsengata", "Bjørnstjerne Bjørnsons gate",
           "Kjærlighetsstien", "Grønlandsleiret", "Tåsenveien", "Østre Aker vei", "Måltrostveien"]
STEDSNAVN = ["Lille Æsvatn", "Ålesundbekken", "Søbø kirke", "Øyungen", "Bråtet", "Kråkeslottet", "Tøyen",
             "Ærøya", "Fløyen", "Sølvberget"]


def oslo(r):
    """About 320 groups in UTF-8: roads, streams, fences, arcs, circles,
    points with heights and point information, texts, surfaces with islands,
    point swarms and groups with identities."""
    g = []
    snr = 0

    def ny(navn):
        nonlocal snr
        snr += 1
        g.append(f".{navn} {snr}:")
        return snr

    # Centimetres from the origin (6649000 N, 596000 E).
    def p():
        return r.randint(0, 200000), r.randint(0, 200000)

    for i in range(60):
        ny("KURVE")
        g += ["..OBJTYPE Veglenke", f'..GATENAVN "{VEGNAVN[i % len(VEGNAVN)]}"', "..VEGKATEGORI K",
              "..KVALITET 82 10"]
        n0, e0 = p()
        g.append("..NØ")
        g.append(f"{n0} {e0} ...KP 1")
        g.append("..NØ")
        for k in range(1, 7):
            g.append(f"{n0 + 900 * k} {e0 + 400 * k + r.randint(-50, 50)}")
        g.append(f"{n0 + 6300} {e0 + 2800} ...KP 1")
    for i in range(40):
        ny("KURVE")
        g += ["..OBJTYPE Bekk", f'..NAVN "{STEDSNAVN[i % len(STEDSNAVN)]}"', "..NØH"]
        n0, e0 = p()
        for k in range(5):
            g.append(f"{n0 + 300 * k} {e0 - 250 * k} {11000 - 200 * k}")
    for i in range(30):
        ny("LINJE")
        g += ["..OBJTYPE Gjerde", "..NØ"]
        n0, e0 = p()
        g.append(f"{n0} {e0}")
        g.append(f"{n0 + 500} {e0 + 500} ...HREF 12 ...VINKEL {r.randint(0, 400)}")
        g.append("..NØ")
        g.append(f"{n0 + 900} {e0 + 700}")
    for i in range(15):
        ny("BUE")
        n0, e0 = p()
        g += ["..OBJTYPE Kantstein", "..RADIUS 25.0", "..NØ", f"{n0} {e0}", f"{n0 + 2500} {e0 + 2500}"]
    for i in range(10):
        ny("BUEP")
        n0, e0 = p()
        g += ["..OBJTYPE Kantstein", "..NØ", f"{n0} {e0}", f"{n0 + 1000} {e0 + 400}", f"{n0 + 2000} {e0}"]
    for i in range(10):
        ny("SIRKEL")
        n0, e0 = p()
        g += ["..OBJTYPE Rundkjøring", "..RADIUS 12.5", "..NØ", f"{n0} {e0}"]
    for i in range(60):
        ny("PUNKT")
        n0, e0 = p()
        g += ["..OBJTYPE Terrengpunkt", "..NØH", f"{n0} {e0} {r.randint(5000, 60000)} ...KVALITET 44 5"]
    for i in range(25):
        ny("TEKST")
        n0, e0 = p()
        g += ["..OBJTYPE Stedsnavn", f'..STRENG "{STEDSNAVN[i % len(STEDSNAVN)]}"', "..NØ", f"{n0} {e0}"]
    # Buildings: four curves round each, the surface refers to them, and
    # every other one has a courtyard (an island of one closed curve).
    for i in range(20):
        n0, e0 = p()
        s = 2000
        hj = [(n0, e0), (n0, e0 + s), (n0 + s, e0 + s), (n0 + s, e0)]
        kanter = []
        for k in range(4):
            a, b = hj[k], hj[(k + 1) % 4]
            kanter.append(ny("KURVE"))
            g += ["..OBJTYPE Bygningsavgrensning", "..NØ", f"{a[0]} {a[1]}", f"{b[0]} {b[1]}"]
        oy = None
        if i % 2 == 0:
            oy = ny("KURVE")
            g += ["..OBJTYPE Gardsplass", "..NØ", f"{n0 + 500} {e0 + 500}", f"{n0 + 500} {e0 + 1500}",
                  f"{n0 + 1500} {e0 + 1500}", f"{n0 + 1500} {e0 + 500}", f"{n0 + 500} {e0 + 500}"]
        ny("FLATE")
        ref = " ".join(f":{k}" for k in kanter)
        if oy:
            ref += f" (:{oy})"
        g += ["..OBJTYPE Bygning", f"..REF {ref}", "..IDENT", '...NAVNEROM "urn:zozoskimra:lokalid"',
              f'...LOKALID "{r.getrandbits(32):08x}-0000-4000-8000-{r.getrandbits(48):012x}"', "..NØ",
              f"{n0 + 200} {e0 + 200}"]
    for i in range(5):
        ny("SVERM")
        g += ["..OBJTYPE Fjellknaus", "..NØH"]
        n0, e0 = p()
        for k in range(8):
            g.append(f"{n0 + 100 * k} {e0 + 50 * k} {20000 + 37 * k}")
    return hode("UTF-8", 22, (6649000, 596000), 0.01, (6649000, 596000, 6651000, 598000)) + g


def bergen(r):
    """About 200 groups in ISO8859-10: depth points and contours of a fjord,
    shore lines, place names and a quay with a change flag."""
    g = []
    snr = 100
    for i in range(80):
        snr += 1
        n, e = r.randint(0, 50000), r.randint(0, 50000)
        g += [f".PUNKT {snr}:", "..OBJTYPE Dybdepunkt", "..NØD", f"{n} {e} {-r.randint(10, 4000)}"]
    for i in range(40):
        snr += 1
        n, e = r.randint(0, 40000), r.randint(0, 40000)
        dybde = 5 * (1 + i % 8)
        g += [f".KURVE {snr}:", "..OBJTYPE Dybdekurve", f"..DYBDE {dybde}", "..NØ"]
        for k in range(6):
            g.append(f"{n + int(800 * math.cos(k))} {e + int(800 * math.sin(k))}")
    for i in range(40):
        snr += 1
        n, e = r.randint(0, 50000), r.randint(0, 50000)
        g += [f".KURVE {snr}:", "..OBJTYPE Kystkontur", f'..NAVN "Bryggen {i}"', "..NØ", f"{n} {e}",
              f"{n + 500} {e + 300}", f"{n + 900} {e + 100}"]
    for i in range(30):
        snr += 1
        n, e = r.randint(0, 50000), r.randint(0, 50000)
        g += [f".TEKST {snr}:", "..OBJTYPE Stedsnavn", f'..STRENG "{STEDSNAVN[i % len(STEDSNAVN)]}"', "..NØ",
              f"{n} {e}"]
    for i in range(10):
        snr += 1
        n, e = r.randint(0, 50000), r.randint(0, 50000)
        g += [f".KURVE {snr}:", "..OBJTYPE Kai", "..GAVLO-FLAGG V Havn", "..NØ", f"{n} {e}", f"{n + 200} {e}"]
    return hode("ISO8859-10", 22, (6700000, 290000), 0.1, (6700000, 290000, 6705000, 295000),
                ["..GAVLO-LAG Havn", '..KVALITET 96 200']) + g


def skriv_zozo(navn, linjer, koding):
    data = ("\r\n".join(linjer + [".SLUTT"]) + "\r\n").encode("utf-8" if koding == "utf-8" else "iso8859_10")
    if koding == "utf-8":
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(HER, navn), "wb") as f:
        f.write(data)


def skriv_las(navn, r, antall=20000):
    """LAS 1.2, point format 3 (GPS time and colours), ETRS89 / UTM 32 as WKT."""
    wkt = ('PROJCS["ETRS89 / UTM zone 32N",GEOGCS["ETRS89",DATUM["European_Terrestrial_Reference_System_1989",'
           'SPHEROID["GRS 1980",6378137,298.257222101]],PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],'
           'AUTHORITY["EPSG","4258"]],PROJECTION["Transverse_Mercator"],PARAMETER["latitude_of_origin",0],'
           'PARAMETER["central_meridian",9],PARAMETER["scale_factor",0.9996],PARAMETER["false_easting",500000],'
           'PARAMETER["false_northing",0],UNIT["metre",1],AUTHORITY["EPSG","25832"]]').encode() + b"\0"
    skala = (0.01, 0.01, 0.01)
    offset = (596000.0, 6649000.0, 0.0)
    punkter = []
    for i in range(antall):
        x = r.randint(0, 200000)
        y = r.randint(0, 200000)
        z = 10000 + int(3000 * math.sin(x / 20000.0) * math.cos(y / 30000.0)) + r.randint(-50, 50)
        klasse = 2 if i % 3 else (5 if i % 2 else 6)
        retur = 1 + i % 3
        punkter.append((x, y, z, r.randint(0, 4000), retur, klasse, i * 0.01,
                        r.randint(0, 65535), r.randint(0, 65535), r.randint(0, 65535)))
    vlr = struct.pack("<H16sHH32s", 0, b"LASF_Projection", 2112, len(wkt), b"OGC WKT") + wkt
    hode_st = 227
    start = hode_st + len(vlr)
    xs = [skala[0] * p[0] + offset[0] for p in punkter]
    ys = [skala[1] * p[1] + offset[1] for p in punkter]
    zs = [skala[2] * p[2] + offset[2] for p in punkter]
    per_retur = [sum(1 for p in punkter if p[4] == k) for k in range(1, 6)]
    h = b"LASF" + struct.pack("<HH", 0, 0) + bytes(16) + bytes([1, 2])
    h += b"ZozoSkimra eksempel".ljust(32, b"\0") + b"lag_eksempler.py".ljust(32, b"\0")
    h += struct.pack("<HHHIIBHI", 100, 2024, hode_st, start, 1, 3, 34, antall)
    h += struct.pack("<5I", *per_retur)
    h += struct.pack("<3d", *skala) + struct.pack("<3d", *offset)
    h += struct.pack("<6d", max(xs), min(xs), max(ys), min(ys), max(zs), min(zs))
    assert len(h) == hode_st
    data = bytearray(h + vlr)
    for (x, y, z, inten, retur, klasse, tid, rd, gr, bl) in punkter:
        data += struct.pack("<iiiHBBbBHdHHH", x, y, z, inten, retur | (3 << 3), klasse, 0, 0, 1, tid, rd, gr, bl)
    with open(os.path.join(HER, navn), "wb") as f:
        f.write(data)


def skriv_geojson(navn, r):
    """Vector data for GDAL/OGR in EUREF89 UTM 33 (EPSG:25833): trails, huts,
    a lake with an island, a swarm of cairns and a field holding JSON."""
    import json
    x0, y0 = 262000.0, 6652000.0
    f = []
    for i in range(6):
        pkt = [[round(x0 + i * 300 + k * 40 + r.uniform(-5, 5), 2), round(y0 + k * 35 + r.uniform(-5, 5), 2)]
               for k in range(12)]
        f.append({"type": "Feature", "properties": {"navn": f"Sti {i + 1} øst", "lengde": round(len(pkt) * 40.5, 1),
                                                   "merking": "rød" if i % 2 else "blå"},
                  "geometry": {"type": "LineString", "coordinates": pkt}})
    for i, hytte in enumerate(["Kikutstua", "Sinober", "Ullevålseter"]):
        f.append({"type": "Feature", "properties": {"navn": hytte, "senger": 4 + i,
                                                   "info": json.dumps({"eier": "DNT", "åpen": {"fra": 6, "til": "9 30"}},
                                                                      ensure_ascii=False)},
                  "geometry": {"type": "Point", "coordinates": [x0 + 500 * i, y0 + 800]}})
    ytre = [[x0, y0 + 1000], [x0 + 800, y0 + 1000], [x0 + 800, y0 + 1600], [x0, y0 + 1600], [x0, y0 + 1000]]
    oy = [[x0 + 300, y0 + 1200], [x0 + 300, y0 + 1400], [x0 + 500, y0 + 1400], [x0 + 500, y0 + 1200], [x0 + 300, y0 + 1200]]
    f.append({"type": "Feature", "properties": {"navn": "Bjørnsjøen", "hoh": 415.5},
              "geometry": {"type": "Polygon", "coordinates": [ytre, oy]}})
    f.append({"type": "Feature", "properties": {"navn": "Varder"},
              "geometry": {"type": "MultiPoint",
                           "coordinates": [[x0 + 1000 + 20 * k, y0 + 200 + 15 * k] for k in range(8)]}})
    data = {"type": "FeatureCollection", "name": "turkart",
            "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::25833"}}, "features": f}
    with open(os.path.join(HER, navn), "w", encoding="utf-8", newline="\n") as ut:
        json.dump(data, ut, ensure_ascii=False, indent=1)
        ut.write("\n")


def skriv_gml(navn, r):
    """A GML 3.2 document in EUREF89 UTM 33 (urn form): huts, trails, and two
    pastures that share a fence, which is a feature of its own."""
    from xml.sax.saxutils import escape
    x0, y0 = 262000.0, 6653000.0
    m = []

    def medlem(tekst):
        m.append(f"<gml:featureMember>{tekst}</gml:featureMember>")

    for i, (hytte, senger) in enumerate([("Kikutstua", 24), ("Sinober", 6), ("Løvlia & Sætra", 8)]):
        medlem(f'<app:Hytte gml:id="h{i + 1}"><app:navn>{escape(hytte)}</app:navn><app:senger>{senger}</app:senger>'
               f'<app:posisjon><gml:Point gml:id="hp{i + 1}"><gml:pos>{x0 + 400 * i:.2f} {y0 + 150 * i:.2f}'
               f'</gml:pos></gml:Point></app:posisjon></app:Hytte>')
    for i in range(4):
        pos = " ".join(f"{x0 + i * 250 + k * 30 + r.uniform(-4, 4):.2f} {y0 + 500 + k * 25 + r.uniform(-4, 4):.2f}"
                       for k in range(10))
        medlem(f'<app:Sti gml:id="s{i + 1}"><app:navn>Sti {i + 1}</app:navn><app:merking>{"rød" if i % 2 else "blå"}'
               f'</app:merking><app:senterlinje><gml:LineString gml:id="sl{i + 1}"><gml:posList>{pos}</gml:posList>'
               f'</gml:LineString></app:senterlinje></app:Sti>')
    # The fence from (x0, y0+1000) to (x0, y0+1200) splits two pastures.
    kanter = {
        "k1": [(x0, y0 + 1000), (x0, y0 + 1200)],
        "k2": [(x0, y0 + 1200), (x0 - 200, y0 + 1200), (x0 - 200, y0 + 1000), (x0, y0 + 1000)],
        "k3": [(x0, y0 + 1000), (x0 + 200, y0 + 1000), (x0 + 200, y0 + 1200), (x0, y0 + 1200)],
    }
    for k, pkt in kanter.items():
        pos = " ".join(f"{x:.2f} {y:.2f}" for x, y in pkt)
        medlem(f'<app:Gjerde gml:id="{k}"><app:geo><gml:LineString gml:id="g{k}"><gml:posList>{pos}</gml:posList>'
               f'</gml:LineString></app:geo></app:Gjerde>')
    for nr, (a, b, snu) in enumerate([("k1", "k2", False), ("k3", "k1", True)]):
        forste = (f'<gml:curveMember><gml:OrientableCurve orientation="-"><gml:baseCurve xlink:href="#g{b}"/>'
                  f'</gml:OrientableCurve></gml:curveMember>' if snu else f'<gml:curveMember xlink:href="#g{b}"/>')
        medlem(f'<app:Beite gml:id="b{nr + 1}"><app:navn>Beite {nr + 1}</app:navn><app:omraade><gml:Surface '
               f'gml:id="bs{nr + 1}"><gml:patches><gml:PolygonPatch><gml:exterior><gml:Ring>'
               f'<gml:curveMember xlink:href="#g{a if not snu else "k3"}"/>{forste}'
               f'</gml:Ring></gml:exterior></gml:PolygonPatch></gml:patches></gml:Surface></app:omraade></app:Beite>')
    tekst = ('<?xml version="1.0" encoding="UTF-8"?>\n'
             '<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/turkart"\n'
             '  xmlns:xlink="http://www.w3.org/1999/xlink" gml:id="turkart">\n'
             '<gml:boundedBy><gml:Envelope srsName="urn:ogc:def:crs:EPSG::25833">'
             f'<gml:lowerCorner>{x0 - 200:.0f} {y0:.0f}</gml:lowerCorner>'
             f'<gml:upperCorner>{x0 + 1200:.0f} {y0 + 1300:.0f}</gml:upperCorner>'
             '</gml:Envelope></gml:boundedBy>\n' + "\n".join(m) + "\n</gml:FeatureCollection>\n")
    with open(os.path.join(HER, navn), "w", encoding="utf-8", newline="\n") as ut:
        ut.write(tekst)


def main():
    r = random.Random(2024)
    skriv_zozo("Oslo.sos", oslo(r), "utf-8")
    skriv_zozo("Bergen.sos", bergen(r), "iso8859-10")
    skriv_las("Punktsky.las", r)
    skriv_geojson("Turkart.geojson", r)
    skriv_gml("Hytter.gml", random.Random(2025))


if __name__ == "__main__":
    main()
