/*
 * Reads polygon-type lists and the surfaces of ZOZO files, and copies polygon files to a temporary
 * folder. A type list goes from LesPolygontypefil, which flattens groups to "group:line" strings,
 * through TolkPolygontyper, which splits them again, to FinnPolygontype. The ZOZO readers open the
 * file through PolyfilBase and collect their results in a callback run per group; that callback
 * reads the group last loaded into the base. Output lists are cleared before anything can fail, so
 * no old contents survive an error.
 */
#include "GavloPolygonfil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include "AppVerktoy.h"
#include "CStdioFileEx.h"
#include "CTirbo.h"
#include "LC_Typer.h"
#include "Notify.h"
#include "SorterStrengTabell.h"
#include "UT_Sti.h"

namespace {

void polyfilFeil(std::u16string tekst)
{
    plat::notify({plat::NotifyKind::Error, u"KOVLA", std::move(tekst), plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

bool polyfilErBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

std::u16string polyfilTrim(std::u16string_view t, std::u16string_view tegn)
{
    const size_t a = t.find_first_not_of(tegn);
    if (a == std::u16string_view::npos)
        return {};
    // A kept character was found above, so this search cannot come back empty-handed.
    const size_t b = t.find_last_not_of(tegn);
    return std::u16string(t.substr(a, b - a + 1));
}

// A file opened in a base of its own, closed and freed on leaving.
class PolyfilBase {
public:
    // fil_ is non-null only when the base was made, the name is a regular file and LC_OpenSos
    // succeeded. A failed open puts it back to null, because Aapen() and the destructor go by fil_
    // alone.
    explicit PolyfilBase(std::u16string_view fil) : base_(LagNyBase())
    {
        int16_t status = 0;
        // Opening makes a missing file: only an existing one is read.
        if (base_ && !fil.empty() && std::filesystem::is_regular_file(UT_TilPath(fil), ec_))
            if (!base_->LC_OpenSos(fil, LC_IDX_BYGG, 0, &fil_, &status))
                fil_ = nullptr;
    }
    // The body runs before the members are destroyed, so the base still exists while its file is
    // closed.
    ~PolyfilBase()
    {
        if (base_ && fil_)
            base_->LC_CloseDatafil(fil_, 1, 1);
    }
    PolyfilBase(const PolyfilBase&) = delete;
    PolyfilBase& operator=(const PolyfilBase&) = delete;

    bool Aapen() const { return fil_ != nullptr; }
    // Dereferences base_, so call it only after Aapen() has returned true.
    CTirbo& Base() { return *base_; }
    LC_FILADM* Fil() const { return fil_; }

    // Calls f(group name number) for every group of the file after the head
    // that could be read into the buffer.
    template <class F>
    void HverGruppe(F f)
    {
        LC_BGR g;
        base_->LC_InitNextBgr(&g);
        while (base_->LC_NextBgr(&g, false)) {
            // Group 0 is the head, which LesPolygonVerdier reads on its own.
            if (g.pFil != fil_ || g.lNr <= 0)
                continue;
            // Each read replaces the group in the base's buffer, so f must fetch its values before
            // it returns. A negative result means the group was not read, and it is passed over.
            const int16_t navn = base_->LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
            if (navn >= 0)
                f(navn);
        }
    }

private:
    std::unique_ptr<CTirbo> base_;
    LC_FILADM* fil_ = nullptr;
    // Taking an error code keeps is_regular_file from throwing; on an error it returns false and
    // the file counts as not open.
    std::error_code ec_;
};

// The two listing functions take both kinds of group; LesPolygonVerdier takes L_FLATE only.
bool polyfilErFlate(int16_t navn)
{
    return navn == L_FLATE || navn == L_MULTIFLATE;
}

} // namespace

bool LesPolygontypefil(std::u16string_view fil, std::vector<std::u16string>& liste)
{
    liste.clear();
    CStdioFileEx f;
    // An 8-bit file as the installation writes it; one that starts with the
    // UTF-8 mark is read as UTF-8.
    {
        // The inner block closes this stream before the real open, and the encoding is set before
        // Open. A file shorter than three bytes fails the read and keeps the default encoding.
        std::ifstream start(UT_TilPath(fil), std::ios::binary);
        char bom[3] = {};
        if (start.read(bom, 3) && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')
            f.SettKodeside(CStdioFileEx::kUtf8);
    }
    if (!f.Open(fil, CStdioFileEx::modeRead | CStdioFileEx::typeText)) {
        polyfilFeil(u"Polygontypefil " + std::u16string(fil) + u" kan ikke leses");
        return false;
    }
    std::u16string linje, gruppe;
    // Kept apart from the name because "[]" is a group with an empty name: its entries still get a
    // colon, which makes TolkPolygontyper drop the previous group.
    bool iGruppe = false;
    while (f.ReadString(linje)) {
        const std::u16string t = polyfilTrim(linje, u" \t\r\n\f\v");
        if (t.empty())
            continue;
        // With "[Data/a.zoz]" followed by "Type = ATTR", the list gets "Data/a.zoz:Type=ATTR".
        // Blanks inside a group name stay, while those inside an entry are removed.
        if (t.front() == u'[') {
            gruppe = polyfilTrim(t, u" []");
            iGruppe = true;
            continue;
        }
        std::u16string oppforing;
        std::copy_if(t.begin(), t.end(), std::back_inserter(oppforing), [](char16_t c) { return !polyfilErBlank(c); });
        liste.push_back(iGruppe ? gruppe + u':' + oppforing : oppforing);
    }
    f.Close();
    // Group heads add nothing to the list, so a file with heads alone also ends here.
    if (liste.empty()) {
        polyfilFeil(u"Ingen polygontypefiler er angitt i " + std::u16string(fil));
        return false;
    }
    return true;
}

std::vector<Polygontype> TolkPolygontyper(const std::vector<std::u16string>& oppforinger)
{
    std::vector<Polygontype> typer;
    std::u16string seksjon;
    for (const std::u16string& o : oppforinger) {
        std::u16string_view linje = o;
        if (const size_t kolon = linje.find(u':'); kolon != std::u16string_view::npos) {
            // The group is stored before the '=' test, so an entry skipped for lacking '=' still
            // sets the group for those after it.
            seksjon = std::u16string(linje.substr(0, kolon));
            linje.remove_prefix(kolon + 1);
        }
        const size_t lik = linje.find(u'=');
        if (lik == std::u16string_view::npos)
            continue;
        typer.push_back({seksjon, std::u16string(linje.substr(0, lik)), std::u16string(linje.substr(lik + 1))});
    }
    return typer;
}

// The pointer leads into typer and holds only until that vector is changed or destroyed. The type
// must match exactly, including case.
const Polygontype* FinnPolygontype(const std::vector<Polygontype>& typer, std::u16string_view type)
{
    const auto it = std::find_if(typer.rbegin(), typer.rend(), [type](const Polygontype& t) { return t.type == type; });
    return it == typer.rend() ? nullptr : &*it;
}

std::u16string UtenStjerner(std::u16string_view navn)
{
    std::u16string ut;
    std::copy_if(navn.begin(), navn.end(), std::back_inserter(ut), [](char16_t c) { return c != u'*'; });
    return ut;
}

int LesPolygonVerdier(std::u16string_view fil, std::u16string_view zozonavn, std::vector<std::u16string>& liste)
{
    liste.clear();
    PolyfilBase b(fil);
    if (!b.Aapen()) {
        polyfilFeil(u"Kan ikke åpne ZOZO-fil med polygoner");
        return 0;
    }
    CTirbo& base = b.Base();
    int16_t koordsys = 0;
    double origoA = 0, origoN = 0, enhet = 0, enhetH = 0, enhetD = 0;
    // The head must be in the buffer before LC_GetTrans is called. A failure is reported, but the
    // values are still collected.
    const LC_BGR hode{b.Fil(), 0};
    if (base.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) < 0 ||
        !base.LC_GetTrans(&koordsys, &origoA, &origoN, &enhet, &enhetH, &enhetD))
        polyfilFeil(u"Lesing av koordinatsystem i polygonfil feilet");

    std::vector<std::u16string> verdier;
    b.HverGruppe([&](int16_t navn) {
        if (navn != L_FLATE)
            return;
        // One value at most is taken per surface, so the stars count surfaces and not lines.
        int16_t linje = 2;
        if (const char16_t* v = base.LC_GetGP(zozonavn, &linje, base.LC_AntGi()))
            verdier.emplace_back(v);
    });
    SorterStrengTabell(verdier);
    // A value occurring k times: once, followed by k-1 stars.
    std::u16string forrige = u"-DUMMY-";
    // Each value is compared only with the one before it, which is why the list is sorted first.
    // Three times "Oslo" gives "Oslo**". The test for an empty list covers a first value equal to
    // the start value of forrige.
    for (const std::u16string& v : verdier) {
        std::u16string ren = UtenStjerner(v);
        if (ren != forrige || liste.empty())
            liste.push_back(ren);
        else
            liste.back() += u'*';
        forrige = std::move(ren);
    }
    return koordsys;
}

bool ErTryggPolygonsti(std::u16string_view relativ)
{
    if (relativ.empty() || relativ.front() == u'/' || relativ.front() == u'\\')
        return false;
    if (relativ.find(u':') != std::u16string_view::npos || relativ.find(u'\0') != std::u16string_view::npos)
        return false;
    size_t start = 0;
    // Whole parts are compared: "a/../b" is refused, but "a..b" passes. The limit is inclusive so
    // that the empty part after a closing separator is also visited; start then passes the size
    // and ends the loop.
    while (start <= relativ.size()) {
        size_t slutt = relativ.find_first_of(u"/\\", start);
        if (slutt == std::u16string_view::npos)
            slutt = relativ.size();
        if (relativ.substr(start, slutt - start) == u"..")
            return false;
        start = slutt + 1;
    }
    return true;
}

std::u16string KlargjorPolygonfil(std::u16string_view relativ)
{
    return KlargjorPolygonfil(relativ, HentKartTjenesterKatalog(), HentTempKatalog());
}

std::u16string KlargjorPolygonfil(std::u16string_view relativ, std::u16string_view kartTjenester,
                                  std::u16string_view temp)
{
    // The name comes from a file anyone may edit: only names inside the two
    // folders are joined to them.
    if (!ErTryggPolygonsti(relativ)) {
        polyfilFeil(u"Polygonfila \"" + std::u16string(relativ) +
                    u"\" kan ikke brukes: den må angis relativt til katalogen KartTjenester, uten \"..\".");
        return {};
    }
    std::u16string navn(relativ);
    std::replace(navn.begin(), navn.end(), u'\\', u'/');
    // Plain joining, so temp must end in a separator.
    const std::u16string maal = std::u16string(temp) + navn;
    if (const size_t skille = maal.rfind(u'/'); skille != std::u16string::npos) {
        std::error_code ec;
        // The copy needs its folder to exist. Folders already there give no error.
        std::filesystem::create_directories(UT_TilPath(std::u16string_view(maal).substr(0, skille)), ec);
        if (ec) {
            polyfilFeil(u"Klarte ikke å lage temp-katalog for polygonfil");
            return {};
        }
    }
    if (!KopierFil(std::u16string(kartTjenester) + navn, maal, true))
        return {};
    return maal;
}

bool ListFilerIKatalog(std::u16string_view fil, std::vector<std::u16string>& navn)
{
    navn.clear();
    PolyfilBase b(fil);
    if (!b.Aapen())
        return false;
    CTirbo& base = b.Base();
    std::set<std::u16string> funnet;
    b.HverGruppe([&](int16_t gruppenavn) {
        if (!polyfilErFlate(gruppenavn))
            return;
        const int16_t ant = base.LC_AntGi();
        for (int16_t linje = 2; linje <= ant; ++linje) {
            const std::u16string gi = base.LC_GetGi(linje);
            // The line "..NAVN Oslo" gives "..NAVN"; a line without blank or tab is taken whole.
            if (gi.size() < 3 || gi.compare(0, 2, u"..") != 0)
                continue;
            std::u16string n = gi.substr(0, gi.find_first_of(u" \t"));
            if (n != u"..REF")
                funnet.insert(std::move(n));
        }
    });
    navn.assign(funnet.begin(), funnet.end());
    // The set removed duplicates but orders by character code, so the names are sorted again for
    // display.
    SorterStrengTabell(navn);
    return true;
}

bool ListFilerMedMonster(std::u16string_view fil, std::u16string_view attributt, std::vector<std::u16string>& verdier)
{
    verdier.clear();
    PolyfilBase b(fil);
    if (!b.Aapen())
        return false;
    CTirbo& base = b.Base();
    b.HverGruppe([&](int16_t gruppenavn) {
        if (!polyfilErFlate(gruppenavn))
            return;
        const int16_t ant = base.LC_AntGi();
        for (int16_t linje = 2; linje <= ant; ++linje) {
            // The loop relies on LC_GetGP leaving linje at the line of the value it found, so that
            // ++linje goes on after it. Null means no further value in this group.
            const char16_t* v = base.LC_GetGP(attributt, &linje, ant);
            if (!v)
                break;
            verdier.emplace_back(v);
        }
    });
    return true;
}
