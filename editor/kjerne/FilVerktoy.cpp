/*
 * Holds file and text helpers: looking up help pages, splitting text into lines, comparing
 * versions, listing what the area groups of a file contain, and replacing a file's content. The
 * two listings share lesFlater, which opens the file, walks its groups and calls back for each
 * area. SammenlignMedOperator and SjekkVersjonsKrav differ in how they compare but share the
 * operator test. Replacement goes through cErstattFil: construct it, call Skriv as often as
 * needed, then Fullfor, whose answer tells whether the new content was committed.
 */
#include "FilVerktoy.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "CTirbo.h"

#include "HL_Melding.h"
#include "LangJobb.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

#include <unistd.h>

namespace fs = std::filesystem;

void VisFilFeilmelding(std::FILE* fil, int32_t kode)
{
    if (!fil)
        return;
    constexpr char16_t kEtikett[] = u"VisFilFeilmelding";
    switch (kode) {
    case -4:
        HL_Melding(622, kEtikett,
                   u"Kommet til slutten av filen og antall #START_PAUSE_LES er større enn 0. (Ikke avsluttet)");
        break;
    case -3:
        HL_Melding(622, kEtikett, u"Det kommer #SLUTT_PAUSE_LES i feil rekkefølge");
        break;
    case -2:
        HL_Melding(622, kEtikett, u"Funnet #SLUTT_PAUSE_LES og antall #START_PAUSE_LES er 0");
        break;
    case -1:
        // errno is read here and not handed in, so the caller must come straight from the failed
        // read, with no call between that could change it.
        HL_Melding(621, kEtikett, UT_StrError(errno));
        break;
    default:
        break;
    }
}

bool HentHjelpeside(std::u16string_view sti, std::u16string_view emne, std::u16string& side)
{
    std::u16string monster = u"<param name=\"Name\" value=\"";
    monster += emne;
    monster += u"\">";
    // Pattern and lines are both put in upper case, so the topic is found whatever its case in the
    // contents file.
    monster = UT_StoreBokstaverStreng(monster);

    fs::path p = UT_TilPath(sti);
    // The contents file lies beside the given help file, with the same name and the ending .hhc.
    p.replace_extension(".hhc");
    const std::u16string innhold = UT_FraPath(p);
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(innhold.c_str(), u"", 0, 1, &feil);
    if (!f)
        return false;

    constexpr char16_t kBlanke[] = u" \t\r\n";
    std::u16string linje;
    bool funnet = false;
    while (UT_LesLinjeStreng(f, linje) == 0 && !LJ_AktivJobbAvbrutt()) {
        UT_Trim(linje, kBlanke);
        if (UT_StoreBokstaverStreng(linje) == monster) {
            funnet = true;
            break;
        }
    }
    bool ok = false;
    // The page is taken from the line right after the topic's, without a test of what that line
    // is. If the topic is not found or no line follows, side keeps its old value.
    if (funnet && UT_LesLinjeStreng(f, linje) == 0) {
        UT_Trim(linje, kBlanke);
        // After the 27 characters of <param name="Local" value=" and without
        // the closing quote and bracket.
        constexpr size_t kHode = 27;
        std::u16string verdi = linje.size() > kHode ? linje.substr(kHode) : std::u16string();
        // A trimmed line <param name="Local" value="side.htm"> has 37 characters: 10 are left
        // after the first 27, and cutting the last 2 gives side.htm. A line that is too short
        // gives an empty page.
        verdi.resize(verdi.size() >= 2 ? verdi.size() - 2 : 0);
        side = verdi;
        ok = true;
    }
    std::fclose(f);
    return ok;
}

void DelTekstILinjer(std::u16string_view tekst, std::vector<std::u16string>& liste, bool hoppOverKommentar)
{
    liste.clear();
    size_t start = 0;
    // A start equal to the size is still allowed and yields one empty piece, which is dropped; the
    // next start lies past the end and stops the loop. "a\n\n!b\nc" gives "a" and "c" when
    // comments are skipped, and "a", "!b" and "c" otherwise.
    while (start <= tekst.size()) {
        size_t slutt = tekst.find(u'\n', start);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        std::u16string del(tekst.substr(start, slutt - start));
        UT_Trim(del, u" \t\r");
        if (!del.empty() && !(hoppOverKommentar && del.front() == u'!'))
            liste.push_back(std::move(del));
        start = slutt + 1;
    }
}

namespace {

// Whether a comparison's result s (<0, 0, >0) meets the operator; any other
// operator passes.
bool holderOperator(int s, std::u16string_view op)
{
    if (op == u"<")
        return s < 0;
    if (op == u"<=")
        return s <= 0;
    if (op == u"=")
        return s == 0;
    if (op == u">=")
        return s >= 0;
    if (op == u">")
        return s > 0;
    return true;
}

} // namespace

bool SammenlignMedOperator(std::u16string_view a, std::u16string_view op, std::u16string_view b)
{
    return holderOperator(UT_SammenlignI(a, b), op);
}

// Compares run by run, where a run is a stretch of digits or a stretch of other characters. In
// "1.10" against "1.9" the runs "1" and "." are equal, then 10 beats 9 because it has more digits,
// so the result is 1. "1.02" equals "1.2".
int SammenlignVersjoner(std::u16string_view a, std::u16string_view b)
{
    auto siffer = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool tallA = siffer(a[i]), tallB = siffer(b[j]);
        size_t ia = i, jb = j;
        while (ia < a.size() && siffer(a[ia]) == tallA)
            ++ia;
        while (jb < b.size() && siffer(b[jb]) == tallB)
            ++jb;
        std::u16string_view da = a.substr(i, ia - i), db = b.substr(j, jb - j);
        int s = 0;
        if (tallA && tallB) {
            // By value without limit on length: leading zeros off, then the
            // longer number is the greater.
            while (da.size() > 1 && da.front() == u'0')
                da.remove_prefix(1);
            while (db.size() > 1 && db.front() == u'0')
                db.remove_prefix(1);
            s = da.size() != db.size() ? (da.size() < db.size() ? -1 : 1) : da.compare(db);
        } else {
            // Reached when at least one of the runs is text; a number against text is thus
            // compared as text, without regard to case.
            s = UT_SammenlignI(da, db);
        }
        if (s != 0)
            return s < 0 ? -1 : 1;
        i = ia;
        j = jb;
    }
    // All shared runs were equal, so the version with something left is the greater: "1.0" comes
    // after "1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool SjekkVersjonsKrav(std::u16string_view versjon, std::u16string_view op, std::u16string_view krav)
{
    // The version stands to the left of the operator: "10.2" with ">=" and "9.5" is true. An
    // operator that holderOperator does not know lets any version through.
    return holderOperator(SammenlignVersjoner(versjon, krav), op);
}

namespace {

// Opens the file in a private base and hands every area group, read into the
// buffer, to the visitor.
bool lesFlater(std::u16string_view fil, std::vector<std::u16string>& liste, int16_t* status,
               const std::function<void(CTirbo&)>& besok)
{
    liste.clear();
    // The status is set to 2 before the file is looked at, so a caller has a value even when the
    // function returns early or throws.
    int16_t st = 2;
    if (status)
        *status = st;
    // A missing path or a folder is no file; other failures of the file
    // system are raised.
    const fs::file_status fs_ = fs::status(UT_TilPath(fil));
    if (!fs::exists(fs_) || fs::is_directory(fs_))
        return false;

    CTirbo base;
    LC_FILADM* pFil = nullptr;
    const bool ok = base.LC_OpenSos(fil, LC_IDX_GJENBRUK, 0, &pFil, &st) != 0 && pFil;
    if (status)
        *status = st;
    if (!ok)
        return false;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // LC_RxGr fills the base's buffer, which the visitor reads through LC_GetGi or LC_GetGP.
        // The visitor must copy what it wants to keep, since the next round reads another group.
        const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (navn == L_FLATE || navn == L_MULTIFLATE)
            besok(base);
    }
    base.LC_CloseDatafil(pFil, LC_IDX_LAGRE, 1);
    return true;
}

} // namespace

bool ListFlateEgenskaper(std::u16string_view fil, std::vector<std::u16string>& liste, int16_t* status)
{
    // The set removes duplicates across all areas and sorts the names. They are added after the
    // walk because lesFlater empties the list when it begins.
    std::set<std::u16string> navn;
    const bool ok = lesFlater(fil, liste, status, [&](CTirbo& base) {
        const int16_t ant = base.LC_AntGi();
        for (int16_t l = 2; l <= ant; ++l) {
            const std::u16string linje = base.LC_GetGi(l);
            if (linje.size() < 2 || linje[0] != u'.' || linje[1] != u'.')
                continue;
            // Only the name is kept: "..NAVN Storvika" gives "..NAVN". A line without a blank is
            // used whole, as find_first_of then gives npos.
            std::u16string ord = linje.substr(0, linje.find_first_of(u" \t"));
            if (ord != u"..REF")
                navn.insert(std::move(ord));
        }
    });
    liste.insert(liste.end(), navn.begin(), navn.end());
    return ok;
}

bool ListFlateVerdier(std::u16string_view fil, std::u16string_view navn, std::vector<std::u16string>& liste,
                      int16_t* status)
{
    return lesFlater(fil, liste, status, [&](CTirbo& base) {
        const int16_t ant = base.LC_AntGi();
        for (int16_t l = 2; l <= ant; ++l) {
            // l goes in by address as the place to search from, and the loop steps it on after
            // each hit. Values are copied in the order found, duplicates included.
            const char16_t* verdi = base.LC_GetGP(navn, &l, ant);
            if (!verdi)
                break;
            liste.emplace_back(verdi);
        }
    });
}

int32_t HentFilbeskrivelse(std::u16string_view, std::u16string& beskrivelse)
{
    beskrivelse.clear();
    return 0;
}

int32_t UT_FjernKatalog(std::u16string_view katalog)
{
    std::error_code ec;
    const fs::path p = UT_TilPath(katalog);
    if (!fs::is_directory(p, ec))
        return -1;
    // fs::remove takes only an empty folder, so one with content is left alone and gives -1.
    return fs::remove(p, ec) && !ec ? 0 : -1;
}

int32_t UT_DiskLedig(std::u16string_view sti, uint32_t* ledig)
{
    const std::u16string s(sti);
    uint64_t bytes = 0;
    if (UT_LedigPlass(s.c_str(), &bytes) != 0)
        return 1;
    // The answer has 32 bits, so larger amounts are capped and not wrapped: 5 GiB free is reported
    // as 4294967295 bytes.
    if (ledig)
        *ledig = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
    return 0;
}

bool ErstattFilInnhold(const std::filesystem::path& fil, std::string_view innhold)
{
    cErstattFil f(fil);
    // The result of the write needs no test here: a failure stays in ok_ and Fullfor then returns
    // false.
    f.Skriv(innhold);
    return f.Fullfor();
}

cErstattFil::cErstattFil(std::filesystem::path maal, bool beholdInnhold)
{
    std::error_code ec;
    if (!fil_.open(maal, ec) || !beholdInnhold)
        return;
    // An old file that cannot be opened, for instance because it does not exist yet, leaves the
    // new one empty without counting as a failure.
    std::FILE* gammel = std::fopen(maal.c_str(), "rb");
    if (!gammel)
        return;
    char buf[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, gammel)) > 0)
        Skriv(std::string_view(buf, n));
    // A read error ends the loop just as the end of the file does. Recording it keeps Fullfor from
    // replacing the target with half of its old content.
    ok_ = ok_ && !std::ferror(gammel);
    std::fclose(gammel);
}

cErstattFil::~cErstattFil() = default;

void cErstattFil::Skriv(std::string_view bytes)
{
    std::error_code ec;
    // After a failed write ok_ is false and later pieces are dropped, so no content with a gap in
    // it can be committed.
    if (Ok() && !bytes.empty())
        ok_ = fil_.write(bytes, ec);
}

bool cErstattFil::Fullfor()
{
    std::error_code ec;
    if (!fil_.isOpen())
        return false;
    // A failed write or copy throws the new content away instead of committing it.
    if (!ok_) {
        fil_.discard();
        return false;
    }
    ok_ = fil_.commit(ec);
    return ok_;
}
