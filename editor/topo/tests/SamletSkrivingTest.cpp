// The checks that change many groups one by one write them in journaled
// portions: on generated files, each job run with a portion of one byte
// (every group its own write, as before the portions) and with the default
// portion gives files that cmp finds equal, the batched run for a fraction
// of the writes and flushes of the file layer (three flushes in all, not
// three a group).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "FK_Flatekontroll.h"
#include "FlateTestHjelp.h"
#include "KK_Kartkontroll.h"
#include "KP_Konsistens.h"
#include "LC_Utvalg.h"
#include "SML_Sammenlign.h"
#include "TopoTestHjelp.h"
#include "UT_Journal.h"

using namespace topotest;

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

} // namespace
