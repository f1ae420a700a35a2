/*
 * Implements the descriptions of primitive attribute types: the full constructors hand the texts,
 * read-only flag, multiplicity and constraint up to the base. Assignment and equality climb the
 * same class chain, each level calling its direct base by name, so a member added to a level must
 * be handled in that level's operator= and equal. Among the attribute types, only the real type
 * (number of decimals) and the code-list type (its codes) add something of their own there. Both
 * treat a missing setting as inherited: reads then follow getDefaultAttributeType to a type that
 * has one, while the code-list editing functions touch the object's own list alone.
 */
#include "ZdiPrimitiveAttributeType.h"

#include "ZdiConstraintNode.h"

// ZdiBasicStringAttributeType

ZdiBasicStringAttributeType::ZdiBasicStringAttributeType() = default;

// The texts are taken by value and moved on, so the parameters must not be read after the
// initialiser list. The multiplicity bounds and the constraint pointer are passed on unchecked at
// this level.
ZdiBasicStringAttributeType::ZdiBasicStringAttributeType(std::string name, std::string ZOZOname,
                                                         std::string description, bool readOnly,
                                                         std::int32_t multiplicityMin,
                                                         std::int32_t multiplicityMax,
                                                         ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiBasicStringAttributeType::~ZdiBasicStringAttributeType() = default;

ZdiBasicStringAttributeType&
ZdiBasicStringAttributeType::operator=(const ZdiBasicStringAttributeType& other)
{
    // The qualified name matters: a plain *this = other would select this very operator again and
    // never end.
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

// isCompatible can reject the pair before anything else is looked at; an object compared with
// itself then needs no further work, and the remaining comparison is left to the primitive level.
bool ZdiBasicStringAttributeType::equal(const ZdiBasicStringAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Qualified so that the base's comparison runs for the same pair; a plain equal(other) would
    // pick this overload again and recurse without end.
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiNumberAttributeType

ZdiNumberAttributeType::ZdiNumberAttributeType() = default;

// Common level of the integer, 64-bit integer and real types, whose constructors pass their
// arguments here. The bool and char types bypass it and go straight to the primitive level.
ZdiNumberAttributeType::ZdiNumberAttributeType(std::string name, std::string ZOZOname,
                                               std::string description, bool readOnly,
                                               std::int32_t multiplicityMin,
                                               std::int32_t multiplicityMax,
                                               ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiNumberAttributeType::~ZdiNumberAttributeType() = default;

// The three numeric types reach this from their own operator=. A member added at this level has to
// be copied here, or copies of all three would lose it, since their copy constructors rely on
// assignment too.
ZdiNumberAttributeType& ZdiNumberAttributeType::operator=(const ZdiNumberAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

// For an integer type the same pair arrives here after ZdiIntegerAttributeType::equal, so
// isCompatible is asked again. The test has to stay, because the function can also be called
// directly with two number types.
bool ZdiNumberAttributeType::equal(const ZdiNumberAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiStringAttributeType

ZdiStringAttributeType::ZdiStringAttributeType() = default;

// Passes through the basic-string level, which it shares with ZdiWStringAttributeType. The
// localized and code-list types build on this class in turn.
ZdiStringAttributeType::ZdiStringAttributeType(std::string name, std::string ZOZOname,
                                               std::string description, bool readOnly,
                                               std::int32_t multiplicityMin,
                                               std::int32_t multiplicityMax,
                                               ZdiConstraintNode* constraint)
    : ZdiBasicStringAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                  readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

// Builds a default object and then assigns to it. The base classes are default-constructed, not
// copied, so the copy holds what the operator= chain transfers, and a member forgotten there keeps
// its default in each copy. As the delegated constructor has already finished, the destructor runs
// if the assignment throws.
ZdiStringAttributeType::ZdiStringAttributeType(const ZdiStringAttributeType& other)
    : ZdiStringAttributeType()
{
    *this = other;
}

ZdiStringAttributeType::~ZdiStringAttributeType() = default;

// Also does the string part when a localized or code-list type is assigned; their operators call
// it by name.
ZdiStringAttributeType& ZdiStringAttributeType::operator=(const ZdiStringAttributeType& other)
{
    ZdiBasicStringAttributeType::operator=(other);
    return *this;
}

// Compares the string part alone. The codes that a code-list type adds are compared in
// ZdiCodeListAttributeType::equal, which calls this function first.
bool ZdiStringAttributeType::equal(const ZdiStringAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiBasicStringAttributeType::equal(other);
}

// ZdiLocalizedStringAttributeType

ZdiLocalizedStringAttributeType::ZdiLocalizedStringAttributeType() = default;

// No locale is among the arguments: it is given with each value, in ZdiLocalizedStringAttribute,
// and is not part of the type.
ZdiLocalizedStringAttributeType::ZdiLocalizedStringAttributeType(
    std::string name, std::string ZOZOname, std::string description, bool readOnly,
    std::int32_t multiplicityMin, std::int32_t multiplicityMax, ZdiConstraintNode* constraint)
    : ZdiStringAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint)
{
}

// Delegates to its own default constructor, not to the copy constructor of ZdiStringAttributeType;
// otherwise the string part would be assigned twice, once there and once by the operator= chain
// started here.
ZdiLocalizedStringAttributeType::ZdiLocalizedStringAttributeType(
    const ZdiLocalizedStringAttributeType& other)
    : ZdiLocalizedStringAttributeType()
{
    *this = other;
}

ZdiLocalizedStringAttributeType::~ZdiLocalizedStringAttributeType() = default;

ZdiLocalizedStringAttributeType&
ZdiLocalizedStringAttributeType::operator=(const ZdiLocalizedStringAttributeType& other)
{
    // Names the direct base. Going to ZdiBasicStringAttributeType instead would skip whatever the
    // string level copies.
    ZdiStringAttributeType::operator=(other);
    return *this;
}

// Locales play no part here; two localized types are told apart by the same properties as two
// plain string types.
bool ZdiLocalizedStringAttributeType::equal(const ZdiLocalizedStringAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiStringAttributeType::equal(other);
}

// ZdiWStringAttributeType

ZdiWStringAttributeType::ZdiWStringAttributeType() = default;

// A sibling of ZdiStringAttributeType, not derived from it: the arguments go straight to the
// basic-string level, so a change to the string type does not reach this one.
ZdiWStringAttributeType::ZdiWStringAttributeType(std::string name, std::string ZOZOname,
                                                 std::string description, bool readOnly,
                                                 std::int32_t multiplicityMin,
                                                 std::int32_t multiplicityMax,
                                                 ZdiConstraintNode* constraint)
    : ZdiBasicStringAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                  readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiWStringAttributeType::ZdiWStringAttributeType(const ZdiWStringAttributeType& other)
    : ZdiWStringAttributeType()
{
    *this = other;
}

ZdiWStringAttributeType::~ZdiWStringAttributeType() = default;

ZdiWStringAttributeType& ZdiWStringAttributeType::operator=(const ZdiWStringAttributeType& other)
{
    ZdiBasicStringAttributeType::operator=(other);
    return *this;
}

// Continues at the basic-string level, so a comparison added to ZdiStringAttributeType::equal has
// to be added here as well if it is meant for both kinds of text.
bool ZdiWStringAttributeType::equal(const ZdiWStringAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiBasicStringAttributeType::equal(other);
}

// ZdiIntegerAttributeType

ZdiIntegerAttributeType::ZdiIntegerAttributeType() = default;

// Takes the same seven arguments as the 64-bit type. The width is not an argument; it is expressed
// by the choice of class.
ZdiIntegerAttributeType::ZdiIntegerAttributeType(std::string name, std::string ZOZOname,
                                                 std::string description, bool readOnly,
                                                 std::int32_t multiplicityMin,
                                                 std::int32_t multiplicityMax,
                                                 ZdiConstraintNode* constraint)
    : ZdiNumberAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint)
{
}

ZdiIntegerAttributeType::ZdiIntegerAttributeType(const ZdiIntegerAttributeType& other)
    : ZdiIntegerAttributeType()
{
    *this = other;
}

ZdiIntegerAttributeType::~ZdiIntegerAttributeType() = default;

ZdiIntegerAttributeType& ZdiIntegerAttributeType::operator=(const ZdiIntegerAttributeType& other)
{
    ZdiNumberAttributeType::operator=(other);
    return *this;
}

// Accepts integer types and classes derived from them. A 64-bit integer type derives separately
// from ZdiNumberAttributeType and does not convert to this parameter.
bool ZdiIntegerAttributeType::equal(const ZdiIntegerAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiNumberAttributeType::equal(other);
}

// ZdiInteger64AttributeType

ZdiInteger64AttributeType::ZdiInteger64AttributeType() = default;

ZdiInteger64AttributeType::ZdiInteger64AttributeType(std::string name, std::string ZOZOname,
                                                     std::string description, bool readOnly,
                                                     std::int32_t multiplicityMin,
                                                     std::int32_t multiplicityMax,
                                                     ZdiConstraintNode* constraint)
    : ZdiNumberAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint)
{
}

ZdiInteger64AttributeType::ZdiInteger64AttributeType(const ZdiInteger64AttributeType& other)
    : ZdiInteger64AttributeType()
{
    *this = other;
}

ZdiInteger64AttributeType::~ZdiInteger64AttributeType() = default;

// Does not pass through the 32-bit type: a change to ZdiIntegerAttributeType::operator= must be
// repeated here if it is meant for both widths.
ZdiInteger64AttributeType&
ZdiInteger64AttributeType::operator=(const ZdiInteger64AttributeType& other)
{
    ZdiNumberAttributeType::operator=(other);
    return *this;
}

bool ZdiInteger64AttributeType::equal(const ZdiInteger64AttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiNumberAttributeType::equal(other);
}

// ZdiBoolAttributeType

ZdiBoolAttributeType::ZdiBoolAttributeType() = default;

// Truth values are not numbers in this hierarchy, so nothing added to ZdiNumberAttributeType
// applies to them.
ZdiBoolAttributeType::ZdiBoolAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiBoolAttributeType::ZdiBoolAttributeType(const ZdiBoolAttributeType& other)
    : ZdiBoolAttributeType()
{
    *this = other;
}

ZdiBoolAttributeType::~ZdiBoolAttributeType() = default;

ZdiBoolAttributeType& ZdiBoolAttributeType::operator=(const ZdiBoolAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

// Compares the descriptions of two types; the truth values themselves are compared in
// ZdiBoolAttribute::equal.
bool ZdiBoolAttributeType::equal(const ZdiBoolAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiCharAttributeType

ZdiCharAttributeType::ZdiCharAttributeType() = default;

// Not a string type of length one: it derives directly from the primitive level and shares nothing
// with ZdiBasicStringAttributeType beyond that level.
ZdiCharAttributeType::ZdiCharAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiCharAttributeType::ZdiCharAttributeType(const ZdiCharAttributeType& other)
    : ZdiCharAttributeType()
{
    *this = other;
}

ZdiCharAttributeType::~ZdiCharAttributeType() = default;

ZdiCharAttributeType& ZdiCharAttributeType::operator=(const ZdiCharAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

bool ZdiCharAttributeType::equal(const ZdiCharAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiDateAttributeType

ZdiDateAttributeType::ZdiDateAttributeType() = default;

// Receives no date and checks none. That 29 February 2024 is the number 20240229 concerns
// ZdiDateAttribute, not its type.
ZdiDateAttributeType::ZdiDateAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiDateAttributeType::ZdiDateAttributeType(const ZdiDateAttributeType& other)
    : ZdiDateAttributeType()
{
    *this = other;
}

ZdiDateAttributeType::~ZdiDateAttributeType() = default;

ZdiDateAttributeType& ZdiDateAttributeType::operator=(const ZdiDateAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

bool ZdiDateAttributeType::equal(const ZdiDateAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiTimeAttributeType

ZdiTimeAttributeType::ZdiTimeAttributeType() = default;

// Independent of the date type; a setting wanted for both has to go into each of them or into
// their common primitive base.
ZdiTimeAttributeType::ZdiTimeAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiTimeAttributeType::ZdiTimeAttributeType(const ZdiTimeAttributeType& other)
    : ZdiTimeAttributeType()
{
    *this = other;
}

ZdiTimeAttributeType::~ZdiTimeAttributeType() = default;

ZdiTimeAttributeType& ZdiTimeAttributeType::operator=(const ZdiTimeAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

bool ZdiTimeAttributeType::equal(const ZdiTimeAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiDateTimeAttributeType

ZdiDateTimeAttributeType::ZdiDateTimeAttributeType() = default;

// Does not combine the date type and the time type but stands beside them, so changes to either
// are not inherited here.
ZdiDateTimeAttributeType::ZdiDateTimeAttributeType(std::string name, std::string ZOZOname,
                                                   std::string description, bool readOnly,
                                                   std::int32_t multiplicityMin,
                                                   std::int32_t multiplicityMax,
                                                   ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiDateTimeAttributeType::ZdiDateTimeAttributeType(const ZdiDateTimeAttributeType& other)
    : ZdiDateTimeAttributeType()
{
    *this = other;
}

ZdiDateTimeAttributeType::~ZdiDateTimeAttributeType() = default;

ZdiDateTimeAttributeType& ZdiDateTimeAttributeType::operator=(const ZdiDateTimeAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

bool ZdiDateTimeAttributeType::equal(const ZdiDateTimeAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiBlobAttributeType

ZdiBlobAttributeType::ZdiBlobAttributeType() = default;

// No size is among the arguments: the length of the data belongs to each ZdiBlobAttribute.
ZdiBlobAttributeType::ZdiBlobAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiPrimitiveAttributeType(std::move(name), std::move(ZOZOname), std::move(description),
                                readOnly, multiplicityMin, multiplicityMax, constraint)
{
}

ZdiBlobAttributeType::ZdiBlobAttributeType(const ZdiBlobAttributeType& other)
    : ZdiBlobAttributeType()
{
    *this = other;
}

ZdiBlobAttributeType::~ZdiBlobAttributeType() = default;

ZdiBlobAttributeType& ZdiBlobAttributeType::operator=(const ZdiBlobAttributeType& other)
{
    ZdiPrimitiveAttributeType::operator=(other);
    return *this;
}

// Reads no binary data, so the cost does not grow with the size of the blobs that use the type.
bool ZdiBlobAttributeType::equal(const ZdiBlobAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttributeType::equal(other);
}

// ZdiRealAttributeType

ZdiRealAttributeType::ZdiRealAttributeType() = default;

// Leaves numDecimals_ out of the initialiser list; the overload below, with one more argument,
// sets it directly.
ZdiRealAttributeType::ZdiRealAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint)
    : ZdiNumberAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint)
{
}

// numDecimals is stored as given, without a range test. The value -1 counts as not set and makes
// getNumDecimals look to the default attribute type, whereas 0 is a setting of its own and ends
// that search.
ZdiRealAttributeType::ZdiRealAttributeType(std::string name, std::string ZOZOname,
                                           std::string description, bool readOnly,
                                           std::int32_t multiplicityMin,
                                           std::int32_t multiplicityMax,
                                           ZdiConstraintNode* constraint, std::int32_t numDecimals)
    : ZdiNumberAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint),
      numDecimals_(numDecimals)
{
}

ZdiRealAttributeType::ZdiRealAttributeType(const ZdiRealAttributeType& other)
    : ZdiRealAttributeType()
{
    *this = other;
}

ZdiRealAttributeType::~ZdiRealAttributeType() = default;

// Passes on the number as other presents it, be it its own or inherited. If other holds -1 and its
// default type holds 3, setNumDecimals receives 3 and not -1; if no type in the chain has a
// number, it receives -1.
ZdiRealAttributeType& ZdiRealAttributeType::operator=(const ZdiRealAttributeType& other)
{
    // More than a shortcut: without it, assigning a type to itself would hand an inherited number
    // to its own setNumDecimals, as if the number had been set on this type.
    if (this == &other)
        return *this;
    ZdiNumberAttributeType::operator=(other);
    setNumDecimals(other.getNumDecimals());
    return *this;
}

// The decimals are compared after fallback: a type holding 2 and a type holding -1 whose default
// holds 2 agree in the last test, and so do two types for which no number is found.
bool ZdiRealAttributeType::equal(const ZdiRealAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNumberAttributeType::equal(other))
        return false;
    // Both sides as the fallback presents them, so that the test is symmetric.
    return getNumDecimals() == other.getNumDecimals();
}

// Searches from this type along its default attribute types for one whose number is set, and
// returns -1 if there is none. With -1 here, -1 in the default and 2 in that one's default, the
// result is 2; with 0 here, it is 0.
std::int32_t ZdiRealAttributeType::getNumDecimals() const
{
    const ZdiRealAttributeType* found = zsFindInChain(
        this,
        [](const ZdiRealAttributeType* type) {
            // The cast gives null both for a missing default and for a default of another class,
            // so the walk continues through real types only, the ones that have a numDecimals_ to
            // read.
            return dynamic_cast<const ZdiRealAttributeType*>(type->getDefaultAttributeType());
        },
        [](const ZdiRealAttributeType* type) { return type->numDecimals_ != -1; });
    return found != nullptr ? found->numDecimals_ : -1;
}

// ZdiCodeListAttributeType

ZdiCodeListAttributeType::ZdiCodeListAttributeType() = default;

// Takes no codes; they come in afterwards through addCodeType or code_type_push. Until then the
// reading functions present the codes of a default type, if one has any.
ZdiCodeListAttributeType::ZdiCodeListAttributeType(std::string name, std::string ZOZOname,
                                                   std::string description, bool readOnly,
                                                   std::int32_t multiplicityMin,
                                                   std::int32_t multiplicityMax,
                                                   ZdiConstraintNode* constraint)
    : ZdiStringAttributeType(std::move(name), std::move(ZOZOname), std::move(description), readOnly,
                             multiplicityMin, multiplicityMax, constraint)
{
}

ZdiCodeListAttributeType::ZdiCodeListAttributeType(const ZdiCodeListAttributeType& other)
    : ZdiCodeListAttributeType()
{
    *this = other;
}

ZdiCodeListAttributeType::~ZdiCodeListAttributeType() = default;

// Takes other's own list, not the one codeSource would find for it. If other merely inherits its
// codes, the list assigned here is empty, unlike ZdiRealAttributeType::operator=, which passes on
// the inherited number.
ZdiCodeListAttributeType& ZdiCodeListAttributeType::operator=(const ZdiCodeListAttributeType& other)
{
    // Keeps codeTypes_.assign from being given its own list as the source.
    if (this == &other)
        return *this;
    ZdiStringAttributeType::operator=(other);
    // Code types are concrete, so a clone is a copy-constructed one: fresh identity,
    // same texts.
    codeTypes_.assign(other.codeTypes_);
    return *this;
}

bool ZdiCodeListAttributeType::equal(const ZdiCodeListAttributeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiStringAttributeType::equal(other))
        return false;
    // The counts include inherited codes, so a type with its own codes X and Y can match one that
    // inherits equal codes X and Y. A source holds at least one code, so once the counts agree,
    // the two sources below are either both null or both present.
    if (numCodeTypes() != other.numCodeTypes())
        return false;
    const ZdiCodeListAttributeType* mine = codeSource();
    const ZdiCodeListAttributeType* theirs = other.codeSource();
    if (mine == nullptr || theirs == nullptr)
        return mine == nullptr && theirs == nullptr; // both present no codes
    // The comparison function makes codes match by content. Comparing pointers would fail for a
    // copied type, whose list holds clones.
    return mine->codeTypes_.matches(
        theirs->codeTypes_, [](const ZdiCodeType& a, const ZdiCodeType& b) { return a.equal(b); });
}

// Finds the type whose codes this one presents: itself if it has at least one, otherwise one along
// its default types, or null if none has codes. Lists are not merged: a single code of its own
// hides all the inherited ones.
const ZdiCodeListAttributeType* ZdiCodeListAttributeType::codeSource() const
{
    return zsFindInChain(
        this,
        [](const ZdiCodeListAttributeType* type) {
            // A default that is, for instance, a plain string type gives null here and ends the
            // walk, even if a code-list type stands behind it.
            return dynamic_cast<const ZdiCodeListAttributeType*>(type->getDefaultAttributeType());
        },
        [](const ZdiCodeListAttributeType* type) { return type->codeTypes_.size() > 0; });
}

// Adds to this type's own list. If it had none and presented three inherited codes, numCodeTypes
// reports 1 after a successful add, not 4, because the own list now takes precedence.
int ZdiCodeListAttributeType::addCodeType(ZdiCodeType* codeType)
{
    return codeTypes_.add(codeType);
}

// The index counts in the own list. While the codes presented are inherited, that list is empty,
// so an index that suits getCodeType has no entry here.
int ZdiCodeListAttributeType::setCodeType(std::uint32_t index, ZdiCodeType* codeType)
{
    return codeTypes_.set(index, codeType);
}

// Works on the own list. Removing its last code brings the inherited ones back into view: with one
// own code and three in the default type, numCodeTypes goes from 1 to 3.
void ZdiCodeListAttributeType::removeCodeType(std::uint32_t index)
{
    codeTypes_.remove(index);
}

// Leaves the type without codes of its own, which is not the same as presenting none: the default
// type's codes show again. Inherited codes cannot be hidden by emptying this list.
void ZdiCodeListAttributeType::clearCodeTypes()
{
    codeTypes_.clear();
}

// Null if no type in the chain has codes. The code returned may belong to a default type; changing
// it through the pointer then changes what each type falling back on that list presents.
ZdiCodeType* ZdiCodeListAttributeType::getCodeType(std::uint32_t index) const
{
    const ZdiCodeListAttributeType* source = codeSource();
    return source != nullptr ? source->codeTypes_.get(index) : nullptr;
}

// Gives the limit for getCodeType's index. Both functions look up the source anew on each call, so
// a count taken before codes were added or removed may no longer fit.
int ZdiCodeListAttributeType::numCodeTypes() const
{
    const ZdiCodeListAttributeType* source = codeSource();
    return source != nullptr ? source->codeTypes_.size() : 0;
}

// Can be false while numCodeTypes is positive, namely when the codes are inherited. It tells
// whether an index used with getCodeType refers to the same list that setCodeType and
// removeCodeType change.
bool ZdiCodeListAttributeType::hasPrivateCodeTypes() const
{
    return codeTypes_.size() > 0;
}

// Appends to the own list as addCodeType does, but through push and without a result to test. It
// too hides inherited codes from then on.
void ZdiCodeListAttributeType::code_type_push(ZdiCodeType* codeType)
{
    codeTypes_.push(codeType);
}

// The position must come from this type's own list, such as one obtained through code_types(); an
// iterator into a default type's list does not belong to codeTypes_.
ZdiCodeListAttributeType::CodeTypes::iterator
ZdiCodeListAttributeType::code_type_erase(CodeTypes::iterator position)
{
    return codeTypes_.erase(position);
}

// Gives the own list without fallback, so it can be empty while getCodeType still delivers
// inherited codes. Changes made through the reference act on the container directly, without
// passing through add, set or remove.
ZdiCodeListAttributeType::CodeTypes::Items& ZdiCodeListAttributeType::code_types()
{
    return codeTypes_.items();
}

const ZdiCodeListAttributeType::CodeTypes::Items& ZdiCodeListAttributeType::code_types() const
{
    return codeTypes_.items();
}

// Empties the item container itself, whereas clearCodeTypes goes through codeTypes_.clear().
// Afterwards inherited codes show again here too.
void ZdiCodeListAttributeType::code_types_clear()
{
    codeTypes_.items().clear();
}

// ZdiCodeType

ZdiCodeType::ZdiCodeType() = default;

// Stores the three texts as given; empty ones are accepted, and nothing compares the code with
// others already in a list.
ZdiCodeType::ZdiCodeType(std::string name, std::string definition, std::string value)
    : name_(std::move(name)), definition_(std::move(definition)), value_(std::move(value))
{
}

// Starts from a default object, so what is carried over from the persistent base is decided by
// ZdiPersistentObject::operator= and not by a base copy constructor.
ZdiCodeType::ZdiCodeType(const ZdiCodeType& other) : ZdiCodeType()
{
    *this = other;
}

ZdiCodeType::~ZdiCodeType() = default;

ZdiCodeType& ZdiCodeType::operator=(const ZdiCodeType& other)
{
    if (this == &other)
        return *this;
    ZdiPersistentObject::operator=(other);
    setName(other.getName());
    setDefinition(other.getDefinition());
    setValue(other.getValue());
    return *this;
}

// All three texts count, compared exactly: codes with the same name and value but differently
// worded definitions are unequal, and so are the values "A1" and "a1". One such difference also
// makes two code-list types unequal.
bool ZdiCodeType::equal(const ZdiCodeType& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Not the identity: code types compare by content.
    return name_ == other.name_ && definition_ == other.definition_ && value_ == other.value_;
}
