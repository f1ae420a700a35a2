// Comparison of two composed type registries: the registries' header fields, their
// feature types and groups, and in each pair of feature types of the same name their
// attribute types (in depth), role types and geometry types.
#include "DRGdmTyperegistryCompare.h"

#include <algorithm>
#include <map>
#include <set>

#include "DRGdmAttribute.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DRGdmTypeNesting.h"
#include "ZdiConflict.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

namespace {

// Stores the persistent identifiers of two matched objects, the first registry's on the left. A
// null list means that no pairs are wanted, and a null object on either side gives no pair, so
// callers can pass default types or sub-registries without testing them.
void addPair(DRGdmTyperegistryCompare::IdPairs* idPairs, const ZdiPersistentObject* a, const ZdiPersistentObject* b)
{
    if (idPairs != nullptr && a != nullptr && b != nullptr)
        idPairs->emplace_back(a->getPersistentID(), b->getPersistentID());
}

// std::unique drops only equal neighbours, so the sort has to come first. The order in which the
// objects were matched is lost, and nothing may rely on a position in the list.
void sortPairs(DRGdmTyperegistryCompare::IdPairs* idPairs)
{
    if (idPairs == nullptr)
        return;
    std::sort(idPairs->begin(), idPairs->end());
    idPairs->erase(std::unique(idPairs->begin(), idPairs->end()), idPairs->end());
}

// Gives 0 for a holder that is neither kind, which ends the callers' loops at once. Has to test
// the kinds in the same order as memberAt, since an index below this count goes straight to that
// function.
int numMembers(ZdiBase* holder)
{
    if (auto* owner = dynamic_cast<ZdiSpatialObjectType*>(holder))
        return owner->numAttributeTypes();
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(holder))
        return structure->numAttributeTypes();
    return 0;
}

// Takes an index from 0 to numMembers(holder) - 1. Callers treat a null result as an empty slot
// and step over it.
ZdiAttributeType* memberAt(ZdiBase* holder, int index)
{
    if (auto* owner = dynamic_cast<ZdiSpatialObjectType*>(holder))
        return owner->getAttributeType(index);
    if (auto* structure = drgdm::as<ZdiStructAttributeType>(holder))
        return structure->getAttributeType(index);
    return nullptr;
}

// Lets the comparisons run without a feature type to name; report then puts its text for an empty
// value where the name would stand.
std::string nameOf(const ZdiFeatureType* type)
{
    return type != nullptr ? type->getName() : std::string();
}

} // namespace

// Serves as the ordering of the map in compareRoleTypes, so two role types are the same there just
// when none of the seven properties differs. A property decides only when those before it are
// equal: with equal names and association types, largest multiplicities 1 and 4 put the role with
// 1 first, whatever the rest says.
bool roleTypeLess(const ZdiRoleType* a, const ZdiRoleType* b)
{
    if (a->getName() != b->getName())
        return a->getName() < b->getName();
    if (a->getAssociationType() != b->getAssociationType())
        return a->getAssociationType() < b->getAssociationType();
    if (a->getMultiplicityMax() != b->getMultiplicityMax())
        return a->getMultiplicityMax() < b->getMultiplicityMax();
    if (a->getMultiplicityMin() != b->getMultiplicityMin())
        return a->getMultiplicityMin() < b->getMultiplicityMin();
    if (a->getNavigable() != b->getNavigable())
        return !a->getNavigable();
    if (a->getStereotype() != b->getStereotype())
        return a->getStereotype() < b->getStereotype();
    const ZdiSpatialObjectType* ta = a->getTargetType();
    const ZdiSpatialObjectType* tb = b->getTargetType();
    // A missing target sorts before a present one, and two missing targets count as equal.
    // Answering true for two missing ones would break the strict ordering std::map depends on, and
    // going on would read a null target.
    if (ta == nullptr || tb == nullptr)
        return ta == nullptr && tb != nullptr;
    return ta->getName() < tb->getName();
}

// The ø is the single byte F8, its Latin-1 code, so this label is Latin-1 text and not UTF-8.
DRGdmTyperegistryCompare::DRGdmTyperegistryCompare() : firstLabel("f\xF8" "rste"), secondLabel("andre") {}

DRGdmTyperegistryCompare::~DRGdmTyperegistryCompare() = default;

// Reads comma-separated entries of the form key=value. All bits are turned on first and an entry
// can only turn one off, so an option not named stays on, and a later yes does not undo an earlier
// no. CompareVersion=N clears 64 and leaves 0xFFFFFFBF. The labels are not reset: on a reused
// object they keep their values from an earlier call unless the text gives new ones.
void DRGdmTyperegistryCompare::setOptions(const std::string& text)
{
    static const std::pair<const char*, std::uint32_t> keys[] = {
        {"CompareDescriptions", CompareDescriptions},
        {"CompareZozoName", CompareZozoName},
        {"CompareConstraints", CompareConstraints},
        {"CompareRoleTypes", CompareRoleTypes},
        {"CompareFeatureTypes1", CompareFeatureTypes1},
        {"CompareFeatureTypes2", CompareFeatureTypes2},
        {"CompareVersion", CompareVersion},
        {"CompareMulitplicityMax", CompareMultiplicityMax},
        {"CompareListAttributeTypes", CompareListAttributeTypes},
        {"CompareMatchZozoNameOnly", CompareMatchZozoNameOnly}};
    options = 0xFFFFFFFFu;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string token = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t equals = token.find('=');
        // Entries without an equals sign, or with nothing after it, are passed over, so an entry
        // First= leaves the label as it was. A comma ends the entry in every case, so a label
        // cannot contain one.
        if (equals != std::string::npos && equals + 1 < token.size()) {
            std::string key = token.substr(0, equals);
            // The length 5 gets the closing zero byte into the set; without it the string would
            // end before that byte, and a key followed by a zero would not be trimmed. A key of
            // nothing but these characters becomes empty and matches no name.
            const std::size_t last = key.find_last_not_of(std::string(" \t\r\n\0", 5));
            key.erase(last == std::string::npos ? 0 : last + 1);
            // For an empty key the search gives npos, which std::min turns into 0, the length of
            // the key.
            key.erase(0, std::min(key.size(), key.find_first_not_of(' ')));
            std::string value = token.substr(equals + 1);
            if (DRGdmText::equalNoCaseAscii(key, "First")) {
                // The value is cut at its first zero byte but not trimmed, so a space after the
                // equals sign becomes part of the label. A value that begins with a zero byte
                // gives an empty label, which compareComposedTypeRegistry replaces by the
                // registry's name.
                firstLabel = value.substr(0, value.find('\0'));
            } else if (DRGdmText::equalNoCaseAscii(key, "Second")) {
                secondLabel = value.substr(0, value.find('\0'));
            } else {
                for (const auto& [name, bit] : keys) {
                    if (!DRGdmText::equalNoCaseAscii(key, name))
                        continue;
                    // The first character after the equals sign decides alone: Y, J or T in either
                    // case, or 1, keeps the option on, and anything else turns it off, a space
                    // included. It exists, since empty values were passed over above.
                    if (std::string("YyJj1Tt").find(value[0]) == std::string::npos)
                        options &= ~bit;
                    break;
                }
            }
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

// Builds the text from the message of the id. A value whose placeholder the message lacks is
// dropped, so callers pass an empty string for what does not apply. An id without a text, or a
// missing conflict set, adds nothing.
void DRGdmTyperegistryCompare::report(int id, std::string archive, std::string feature, std::string attribute,
                                      std::string value1, std::string value2, ZdiConflictSet* conflicts)
{
    std::string text = drgdm::formatMessage(id);
    if (text.empty() || conflicts == nullptr)
        return;
    auto replace = [&text](const std::string& placeholder, const std::string& value) {
        // Fills the first occurrence only; a message that used a placeholder twice would keep the
        // second as it stands.
        const std::size_t at = text.find(placeholder);
        if (at != std::string::npos)
            text.replace(at, placeholder.size(), value.empty() ? std::string("<tom verdi>") : value);
    };
    replace("<arkiv>", archive);
    replace("<feature>", feature);
    replace("<attr_navn>", attribute);
    replace("<verdi1>", value1);
    replace("<verdi2>", value2);
    replace("<arkiv1>", firstLabel);
    replace("<arkiv2>", secondLabel);
    drgdm::addPlainConflict(conflicts, text, 20);
}

// Runs a whole comparison: options and labels, header fields, feature types with what hangs on
// them, and last the removal of repeats. Without a conflict set nothing is done. With a registry
// missing, one conflict is added and the options of an earlier call stay in force. idPairs may be
// null when no pairs are wanted.
void DRGdmTyperegistryCompare::compareComposedTypeRegistry(std::string optionText, ZdiComposedTypeRegistry* first,
                                                           ZdiComposedTypeRegistry* second,
                                                           ZdiConflictSet* conflicts, IdPairs* idPairs)
{
    if (conflicts == nullptr)
        return;
    if (first == nullptr || second == nullptr) {
        drgdm::addPlainConflict(conflicts, "Illegal input, ComposedTypeRegistry missing.", 20);
        return;
    }
    setOptions(optionText);
    // Has to follow setOptions, which can leave a label empty, and come before the first report,
    // which puts the labels in its texts.
    if (firstLabel.empty())
        firstLabel = first->getName();
    if (secondLabel.empty())
        secondLabel = second->getName();
    if (idPairs != nullptr) {
        addPair(idPairs, first, second);
        addPair(idPairs, first->getAttributeTypeRegistry(), second->getAttributeTypeRegistry());
        addPair(idPairs, first->getSpatialPropertyTypeRegistry(), second->getSpatialPropertyTypeRegistry());
    }
    if (on(CompareVersion)) {
        if (first->getStandard() != second->getStandard())
            report(104, "", "", "", first->getStandard(), second->getStandard(), conflicts);
        if (first->getVersion() != second->getVersion())
            report(105, "", "", "", first->getVersion(), second->getVersion(), conflicts);
        // The two numbers are compared together and shown as one: 4 and 1 against 4 and 2 gives
        // 4.1 and 4.2. The message is the one used for the version string, so a pair of registries
        // can get two conflicts from it.
        if (first->getMajor() != second->getMajor() || first->getMinor() != second->getMinor())
            report(105, "", "", "",
                   DRGdmText::decimal(first->getMajor()) + "." + DRGdmText::decimal(first->getMinor()),
                   DRGdmText::decimal(second->getMajor()) + "." + DRGdmText::decimal(second->getMinor()), conflicts);
        if (first->getName() != second->getName())
            report(106, "", "", "", first->getName(), second->getName(), conflicts);
    }
    compareFeatureTypeRegistry(first->getFeatureTypeRegistry(), second->getFeatureTypeRegistry(), idPairs, conflicts);

    // Of conflicts with equal texts only the last stays.
    std::set<std::string> later;
    // Going from the end, a removal at i does not move the conflicts still to be visited, and the
    // first one met with a text is the last in the set. The whole set is covered, so conflicts the
    // caller had in it before the comparison are thinned out too.
    for (int i = conflicts->numConflicts() - 1; i >= 0; --i) {
        ZdiConflict* conflict = conflicts->getConflict(i);
        if (conflict == nullptr)
            continue;
        if (!later.insert(conflict->getDescription()).second)
            conflicts->removeConflict(i);
    }
    sortPairs(idPairs);
}

// Matches by name in the way the other comparisons here also follow. The first side goes into a
// map with a flag, and the second is run against it: not found means missing from the first, found
// but flagged means a repeat in the second, and an entry left without a flag is missing from the
// second. The label in a conflict about something missing is that of the registry that lacks it.
void DRGdmTyperegistryCompare::compareFeatureTypeRegistry(ZdiFeatureTypeRegistry* first,
                                                          ZdiFeatureTypeRegistry* second, IdPairs* idPairs,
                                                          ZdiConflictSet* conflicts)
{
    if (first == nullptr || second == nullptr) {
        drgdm::addPlainConflict(conflicts, "Illegal input, FeatureTypeRegistry missing.", 20);
        return;
    }
    // The groups are compared only when pairs are asked for.
    if (idPairs != nullptr) {
        addPair(idPairs, first, second);
        compareFeatureTypeGroups(first->getFeatureTypeGroup(), second->getFeatureTypeGroup(), idPairs, conflicts);
    }
    std::map<std::string, std::pair<ZdiFeatureType*, bool>> byName;
    for (int i = 0; i < first->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = first->getFeatureType(i);
        if (type == nullptr)
            continue;
        // emplace leaves an entry that is already there, so the first of several types with one
        // name is the one compared, and the later ones are only reported.
        if (!byName.emplace(type->getName(), std::make_pair(type, false)).second)
            report(107, firstLabel, type->getName(), "", "", "", conflicts);
    }
    for (int i = 0; i < second->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = second->getFeatureType(i);
        if (type != nullptr) {
            auto it = byName.find(type->getName());
            if (it == byName.end()) {
                if (on(CompareFeatureTypes1))
                    report(108, firstLabel, type->getName(), "", "", "", conflicts);
            } else if (it->second.second) {
                report(107, secondLabel, type->getName(), "", "", "", conflicts);
            } else {
                ZdiFeatureType* match = it->second.first;
                addPair(idPairs, match, type);
                if (on(CompareDescriptions) && match->getDescription() != type->getDescription())
                    report(139, "", type->getName(), "", "", "", conflicts);
                it->second.second = true;
                compareAttributeTypeLists(type, match, type, idPairs, conflicts);
                if (on(CompareRoleTypes))
                    compareRoleTypes(match, type, idPairs, conflicts);
                compareSpatialTypes(match, type, idPairs, conflicts);
            }
        }
        // Feature types that share attribute types add the same pairs again, so the list is cut
        // down at i = 0, 24, 48 and so on instead of growing to the end. Pairs added after the
        // last of these stay unsorted until compareComposedTypeRegistry sorts once more.
        if (idPairs != nullptr && i % 24 == 0)
            sortPairs(idPairs);
    }
    if (on(CompareFeatureTypes2)) {
        for (const auto& [name, entry] : byName) {
            if (!entry.second)
                report(108, secondLabel, name, "", "", "", conflicts);
        }
    }
}

// Pairs two single groups as they are, and matches the direct members of two composed groups by
// name. A missing group, or two of different kinds, gives neither a pair nor a conflict.
void DRGdmTyperegistryCompare::compareFeatureTypeGroups(ZdiFeatureTypeGroup* first, ZdiFeatureTypeGroup* second,
                                                        IdPairs* idPairs, ZdiConflictSet* conflicts)
{
    if (first == nullptr || second == nullptr || first->type_code() != second->type_code())
        return;
    if (drgdm::is<ZdiSingleFeatureTypeGroup>(first)) {
        addPair(idPairs, first, second);
        return;
    }
    auto* g1 = drgdm::as<ZdiComposedFeatureTypeGroup>(first);
    auto* g2 = drgdm::as<ZdiComposedFeatureTypeGroup>(second);
    if (g1 == nullptr || g2 == nullptr)
        return;
    std::map<std::string, std::pair<ZdiFeatureTypeGroup*, bool>> byName;
    for (int i = 0; i < g1->numFeatureTypeGroups(); ++i) {
        ZdiFeatureTypeGroup* group = g1->getFeatureTypeGroup(i);
        if (group != nullptr && !byName.emplace(group->getName(), std::make_pair(group, false)).second)
            report(141, firstLabel, "", "", group->getName(), "", conflicts);
    }
    for (int i = 0; i < g2->numFeatureTypeGroups(); ++i) {
        ZdiFeatureTypeGroup* group = g2->getFeatureTypeGroup(i);
        if (group == nullptr)
            continue;
        auto it = byName.find(group->getName());
        if (it == byName.end()) {
            report(142, firstLabel, "", "", group->getName(), "", conflicts);
        } else if (it->second.second) {
            report(141, secondLabel, "", "", group->getName(), "", conflicts);
        } else {
            addPair(idPairs, it->second.first, group);
            it->second.second = true;
        }
    }
    for (const auto& [name, entry] : byName) {
        if (!entry.second)
            report(142, secondLabel, "", "", name, "", conflicts);
    }
}

void DRGdmTyperegistryCompare::compareAttributeTypeLists(ZdiFeatureType* owner, ZdiBase* first, ZdiBase* second,
                                                         IdPairs* idPairs, ZdiConflictSet* conflicts)
{
    if (first == nullptr || second == nullptr) {
        drgdm::addPlainConflict(conflicts, "Illegel input, FeatureType missing.", 20);
        return;
    }
    const std::string feature = nameOf(owner);
    // The key that members are matched by. With CompareMatchZozoNameOnly on, as it is unless
    // turned off, two types with the ZOZO name K match although their names differ. A type without
    // a ZOZO name goes by its name even then, so it can meet a type whose ZOZO name is that same
    // text.
    auto keyOf = [this](const ZdiAttributeType* type) {
        if (on(CompareMatchZozoNameOnly) && !type->getZOZOName().empty())
            return type->getZOZOName();
        return type->getName();
    };
    // Depth first without recursion, as deep as the catalogue nests structs: one holder
    // pair open at each level, its second holder's members matched one at a time, and the
    // members of a matched pair of structs compared before the next.
    struct Open {
        ZdiBase* first;
        ZdiBase* second;
        // The first holder's members with a flag for matched; next is the position in the second
        // holder, kept here so that the work can go on after a struct in between.
        std::map<std::string, std::pair<ZdiAttributeType*, bool>> byKey;
        int next = 0;
    };
    std::vector<Open> open;
    const auto enter = [&](ZdiBase* one, ZdiBase* two) {
        Open holders{one, two, {}, 0};
        for (int i = 0; i < numMembers(one); ++i) {
            ZdiAttributeType* type = memberAt(one, i);
            if (type == nullptr)
                continue;
            const std::string key = keyOf(type);
            if (!holders.byKey.emplace(key, std::make_pair(type, false)).second)
                report(109, firstLabel, feature, key, "", "", conflicts);
        }
        // Can move the whole vector, so a reference to an element of open does not survive a call
        // of enter.
        open.push_back(std::move(holders));
    };
    enter(first, second);
    // The struct levels open: every holder pair but a first one of feature types.
    const auto levels = [&] { return open.size() - (drgdm::is<ZdiStructAttributeType>(first) ? 0 : 1); };
    // Each pass handles one member of the second holder on top or, when none is left, closes the
    // pair. For feature types with a struct S, one pair is open and levels() is 0 when S is
    // matched; enter makes that two pairs and level 1, and the pop after S's last member leads
    // back to the member following S.
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < numMembers(top.second)) {
            ZdiAttributeType* type = memberAt(top.second, top.next++);
            if (type == nullptr)
                continue;
            const std::string key = keyOf(type);
            auto it = top.byKey.find(key);
            if (it == top.byKey.end()) {
                report(110, firstLabel, feature, key, "", "", conflicts);
            } else if (it->second.second) {
                report(109, secondLabel, feature, type->getName(), "", "", conflicts);
            } else {
                it->second.second = true;
                // Gives two structs or none, so testing s1 is enough. Neither top nor it may be
                // used after the enter below, which can move what they refer to.
                const auto [s1, s2] = compareAttributePair(owner, it->second.first, type, idPairs, conflicts);
                // A struct nested without end, or holding itself, is cut where the
                // catalogue's reader would refuse it.
                if (s1 != nullptr && levels() >= static_cast<std::size_t>(drgdm::maxCatalogueNesting))
                    drgdm::addPlainConflict(conflicts,
                                            drgdm::typeNestingText() +
                                                ", not compared further: " + feature + ", " + s1->getName(),
                                            20);
                else if (s1 != nullptr)
                    enter(s1, s2);
            }
            continue;
        }
        // Reached when the second holder has no members left and the structs in it are closed, so
        // a flag still false means that the second holder has nothing under this key.
        for (const auto& [key, entry] : top.byKey) {
            if (!entry.second)
                report(110, secondLabel, feature, entry.first->getName(), "", "", conflicts);
        }
        open.pop_back();
    }
}

// Compares one pair on its own. If it ends in two structs, these become the bottom of the stack in
// compareAttributeTypeLists, where they count as level 1 because no feature types lie below them.
void DRGdmTyperegistryCompare::compareAttributeType(ZdiFeatureType* owner, ZdiAttributeType* a1, ZdiAttributeType* a2,
                                                    IdPairs* idPairs, ZdiConflictSet* conflicts)
{
    const auto [s1, s2] = compareAttributePair(owner, a1, a2, idPairs, conflicts);
    if (s1 != nullptr)
        compareAttributeTypeLists(owner, s1, s2, idPairs, conflicts);
}

// Goes through lists in a loop and leaves structs to the caller, so deep nesting does not use up
// the call stack. The result is empty when there is nothing to open: after other types, a
// difference in kind, a missing element or a cut.
std::pair<ZdiStructAttributeType*, ZdiStructAttributeType*>
DRGdmTyperegistryCompare::compareAttributePair(ZdiFeatureType* owner, ZdiAttributeType* a1, ZdiAttributeType* a2,
                                               IdPairs* idPairs, ZdiConflictSet* conflicts)
{
    const std::string feature = nameOf(owner);
    // Lists are compared through their elements; a list that holds lists without end is
    // cut as a struct would be.
    for (int unwrapped = 0;; ++unwrapped) {
        if (a1 == nullptr && a2 == nullptr)
            return {};
        // The label is that of the side without a type, and the name comes from the other side,
        // which alone has one. Two missing elements are no difference.
        if (a1 == nullptr || a2 == nullptr) {
            report(110, a1 == nullptr ? firstLabel : secondLabel, feature,
                   a1 == nullptr ? a2->getName() : a1->getName(), "", "", conflicts);
            return {};
        }
        if (unwrapped > drgdm::maxCatalogueNesting) {
            drgdm::addPlainConflict(conflicts,
                                    drgdm::typeNestingText() + ", not compared further: " +
                                        feature + ", " + a1->getName(),
                                    20);
            return {};
        }
        // A list against another kind counts as a difference in multiplicity: the side with the
        // list is named, and that side alone is opened. A list of integers against an integer
        // gives 113, and the next pass compares the two integers. Below this block the type codes
        // are equal, which the static_casts further down rely on.
        if (a1->type_code() != a2->type_code()) {
            if (auto* list = drgdm::as<ZdiListAttributeType>(a1)) {
                report(113, firstLabel, feature, a1->getName(), "", "", conflicts);
                a1 = list->getAttributeType();
                continue;
            }
            if (auto* list = drgdm::as<ZdiListAttributeType>(a2)) {
                report(113, secondLabel, feature, a2->getName(), "", "", conflicts);
                a2 = list->getAttributeType();
                continue;
            }
            report(111, "", feature, a1->getName(), "", "", conflicts);
            return {};
        }
        if (idPairs != nullptr) {
            addPair(idPairs, a1->getDefaultAttributeType(), a2->getDefaultAttributeType());
            addPair(idPairs, a1, a2);
        }
        // With equal type codes it is enough to ask a1. Turning CompareListAttributeTypes off
        // leaves out the checks on the list itself, but its elements are still compared in the
        // next pass.
        const bool bothLists = drgdm::is<ZdiListAttributeType>(a1);
        if (!bothLists || on(CompareListAttributeTypes)) {
            const std::string name = a1->getName();
            if (on(CompareDescriptions) && a1->getDescription() != a2->getDescription())
                report(112, "", feature, name, "", "", conflicts);
            // Names the first registry if it allows more than one, where -1 means no upper limit:
            // 5 against 1 names the first, 1 against -1 the second.
            if (on(CompareMultiplicityMax) && a1->getMultiplicityMax() != a2->getMultiplicityMax()) {
                if (a1->getMultiplicityMax() > 1 || a1->getMultiplicityMax() == -1)
                    report(113, firstLabel, feature, name, "", "", conflicts);
                else
                    report(113, secondLabel, feature, a2->getName(), "", "", conflicts);
            }
            if (a1->getMultiplicityMin() != a2->getMultiplicityMin()) {
                report(114, a1->getMultiplicityMin() > a2->getMultiplicityMin() ? firstLabel : secondLabel, feature,
                       name, "", "", conflicts);
                if (a1->getMultiplicityMin() >= 1)
                    report(114, firstLabel, feature, name, "", "", conflicts);
                else
                    report(114, secondLabel, feature, a2->getName(), "", "", conflicts);
            }
            if (on(CompareZozoName) && a1->getZOZOName() != a2->getZOZOName())
                report(115, "", feature, name, a1->getZOZOName(), a2->getZOZOName(), conflicts);
            if (on(CompareConstraints) && constraintText(a1) != constraintText(a2))
                report(116, "", feature, name, "", "", conflicts);
        }
        if (bothLists) {
            a1 = static_cast<ZdiListAttributeType*>(a1)->getAttributeType();
            a2 = static_cast<ZdiListAttributeType*>(a2)->getAttributeType();
            continue;
        }
        if (auto* s1 = drgdm::as<ZdiStructAttributeType>(a1)) {
            return {s1, static_cast<ZdiStructAttributeType*>(a2)};
        } else if (auto* r1 = drgdm::as<ZdiRealAttributeType>(a1)) {
            auto* r2 = static_cast<ZdiRealAttributeType*>(a2);
            if (r1->getNumDecimals() != r2->getNumDecimals())
                report(117, "", feature, a1->getName(), DRGdmText::decimal(r1->getNumDecimals()),
                       DRGdmText::decimal(r2->getNumDecimals()), conflicts);
        } else if (auto* c1 = drgdm::as<ZdiCodeListAttributeType>(a1)) {
            compareCodeLists(owner, c1, static_cast<ZdiCodeListAttributeType*>(a2), idPairs, conflicts);
        }
        return {};
    }
}

// Codes are matched by value. With 1, 2, 2 in the first list and 2, 3 in the second, the conflicts
// are 2 repeated in the first, 3 missing from the first and 1 missing from the second.
void DRGdmTyperegistryCompare::compareCodeLists(ZdiFeatureType* owner, ZdiCodeListAttributeType* c1,
                                                ZdiCodeListAttributeType* c2, IdPairs* idPairs,
                                                ZdiConflictSet* conflicts)
{
    const std::string feature = nameOf(owner);
    std::map<std::string, std::pair<ZdiCodeType*, bool>> byValue;
    for (int i = 0; i < c1->numCodeTypes(); ++i) {
        ZdiCodeType* code = c1->getCodeType(i);
        if (code != nullptr && !byValue.emplace(code->getValue(), std::make_pair(code, false)).second)
            report(118, firstLabel, feature, c1->getName(), code->getValue(), "", conflicts);
    }
    for (int i = 0; i < c2->numCodeTypes(); ++i) {
        ZdiCodeType* code = c2->getCodeType(i);
        if (code == nullptr)
            continue;
        auto it = byValue.find(code->getValue());
        if (it == byValue.end()) {
            report(119, firstLabel, feature, c1->getName(), code->getValue(), "", conflicts);
        } else if (it->second.second) {
            report(118, secondLabel, feature, c2->getName(), code->getValue(), "", conflicts);
        } else {
            addPair(idPairs, it->second.first, code);
            it->second.second = true;
        }
    }
    for (const auto& [value, entry] : byValue) {
        if (!entry.second)
            report(119, secondLabel, feature, c2->getName(), value, "", conflicts);
    }
}

// A role matches only one that is equal in all that roleTypeLess looks at. A role whose largest
// multiplicity went from 1 to 4 is therefore not reported as changed but gives two conflicts, one
// for each registry that lacks the other's form.
void DRGdmTyperegistryCompare::compareRoleTypes(ZdiFeatureType* f1, ZdiFeatureType* f2, IdPairs* idPairs,
                                                ZdiConflictSet* conflicts)
{
    auto less = [](const ZdiRoleType* a, const ZdiRoleType* b) { return roleTypeLess(a, b); };
    // The keys are pointers but are ordered by what they point to, so a search with a role of the
    // second feature type finds the equal role of the first.
    std::map<ZdiRoleType*, bool, decltype(less)> roles(less);
    for (int i = 0; i < f1->numRoleTypes(); ++i) {
        ZdiRoleType* role = f1->getRoleType(i);
        if (role != nullptr && !roles.emplace(role, false).second)
            report(120, firstLabel, f1->getName(), "", role->getName(), "", conflicts);
    }
    for (int i = 0; i < f2->numRoleTypes(); ++i) {
        ZdiRoleType* role = f2->getRoleType(i);
        if (role == nullptr)
            continue;
        auto it = roles.find(role);
        if (it == roles.end()) {
            report(121, firstLabel, f2->getName(), "", role->getName(), "", conflicts);
        } else if (it->second) {
            report(120, secondLabel, f2->getName(), "", role->getName(), "", conflicts);
        } else {
            addPair(idPairs, it->first, role);
            it->second = true;
        }
    }
    for (const auto& [role, matched] : roles) {
        if (!matched)
            report(121, secondLabel, f1->getName(), "", role->getName(), "", conflicts);
    }
}

// Geometry types are matched by name alone. Called from compareFeatureTypeRegistry, both feature
// types have the same name, so it does not matter which of them a text names.
void DRGdmTyperegistryCompare::compareSpatialTypes(ZdiFeatureType* f1, ZdiFeatureType* f2, IdPairs* idPairs,
                                                   ZdiConflictSet* conflicts)
{
    std::map<std::string, std::pair<ZdiSpatialPropertyType*, bool>> byName;
    for (int i = 0; i < f1->numSpatialTypes(); ++i) {
        ZdiSpatialPropertyType* type = f1->getSpatialType(i);
        if (type != nullptr && !byName.emplace(type->getName(), std::make_pair(type, false)).second)
            report(122, firstLabel, f1->getName(), "", type->getName(), "", conflicts);
    }
    for (int i = 0; i < f2->numSpatialTypes(); ++i) {
        ZdiSpatialPropertyType* type = f2->getSpatialType(i);
        if (type == nullptr)
            continue;
        auto it = byName.find(type->getName());
        if (it == byName.end()) {
            report(123, firstLabel, f2->getName(), "", type->getName(), "", conflicts);
        } else if (it->second.second) {
            report(122, secondLabel, f2->getName(), "", type->getName(), "", conflicts);
        } else {
            addPair(idPairs, it->second.first, type);
            it->second.second = true;
        }
    }
    for (const auto& [name, entry] : byName) {
        if (!entry.second)
            report(123, secondLabel, f1->getName(), "", name, "", conflicts);
    }
}

// compareAttributePair sets the two texts against each other, so constraints are equal there just
// when they are written out alike.
std::string DRGdmTyperegistryCompare::constraintText(const ZdiAttributeType* type)
{
    return DRGdmAttribute().getConstraintAsString(type);
}
