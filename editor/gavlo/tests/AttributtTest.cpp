// Attribute values between the model and ZOZO: the value texts of every kind,
// the formats of the definition file (outside input), the checks of values
// read back, repeated attributes and the date texts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "CZozoObjDef.h"
#include "FeatureMapper.h"
#include "GavloTestHjelp.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"

namespace gavlotest {

namespace {

// A mapper on a file with one group in the buffer (its name line goes into the
// reports) and a definition file with formats.
struct Oppsett {
    Katalog k;
    Register reg;
    Base b;
    CZozoObjDef def;
    // Declared last and so destroyed first, while the buffer `b.t` and the definitions `def` that
    // the mapper was given still exist.
    std::unique_ptr<FeatureMapper> m;

    // Pass false to leave the formats of the definition file out of play; the rest of the setup is
    // the same.
    explicit Oppsett(bool medDef = true)
    {
        {
            // The inner block closes the stream, so the whole definition file is on disk before
            // `LesDef` reads it.
            std::ofstream f(k.Sti("test.def"), std::ios::binary);
            // Some formats fit their value, such as %05d for a number; others can't be used for
            // one value of the kind, such as %n, %s%s, or %d for a text. The latter must be
            // reported and the value written without them.
            f << ".FORMATERING\n..ANTALL %05d\n..STORTALL %n\n..MÅL %.3f\n..FRI %s%s\n..FRI2 <%s>\n..UTEN %d\n"
                 "..KODE K-%s\n..BRED2 %9999d\n";
        }
        def.LesDef(k.U("test.def"));
        m = std::make_unique<FeatureMapper>(b.t);
        b.Koble(*m);
        if (medDef)
            m->setObjectDefinitions(&def);
        // The file name comes before `createDataFile`, which gets no name of its own, and the
        // group is opened last, when the mapper has both file and types.
        m->setFileName(k.U("Arkiv.sos"));
        m->createDataFile(0.01, 22, 0, 0, 100, 100);
        m->setTypeRegistry(reg.composed);
        m->newGroup(u".PUNKT");
    }
    ZdiAttributeType* T(const char* navn) { return reg.a.at(navn); }
};

} // namespace

TEST(Attributt, VerditeksterTilZozo)
{
    // One row for each kind of value: how to build the attribute, the line it must become and the
    // report it must cause. An empty `melding` makes no demand on the reports.
    struct Tilfelle {
        const char* navn;
        // Builds the attribute from the types of the setup it is given, so it runs anew for each
        // case. The caller owns the result.
        std::function<ZdiSingleAttribute*(Oppsett&)> lag;
        std::u16string linje;  // "" when left out
        const char16_t* melding;
    };
    const std::u16string lang(300, u'x');
    // Dates are cut at the first unknown part: 20230000 has month 00 and gives "2023", 20230400
    // has day 00 and gives "202304". An empty text gives the bare name without quotes. Where a
    // format is refused the plain value goes out, as "..STORTALL 9000000000" for %n. The number of
    // decimals comes from the type for VERDI (3.14) and from the format for MÅL (3.142).
    const std::vector<Tilfelle> tilfeller = {
        {"bool", [](Oppsett& o) { return new ZdiBoolAttribute("Aktiv", o.T("Aktiv"), true); }, u"..AKTIV JA", u""},
        {"bool nei", [](Oppsett& o) { return new ZdiBoolAttribute("Aktiv", o.T("Aktiv"), false); }, u"..AKTIV NEI", u""},
        {"char", [](Oppsett& o) { return new ZdiCharAttribute("Tegn", o.T("Tegn"), 'Q'); }, u"..TEGN Q", u""},
        {"heltall med format", [](Oppsett& o) { return new ZdiIntegerAttribute("Antall", o.T("Antall"), 42); },
         u"..ANTALL 00042", u""},
        {"%n", [](Oppsett& o) { return new ZdiInteger64Attribute("Stort", o.T("Stort"), 9000000000LL); },
         u"..STORTALL 9000000000", u"Info: Feil formatbeskrivelse for egenskap"},
        {"desimaler fra typen", [](Oppsett& o) { return new ZdiRealAttribute("Verdi", o.T("Verdi"), 3.14159); },
         u"..VERDI 3.14", u""},
        {"format for desimaltall", [](Oppsett& o) { return new ZdiRealAttribute("Maal", o.T("Maal"), 3.14159); },
         u"..MÅL 3.142", u""},
        {"dato uten dag og måned", [](Oppsett& o) { return new ZdiDateAttribute("Dato", o.T("Dato"), 20230000); },
         u"..DATAFANGSTDATO 2023", u""},
        {"dato uten dag", [](Oppsett& o) { return new ZdiDateAttribute("Dato", o.T("Dato"), 20230400); },
         u"..DATAFANGSTDATO 202304", u""},
        {"datotid til timen",
         [](Oppsett& o) {
             // Starts as unknown and is filled down to the hour only. Minute and second stay
             // unset, so the text ends after ten digits: 2023, 04, 15, 12.
             auto* d = new ZdiDateTimeAttribute("Tidspunkt", o.T("Tidspunkt"), ZdiDateTimeAttribute::unknown);
             d->setYear(2023);
             d->setMonth(4);
             d->setDay(15);
             d->setHour(12);
             return d;
         },
         u"..TIDSPUNKT 2023041512", u""},
        {"tid", [](Oppsett& o) { return new ZdiTimeAttribute("Klokke", o.T("Klokke"), 123456); }, u"..KLOKKE 123456",
         u""},
        {"tekst", [](Oppsett& o) { return new ZdiStringAttribute("Navn", o.T("Navn"), "abc"); }, u"..NAVN \"abc\"", u""},
        {"tom tekst", [](Oppsett& o) { return new ZdiStringAttribute("Navn", o.T("Navn"), ""); }, u"..NAVN", u""},
        {"300 tegn", [&](Oppsett& o) { return new ZdiStringAttribute("Navn", o.T("Navn"), std::string(300, 'x')); },
         u"..NAVN \"" + lang + u"\"", u""},
        {"%s%s", [](Oppsett&) { return new ZdiStringAttribute("FRI", nullptr, "verdi"); }, u"..FRI verdi",
         u"Info: Feil formatbeskrivelse for udefinert egenskap"},
        {"<%s>", [](Oppsett&) { return new ZdiStringAttribute("FRI2", nullptr, "verdi"); }, u"..FRI2 <verdi>", u""},
        {"%d for tekst", [](Oppsett&) { return new ZdiStringAttribute("UTEN", nullptr, "v"); }, u"..UTEN v",
         u"Info: Feil formatbeskrivelse for udefinert egenskap"},
        {"kodeliste", [](Oppsett& o) { return new ZdiCodeListAttribute("Kode", o.T("Kode"), "AB"); }, u"..KODE K-AB",
         u""},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        // A fresh setup for each case, so that a report or an error flag from one row can't make a
        // later row pass or fail.
        Oppsett o;
        std::unique_ptr<ZdiSingleAttribute> a(t.lag(o));
        // The 2 is the level of the line and shows as its two leading dots.
        std::unique_ptr<CEgenskap> e = o.m->handleSingleAttribute(a.get(), 2);
        ASSERT_NE(e, nullptr);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Utf8(e->Tekst(4000)), Utf8(t.linje));
        if (*t.melding) {
            EXPECT_TRUE(o.b.HarMelding(t.melding));
        }
        // A format that can't be used is only an Info: the value is still written, so the error
        // flag must stay down.
        EXPECT_FALSE(o.m->errorFlag);
    }
}

// Reals without decimals of their type go out in the shortest form that
// reads back to the same number.
TEST(Attributt, DesimaltallKommerTilbakeLike)
{
    // The values strain the text form in different ways: 0.1 and 1/3 have no exact binary form,
    // 1e-7 and -2.5e10 are apt to be written with an exponent, and 123456789.125 needs many digits
    // on both sides of the point.
    for (double v : {0.1, 1e-7, 123456789.125, -2.5e10, 3.141592653589793, 1.0 / 3.0}) {
        SCOPED_TRACE(v);
        // Without the definition file, since its %.3f for MÅL would round: 1e-7 would go out as
        // 0.000 and could not come back.
        Oppsett o(false);
        ZdiRealAttribute a("Maal", o.T("Maal"), v);
        std::unique_ptr<CEgenskap> e = o.m->handleSingleAttribute(&a, 2);
        // The number must be written out in full, with no exponent.
        EXPECT_EQ(e->GetVerdi().find(u'e'), std::u16string::npos);
        ZdiFeature f(o.reg.alt);
        std::unique_ptr<ZdiAttribute> tilbake(o.m->makeAttribute(*e, &f, nullptr));
        ASSERT_NE(tilbake, nullptr);
        // Compared for exact equality on purpose: a tolerance would hide a digit lost on the way.
        EXPECT_EQ(static_cast<ZdiRealAttribute*>(tilbake.get())->getValue(), v);
    }
}

TEST(Attributt, VerdierFraZozo)
{
    // One row for each line read: the test its attribute must pass and the reports it must cause.
    // An empty list of reports is a demand too: the line must then give none.
    struct Tilfelle {
        const char16_t* linje;
        std::function<bool(const ZdiAttribute*)> ok;  // null: no attribute
        std::vector<const char16_t*> meldinger;
    };
    // Makes a check for one expected value. The value is captured by copy, since the check runs
    // long after this call has returned.
    auto dato = [](int32_t v) {
        return [v](const ZdiAttribute* a) { return a && static_cast<const ZdiDateAttribute*>(a)->getValue() == v; };
    };
    auto datotid = [](int64_t v) {
        return [v](const ZdiAttribute* a) {
            return a && static_cast<const ZdiDateTimeAttribute*>(a)->getValue() == v;
        };
    };
    // For rows where the reports matter and the value that comes out of the faulty text is left
    // open.
    auto finnes = [](const ZdiAttribute* a) { return a != nullptr; };
    // A text past 255 characters comes back whole.
    const std::u16string langLinje = u"..NAVN \"" + std::u16string(300, u'y') + u"\"";
    // Dates are read as digits: "2023023" has half a day, which is dropped, giving 20230200, while
    // "202302310" has one digit too many, which is cut with an error. 20230230 passes, as the day
    // is not held against the month's length. In "2023-02" the month is read as "-0", so only the
    // year is left. Hour 24 is accepted, 25 is not. The first row keeps a pointer into
    // `langLinje`, which must therefore outlive the table.
    const std::vector<Tilfelle> tilfeller = {
        {langLinje.c_str(),
         [](const ZdiAttribute* a) {
             return static_cast<const ZdiStringAttribute*>(a)->getValue() == std::string(300, 'y');
         },
         {}},
        {u"..AKTIV ja", [](const ZdiAttribute* a) { return static_cast<const ZdiBoolAttribute*>(a)->getValue(); }, {}},
        {u"..AKTIV NEI", [](const ZdiAttribute* a) { return !static_cast<const ZdiBoolAttribute*>(a)->getValue(); }, {}},
        {u"..AKTIV J", nullptr, {u"Feil: Ulovlig verdi i bool-egenskap. (Bare JA/NEI er lovlig): \"..AKTIV J\""}},
        {u"..DATAFANGSTDATO 2023023", dato(20230200), {}},
        {u"..DATAFANGSTDATO 202302310", dato(20230231), {u"Feil: For mange siffer i dato"}},
        {u"..DATAFANGSTDATO 20230230", dato(20230230), {}},
        {u"..DATAFANGSTDATO 2023-02", dato(20230000),
         {u"Feil: Ulovlig tegn i dato", u"Feil: Ulovlig verdi \"-0\" for måned"}},
        {u"..DATAFANGSTDATO 20230015", dato(20230015), {u"Feil: Ulovlig verdi \"00\" for måned"}},
        {u"..DATAFANGSTDATO 20230400", dato(20230400), {u"Feil: Ulovlig verdi \"00\" for dag"}},
        {u"..TIDSPUNKT 2023041524", datotid(20230415240000LL), {}},
        {u"..TIDSPUNKT 2023041525", finnes, {u"Feil: Ulovlig verdi \"25\" for time"}},
        {u"..TIDSPUNKT 20230415126000", finnes, {u"Feil: Ulovlig verdi \"60\" for minutt"}},
        {u"..ANTALL 12a", [](const ZdiAttribute* a) { return static_cast<const ZdiIntegerAttribute*>(a)->getValue() == 12; },
         {u"Feil: Ulovlig tegn i heltall"}},
        {u"..VERDI 1.5x", [](const ZdiAttribute* a) { return static_cast<const ZdiRealAttribute*>(a)->getValue() == 1.5; },
         {u"Feil: Ulovlig tegn i desimaltall", u"Feil: Ulovlig verdi for desimaltall"}},
        {u"..VERDI 2.5D3", [](const ZdiAttribute* a) { return static_cast<const ZdiRealAttribute*>(a)->getValue() == 2500.0; },
         {}},
        {u"..TEGN QR", [](const ZdiAttribute* a) { return static_cast<const ZdiCharAttribute*>(a)->getValue() == 'Q'; },
         {u"Feil: For mange tegn i char-egenskap"}},
        {u"..KODE \"AB\"", [](const ZdiAttribute* a) { return a->type_code() == ZdiCodeListAttribute::classCode; }, {}},
        {u"..NAVN 'Bjørnstad \"gård\"'",
         [](const ZdiAttribute* a) {
             return static_cast<const ZdiStringAttribute*>(a)->getValue() == UT_Til8bit(u"Bjørnstad \"gård\"");
         },
         {}},
        {u"..KLOKKE 1200", nullptr, {u"Feil: Mangler handtering av TimeAttribute, kan ikke lagre"}},
        {u"..STATUS A", nullptr, {u"Feil: Mangler handtering av EnumAttribute, kan ikke lagre"}},
        {u"..BRED x", nullptr, {u"Feil: Mangler handtering av WStringAttribute, kan ikke lagre"}},
        {u"..NAVN *", nullptr, {}},
        {u"..HVASOMHELST fri verdi",
         [](const ZdiAttribute* a) {
             return !a->getAttributeType() && static_cast<const ZdiStringAttribute*>(a)->getValue() == "fri verdi";
         },
         {}},
        {u"..ADRESSE x", nullptr,
         {u"Feil: Ukjent kompaktifisering eller blanding av kompaktifiserte og ikke kompaktifiserte egenskaper"}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(Utf8(t.linje));
        Oppsett o;
        CEgenskap e;
        // The line is appended to the group and read back from there, so the case covers the
        // splitting into name and value as well as the conversion.
        int16_t linje = o.b.t.LC_AppGiL();
        o.b.t.LC_PutGi(linje, t.linje);
        e.Les(o.b.t, 2, linje, o.b.t.LC_AntGi());
        ZdiFeature f(o.reg.alt);
        std::unique_ptr<ZdiAttribute> a(o.m->makeAttribute(e, &f, nullptr));
        if (t.ok) {
            // Several of the checks use the pointer without testing it, so null is caught here
            // first.
            EXPECT_TRUE(a && t.ok(a.get()));
        } else {
            EXPECT_EQ(a, nullptr);
        }
        for (const char16_t* m : t.meldinger)
            EXPECT_TRUE(o.b.HarMelding(m)) << Utf8(m);
        // Every report listed in the table is a "Feil", so the flag must be up exactly when the
        // row has reports.
        EXPECT_EQ(o.m->errorFlag, !t.meldinger.empty());
        // A line that is accepted must not leave even an Info behind.
        if (t.meldinger.empty()) {
            EXPECT_TRUE(o.b.meldinger.empty()) << Utf8(o.b.meldinger.front());
        }
    }
}

// The reports of values read back name the group and quote the line.
TEST(Attributt, FeilmeldingNavngirGruppenOgLinjen)
{
    Oppsett o;
    // Built in memory and never put into the group, so the line quoted in the report has to be put
    // together from level, name and value.
    CEgenskap e(2, u"AKTIV", u"kanskje");
    ZdiFeature f(o.reg.alt);
    EXPECT_EQ(o.m->makeAttribute(e, &f, nullptr), nullptr);
    // One faulty value gives one report, not a second one from a later step.
    ASSERT_EQ(o.b.meldinger.size(), 1u);
    EXPECT_EQ(Utf8(o.b.meldinger[0]),
              "(.PUNKT 1:) Feil: Ulovlig verdi i bool-egenskap. (Bare JA/NEI er lovlig): \"..AKTIV kanskje\"");
}

// Repeated lines of a list type become one list in group order; a repeated
// line of another type is an error; undefined names are refused when they are
// to be left out.
TEST(Attributt, GjentatteEgenskaperOgUdefinerte)
{
    Oppsett o;
    // The two names alternate, so repeats must be found by name and not only on neighbouring
    // lines.
    for (const char16_t* l : {u"..MERKNAD \"en\"", u"..NAVN \"a\"", u"..MERKNAD \"to\"", u"..NAVN \"b\""}) {
        const int16_t n = o.b.t.LC_AppGiL();
        o.b.t.LC_PutGi(n, l);
    }
    ZdiFeature f(o.reg.alt);
    o.m->readGroupAttributes(&f);
    // Four lines become two attributes: the list of both MERKNAD lines, placed where the first of
    // them stood, and one NAVN.
    ASSERT_EQ(f.numAttributes(), 2);
    const auto* liste = dynamic_cast<const ZdiListAttribute*>(f.getAttribute(0));
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->numAttributes(), 2);
    // Index 1 holds "to", the later line, which shows that the order of the group is kept.
    EXPECT_EQ(static_cast<const ZdiStringAttribute*>(liste->getAttribute(1))->getValue(), "to");
    EXPECT_TRUE(o.b.HarMelding(u"Feil: Multippel egenskap er ikke definert som liste: \"..NAVN \"b\"\""));
    EXPECT_TRUE(o.m->errorFlag);

    // A setup of its own, with undefined names left out in both directions. Writing such an
    // attribute gives null and an Info; reading one gives null and a "Feil".
    Oppsett uten;
    uten.m->setOmitUndefined(true);
    ZdiStringAttribute fri("EKSTRA", nullptr, "x");
    EXPECT_EQ(uten.m->handleSingleAttribute(&fri, 2), nullptr);
    EXPECT_TRUE(uten.b.HarMelding(u"  Info: Utelater udefinert egenskap: Arkiv: Ukjent: ..EKSTRA x"));
    CEgenskap e(2, u"EKSTRA", u"x");
    ZdiFeature g(uten.reg.alt);
    EXPECT_EQ(uten.m->makeAttribute(e, &g, nullptr), nullptr);
    EXPECT_TRUE(uten.b.HarMelding(u"Feil: Ulovlig egenskapsnavn"));
}

TEST(Attributt, Datotekster)
{
    // One text with the two results that must agree: the formatted date and the number set on the
    // attribute.
    struct Tilfelle {
        const char16_t* tekst;
        const char16_t* formatert;
        int64_t verdi;
    };
    // Parts missing from the text are filled with the lowest value: "2023" becomes 1 January at
    // midnight, and an empty text gets the year 1000. A part that is cut short is dropped: in
    // "202304151" the last 1 is half an hour field, so the time stays 00:00:00.
    for (const Tilfelle& t : std::initializer_list<Tilfelle>{
             {u"", u"1000-01-01 00:00:00", 10000101000000LL},
             {u"2023", u"2023-01-01 00:00:00", 20230101000000LL},
             {u"202304151", u"2023-04-15 00:00:00", 20230415000000LL},
             {u"20230415123456", u"2023-04-15 12:34:56", 20230415123456LL},
         }) {
        SCOPED_TRACE(Utf8(t.tekst));
        EXPECT_EQ(formatDateText(t.tekst), t.formatert);
        // Made anew for each text, so that no part can be left from the one before.
        ZdiDateTimeAttribute d;
        setDateTimeFromText(t.tekst, &d);
        EXPECT_EQ(d.getValue(), t.verdi);
    }
}

} // namespace gavlotest
