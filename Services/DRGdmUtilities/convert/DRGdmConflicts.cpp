/*
 * Carries conflicts between a ZdiConflictSet and people: as lines of text, message boxes, reports
 * and error files that can be read back. formatConflicts() makes the lines for the boxes and the
 * report, while writeErrorFile() and readErrorFile() share a line format of their own with a
 * leading keyword. Positions travel as a coordinate attribute, which getPosition() turns into a
 * position for the error file and addPositionAttribute() adds to conflicts that name an object but
 * have no attribute. Files that cannot be opened or written end up as a further conflict in the
 * same set.
 */
#include "DRGdmConflicts.h"

#include <cfloat>
#include <charconv>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <system_error>

#include "DRGdmCalculate.h"
#include "DRGdmFormat.h"
#include "DRGdmGeometryFunctions.h"
#include "DRGdmIterate.h"
#include "DRGdmKinds.h"
#include "DRGdmMessageBox.h"
#include "DRGdmMessages.h"
#include "DRGdmText.h"
#include "DurableFile.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiResult.h"
#include "ZdiSurface.h"

using drgdm::as;
using drgdm::is;

namespace {

// A line longer than this is cut: the reader never holds more of one line.
constexpr std::size_t maxLineLength = 65536;

// getline with a bound; the rest of an overlong line is dropped. False at the end.
bool readLine(std::istream& in, std::string& line)
{
    line.clear();
    char c;
    bool any = false;
    while (in.get(c)) {
        any = true;
        if (c == '\n')
            break;
        // Characters past the bound are still read, so the next call starts on a new line and not
        // in the rest of this one.
        if (line.size() < maxLineLength)
            line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return any;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next number as the C library's "%lf" reads it; false (and 0) when there is none.
bool readNumber(std::string_view text, std::size_t& at, double& value)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    // from_chars() skips no blanks and refuses a leading plus sign, so both are stepped over
    // first; unlike scanf it does not depend on the locale.
    std::size_t start = at;
    if (start < text.size() && text[start] == '+')
        ++start;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec != std::errc()) {
        value = 0.0;
        return false;
    }
    // The position moves to just behind the number, so a second call reads the next one: " 12.5 7"
    // gives 12.5 and then 7.
    at = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

void writeIdPart(std::ostream& out, const ZdiConflict& conflict)
{
    if (conflict.getFeatureId() != 0)
        out << " ID = " << DRGdmText::decimal(conflict.getFeatureId()) << ' ';
}

// Every run of n newlines becomes one newline, left to right without overlap.
std::string squeezeNewlines(const std::string& text, std::size_t n)
{
    // n must be at least 1: an empty run would be found at the same place for ever. Four newlines
    // with n = 3 become two, one for the run and one left over.
    const std::string run(n, '\n');
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(run, at);
        if (found == std::string::npos) {
            out.append(text, at, std::string::npos);
            return out;
        }
        out.append(text, at, found - at);
        out += '\n';
        at = found + n;
    }
}

constexpr const char* debugCaption = "Debug info (ConflictSet)";

// A report or an error file: appended to in place, as a log is, or written anew beside
// the old file and put in its place only when whole, so that a failed write leaves the
// old file as it was.
class ConflictFile {
public:
    // Text is gathered in memory in both modes and goes to the file in finish(), so leaving
    // without finish() adds nothing to it.
    ConflictFile(const char* path, bool append)
    {
        if (append)
            appended_.open(path, std::ios::binary | std::ios::app);
        else
            file_.open(path, error_);
    }
    bool isOpen() const { return appended_.is_open() || file_.isOpen(); }
    std::ostream& text() { return text_; }
    // False when the text did not reach the file whole.
    bool finish()
    {
        if (!appended_.is_open())
            return file_.write(text_.view(), error_) && file_.commit(error_);
        appended_ << text_.view();
        // Without the flush a full disk might show first when the stream closes, after the result
        // has been returned.
        appended_.flush();
        return static_cast<bool>(appended_);
    }

private:
    std::ofstream appended_;
    plat::DurableFile file_;
    std::error_code error_;
    std::ostringstream text_;
};

} // namespace

DRGdmConflicts::DRGdmConflicts() = default;
DRGdmConflicts::~DRGdmConflicts() = default;

// Returns the number of lines written, at most maxCount. Conflicts below minLevel and dropped
// repeats do not count towards it.
int DRGdmConflicts::formatConflicts(std::ostream& out, ZdiConflictSet* conflicts, int maxCount, int minLevel,
                                    bool withIds)
{
    if (conflicts == nullptr)
        return 0;
    int written = 0;
    std::set<std::string> seen;
    for (const ZdiConflict* conflict : conflicts->conflicts()) {
        if (written >= maxCount)
            break;
        if (conflict == nullptr || conflict->getLevel() < minLevel)
            continue;
        std::string description = conflict->getDescription();
        if (!description.empty()) {
            // Without identifiers a repeated description is dropped, even when its attribute
            // differs; with identifiers repeats stay, as they may name different features.
            // Conflicts with an empty description are not compared.
            if (!withIds && !seen.insert(description).second)
                continue;
            out << withoutErrorNumber(description);
        }
        if (withIds) {
            if (conflict->getFeatureId() != 0)
                out << ", ID = " << DRGdmText::decimal(conflict->getFeatureId());
            if (conflict->getECode() != 0)
                out << ", Feilkode = " << DRGdmText::decimal(conflict->getECode());
        }
        if (conflict->getAttribute() != nullptr) {
            out << " (";
            writeAttribute(out, conflict->getAttribute());
            out << " )";
        }
        out << '\n';
        ++written;
    }
    return written;
}

std::string DRGdmConflicts::withoutErrorNumber(std::string description)
{
    // A position of 1 allows for one character before the word. In "Error 12: no line" the colon
    // is at 8, so 10 characters go and "no line" remains.
    const auto error = description.find("Error");
    const auto colon = description.find(':');
    if (description.size() >= 5 && (error == 0 || error == 1) && colon != std::string::npos)
        description.erase(0, std::min(description.size(), colon + 2));
    return description;
}

void DRGdmConflicts::writeAttribute(std::ostream& out, const ZdiAttribute* attribute)
{
    if (attribute == nullptr)
        return;
    // A structure is written as its members in order, without its own name; an attribute of a kind
    // not tested below adds nothing.
    if (auto* structure = as<ZdiStructAttribute>(attribute)) {
        for (const ZdiAttribute* member : structure->attributes())
            writeAttribute(out, member);
    } else if (auto* integer = as<ZdiIntegerAttribute>(attribute)) {
        out << ' ' << integer->getName() << " = " << DRGdmText::decimal(integer->getValue());
    } else if (auto* integer64 = as<ZdiInteger64Attribute>(attribute)) {
        out << ' ' << integer64->getName() << " = " << DRGdmText::decimal(integer64->getValue());
    } else if (auto* real = as<ZdiRealAttribute>(attribute)) {
        out << ' ' << real->getName() << " = " << drgdm::fixed(real->getValue(), 3);
    } else if (auto* text = as<ZdiStringAttribute>(attribute)) {
        out << ' ' << text->getName() << " = " << text->getValue();
    }
}

void DRGdmConflicts::debug(ZdiConflictSet* conflicts, const char* caption, int maxCount, int minLevel)
{
    std::ostringstream text;
    if (formatConflicts(text, conflicts, maxCount, minLevel, true) == 0 || text.str().empty())
        return;
    drgdm::messageBox(drgdm::boxIconInformation | drgdm::boxTaskModal, caption != nullptr ? caption : debugCaption,
                      text.str());
}

// Returns the answer of the message box, or 0 when there was nothing to show and no box came up.
int DRGdmConflicts::showConflicts(ZdiConflictSet* conflicts, const char* caption, const char* header,
                                  const char* footer, unsigned style, int maxCount, int minLevel)
{
    std::string text;
    if (header != nullptr)
        text = std::string(header) + "\n";
    std::ostringstream lines;
    if (formatConflicts(lines, conflicts, maxCount, minLevel, false) == 0)
        return 0;
    // The runs of three go first, then the pairs: four newlines become two and then one, where the
    // pass for pairs alone would leave two.
    text += squeezeNewlines(squeezeNewlines(lines.str(), 3), 2);
    if (footer != nullptr)
        text += std::string("\n") + footer;
    if (caption != nullptr)
        return drgdm::messageBox(style | drgdm::boxTaskModal, caption, text);
    return drgdm::messageBox(drgdm::boxIconInformation | drgdm::boxTaskModal, debugCaption, text);
}

int DRGdmConflicts::writeConflicts(ZdiConflictSet* conflicts, const char* path, bool append, const char* header,
                                   const char* footer, int minLevel)
{
    if (path == nullptr || *path == '\0')
        return -1;
    ConflictFile file(path, append);
    bool written = file.isOpen();
    if (written) {
        std::ostream& out = file.text();
        if (append)
            out << '\n';
        if (header != nullptr)
            out << header << "\n\n";
        if (formatConflicts(out, conflicts, 100000, minLevel, true) == 0)
            out << "Ingen konflikter.\n";
        if (footer != nullptr)
            out << '\n' << footer;
        written = file.finish();
    }
    if (!written) {
        // A report that was never written must not read as written.
        addOpenFileError(path, conflicts);
        return -1;
    }
    return 0;
}

int DRGdmConflicts::checkConflicts(ZdiResult* result, int minLevel)
{
    return result == nullptr ? 0 : checkConflicts(result->getConflictSet(), minLevel);
}

// Repeats and conflicts without a description count too, so the result can be larger than the
// number of lines formatConflicts() writes.
int DRGdmConflicts::checkConflicts(ZdiConflictSet* conflicts, int minLevel)
{
    if (conflicts == nullptr)
        return 0;
    int count = 0;
    for (const ZdiConflict* conflict : conflicts->conflicts())
        if (conflict != nullptr && conflict->getLevel() >= minLevel)
            ++count;
    return count;
}

// Returns the number of lines written, or -1. Lines with a position begin with FEIL: or MELD: and
// two 13-column numbers, north first; the others begin with INFO:, WARN: or STOP:. The height is
// not written.
int DRGdmConflicts::writeErrorFile(const char* /*options*/, ZdiConflictSet* conflicts, const char* path,
                                   bool append, int minLevel)
{
    if (conflicts == nullptr || path == nullptr || *path == '\0')
        return -1;
    ConflictFile file(path, append);
    if (!file.isOpen()) {
        addOpenFileError(path, conflicts);
        return -1;
    }
    std::ostream& out = file.text();
    if (append)
        out << '\n';
    int count = 0;
    for (const ZdiConflict* conflict : conflicts->conflicts()) {
        if (conflict == nullptr || conflict->getDescription().empty() || conflict->getLevel() < minLevel)
            continue;
        const std::unique_ptr<ZdiPosition> position(getPosition(conflict));
        const int level = conflict->getLevel();
        if (position != nullptr) {
            out << (level != 0 ? "FEIL:" : "MELD:")
                << drgdm::format("%13.3f%13.3f", {position->getY(), position->getX()}) << "     "
                << conflict->getDescription();
        } else {
            // Level 0 gives INFO:, 2 gives WARN: and 3 gives STOP:. readErrorFile() turns these
            // into 0, 1 and 20, so the exact level does not survive the file.
            out << (level == 0 ? "INFO: " : level <= 2 ? "WARN: " : "STOP: ") << conflict->getDescription();
        }
        writeIdPart(out, *conflict);
        out << '\n';
        ++count;
    }
    if (!file.finish()) {
        // A full disk must not pass for a written file.
        addOpenFileError(path, conflicts);
        return -1;
    }
    return count;
}

// Returns 0 once the file was opened, even if no line in it was recognised. If conflicts is null,
// the parsed lines are dropped.
int DRGdmConflicts::readErrorFile(const char* options, const char* path, ZdiConflictSet* conflicts)
{
    if (path == nullptr || *path == '\0')
        return -1;
    parse(options != nullptr ? options : "");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        addOpenFileError(path, conflicts);
        return -1;
    }
    std::string line;
    while (readLine(in, line)) {
        if (line.empty())
            continue;
        std::size_t start = 0;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const std::string word = line.substr(start, end - start);

        std::size_t cut = 0;
        int level = 0;
        bool positioned = false;
        if (word == "FEIL:" || word == "MELD:") {
            cut = 35;
            level = word == "FEIL:" ? 20 : 0;
            positioned = true;
        } else if (word == "INFO:") {
            if (ignoreInfo)
                continue;
            cut = 6;
        } else if (word == "WARN:") {
            cut = 6;
            level = 1;
        } else if (word == "STOP:") {
            cut = 6;
            level = 20;
        } else {
            continue;
        }

        ZdiAttribute* attribute = nullptr;
        // A line shorter than the cut gives an empty description; substr() would throw if it
        // started past the end.
        std::string description = line.substr(std::min(cut, line.size()));
        if (positioned) {
            // The numbers are read from just behind the keyword, not by column. If north cannot be
            // read, both stay 0 and the line still asks for a coordinate.
            std::size_t at = end;
            double north = 0.0;
            double east = 0.0;
            if (readNumber(line, at, north))
                readNumber(line, at, east);
            double height = -90000.0;
            // A height such as "<z=12.5" is taken from the description, and the text from the mark
            // on is removed.
            if (const auto z = description.find("<z="); z != std::string::npos) {
                height = DRGdmText::leadingDouble(std::string_view(description).substr(z + 3));
                description.erase(z);
            }
            attribute = DRGDM::getCoordinateAttribute(east, north, height);
        }
        std::int64_t id = 0;
        int code = 0;
        // Both numbers are read before the erase, which removes them together: "Gap ID = 42
        // Feilkode = 7" leaves "Gap" with id 42 and code 7. Without an ID part the code stays 0.
        if (const auto idAt = description.find(" ID = "); idAt != std::string::npos) {
            id = DRGdmText::leadingInt64(std::string_view(description).substr(idAt + 6));
            if (const auto codeAt = description.find(" Feilkode = "); codeAt != std::string::npos)
                code = DRGdmText::leadingInt(std::string_view(description).substr(codeAt + 12));
            description.erase(idAt);
        }
        // The new conflict goes to the set along with the attribute; with no set the attribute has
        // no owner and is deleted here.
        if (conflicts != nullptr)
            conflicts->addConflict(new ZdiConflict(description, level, code, id, attribute));
        else
            delete attribute;
    }
    return 0;
}

// The caller owns the result, which is null unless the attribute is a KOORDINAT structure with
// both north and east.
ZdiPosition* DRGdmConflicts::getPosition(const ZdiConflict* conflict)
{
    if (conflict == nullptr)
        return nullptr;
    const auto* structure = as<ZdiStructAttribute>(conflict->getAttribute());
    if (structure == nullptr || structure->getName() != "KOORDINAT" || structure->numAttributes() == 0)
        return nullptr;
    // Zero is a valid coordinate, so a value that cannot be a real one marks what was not found.
    constexpr double unset = DBL_MAX;
    double north = unset;
    double east = unset;
    double height = unset;
    for (const ZdiAttribute* member : structure->attributes()) {
        const auto* real = as<ZdiRealAttribute>(member);
        if (real == nullptr)
            continue;
        // The names are single-byte text, where \xD8 is one letter; the same name in UTF-8 would
        // not match. A repeated member overwrites the earlier value.
        const std::string name = real->getName();
        if (name == "NORD" || name == "Nord")
            north = real->getValue();
        else if (name == "\xD8ST" || name == "\xD8st")
            east = real->getValue();
        else if (name == "H\xD8YDE" || name == "H\xF8yde")
            height = real->getValue();
    }
    if (north == unset || east == unset)
        return nullptr;
    if (height != unset)
        return new ZdiPosition3D(east, north, height);
    return new ZdiPosition2D(east, north);
}

void DRGdmConflicts::addOpenFileError(const std::string& path, ZdiConflictSet* conflicts)
{
    drgdm::addPlainConflict(conflicts, drgdm::formatMessage(90) + " " + path, 20);
}

// Walks down from the object through its surfaces, boundaries, composites and spatials and enters
// what it meets by identifier. The index holds plain pointers, so the objects must stay alive
// while it is used.
void DRGdmConflicts::collectObjects(ZdiGeoObject* object, ObjectIndex& index)
{
    if (object == nullptr)
        return;
    // emplace() keeps the first object for an identifier, so a curve shared by two boundaries is
    // entered once.
    index.emplace(object->getPersistentID(), object);
    if (auto* complex = as<ZdiComplexSurface>(object)) {
        collectObjects(complex->getExterior(), index);
        for (int i = 0; i < complex->numInteriors(); ++i)
            collectObjects(complex->getInterior(static_cast<std::uint32_t>(i)), index);
    } else if (auto* boundary = as<ZdiBoundary>(object)) {
        for (int i = 0; i < boundary->numCurves(); ++i) {
            ZdiCurveDirection* direction = boundary->getCurve(static_cast<std::uint32_t>(i));
            if (direction != nullptr)
                collectObjects(direction->getCurve(), index);
        }
    } else if (auto* set = as<ZdiGeodataSet>(object)) {
        for (int i = 0; i < set->numComposites(); ++i)
            collectObjects(set->getComposite(static_cast<std::uint32_t>(i)), index);
    } else if (auto* feature = as<ZdiFeature>(object)) {
        for (int i = 0; i < feature->numSpatials(); ++i)
            collectObjects(feature->getSpatial(static_cast<std::uint32_t>(i)), index);
    }
}

// An attribute already present is never replaced. True means that the conflict now has a
// coordinate.
bool DRGdmConflicts::attachCoordinateAttribute(ZdiConflict* conflict, ZdiGeoObject* object)
{
    if (conflict == nullptr || object == nullptr || conflict->getAttribute() != nullptr ||
        conflict->getFeatureId() != object->getPersistentID())
        return false;
    ZdiAttribute* coordinate = DRGDM::getCoordinateAttribute(object);
    if (coordinate == nullptr)
        return false;
    conflict->setAttribute(coordinate);
    return true;
}

int DRGdmConflicts::addPositionAttribute(ZdiGeoObject* root, ZdiConflictSet* conflicts)
{
    if (root == nullptr || conflicts == nullptr)
        return -1;
    // Keyed by the full identifier: two objects whose identifiers share their low 32
    // bits both get their conflicts' coordinates.
    ObjectIndex index;
    bool indexed = false;
    int count = 0;
    for (ZdiConflict* conflict : conflicts->conflicts()) {
        if (conflict == nullptr || conflict->getAttribute() != nullptr || conflict->getFeatureId() == 0)
            continue;
        // The walk over the object tree is put off until a conflict needs it and is then done
        // once.
        if (!indexed) {
            collectObjects(root, index);
            indexed = true;
        }
        const auto found = index.find(conflict->getFeatureId());
        if (found != index.end() && attachCoordinateAttribute(conflict, found->second))
            ++count;
    }
    return count;
}

namespace DRGDM {

ZdiAttribute* getPositionCoordinateAttribute(const ZdiPosition* position)
{
    if (position == nullptr)
        return nullptr;
    return getCoordinateAttribute(position->getX(), position->getY(), drgdm::heightOf(position));
}

ZdiAttribute* getPointCoordinateAttribute(const ZdiSinglePoint* point)
{
    return point != nullptr ? getPositionCoordinateAttribute(point->getPosition()) : nullptr;
}

// Picks one representative point by the kind of object: the point of a surface feature, the sole
// position, an arc's middle position, the mean of two positions or a place along a polyline. The
// order of the tests matters, since the first that applies decides.
ZdiAttribute* getCoordinateAttribute(ZdiGeoObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (auto* feature = as<ZdiFeature>(object); feature != nullptr && DRGdmIterateSpatial::isSurface(feature))
        return getPointCoordinateAttribute(as<ZdiSinglePoint>(getSinglePoint(feature)));

    double north = 0.0;
    double east = 0.0;
    double height = 0.0;
    const std::int32_t positions = DRGdmIterateSpatial::numPositions(object);
    // getCoordinates() hands back north before east, while getCoordinateAttribute() takes east
    // first.
    if (positions == 1)
        return getCoordinates(0, object, north, east, height) ? getCoordinateAttribute(east, north, -90000.0)
                                                              : nullptr;

    ZdiShape* shape = nullptr;
    if (is<ZdiSinglePoint>(object) || is<ZdiCurveSegment>(object) || is<ZdiGeometrySurface>(object) ||
        is<ZdiPath>(object) || is<ZdiComplexSurface>(object) || is<ZdiBoundary>(object) ||
        is<ZdiFeature>(object) || is<ZdiMultiPoint>(object))
        shape = getShape(object, 0);
    if (shape == nullptr)
        return nullptr;

    // Arcs come before the two-position case, as the mean of two points on an arc lies off the
    // arc.
    if (auto* arc = as<ZdiArc>(shape)) {
        const ZdiPosition* middle = arc->getMidPosition();
        return middle != nullptr ? getCoordinateAttribute(middle->getX(), middle->getY(), -90000.0) : nullptr;
    }
    if (positions == 2) {
        double north1 = 0.0;
        double east1 = 0.0;
        if (!getCoordinates(0, object, north, east, height) || !getCoordinates(1, object, north1, east1, height))
            return nullptr;
        // Ends at north 100, east 200 and north 110, east 240 give north 105, east 220.
        return getCoordinateAttribute((east + east1) / 2.0, (north + north1) / 2.0, -90000.0);
    }
    if (auto* line = as<ZdiPolyline>(shape)) {
        ZdiPolyline half;
        DRGdmCalculate calculate;
        // The first position of the short piece from 0.5 to 0.501 serves as the point. It belongs
        // to half, so its coordinates are read before half goes out of scope.
        if (!calculate.getSubsetOfPolyline(line, 0.5, 0.501, &half) || half.numPositions() == 0)
            return nullptr;
        const ZdiPosition* first = half.getPosition(0);
        return getCoordinateAttribute(first->getX(), first->getY(), -90000.0);
    }
    return nullptr;
}

} // namespace DRGDM
