#!/usr/bin/env python3
"""Makes the bundled sample data, one small area seen by every file: the map
(Oslo.sos, UTF-8, groups of every kind), the fjord's depths (Fjorden.sos,
ISO8859-10), a LAS point cloud of a hill, and trails, huts and pastures as
GeoJSON and GML in the neighbouring UTM zone. Run from any folder; the files
are written beside this script. The output is fixed (a seeded random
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


# The sample area: 2400 x 1500 metres of UTM zone 32 (EUREF89) by a fjord
# south of Oslo's coordinates. Every file lies in it, so the first picture
# shows all of them: a hill with contours and forest, a lake with a stream
# to the fjord, a small town of streets and houses, a farm with pastures, the
# E18 along the coast and a county road north.
E0, N0 = 596000, 6649000
BREDDE, HOYDE = 2400, 1500

VEGNAVN = ["Øvre Slottsgate", "Åsengata", "Tåsenveien", "Sørkedalsveien", "Grønlandsleiret",
           "Kjærlighetsstien", "Måltrostveien", "Bjørnstjerne Bjørnsons gate", "Ærfuglveien", "Østre Aker vei"]
STEDSNAVN = ["Lille Æsvatn", "Ålesundbekken", "Søbø kirke", "Øyungen", "Bråtet", "Kråkeslottet", "Tøyen",
             "Ærøya", "Fløyen", "Sølvberget"]

# The hills: top (east, north), height of the top, radius of the 20 m
# contour, and the stretch east-west.
HAUGER = [((500.0, 1150.0), 92.0, 420.0, 1.15), ((1300.0, 1280.0), 58.0, 240.0, 1.1)]


def kyst_y(x):
    """North of the coastline at east x: a bay reaches north near 1900."""
    return 260 + 60 * math.sin(x / 380.0) + 180 * math.exp(-((x - 1900) / 160.0) ** 2)


def e18_y(x):
    return 430 + 40 * math.sin(x / 500.0) + 80 * math.exp(-((x - 1900) / 300.0) ** 2)


def forstyrr(t, fase):
    return 1 + 0.07 * math.sin(3 * t + fase) + 0.04 * math.sin(5 * t + 2 * fase)


def ring(cx, cy, rx, ry, n, fase=0.0):
    """A closed wavy ring, counter-clockwise, first point repeated last."""
    p = []
    for k in range(n):
        t = 2 * math.pi * k / n
        f = forstyrr(t, fase)
        p.append((cx + rx * f * math.cos(t), cy + ry * f * math.sin(t)))
    return p + [p[0]]


def terreng(x, y):
    """The height of the ground (metres), for terrain points and the point cloud."""
    h = 4.0
    for (cx, cy), topp, r20, strekk in HAUGER:
        rho = math.hypot((x - cx) / strekk, y - cy) / r20
        h = max(h, topp - (topp - 20) * rho)
    return h


class Zozo:
    """Groups of a ZOZO file in centimetres (or another unit) from the origin."""

    def __init__(self, enhet, snr=0):
        self.enhet = enhet
        self.snr = snr
        self.g = []

    def ny(self, navn, *linjer):
        self.snr += 1
        self.g.append(f".{navn} {self.snr}:")
        self.g.extend(linjer)
        return self.snr

    def no(self, x, y, *rest):
        tekst = f"{round(y / self.enhet)} {round(x / self.enhet)}"
        return " ".join([tekst, *map(str, rest)])

    def kurve(self, objtype, pkt, *egenskaper, navn="KURVE"):
        return self.ny(navn, f"..OBJTYPE {objtype}", *egenskaper, "..NØ", *[self.no(x, y) for x, y in pkt])

    def flate(self, objtype, refs, senter, *egenskaper, hull=()):
        ref = " ".join(f":{r}" for r in refs) + "".join(f" (:{h})" for h in hull)
        return self.ny("FLATE", f"..OBJTYPE {objtype}", *egenskaper, f"..REF {ref}", "..NØ", self.no(*senter))


def langs(pkt, avstand):
    """Points every avstand metres along a polyline, with the direction there."""
    ut = []
    rest = 0.0
    for (x0, y0), (x1, y1) in zip(pkt, pkt[1:]):
        lengde = math.hypot(x1 - x0, y1 - y0)
        if lengde == 0:
            continue
        ux, uy = (x1 - x0) / lengde, (y1 - y0) / lengde
        s = rest
        while s < lengde:
            ut.append((x0 + ux * s, y0 + uy * s, ux, uy))
            s += avstand
        rest = s - lengde
    return ut


def rektangel(cx, cy, ux, uy, lengde, bredde):
    """Corners of a rectangle along (ux, uy), counter-clockwise."""
    vx, vy = -uy, ux
    hl, hb = lengde / 2, bredde / 2
    return [(cx - ux * hl - vx * hb, cy - uy * hl - vy * hb), (cx + ux * hl - vx * hb, cy + uy * hl - vy * hb),
            (cx + ux * hl + vx * hb, cy + uy * hl + vy * hb), (cx - ux * hl + vx * hb, cy - uy * hl + vy * hb)]


def bygning(z, r, hj, gard=False, navn=None):
    """Four boundary curves and the surface that refers to them; a courtyard
    (an island of one closed curve) in every other building that asks."""
    kanter = [z.kurve("Bygningsavgrensning", [hj[k], hj[(k + 1) % 4]]) for k in range(4)]
    oy = []
    cx = sum(p[0] for p in hj) / 4
    cy = sum(p[1] for p in hj) / 4
    if gard:
        indre = [(cx + (x - cx) * 0.45, cy + (y - cy) * 0.45) for x, y in hj]
        oy = [z.kurve("Gardsplass", indre + [indre[0]])]
    senter = ((hj[0][0] * 3 + hj[2][0]) / 4, (hj[0][1] * 3 + hj[2][1]) / 4)
    egenskaper = ["..IDENT", '...NAVNEROM "urn:zozoskimra:lokalid"',
                  f'...LOKALID "{r.getrandbits(32):08x}-0000-4000-8000-{r.getrandbits(48):012x}"']
    if navn:
        egenskaper.insert(0, f'..NAVN "{navn}"')
    z.flate("Bygning", kanter, senter, *egenskaper, hull=oy)


def gater():
    """The town's streets: (name, points), the first three east-west."""
    def oe(y, x0, x1):
        return [(x, y + 6 * math.sin(x / 90.0)) for x in range(x0, x1 + 1, 40)]

    def ns(x, y0, y1):
        return [(x + 5 * math.sin(y / 70.0), y) for y in range(y0, y1 + 1, 40)]

    return [(VEGNAVN[0], oe(560, 1080, 1680)), (VEGNAVN[1], oe(680, 1080, 1680)), (VEGNAVN[2], oe(800, 1080, 1680)),
            (VEGNAVN[3], ns(1100, 480, 800)), (VEGNAVN[4], ns(1300, 460, 800)), (VEGNAVN[5], ns(1500, 520, 800)),
            (VEGNAVN[6], ns(1680, 540, 800))]


def oslo(r):
    """The map of the area in UTF-8: water, forest, contours, roads, streets,
    buildings with courtyards, fences, kerbs (arcs), a roundabout, terrain
    points with point information, rock outcrops and place names."""
    z = Zozo(0.01)
    # Forest first: later areas (water, buildings) lie over it.
    for pkt in (ring(480, 1120, 470, 330, 48, 0.4), ring(2080, 1230, 330, 260, 40, 1.3)):
        pkt = [(min(max(x, 0), BREDDE), min(max(y, 0), HOYDE)) for x, y in pkt]
        k = z.kurve("Arealbrukgrense", pkt)
        z.flate("Skog", [k], (sum(p[0] for p in pkt[:-1]) / (len(pkt) - 1),
                              sum(p[1] for p in pkt[:-1]) / (len(pkt) - 1)))
    # The fjord: the coast from west to east, the frame round the sea, and
    # an island.
    kyst = [(x, kyst_y(x)) for x in range(0, BREDDE + 1, 40)]
    k1 = z.kurve("Kystkontur", kyst, "..KVALITET 82 100")
    k2 = z.kurve("Kartramme", [(BREDDE, kyst_y(BREDDE)), (BREDDE, 0), (0, 0), (0, kyst_y(0))])
    oy = ring(620, 70, 70, 35, 24, 2.0)
    k3 = z.kurve("Kystkontur", oy)
    z.flate("Havflate", [k1, k2], (1200, 80), hull=[k3])
    # Lakes.
    for (cx, cy, rx, ry, fase) in ((1960, 1160, 175, 105, 0.7), (1700, 1350, 50, 32, 2.2)):
        k = z.kurve("Innsjøkant", ring(cx, cy, rx, ry, 32, fase))
        z.flate("Innsjø", [k], (cx, cy))
    # Contours every 5 metres round both hills, with their heights.
    for nr, ((cx, cy), topp, r20, strekk) in enumerate(HAUGER):
        h = 20
        while h < topp:
            # One shape for every level of a hill, so the contours nest.
            rho = (topp - h) / (topp - 20) * r20
            pkt = ring(cx, cy, rho * strekk, rho, 48, 1.7 * nr)
            z.kurve("Høydekurve", pkt, f"..HØYDE {h}")
            h += 5
    # Streams: from the lake to the bay, and one down the hill.
    bekk = [(1960 + 30 * math.sin(y / 60.0), y) for y in range(1050, 380, -30)]
    z.ny("KURVE", "..OBJTYPE Bekk", f'..NAVN "{STEDSNAVN[1]}"', "..NØH",
         *[z.no(x, y, round(terreng(x, y) * 100)) for x, y in bekk])
    bekk2 = [(250 + 40 * math.sin(y / 50.0), y) for y in range(860, int(kyst_y(250)) - 5, -30)]
    z.ny("KURVE", "..OBJTYPE Bekk", "..NØH", *[z.no(x, y, round(terreng(x, y) * 100)) for x, y in bekk2])
    # Roads: the E18 along the coast, county road 160 north from a
    # roundabout, private roads to the farm, a path up the hill.
    e18 = [(x, e18_y(x)) for x in range(0, BREDDE + 1, 50)]
    z.kurve("Veglenke", e18, "..VEGKATEGORI E", "..VEGNUMMER 18", "..VNR E V 18", "..KVALITET 82 10")
    rx, ry = 900, e18_y(900)
    fv = [(rx + 10, ry + 12), (960, 600), (1000, 800), (1020, 1000), (1005, 1200), (1030, 1380), (1050, HOYDE)]
    z.kurve("Veglenke", fv, "..VEGKATEGORI F", "..VEGNUMMER 160", "..VNR F V 160", "..KVALITET 82 10")
    z.ny("SIRKEL", "..OBJTYPE Rundkjøring", "..RADIUS 14.0", "..NØ", z.no(rx, ry))
    z.kurve("Veglenke", [(1020, 1000), (1200, 1010), (1400, 1030), (1560, 1060)], "..VEGKATEGORI P",
            "..VNR P V 1")
    z.kurve("Veglenke", [(1560, 1060), (1700, 1080), (1800, 1090)], "..VEGKATEGORI P", "..VNR P V 1")
    z.kurve("Sti", [(880, 1000), (800, 1060), (700, 1110), (600, 1140), (520, 1150)])
    # The town's streets, with node marks at their ends.
    for i, (navn, pkt) in enumerate(gater()):
        linjer = ["..OBJTYPE Veglenke", f'..GATENAVN "{navn}"', "..VEGKATEGORI K", f"..VNR K V {1001 + i}",
                  "..KVALITET 82 10", "..NØ",
                  z.no(*pkt[0], "...KP 1"), "..NØ"]
        linjer += [z.no(*p) for p in pkt[1:-1]] + [z.no(*pkt[-1], "...KP 1")]
        z.ny("KURVE", *linjer)
    # Kerbs round the street corners: arcs by radius and by three points.
    for x in (1300, 1500):
        for y in (560, 680):
            z.ny("BUE", "..OBJTYPE Kantstein", "..RADIUS 8.0", "..NØ", z.no(x + 8, y + 3), z.no(x + 3, y + 8))
            z.ny("BUEP", "..OBJTYPE Kantstein", "..NØ", z.no(x - 8, y - 3), z.no(x - 5.6, y - 5.6),
                 z.no(x - 3, y - 8))
    # Houses along the east-west streets, set back from the street, none at
    # the crossings; every fourth with a courtyard.
    tverr = (1100, 1300, 1500, 1680)
    nr = 0
    for navn, pkt in gater()[:3]:
        for x, y, ux, uy in langs(pkt, 34)[1:]:
            if min(abs(x - t) for t in tverr) < 22 or x > 1660:
                continue
            for side in (-1, 1):
                if r.random() < 0.15:
                    continue
                lengde, bredde = r.choice([(14, 10), (16, 11), (12, 9), (20, 12)])
                cx, cy = x - uy * side * 16, y + ux * side * 16
                bygning(z, r, rektangel(cx, cy, ux, uy, lengde, bredde), gard=(nr % 4 == 0))
                nr += 1
    # The church with its yard fence, the school, the farm's buildings.
    bygning(z, r, rektangel(1200, 745, 1, 0, 30, 14), navn=STEDSNAVN[2])
    bygning(z, r, rektangel(1590, 620, 1, 0.1, 60, 28), gard=True, navn=STEDSNAVN[9] + " skole")
    for cx, cy, l, b in ((1565, 1085, 18, 11), (1600, 1040, 32, 16), (1540, 1035, 10, 8)):
        bygning(z, r, rektangel(cx, cy, 1, 0.05, l, b))
    gjerde = [(1170, 720), (1230, 720), (1230, 770), (1170, 770), (1170, 720)]
    for (a, b) in zip(gjerde, gjerde[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        z.ny("LINJE", "..OBJTYPE Gjerde", "..NØ", z.no(*a), z.no(mx, my, "...HREF 12", f"...VINKEL {r.randint(0, 400)}"),
             "..NØ", z.no(*b))
    # Terrain points on the hills, with their quality.
    for (cx, cy), topp, r20, strekk in HAUGER:
        z.ny("PUNKT", "..OBJTYPE Terrengpunkt", "..NØH", z.no(cx, cy, round(topp * 100), "...KVALITET 44 5"))
    for i in range(40):
        x, y = r.uniform(60, 1000), r.uniform(700, 1480)
        z.ny("PUNKT", "..OBJTYPE Terrengpunkt", "..NØH", z.no(x, y, round(terreng(x, y) * 100), "...KVALITET 44 5"))
    # Rock outcrops near the top of the high hill.
    for i in range(5):
        x0, y0 = 430 + 30 * i, 1100 + r.uniform(0, 100)
        z.ny("SVERM", "..OBJTYPE Fjellknaus", "..NØH",
             *[z.no(x0 + 4 * k, y0 + 2 * k, round(terreng(x0, y0) * 100)) for k in range(8)])
    # Place names.
    for navn, x, y in (("Kråkeslottet", 500, 1210), ("Fløyen", 1300, 1320), ("Øyungen", 1960, 1160),
                       ("Lille Æsvatn", 1700, 1400), ("Ålesundbekken", 2020, 820), ("Søbø", 1390, 740),
                       ("Søbø kirke", 1200, 720), ("Bråtet", 1600, 1115), ("Ærøya", 620, 125),
                       ("Tøyen", 2200, 700), ("Sølvberget", 1590, 660), ("Søbøfjorden", 1150, 150)):
        z.ny("TEKST", "..OBJTYPE Stedsnavn", f'..STRENG "{navn}"', "..NØ", z.no(x, y))
    return hode("UTF-8", 22, (N0, E0), 0.01, (N0, E0, N0 + HOYDE, E0 + BREDDE)) + z.g


def fjorden(r):
    """The fjord's depths in ISO8859-10: depth points and depth contours
    under the coast, the quay in the bay with a change flag, place names."""
    z = Zozo(0.1, snr=100)
    for i in range(80):
        x = r.uniform(20, BREDDE - 20)
        y = r.uniform(10, kyst_y(x) - 25)
        dybde = min(40.0, (kyst_y(x) - y) / 6.0)
        z.ny("PUNKT", "..OBJTYPE Dybdepunkt", "..NØD", z.no(x, y, -round(dybde * 10)))
    for dybde in (5, 10, 20):
        avstand = dybde * 7.0
        pkt = [(x, kyst_y(x) - avstand) for x in range(0, BREDDE + 1, 60) if kyst_y(x) - avstand > 5]
        z.ny("KURVE", "..OBJTYPE Dybdekurve", f"..DYBDE {dybde}", "..NØ", *[z.no(x, y) for x, y in pkt])
    for i in range(6):
        x = 1840 + 22 * i
        y = kyst_y(x)
        z.ny("KURVE", "..OBJTYPE Kai", "..GAVLO-FLAGG V Havn", "..NØ", z.no(x, y), z.no(x + 18, kyst_y(x + 18)))
    for navn, x, y in (("Holmen", 1500, 60), ("Bryggen", 1900, 330)):
        z.ny("TEKST", "..OBJTYPE Stedsnavn", f'..STRENG "{navn}"', "..NØ", z.no(x, y))
    return hode("ISO8859-10", 22, (N0, E0), 0.1, (N0, E0, N0 + 450, E0 + BREDDE),
                ["..GAVLO-LAG Havn", '..KVALITET 96 200']) + z.g


def utm33(x, y):
    """Sample coordinates (metres from the origin in zone 32) in zone 33
    (EPSG:25833), by the affine fit of the area's corners that cs2cs gives;
    within a few millimetres over the whole area."""
    return (261120.3634 + 0.99646471 * x + 0.09062713 * y, 6655483.2048 - 0.09061954 * x + 0.99647347 * y)


def skriv_zozo(navn, linjer, koding):
    data = ("\r\n".join(linjer + [".SLUTT"]) + "\r\n").encode("utf-8" if koding == "utf-8" else "iso8859_10")
    if koding == "utf-8":
        data = b"\xef\xbb\xbf" + data
    with open(os.path.join(HER, navn), "wb") as f:
        f.write(data)


def skriv_las(navn, r, antall=6000):
    """LAS 1.2, point format 3 (GPS time and colours), ETRS89 / UTM 32 as WKT."""
    wkt = ('PROJCS["ETRS89 / UTM zone 32N",GEOGCS["ETRS89",DATUM["European_Terrestrial_Reference_System_1989",'
           'SPHEROID["GRS 1980",6378137,298.257222101]],PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433],'
           'AUTHORITY["EPSG","4258"]],PROJECTION["Transverse_Mercator"],PARAMETER["latitude_of_origin",0],'
           'PARAMETER["central_meridian",9],PARAMETER["scale_factor",0.9996],PARAMETER["false_easting",500000],'
           'PARAMETER["false_northing",0],UNIT["metre",1],AUTHORITY["EPSG","25832"]]').encode() + b"\0"
    skala = (0.01, 0.01, 0.01)
    offset = (float(E0), float(N0), 0.0)
    punkter = []
    # A laser scan of the high hill's east slope, 340 x 250 metres: ground,
    # trees (high vegetation) and a few low points.
    for i in range(antall):
        x = r.uniform(600, 940)
        y = r.uniform(880, 1130)
        bakke = terreng(x, y)
        klasse = 2 if i % 3 else (5 if i % 2 else 7)
        hoyde = bakke + (r.uniform(6, 20) if klasse == 5 else -r.uniform(0.5, 2) if klasse == 7 else r.uniform(-0.1, 0.1))
        retur = 1 + i % 3
        farge = (r.randint(30000, 40000), r.randint(40000, 55000), r.randint(20000, 30000)) if klasse == 5 else \
            (r.randint(35000, 45000), r.randint(30000, 38000), r.randint(20000, 26000))
        punkter.append((round(x / skala[0]), round(y / skala[1]), round(hoyde / skala[2]), r.randint(0, 4000), retur,
                        klasse, i * 0.01, *farge))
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
    """Vector data for GDAL/OGR in EUREF89 UTM 33 (EPSG:25833), in the forest
    north-east of the lake: trails, huts, a tarn with an island, a swarm of
    cairns on the lower hill, and a field holding JSON."""
    import json

    def p(x, y):
        return [round(v, 2) for v in utm33(x, y)]

    f = []
    for i in range(6):
        x0, y0 = 2160 + 35 * i, 960 + 40 * i
        pkt = [p(x0 + k * 8 + r.uniform(-3, 3), y0 + k * 22 + r.uniform(-3, 3)) for k in range(12)]
        f.append({"type": "Feature", "properties": {"navn": f"Sti {i + 1} øst", "lengde": round(len(pkt) * 22.5, 1),
                                                   "merking": "rød" if i % 2 else "blå"},
                  "geometry": {"type": "LineString", "coordinates": pkt}})
    for i, hytte in enumerate(["Kikutstua", "Sinober", "Ullevålseter"]):
        f.append({"type": "Feature", "properties": {"navn": hytte, "senger": 4 + i,
                                                   "info": json.dumps({"eier": "DNT", "åpen": {"fra": 6, "til": "9 30"}},
                                                                      ensure_ascii=False)},
                  "geometry": {"type": "Point", "coordinates": p(2180 + 60 * i, 1420 - 25 * i)}})
    x0, y0 = 2200, 1300
    ytre = [p(x0, y0), p(x0 + 110, y0), p(x0 + 110, y0 + 70), p(x0, y0 + 70), p(x0, y0)]
    oy = [p(x0 + 40, y0 + 25), p(x0 + 40, y0 + 45), p(x0 + 65, y0 + 45), p(x0 + 65, y0 + 25), p(x0 + 40, y0 + 25)]
    f.append({"type": "Feature", "properties": {"navn": "Bjørnsjøen", "hoh": 41.5},
              "geometry": {"type": "Polygon", "coordinates": [ytre, oy]}})
    f.append({"type": "Feature", "properties": {"navn": "Varder"},
              "geometry": {"type": "MultiPoint", "coordinates": [p(1290 + 6 * k, 1260 + 5 * k) for k in range(8)]}})
    data = {"type": "FeatureCollection", "name": "turkart",
            "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::25833"}}, "features": f}
    with open(os.path.join(HER, navn), "w", encoding="utf-8", newline="\n") as ut:
        json.dump(data, ut, ensure_ascii=False, indent=1)
        ut.write("\n")


def skriv_gml(navn, r):
    """A GML 3.2 document in EUREF89 UTM 33 (urn form) at the farm: huts,
    trails, and two pastures that share a fence, which is a feature of its
    own."""
    from xml.sax.saxutils import escape
    m = []

    def xy(x, y):
        u = utm33(x, y)
        return f"{u[0]:.2f} {u[1]:.2f}"

    def medlem(tekst):
        m.append(f"<gml:featureMember>{tekst}</gml:featureMember>")

    for i, (hytte, senger) in enumerate([("Kikutstua", 24), ("Sinober", 6), ("Løvlia & Sætra", 8)]):
        medlem(f'<app:Hytte gml:id="h{i + 1}"><app:navn>{escape(hytte)}</app:navn><app:senger>{senger}</app:senger>'
               f'<app:posisjon><gml:Point gml:id="hp{i + 1}"><gml:pos>{xy(*[(1700, 1260), (1740, 1205), (1680, 1170)][i])}'
               f'</gml:pos></gml:Point></app:posisjon></app:Hytte>')
    for i in range(4):
        pos = " ".join(xy(1880 + i * 40 + k * 12 + r.uniform(-2, 2), 700 + k * 14 + r.uniform(-2, 2))
                       for k in range(10))
        medlem(f'<app:Sti gml:id="s{i + 1}"><app:navn>Sti {i + 1}</app:navn><app:merking>{"rød" if i % 2 else "blå"}'
               f'</app:merking><app:senterlinje><gml:LineString gml:id="sl{i + 1}"><gml:posList>{pos}</gml:posList>'
               f'</gml:LineString></app:senterlinje></app:Sti>')
    # The fence from (x0, y0) to (x0, y0 + 200) splits two pastures.
    x0, y0 = 1650.0, 820.0
    kanter = {
        "k1": [(x0, y0), (x0, y0 + 200)],
        "k2": [(x0, y0 + 200), (x0 - 200, y0 + 200), (x0 - 200, y0), (x0, y0)],
        "k3": [(x0, y0), (x0 + 200, y0), (x0 + 200, y0 + 200), (x0, y0 + 200)],
    }
    for k, pkt in kanter.items():
        pos = " ".join(xy(x, y) for x, y in pkt)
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
             f'<gml:lowerCorner>{xy(1450, 700)}</gml:lowerCorner>'
             f'<gml:upperCorner>{xy(2230, 1260)}</gml:upperCorner>'
             '</gml:Envelope></gml:boundedBy>\n' + "\n".join(m) + "\n</gml:FeatureCollection>\n")
    with open(os.path.join(HER, navn), "w", encoding="utf-8", newline="\n") as ut:
        ut.write(tekst)


def main():
    r = random.Random(2024)
    skriv_zozo("Oslo.sos", oslo(r), "utf-8")
    skriv_zozo("Fjorden.sos", fjorden(r), "iso8859-10")
    skriv_las("Punktsky.las", r)
    skriv_geojson("Turkart.geojson", r)
    skriv_gml("Hytter.gml", random.Random(2025))


if __name__ == "__main__":
    main()
