// The checks that change many groups one by one write them in journaled
// portions: on generated files, each job run with a portion of one byte
// (every group its own write, as before the portions) and with the default
// portion gives files that cmp finds equal, the batched run for a fraction
// of the writes and flushes of the file layer (three flushes in all, not
// three a group). A write of the batch that fails stops the job, told once,
// with the file as it was; a job killed in the middle of its portions leaves
// every group old or new.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AvbruttSkriving.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "FK_Flatekontroll.h"
#include "FlateTestHjelp.h"
#include "KK_Kartkontroll.h"
#include "KP_Konsistens.h"
#include "LC_Utvalg.h"
#include "SML_Sammenlign.h"
#include "TopoTestHjelp.h"
#include "UT_Journal.h"
#include "UT_Sti.h"

using namespace topotest;
using tirbotest::gammelEllerNy;
using tirbotest::iBarn;
using tirbotest::lesTekst;

namespace {

constexpr int ssAntall = 40;

std::string ssTall(long v)
{
    return std::to_string(v);
}

// Pairs of lines meeting at a node 0.01 apart in height: both ends are
// stamped 994.
std::vector<std::string> ssHoydefeil()
{
    std::vector<std::string> g;
    for (int i = 0; i < ssAntall; ++i) {
        const long e = 2000L * i;
        for (const int s : {2 * i + 1, 2 * i + 2})
            g.push_back(".LINJE " + ssTall(s) + ":\r\n..OBJTYPE Veg\r\n..NØH\r\n0 " + ssTall(e) +
                        (s % 2 ? " 1000" : " 1001") + " ...KP 1\r\n..NØH\r\n" + (s % 2 ? "1000 " : "-1000 ") +
                        ssTall(e) + " 1000 ...KP 999");
    }
    return g;
}

// Squares whose representation point lies outside them.
std::vector<std::string> ssReppunktUtenfor()
{
    std::vector<std::string> g;
    for (int i = 0; i < ssAntall; ++i) {
        const long e = 3000L * i, k = 2 * i + 1;
        g.push_back(".KURVE " + ssTall(k) + ":\r\n..OBJTYPE Grense\r\n..NØ\r\n0 " + ssTall(e) + " ...KP 1\r\n..NØ\r\n1000 " +
                    ssTall(e) + "\r\n1000 " + ssTall(e + 1000) + "\r\n0 " + ssTall(e + 1000) + "\r\n..NØ\r\n0 " + ssTall(e) +
                    " ...KP 1");
        g.push_back(".FLATE " + ssTall(k + 1) + ":\r\n..OBJTYPE Omr\r\n..REF :" + ssTall(k) + "\r\n..NØ\r\n2000 " +
                    ssTall(e + 500));
    }
    return g;
}

// Control points, each near a map point of the background.
std::vector<std::string> ssKontrollpunkter(bool kart)
{
    std::vector<std::string> g;
    for (int i = 0; i < ssAntall; ++i)
        g.push_back(".PUNKT " + ssTall(i + 1) + ":\r\n..OBJTYPE " + (kart ? "Kart" : "Kp") + "\r\n..NØH\r\n" +
                    ssTall(1000 + (kart ? 3 : 0)) + " " + ssTall(1000L * i) + " " + (kart ? "1010" : "1000"));
    return g;
}

// Lines marked changed (the marks go) and deleted (the lines go).
std::vector<std::string> ssMerketEndret()
{
    std::vector<std::string> g;
    for (int i = 0; i < ssAntall; ++i)
        g.push_back(".LINJE " + ssTall(i + 1) + ":\r\n..OBJTYPE Veg\r\n..ENDRET " + (i % 3 ? "E" : "S") +
                    "\r\n..ENDRET-INFO \"flyttet\"\r\n..NØ\r\n0 " + ssTall(1000L * i) + "\r\n500 " + ssTall(1000L * i));
    return g;
}

struct SsJobb {
    const char* navn;
    std::function<std::vector<std::string>()> forgrunn;
    std::function<std::vector<std::string>()> bakgrunn;  // unset: none
    std::function<void(CTirbo& f, CTirbo& b)> kjor;
};

const std::vector<SsJobb>& ssJobber()
{
    static const std::vector<SsJobb> j = {
        {"node consistency stamping heights", ssHoydefeil, {},
         [](CTirbo& f, CTirbo&) {
             KP_KONS_VALG v;
             v.antallLovlig = 2;
             v.toleranse = 0.5;
             v.vindu = {-1e6, -1e6, 1e6, 1e6};
             v.merkData = true;
             KP_KONS_TELLERE t;
             KP_Konsistenssjekk(f, v, &t);
             EXPECT_EQ(t.hoyde, 2 * ssAntall);
         }},
        {"representation points moved into their surfaces", ssReppunktUtenfor, {},
         [](CTirbo& f, CTirbo&) {
             FK_KONTEKST k;
             FK_FEILVISNING v;
             EXPECT_EQ(FK_RepPunktUtenfor(f, k, v, false, true), ssAntall);
         }},
        {"map control writing differences", [] { return ssKontrollpunkter(false); },
         [] { return ssKontrollpunkter(true); },
         [](CTirbo& f, CTirbo& b) {
             KK_VALG v;
             v.variant = KK_VARIANT::Punkt;
             v.radius = 1.0;
             v.utvalgMaalt = u"VELG ..OBJTYPE = Kp";
             v.utvalgKart = u"VELG ..OBJTYPE = Kart";
             v.minOst = v.minNord = -1000;
             v.maxOst = v.maxNord = 100000;
             v.byggUtvalg = [](CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst) {
                 return base.LC_AppUtvalgLinje(blokk, tekst, LU_GRUPPE) != 0;
             };
             KK_TELLERE t;
             KK_Kartkontroll(f, b, v, &t);
             EXPECT_EQ(t.funnet, ssAntall);
         }},
        {"change marks struck, deleted lines removed", ssMerketEndret, {},
         [](CTirbo& f, CTirbo&) {
             const SML_VINDU w{-1000, -1000, 100000, 100000};
             EXPECT_GT(Sml_StrykEndret(f, w, {}), ssAntall);
         }},
    };
    return j;
}

// The job on a fresh copy of its files with the portion given (0: the
// default); the file's bytes and the steps of the file layer it took.
struct SsUtfall {
    std::string foer, etter;
    int32_t steg = 0;
};

SsUtfall ssKjor(const SsJobb& j, int64_t porsjon, TestBase& f)
{
    TestBase b;
    EXPECT_NE(f.Aapne("f.sos", j.forgrunn()), nullptr);
    if (j.bakgrunn) {
        EXPECT_NE(b.Aapne("b.sos", j.bakgrunn()), nullptr);
    }
    SsUtfall u;
    u.foer = LesFil(f.Sti("f.sos"));
    if (porsjon > 0)
        f.t.LC_SetJobbPorsjon(porsjon);
    UT_SettSkrivefeil({});
    j.kjor(f.t, b.t);
    u.steg = UT_AntSkrivesteg();
    // Written by the job, not by the close.
    u.etter = LesFil(f.Sti("f.sos"));
    FlateTestLukkAlle(f.t);
    FlateTestLukkAlle(b.t);
    EXPECT_EQ(LesFil(f.Sti("f.sos")), u.etter) << j.navn;
    return u;
}

TEST(SamletSkriving, JobbGirSammeBytesSomEnGruppeOmGangen)
{
    for (const SsJobb& j : ssJobber()) {
        TestBase enOgEn, samlet;
        const SsUtfall a = ssKjor(j, 1, enOgEn);
        const SsUtfall b = ssKjor(j, 0, samlet);
        ASSERT_NE(a.etter, a.foer) << j.navn;
        const std::string cmp = "cmp -s '" + enOgEn.Sti("f.sos").string() + "' '" + samlet.Sti("f.sos").string() + "'";
        EXPECT_EQ(std::system(cmp.c_str()), 0) << j.navn;
        EXPECT_LT(b.steg * 3, a.steg) << j.navn << ": " << b.steg << " steps batched, " << a.steg << " one by one";
    }
}

// Every step of each batched job fails in turn (a full disk): the job stops
// with the failure, 1092 is told once, the file is as it was before the job
// and the next opening is a normal one.
TEST(SamletSkriving, FeiletSkrivingStopperJobbenMedEnMelding)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    for (const SsJobb& j : ssJobber()) {
        int32_t steg = 0;
        {
            TestBase f;
            steg = ssKjor(j, 0, f).steg;
        }
        ASSERT_GE(steg, 3) << j.navn;
        for (int32_t n = 1; n <= steg; ++n) {
            const std::string hvor = std::string(j.navn) + ", step " + std::to_string(n) + " of " + std::to_string(steg);
            TestBase f, b;
            ASSERT_NE(f.Aapne("f.sos", j.forgrunn()), nullptr);
            if (j.bakgrunn) {
                ASSERT_NE(b.Aapne("b.sos", j.bakgrunn()), nullptr);
            }
            const std::string foer = LesFil(f.Sti("f.sos"));
            opptak.Tom();
            UT_SettSkrivefeil({n, UT_STEG_ALLE, false, ENOSPC});
            bool kastet = false;
            try {
                j.kjor(f.t, b.t);
            } catch (const CTirboFilFeil& e) {
                kastet = e.nr == 1092;
            }
            UT_SettSkrivefeil({});
            int meldt = 0;
            for (const auto& m : opptak.Meldinger())
                meldt += m.nr == 1092;
            EXPECT_TRUE(kastet) << hvor;
            EXPECT_EQ(meldt, 1) << hvor;
            EXPECT_EQ(LesFil(f.Sti("f.sos")), foer) << hvor;
            EXPECT_FALSE(std::filesystem::exists(f.Sti("f.sos.journal"))) << hvor;
            FlateTestLukkAlle(f.t);
            FlateTestLukkAlle(b.t);
            EXPECT_EQ(LesFil(f.Sti("f.sos")), foer) << hvor;
            CTirbo c;
            c.LC_OpenBase();
            LC_FILADM* fil = nullptr;
            int16_t status = 99;
            ASSERT_TRUE(c.LC_OpenSos(UT_FraPath(f.Sti("f.sos")), LC_IDX_GJENBRUK, 0, &fil, &status)) << hvor;
            EXPECT_EQ(status, 0) << hvor;
            c.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
            if (HasFailure())
                return;
        }
    }
}

// The node check in portions of 3 kB, killed at every step of its
// writes in turn: every group is old or new, the portions before the stop
// landed, and the opening after it plays the journal back.
TEST(SamletSkriving, JobbDreptHalvveisGirGammelEllerNy)
{
    const SsJobb& j = ssJobber().front();
    constexpr int64_t PORSJON = 3000;
    std::string gammel, ny;
    int32_t steg = 0;
    {
        TestBase f;
        const SsUtfall u = ssKjor(j, PORSJON, f);
        gammel = u.foer;
        ny = u.etter;
        steg = u.steg;
    }
    ASSERT_GT(steg, 10);
    int landet = 0;
    for (int32_t n = 1; n <= steg; ++n) {
        const std::string hvor = "stopped at step " + std::to_string(n) + " of " + std::to_string(steg);
        TestBase f;
        ASSERT_NE(f.Aapne("f.sos", j.forgrunn()), nullptr);
        FlateTestLukkAlle(f.t);
        const std::u16string sti = UT_FraPath(f.Sti("f.sos"));
        const int r = iBarn([&] {
            CTirbo t, b;
            t.LC_OpenBase();
            b.LC_OpenBase();
            t.LC_SetJobbPorsjon(PORSJON);
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            if (!t.LC_OpenSos(sti, LC_IDX_BYGG, 0, &fil, &status))
                return 5;
            UT_SettSkrivefeil({n, UT_STEG_ALLE, true, EIO});
            j.kjor(t, b);
            return 0;
        });
        ASSERT_EQ(r, 128 + SIGKILL) << hvor;
        {
            CTirbo c;
            c.LC_OpenBase();
            LC_FILADM* fil = nullptr;
            int16_t status = 99;
            ASSERT_TRUE(c.LC_OpenSos(sti, LC_IDX_GJENBRUK, 0, &fil, &status)) << hvor;
            c.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
        }
        EXPECT_FALSE(std::filesystem::exists(f.Sti("f.sos.journal"))) << hvor;
        const tirbotest::Tekst t = lesTekst(LesFil(f.Sti("f.sos")));
        EXPECT_EQ(gammelEllerNy(t, lesTekst(gammel), lesTekst(ny)), "") << hvor;
        landet += t.grupper != lesTekst(gammel).grupper;
        if (HasFailure())
            return;
    }
    EXPECT_GT(landet, 0);
}

} // namespace
