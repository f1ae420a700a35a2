/*
 * Gives the tests their scaffolding: scratch folders, whole-file reads and writes, generated ZOZO
 * text, and views of a base as plain strings that a test can compare. A file enters a base through
 * inkluder, which hands back its record; les, gruppeTekst and lesBase then load a group with
 * LC_RxGr and take lines and points from the base's current group, so a new read replaces what the
 * one before it left. The character-set helpers work on whole documents in memory, with iconvTekst
 * doing the conversions for iTegnsett and somUtf8. Set-up steps such as inkluder and les throw on
 * failure, while the views and converters answer with a marker, such as "<ingen>", or an empty
 * string.
 */
#include "TirboTestHjelp.h"

#include <cmath>

#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "LI_Aktuell.h"
#include "LI_IdxMerke.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace tirbotest {

TempKatalog::TempKatalog()
{
    // mkdtemp writes the name it made over the six X's, so the template must be a writable string
    // and is passed by data().
    std::string mal = (fs::temp_directory_path() / "tirbotestXXXXXX").string();
    if (!mkdtemp(mal.data()))
        throw std::runtime_error("mkdtemp");
    // canonical resolves links in the temporary path and needs the folder to exist, so it comes
    // after mkdtemp.
    sti_ = fs::canonical(mal);
}

TempKatalog::~TempKatalog()
{
    // With an error code a failed removal is dropped; an exception leaving a destructor would end
    // the test program.
    std::error_code ec;
    fs::remove_all(sti_, ec);
}

std::string lesFil(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    // An empty file and one that cannot be opened both give an empty string, so a caller that must
    // tell them apart has to check that the file exists.
    s << f.rdbuf();
    return s.str();
}

std::string utenIdxMerke(std::string tabell)
{
    for (const auto& [navn, t] : LI_MERKEDE_FILER)
        if (LI_EndesMedIdxMerke(tabell, t)) {
            // The mark is the tail of the table, so shortening the string removes it. The loop
            // stops after one cut, and a table that ends in no known mark comes back whole.
            tabell.resize(tabell.size() - LI_IDX_MERKE_STORRELSE);
            break;
        }
    return tabell;
}

std::string zozo(const std::vector<std::string>& grupper, const char* enhet,
                 const std::vector<std::string>& hodeEkstra)
{
    std::string s = "\xEF\xBB\xBF";
    for (const char* l : {".HODE", "..TEGNSETT UTF-8", "..TRANSPAR", "...KOORDSYS 22", "...ORIGO-NØ 0 0"})
        s += std::string(l) + "\r\n";
    s += std::string("...ENHET ") + enhet + "\r\n";
    s += "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100 100\r\n";
    for (const auto& l : hodeEkstra)
        s += l + "\r\n";
    // Group lines go in as they stand, dots included; this function adds just the CR LF.
    for (const auto& l : grupper)
        s += l + "\r\n";
    s += ".SLUTT\r\n";
    return s;
}

void skrivFil(const fs::path& p, std::string_view innhold)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(innhold.data(), static_cast<std::streamsize>(innhold.size()));
}

std::u16string u16(const fs::path& p)
{
    return UT_FraPath(p);
}

namespace {

// Passes every message on to the program's routine and remembers the last
// number, so that a failed open can say why.
class SisteMelding : public CTirboMsgHandler {
public:
    SisteMelding() { m_ucError = 1; }
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override
    {
        // Noted before the message goes on, so the number is kept whatever the program's routine
        // does with it.
        siste = nr;
        HL_VisMelding(nr, etikett, tekst);
    }
    // Stays 0 until a message arrives; a later message overwrites an earlier one.
    int16_t siste = 0;
};

} // namespace

LC_FILADM* inkluder(CTirbo& t, const fs::path& fil)
{
    SisteMelding m;
    CTirboMsgHandler* forrige = t.LC_GetMsgHandler();
    t.LC_SetMsgHandler(&m);
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    const int16_t ok = t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &status);
    // The handler is a local object, so the base gets its earlier one back before ok is tested;
    // both the return and the throw below then leave no pointer to m behind.
    t.LC_SetMsgHandler(forrige);
    if (!ok)
        throw CTirboFilFeil(m.siste, "cannot open " + fil.string() + ", status " + std::to_string(status));
    return f;
}

std::vector<int32_t> sokTreff(CTirbo& t, const double (&vindu)[4])
{
    LC_GEOSOK sok;
    t.LC_SokOmr(&sok, vindu[0], vindu[1], vindu[2], vindu[3]);
    std::vector<int32_t> treff;
    LC_BGR b;
    // The search object carries the position from one call to the next, and a zero result ends the
    // walk. LC_AvsluttSok closes the search even when nothing was found.
    for (int16_t r = t.LC_SokFoerste(&sok, &b); r; r = t.LC_SokNeste(&sok, &b))
        treff.push_back(b.lNr);
    t.LC_AvsluttSok(&sok);
    return treff;
}

void les(CTirbo& t, LC_FILADM* f, int32_t nr)
{
    const LC_BGR bgr{f, nr};
    if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        throw std::runtime_error("no group " + std::to_string(nr));
}

std::string u8(std::u16string_view s)
{
    return UT_TilUtf8(s);
}

std::string meldinger(const CTirboTjenesterOpptak& opptak)
{
    std::string s;
    for (const auto& m : opptak.Meldinger())
        s += std::to_string(m.nr) + ":" + u8(m.etikett) + u8(m.tekst) + "\n";
    return s;
}

int32_t avvistVed(const CTirboTjenesterOpptak& opptak)
{
    const auto m = opptak.Meldinger();
    // Just the last message counts: a refusal followed by some other message gives 0.
    if (m.empty() || m.back().nr != 1101 || m.back().etikett != u"(LC_OpenSos)")
        return 0;
    const std::u16string& tekst = m.back().tekst;
    const size_t grunn = tekst.find(u" - ");
    if (grunn == std::u16string::npos)
        return 0;
    // The fatal message whose text (without its closing colon) begins the
    // reason; the longest, where one's text begins another's.
    int32_t funnet = 0;
    size_t lengst = 0;
    // The message numbers are tried one by one, since the text alone does not carry the stop's
    // number. A match on message 14 is returned as 1014.
    for (int16_t nr = 1; nr < 1000; ++nr) {
        const char16_t* t = nullptr;
        if (LC_GetFeilmelding(nr, &t) != 4 || !t)
            continue;
        std::u16string_view egen(t);
        while (!egen.empty() && (egen.back() == u' ' || egen.back() == u':' || egen.back() == u'\n'))
            egen.remove_suffix(1);
        // The 3 skips the " - " before the reason. An empty text would match every reason and is
        // passed over; of two equally long matches the lower number stays.
        if (!egen.empty() && egen.size() > lengst && tekst.compare(grunn + 3, egen.size(), egen) == 0) {
            funnet = 1000 + nr;
            lengst = egen.size();
        }
    }
    return funnet;
}

bool nyttPunkt(CTirbo& t, LC_FILADM* f, double e, double n)
{
    LC_BGR ny;
    int32_t snr = 0;
    // The operands run left to right, so nothing is inserted when no group was made, and the
    // coordinates are put in after both have succeeded.
    if (t.LC_NyGr(f, u".PUNKT", &ny, &snr) < 0 || !t.LC_InsKoL(1, 1))
        return false;
    t.LC_PutTK(1, e, n);
    return t.LC_WxGr(LC_SKRIV_VENT);
}

std::string gruppeTekst(CTirbo& t, LC_FILADM* fil, int32_t nr)
{
    const LC_BGR b{fil, nr};
    if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return "<ingen>";
    std::string s;
    for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
        s += u8(t.LC_GetGi(l)) + "|";
    // Points, like lines, are counted from 1. A group with the line ".PUNKT 1:" and a point at
    // east 10, north 20 without height becomes ".PUNKT 1:|10.000 20.000|".
    for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
        double e = 0, n = 0;
        t.LC_GetTK(p, &e, &n);
        const double h = t.LC_GetTH(p);
        s += u8(UT_Fmt(u"%.3f %.3f", e, n));
        // -99999 is the value for no height, a fixed marker and not a computed number, so an exact
        // comparison is enough.
        if (h != -99999.0)
            s += u8(UT_Fmt(u" %.3f", h));
        s += "|";
    }
    return s;
}

int kjor(const std::vector<std::string>& argv, const std::filesystem::path& ut)
{
    // The pointers lead into the strings of argv, which outlive the call. argv must hold at least
    // the program's name, as a[0] is what gets started.
    std::vector<char*> a;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!ut.empty()) {
        // These opens happen in the child, so the test's own output stays where it was. With an
        // empty ut the child shares the test's streams.
        posix_spawn_file_actions_addopen(&fa, 1, ut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, (ut.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    pid_t pid = 0;
    // posix_spawnp returns its error number directly; on failure there is no child to wait for,
    // hence the return before waitpid.
    const int r = posix_spawnp(&pid, a[0], &fa, nullptr, a.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (r != 0)
        return -1;
    int st = 0;
    waitpid(pid, &st, 0);
    // A program killed by a signal also gives -1.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

Tekst lesBase(CTirbo& t, LC_FILADM* f, bool koordinater)
{
    Tekst b;
    for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
        const LC_BGR bgr{f, nr};
        // A number that cannot be read is left out of the result, with no entry in its place.
        if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        std::vector<std::string> l;
        for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
            l.push_back(u8(t.LC_GetGi(i)));
        for (int32_t p = 1; koordinater && p <= t.LC_AntPkt(); ++p) {
            double e = 0, n = 0;
            t.LC_GetTK(p, &e, &n);
            // Rounded, not cut: a quotient a hair below 1234 for 12.34 must still give 1234.
            l.push_back(std::to_string(std::llround(n / 0.01)) + " " + std::to_string(std::llround(e / 0.01)));
        }
        const std::string& navn = l.front();
        const size_t blank = navn.find(' ');
        // ".PUNKT 12:" is keyed "12:". Without a blank, npos + 1 wraps to 0 and the whole line is
        // the key. Group 0 is the head.
        b.grupper[nr == 0 ? "HODE" : navn.substr(blank + 1)] = l;
    }
    return b;
}

void plantLenke(const std::filesystem::path& mappe, const std::string& navn, const std::filesystem::path& mal)
{
    namespace fs = std::filesystem;
    const fs::path p = mappe / navn;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is removed as a link and just a
    // real folder is moved aside.
    if (fs::is_directory(fs::symlink_status(p, ec)))
        fs::rename(p, mappe / (navn + ".flyttet"));
    fs::remove(p, ec);
    fs::create_directories(p.parent_path());
    fs::create_symlink(mal, p);
}

void lokaleGmlSkjema(const std::filesystem::path& xsd)
{
    std::string tekst = lesFil(xsd);
    for (const auto& [fra, til] :
         {std::pair<std::string, std::string>{"http://schemas.opengis.net/gml/3.2.1/gml.xsd", "gml.xsd"},
          {"http://schemas.opengis.net/gmlsfProfile/2.0/gmlsfLevels.xsd", "gmlsf.xsd"}})
        for (size_t p = tekst.find(fra); p != std::string::npos; p = tekst.find(fra, p))
            tekst.replace(p, fra.size(), til);
    skrivFil(xsd, tekst);
    skrivFil(xsd.parent_path() / "gml.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:gml="http://www.opengis.net/gml/3.2"
  targetNamespace="http://www.opengis.net/gml/3.2" elementFormDefault="qualified">
  <attribute name="id" type="ID"/>
  <complexType name="BoundingShapeType"><sequence><any processContents="skip"/></sequence></complexType>
  <element name="boundedBy" type="gml:BoundingShapeType"/>
  <complexType name="AbstractGMLType" abstract="true"><attribute ref="gml:id" use="optional"/></complexType>
  <complexType name="AbstractFeatureType" abstract="true"><complexContent><extension base="gml:AbstractGMLType">
    <sequence><element ref="gml:boundedBy" minOccurs="0"/></sequence></extension></complexContent></complexType>
  <element name="AbstractFeature" type="gml:AbstractFeatureType" abstract="true"/>
  <complexType name="AbstractFeatureMemberType" abstract="true"><sequence/></complexType>
  <complexType name="GeometryPropertyType"><sequence><any processContents="skip"/></sequence></complexType>
</schema>
)");
    skrivFil(xsd.parent_path() / "gmlsf.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="http://www.opengis.net/gmlsf/2.0"/>
)");
}

std::string iconvTekst(const std::string& tekst, const char* fra, const char* til, size_t* stopp)
{
    if (stopp)
        *stopp = 0;
    iconv_t cd = iconv_open(til, fra);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string inn = tekst;
    char* i = inn.data();
    size_t igjen = inn.size();
    // Four bytes for each input byte covers ASCII turned into UTF-32, and the 16 leave room for a
    // byte-order mark: 10 bytes in give 56 of room.
    std::string ut(4 * tekst.size() + 16, '\0');
    char* u = ut.data();
    size_t plass = ut.size();
    const bool ok = iconv(cd, &i, &igjen, &u, &plass) != static_cast<size_t>(-1);
    iconv_close(cd);
    ut.resize(ut.size() - plass);
    // iconv moves i past what it converted, so the difference is the offset of the first bytes it
    // could not take: 2 for "ab\xFF" read as UTF-8. A character set iconv does not know leaves the
    // 0 set at the top.
    if (stopp)
        *stopp = ok ? std::string::npos : static_cast<size_t>(i - inn.data());
    return ok ? ut : std::string();
}

std::string iTegnsett(std::string tekst, const std::string& tegnsett)
{
    if (tegnsett.empty())
        return tekst;
    const bool utf16 = tegnsett.rfind("UTF-16", 0) == 0;
    const size_t e = tekst.find("encoding=\"UTF-8\"");
    // The declaration is changed while the text is still UTF-8 and can be searched by bytes; 16 is
    // the length of the text replaced. Both UTF-16 orders are declared as plain UTF-16, since the
    // mark tells the order.
    if (e != std::string::npos)
        tekst.replace(e, 16, "encoding=\"" + (utf16 ? std::string("UTF-16") : tegnsett) + "\"");
    const std::string b = iconvTekst(tekst, "UTF-8", tegnsett.c_str());
    if (tegnsett == "UTF-16LE")
        return "\xFF\xFE" + b;
    if (tegnsett == "UTF-16BE")
        return "\xFE\xFF" + b;
    return b;
}

std::string somUtf8(const std::string& d)
{
    const bool le = d.rfind("\xFF\xFE", 0) == 0, be = d.rfind("\xFE\xFF", 0) == 0;
    const std::string fra = le || be ? "encoding=\"UTF-16\"" : "encoding=\"WINDOWS-1252\"";
    // The windows-1252 declaration must stand within the first 100 bytes; a mention further down
    // does not make the document 8-bit.
    if (!le && !be && d.substr(0, 100).find(fra) == std::string::npos)
        return d;
    std::string t = le ? iconvTekst(d.substr(2), "UTF-16LE", "UTF-8")
                    : be ? iconvTekst(d.substr(2), "UTF-16BE", "UTF-8")
                         : iconvTekst(d, "WINDOWS-1252", "UTF-8");
    // The declaration is sought after the conversion, when a UTF-16 document too has it as single
    // bytes.
    const size_t e = t.find(fra);
    if (e != std::string::npos)
        t.replace(e, fra.size(), "encoding=\"UTF-8\"");
    return t;
}

} // namespace tirbotest
