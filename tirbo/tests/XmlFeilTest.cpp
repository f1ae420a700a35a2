// The exceptions of the object layer, the XML error handler's grouping and
// summary, and the numbered XML messages.
#include <gtest/gtest.h>

#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "CTirboTjenesterOpptak.h"
#include "CTirboUnntak.h"
#include "CXErrorHandler.h"
#include "TbXerces.h"
#include "VisXmlMelding.h"
#include "XmlTestHjelp.h"

using namespace xmltest;

namespace {

xercesc::SAXParseException unntak(std::u16string_view melding, std::u16string_view systemId,
                                  uint64_t linje, uint64_t kolonne,
                                  std::u16string_view publicId = u"")
{
    // Xerces needs null-terminated strings, which a string_view does not promise. The exception
    // replicates them, so these copies may go on return.
    const std::u16string m(melding), s(systemId), p(publicId);
    return xercesc::SAXParseException(m.c_str(), p.c_str(), s.c_str(), linje, kolonne);
}

class XmlFeil : public ::testing::Test {
protected:
    // Xerces must be up before unntak() builds an exception, whose strings come from its memory
    // manager. A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(InitierXerces()); }
    CTirboTjenesterOpptak tjenester;
    // Declared after tjenester so that it is destroyed first, while the object it was given still
    // exists.
    CTirboTjenesterOpptak::Installert installert{tjenester};
};

} // namespace

TEST(TirboUnntak, TekstKappesOgKopierFelter)
{
    const std::u16string lang(1500, u'x');
    EXPECT_EQ(std::u16string(CTirboUnntak(lang).HentTekst()), lang.substr(0, 1023));
    EXPECT_EQ(std::u16string(CTirboUnntak().HentTekst()), u"");

    const CTirboUnntakUtv utv(2, 12, 7, u"tekst");
    EXPECT_TRUE(utv.Dokument().empty());
    EXPECT_TRUE(utv.PublicId().empty());
    const CTirboUnntakUtv kopi(CTirboUnntakUtv(5, 3, 4, u"t", u"dok.gml", u"pub"));
    EXPECT_EQ(kopi.Art(), 5);
    EXPECT_EQ(kopi.Linje(), 3);
    EXPECT_EQ(kopi.Kolonne(), 4);
    EXPECT_EQ(kopi.Dokument(), u"dok.gml");
    EXPECT_EQ(kopi.PublicId(), u"pub");
}

TEST(TirboUnntak, InnholdFangesSomUtvidet)
{
    try {
        throw CTirboUnntakXMLInnhold(5, 1, 2, u"Filen har innhold som ikke håndteres: x\n");
    } catch (const CTirboUnntakUtv& e) {
        // Catching by CTirboUnntakUtv shows that a handler for that type takes this exception too.
        EXPECT_EQ(e.Art(), 5);
        EXPECT_TRUE(e.Dokument().empty());
        return;
    }
    FAIL();
}

TEST_F(XmlFeil, GruppererLikeMeldingerMedPosisjoner)
{
    // The abort level 9 lies above that of a warning, so all seven calls return. The 5 is how many
    // positions are listed for a message.
    CXErrorHandler h(5, 9, true, true, nullptr);
    for (int i = 1; i <= 7; ++i)
        h.warning(unntak(u"noe er galt", u"/data/a.gml", static_cast<uint64_t>(i), 10));
    h.LeggTilMelding(2, u"/data/a.gml", u"", 1, 1); // no text: ignored
    EXPECT_EQ(h.GetAntall(), 7);
    ASSERT_EQ(h.Rekkefolge().size(), 1u);
    EXPECT_EQ(h.Rekkefolge()[0], u"a.gml: noe er galt");
    const XmlMeldingInfo* info = h.FinnMelding(h.Rekkefolge()[0]);
    ASSERT_NE(info, nullptr);
    // Formater hands back the lines of the first and last positions it listed: 1 and 5, not 7,
    // since the list stops at five.
    int32_t forste = 0, siste = 0;
    EXPECT_EQ(info->Formater(forste, siste), u"\n5 av 7 (lin:kol): 1:10, 2:10, 3:10, 4:10, 5:10");
    EXPECT_EQ(forste, 1);
    EXPECT_EQ(siste, 5);
}

TEST_F(XmlFeil, PrefiksSkillerDokumenterOgDatoverdierSlasSammen)
{
    struct Tilfelle {
        bool prefiks;
        size_t oppforinger;
    };
    // With the prefix the entries are "a.gml: feil", "b.xsd: feil" and one for the dates, three in
    // all. Without it the two "feil" merge and two remain. The differing values '2020-01' and
    // '2021' do not split the date entry.
    for (const Tilfelle t : {Tilfelle{true, 3}, Tilfelle{false, 2}}) {
        CXErrorHandler h(5, 9, true, t.prefiks, nullptr);
        h.error(unntak(u"feil", u"C:\\data\\a.gml", 1, 1));
        h.error(unntak(u"feil", u"http://vert/b.xsd", 2, 2));
        h.error(unntak(u"incomplete date value '2020-01'", u"x", 3, 3));
        h.error(unntak(u"incomplete date value '2021'", u"x", 4, 4));
        EXPECT_EQ(h.Rekkefolge().size(), t.oppforinger) << t.prefiks;
        EXPECT_EQ(h.GetAntall(), 4);
    }
    CXErrorHandler h(5, 9, true, true, nullptr);
    h.error(unntak(u"feil", u"C:\\data\\a.gml", 1, 1));
    h.error(unntak(u"feil", u"http://vert/b.xsd", 2, 2));
    // The prefix is what follows the last separator, be it a backslash in a Windows path or a
    // slash in a URL.
    EXPECT_EQ(h.Rekkefolge()[0], u"a.gml: feil");
    EXPECT_EQ(h.Rekkefolge()[1], u"b.xsd: feil");
}

TEST_F(XmlFeil, AvbryterVedNivaaOgNullstillerBareAntallet)
{
    CXErrorHandler h(5, 2, true, false, nullptr);
    EXPECT_NO_THROW(h.warning(unntak(u"advarsel", u"d.xml", 1, 2)));
    try {
        h.error(unntak(u"feil", u"d.xml", 3, 4, u"-//pub"));
        FAIL() << "no exception";
    } catch (const CTirboUnntakUtv& e) {
        EXPECT_EQ(e.Art(), 2);
        EXPECT_EQ(e.Linje(), 3);
        EXPECT_EQ(e.Kolonne(), 4);
        EXPECT_EQ(std::u16string(e.HentTekst()), u"feil");
        EXPECT_EQ(e.Dokument(), u"d.xml");
        EXPECT_EQ(e.PublicId(), u"-//pub");
    }
    // The message was filed before the throw.
    EXPECT_EQ(h.GetAntall(), 2);
    // Only the count goes back to 0; the entries for "advarsel" and "feil" stay, so a handler used
    // again still carries them.
    h.resetErrors();
    EXPECT_EQ(h.GetAntall(), 0);
    EXPECT_EQ(h.Rekkefolge().size(), 2u);
    // At level 5 an error passes, while a fatal error still throws.
    h.SetAvbruddsniva(5);
    EXPECT_NO_THROW(h.error(unntak(u"feil", u"d.xml", 5, 6)));
    EXPECT_THROW(h.fatalError(unntak(u"fatal", u"d.xml", 7, 8)), CTirboUnntakUtv);
}

TEST_F(XmlFeil, OppsummeringTilLoggOgVindu)
{
    VinduOpptak vindu;
    CXErrorHandler h(5, 5, false, false, &vindu);
    h.error(unntak(u"feil A", u"d.xml", 4, 2));
    h.LeggTilMelding(2, u"", u"fra GML-filen", 0, 0);
    h.SkrivOppsummering(true);
    // With a window and without the log switch nothing goes to the log.
    EXPECT_EQ(tjenester.LoggTekst(), "");
    // The number beside a text is the error's line, 4, for both the message and its positions.
    // Texts without a line carry 0, and the summary closes with 1 and an empty text.
    const std::vector<std::pair<int64_t, std::u16string>> ventet = {
        {4, u"feil A"}, {4, u"\n1 av 1 (lin:kol): 4:2"}, {0, u"\n"},
        {0, u"fra GML-filen"}, {0, u"\n"}, // no positions line for 0:0
        {1, u""}};
    EXPECT_EQ(vindu.meldinger, ventet);

    CXErrorHandler loggOgsa(5, 5, true, false, &vindu);
    loggOgsa.error(unntak(u"feil B", u"d.xml", 9, 1));
    loggOgsa.SkrivOppsummering(false);
    // The first handler left the log empty, so this is the second one's text alone.
    EXPECT_EQ(tjenester.LoggTekst(), "\nfeil B\n1 av 1 (lin:kol): 9:1\n\n");
}

TEST_F(XmlFeil, IngenFeilLinje)
{
    VinduOpptak vindu;
    CXErrorHandler medVindu(5, 5, false, false, &vindu);
    medVindu.SkrivOppsummering(true);
    const std::vector<std::pair<int64_t, std::u16string>> ventet = {
        {0, u"Ingen feil ved kontroll av fil"}, {1, u""}};
    EXPECT_EQ(vindu.meldinger, ventet);

    // With no window the line goes to the log even though the log switch is off.
    CXErrorHandler utenVindu(5, 5, false, false, nullptr);
    utenVindu.SkrivOppsummering(true);
    EXPECT_EQ(tjenester.LoggTekst(), "\nIngen feil ved kontroll av fil\n");
    // Passing false leaves out the line about no errors, so the log stays as it was.
    utenVindu.SkrivOppsummering(false);
    EXPECT_EQ(tjenester.LoggTekst(), "\nIngen feil ved kontroll av fil\n");
}

TEST_F(XmlFeil, VisXmlMeldingVelgerNummerOgFormaterer)
{
    struct Tilfelle {
        int32_t nivaa;
        int32_t nr;
    };
    // Levels 1 and 2 have numbers of their own, 5 and 7 share 1167, and 0, 3 and 4 fall to 1174.
    for (const Tilfelle t : {Tilfelle{0, 1174}, Tilfelle{1, 1168}, Tilfelle{2, 1166},
                             Tilfelle{3, 1174}, Tilfelle{4, 1174}, Tilfelle{5, 1167},
                             Tilfelle{7, 1167}})
        VisXmlMelding(t.nivaa, 0, 0, u"t");
    const auto m = tjenester.Meldinger();
    ASSERT_EQ(m.size(), 7u);
    const int32_t nr[] = {1174, 1168, 1166, 1174, 1174, 1167, 1167};
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i].nr, nr[i]) << i;
    EXPECT_EQ(m[5].etikett, u"");
    EXPECT_EQ(m[5].tekst, u"\nt\nInnlesing av fil avbrytes");

    tjenester.Tom();
    VisXmlMelding(2, 12, 5, u"Feil i fil", u"dok.gml", u"-//x");
    VisXmlMelding(1, 12, 0, u"Bare linje");
    const auto n = tjenester.Meldinger();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].etikett, u"dok.gml: ");
    EXPECT_EQ(n[0].tekst, u"Feil i fil\nPublicID: -//x\nLinje 12, kolonne 5");
    EXPECT_EQ(n[1].tekst, u"\nBare linje");
}
