// The archive log: entries of a portion as .LOG and .CSV lines and as groups
// of the data file, over several portions; the client information sent with
// a write-back; the count callback.
#include <gtest/gtest.h>

#include "ArkivLogg.h"
#include "FeatureMapper.h"
#include "GavloTestHjelp.h"
#include "UT_Tegnsett.h"
#include "Versjon.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"

namespace gavlotest {

namespace {

ZdiStructAttribute* Logg(const std::string& kommentar, bool medOmraade, int opprettet)
{
    auto* l = new ZdiStructAttribute("log", nullptr);
    l->addAttribute(new ZdiStringAttribute("username", nullptr, "ola"));
    l->addAttribute(new ZdiStringAttribute("comment", nullptr, kommentar));
    l->addAttribute(new ZdiStringAttribute("taskname", nullptr, "Oppgave1"));
    l->addAttribute(new ZdiStringAttribute("areaname", nullptr, UT_Til8bit(u"Område")));
    l->addAttribute(new ZdiDateAttribute("logdate", nullptr, 20230415));
    l->addAttribute(new ZdiTimeAttribute("logtime", nullptr, 123045));
    l->addAttribute(new ZdiIntegerAttribute("Created", nullptr, opprettet));
    l->addAttribute(new ZdiIntegerAttribute("Replaced", nullptr, 2));
    if (medOmraade) {
        l->addAttribute(new ZdiRealAttribute("LLX", nullptr, 10.0));
        l->addAttribute(new ZdiRealAttribute("LLY", nullptr, 20.0));
        l->addAttribute(new ZdiRealAttribute("URX", nullptr, 30.0));
        l->addAttribute(new ZdiRealAttribute("URY", nullptr, 40.0));
    }
    return l;
}

// A mapper on a new data file of system 22.
struct Fil {
    Katalog k;
    Base b;
    FeatureMapper m{b.t};
    Fil()
    {
        b.t.LC_SetGavloModus(2);
        m.setFileName(k.U("Arkiv.sos"));
        m.createDataFile(0.01, 22, 0, 0, 100, 100);
    }
    std::vector<Gruppe> Lukk()
    {
        m.closeDataFile(true);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        b.t.LC_OpenSos(k.U("Arkiv.sos"), LC_IDX_GJENBRUK, 0, &f, &status);
        return Grupper(b.t, f);
    }
};

} // namespace

TEST(ArkivLogg, LinjerOgGrupperOverFlerePorsjoner)
{
    Fil x;
    Katalog& k = x.k;
    Base& b = x.b;
    FeatureMapper& m = x.m;
    ASSERT_NE(m.getDataFile(), nullptr);
    int transformert = 0;
    Gavlo_SettKoordinatTjenester({[](std::u16string_view arkiv) { return int16_t(arkiv == u"Arkiv" ? 23 : 0); },
                                  [&](int16_t fra, int16_t til, int antall, double* ost, double*) {
                                      EXPECT_EQ(fra, 23);
                                      EXPECT_EQ(til, 22);
                                      EXPECT_EQ(antall, 5);
                                      for (int i = 0; i < antall; ++i)
                                          ost[i] += 1000.0;
                                      ++transformert;
                                      return true;
                                  }});
    auto porsjon = [&](int nr) {
        auto* sett = new ZdiGeodataSet();
        auto* meta = new ZdiFeature();
        meta->addAttribute(Logg("med\ttabulator", true, 3));
        meta->addAttribute(new ZdiStringAttribute("annet", nullptr, "x"));
        meta->addAttribute(Logg("uten", false, nr));
        sett->addMetaObject(meta);
        sett->addMetaObject(new ZdiFeature());
        m.portionsMapped = nr;
        SkrivArkivlogg(m, k.U("Arkiv.LOG"), k.U("Arkiv.CSV"), sett);
        delete sett;
    };
    porsjon(1);
    porsjon(2);
    Gavlo_SettKoordinatTjenester({});
    EXPECT_EQ(transformert, 2);

    const std::vector<std::string> logg = Linjer(k.Sti("Arkiv.LOG"));
    ASSERT_EQ(logg.size(), 4u);
    EXPECT_EQ(logg[0], "0\tola\t2023-04-15\t1230\tOppgave1\tOmråde\t1\t2\t\tuten\t");
    EXPECT_EQ(logg[1], "2\tola\t2023-04-15\t1230\tOppgave1\tOmråde\t3\t2\t\tmed tabulator\t");
    EXPECT_EQ(logg[2], "0\tola\t2023-04-15\t1230\tOppgave1\tOmråde\t2\t2\t\tuten\t");
    EXPECT_EQ(logg[3].substr(0, 2), "4\t");
    const std::string csv = LesFil(k.Sti("Arkiv.CSV"));
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.find("\xEF\xBB\xBF", 3), std::string::npos);
    EXPECT_NE(csv.find("Arkiv;Oppgave1;ola;2023-04-15;12:30:45;3;2;;20.00;10.00;40.00;30.00;\r\n"), std::string::npos);

    // The extent of an entry: a boundary and a surface that refers to it, in
    // the data file's system.
    const std::vector<Gruppe> g = x.Lukk();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].Verdi(u"..OBJTYPE"), u"UttrekkGrense");
    EXPECT_EQ(g[0].antPkt, 5);
    EXPECT_EQ(g[1].Verdi(u"..REF"), u":1");
    for (const char16_t* l : {u"..OBJTYPE Tilbakelagring", u"..BRUKER ola", u"..OPPDATERINGSDATO 20230415",
                              u"..OPPGAVE Oppgave1", u"..OMRÅDE Område", u"..ANTALL-NY 3", u"..ANTALL-ENDRET 2",
                              u"..ANTALL-SLETTET", u"..KOMMENTAR \"med tabulator\""})
        EXPECT_NE(std::find(g[1].gi.begin(), g[1].gi.end(), std::u16string(l)), g[1].gi.end()) << Utf8(l);
    b.t.LC_RxGr(&g[0].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    double e = 0, n = 0;
    b.t.LC_GetTK(1, &e, &n);
    EXPECT_DOUBLE_EQ(e, 1010.0);
    EXPECT_DOUBLE_EQ(n, 20.0);
    EXPECT_EQ(b.t.LC_GetKp(1), 1);
    EXPECT_EQ(b.t.LC_GetKp(5), 1);
}

TEST(ArkivLogg, KommentarlinjerOgTomtOmraade)
{
    Fil x;
    FeatureMapper& m = x.m;
    const double null5[5] = {0, 0, 0, 0, 0};
    int32_t snr = -1;
    m.writeArchiveLogGroups(u"ola", u"20230415", u"", u"O", u"A", null5, null5, u"1", u"2", u"3", u"k", &snr);
    EXPECT_EQ(snr, 0);
    const double ost[5] = {0, 10, 10, 0, 0}, nord[5] = {0, 0, 5, 5, 0};
    m.writeArchiveLogGroups(u"ola", u"20230415", u"", u"O", u"A", ost, nord, u"1", u"2", u"3",
                            u"linje \"en\"\r\n\nlinje to", &snr);
    EXPECT_EQ(snr, 2);
    const std::vector<Gruppe> g = x.Lukk();
    ASSERT_EQ(g.size(), 2u);
    std::vector<std::u16string> kommentarer;
    for (const auto& l : g[1].gi)
        if (l.starts_with(u"..KOMMENTAR"))
            kommentarer.push_back(l);
    EXPECT_EQ(kommentarer, (std::vector<std::u16string>{u"..KOMMENTAR \"linje 'en'\"", u"..KOMMENTAR \"linje to\""}));
}

TEST(ArkivLogg, KlientinformasjonOgTeller)
{
    std::unique_ptr<ZdiFeature> f(LagLoggObjekt(u"en bruker med langt navn", u"", u"Oppgave", u"Uttrekk"));
    ASSERT_EQ(f->numAttributes(), 1);
    const auto* logg = dynamic_cast<const ZdiStructAttribute*>(f->getAttribute(0));
    ASSERT_NE(logg, nullptr);
    EXPECT_EQ(logg->getName(), "log");
    std::vector<std::pair<std::string, std::string>> medlemmer;
    for (int i = 0; i < logg->numAttributes(); ++i) {
        const auto* s = static_cast<const ZdiStringAttribute*>(logg->getAttribute(static_cast<uint32_t>(i)));
        medlemmer.emplace_back(s->getName(), s->getValue());
    }
    EXPECT_EQ(medlemmer, (std::vector<std::pair<std::string, std::string>>{
                             {"username", "en bruker med langt navn"},
                             {"comment", "--"},
                             {"taskname", "Oppgave"},
                             {"areaname", "Uttrekk"},
                             {"clientinfo", UT_Til8bit(u"ZOZO-Skimra " + HentVersjonstekst())}}));

    std::vector<std::pair<std::u16string, int>> vist;
    Gavlo_SettTilZozo(u"Arkiv", 1);
    Gavlo_SettTellerVisning([&](std::u16string_view a, int n) { vist.emplace_back(a, n); });
    Gavlo_SettTilZozo(u"Arkiv", 42);
    Gavlo_SettTellerVisning({});
    EXPECT_EQ(vist, (std::vector<std::pair<std::u16string, int>>{{u"Arkiv", 42}}));
}

} // namespace gavlotest
