// Constraint trees evaluated against attribute values: one routine per value class, the
// operators, ignore-case, string lengths and the messages that reach the caller (the
// first of a failed tree).
#include <cmath>
#include <functional>

#include "Fixture.h"
#include "ZsGeodataValidation.h"

using namespace zsvtest;

namespace {

template <class Op>
ZdiConstraintNode* cmp(ZdiPrimitiveAttribute* constant, bool ignoreCase = false)
{
    return new Op(ignoreCase, constant);
}

// The operators take their right child first.
ZdiConstraintNode* orOf(ZdiConstraintNode* left, ZdiConstraintNode* right)
{
    return new ZdiOR(right, left);
}

ZdiConstraintNode* andOf(ZdiConstraintNode* left, ZdiConstraintNode* right)
{
    return new ZdiAND(right, left);
}

ZdiIntegerAttribute* integer(std::int32_t v)
{
    return new ZdiIntegerAttribute("", nullptr, v);
}

// An OR per value, newest on the left, as a long value list read one level per item.
ZdiConstraintNode* chainOf(int values)
{
    ZdiConstraintNode* tree = new ZdiEqual(false, integer(0));
    for (int i = 1; i < values; ++i)
        tree = orOf(new ZdiEqual(false, integer(i)), tree);
    return tree;
}

ZdiStringAttribute* str(const std::string& v)
{
    return new ZdiStringAttribute("", nullptr, v);
}

struct Case {
    const char* name;
    // The attribute type (with its constraint) and an attribute of it.
    std::function<ZdiPrimitiveAttributeType*(Registry&)> type;
    std::function<ZdiAttribute*(ZdiAttributeType*)> value;
    std::string expected; // first message that reaches the caller, empty for none
};

template <class T>
std::function<ZdiPrimitiveAttributeType*(Registry&)> typed(std::function<ZdiConstraintNode*()> tree)
{
    return [tree](Registry& reg) {
        auto* t = reg.attribute<T>("EGENSKAP", 50);
        t->setConstraint(tree());
        return t;
    };
}

const std::vector<Case> cases = {
    {"integer equal holds", typed<ZdiIntegerAttributeType>([] { return cmp<ZdiEqual>(integer(5)); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 5); }, ""},
    {"integer not equal fails", typed<ZdiIntegerAttributeType>([] { return cmp<ZdiNotEqual>(integer(5)); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 5); },
     "Error 432: Egenskap EGENSKAP = 5 er ulovlig"},
    {"integer signed order", typed<ZdiIntegerAttributeType>([] { return cmp<ZdiLessThan>(integer(0)); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, -3); }, ""},
    {"integer constant of other class",
     typed<ZdiIntegerAttributeType>([] { return cmp<ZdiEqual>(new ZdiRealAttribute("", nullptr, 5.0)); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 5); },
     "Error 430: Mismatch in comparison type value"},
    {"bool ordering always holds",
     typed<ZdiBoolAttributeType>([] { return cmp<ZdiGreaterThan>(new ZdiBoolAttribute("", nullptr, true)); }),
     [](ZdiAttributeType* t) { return new ZdiBoolAttribute("", t, false); }, ""},
    {"bool equal fails",
     typed<ZdiBoolAttributeType>([] { return cmp<ZdiEqual>(new ZdiBoolAttribute("", nullptr, false)); }),
     [](ZdiAttributeType* t) { return new ZdiBoolAttribute("", t, true); },
     "Error 427: Egenskap EGENSKAP = 1 er ulovlig"},
    {"real not equal to itself",
     typed<ZdiRealAttributeType>([] { return cmp<ZdiNotEqual>(new ZdiRealAttribute("", nullptr, 2.5)); }),
     [](ZdiAttributeType* t) { return new ZdiRealAttribute("", t, 2.5); },
     "Error 437: Egenskap EGENSKAP = 2.500000 er ulovlig"},
    {"real NaN only not equal",
     typed<ZdiRealAttributeType>([] { return cmp<ZdiNotEqual>(new ZdiRealAttribute("", nullptr, 2.5)); }),
     [](ZdiAttributeType* t) { return new ZdiRealAttribute("", t, std::nan("")); }, ""},
    {"char ignore case",
     typed<ZdiCharAttributeType>([] { return cmp<ZdiEqual>(new ZdiCharAttribute("", nullptr, 'a'), true); }),
     [](ZdiAttributeType* t) { return new ZdiCharAttribute("", t, 'A'); }, ""},
    {"char case counts",
     typed<ZdiCharAttributeType>([] { return cmp<ZdiEqual>(new ZdiCharAttribute("", nullptr, 'a')); }),
     [](ZdiAttributeType* t) { return new ZdiCharAttribute("", t, 'A'); },
     "Error 442: Egenskap EGENSKAP = A er ulovlig"},
    {"char high byte orders first",
     typed<ZdiCharAttributeType>([] { return cmp<ZdiLessThan>(new ZdiCharAttribute("", nullptr, 'a')); }),
     [](ZdiAttributeType* t) { return new ZdiCharAttribute("", t, '\xE6'); }, ""},
    {"string abc < abd", typed<ZdiStringAttributeType>([] { return cmp<ZdiLessThan>(str("abd")); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, "abc"); }, ""},
    {"string ab < abc", typed<ZdiStringAttributeType>([] { return cmp<ZdiLessThan>(str("abc")); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, "ab"); }, ""},
    {"string equal fails", typed<ZdiStringAttributeType>([] { return cmp<ZdiEqual>(str("abc")); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, "ABC"); },
     "Error 457: Egenskap EGENSKAP har ulovlig verdi"},
    {"string equal ignoring case", typed<ZdiStringAttributeType>([] { return cmp<ZdiEqual>(str("abc"), true); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, "ABC"); }, ""},
    {"string of 10 bytes within length 10",
     typed<ZdiStringAttributeType>([] { return cmp<ZdiLessThanOrEqual>(integer(10)); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, std::string(10, 'x')); }, ""},
    {"string of 11 bytes beyond length 10",
     typed<ZdiStringAttributeType>([] { return cmp<ZdiLessThanOrEqual>(integer(10)); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, std::string(11, 'x')); },
     "Error 457: Egenskap EGENSKAP har ulovlig verdi"},
    {"string constant of wrong class",
     typed<ZdiStringAttributeType>([] { return cmp<ZdiEqual>(new ZdiRealAttribute("", nullptr, 1.0)); }),
     [](ZdiAttributeType* t) { return new ZdiStringAttribute("", t, "x"); },
     "Error 455: Feil i beskrankning. Beskrankning har ikke korrekt type. Egenskap: EGENSKAP"},
    {"code list uses string rules",
     typed<ZdiCodeListAttributeType>([] { return cmp<ZdiNotEqual>(str("X")); }),
     [](ZdiAttributeType* t) { return new ZdiCodeListAttribute("", t, "X"); },
     "Error 457: Egenskap EGENSKAP har ulovlig verdi"},
    {"wide string mismatch",
     typed<ZdiWStringAttributeType>([] { return cmp<ZdiEqual>(str("x")); }),
     [](ZdiAttributeType* t) { return new ZdiWStringAttribute("", t, "x"); },
     "Error 460: Mismatch in comparison type value"},
    {"wide string fails",
     typed<ZdiWStringAttributeType>([] { return cmp<ZdiEqual>(new ZdiWStringAttribute("", nullptr, "y")); }),
     [](ZdiAttributeType* t) { return new ZdiWStringAttribute("", t, "x"); },
     "Error 462: Egenskap EGENSKAP har ulovlig verdi"},
    {"date before constant",
     typed<ZdiDateAttributeType>([] { return cmp<ZdiLessThan>(new ZdiDateAttribute("", nullptr, 20200101)); }),
     [](ZdiAttributeType* t) { return new ZdiDateAttribute("", t, 20240101); },
     "Error 447: Egenskap EGENSKAP har ulovlig verdi"},
    {"time after constant",
     typed<ZdiTimeAttributeType>([] { return cmp<ZdiGreaterThan>(new ZdiTimeAttribute("", nullptr, 1200)); }),
     [](ZdiAttributeType* t) { return new ZdiTimeAttribute("", t, 1000); },
     "Error 452: Egenskap EGENSKAP har ulovlig verdi"},
    {"or with left holding",
     typed<ZdiIntegerAttributeType>([] { return orOf(cmp<ZdiEqual>(integer(1)), nullptr); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 1); }, ""},
    {"or with right holding",
     typed<ZdiIntegerAttributeType>([] { return orOf(cmp<ZdiEqual>(integer(1)), cmp<ZdiEqual>(integer(2))); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 2); }, ""},
    {"or with neither: the left's message",
     typed<ZdiIntegerAttributeType>([] { return orOf(cmp<ZdiEqual>(integer(1)), cmp<ZdiEqual>(integer(2))); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 3); },
     "Error 432: Egenskap EGENSKAP = 3 er ulovlig"},
    {"and with left failing",
     typed<ZdiIntegerAttributeType>([] { return andOf(cmp<ZdiGreaterThan>(integer(5)), nullptr); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 3); },
     "Error 432: Egenskap EGENSKAP = 3 er ulovlig"},
    {"and with a missing right child",
     typed<ZdiIntegerAttributeType>([] { return andOf(cmp<ZdiGreaterThan>(integer(1)), nullptr); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 3); },
     "Error 420: No Constraint Node available."},
    {"bare operator",
     typed<ZdiIntegerAttributeType>([] { return new ZdiConstraintOperator(nullptr, nullptr); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 3); },
     "Error 421: Unknown constraint comparison type code: ConstraintOperator"},
    // Evaluated without recursion, however deep the tree.
    {"a chain of 100 000 values holding at its far end",
     typed<ZdiIntegerAttributeType>([] { return chainOf(100000); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, 0); }, ""},
    {"a chain of 100 000 values holding nowhere",
     typed<ZdiIntegerAttributeType>([] { return chainOf(100000); }),
     [](ZdiAttributeType* t) { return new ZdiIntegerAttribute("", t, -1); },
     "Error 432: Egenskap EGENSKAP = -1 er ulovlig"},
    {"unhandled attribute class",
     typed<ZdiDateTimeAttributeType>([] { return cmp<ZdiEqual>(integer(1)); }),
     [](ZdiAttributeType* t) { return new ZdiDateTimeAttribute("", t, 1); },
     "Error 422: Unknown attribute type code: DateTimeAttribute"},
};

// Test names show the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class Constraints : public ::testing::TestWithParam<Case> {};

TEST_P(Constraints, FirstMessageOfAFailedTreeReachesTheCaller)
{
    Registry reg;
    ZdiPrimitiveAttributeType* type = GetParam().type(reg);
    ZdiFeatureType* ft = reg.feature("Ting", 100, {type});
    ZsGeodataValidation validation;
    validation.setTypeRegistry(reg.composed.get());
    auto f = feature(ft, 9, {GetParam().value(type)});
    auto conflicts = std::make_unique<ZdiConflictSet>();
    ZdiConflictSet* c = conflicts.get();
    const bool ok = validation.validate(f.get(), c, AttributeConstraints | UnknownAttributes);
    if (GetParam().expected.empty()) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(texts(c), std::vector<std::string>{});
    } else {
        EXPECT_FALSE(ok);
        EXPECT_EQ(texts(c), std::vector<std::string>{GetParam().expected});
        ASSERT_EQ(c->numConflicts(), 1);
        EXPECT_EQ(c->getConflict(0)->getFeatureId(), 9);
        EXPECT_EQ(c->getConflict(0)->getLevel(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Constraints, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(ConstraintBits, ConstraintsAloneAreNotEvaluated)
{
    Registry reg;
    auto* type = reg.attribute<ZdiIntegerAttributeType>("ANTALL", 50);
    type->setConstraint(cmp<ZdiEqual>(integer(1)));
    ZdiFeatureType* ft = reg.feature("Ting", 100, {type});
    ZsGeodataValidation validation;
    validation.setTypeRegistry(reg.composed.get());
    auto f = feature(ft, 9, {new ZdiIntegerAttribute("", type, 2)});
    ZdiConflictSet* c = nullptr;
    EXPECT_TRUE(validation.validate(f.get(), c, AttributeConstraints));
    EXPECT_EQ(c->numConflicts(), 0);
    EXPECT_FALSE(validation.validate(f.get(), c, AttributeConstraints | Dates));
    EXPECT_EQ(numbers(c), std::vector<int>{432});
    delete c;
}

} // namespace
