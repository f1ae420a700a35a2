// Attributes built from their types: empty skeletons, or lists of the values that a
// type's constraint allows, hung on a feature or into a list or struct attribute.
#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmText.h"
#include "DRGdmType.h"
#include "string_ex.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"

namespace {

// Whether addAttribute stores the attribute in the owner.
bool takes(ZdiBase* owner, ZdiAttribute* attribute)
{
    // addValues and writeAttribute ask this before they hand over a new attribute: addAttribute
    // drops a refused one without a word, and the new object would then belong to nobody.
    if (attribute == nullptr)
        return false;
    if (drgdm::is<ZdiFeature>(owner) || drgdm::is<ZdiStructAttribute>(owner))
        return true;
    // A list holds plain single values only, so lists and structs are refused as elements.
    if (drgdm::is<ZdiListAttribute>(owner))
        return dynamic_cast<ZdiSingleAttribute*>(attribute) != nullptr &&
               !drgdm::is<ZdiListAttribute>(attribute) && !drgdm::is<ZdiStructAttribute>(attribute);
    return false;
}

} // namespace

// The same test as in takes guards the static_cast below: an attribute for a list has already
// passed the dynamic_cast to ZdiSingleAttribute. A refused attribute stays with the caller.
void DRGdmType::addAttribute(ZdiAttribute* attribute, ZdiBase* owner)
{
    if (!takes(owner, attribute))
        return;
    if (auto* feature = drgdm::as<ZdiFeature>(owner))
        feature->addAttribute(attribute);
    else if (auto* list = drgdm::as<ZdiListAttribute>(owner))
        list->addAttribute(static_cast<ZdiSingleAttribute*>(attribute));
    else if (auto* structure = drgdm::as<ZdiStructAttribute>(owner))
        structure->addAttribute(attribute);
}

// Turns a constraint text into integer attributes. "1,3-5" is cut at the comma into "1" and "3-5",
// and the second field at the hyphen into 3 and 5, so the list holds 1, 3 and 5: a range gives its
// two bounds, not the values between them.
void DRGdmType::addValues(std::string text, ZdiAttributeType* type, ZdiBase* owner)
{
    if (type == nullptr)
        return;
    // With no constraint text the list still gets one element, -99999.
    if (text.empty())
        text = "-99999";
    ZdiBase* target = owner;
    // An owner that is itself a list takes the values directly; otherwise a new list is made and
    // hung on the owner first.
    if (!drgdm::is<ZdiListAttribute>(owner)) {
        auto* list = new ZdiListAttribute(type->getZOZOName(), type);
        // An owner that takes no attributes gets nothing.
        if (!takes(owner, list)) {
            delete list;
            return;
        }
        addAttribute(list, owner);
        target = list;
    }
    string_ex rest(text);
    while (!rest.empty()) {
        string_ex field(rest.cutBefore(","));
        while (!field.empty()) {
            std::string valueText;
            // The whole field is taken at once, since cutting it at its leading hyphen would lose
            // the sign and store 99999.
            if (field == "-99999") {
                valueText = field;
                field.clear();
            } else {
                valueText = field.cutBefore("-");
            }
            const std::int32_t value = DRGdmText::leadingInt(valueText);
            static_cast<ZdiListAttribute*>(target)->addAttribute(
                new ZdiIntegerAttribute(type->getZOZOName(), type, value));
        }
    }
}

// Picks the skeleton by the kind of the type and calls itself for list elements and struct
// members. These inner calls pass withValues as false, so integer, real, char and string members
// add nothing, while a date member still appears with -99999.
void DRGdmType::writeAttribute(ZdiAttributeType* type, ZdiBase* owner, bool withValues)
{
    if (type == nullptr)
        return;
    const std::string name = type->getZOZOName();
    // Hands a new attribute to the owner, or frees it when the owner takes none.
    auto give = [this, owner](ZdiAttribute* attribute) {
        if (!takes(owner, attribute)) {
            delete attribute;
            return false;
        }
        addAttribute(attribute, owner);
        return true;
    };
    switch (type->type_code()) {
    case ZdiListAttributeType::classCode: {
        auto* list = new ZdiListAttribute(name, type);
        // The list is filled only after the owner has taken it, because a refused list is already
        // deleted when give returns.
        if (give(list))
            writeAttribute(static_cast<ZdiListAttributeType*>(type)->getAttributeType(), list, false);
        break;
    }
    case ZdiStructAttributeType::classCode: {
        auto* structure = new ZdiStructAttribute(name, type);
        if (give(structure)) {
            auto* structType = static_cast<ZdiStructAttributeType*>(type);
            for (int i = 0; i < structType->numAttributeTypes(); ++i)
                writeAttribute(structType->getAttributeType(i), structure, false);
        }
        break;
    }
    case ZdiBoolAttributeType::classCode: {
        auto* list = new ZdiListAttribute(name, type);
        list->addAttribute(new ZdiBoolAttribute(name, type, false));
        // Handed over last: give may delete the list, so it must not be touched afterwards.
        give(list);
        break;
    }
    case ZdiDateAttributeType::classCode:
        give(new ZdiDateAttribute(name, type, -99999));
        break;
    case ZdiDateTimeAttributeType::classCode:
        give(new ZdiDateTimeAttribute(name, type, -99999));
        break;
    case ZdiCharAttributeType::classCode:
    case ZdiIntegerAttributeType::classCode:
    case ZdiRealAttributeType::classCode:
    case ZdiStringAttributeType::classCode:
        if (withValues)
            addValues(DRGdmAttribute().getConstraintAsString(type), type, owner);
        break;
    case ZdiCodeListAttributeType::classCode: {
        auto* codeList = static_cast<ZdiCodeListAttributeType*>(type);
        // A constraint narrows the codes, so its text is used instead of the full code list;
        // without withValues nothing is made.
        if (codeList->getConstraint() != nullptr) {
            if (withValues)
                addValues(DRGdmAttribute().getConstraintAsString(type), type, owner);
            break;
        }
        auto* list = new ZdiListAttribute(name, type);
        // Without a constraint each code type gives one element; without withValues the list is
        // handed over empty.
        if (withValues) {
            for (int i = 0; i < codeList->numCodeTypes(); ++i) {
                if (ZdiCodeType* code = codeList->getCodeType(i))
                    list->addAttribute(new ZdiCodeListAttribute(name, type, code->getValue()));
            }
        }
        give(list);
        break;
    }
    default:
        break;
    }
}
