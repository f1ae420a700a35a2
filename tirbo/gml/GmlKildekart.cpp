/*
 * Writes and reads a side file that maps each feature of a GML document to its byte range, its
 * groups and fingerprints of its content. A map is built up through LeggTil, which appends to
 * shared arrays that the features point into by index and count, and GmlSkrivKildekart then writes
 * it as tab-separated lines: a header, an O line for each feature with its T and P lines after it,
 * and a closing S line. GmlLesKildekart takes the lines back in that order and accepts the map
 * just when the document is still the one it was made from. The fingerprints come from a group
 * loaded in CTirbo's buffer and from the document's raw bytes. Writer and reader must agree on
 * field order and on what each offset is measured from, so a change in one needs the same change
 * in the other.
 */
#include "GmlKildekart.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "CTirbo.h"
#include "GmlIdTabell.h"
#include "GmlSidefil.h"
#include "GmlTegnsett.h"
#include "LC_Lagring.h"
#include "UT_Avtrykk.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"


namespace {

// Line, point and feature fingerprints all start here, and they are stored in the map file.
// Another value, or another way of mixing in bland, makes those in maps already written stop
// matching, so the mark in the header's first field would have to change with it.
constexpr uint64_t AVTRYKK_START = 0x243F6A8885A308D3ull;

// One 64-bit word into a fingerprint (a multiply and shift mix: a group's
// points are many, so a word at a time rather than a byte).
void bland(uint64_t& h, uint64_t v)
{
    // The old h is shifted into the new one, so the order of the words counts: the same lines or
    // points in another order give another fingerprint.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
}

// -0 as 0 (the two are equal), by the bits: a group's every point passes.
void blandTall(uint64_t& h, double d)
{
    const uint64_t v = std::bit_cast<uint64_t>(d);
    bland(h, v == 0x8000000000000000ull ? 0 : v);
}

// Takes the line four UTF-16 units at a time, then one last word with the length and the units
// left over. With 6 units the first four make one word, and the last is 6 shifted up 32 bits with
// units 5 and 6 below it. A null line gives the bare start value, while an empty one still mixes
// in its length of 0.
uint64_t linjeAvtrykk(const char16_t* l)
{
    uint64_t h = AVTRYKK_START;
    if (!l)
        return h;
    const size_t n = std::char_traits<char16_t>::length(l);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t v = 0;
        std::memcpy(&v, l + i, sizeof v);
        bland(h, v);
    }
    uint64_t rest = n;
    for (; i < n; ++i)
        rest = (rest << 16) | l[i];
    bland(h, rest);
    return h;
}

// Takes the field just when all of it is a number that fits T. "12x", " 12", "+12" and an empty
// field are refused, and so is a minus sign when T is unsigned. On a number too large v keeps its
// old value.
template <class T>
bool kildeTall(std::string_view felt, T& v)
{
    if (felt.empty())
        return false;
    const auto r = std::from_chars(felt.data(), felt.data() + felt.size(), v);
    return r.ec == std::errc() && r.ptr == felt.data() + felt.size();
}

// The map's text, written through a pointer into room made ahead and
// handed to its file a block at a time: a document of many features has a
// line or more for each, and the string's own appends cost more than the
// numbers in them.
class KartTekst {
public:
    explicit KartTekst(std::FILE* f) : f_(f), b_(1 << 16) {}
    // Room for n more bytes.
    char* Rom(size_t n)
    {
        // The helpers that write through the pointer check no bounds, so n must be an upper limit
        // for all that follows until Brukt. What is already written goes to the file first, so a
        // resize has no bytes to keep. The pointer holds until the next call of Rom, and bytes not
        // reported through Brukt before then are overwritten.
        if (brukt_ + n > b_.size()) {
            Tom();
            if (n > b_.size())
                b_.resize(n);
        }
        return b_.data() + brukt_;
    }
    // The bytes up to slutt are written.
    void Brukt(const char* slutt) { brukt_ = static_cast<size_t>(slutt - b_.data()); }
    // What is written handed to the file; false once a write has failed.
    bool Tom()
    {
        // A failed write stays in ok_, so callers may ignore the result of the calls Rom makes:
        // the last Tom still returns false.
        ok_ = ok_ && (brukt_ == 0 || std::fwrite(b_.data(), 1, brukt_, f_) == brukt_);
        brukt_ = 0;
        return ok_;
    }

private:
    std::FILE* f_;
    std::vector<char> b_;
    size_t brukt_ = 0;
    bool ok_ = true;
};

// The longest number written (an int64 with its sign) and the longest
// fingerprint.
constexpr size_t MAKS_TALL = 20;
constexpr size_t MAKS_AVTRYKK = 16;

// Writes at p and returns the place after the last digit, as the helpers below do, so calls can be
// nested: tall(tegn(p, '\t'), v) is a tab and then the number. Twenty characters also hold the
// largest unsigned 64-bit number, which has 20 digits and no sign.
template <class T>
char* tall(char* p, T v)
{
    return std::to_chars(p, p + MAKS_TALL, v).ptr;
}

// Fingerprints in hexadecimal, small letters, no leading zeros (as
// std::to_chars writes them).
char* avtrykk(char* p, uint64_t v)
{
    static constexpr char siffer[] = "0123456789abcdef";
    // Two digits a byte, from the last: a feature has three fingerprints.
    static constexpr std::array<char, 512> par = [] {
        std::array<char, 512> a{};
        for (size_t i = 0; i < 256; ++i) {
            a[2 * i] = siffer[i >> 4];
            a[2 * i + 1] = siffer[i & 0xF];
        }
        return a;
    }();
    // The digit count is the number of bits in use divided by 4 and rounded up. For 0x1A3 there
    // are 55 leading zero bits, so n is (67 - 55) / 4 = 3: the loop puts "a3" in the last two
    // places, and the odd digit "1" goes first. Zero is set apart so that it gives "0" rather than
    // nothing.
    const int n = v ? (67 - std::countl_zero(v)) / 4 : 1;
    int i = n;
    for (; i >= 2; i -= 2, v >>= 8)
        std::memcpy(p + i - 2, &par[2 * (v & 0xFF)], 2);
    if (i > 0)
        p[0] = siffer[v & 0xF];
    return p + n;
}

char* tegn(char* p, char c)
{
    *p = c;
    return p + 1;
}

char* tekst(char* p, std::string_view s)
{
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// A name as UTF-8, into room made for three bytes a unit.
char* navn(char* p, std::u16string_view n)
{
    bool ascii = true;
    for (const char16_t c : n) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Plain ASCII is copied unit by unit, which spares the temporary string. Otherwise a unit
    // needs at most three bytes, since a surrogate pair is two units and takes four, so the
    // caller's room of three a unit holds.
    if (ascii) {
        for (const char16_t c : n)
            *p++ = static_cast<char>(c);
        return p;
    }
    std::string u;
    UT_LeggTilUtf8(n, u);
    return tekst(p, u);
}

bool avtrykkTall(std::string_view felt, uint64_t& v)
{
    if (felt.empty())
        return false;
    const auto r = std::from_chars(felt.data(), felt.data() + felt.size(), v, 16);
    return r.ec == std::errc() && r.ptr == felt.data() + felt.size();
}

} // namespace

std::u16string GmlKildekartSti(CTirbo& tirbo, std::u16string_view dokument)
{
    return GmlIndeksfilSti(tirbo, dokument, u".kld");
}

// Gives the size and time that tell one state of the document from another, and the fuller file
// status when fil is not null. On false storrelse may already be set, while tid is untouched.
bool GmlDokumentTid(const std::u16string& dokument, int64_t& storrelse, int16_t (&tid)[6], UT_FILSTAT* fil)
{
    UT_FILTID t{};
    if (UT_FilStorrelse64(dokument.c_str(), &storrelse) != 0 || UT_FilTid(dokument.c_str(), &t) != 0)
        return false;
    if (fil && !UT_LesFilstat(dokument.c_str(), fil))
        return false;
    const int16_t v[6] = {t.aar, t.maaned, t.dag, t.time, t.minutt, t.sekund};
    std::copy(v, v + 6, tid);
    return true;
}

// 3 for a UTF-8 mark, 2 for UTF-16 of either byte order, and 0 when there is none. A file that
// cannot be opened or is shorter than a mark also gives 0.
uint64_t GmlBomLengde(const std::u16string& dokument)
{
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(dokument.c_str(), nullptr, 0, 1, &feil));
    char buf[3] = {};
    const size_t n = fil ? std::fread(buf, 1, 3, fil.get()) : 0;
    const std::string_view start(buf, n);
    if (start == "\xEF\xBB\xBF")
        return 3;
    return start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF" ? 2 : 0;
}

// Just the first 512 bytes are looked at, so the declaration has to lie within them. An empty
// result from here means that the file could not be opened, or is what GmlErklartTegnsett itself
// gave.
std::optional<GmlTegnsettArt> GmlDokumentetsTegnsett(const std::u16string& dokument)
{
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(dokument.c_str(), nullptr, 0, 1, &feil));
    if (!fil)
        return std::nullopt;
    char buf[512];
    const size_t n = std::fread(buf, 1, sizeof buf, fil.get());
    return GmlErklartTegnsett(std::string_view(buf, n));
}

namespace {

// Returns false on a name or a count the reader could not take back, and by then part of the map
// may already be in f. The caller must then drop the file rather than complete it.
bool skrivKart(const GmlKildekart& k, std::FILE* f)
{
    KartTekst t(f);
    char* p = t.Rom(16 * (MAKS_TALL + 1) + 3 * k.medlem.size() + MAKS_AVTRYKK + 24);
    p = tekst(p, "K5\t");
    p = tall(p, k.storrelse);
    for (int16_t v : k.tid)
        p = tall(tegn(p, '\t'), v);
    for (const uint64_t v :
         {static_cast<uint64_t>(k.fil.mtidNs), k.fil.dev, k.fil.ino, static_cast<uint64_t>(k.fil.ctidNs)})
        p = tall(tegn(p, '\t'), v);
    p = tall(tegn(p, '\t'), k.rotSlutt);
    p = tekst(p, k.rotGeometri ? "\t1\t" : k.rotObjekt ? "\t2\t" : "\t0\t");
    p = tekst(p, GmlTegnsettNavn(k.tegnsett));
    p = navn(tegn(p, '\t'), k.medlem);
    p = k.harBytesAvtrykk ? avtrykk(tegn(p, '\t'), k.bytesAvtrykk) : tekst(p, "\t-");
    t.Brukt(tegn(p, '\n'));
    // Offsets are told from the feature before (its start from the end of
    // the one before, its texts from its start): most of them are short.
    int64_t forrige = 0;
    // With features at 100 to 250 and 260 to 400, the O lines hold 100 and 150, then 10 and 140. A
    // text at 270 to 280 in the second is written as 10 and 10. The subtraction relies on the
    // features standing in document order, as the reader refuses a negative distance.
    for (const GmlKildeObjekt& o : k.objekter) {
        const std::span<const int32_t> grupper = k.Grupper(o);
        const std::span<const uint64_t> linjer = k.Linjer(o);
        // The O line gives both the count and the fingerprints themselves, and the reader refuses
        // a map where they differ, so a mismatch stops the writing here.
        if (linjer.size() != o.antallLinjer)
            return false;
        p = t.Rom(8 * (MAKS_TALL + 1) + (linjer.size() + 1) * (MAKS_AVTRYKK + 1) +
                  grupper.size() * (MAKS_TALL + 1) + 8);
        p = tall(tekst(p, "O\t"), o.gruppe);
        p = tall(tegn(p, '\t'), o.start - forrige);
        p = tall(tegn(p, '\t'), o.slutt - o.start);
        forrige = o.slutt;
        p = avtrykk(tegn(p, '\t'), o.geoAvtrykk);
        p = tall(tekst(p, o.utenMedlem ? "\tu\t" : "\tm\t"), o.antallLinjer);
        p = tegn(p, '\t');
        for (size_t i = 0; i < linjer.size(); ++i)
            p = avtrykk(i > 0 ? tegn(p, ' ') : p, linjer[i]);
        p = tegn(p, '\t');
        for (size_t i = 0; i < grupper.size(); ++i)
            p = tall(i > 0 ? tegn(p, ' ') : p, grupper[i]);
        t.Brukt(tegn(p, '\n'));
        for (const GmlKildeTekst& x : k.Tekster(o)) {
            // Fields are not escaped: a tab or line end in a name would split the record and shift
            // the fields after it.
            if (x.navn.find_first_of(u"\t\r\n") != std::u16string::npos)
                return false;
            p = t.Rom(6 * (MAKS_TALL + 1) + 3 * x.navn.size() + 8);
            p = tall(tekst(p, "T\t"), x.linje);
            p = tall(tegn(p, '\t'), x.fra - o.start);
            p = tall(tegn(p, '\t'), x.til - x.fra);
            p = tall(tegn(p, '\t'), x.verditype);
            p = navn(tegn(p, '\t'), x.navn);
            t.Brukt(tegn(p, '\n'));
        }
        for (const GmlKildeEgenskap& e : k.Egenskaper(o)) {
            p = t.Rom(6 * (MAKS_TALL + 1) + MAKS_AVTRYKK + 4);
            p = tall(tekst(p, "P\t"), e.fra - o.start);
            p = tall(tegn(p, '\t'), e.til - e.fra);
            p = tall(tegn(p, '\t'), e.linje);
            p = tall(tegn(p, '\t'), e.antall);
            p = tall(tegn(p, '\t'), e.geometri);
            p = avtrykk(tegn(p, '\t'), e.punkter);
            t.Brukt(tegn(p, '\n'));
        }
    }
    // The last line says the map is whole.
    p = t.Rom(MAKS_TALL + 4);
    p = tall(tekst(p, "S\t"), k.objekter.size());
    t.Brukt(tegn(p, '\n'));
    return t.Tom();
}

} // namespace

bool GmlSkrivKildekart(const GmlKildekart& k, const std::u16string& sti)
{
    if (k.medlem.find_first_of(u"\t\r\n") != std::u16string::npos)
        return false;
    // Not flushed to the disk: a map cut short by a crash lacks its last
    // line and is not taken, and then the document is written anew.
    GmlNySidefil fil(sti);
    // The order matters: Fullfor is reached just when the stream was opened and every write went
    // well, as skrivKart ends with a flush and returns its result.
    return fil.Strom() && skrivKart(k, fil.Strom()) && fil.Fullfor();
}

namespace {

// The map's first line: what document it was made from, where its root
// ends, its member element and character set.
bool lesHode(const std::vector<std::string_view>& f, GmlKildekart& k)
{
    // A map of an earlier form lacks what the write-back now takes from it:
    // not taken, so the document is read again for one. One without the
    // fingerprint of the bytes is taken only for the document as it was to
    // the nanosecond.
    const bool k5 = f.size() == 17 && f[0] == "K5";
    if (!(k5 || (f.size() == 16 && f[0] == "K4")) || !kildeTall(f[1], k.storrelse) || !kildeTall(f[12], k.rotSlutt) ||
        (f[13] != "0" && f[13] != "1" && f[13] != "2"))
        return false;
    if (k5 && f[16] != "-") {
        if (!avtrykkTall(f[16], k.bytesAvtrykk))
            return false;
        k.harBytesAvtrykk = true;
    }
    bool kjent = false;
    for (const GmlTegnsettArt a : {GmlTegnsettArt::Utf8, GmlTegnsettArt::Latin1, GmlTegnsettArt::Ascii,
                                   GmlTegnsettArt::Windows1252, GmlTegnsettArt::Utf16le, GmlTegnsettArt::Utf16be})
        if (f[14] == GmlTegnsettNavn(a)) {
            k.tegnsett = a;
            kjent = true;
        }
    if (!kjent)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!kildeTall(f[static_cast<size_t>(2 + i)], k.tid[i]))
            return false;
    // The writer casts these two signed times to unsigned, so they are read as unsigned and cast
    // back. A time of -1 stands in the file as 18446744073709551615, which would not fit if read
    // straight into a signed number.
    uint64_t ns = 0, cns = 0;
    if (!kildeTall(f[8], ns) || !kildeTall(f[9], k.fil.dev) || !kildeTall(f[10], k.fil.ino) || !kildeTall(f[11], cns))
        return false;
    k.fil.mtidNs = static_cast<int64_t>(ns);
    k.fil.ctidNs = static_cast<int64_t>(cns);
    k.fil.storrelse = k.storrelse;
    k.rotGeometri = f[13] == "1";
    k.rotObjekt = f[13] == "2";
    UT_Utf8TilUnicode(f[15], k.medlem);
    return true;
}

// Whether the map was made from the document as it is now.
bool avDokumentet(const GmlKildekart& k, const std::u16string& dokument)
{
    int64_t storrelse = -1;
    int16_t tid[6];
    UT_FILSTAT naa;
    return GmlDokumentTid(dokument, storrelse, tid, &naa) && storrelse == k.storrelse &&
           std::equal(tid, tid + 6, k.tid) && UT_UendretFil(naa, k.fil);
}

} // namespace

// Answers from the header alone: 1 when the root is a geometry, 2 when it is a feature itself, 0
// otherwise. The lines after the header are not looked at. Unlike GmlLesKildekart it does not fall
// back on the document's bytes, so a moved file status gives no answer here even when the content
// is the same.
std::optional<int> GmlKildekartRot(const std::u16string& sti, const std::u16string& dokument)
{
    int16_t feil = 0;
    LC_Strom fil(UT_AapneSidestrom(sti, 1, UT_SIDEFIL::Les, &feil));
    if (!fil)
        return std::nullopt;
    std::string linje;
    char buf[4096];
    while (linje.find('\n') == std::string::npos) {
        const size_t n = std::fread(buf, 1, sizeof buf, fil.get());
        if (n == 0)
            return std::nullopt;
        linje.append(buf, n);
    }
    linje.resize(linje.find('\n'));
    GmlKildekart k;
    if (!lesHode(GmlDelTekst(linje, '\t'), k) || !avDokumentet(k, dokument))
        return std::nullopt;
    return k.rotGeometri ? 1 : k.rotObjekt ? 2 : 0;
}

// k is emptied first and then filled as the lines are read, so after false it may hold part of a
// map and must not be used.
bool GmlLesKildekart(const std::u16string& sti, const std::u16string& dokument, GmlKildekart& k)
{
    k = GmlKildekart{};
    int16_t feil = 0;
    LC_Strom fil(UT_AapneSidestrom(sti, 1, UT_SIDEFIL::Les, &feil));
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
    // The fields are views into alt, which must stay unchanged until the loop is done.
    const std::vector<std::string_view> linjer = GmlDelTekst(alt, '\n');
    bool hode = false, ferdig = false;
    // A feature's texts take their fingerprints from its lines once they are all read.
    auto ferdigLinjer = [&] {
        if (!k.objekter.empty()) {
            GmlKildeObjekt& o = k.objekter.back();
            const std::span<const uint64_t> l = k.Linjer(o);
            const std::vector<uint64_t> kopi(l.begin(), l.end());
            // Neither the texts' fingerprints nor andreLinjer is in the file; both are worked out
            // here from the line fingerprints. False because those lines are already in
            // linjeAvtrykk, put there by the O line. It has to wait for the next O or S line,
            // since each T line raises antallTekster.
            k.SettLinjer(o, kopi, false);
        }
    };
    for (std::string_view linje : linjer) {
        if (ferdig)
            return false;
        const std::vector<std::string_view> f = GmlDelTekst(linje, '\t');
        if (!hode) {
            if (!lesHode(f, k))
                return false;
            hode = true;
            continue;
        }
        if (f[0] == "O" && f.size() == 9) {
            ferdigLinjer();
            GmlKildeObjekt o;
            int64_t mellom = -1, lengde = -1;
            if (!kildeTall(f[1], o.gruppe) || !kildeTall(f[2], mellom) || !kildeTall(f[3], lengde) || mellom < 0 ||
                lengde < 0 || !avtrykkTall(f[4], o.geoAvtrykk) || (f[5] != "u" && f[5] != "m") ||
                !kildeTall(f[6], o.antallLinjer))
                return false;
            o.linjerFra = static_cast<uint32_t>(k.linjeAvtrykk.size());
            if (!f[7].empty())
                for (std::string_view l : GmlDelTekst(f[7], ' ')) {
                    uint64_t h = 0;
                    if (!avtrykkTall(l, h))
                        return false;
                    k.linjeAvtrykk.push_back(h);
                }
            // An empty field means no lines and must go with a count of 0. Later T and P lines are
            // checked against antallLinjer, so it has to be right from here on.
            if (k.linjeAvtrykk.size() - o.linjerFra != o.antallLinjer)
                return false;
            o.start = (k.objekter.empty() ? 0 : k.objekter.back().slutt) + mellom;
            o.slutt = o.start + lengde;
            o.utenMedlem = f[5] == "u";
            o.grupperFra = static_cast<uint32_t>(k.grupper.size());
            for (std::string_view g : GmlDelTekst(f[8], ' ')) {
                int32_t nr = -1;
                if (!kildeTall(g, nr) || nr < 1)
                    return false;
                k.grupper.push_back(nr);
            }
            o.antallGrupper = static_cast<uint32_t>(k.grupper.size() - o.grupperFra);
            o.teksterFra = static_cast<uint32_t>(k.tekster.size());
            o.egenskaperFra = static_cast<uint32_t>(k.egenskaper.size());
            // In the document's order, none over another.
            if (!k.objekter.empty() && o.start < k.objekter.back().slutt)
                return false;
            k.objekter.push_back(o);
        } else if (f[0] == "T" && f.size() == 6 && !k.objekter.empty()) {
            GmlKildeObjekt& o = k.objekter.back();
            GmlKildeTekst x;
            int64_t fra = -1, lengde = -1;
            if (!kildeTall(f[1], x.linje) || !kildeTall(f[2], fra) || !kildeTall(f[3], lengde) || fra < 0 || lengde < 0 ||
                !kildeTall(f[4], x.verditype) || f[5].empty())
                return false;
            x.fra = o.start + fra;
            x.til = x.fra + lengde;
            // In the document's order; their lines in the group's.
            if (x.til > o.slutt || x.linje < 1 || static_cast<uint32_t>(x.linje) > o.antallLinjer ||
                (o.antallTekster > 0 && x.fra < k.tekster.back().til))
                return false;
            UT_Utf8TilUnicode(f[5], x.navn);
            k.tekster.push_back(std::move(x));
            ++o.antallTekster;
        } else if (f[0] == "P" && f.size() == 7 && !k.objekter.empty()) {
            GmlKildeObjekt& o = k.objekter.back();
            GmlKildeEgenskap e;
            int64_t fra = -1, lengde = -1;
            int32_t geometri = -1;
            if (!kildeTall(f[1], fra) || !kildeTall(f[2], lengde) || fra < 0 || lengde < 0 || !kildeTall(f[3], e.linje) ||
                !kildeTall(f[4], e.antall) || !kildeTall(f[5], geometri) || geometri < 0 || geometri > 2 ||
                !avtrykkTall(f[6], e.punkter))
                return false;
            e.fra = o.start + fra;
            e.til = e.fra + lengde;
            e.geometri = static_cast<int8_t>(geometri);
            if (e.til >= o.slutt || e.linje < 0 || e.antall < 0 || (e.linje == 0) != (e.antall == 0) ||
                (e.antall > 0 && static_cast<uint32_t>(e.linje + e.antall - 1) > o.antallLinjer) ||
                (o.antallEgenskaper > 0 && e.fra <= k.egenskaper.back().til))
                return false;
            k.egenskaper.push_back(e);
            ++o.antallEgenskaper;
        } else if (f[0] == "S" && f.size() == 2) {
            ferdigLinjer();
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
    // Made from the document as it is now, or from the same file with the
    // same bytes whose status alone moved since.
    int64_t storrelse = -1;
    int16_t tid[6];
    UT_FILSTAT naa;
    if (!GmlDokumentTid(dokument, storrelse, tid, &naa))
        return false;
    // The cheap comparison comes first, and the whole document is read just when it fails.
    // GmlSammeBytes needs a fingerprint in the map, so a K4 map is refused at this point.
    if (storrelse != k.storrelse || !std::equal(tid, tid + 6, k.tid) || !UT_UendretFil(naa, k.fil)) {
        const int fd = ::open(UT_TilPath(dokument).c_str(), O_RDONLY | O_CLOEXEC);
        const bool samme = fd >= 0 && GmlSammeBytes(fd, k, nullptr);
        if (fd >= 0)
            ::close(fd);
        if (!samme)
            return false;
    }
    for (const GmlKildeObjekt& o : k.objekter)
        if (o.slutt > k.storrelse || o.slutt > k.rotSlutt)
            return false;
    return k.rotSlutt >= 0 && k.rotSlutt <= k.storrelse;
}

namespace {

// The fingerprint of the open file's bytes read whole, while nothing wrote
// it (its state before and after the same); false otherwise.
bool helAvtrykk(int fd, const UT_FILSTAT& foer, uint64_t& avtrykk)
{
    UT_FILSTAT etter;
    return UT_FilAvtrykk(fd, &avtrykk) && UT_LesFilstat(fd, &etter) && UT_UendretFil(foer, etter);
}

} // namespace

// Device, inode and size are compared before any bytes are read, so a document replaced by another
// file is turned down cheaply. naa is set on success alone, to the state from before the reading,
// which helAvtrykk has found unchanged after it.
bool GmlSammeBytes(int fd, const GmlKildekart& kart, UT_FILSTAT* naa)
{
    UT_FILSTAT st;
    uint64_t avtrykk = 0;
    if (!kart.harBytesAvtrykk || !UT_LesFilstat(fd, &st) || st.dev != kart.fil.dev || st.ino != kart.fil.ino ||
        st.storrelse != kart.storrelse || !helAvtrykk(fd, st, avtrykk) || avtrykk != kart.bytesAvtrykk)
        return false;
    if (naa)
        *naa = st;
    return true;
}

// The file must still be in the state the map recorded, or the fingerprint would vouch for bytes
// that the offsets were not taken from. On false the map is left as it was.
bool GmlTaBytesAvtrykk(GmlKildekart& kart, const std::u16string& dokument)
{
    const int fd = ::open(UT_TilPath(dokument).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    UT_FILSTAT st;
    uint64_t avtrykk = 0;
    const bool ok = UT_LesFilstat(fd, &st) && UT_UendretFil(st, kart.fil) && helAvtrykk(fd, st, avtrykk);
    ::close(fd);
    if (ok) {
        kart.harBytesAvtrykk = true;
        kart.bytesAvtrykk = avtrykk;
    }
    return ok;
}

// nr is indexed by the old group number and holds the new one; numbers outside it are kept. Each
// entry is looked up once by its old value, so swaps work: with nr {0, 2, 1}, group 1 becomes 2
// and 2 becomes 1.
void GmlNyeKartnumre(GmlKildekart& kart, const std::vector<int32_t>& nr)
{
    const auto nytt = [&](int32_t& g) {
        if (g >= 0 && static_cast<size_t>(g) < nr.size())
            g = nr[static_cast<size_t>(g)];
    };
    for (GmlKildeObjekt& o : kart.objekter)
        nytt(o.gruppe);
    for (int32_t& g : kart.grupper)
        nytt(g);
}

void GmlKildekart::LeggTil(GmlKildeObjekt o, std::span<const int32_t> g, std::span<const uint64_t> linjer,
                           std::span<const GmlKildeTekst> t, std::span<const GmlKildeEgenskap> e)
{
    // The caller's positions and counts are replaced by where the slices land: with 5 entries in
    // grupper and 2 in g, grupperFra is 5 and antallGrupper 2. The texts must be stored before
    // SettLinjer runs, as it writes their fingerprints in place.
    o.egenskaperFra = static_cast<uint32_t>(egenskaper.size());
    o.antallEgenskaper = static_cast<uint32_t>(e.size());
    egenskaper.insert(egenskaper.end(), e.begin(), e.end());
    o.grupperFra = static_cast<uint32_t>(grupper.size());
    o.antallGrupper = static_cast<uint32_t>(g.size());
    grupper.insert(grupper.end(), g.begin(), g.end());
    o.teksterFra = static_cast<uint32_t>(tekster.size());
    o.antallTekster = static_cast<uint32_t>(t.size());
    tekster.insert(tekster.end(), t.begin(), t.end());
    if (!linjer.empty())
        SettLinjer(o, linjer);
    objekter.push_back(o);
}

uint64_t GmlKildekart::AndreLinjer(std::span<const uint64_t> linjer, std::span<const GmlKildeTekst> tekster)
{
    // The texts are in the document's order, which a schema's need not follow.
    std::vector<bool> tekst(linjer.size(), false);
    for (const GmlKildeTekst& x : tekster)
        if (x.linje >= 1 && static_cast<size_t>(x.linje) <= linjer.size())
            tekst[static_cast<size_t>(x.linje) - 1] = true;
    uint64_t h = AVTRYKK_START;
    for (size_t i = 0; i < linjer.size(); ++i)
        if (!tekst[i])
            bland(h, linjer[i]);
    return h;
}

// With lagre the lines are appended and linjerFra moved to them, and linjer must then not point
// into linjeAvtrykk, which may move as it grows. Without it linjerFra must already be right. A
// text whose line number lies outside the lines gets fingerprint 0.
void GmlKildekart::SettLinjer(GmlKildeObjekt& o, std::span<const uint64_t> linjer, bool lagre)
{
    if (lagre) {
        o.linjerFra = static_cast<uint32_t>(linjeAvtrykk.size());
        linjeAvtrykk.insert(linjeAvtrykk.end(), linjer.begin(), linjer.end());
    }
    o.antallLinjer = static_cast<uint32_t>(linjer.size());
    const std::span<GmlKildeTekst> t(tekster.data() + o.teksterFra, o.antallTekster);
    for (GmlKildeTekst& x : t)
        x.avtrykk = x.linje >= 1 && static_cast<size_t>(x.linje) <= linjer.size() ? linjer[static_cast<size_t>(x.linje) - 1] : 0;
    o.andreLinjer = AndreLinjer(linjer, t);
}

// Works on the group now in t's buffer, so that group has to be loaded first. Line fingerprints
// are added to the end of linjer, which is not emptied here. Points and lines are kept as separate
// sums, so a change in one does not disturb the other.
GmlGruppeAvtrykk GmlBufferAvtrykk(CTirbo& t, std::vector<uint64_t>* linjer)
{
    GmlGruppeAvtrykk a;
    uint64_t sum = AVTRYKK_START;
    const int16_t antGi = t.LC_AntGi();
    for (int16_t i = 1; i <= antGi; ++i) {
        const uint64_t h = linjeAvtrykk(t.LC_GetGiPeker(i));
        if (linjer)
            linjer->push_back(h);
        bland(sum, h);
    }
    uint64_t p = AVTRYKK_START;
    const int32_t antPkt = t.LC_AntPkt();
    bland(p, static_cast<uint64_t>(antPkt));
    // The buffer's own arrays: a group may hold many points.
    const double* ost = t.Ost();
    const double* nord = t.Nord();
    const LC_PUNKT* pkt = t.Punkt();
    for (int32_t i = 0; i < antPkt; ++i) {
        blandTall(p, ost[i]);
        blandTall(p, nord[i]);
        blandTall(p, pkt[i].dHoyde);
    }
    a.punkter = p;
    a.linjeSum = sum;
    return a;
}

// For two groups this mixes 2, the first's points, the second's points and the second's line sum.
// The first group's lines are left out, as the overload below hands them over one by one, so that
// a change in them can be told line by line. The order of the groups counts, and no pointer may be
// null.
uint64_t GmlObjektAvtrykk(const std::vector<const GmlGruppeAvtrykk*>& grupper)
{
    uint64_t geo = AVTRYKK_START;
    bland(geo, grupper.size());
    for (size_t i = 0; i < grupper.size(); ++i) {
        const GmlGruppeAvtrykk& a = *grupper[i];
        bland(geo, a.punkter);
        if (i > 0)
            bland(geo, a.linjeSum);
    }
    return geo;
}

// Reads the groups in turn into t's buffer, so what the buffer held is lost. A number outside 1 to
// lAntGr - 1, a deleted group or a failed read gives false; geo is then not set, but forsteLinjer
// may already hold the first group's lines.
bool GmlObjektAvtrykk(CTirbo& t, LC_FILADM* fil, std::span<const int32_t> grupper, uint64_t& geo,
                      std::vector<uint64_t>* forsteLinjer)
{
    std::vector<GmlGruppeAvtrykk> lest;
    lest.reserve(grupper.size());
    if (forsteLinjer)
        forsteLinjer->clear();
    for (size_t i = 0; i < grupper.size(); ++i) {
        const int32_t nr = grupper[i];
        if (!fil || !fil->pIdx || nr < 1 || nr >= fil->lAntGr ||
            (fil->pIdx->Grt[static_cast<size_t>(nr)].usInfo & GI_SLETTA))
            return false;
        const LC_BGR bgr{fil, nr};
        if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return false;
        lest.push_back(GmlBufferAvtrykk(t, i == 0 ? forsteLinjer : nullptr));
    }
    std::vector<const GmlGruppeAvtrykk*> p;
    for (const GmlGruppeAvtrykk& a : lest)
        p.push_back(&a);
    geo = GmlObjektAvtrykk(p);
    return true;
}
