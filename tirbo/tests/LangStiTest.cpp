// Data files in deep folders, with paths past 256 characters up to the
// system's limit: a ZOZO file with its index folder beside it and a GML
// document with its work file are opened, changed, closed and opened again
// from their indexes, and nothing the base writes lands outside the data
// file's folder (a path cut short would name a file or folder higher up).
// A name the file system cannot take for an index folder is refused with a
// message that says so, never cut into another name.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "CTirboMsgHandler.h"
#include "GmlEndringHjelp.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace langsti {
namespace {

using namespace gmlendring;

// A path of exactly lengde characters under rot that ends in filnavn: the
// folders between are named "mappe-" and filled with dashes, at most 100
// characters each. The folders are made.
fs::path dypSti(const fs::path& rot, size_t lengde, const std::string& filnavn)
{
    fs::path p = rot;
    size_t igjen = lengde - rot.string().size() - 1 - filnavn.size();
    while (igjen > 0) {
        // Each folder costs its name and a separator; none is left shorter
        // than "mappe-" with room for the next separator.
        size_t n = std::min<size_t>(100, igjen - 1);
        if (igjen - 1 - n > 0 && igjen - 1 - n < 8)
            n -= 8;
        std::string navn = "mappe-";
        navn.resize(std::max<size_t>(n, 1), '-');
        navn.resize(n);
        p /= navn;
        igjen -= n + 1;
    }
    fs::create_directories(p);
    p /= filnavn;
    EXPECT_EQ(p.string().size(), lengde);
    return p;
}

// Everything under rot that is neither a folder on the way to the data
// file's folder nor inside it.
std::vector<std::string> utenfor(const fs::path& rot, const fs::path& datafil)
{
    const fs::path mappe = datafil.parent_path();
    std::vector<std::string> ut;
    for (auto it = fs::recursive_directory_iterator(rot); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string s = p.string(), m = mappe.string();
        const bool paaVeien = it->is_directory() && m.starts_with(s) && (m.size() == s.size() || m[s.size()] == '/');
        const bool inni = s.starts_with(m + "/");
        if (!paaVeien && !inni)
            ut.push_back(s);
    }
    return ut;
}

// Counts the cancel questions: the first reading asks once a group, a
// reopening from the index asks none.
class Teller : public CTirboMsgHandler {
public:
    Teller() { m_ucCancel = 1; }
    int16_t Cancel() override
    {
        ++kall;
        return 0;
    }
    int kall = 0;
};

const size_t LENGDER[] = {250, 257, 300, 1000, 4000};

TEST(LangSti, ZozoFilAapnesEndresOgGjenaapnes)
{
    static_assert(PATH_MAX >= 4096);
    for (const size_t lengde : LENGDER) {
        SCOPED_TRACE(std::to_string(lengde) + " tegn");
        TempKatalog tmp;
        const fs::path fil = dypSti(tmp.sti(), lengde, "kart.sos");
        skrivFil(fil, zozo({".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØ", "1000 2000", ".KURVE 2:", "..OBJTYPE Veg",
                            "..NØ", "1000 2000", "1100 2100"}));
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst{opptak};
        {
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 99;
            ASSERT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st), 1) << meldinger(opptak);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(f->Navn, u16(fil));
            const LC_BGR b{f, 2};
            ASSERT_EQ(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
            t.LC_PutGP(u"..INFO", u"\"Endret\"", nullptr);
            ASSERT_TRUE(t.LC_WxGr(LC_SKRIV_NAA));
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        EXPECT_NE(lesFil(fil).find("..INFO \"Endret\""), std::string::npos);
        EXPECT_TRUE(fs::exists(fil.parent_path() / "_idx_kart_sos" / "Adm.Idx"));
        {
            CTirbo t;
            Teller teller;
            t.LC_SetMsgHandler(&teller);
            LC_FILADM* f = nullptr;
            int16_t st = 99;
            ASSERT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st), 1) << meldinger(opptak);
            t.LC_SetMsgHandler(nullptr);
            EXPECT_EQ(st, 0);
            EXPECT_EQ(teller.kall, 0) << "read again, not from its index";
            EXPECT_EQ(f->lAntGr, 3);
            const LC_BGR b{f, 2};
            ASSERT_EQ(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), L_KURVE);
            const char16_t* info = t.LC_FinnGP(u"..INFO");
            EXPECT_EQ(info ? std::u16string(info) : std::u16string(), u"Endret");
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        EXPECT_EQ(meldinger(opptak), "");
        EXPECT_EQ(utenfor(tmp.sti(), fil), std::vector<std::string>{});
    }
}

TEST(LangSti, GmlDokumentAapnesEndresOgGjenaapnes)
{
    const std::string original = dokument(10);
    for (const size_t lengde : LENGDER) {
        SCOPED_TRACE(std::to_string(lengde) + " tegn");
        TempKatalog tmp;
        const fs::path sti = dypSti(tmp.sti(), lengde, "d.gml");
        skrivFil(sti, original);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            EXPECT_EQ(a.fil->Navn, u16(sti));
            EXPECT_EQ(a.fil->ArbeidsNavn, u16(arbeidsmappe(sti) / "d.sos"));
            endre(a, VERDI);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), "");
        }
        sjekkSkrevet(sti, original, VERDI);
        {
            Aapnet a(sti);
            ASSERT_TRUE(a.ok) << a.meldinger();
            const LC_BGR b{a.fil, a.finn("..navn \"Endret Punkt 3\"")};
            EXPECT_GE(b.lNr, 1);
            a.t.LC_CloseDatafil(a.fil, LC_IDX_LAGRE, 1);
            EXPECT_EQ(a.meldinger(), "");
            EXPECT_EQ(a.opptak.LoggTekst().find("har endringer"), std::string::npos) << a.opptak.LoggTekst();
        }
        sjekkSkrevet(sti, original, VERDI);
        EXPECT_EQ(utenfor(tmp.sti(), sti), std::vector<std::string>{});
    }
}

// A name the file system takes for the data file but not for a file the
// base keeps beside it (its rollback journal; the work file of a document)
// is refused at the opening with the system's reason and the name it could
// not make; the file is as it was, and nothing is made outside its folder.
TEST(LangSti, NavnFilsystemetIkkeTarNektes)
{
    const std::string grunn = u8(UT_StrError(ENAMETOOLONG));
    for (const char* endelse : {".sos", ".gml"}) {
        SCOPED_TRACE(endelse);
        TempKatalog tmp;
        const fs::path mappe = dypSti(tmp.sti(), 300, "x").parent_path();
        // 255 bytes with the extension: the longest name a folder holds.
        const fs::path fil = mappe / (std::string(251, 'n') + endelse);
        const std::string innhold =
            std::string(endelse) == ".sos" ? zozo({".PUNKT 1:", "..OBJTYPE Fastmerke", "..NØ", "1000 2000"}) : dokument(10);
        skrivFil(fil, innhold);
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inst{opptak};
        CTirbo t;
        CTbSkjemaHandler h(&t);
        CTbGmlFil drv(&h, utenSkjema());
        LC_FILADM* f = nullptr;
        int16_t st = 99;
        const int16_t r = std::string(endelse) == ".sos" ? t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st)
                                                          : t.LC_OpenGml(&drv, u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(f, nullptr);
        EXPECT_NE(st, 0);
        const std::string m = meldinger(opptak);
        EXPECT_NE(m.find(grunn), std::string::npos) << m;
        EXPECT_NE(m.find(mappe.string() + "/"), std::string::npos) << m;
        EXPECT_EQ(t.LC_AntallFiler(), 0);
        EXPECT_EQ(lesFil(fil), innhold);
        EXPECT_EQ(utenfor(tmp.sti(), fil), std::vector<std::string>{});
    }
}

} // namespace
} // namespace langsti
