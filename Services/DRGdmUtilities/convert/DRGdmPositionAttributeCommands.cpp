// The commands that move attributes between line ends, lines and point features.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "DRGdmAttribute.h"
#include "DRGdmCheckSupport.h"
#include "DRGdmConvertCommands.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmKinds.h"
#include "DRGdmMessages.h"
#include "DRGdmPositionToFeature.h"
#include "DRGdmText.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSelectionSet.h"
#include "ZdiSpatialObjectType.h"
#include "string_ex.h"

namespace {

// The number of attributes at the two ends of a feature's first curve; what the point
// commands change.
std::size_t positionCommandEndAttributes(ZdiGeoObject* composite)
{
    // Anything that is not a feature, or has no spatials, counts as 0 both before and after, so it
    // never looks changed.
    auto* feature = drgdm::as<ZdiFeature>(composite);
    if (feature == nullptr || feature->numSpatials() < 1)
        return 0;
    // Only the first spatial is examined. A feature whose first spatial is no curve segment, or a
    // segment without a shape, also gives 0.
    auto* curve = drgdm::as<ZdiCurveSegment>(feature->getSpatial(0));
    ZdiCurveShape* shape = curve != nullptr ? curve->getShape() : nullptr;
    if (shape == nullptr)
        return 0;
    std::size_t count = 0;
    // The 2D and 3D positions with attributes are separate classes, so each end is tried as both.
    // An end that is neither adds nothing. A start with two attributes and an end with one gives
    // 3.
    for (ZdiPosition* end : {shape->getStartPosition(), shape->getEndPosition()}) {
        if (auto* p = drgdm::as<ZdiPosition2DWAttributes>(end))
            count += p->attributes().size();
        else if (auto* p3 = drgdm::as<ZdiPosition3DWAttributes>(end))
            count += p3->attributes().size();
    }
    return count;
}

// Records which features a whole-set command changed: end attributes before and after,
// and the features it added.
class PositionCommandChanges {
public:
    // The counts are taken at construction, so the object has to be built before the command
    // touches the set.
    explicit PositionCommandChanges(ZdiGeodataSet* set) : set_(set)
    {
        for (int i = 0; i < set_->numComposites(); ++i)
            before_.push_back(positionCommandEndAttributes(set_->getComposite(static_cast<std::uint32_t>(i))));
    }

    // Calls record with the persistent id of each feature whose count differs from the one stored
    // at construction. Composites are matched by index, which relies on the existing ones keeping
    // their places while the command runs.
    template <class Record>
    void collect(Record record) const
    {
        for (int i = 0; i < set_->numComposites(); ++i) {
            ZdiGeoObject* composite = set_->getComposite(static_cast<std::uint32_t>(i));
            const auto index = static_cast<std::size_t>(i);
            // An index past the stored counts belongs to a composite that was added later. That
            // test comes first because before_ has no element to read there. With three composites
            // before and four after, index 3 is recorded whatever attributes it has.
            if (index >= before_.size() || before_[index] != positionCommandEndAttributes(composite))
                if (drgdm::is<ZdiFeature>(composite))
                    record(static_cast<ZdiFeature*>(composite)->getPersistentID());
        }
    }

private:
    // Borrowed from the command, which must keep the set alive until collect has run.
    ZdiGeodataSet* set_;
    // Element i is the end attribute count of composite i before the command.
    std::vector<std::size_t> before_;
};

} // namespace

DRGdmConvert2to1::DRGdmConvert2to1(std::string text, ZdiFeatureSet* features) : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmConvert2to1::~DRGdmConvert2to1() = default;

// Replaces two attributes at a line end by one. The text holds the two source names, the target
// name and then triples of first value, second value and new value. With "A B C 1 2 12", an end
// that has A=1 and B=2 loses both and gets C=12.
void DRGdmConvert2to1::convert(ZdiConflictSet* conflicts)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (words.empty())
        return;
    // Reading past the last word gives an empty string, so an incomplete last triple is filled up
    // with empty values instead of reading outside the vector.
    const auto word = [&words](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
    const std::string a = word(0);
    const std::string b = word(1);
    const std::string target = word(2);
    std::map<std::pair<std::string, std::string>, std::string> pairs;
    // The triples start after the three names. emplace keeps an existing key, so when a value pair
    // is listed twice the first triple counts.
    for (std::size_t i = 3; i < words.size(); i += 3)
        pairs.emplace(std::make_pair(word(i), word(i + 1)), word(i + 2));

    DRGdmAttribute access;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr || feature->numSpatials() != 1)
            continue;
        const int n = DRGDM::numPositions(feature->getSpatial(0), 0);
        bool changed = false;
        // The first and last positions are handled independently: one end can be converted while
        // the other is left alone. For a spatial without positions n - 1 is -1, which the test
        // below skips.
        for (const int index : {0, n - 1}) {
            if (index < 0)
                continue;
            ZdiAttribute* first = access.getAttributeOfSpatial(feature, index, a.c_str(), 0);
            ZdiAttribute* second = access.getAttributeOfSpatial(feature, index, b.c_str(), 0);
            // An end that lacks either attribute is passed over without a conflict.
            if (first == nullptr || second == nullptr)
                continue;
            const std::string textA = access.valueToString(first);
            const std::string textB = access.valueToString(second);
            // The lookup compares the values as text, so "01" in the command does not match a
            // value written as "1".
            const auto found = pairs.find({textA, textB});
            if (found == pairs.end()) {
                // Without a pair the two values stay where they are.
                drgdm::addPlainConflict(conflicts, drgdm::formatMessage(85) + textA + "," + textB + ")", 0, 0,
                                        feature->getPersistentID());
                continue;
            }
            access.setAttributeOfFeaturePosition(feature, index, nullptr, target.c_str(),
                                                 new ZdiStringAttribute("", nullptr, found->second), 0, conflicts);
            access.deleteAttributeOfSpatial(feature, index, a.c_str(), 0);
            access.deleteAttributeOfSpatial(feature, index, b.c_str(), 0);
            changed = true;
        }
        // One record per feature, even when both ends were converted.
        if (changed)
            recordChanged(feature->getPersistentID());
    }
}

DRGdmPositionAttributeToFeature::DRGdmPositionAttributeToFeature(std::string text, ZdiFeatureSet* features)
    : DRGdmConvert(features)
{
    text_ = std::move(text);
}

DRGdmPositionAttributeToFeature::~DRGdmPositionAttributeToFeature() = default;

// Looks up the named attribute at the positions of each feature and sets what it finds on the
// feature itself, under the same name. Features where nothing is found are neither altered nor
// recorded.
void DRGdmPositionAttributeToFeature::convert(ZdiConflictSet* conflicts)
{
    if (text_.empty() || conflicts == nullptr)
        return;
    string_ex rest(text_);
    std::string name = rest.nextWord();
    // Leading dots are dropped, so "..KODE" becomes "KODE". A word of dots alone becomes empty,
    // because erasing up to npos removes everything, and the command then ends.
    name.erase(0, name.find_first_not_of('.'));
    if (name.empty())
        return;
    DRGdmAttribute access;
    for (auto* entry : features_->features()) {
        auto* feature = drgdm::as<ZdiFeature>(entry);
        if (feature == nullptr)
            continue;
        ZdiAttribute* copy = access.getAttributeFromPosition(feature, name.c_str(), conflicts);
        if (copy == nullptr)
            continue;
        access.setAttributeTo(feature, drgdm::as<ZdiFeatureType>(feature->getSpatialObjectType()), name.c_str(), copy,
                              0, conflicts);
        recordChanged(feature->getPersistentID());
    }
}

DRGdmSinglePointToPosition::DRGdmSinglePointToPosition(std::string text, ZdiGeodataSet* set)
    : DRGdmConvert(nullptr), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmSinglePointToPosition::~DRGdmSinglePointToPosition() = default;

void DRGdmSinglePointToPosition::convert(ZdiConflictSet* conflicts)
{
    std::string name = text_;
    name.erase(0, name.find_first_not_of(" \t"));
    // For a text of blanks only, name is already empty here. find_last_not_of then returns npos,
    // and npos + 1 wraps to 0, so the erase is still valid. Blanks inside the name are kept.
    name.erase(name.find_last_not_of(" \t") + 1);
    if (geodataSet == nullptr || name.empty() || conflicts == nullptr)
        return;
    // Has to stand before the call that alters the positions, or the before and after counts would
    // be the same.
    const PositionCommandChanges changes(geodataSet);
    // The point features stay: the sequence that would erase them is dropped unapplied.
    std::unique_ptr<ZdiActionSequence> dropped(DRGdmPositionToFeature().pointsToPositions(geodataSet, name, conflicts));
    changes.collect([this](std::int64_t id) { recordChanged(id); });
}

DRGdmPositionToSinglePoint::DRGdmPositionToSinglePoint(std::string text, ZdiGeodataSet* set)
    : DRGdmConvert(nullptr), geodataSet(set)
{
    text_ = std::move(text);
}

DRGdmPositionToSinglePoint::~DRGdmPositionToSinglePoint() = default;

// The first word is handed on as the attribute name and the optional second word as the selector,
// which is empty when not given. Further words are ignored.
void DRGdmPositionToSinglePoint::convert(ZdiConflictSet* conflicts)
{
    const std::vector<std::string> words = drgdm::streamWords(text_);
    if (geodataSet == nullptr || words.empty() || conflicts == nullptr)
        return;
    const std::string selector = words.size() > 1 ? words[1] : std::string();
    const PositionCommandChanges changes(geodataSet);
    DRGdmPositionToFeature worker;
    // Must be set before positionToFeature is called, since the worker is used for that one call
    // only.
    worker.keepEndsWithoutAttribute = true;
    // The returned sequence is owned here and destroyed at the end of the method. The changed
    // features are found by comparing the set itself, not by reading the sequence.
    std::unique_ptr<ZdiActionSequence> done(worker.positionToFeature(geodataSet, words[0], selector, conflicts));
    changes.collect([this](std::int64_t id) { recordChanged(id); });
}
