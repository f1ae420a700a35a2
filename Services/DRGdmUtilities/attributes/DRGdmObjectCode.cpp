// Cadastral object codes: the fixed-width texts that identify a cadastral unit (GID), an
// address (AID) or a building (BID), composed from the cadastral attributes of a feature.
#include "DRGdmAttribute.h"

#include "DRGdmMessages.h"
#include "DRGdmModel.h"
#include "DRGdmZozoNames.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"

using drgdm::as;
using drgdm::is;

namespace {

// A number field: padded on the left with zeros to the width, longer texts whole.
std::string field(const std::string& text, std::size_t width)
{
    // Text that is too long pushes every later field of the code to the right. Empty text gives a
    // field of zeros: width 4 turns "12" into "0012" and "" into "0000".
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// Pads with blanks on the right and cuts whatever goes beyond 24 characters.
std::string fitTo24(std::string code)
{
    code.resize(24, ' ');
    return code;
}

void missing(ZdiConflictSet* conflicts, const char* text)
{
    drgdm::addPlainConflict(conflicts, text, 0, 0);
}

} // namespace

// The municipality is taken by value because a MATRIKKELKOMMUNE member of the struct replaces what
// the caller passed. False is returned for a null number alone; a number without a municipality
// still returns true and appends an empty code.
bool DRGdmAttribute::appendObjectCodeGID(std::string municipality, ZdiStructAttribute* number,
                                         std::vector<std::string>* codes, ZdiConflictSet* conflicts)
{
    if (number == nullptr)
        return false;
    std::string gnr;
    std::string bnr;
    std::string fnr;
    std::string tnr;
    // The parts are collected first and joined after the loop, so the order of the members does
    // not matter. If a name occurs twice, the later one wins.
    for (int i = 0; i < number->numAttributes(); ++i) {
        ZdiAttribute* member = number->getAttribute(static_cast<std::uint32_t>(i));
        const std::string name = getZOZOName(member);
        const std::string text = valueToString(member);
        if (name == "MATRIKKELKOMMUNE") {
            municipality = text;
            // A conflict is reported for a member that is present but empty; an absent member
            // passes without a message.
            if (text.empty())
                missing(conflicts, "Mangler kommunenr.");
        } else if (name == "GNR") {
            gnr = text;
            // The hex escape ends at the r, which is not a hex digit, so the text carries the
            // single byte 0xE5.
            if (text.empty())
                missing(conflicts, "Mangler g\xE5rdsnummer");
        } else if (name == "BNR") {
            bnr = text;
            if (text.empty())
                missing(conflicts, "Mangler bruksnummer");
        } else if (name == "FNR") {
            fnr = text;
        } else if (name == "TNR") {
            tnr = text;
        }
    }
    // Example: municipality 301, GNR 12 and BNR 34 give "0301", "00012", "0034", "0000" and "000",
    // which makes 20 characters, and then four blanks.
    std::string code;
    if (!municipality.empty()) {
        code = field(municipality, 4) + field(gnr, 5) + field(bnr, 4) + field(fnr, 4) +
               (tnr.empty() ? std::string("000") : field(tnr, 3));
        code = fitTo24(code);
    }
    if (codes != nullptr)
        codes->push_back(code);
    return true;
}

// Codes are appended and the list is not cleared, so the returned front is the first code found
// only if the caller hands in an empty list.
std::string DRGdmAttribute::getObjectCodesOfMatrikkelenhet(ZdiGeoObject* object,
                                                           ZdiConflictSet* conflicts,
                                                           std::vector<std::string>* codes)
{
    std::vector<std::string> local;
    if (codes == nullptr)
        codes = &local;
    ZdiAttribute* unit = findAttributeIn(object, "MATRIKKELENHET", 0);
    // Each struct member of the record counts as a number, whatever its name. The municipality is
    // passed as empty because it has to come from the number's own MATRIKKELKOMMUNE member.
    auto numbersOf = [&](ZdiStructAttribute* record) {
        for (int i = 0; i < record->numAttributes(); ++i) {
            if (auto* number = as<ZdiStructAttribute>(record->getAttribute(static_cast<std::uint32_t>(i))))
                appendObjectCodeGID("", number, codes, conflicts);
        }
    };
    // The attribute may hold one record or a list of them; elements that are not structs are
    // skipped.
    if (auto* list = as<ZdiListAttribute>(unit)) {
        for (int i = 0; i < list->numAttributes(); ++i) {
            if (auto* record = as<ZdiStructAttribute>(list->getAttribute(static_cast<std::uint32_t>(i))))
                numbersOf(record);
        }
    } else if (auto* record = as<ZdiStructAttribute>(unit)) {
        numbersOf(record);
    }
    return codes->empty() ? std::string() : codes->front();
}

// MATRIKKELENHET goes first; KOMM together with GID is read when it is absent or yields no code
// entry at all.
std::string DRGdmAttribute::getObjectCodeGID(ZdiFeature* feature, ZdiConflictSet* conflicts,
                                             std::vector<std::string>* codes)
{
    std::vector<std::string> local;
    if (codes == nullptr)
        codes = &local;
    if (feature == nullptr)
        return {};
    if (findAttributeIn(feature, "MATRIKKELENHET", 0) != nullptr) {
        const std::string text = getObjectCodesOfMatrikkelenhet(feature, conflicts, codes);
        // An empty text with a filled list means that a number was found but had no municipality.
        // That counts as an answer, so KOMM and GID are not tried.
        if (!text.empty() || !codes->empty())
            return text;
    }
    std::string municipality;
    if (ZdiAttribute* komm = findAttributeIn(feature, "KOMM", 0)) {
        municipality = valueToString(komm);
        if (municipality.empty())
            missing(conflicts, "Mangler kommunenummer");
    }
    // One municipality serves all numbers of the list. If it is empty, a number without its own
    // MATRIKKELKOMMUNE appends an empty code.
    if (auto* gid = as<ZdiListAttribute>(getAttribute(feature, "GID", 0))) {
        for (int i = 0; i < gid->numAttributes(); ++i) {
            if (auto* number = as<ZdiStructAttribute>(gid->getAttribute(static_cast<std::uint32_t>(i))))
                appendObjectCodeGID(municipality, number, codes, conflicts);
        }
    }
    return codes->empty() ? std::string() : codes->front();
}

// Absent parts are not reported here but become zeros: an address struct without any of these
// members gives 20 zeros and four blanks.
std::string DRGdmAttribute::getObjectCodeAIDOfMatrikkeladresse(ZdiGeoObject* object)
{
    auto* address = as<ZdiStructAttribute>(findAttributeIn(object, "MATRIKKELADRESSEID", 0));
    if (address == nullptr)
        return {};
    std::string municipality;
    std::string gnr;
    std::string bnr;
    std::string fnr;
    std::string unr;
    for (int i = 0; i < address->numAttributes(); ++i) {
        ZdiAttribute* member = address->getAttribute(static_cast<std::uint32_t>(i));
        const std::string name = getZOZOName(member);
        const std::string text = valueToString(member);
        if (name == "MATRIKKELKOMMUNE")
            municipality = text;
        else if (name == "GNR")
            gnr = text;
        else if (name == "BNR")
            bnr = text;
        else if (name == "FNR")
            fnr = text;
        else if (name == "UNR")
            unr = text;
    }
    return field(municipality, 4) + field(gnr, 5) + field(bnr, 4) + field(fnr, 4) + field(unr, 3) +
           "    ";
}

std::string DRGdmAttribute::getObjectCodeAID(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return {};
    // The presence of MATRIKKELADRESSEID decides the path alone; KOMM and AID are then not read
    // and no conflicts are added.
    if (findAttributeIn(feature, "MATRIKKELADRESSEID", 0) != nullptr)
        return getObjectCodeAIDOfMatrikkeladresse(feature);
    std::string municipality;
    if (ZdiAttribute* komm = findAttributeIn(feature, "KOMM", 0)) {
        municipality = valueToString(komm);
        if (municipality.empty())
            missing(conflicts, "Mangler kommunenummer");
    }
    auto* aid = as<ZdiStructAttribute>(getAttribute(feature, "AID", 0));
    if (aid == nullptr)
        return {};
    std::string street;
    std::string house;
    std::string letter;
    std::string sub;
    for (int i = 0; i < aid->numAttributes(); ++i) {
        ZdiAttribute* member = aid->getAttribute(static_cast<std::uint32_t>(i));
        const std::string name = getZOZOName(member);
        const std::string text = valueToString(member);
        // Both names fill the same five-character street field.
        if (name == "GATE" || name == "GATENR") {
            street = text;
            if (text.empty())
                missing(conflicts, "Mangler gatekode");
        } else if (name == "HUSNR") {
            house = text;
            if (text.empty())
                missing(conflicts, "Mangler husnummer");
        } else if (name == "BOKST") {
            letter = text;
        } else if (name == "UNR") {
            sub = text;
        }
    }
    // Municipality, street and house number are required, while letter and UNR may be missing and
    // become zeros. Example: 301, 1234, 5 and letter B give "0301", "01234", "0005", "000B", "000"
    // and four blanks.
    if (municipality.empty() || street.empty() || house.empty())
        return {};
    return field(municipality, 4) + field(street, 5) + field(house, 4) + field(letter, 4) +
           field(sub, 3) + "    ";
}

std::string DRGdmAttribute::getObjectCodeBID(ZdiFeature* feature, ZdiConflictSet* conflicts)
{
    if (feature == nullptr)
        return {};
    std::string municipality;
    if (ZdiAttribute* komm = findAttributeIn(feature, "KOMM", 0))
        municipality = valueToString(komm);
    // An absent KOMM is reported here as well as an empty one. The code is still built, with
    // "0000" in the municipality field.
    if (municipality.empty())
        missing(conflicts, "Mangler kommunenummer");
    std::string building;
    std::string serial;
    if (ZdiAttribute* bid = getAttribute(feature, "BID", 0)) {
        // A BID that is not a struct leaves the building number empty, and the function then ends
        // further down with an empty text and no conflict.
        if (auto* record = as<ZdiStructAttribute>(bid)) {
            for (int i = 0; i < record->numAttributes(); ++i) {
                ZdiAttribute* member = record->getAttribute(static_cast<std::uint32_t>(i));
                const std::string name = getZOZOName(member);
                if (name == "BYGGNR")
                    building = valueToString(member);
                else if (name == drgdm::names::lopenr)
                    serial = valueToString(member);
            }
            if (building.empty()) {
                missing(conflicts, "Mangler bygningsnummer");
                return {};
            }
        }
    } else {
        // Without a BID the building number and its serial are looked up as separate attributes of
        // the feature.
        ZdiAttribute* number = findAttributeIn(feature, "BYGGNR", 0);
        if (number == nullptr) {
            missing(conflicts, "Mangler bygningsnummer");
            return {};
        }
        building = valueToString(number);
        if (ZdiAttribute* change = findAttributeIn(feature, drgdm::names::bygnEndrLopenr, 0))
            serial = valueToString(change);
    }
    if (building.empty())
        return {};
    // Example: 301, building 12345678 and serial 1 give "0301", "012345678" and "01", then nine
    // blanks. Without a serial the two characters are left out and eleven blanks follow.
    std::string code = field(municipality, 4) + field(building, 9);
    if (!serial.empty())
        code += field(serial, 2);
    return fitTo24(code);
}
