#include "GmlKildekart.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "CTirbo.h"
#include "Folders.h"
#include "GmlIdTabell.h"
#include "LC_Lagring.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t FNV_START = 1469598103934665603ull;
constexpr uint64_t FNV_PRIM = 1099511628211ull;

void fnv(uint64_t& h, const void* data, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= FNV_PRIM;
    }
}

void fnvTall(uint64_t& h, double d)
{
    const uint64_t v = std::bit_cast<uint64_t>(d == 0.0 ? 0.0 : d);
    fnv(h, &v, sizeof v);
}

std::vector<std::string_view> kildeDel(std::string_view tekst, char skille)
{
    std::vector<std::string_view> deler;
    size_t a = 0;
    while (true) {
        const size_t b = tekst.find(skille, a);
        deler.push_back(tekst.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
        if (b == std::string_view::npos)
            return deler;
        a = b + 1;
    }
}

template <class T>
bool kildeTall(std::string_view felt, T& v)
{
    if (felt.empty())
        return false;
    const auto r = std::from_chars(felt.data(), felt.data() + felt.size(), v);
    return r.ec == std::errc() && r.ptr == felt.data() + felt.size();
}

template <class T>
void leggTil(std::string& t, T v)
{
    char b[24];
    t.append(b, static_cast<size_t>(std::to_chars(b, b + sizeof b, v).ptr - b));
}

} // namespace

std::u16string GmlKildekartSti(CTirbo& tirbo, std::u16string_view dokument)
{
    return GmlIndeksfilSti(tirbo, dokument, u".kld");
}

bool GmlDokumentTid(const std::u16string& dokument, int64_t& storrelse, int16_t (&tid)[6])
{
    UT_FILTID t{};
    if (UT_FilStorrelse64(dokument.c_str(), &storrelse) != 0 || UT_FilTid(dokument.c_str(), &t) != 0)
        return false;
    const int16_t v[6] = {t.aar, t.maaned, t.dag, t.time, t.minutt, t.sekund};
    std::copy(v, v + 6, tid);
    return true;
}

bool GmlDokumentErUtf8(const std::u16string& dokument)
{
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(dokument.c_str(), nullptr, 0, 1, &feil));
    if (!fil)
        return false;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf, fil.get());
    std::string_view s(buf, n);
    if (s.substr(0, 3) == "\xEF\xBB\xBF")
        s.remove_prefix(3);
    // UTF-16 and UTF-32 begin with a zero byte or a byte-order mark of theirs.
    if (s.empty() || s[0] == '\0' || static_cast<unsigned char>(s[0]) >= 0xFE)
        return false;
    if (s.substr(0, 5) != "<?xml")
        return true;
    const size_t slutt = s.find("?>");
    const std::string_view dekl = s.substr(0, slutt);
    const size_t e = dekl.find("encoding");
    if (e == std::string_view::npos)
        return true;
    const size_t a = dekl.find_first_of("\"'", e);
    if (a == std::string_view::npos)
        return false;
    const size_t b = dekl.find(dekl[a], a + 1);
    std::string navn(dekl.substr(a + 1, b == std::string_view::npos ? 0 : b - a - 1));
    std::transform(navn.begin(), navn.end(), navn.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return navn == "utf-8" || navn == "utf8";
}

bool GmlSkrivKildekart(const GmlKildekart& k, const std::u16string& sti)
{
    std::string t;
    t.reserve(96 * k.objekter.size() + 128);
    t += "K1\t";
    leggTil(t, k.storrelse);
    for (int16_t v : k.tid) {
        t += '\t';
        leggTil(t, v);
    }
    t += '\t';
    leggTil(t, k.rotSlutt);
    t += k.rotGeometri ? "\t1\t" : "\t0\t";
    if (k.medlem.find_first_of(u"\t\r\n") != std::u16string::npos)
        return false;
    UT_LeggTilUtf8(k.medlem, t);
    t += '\n';
    for (const GmlKildeObjekt& o : k.objekter) {
        t += "O\t";
        leggTil(t, o.gruppe);
        t += '\t';
        leggTil(t, o.start);
        t += '\t';
        leggTil(t, o.slutt);
        t += '\t';
        leggTil(t, o.avtrykk);
        t += '\t';
        leggTil(t, o.geoAvtrykk);
        t += o.utenMedlem ? "\tu\t" : "\tm\t";
        for (size_t i = 0; i < o.grupper.size(); ++i) {
            if (i > 0)
                t += ' ';
            leggTil(t, o.grupper[i]);
        }
        t += "\nL\t";
        for (size_t i = 0; i < o.linjer.size(); ++i) {
            if (i > 0)
                t += ' ';
            leggTil(t, o.linjer[i]);
        }
        t += '\n';
        for (const GmlKildeTekst& x : o.tekster) {
            t += "T\t";
            leggTil(t, x.linje);
            t += '\t';
            leggTil(t, x.fra);
            t += '\t';
            leggTil(t, x.til);
            t += '\t';
            leggTil(t, x.verditype);
            t += '\t';
            if (x.navn.find_first_of(u"\t\r\n") != std::u16string::npos)
                return false;
            UT_LeggTilUtf8(x.navn, t);
            t += '\n';
        }
    }
    // The last line says the map is whole.
    t += "S\t";
    leggTil(t, k.objekter.size());
    t += '\n';

    const fs::path maal = UT_TilPath(sti);
    fs::path ny;
    try {
        ny = plat::makeTempFile(maal.parent_path(), ".kld-", ".tmp");
    } catch (const std::system_error&) {
        return false;
    }
    std::FILE* f = std::fopen(ny.c_str(), "wb");
    bool ok = f && std::fwrite(t.data(), 1, t.size(), f) == t.size() && std::fflush(f) == 0 &&
              ::fsync(fileno(f)) == 0;
    if (f)
        ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok)
        fs::rename(ny, maal, ec);
    if (!ok || ec) {
        fs::remove(ny, ec);
        return false;
    }
    return true;
}

bool GmlLesKildekart(const std::u16string& sti, const std::u16string& dokument, GmlKildekart& k)
{
    k = GmlKildekart{};
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil));
    if (!fil)
        return false;
    std::string alt;
    char buf[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, fil.get())) > 0)
        alt.append(buf, n);
    if (alt.empty() || alt.back() != '\n')
        return false;
    alt.pop_back();
    const std::vector<std::string_view> linjer = kildeDel(alt, '\n');
    bool hode = false, ferdig = false;
    for (std::string_view linje : linjer) {
        if (ferdig)
            return false;
        const std::vector<std::string_view> f = kildeDel(linje, '\t');
        if (!hode) {
            if (f.size() != 11 || f[0] != "K1" || !kildeTall(f[1], k.storrelse) || !kildeTall(f[8], k.rotSlutt) ||
                (f[9] != "0" && f[9] != "1"))
                return false;
            for (int i = 0; i < 6; ++i)
                if (!kildeTall(f[static_cast<size_t>(2 + i)], k.tid[i]))
                    return false;
            k.rotGeometri = f[9] == "1";
            UT_Utf8TilUnicode(f[10], k.medlem);
            hode = true;
            continue;
        }
        if (f[0] == "O" && f.size() == 8) {
            GmlKildeObjekt o;
            if (!kildeTall(f[1], o.gruppe) || !kildeTall(f[2], o.start) || !kildeTall(f[3], o.slutt) ||
                !kildeTall(f[4], o.avtrykk) || !kildeTall(f[5], o.geoAvtrykk) || o.start < 0 || o.slutt < o.start ||
                (f[6] != "u" && f[6] != "m"))
                return false;
            o.utenMedlem = f[6] == "u";
            for (std::string_view g : kildeDel(f[7], ' ')) {
                int32_t nr = -1;
                if (!kildeTall(g, nr) || nr < 1)
                    return false;
                o.grupper.push_back(nr);
            }
            // In the document's order, none over another.
            if (!k.objekter.empty() && o.start < k.objekter.back().slutt)
                return false;
            k.objekter.push_back(std::move(o));
        } else if (f[0] == "L" && f.size() == 2 && !k.objekter.empty() && k.objekter.back().linjer.empty()) {
            if (f[1].empty())
                continue;
            for (std::string_view h : kildeDel(f[1], ' ')) {
                uint64_t v = 0;
                if (!kildeTall(h, v))
                    return false;
                k.objekter.back().linjer.push_back(v);
            }
        } else if (f[0] == "T" && f.size() == 6 && !k.objekter.empty()) {
            GmlKildeObjekt& o = k.objekter.back();
            GmlKildeTekst x;
            if (!kildeTall(f[1], x.linje) || !kildeTall(f[2], x.fra) || !kildeTall(f[3], x.til) ||
                !kildeTall(f[4], x.verditype) || x.fra < o.start || x.til < x.fra || x.til > o.slutt ||
                (!o.tekster.empty() && x.fra < o.tekster.back().til) || f[5].empty())
                return false;
            UT_Utf8TilUnicode(f[5], x.navn);
            o.tekster.push_back(std::move(x));
        } else if (f[0] == "S" && f.size() == 2) {
            size_t antall = 0;
            if (!kildeTall(f[1], antall) || antall != k.objekter.size())
                return false;
            ferdig = true;
        } else {
            return false;
        }
    }
    if (!ferdig)
        return false;
    // Made from the document as it is now.
    int64_t storrelse = -1;
    int16_t tid[6];
    if (!GmlDokumentTid(dokument, storrelse, tid) || storrelse != k.storrelse || !std::equal(tid, tid + 6, k.tid))
        return false;
    for (const GmlKildeObjekt& o : k.objekter)
        if (o.slutt > k.storrelse || o.slutt > k.rotSlutt)
            return false;
    return k.rotSlutt >= 0 && k.rotSlutt <= k.storrelse;
}

GmlGruppeAvtrykk GmlBufferAvtrykk(CTirbo& t)
{
    GmlGruppeAvtrykk a;
    uint64_t alt = FNV_START;
    const int16_t antGi = t.LC_AntGi();
    a.linjer.reserve(static_cast<size_t>(std::max<int16_t>(antGi, 0)));
    for (int16_t i = 1; i <= antGi; ++i) {
        const char16_t* l = t.LC_GetGiPeker(i);
        const size_t n = l ? std::char_traits<char16_t>::length(l) : 0;
        uint64_t h = FNV_START;
        fnv(h, l, n * sizeof(char16_t));
        a.linjer.push_back(h);
        fnv(alt, &h, sizeof h);
    }
    uint64_t p = FNV_START;
    const int32_t antPkt = t.LC_AntPkt();
    fnv(p, &antPkt, sizeof antPkt);
    for (int32_t i = 1; i <= antPkt; ++i) {
        double e = 0, n = 0;
        t.LC_GetTK(i, &e, &n);
        fnvTall(p, e);
        fnvTall(p, n);
        fnvTall(p, t.LC_GetTH(i));
    }
    a.punkter = p;
    fnv(alt, &p, sizeof p);
    a.alt = alt;
    return a;
}

bool GmlObjektAvtrykk(CTirbo& t, LC_FILADM* fil, const std::vector<int32_t>& grupper, uint64_t& alt, uint64_t& geo,
                      std::vector<uint64_t>* forsteLinjer)
{
    alt = FNV_START;
    geo = FNV_START;
    for (size_t i = 0; i < grupper.size(); ++i) {
        const int32_t nr = grupper[i];
        if (!fil || !fil->pIdx || nr < 1 || nr >= fil->lAntGr ||
            (fil->pIdx->Grt[static_cast<size_t>(nr)].usInfo & GI_SLETTA))
            return false;
        const LC_BGR bgr{fil, nr};
        if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return false;
        GmlGruppeAvtrykk a = GmlBufferAvtrykk(t);
        fnv(alt, &a.alt, sizeof a.alt);
        fnv(geo, &a.punkter, sizeof a.punkter);
        if (i > 0) {
            for (uint64_t h : a.linjer)
                fnv(geo, &h, sizeof h);
        } else if (forsteLinjer) {
            *forsteLinjer = std::move(a.linjer);
        }
    }
    return true;
}
