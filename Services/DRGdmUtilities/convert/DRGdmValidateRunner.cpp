// The validation runner: the validation library's run over a geodata set, the report of
// the findings, the checks of an action sequence, keeping features by validity and the
// rewriting of replaced cadastral arcs.
#include "DRGdmValidate.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "DRGdmConflicts.h"
#include "DRGdmGeodataChecker.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessageBox.h"
#include "DRGdmText.h"
#include "DRGdmValidateExports.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"
#include "ZsValidationBase.h"

using drgdm::as;
using drgdm::is;

namespace {

// The checks of the validation library that the runner's flags select.
int libraryKind(std::uint32_t flags)
{
    // One runner flag can switch on several library checks, as LibraryAttributeConstraints does,
    // so the kind is a bit mask and not a single value.
    struct Bit {
        std::uint32_t flag;
        int kind;
    };
    static constexpr Bit bits[] = {
        {LibraryArcs, Arcs},
        {LibraryMandatoryAttributes, MandatoryAttributes},
        {LibraryUnknownAttributes, UnknownAttributes},
        {LibraryAttributeConstraints, AttributeConstraints | StringValues},
        {LibraryRepeatedAttributeTypes, RepeatedAttributeTypes},
        {LibraryGeometryOnFeature, GeometryOnFeature},
        {LibraryDoublePositions, DoublePositions},
        {LibraryCodeValues, CodeValues},
        {LibraryReferencePointInSurface, ReferencePointInSurface},
        {LibraryDates, Dates},
        {LibraryZeroArea, ZeroArea},
    };
    // This check is always included. runGeodataValidation relies on that: a result equal to this
    // value alone means that no flag selected anything. Runner flags without a row in the table,
    // such as GeometryChecks, have no effect here.
    int kind = AttributeTypesInRegistry;
    for (const Bit& bit : bits)
        if ((flags & bit.flag) != 0)
            kind |= bit.kind;
    return kind;
}

// The library's unknown-attribute finding about an attribute that every ZOZO group may
// carry without the registry naming it.
bool isIgnoredUnknownAttribute(const std::string& description)
{
    // The prefix is exactly ten characters long; a shorter description compares as different and
    // is kept.
    if (description.compare(0, 10, "Error 468:") != 0)
        return false;
    // The blanks are part of the match, so that " LAG " is not found inside a longer name that
    // merely begins with those letters.
    static constexpr const char* names[] = {" OBJEKTKODE ", " LAG ",         " STRENG ",  " TEKST ",
                                            "TEMA ",        " EDIT-TEKST ", " OBJTYPE ", " GEOMETRITYPE "};
    for (const char* name : names)
        if (description.find(name) != std::string::npos)
            return true;
    return false;
}

// The features an action of a sequence contributes to the feature checks.
std::vector<ZdiPersistentObject*> actionFeatures(ZdiAction* action)
{
    // Erased features are included, so the update rules in validateFeature also cover what is
    // about to be removed. An erase action whose selection is not a feature set contributes
    // nothing, nor does an action of another kind. The pointers stay owned by the model.
    std::vector<ZdiPersistentObject*> features;
    if (auto* create = as<ZdiCreate>(action)) {
        for (int i = 0; i < create->numFeatures(); ++i)
            features.push_back(create->getFeature(static_cast<std::uint32_t>(i)));
    } else if (auto* replace = as<ZdiReplace>(action)) {
        for (int i = 0; i < replace->numFeatures(); ++i)
            features.push_back(replace->getFeature(static_cast<std::uint32_t>(i)));
    } else if (auto* erase = as<ZdiErase>(action)) {
        if (auto* selection = as<ZdiFeatureSet>(erase->getSelectionSet()))
            for (int i = 0; i < selection->numFeatures(); ++i)
                features.push_back(selection->getFeature(static_cast<std::uint32_t>(i)));
    }
    return features;
}

// Accepts a composed registry, whose feature part is then searched, or a plain feature type
// registry. The first type with the name wins, in upper or lower case. Null, also for a null
// registry, leaves the mandatory attribute check switched off.
ZdiFeatureType* findBoundaryPointType(ZdiTypeRegistry* registry)
{
    ZdiFeatureTypeRegistry* features = nullptr;
    if (auto* composed = dynamic_cast<ZdiComposedTypeRegistry*>(registry))
        features = composed->getFeatureTypeRegistry();
    else
        features = dynamic_cast<ZdiFeatureTypeRegistry*>(registry);
    if (features == nullptr)
        return nullptr;
    for (int i = 0; i < features->numFeatureTypes(); ++i) {
        ZdiFeatureType* type = features->getFeatureType(static_cast<std::uint32_t>(i));
        if (type != nullptr && DRGdmText::equalNoCase(type->getName(), "Teiggrensepunkt"))
            return type;
    }
    return nullptr;
}

// A curve feature that holds an arc: its first spatial is a curve segment and the feature
// has an arc shape or an arc position.
bool isArcCurveFeature(ZdiPersistentObject* object)
{
    auto* feature = as<ZdiFeature>(object);
    // The count of spatials must be tested before spatial 0 is fetched.
    return feature != nullptr && feature->numSpatials() > 0 && is<ZdiCurveSegment>(feature->getSpatial(0)) &&
           DRGdmIterateSpatial::numArcs(feature) > 0;
}

} // namespace

// Lets the library check the set and then clears the ignorable findings out of the runner's
// conflict set. True means the set may pass. A null set skips the library but the findings already
// collected are still cleared and judged.
bool DRGdmValidate::runGeodataValidation(ZdiGeodataSet* set, ZdiSelectionSet* exclusion)
{
    bool result = true;
    if (set != nullptr) {
        // A set without a registry is treated the same way. This returns before the clean-up
        // below, so earlier findings remain untouched.
        ZdiTypeRegistry* registry = set->getTypeRegistry();
        // Data of the registry named "Molvin" is never validated (case counts).
        if (registry == nullptr || registry->getName() == "Molvin")
            return true;
        const int kind = libraryKind(validationFlags);
        // With no library check selected, the library is not even created and the result stays
        // true.
        if (kind != AttributeTypesInRegistry) {
            // Receives the findings when the runner has no conflict set. They vanish at the end of
            // this block and only the library's result is kept.
            ZdiConflictSet local;
            ZdiConflictSet* conflicts = conflictSet != nullptr ? conflictSet : &local;
            const std::unique_ptr<DRGdmGeodataChecker> library = DRGDM::makeGeodataChecker(conflicts);
            if (library == nullptr)
                return false;
            library->setTypeRegistry(registry);
            if (exclusion != nullptr)
                library->setExcludeFromValidation(exclusion);
            result = library->validate(set, conflicts, kind);
        }
    }
    if (conflictSet == nullptr)
        return result;
    // Removing a conflict moves the next one into its place, so the index advances only when
    // nothing was removed. Of three findings with the middle one ignorable, the third is looked at
    // as index 1. The count is read anew each time. Findings made before this run are filtered as
    // well.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(conflictSet->numConflicts());) {
        const ZdiConflict* conflict = conflictSet->getConflict(i);
        if (conflict != nullptr && isIgnoredUnknownAttribute(conflict->getDescription()))
            conflictSet->removeConflict(i);
        else
            ++i;
    }
    // The library may have failed the set only because of findings that were just removed, so an
    // empty conflict set passes. With findings left, the library's own result stands.
    return conflictSet->numConflicts() == 0 ? true : result;
}

// Shows the findings in a message box and returns the answer. With no caption, no conflict set or
// no conflicts, no box appears and the answer is Yes, so callers that must stay silent pass a null
// caption.
int DRGdmValidate::reportConflicts(const char* caption, const char* header, const char* question,
                                   const char* errorFooter)
{
    if (caption == nullptr || conflictSet == nullptr)
        return drgdm::answerYes;
    std::ostringstream text;
    if (header != nullptr)
        text << header << '\n';
    const int count = conflictSet->numConflicts();
    if (count == 0)
        return drgdm::answerYes;
    // Keeps the box to a readable size: with 35 findings the text says "Viser 20 av 35 meldinger."
    // and lists the first 20.
    constexpr int shown = 20;
    if (count > shown)
        text << "\nViser 20 av " << count << " meldinger.\n";
    DRGdmConflicts writer;
    bool error = false;
    for (int i = 0; i < count && i < shown; ++i) {
        const ZdiConflict* conflict = conflictSet->getConflict(static_cast<std::uint32_t>(i));
        if (conflict == nullptr)
            continue;
        text << "\n * " << DRGdmConflicts::withoutErrorNumber(conflict->getDescription());
        if (conflict->getLevel() == 20)
            error = true;
        // A finding that has an attribute gets it written in parentheses after its text.
        if (conflict->getAttribute() != nullptr) {
            text << " (";
            writer.writeAttribute(text, conflict->getAttribute());
            text << " )";
        }
    }
    if (error) {
        if (errorFooter != nullptr)
            text << errorFooter;
        return drgdm::messageBox(drgdm::boxOk | drgdm::boxIconError | drgdm::boxTaskModal, caption, text.str());
    }
    if (question != nullptr)
        text << question;
    // A box that nobody answers must not send the data: No is the default.
    return drgdm::messageBox(drgdm::boxYesNo | drgdm::boxIconWarning | drgdm::boxDefaultButton2 |
                                 drgdm::boxTaskModal,
                             caption, text.str());
}

// Validates the sequence's geodata set with the library first, then each feature of its actions
// with validateFeature. One failure makes the result false but does not stop the run, so the
// report covers all the actions. A sequence without a geodata set still gets the feature checks.
bool DRGdmValidate::validateActionSequence(ZdiActionSequence* sequence)
{
    if (sequence == nullptr)
        return false;
    // Turns on the update rules in validateFeature. It has to be set before the feature loop and
    // is taken back at the end, so that the same runner can validate single features afterwards.
    inActionSequence = true;
    bool result = true;
    if (ZdiGeodataSet* set = sequence->getGeodataSet()) {
        // Looked up once and kept in the runner. As long as it is set, validateShape checks
        // positions for the attributes this type makes mandatory.
        if (has(CadastralRules) && boundaryPointType == nullptr)
            boundaryPointType = findBoundaryPointType(set->getTypeRegistry());
        // What the first erase action selects is left out of the library's run. The feature loop
        // below still visits those features.
        ZdiSelectionSet* exclusion = nullptr;
        for (int i = 0; i < sequence->numActions(); ++i) {
            if (auto* erase = as<ZdiErase>(sequence->getAction(static_cast<std::uint32_t>(i)))) {
                exclusion = erase->getSelectionSet();
                break;
            }
        }
        result = runGeodataValidation(set, exclusion);
    }
    for (int i = 0; i < sequence->numActions(); ++i)
        for (ZdiPersistentObject* feature : actionFeatures(sequence->getAction(static_cast<std::uint32_t>(i))))
            if (!validateFeature(as<ZdiFeature>(feature)))
                result = false;
    inActionSequence = false;
    return result;
}

// Works in two ways. With a target, clones of the selected composites are added to it and the
// source stays as it is. Without one, the composites that are not selected are removed from the
// source. True says that the run was carried out, not that everything was valid.
bool DRGdmValidate::validateSurfaces(ZdiGeodataSet* source, ZdiGeodataSet* target)
{
    if (source == nullptr)
        return false;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(source->numComposites());) {
        ZdiGeoObject* composite = source->getComposite(i);
        // Called for its findings too, so a failing composite is reported even when it is kept.
        const bool ok = validateFeature(composite);
        // Valid features always stay; failing ones only when asked for.
        const bool selected = ok || keepSurfacesWithError;
        if (selected && target != nullptr) {
            // validateFeature fails whatever is not a feature, so the other branch is reached only
            // with keepSurfacesWithError on.
            if (auto* feature = as<ZdiFeature>(composite))
                target->addComposite(feature->clone());
            else
                target->addComposite(static_cast<ZdiGeoObject*>(composite->clone()));
        }
        if (!selected && target == nullptr) {
            // The next composite moves into this index, so it must not be advanced.
            source->removeComposite(i);
            continue;
        }
        ++i;
    }
    return true;
}

// Takes arc curve features out of the replace actions and expresses each as an erase of the stored
// feature and a create of the new one. The first pass only looks, so that a refusal leaves the
// sequence unchanged; the second one moves. True also covers the case where there was nothing to
// move.
bool DRGdmValidate::matrikkelMoveArcsToEraseCreate(ZdiActionSequence* sequence)
{
    if (sequence == nullptr)
        return false;
    // With several erase or create actions, the last of each is the one that gets the moved
    // features.
    ZdiErase* erase = nullptr;
    ZdiCreate* create = nullptr;
    bool anyArc = false;
    for (int i = 0; i < sequence->numActions(); ++i) {
        ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i));
        if (auto* e = as<ZdiErase>(action))
            erase = e;
        else if (auto* c = as<ZdiCreate>(action))
            create = c;
        else if (auto* replace = as<ZdiReplace>(action))
            for (int k = 0; k < replace->numFeatures() && !anyArc; ++k)
                anyArc = isArcCurveFeature(replace->getFeature(static_cast<std::uint32_t>(k)));
    }
    if (!anyArc)
        return true;
    // The moved features need the sequence's set and an erase that selects by a feature
    // set; without them nothing is changed.
    if (sequence->getGeodataSet() == nullptr ||
        (erase != nullptr && as<ZdiFeatureSet>(erase->getSelectionSet()) == nullptr))
        return false;

    std::vector<ZdiFeature*> moved;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(sequence->numActions());) {
        auto* replace = as<ZdiReplace>(sequence->getAction(i));
        if (replace == nullptr) {
            ++i;
            continue;
        }
        // For the features arc, plain, arc: the first is removed and the plain one moves to index
        // 0, k goes to 1, and the last arc is removed from there. The replace action keeps the
        // plain one.
        for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(replace->numFeatures());) {
            ZdiPersistentObject* feature = replace->getFeature(k);
            if (isArcCurveFeature(feature)) {
                // The pointer is noted before the removal, since the replace action no longer
                // leads to the feature afterwards. The cast holds because isArcCurveFeature has
                // already found it to be a feature.
                moved.push_back(static_cast<ZdiFeature*>(feature));
                replace->removeFeature(k);
            } else {
                ++k;
            }
        }
        // A replace action with nothing left in it is dropped, also one that was empty from the
        // start. The following action then takes over its index.
        if (replace->numFeatures() == 0)
            sequence->removeAction(i);
        else
            ++i;
    }
    if (moved.empty())
        return true;

    ZdiGeodataSet* set = sequence->getGeodataSet();
    if (create == nullptr) {
        create = new ZdiCreate();
        sequence->addAction(create);
    }
    // A new erase action needs its feature set at once, because the cast below depends on it. An
    // existing one was found to have a feature set before anything was moved.
    if (erase == nullptr) {
        erase = new ZdiErase();
        erase->setSelectionSet(new ZdiFeatureSet());
        sequence->addAction(erase);
    }
    auto* erased = as<ZdiFeatureSet>(erase->getSelectionSet());
    for (ZdiFeature* feature : moved) {
        // An empty feature with the stored id erases the stored one.
        auto* stub = new ZdiFeature();
        // The id must be copied before setPersistentIdNegative is called on the feature.
        stub->setPersistentID(feature->getPersistentID());
        // The stub is put both into the geodata set and into the erase selection, as one and the
        // same object.
        set->addComposite(stub);
        erased->addFeature(stub);
        DRGdmIterateSpatial::setPersistentIdNegative(feature);
        create->addFeature(feature);
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Exports

namespace DRGDM {

namespace {

// "MaxGap" of an options text read as the options-text form of validate reads it: the
// key compared without regard to case and without trimming, the last item winning; -1
// when there is none.
double maxGapOf(const char* options)
{
    // The negative start value fails the test for a positive gap in the caller, so without the key
    // the runner keeps its own maxGap2.
    double gap = -1.0;
    if (options != nullptr)
        DRGdmOptions::forEachItem(options, [&gap](std::string_view key, std::string_view value) {
            if (DRGdmText::equalNoCaseAscii(key, "MaxGap"))
                gap = DRGdmText::leadingDouble(value);
        });
    return gap;
}

// Level 0 is left out, while findings of level 1 count like errors. It goes through the whole set,
// including findings made before the run.
int countSerious(ZdiConflictSet* conflicts)
{
    int count = 0;
    for (const ZdiConflict* conflict : conflicts->conflicts())
        if (conflict != nullptr && conflict->getLevel() > 0)
            ++count;
    return count;
}

} // namespace

// Validates a geodata set or a single feature, and returns -1 for null arguments or another kind
// of object. A caption asks for the message box, and a Yes there turns the result into 0.
int validate(ZdiGeoObject* object, ZdiConflictSet* conflicts, const char* caption, const char* header,
             const char* question, const char* errorFooter, int flags)
{
    if (object == nullptr || conflicts == nullptr || (!is<ZdiGeodataSet>(object) && !is<ZdiFeature>(object)))
        return -1;
    DRGdmValidate runner(conflicts);
    runner.validationFlags = static_cast<std::uint32_t>(flags);
    const int before = conflicts->numConflicts();
    const bool passed = is<ZdiGeodataSet>(object) ? runner.runGeodataValidation(as<ZdiGeodataSet>(object), nullptr)
                                                  : runner.validateFeature(object);
    // A pass returns the count from before the run, a failure the count after it. If the set held
    // 3 findings and a feature adds 2, the result is 3 when the feature passes and 5 when it
    // fails.
    int result = passed ? before : conflicts->numConflicts();
    if (conflicts->numConflicts() > 0 && caption != nullptr) {
        const int answer = runner.reportConflicts(caption, header, question, errorFooter);
        // OK closes an error report: the errors stand. Only Yes lets the data pass.
        if (answer == drgdm::answerYes)
            result = 0;
    }
    return result;
}

// Returns 0 when the sequence passes or the user answers Yes, -1 for null arguments, and otherwise
// the number of findings above level 0. A sequence that passes shows no box, even if warnings were
// found.
int validate(ZdiActionSequence* sequence, ZdiConflictSet* conflicts, const char* caption, const char* header,
             const char* question, const char* errorFooter, int flags)
{
    if (sequence == nullptr || conflicts == nullptr)
        return -1;
    DRGdmValidate runner(conflicts);
    runner.validationFlags = static_cast<std::uint32_t>(flags);
    if (runner.validateActionSequence(sequence))
        return 0;
    const int count = countSerious(conflicts);
    // The count is tested first, so no box appears when there is nothing above level 0, and a null
    // caption must not reach reportConflicts, which would answer Yes.
    if (count > 0 && caption != nullptr &&
        runner.reportConflicts(caption, header, question, errorFooter) == drgdm::answerYes)
        return 0;
    return count;
}

// Never shows a box. The result is the total number of conflicts in the set, older ones included,
// whatever the runner returned; an object of another kind is not validated and adds none.
int validate(const char* options, ZdiBase* object, int flags, ZdiConflictSet* conflicts)
{
    if (object == nullptr || conflicts == nullptr)
        return -1;
    DRGdmValidate runner(conflicts);
    runner.validationFlags = static_cast<std::uint32_t>(flags);
    if (const double gap = maxGapOf(options); gap > 0.0)
        runner.maxGap2 = gap;
    // Action sequences have a model root of their own, so they never come this way; they
    // are validated through the sequence form.
    if (auto* set = as<ZdiGeodataSet>(object))
        runner.runGeodataValidation(set, nullptr);
    else if (auto* feature = as<ZdiFeature>(object))
        runner.validateFeature(feature);
    return conflicts->numConflicts();
}

bool validateSurfaces(const char* options, ZdiGeodataSet* source, ZdiGeodataSet* target, ZdiConflictSet* conflicts)
{
    // Takes the place of a missing conflict set, so the runner has somewhere to report. Its
    // findings are lost on return.
    ZdiConflictSet local;
    DRGdmValidate runner(conflicts != nullptr ? conflicts : &local);
    // These are starting values and must be set before the options are parsed, or they would
    // overwrite any flags the options set.
    runner.validationFlags = GeometryChecks | OpenSurfaceIsError | 0x4;
    runner.parse(options);
    return runner.validateSurfaces(source, target);
}

bool matrikkelMoveArcsToEraseCreate(ZdiActionSequence* sequence, ZdiConflictSet* /*conflicts*/)
{
    // The move reports no findings, so the runner needs no conflict set and the one passed in is
    // left unused.
    DRGdmValidate runner(nullptr);
    return runner.matrikkelMoveArcsToEraseCreate(sequence);
}

} // namespace DRGDM
