/*
 * Gives an attribute to each selected feature, or to the geodata set itself when that was
 * selected, with the value from the command line. For a bare height attribute it works the value
 * out from each feature's own positions instead. convert parses the text once, loops over the
 * selection, and ends by reporting the number of attributes set.
 */
#include <charconv>

#include "DRGdmAttribute.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmFormat.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "ZdiConflict.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "string_ex.h"

namespace {

// printf's "%g": at most 6 significant digits.
std::string general(double value)
{
    // Six significant digits need at most 13 characters, as in -1.23457e+308, so the buffer has
    // room; to_chars writes no terminator, hence the end pointer below.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

// The height of a feature whose positions all have (nearly) the same one, in fixed
// notation; empty, with a report, otherwise.
std::string derivedHeight(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    const auto [has, range] = DRGdmIterateSpatial::getHeight(feature);
    const auto [greatest, least] = range;
    if (!has) {
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(127), 0, 0, feature->getPersistentID());
        return {};
    }
    // Heights 12.340 and 12.345 differ by 0.005 and give the greater one; 12.30 and 12.35 differ
    // by 0.05, so the range is reported and no value comes back.
    if (greatest - least < 0.01)
        return drgdm::fixed(greatest, 4);
    drgdm::addPlainConflict(conflicts,
                            drgdm::formatMessage(126) + " " + general(greatest) + " - " + general(least), 0, 0,
                            feature->getPersistentID());
    return {};
}

} // namespace

DRGdmConvertAdd::DRGdmConvertAdd(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmConvertAdd::~DRGdmConvertAdd() = default;

void DRGdmConvertAdd::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty())
        return;
    string_ex rest(text_);
    string_ex name(rest.nextWord());
    name.removeLeadingDots();
    rest.trim();
    const std::string given = rest;
    // Only a bare name derives; with a value after it, HØYDE is set like any other attribute. The
    // byte D8 is Ø in Latin-1.
    const bool deriveHeight = name == "H\xD8YDE" && given.empty();

    DRGdmAttribute access;
    int count = 0;
    for (auto* entry : features_->features()) {
        if (auto* feature = drgdm::as<ZdiFeature>(entry)) {
            std::string value = given;
            if (deriveHeight)
                value = derivedHeight(feature, conflicts);
            if (onlyMissing && access.getAttribute(feature, name.c_str(), 0) != nullptr)
                continue;
            // Empty when the line gave no value or the height could not be derived; the feature
            // then stays unchanged and uncounted.
            if (value.empty())
                continue;
            if (access.setAttributeFromText(feature, name.c_str(), value.c_str(), -1, conflicts) != nullptr) {
                ++count;
                recordChanged(feature->getPersistentID());
            }
            continue;
        }
        // The geodata set itself, when the group's query selected it.
        auto* object = dynamic_cast<ZdiGeoObject*>(entry);
        if (object == nullptr)
            continue;
        if (onlyMissing && access.getAttribute(object, name.c_str(), 0) != nullptr)
            continue;
        auto* attribute = new ZdiStringAttribute("", nullptr, given);
        if (access.setAttributeValue(object, nullptr, name.c_str(), attribute, -1, conflicts) != nullptr) {
            ++count;
            recordChanged(object->getPersistentID());
        }
    }
    if (conflicts != nullptr)
        drgdm::addPlainConflict(conflicts, drgdm::formatMessage(128) + DRGdmText::decimal(count), 0);
}
