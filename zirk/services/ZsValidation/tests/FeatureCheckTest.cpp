// The checks of one feature against the registry: type, mandatory, unknown, repeated and
// mistyped attributes, code values, dates, LOKALID and string values; each case gives the
// message numbers it must report, in order.
#include <ctime>
#include <functional>

#include "Fixture.h"
#include "ZdiSelectionSet.h"
#include "ZsGeodataValidation.h"

using namespace zsvtest;

namespace {

struct Types {
    Types()
    {
        navn = reg.attribute<ZdiStringAttributeType>("NAVN", 10, true);
        kommentar = reg.attribute<ZdiStringAttributeType>("KOMMENTAR", 11);
        lokalid = reg.attribute<ZdiStringAttributeType>("LOKALID", 12, true, "LOKALID");
        status = reg.attribute<ZdiCodeListAttributeType>("STATUS", 13);
        status->addCodeType(new ZdiCodeType("aktiv", "", "A"));
        status->addCodeType(new ZdiCodeType("historisk", "", "H"));
        tom = reg.attribute<ZdiCodeListAttributeType>("TOMKODE", 14);
        dato = reg.attribute<ZdiDateAttributeType>("DATAFANGSTDATO", 15);
        oppdatert = reg.attribute<ZdiDateAttributeType>("OPPDATERINGSDATO", 16);
        tid = reg.attribute<ZdiDateTimeAttributeType>("TIDSPUNKT", 17);
        antall = reg.attribute<ZdiIntegerAttributeType>("ANTALL", 18);
        medlem = reg.attribute<ZdiStringAttributeType>("MEDLEM", 19, true);
        gruppe = reg.attribute<ZdiStructAttributeType>("GRUPPE", 20);
        gruppe->addAttributeType(medlem);
        liste = reg.attribute<ZdiListAttributeType>("LISTE", 21);
        liste->setAttributeType(gruppe);
        fremmed = reg.attribute<ZdiStringAttributeType>("FREMMED", 22);
        vei = reg.feature("Veg", 100, {navn, kommentar, lokalid, status, tom, dato, oppdatert, tid, antall,
                                       gruppe, liste});
        validation.setTypeRegistry(reg.composed.get());
    }

    Registry reg;
    ZdiStringAttributeType* navn;
    ZdiStringAttributeType* kommentar;
    ZdiStringAttributeType* lokalid;
    ZdiCodeListAttributeType* status;
    ZdiCodeListAttributeType* tom;
    ZdiDateAttributeType* dato;
    ZdiDateAttributeType* oppdatert;
    ZdiDateTimeAttributeType* tid;
    ZdiIntegerAttributeType* antall;
    ZdiStringAttributeType* medlem;
    ZdiStructAttributeType* gruppe;
    ZdiListAttributeType* liste;
    ZdiStringAttributeType* fremmed;
    ZdiFeatureType* vei;
    ZsGeodataValidation validation;
};

ZdiStringAttribute* text(ZdiAttributeType* type, const std::string& value)
{
    return new ZdiStringAttribute(type != nullptr ? type->getName() : "", type, value);
}

ZdiStructAttribute* group(Types& t, std::initializer_list<ZdiAttribute*> members)
{
    auto* s = new ZdiStructAttribute("GRUPPE", t.gruppe);
    for (ZdiAttribute* m : members)
        s->addAttribute(m);
    return s;
}

// yyyymmdd of today plus the given number of days.
std::int32_t dayFromToday(int days)
{
    std::time_t when = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    std::tm local{};
    localtime_r(&when, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

struct CaseFeatureCheckTest {
    const char* name;
    int kind;
    std::function<std::unique_ptr<ZdiFeature>(Types&)> build;
    std::vector<int> expected;
};

const int attributeBits = MandatoryAttributes | AttributeTypesInRegistry | UnknownAttributes |
                          RepeatedAttributeTypes | CodeValues | Dates | LokalId | StringValues;

std::unique_ptr<ZdiFeature> good(Types& t, std::initializer_list<ZdiAttribute*> more = {})
{
    auto f = feature(t.vei, 7, {text(t.navn, "Storgata")});
    for (ZdiAttribute* a : more)
        f->addAttribute(a);
    return f;
}

const std::vector<CaseFeatureCheckTest> casesFeatureCheckTest = {
    {"complete feature passes", attributeBits, [](Types& t) { return good(t); }, {}},
    {"no feature type", attributeBits, [](Types&) { return feature(nullptr, 7, {}); }, {464}},
    {"only an UnLockKey passes silently", attributeBits,
     [](Types&) { return feature(nullptr, 7, {new ZdiIntegerAttribute("UnLockKey", nullptr, 5)}); }, {}},
    {"UnLockKey and more", attributeBits,
     [](Types&) {
         return feature(nullptr, 7, {new ZdiIntegerAttribute("UnLockKey", nullptr, 5),
                                     new ZdiIntegerAttribute("X", nullptr, 1)});
     },
     {464}},
    {"type not a feature type", attributeBits,
     [](Types&) {
         static ZdiCurveSegmentType notFeature;
         return feature(&notFeature, 7, {});
     },
     {465}},
    {"same name, other object", attributeBits,
     [](Types&) {
         static ZdiFeatureType copy("Veg", "", false, 0);
         return feature(&copy, 7, {});
     },
     {466}},
    {"mandatory missing", MandatoryAttributes, [](Types& t) { return feature(t.vei, 7, {}); }, {467}},
    {"mandatory missing, other bits only", UnknownAttributes, [](Types& t) { return feature(t.vei, 7, {}); },
     {}},
    {"struct member missing in one of two", MandatoryAttributes,
     [](Types& t) {
         return good(t, {group(t, {text(t.medlem, "a")}), group(t, {})});
     },
     {467}},
    {"struct member in both", MandatoryAttributes,
     [](Types& t) {
         return good(t, {group(t, {text(t.medlem, "a")}), group(t, {text(t.medlem, "b")})});
     },
     {}},
    {"unknown attribute", UnknownAttributes,
     [](Types& t) { return good(t, {new ZdiStringAttribute("RART", nullptr, "x")}); }, {468}},
    {"unknown attribute without name", UnknownAttributes,
     [](Types& t) { return good(t, {new ZdiStringAttribute("", nullptr, "x")}); }, {469}},
    {"type not defined for the feature type", AttributeTypesInRegistry,
     [](Types& t) { return good(t, {text(t.fremmed, "x")}); }, {470}},
    {"attribute class differs from its type", AttributeTypesInRegistry,
     [](Types& t) { return good(t, {new ZdiIntegerAttribute("KOMMENTAR", t.kommentar, 3)}); }, {471}},
    {"repeated attribute type", RepeatedAttributeTypes,
     [](Types& t) { return good(t, {text(t.kommentar, "a"), text(t.kommentar, "b")}); }, {472}},
    {"list elements of one type are not repeats", RepeatedAttributeTypes,
     [](Types& t) {
         auto* list = new ZdiListAttribute("LISTE", t.liste);
         list->addAttribute(group(t, {text(t.medlem, "a")}));
         list->addAttribute(group(t, {text(t.medlem, "b")}));
         return good(t, {list});
     },
     {}},
    {"code value known", CodeValues,
     [](Types& t) { return good(t, {new ZdiCodeListAttribute("STATUS", t.status, "H")}); }, {}},
    {"code value unknown", CodeValues,
     [](Types& t) { return good(t, {new ZdiCodeListAttribute("STATUS", t.status, "X")}); }, {1028}},
    {"code list without codes", CodeValues,
     [](Types& t) { return good(t, {new ZdiCodeListAttribute("TOMKODE", t.tom, "A")}); }, {1028}},
    {"31 February passes", Dates,
     [](Types& t) { return good(t, {new ZdiDateAttribute("", t.oppdatert, 20230231)}); }, {}},
    {"year 1399", Dates, [](Types& t) { return good(t, {new ZdiDateAttribute("", t.oppdatert, 13990101)}); },
     {1059}},
    {"1000-01-01 passes", Dates,
     [](Types& t) { return good(t, {new ZdiDateAttribute("", t.oppdatert, 10000101)}); }, {}},
    {"1000-01-02", Dates, [](Types& t) { return good(t, {new ZdiDateAttribute("", t.oppdatert, 10000102)}); },
     {1059}},
    {"empty date value", Dates, [](Types& t) { return good(t, {new ZdiDateAttribute("", t.dato, 0)}); }, {}},
    {"capture date tomorrow", Dates,
     [](Types& t) { return good(t, {new ZdiDateAttribute("", t.dato, dayFromToday(1))}); }, {1059}},
    {"capture date today", Dates,
     [](Types& t) { return good(t, {new ZdiDateAttribute("", t.dato, dayFromToday(0))}); }, {}},
    {"other date tomorrow", Dates,
     [](Types& t) { return good(t, {new ZdiDateAttribute("", t.oppdatert, dayFromToday(1))}); }, {}},
    {"date-time with unset day and month", Dates,
     [](Types& t) {
         auto* a = new ZdiDateTimeAttribute("", t.tid, 0);
         a->setDateTime(2020, 99, 99, 12, 0, 0); // 99: part not given
         return good(t, {a});
     },
     {}},
    {"LOKALID of 34 digits", LokalId,
     [](Types& t) { return good(t, {text(t.lokalid, std::string(34, 'a'))}); }, {1108}},
    {"LOKALID of 36 with a g", LokalId,
     [](Types& t) { return good(t, {text(t.lokalid, "0123456g-0123-0123-0123-0123456789ab")}); }, {1109}},
    {"LOKALID of 35 with a g", LokalId,
     [](Types& t) { return good(t, {text(t.lokalid, "0123456g-0123-0123-0123-0123456789a")}); },
     {1108, 1109}},
    {"LOKALID empty", LokalId, [](Types& t) { return good(t, {text(t.lokalid, "")}); }, {}},
    {"LOKALID well formed", LokalId,
     [](Types& t) { return good(t, {text(t.lokalid, "0123456f-0123-0123-0123-0123456789AB")}); }, {}},
    {"string of 1000 bytes", StringValues,
     [](Types& t) { return good(t, {text(t.kommentar, std::string(1000, 'x'))}); }, {}},
    {"string of 1001 bytes", StringValues,
     [](Types& t) { return good(t, {text(t.kommentar, std::string(1001, 'x'))}); }, {1150}},
    {"tab and line feed allowed", StringValues,
     [](Types& t) { return good(t, {text(t.kommentar, "a\tb\nc\r")}); }, {}},
    {"control character", StringValues,
     [](Types& t) { return good(t, {text(t.kommentar, "ab\x07" "c")}); }, {1151}},
    {"long with control character", StringValues,
     [](Types& t) { return good(t, {text(t.kommentar, "\x01" + std::string(1001, 'x'))}); }, {1150, 1151}},
    {"code-list value not string-checked", StringValues,
     [](Types& t) { return good(t, {new ZdiCodeListAttribute("STATUS", t.status, "A\x01")}); }, {}},
};

// Test names show the case, not its bytes.
void PrintTo(const CaseFeatureCheckTest& c, std::ostream* os)
{
    *os << c.name;
}

class FeatureChecks : public ::testing::TestWithParam<CaseFeatureCheckTest> {};

TEST_P(FeatureChecks, ReportsItsMessages)
{
    Types t;
    auto f = GetParam().build(t);
    auto conflicts = std::make_unique<ZdiConflictSet>();
    ZdiConflictSet* c = conflicts.get();
    const bool ok = t.validation.validate(f.get(), c, GetParam().kind);
    EXPECT_EQ(numbers(c), GetParam().expected) << ::testing::PrintToString(texts(c));
    EXPECT_EQ(ok, GetParam().expected.empty());
    for (int i = 0; i < c->numConflicts(); ++i) {
        EXPECT_EQ(c->getConflict(static_cast<std::uint32_t>(i))->getFeatureId(), 7);
        EXPECT_EQ(c->getConflict(static_cast<std::uint32_t>(i))->getUUID(), f->getUUID());
    }
}

INSTANTIATE_TEST_SUITE_P(All, FeatureChecks, ::testing::ValuesIn(casesFeatureCheckTest),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(FeatureCheckTexts, AreTheSystemsOwn)
{
    Types t;
    auto run = [&t](ZdiFeature* f, int kind) {
        auto* c = new ZdiConflictSet();
        t.validation.validate(f, c, kind);
        auto out = texts(c);
        delete c;
        return out;
    };
    auto f = feature(t.vei, 7, {});
    EXPECT_EQ(run(f.get(), MandatoryAttributes),
              std::vector<std::string>{"Error 467: Objekt av type Veg mangler egenskap NAVN "});
    auto g = good(t, {text(t.kommentar, "a"), text(t.kommentar, "b"), text(t.lokalid, "abc"),
                      new ZdiCodeListAttribute("STATUS", t.status, "X"),
                      new ZdiDateAttribute("", t.dato, 13990231), text(t.fremmed, "x")});
    EXPECT_EQ(run(g.get(), RepeatedAttributeTypes | LokalId | CodeValues | Dates | AttributeTypesInRegistry),
              (std::vector<std::string>{
                  "Error 472: Mer enn 1 egenskap benytter egenskapstypen KOMMENTAR [PID = 11]. ",
                  "Error 1108: LOKALID m\xE5 v\xE6re en UUID og best\xE5 av 36 tegn (3)",
                  "Error 1028: Egenskap STATUS p\xE5 objekt av typen Veg har ugyldig kodeverdi: X",
                  "Error 1059: Egenskapen DATAFANGSTDATO har en ugyldig dato. \xC5r er 1399. ",
                  "Error 470: Egenskap FREMMED har en ugyldig egenskapstype. Egenskapen er ikke definert for "
                  "objekttype Veg.",
              }));
    auto h = good(t, {text(t.kommentar, "ab\x07")});
    EXPECT_EQ(run(h.get(), StringValues),
              std::vector<std::string>{"Error 1151: Egenskapen KOMMENTAR inneholder ulovlige tegn. Tegn 3 er "
                                       "ulovlig."});
    auto d = good(t, {new ZdiDateAttribute("", t.oppdatert, 20231332)});
    EXPECT_EQ(run(d.get(), Dates),
              std::vector<std::string>{
                  "Error 1059: Egenskapen OPPDATERINGSDATO har en ugyldig dato. Dag er 32. M\xE5ned er 13. "});
}

TEST(FeatureExclusion, ExcludedFeatureGetsNoCheck)
{
    Types t;
    auto f = feature(t.vei, 7, {});
    ZdiFeatureSet excluded;
    excluded.addFeature(f.get());
    t.validation.setExcludeFromValidation(&excluded);
    ZdiConflictSet* c = nullptr;
    EXPECT_TRUE(t.validation.validate(f.get(), c, 0x1FFFFF & ~(SelfIntersections | OverlappingVectors | Holes)));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->numConflicts(), 0);
    delete c;
    // Any other selection set forgets the exclusions.
    ZdiSelectionSet plain;
    t.validation.setExcludeFromValidation(&plain);
    c = new ZdiConflictSet();
    EXPECT_FALSE(t.validation.validate(f.get(), c, MandatoryAttributes));
    EXPECT_EQ(numbers(c), std::vector<int>{467});
    delete c;
}

} // namespace
