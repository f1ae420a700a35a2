/*
 * Implements the coordinate classes, the KP code and the attribute holder that the two attributed
 * position kinds share. Each class handles the data it declares and calls its base for the rest,
 * so assignment and comparison walk up the hierarchy one level at a time. The concrete classes
 * copy by building an empty object and assigning to it. The attributed kinds keep their attributes
 * and KP in a ZdiPositionAttributes member, which clones them on assignment, and a macro generates
 * the methods that forward to it.
 */
#include "ZdiPosition.h"

#include <memory>

#include "ZdiAttribute.h"

// ZdiPosition

ZdiPosition::ZdiPosition() = default;

ZdiPosition::ZdiPosition(double x, double y) : x_(x), y_(y) {}

// Protected in the class, so a ZdiPosition cannot be copied on its own through a base reference,
// which would lose z or the attributes.
ZdiPosition::ZdiPosition(const ZdiPosition& other) = default;

ZdiPosition::~ZdiPosition() = default;

ZdiPosition& ZdiPosition::operator=(const ZdiPosition& other)
{
    if (this == &other)
        return *this;
    // The base part goes first, then the fields of this level. Derived operators call this one in
    // the same way, so a new field here has to be added to this list to reach the copies of all
    // position kinds.
    ZdiShape::operator=(other);
    x_ = other.x_;
    y_ = other.y_;
    return *this;
}

// The derived classes declare equal with their own parameter type, which makes those overloads and
// not overrides of this one. The static types at the call decide how much is compared.
bool ZdiPosition::equal(const ZdiPosition& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiShape::equal(other))
        return false;
    // Both coordinates go through zdiRealEqual, the same function used for z, so that all axes
    // follow one rule. A plain == here would treat x and y differently from the height.
    return zdiRealEqual(x_, other.x_) && zdiRealEqual(y_, other.y_);
}

// The null test for the box sits here, at the end of the chain: the point classes pass the pointer
// on unchecked, so a null box ends up as a call with no effect.
void ZdiPosition::computeBbox(ZdiRectangle* box)
{
    if (box != nullptr)
        box->expand(this);
}

// ZdiPosition2D

ZdiPosition2D::ZdiPosition2D() = default;

ZdiPosition2D::ZdiPosition2D(double x, double y) : ZdiPosition(x, y) {}

// Delegates to the default constructor and assigns, so x and y arrive through
// ZdiPosition::operator= and not through the base's copy constructor.
ZdiPosition2D::ZdiPosition2D(const ZdiPosition2D& other) : ZdiPosition2D()
{
    *this = other;
}

ZdiPosition2D::~ZdiPosition2D() = default;

// This level has no field of its own and needs no self check, since ZdiPosition::operator= already
// returns early for the same object.
ZdiPosition2D& ZdiPosition2D::operator=(const ZdiPosition2D& other)
{
    ZdiPosition::operator=(other);
    return *this;
}

// Adds no comparison of its own. The overload gives code that holds ZdiPosition2D references a
// version for that type, and the derived attributed kind calls it as its base step.
bool ZdiPosition2D::equal(const ZdiPosition2D& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPosition::equal(other);
}

// ZdiPosition3D

ZdiPosition3D::ZdiPosition3D() = default;

ZdiPosition3D::ZdiPosition3D(double x, double y, double z) : ZdiPosition(x, y), z_(z) {}

ZdiPosition3D::ZdiPosition3D(const ZdiPosition3D& other) : ZdiPosition3D()
{
    *this = other;
}

ZdiPosition3D::~ZdiPosition3D() = default;

ZdiPosition3D& ZdiPosition3D::operator=(const ZdiPosition3D& other)
{
    if (this == &other)
        return *this;
    // Copies x and y. The height is not known to ZdiPosition and has to follow separately.
    ZdiPosition::operator=(other);
    z_ = other.z_;
    return *this;
}

// Two positions (1, 2, 3) and (1, 2, 9) pass the ZdiPosition step and differ at the last line.
// Called through ZdiPosition references, the same pair would count as equal.
bool ZdiPosition3D::equal(const ZdiPosition3D& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPosition::equal(other))
        return false;
    return zdiRealEqual(z_, other.z_);
}

// ZdiKP

ZdiKP::ZdiKP() = default;

ZdiKP::ZdiKP(int code) : code_(code) {}

ZdiKP::ZdiKP(const ZdiKP& other) : ZdiKP()
{
    *this = other;
}

ZdiKP::~ZdiKP() = default;

// ZdiKP derives from ZdiBase and not from ZdiPosition, so its base step involves no coordinates,
// just what ZdiBase itself assigns.
ZdiKP& ZdiKP::operator=(const ZdiKP& other)
{
    if (this == &other)
        return *this;
    ZdiBase::operator=(other);
    code_ = other.code_;
    return *this;
}

bool ZdiKP::equal(const ZdiKP& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiBase::equal(other))
        return false;
    // The code is an int, so it is compared exactly and not with zdiRealEqual.
    return code_ == other.code_;
}

// ZdiPositionAttributes

ZdiPositionAttributes::ZdiPositionAttributes() = default;

ZdiPositionAttributes::~ZdiPositionAttributes()
{
    // The explicit calls fix the order. Left to the compiler, members are destroyed in reverse
    // order of declaration, and the KP would be deleted before the attributes.
    attributes.clear();
    kp.set(nullptr);
}

void ZdiPositionAttributes::assign(const ZdiPositionAttributes& source)
{
    // Returns before the list and the KP are replaced, as source and target would otherwise be the
    // same objects while they are being cloned.
    if (&source == this)
        return;
    attributes.assign(source.attributes);
    // A source without a KP leaves this object without one as well, so a KP held earlier does not
    // survive the assignment.
    kp.assign(source.kp);
}

bool ZdiPositionAttributes::equal(const ZdiPositionAttributes& other) const
{
    // The lambda sees ZdiAttribute references and so calls the comparison of that level, which
    // covers class, name and type. Attributes that differ just in their value still match here.
    if (!attributes.matches(other.attributes,
                            [](const ZdiAttribute& a, const ZdiAttribute& b) { return a.equal(b); }))
        return false;
    // Reached after the attributes have matched. Codes 3 and 3 are equal, 3 and 4 are not, and
    // neither is a code 3 against a missing KP.
    return zsEqualPtr(kp.get(), other.kp.get(),
                      [](const ZdiKP& a, const ZdiKP& b) { return a.equal(b); });
}

// The two positions with attributes forward the same family to their ZdiPositionAttributes.
#define ZDI_POSITION_ATTRIBUTE_FAMILY(Class)                                                   \
    int Class::addAttribute(ZdiAttribute* attribute)                                           \
    {                                                                                          \
        return extra_.attributes.add(attribute);                                               \
    }                                                                                          \
    int Class::setAttribute(std::uint32_t index, ZdiAttribute* attribute)                      \
    {                                                                                          \
        return extra_.attributes.set(index, attribute);                                        \
    }                                                                                          \
    ZdiAttribute* Class::getAttribute(std::uint32_t index) const                               \
    {                                                                                          \
        return extra_.attributes.get(index);                                                   \
    }                                                                                          \
    int Class::numAttributes() const                                                           \
    {                                                                                          \
        return extra_.attributes.size();                                                       \
    }                                                                                          \
    void Class::removeAttribute(std::uint32_t index)                                           \
    {                                                                                          \
        extra_.attributes.remove(index);                                                       \
    }                                                                                          \
    void Class::clearAttributes()                                                              \
    {                                                                                          \
        extra_.attributes.clear();                                                             \
    }                                                                                          \
    void Class::attribute_push(ZdiAttribute* attribute)                                        \
    {                                                                                          \
        extra_.attributes.push(attribute);                                                     \
    }                                                                                          \
    Class::Attributes::iterator Class::attribute_erase(Attributes::iterator position)          \
    {                                                                                          \
        return extra_.attributes.erase(position);                                              \
    }                                                                                          \
    Class::Attributes::Items& Class::attributes()                                              \
    {                                                                                          \
        return extra_.attributes.items();                                                      \
    }                                                                                          \
    const Class::Attributes::Items& Class::attributes() const                                  \
    {                                                                                          \
        return extra_.attributes.items();                                                      \
    }                                                                                          \
    void Class::attributes_clear()                                                             \
    {                                                                                          \
        extra_.attributes.items().clear();                                                     \
    }                                                                                          \
    ZdiKP* Class::getKP() const                                                                \
    {                                                                                          \
        return extra_.kp.get();                                                                \
    }                                                                                          \
    void Class::setKP(ZdiKP* kp)                                                               \
    {                                                                                          \
        extra_.kp.set(kp);                                                                     \
    }

// Each expansion defines the whole set of attribute and KP methods for one class and relies on
// that class having a member called extra_. A new forwarding method needs an entry in the macro
// and a declaration in both classes, or one of the expansions will not compile.
ZDI_POSITION_ATTRIBUTE_FAMILY(ZdiPosition2DWAttributes)
ZDI_POSITION_ATTRIBUTE_FAMILY(ZdiPosition3DWAttributes)
#undef ZDI_POSITION_ATTRIBUTE_FAMILY

// ZdiPosition2DWAttributes

ZdiPosition2DWAttributes::ZdiPosition2DWAttributes() = default;

ZdiPosition2DWAttributes::ZdiPosition2DWAttributes(double x, double y, ZdiKP* kp)
    : ZdiPosition2D(x, y)
{
    // Set in the body because ZdiPositionAttributes has just a default constructor and cannot take
    // the KP in the initializer list. From here on the KP belongs to this position.
    extra_.kp.set(kp);
}

// The copy constructor of ZdiPositionAttributes is deleted, since its contents are owned. The copy
// therefore starts with an empty holder that operator= fills with clones.
ZdiPosition2DWAttributes::ZdiPosition2DWAttributes(const ZdiPosition2DWAttributes& other)
    : ZdiPosition2DWAttributes()
{
    *this = other;
}

ZdiPosition2DWAttributes::~ZdiPosition2DWAttributes() = default;

ZdiPosition2DWAttributes&
ZdiPosition2DWAttributes::operator=(const ZdiPosition2DWAttributes& other)
{
    if (this == &other)
        return *this;
    ZdiPosition2D::operator=(other);
    // The clones make the two positions independent: changing the KP code or removing an attribute
    // in one leaves the other as it was.
    extra_.assign(other.extra_);
    return *this;
}

// The coordinates are compared before the attribute lists, so positions in different places are
// told apart without walking the attributes.
bool ZdiPosition2DWAttributes::equal(const ZdiPosition2DWAttributes& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPosition2D::equal(other))
        return false;
    return extra_.equal(other.extra_);
}

// ZdiPosition3DWAttributes

ZdiPosition3DWAttributes::ZdiPosition3DWAttributes() = default;

ZdiPosition3DWAttributes::ZdiPosition3DWAttributes(double x, double y, double z, ZdiKP* kp)
    : ZdiPosition3D(x, y, z)
{
    // Same takeover as in the 2D kind. A null pointer leaves the position without a KP, and getKP
    // then returns null.
    extra_.kp.set(kp);
}

ZdiPosition3DWAttributes::ZdiPosition3DWAttributes(const ZdiPosition3DWAttributes& other)
    : ZdiPosition3DWAttributes()
{
    *this = other;
}

ZdiPosition3DWAttributes::~ZdiPosition3DWAttributes() = default;

ZdiPosition3DWAttributes&
ZdiPosition3DWAttributes::operator=(const ZdiPosition3DWAttributes& other)
{
    if (this == &other)
        return *this;
    // Brings over x, y and z through the two coordinate levels. The attributes and the KP are
    // unknown to ZdiPosition3D and follow from the holder.
    ZdiPosition3D::operator=(other);
    extra_.assign(other.extra_);
    return *this;
}

// The 3D step includes z, so two positions with identical attributes and KP but heights 10 and 12
// are already rejected there.
bool ZdiPosition3DWAttributes::equal(const ZdiPosition3DWAttributes& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPosition3D::equal(other))
        return false;
    return extra_.equal(other.extra_);
}
