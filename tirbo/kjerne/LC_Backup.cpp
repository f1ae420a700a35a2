// Backup copies of a data file, and the temporary file of fixed-length
// records that report jobs keep beside a data file.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

bool likTidBackup(const UT_FILTID& a, const UT_FILTID& b)
{
    return a.aar == b.aar && a.maaned == b.maaned && a.dag == b.dag && a.time == b.time && a.minutt == b.minutt &&
           a.sekund == b.sekund;
}

// Whether the name is a run's copy of the file: "bkp.", eight date digits,
// "-", six time digits, "-" and the file's name with extension, exactly (a
// copy of "AFelt1.sos" is no copy of "Felt1.sos").
bool erKjoringsKopi(std::u16string_view n, std::u16string_view navnOgEndelse)
{
    constexpr size_t prefiksLengde = 4 + 8 + 1 + 6 + 1;
    if (n.size() != prefiksLengde + navnOgEndelse.size() || n.substr(0, 4) != u"bkp." ||
        n.substr(prefiksLengde) != navnOgEndelse || n[12] != u'-' || n[19] != u'-')
        return false;
    for (size_t i = 4; i < 19; ++i)
        if (i != 12 && (n[i] < u'0' || n[i] > u'9'))
            return false;
    return true;
}

// The run copies of the file in the folder, sorted: oldest first.
std::vector<std::u16string> kjoringsKopier(const std::u16string& katalog, const std::u16string& navnOgEndelse)
{
    std::vector<std::u16string> navn;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UT_TilPath(katalog), ec)) {
        std::u16string n = UT_FraPath(e.path().filename());
        if (erKjoringsKopi(n, navnOgEndelse))
            navn.push_back(std::move(n));
    }
    std::sort(navn.begin(), navn.end());
    return navn;
}

} // namespace

// 1 copied, 0 unchanged since the newest copy, -1 the copy failed (nothing
// was deleted then). The copy is written whole before an old one is pruned.
int16_t CTirbo::LC_Backup(LC_FILADM* pFil, std::u16string_view katalogInn, const char16_t* prefiks, int16_t maks,
                          int16_t beholdForste)
{
    if (!LO_TestFilpeker(pFil, u"Backup"))
        return -1;
    CTirboHuskBgr husk(*this);

    const std::u16string sti = pFil->Navn;
    const auto [mappe, navn, endelse] = UT_SplittSti(sti);
    std::u16string katalog(katalogInn);
    // The folder beside the file is the base's own: a link planted in its
    // place is not followed (one the caller names is the user's choice).
    const bool egen = katalog.empty();
    if (egen)
        katalog = mappe + u"Backup";
    for (auto& c : katalog)
        if (c == u'\\')
            c = u'/';
    if (katalog.back() != u'/')
        katalog += u'/';
    if ((egen ? UT_LagSidekatalog(katalog, 1) : UT_CreateDirStreng(katalog)) != 0)
        return -1;
    const std::vector<std::u16string> kopier = kjoringsKopier(katalog, navn + endelse);

    if (m_AktBgr.pFil == pFil && m_AktBgr.lNr >= 0 && m_sEndret != 0) {
        LC_WxGr(LC_SKRIV_VENT);
        m_sEndret = 0;
    }
    LC_SkrivVentendeFil(pFil);
    LC_LukkDatastrom();

    const bool medPrefiks = prefiks != nullptr && prefiks[0] != 0;
    if (medPrefiks && !kopier.empty()) {
        if (pFil->pIdx)
            LI_SaveAdm(pFil);
        const std::u16string sist = katalog + kopier.back();
        const std::u16string& kilde = sti;
        int64_t stKilde = -1, stSist = -2;
        UT_FILTID tKilde{}, tSist{};
        UT_FilStorrelse64(kilde.c_str(), &stKilde);
        UT_FilStorrelse64(sist.c_str(), &stSist);
        const bool tid = UT_FilTid(kilde.c_str(), &tKilde) == 0 && UT_FilTid(sist.c_str(), &tSist) == 0;
        if (stKilde == stSist && tid && likTidBackup(tKilde, tSist))
            return 0;
    }

    std::u16string nyttNavn;
    if (medPrefiks) {
        nyttNavn = std::u16string(prefiks) + navn + endelse;
        if (nyttNavn.size() > 256)
            return -1;
    } else {
        for (int16_t nr = 0; nr <= 99; ++nr) {
            nyttNavn = navn + UT_Fmt(u".b%02hd", nr);
            if (!UT_FinnesStreng(katalog + nyttNavn))
                break;
        }
    }
    if (!UT_KopierFilTrygt(sti.c_str(), (katalog + nyttNavn).c_str()))
        return -1;

    // A copy that replaced one of the same name (two runs in one second)
    // adds none, so nothing is pruned for it.
    if (medPrefiks && static_cast<int32_t>(kopier.size()) >= maks &&
        std::find(kopier.begin(), kopier.end(), nyttNavn) == kopier.end()) {
        const size_t slett = (kopier.size() >= 2 && beholdForste == 1) ? 1 : 0;
        UT_DeleteFile((katalog + kopier[slett]).c_str());
    }
    return 1;
}

// The record file gets a name of its own (mkstemp), so that two jobs with
// files in the same folder cannot remove each other's records.
int16_t CTirbo::LC_OpprettTabell(std::u16string_view stiInn, int32_t antall, int16_t lengde, const void* startPost)
{
    if (m_Tabell.aapen || lengde <= 0 || antall < 0)
        return -1;
    const std::u16string full = UT_UtvidSti(stiInn);
    std::u16string mappe = UT_SplittSti(full).katalog;
    if (mappe.empty())
        mappe = u"./";
    std::string mal = UT_TilPath(mappe + u"tbtabellXXXXXX.tmp").string();
    const int fd = ::mkstemps(mal.data(), 4);
    if (fd < 0)
        return -1;
    std::FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        ::close(fd);
        ::unlink(mal.c_str());
        return -1;
    }
    m_Tabell.strom.reset(f);
    m_Tabell.sti = UT_FraPath(mal);
    m_Tabell.lengde = lengde;
    const auto* post = static_cast<const unsigned char*>(startPost);
    for (int32_t i = 0; i < antall; ++i) {
        if (std::fwrite(post, 1, static_cast<size_t>(lengde), f) != static_cast<size_t>(lengde)) {
            m_Tabell.strom.reset();
            UT_DeleteFile(m_Tabell.sti.c_str());
            m_Tabell.sti.clear();
            return -1;
        }
    }
    if (std::fflush(f) != 0) {
        m_Tabell.strom.reset();
        UT_DeleteFile(m_Tabell.sti.c_str());
        m_Tabell.sti.clear();
        return -1;
    }
    m_Tabell.aapen = true;
    m_Tabell.sisteOp = 0;
    m_Tabell.nesteNr = 0;
    return 0;
}

namespace {

// Seeks to record nr unless the last operation was of the same kind on the
// record before.
bool plasser(std::FILE* f, int16_t& sisteOp, int32_t nesteNr, int16_t op, int32_t nr, int16_t lengde)
{
    if (sisteOp == op && nesteNr == nr)
        return true;
    if (UT_SettFilPos64(f, static_cast<int64_t>(nr) * lengde) != 0)
        return false;
    sisteOp = 0;
    return true;
}

} // namespace

int16_t CTirbo::LC_SkrivTabell(int32_t nr, const void* post)
{
    Tabell& t = m_Tabell;
    if (!t.aapen || nr < 0 || !plasser(t.strom.get(), t.sisteOp, t.nesteNr, 2, nr, t.lengde))
        return -1;
    if (std::fwrite(post, 1, static_cast<size_t>(t.lengde), t.strom.get()) != static_cast<size_t>(t.lengde)) {
        t.sisteOp = 0;
        return -1;
    }
    t.sisteOp = 2;
    t.nesteNr = nr + 1;
    return 0;
}

int16_t CTirbo::LC_LesTabell(int32_t nr, void* post)
{
    Tabell& t = m_Tabell;
    if (!t.aapen || nr < 0 || !plasser(t.strom.get(), t.sisteOp, t.nesteNr, 1, nr, t.lengde))
        return -1;
    if (std::fread(post, 1, static_cast<size_t>(t.lengde), t.strom.get()) != static_cast<size_t>(t.lengde)) {
        t.sisteOp = 0;
        return -1;
    }
    t.sisteOp = 1;
    t.nesteNr = nr + 1;
    return 0;
}

void CTirbo::LC_SlettTabell()
{
    if (!m_Tabell.aapen)
        return;
    m_Tabell.strom.reset();
    UT_DeleteFile(m_Tabell.sti.c_str());
    m_Tabell.sti.clear();
    m_Tabell.aapen = false;
    m_Tabell.sisteOp = 0;
}
