// What the fetch wrote, against the file as it is at the write-back: a group
// whose content left the fetched state counts as changed whatever its flag
// says; a read-only group that changed, a group without change flag that
// changed and a fetched group that is gone stop the write-back with their
// reasons.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "FeatureMapper.h"
#include "GavloAvtrykk.h"
#include "GavloTestHjelp.h"
#include "ZdiGeodataSet.h"

namespace {

using namespace gavlotest;

// Changes a group as a program that knows nothing of change flags does: the
// text is written, the flag left as it was.
void avEndreUtenom(CTirbo& t, const Gruppe& g, const std::u16string& linje)
{
    const int16_t modus = t.LC_SetGavloModus(2);
    t.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    const int16_t l = t.LC_AppGiL();
    t.LC_PutGi(l, linje);
    t.LC_WxGr(LC_SKRIV_NAA);
    t.LC_SetGavloModus(modus);
}

struct AvUtfall {
    int32_t ny = 0, endret = 0, slettet = 0;
    bool feil = false;
    std::vector<std::u16string> gruppefeil;
};

AvUtfall avTell(const std::u16string& fil)
{
    Base b;
    FeatureMapper m(b.t);
    b.Koble(m);
    m.setFileName(fil);
    AvUtfall u;
    if (!m.openDataFile(nullptr))
        return u;
    if (std::optional<GavloAvtrykk> a = Gavlo_LesAvtrykk(fil))
        m.setFetchedState(std::move(*a));
    m.countChangeFlags(&u.ny, &u.endret, &u.slettet);
    u.feil = m.errorFlag;
    u.gruppefeil = b.gruppefeil;
    m.closeDataFile(true);
    return u;
}

// The test portion fetched into the folder's "Arkiv.sos" with its
// fingerprint, as the fetch leaves them.
std::u16string avHent(const Katalog& k, Base& b)
{
    Register r;
    ZdiGeodataSet* sett = LagPorsjon(r);
    const std::u16string fil = k.U("Arkiv.sos");
    SkrivUttrekk(b, fil, sett);
    FrigiSett(sett, false);
    EXPECT_TRUE(Gavlo_SkrivAvtrykk(fil));
    return fil;
}

} // namespace

TEST(Avtrykk, SkrivesOgLesesForHverGruppe)
{
    Katalog k;
    Base b;
    const std::u16string fil = avHent(k, b);
    const std::optional<GavloAvtrykk> a = Gavlo_LesAvtrykk(fil);
    ASSERT_TRUE(a.has_value());
    LC_FILADM* f = Aapne(b.t, fil);
    ASSERT_NE(f, nullptr);
    const std::vector<Gruppe> grupper = Grupper(b.t, f);
    b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    EXPECT_EQ(a->size(), grupper.size());
    // Nothing changed: nothing counts.
    const AvUtfall u = avTell(fil);
    EXPECT_EQ(u.endret, 0);
    EXPECT_FALSE(u.feil);
    // A damaged or missing record is no fetched state.
    std::ofstream(Gavlo_AvtrykkFil(std::filesystem::path(fil)), std::ios::trunc) << "noe annet\r\n";
    EXPECT_FALSE(Gavlo_LesAvtrykk(fil).has_value());
    std::filesystem::remove(Gavlo_AvtrykkFil(std::filesystem::path(fil)));
    EXPECT_FALSE(Gavlo_LesAvtrykk(fil).has_value());
}

TEST(Avtrykk, EndringerMotDetHentede)
{
    struct Tilfelle {
        const char* navn;
        // Changes the extract file after the fetch.
        std::function<void(CTirbo&, const std::vector<Gruppe>&, const std::u16string& fil)> endre;
        int32_t endret;
        bool feil;
        const char16_t* gruppefeil;
    };
    const Tilfelle tabell[] = {
        {"editable group changed, flag still V",
         [](CTirbo& t, const std::vector<Gruppe>& g, const std::u16string&) {
             avEndreUtenom(t, *MedToken(g, u"F101"), u"..NAVN \"Endret utenfor\"");
         },
         1, false, nullptr},
        {"read-only boundary curve changed",
         [](CTirbo& t, const std::vector<Gruppe>& g, const std::u16string&) {
             avEndreUtenom(t, *MedToken(g, u"P1202"), u"..MERKNAD \"flyttet\"");
         },
         0, true, u"er skrivebeskyttet, men er endret etter uttrekket"},
        {"group without change flag changed",
         [](CTirbo& t, const std::vector<Gruppe>& g, const std::u16string&) {
             const Gruppe& gr = *MedToken(g, u"F102");
             const int16_t modus = t.LC_SetGavloModus(2);
             t.LC_RxGr(&gr.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
             int16_t l = 2;
             if (t.LC_GetGP(u"..GAVLO-FLAGG", &l, t.LC_AntGi()))
                 t.LC_DelGiL(l, 1);
             t.LC_PutGi(t.LC_AppGiL(), u"..NAVN \"Uten flagg\"");
             t.LC_WxGr(LC_SKRIV_NAA);
             t.LC_SetGavloModus(modus);
         },
         0, true, u"mangler ..GAVLO-FLAGG - endringen kan ikke lagres"},
        {"fetched group gone",
         [](CTirbo&, const std::vector<Gruppe>&, const std::u16string& fil) {
             std::ofstream(Gavlo_AvtrykkFil(std::filesystem::path(fil)), std::ios::app | std::ios::binary)
                 << "9999 0123456789abcdef\r\n";
         },
         0, true, u"Gruppe med serienummer 9999 fra uttrekket mangler i filen"},
    };
    for (const Tilfelle& c : tabell) {
        SCOPED_TRACE(c.navn);
        Katalog k;
        Base b;
        const std::u16string fil = avHent(k, b);
        {
            LC_FILADM* f = Aapne(b.t, fil);
            ASSERT_NE(f, nullptr);
            const std::vector<Gruppe> grupper = Grupper(b.t, f);
            c.endre(b.t, grupper, fil);
            b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        const AvUtfall u = avTell(fil);
        EXPECT_EQ(u.endret, c.endret);
        EXPECT_EQ(u.feil, c.feil);
        if (c.gruppefeil) {
            bool funnet = false;
            for (const std::u16string& t : u.gruppefeil)
                funnet = funnet || t.find(c.gruppefeil) != std::u16string::npos;
            EXPECT_TRUE(funnet) << Utf8(u.gruppefeil.empty() ? u"" : u.gruppefeil.front());
        }
    }
}
