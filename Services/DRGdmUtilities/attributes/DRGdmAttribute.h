#pragma once
// DRGdmAttribute: attribute access with the ZOZO conventions. Reads, writes, copies,
// compares and deletes the attributes of geodata model objects by name and path, makes
// values from texts and texts from values, and handles heights, texts, theme codes,
// node markers, cadastral codes and derived attributes.
//
// The class is stateless: a caller makes one on the stack for one call. Attributes it
// finds stay owned by their holders. Attribute paths join names with "$" (a struct
// member; "." counts as "$") and "#" (the element of a list attribute, optionally "#",
// digits and "#" for the element's index); names match without regard to case by the
// library's fold table.
//
// Ownership of values handed in for storing (setAttribute, setAttributeTo,
// setAttributeValue and the position forms): the operation always takes the value
// over. It ends up stored (as it is, or inside a list or struct built for it), or its
// value is copied into an existing attribute and it is deleted, or it is deleted when
// nothing can be stored.
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZdiAttribute;
class ZdiAttributeType;
class ZdiBase;
class ZdiConflictSet;
class ZdiConstraintNode;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPolyline;
class ZdiPosition;
class ZdiRealAttribute;
class ZdiSpatialObject;
class ZdiStructAttribute;
class ZdiSurfaceShape;
class ZdiType;
class ZdiTypeRegistry;

class DRGdmAttribute {
public:
    // The result of one deletion step on one attribute: remove says that the holder is
    // to remove the attribute itself, done that a deletion was made below it (or that
    // nothing more can be done) and the search ends.
    struct DeleteOutcome {
        bool remove = false;
        bool done = false;
    };

    // One step of a type path: the attribute type and, for a list type, the element
    // index the path names (-1 for none).
    struct TypePathEntry {
        ZdiAttributeType* type = nullptr;
        std::int32_t index = -1;
    };
    using TypePath = std::deque<TypePathEntry>;

    using PathList = std::list<std::pair<std::string, ZdiAttribute*>>;
    using PathMap = std::map<std::string, ZdiAttribute*>;
    using PathMultimap = std::multimap<std::string, ZdiAttribute*>;
    using Codes = std::vector<std::int32_t>;

    // Report flags of the comparisons.
    static constexpr int reportMissingOnFirst = 1;
    static constexpr int reportMissingOnSecond = 2;
    static constexpr int reportMissingOnBoth = 4;
    static constexpr int reportDifferent = 8;
    static constexpr int reportEqual = 16;

    // The theme code that stands for none.
    static constexpr std::int32_t noThemeCode = 2147483647;

    DRGdmAttribute();
    virtual ~DRGdmAttribute();

    // ---- Paths and look-up ----------------------------------------------------------

    // Cuts the first component off the path: the path keeps it, rest receives what
    // follows the separator ("$", "#" or ".", reported as "$"; a blank when there is
    // none). After "#", digits closed by another "#" set the index and are cut off.
    static void splitPath(std::string& path, std::string& rest, char& separator,
                          std::int32_t& index);
    // The attribute at or under the given one that the path and index select.
    ZdiAttribute* findAttribute(ZdiAttribute* attribute, const char* path, std::int32_t index);
    // The first hit of findAttribute over the attributes of a holder (a geo object, a
    // position with attributes, a list or a struct attribute).
    ZdiAttribute* findAttributeIn(ZdiBase* container, const char* path, std::int32_t index);
    // findAttributeIn for geo objects and positions with attributes; a feature without
    // the attribute answers "HØYDE" (exactly, index 0) from the height of its geometry.
    ZdiAttribute* getAttribute(ZdiBase* holder, const char* path, std::int32_t index,
                               ZdiConflictSet* conflicts = nullptr);
    // The attribute on position positionIndex of the first ring of a spatial (for a
    // feature its last spatial that is not a single point).
    ZdiAttribute* getAttributeOfSpatial(ZdiSpatialObject* object, std::int32_t positionIndex,
                                        const char* path, std::int32_t index,
                                        ZdiConflictSet* conflicts = nullptr);
    // The ZOZO name of the attribute's type, else the type's name, else its own name.
    std::string getZOZOName(const ZdiAttribute* attribute);
    // The name of the attribute's type, else its own name.
    std::string getTypeName(const ZdiAttribute* attribute);
    // The name of an object's feature type, its "OBJTYPE" or its first theme code.
    std::string getFeatureName(ZdiGeoObject* object);

    // ---- Setting by path ------------------------------------------------------------

    // One path level: answers the attribute that must stand in the existing one's place
    // afterwards (the existing one, the value, or a new list or struct), null on failure.
    // Does nothing without a conflict set (the value is then deleted).
    ZdiAttribute* setAttribute(ZdiAttribute* existing, ZdiAttributeType* type, const char* path,
                               ZdiAttribute* value, std::int32_t index,
                               ZdiConflictSet* conflicts);
    ZdiAttributeType* findMemberType(ZdiAttributeType* structType, const char* path);
    // Copies the source's value into a target of the same kind (and a few convertible
    // pairs); true when the target now holds it.
    bool mergeAttributes(ZdiAttribute* target, ZdiAttribute* source, ZdiConflictSet* conflicts);
    // Sets the value on any holder (geo object or position with attributes); another
    // holder is reported with message 2. Without a set a private one is used.
    ZdiAttribute* setAttributeValue(ZdiBase* holder, ZdiFeatureType* featureType,
                                    const char* path, ZdiAttribute* value, std::int32_t index,
                                    ZdiConflictSet* conflicts);
    // Sets the value at the path on a geo object or a position with attributes,
    // replacing or filling the attribute of the head's name or adding one; answers the
    // attribute at that place afterwards.
    ZdiAttribute* setAttributeTo(ZdiBase* container, ZdiFeatureType* featureType,
                                 const char* path, ZdiAttribute* value, std::int32_t index,
                                 ZdiConflictSet* conflicts);

    // ---- Values from text -----------------------------------------------------------

    // The chain of attribute types, root first, that a name leads to under a feature
    // type or an attribute type; filled only when found.
    bool findTypePath(ZdiType* type, const char* name, TypePath& path);
    static std::string typePathText(const TypePath& path);
    // A new attribute of the type's kind (empty name) holding the text's value; texts
    // that do not fit are reported and give a fallback value. Null for kinds that are
    // not made from text.
    ZdiAttribute* validateConstraints(ZdiAttributeType* type, const std::string& text,
                                      ZdiConflictSet* conflicts);
    std::int64_t parseDateText(const std::string& name, const std::string& text,
                               ZdiConflictSet* conflicts);
    bool checkBoolText(const std::string& name, const std::string& text,
                       ZdiConflictSet* conflicts);
    ZdiAttribute* setAttributeFromText(ZdiBase* object, const char* name, const char* text,
                                       std::int32_t index, ZdiConflictSet* conflicts);
    ZdiAttribute* makeAttributeFromText(ZdiFeatureType* featureType, const char* name,
                                        const char* text, std::string& pathText,
                                        ZdiConflictSet* conflicts);
    // A number at the start of the text, followed by nothing or by a word of "." and
    // "0" only; message 133 otherwise.
    bool parseNumber(const std::string& name, const std::string& text, std::int32_t& value,
                     ZdiConflictSet* conflicts);
    bool parseNumber(const std::string& name, const std::string& text, std::int64_t& value,
                     ZdiConflictSet* conflicts);
    bool parseNumber(const std::string& name, const std::string& text, double& value,
                     ZdiConflictSet* conflicts);
    // A date or date-time text as yyyymmddhhmmss (time 999999 when none), -1 when none.
    static std::int64_t parseDateTime(const std::string& text);
    bool valueFromString(ZdiAttribute* attribute, const std::string& text,
                         ZdiConflictSet* conflicts);
    std::string getConstraintAsString(const ZdiConstraintNode* node);
    std::string getConstraintAsString(const ZdiAttributeType* type);
    bool getCodeListValue(ZdiAttribute* attribute, std::string& name, std::string& definition,
                          std::string& value);

    // ---- Deleting -------------------------------------------------------------------

    DeleteOutcome deleteAttribute(ZdiAttribute* attribute, const char* path, std::int32_t index);
    // Deletes at most one attribute of a geo object or position with attributes.
    bool deleteAttributeIn(ZdiBase* container, const char* path, std::int32_t index);
    bool deleteAttributeOfObject(ZdiGeoObject* object, const char* path, std::int32_t index);
    bool deleteAttributeOfPosition(ZdiPosition* position, const char* path, std::int32_t index);
    bool deleteAttributeOfSpatial(ZdiSpatialObject* object, std::int32_t positionIndex,
                                  const char* path, std::int32_t index);
    DeleteOutcome deleteAttributeObject(ZdiAttribute* attribute, ZdiAttribute* target);
    // (empty, found) for a list or struct attribute.
    std::pair<bool, bool> deleteAttributeObjectIn(ZdiAttribute* container, ZdiAttribute* target);
    bool removeAttribute(ZdiGeoObject* object, ZdiAttribute* target);

    // ---- Attributes on positions ----------------------------------------------------

    ZdiAttribute* setAttributeOfFeaturePosition(ZdiFeature* feature, std::int32_t positionIndex,
                                                ZdiFeatureType* featureType, const char* path,
                                                ZdiAttribute* value, std::int32_t index,
                                                ZdiConflictSet* conflicts);
    ZdiAttribute* setAttributeOfPolylinePosition(ZdiPolyline* polyline, std::int32_t positionIndex,
                                                 ZdiFeatureType* featureType, const char* path,
                                                 ZdiAttribute* value, std::int32_t index,
                                                 ZdiConflictSet* conflicts);
    ZdiAttribute* setAttributeOfPolylinePositionFromText(ZdiPolyline* polyline,
                                                         std::int32_t positionIndex,
                                                         ZdiFeatureType* featureType,
                                                         const char* name, const char* text,
                                                         std::int32_t index,
                                                         ZdiConflictSet* conflicts);
    ZdiPosition* makePositionWAttribute(ZdiPolyline* polyline, std::int32_t positionIndex);
    ZdiPosition* makePosition3D(ZdiPolyline* polyline, std::int32_t positionIndex);
    // Makes every position of a single point, a curve segment's polyline or a feature's
    // spatials 3D; false for other kinds.
    bool makePosition3D(ZdiGeoObject* object);
    // A new 3D copy, owned by the caller; null for positions that are 3D already.
    ZdiPosition* toPosition3D(const ZdiPosition* position);
    ZdiAttribute* copyAttribute(ZdiPosition* source, ZdiPosition* target, const char* path,
                                ZdiConflictSet* conflicts);
    ZdiAttribute* copyAttribute(ZdiGeoObject* source, ZdiBase* target, const char* path,
                                ZdiConflictSet* conflicts);
    bool copyAttributes(ZdiPosition* source, ZdiPosition* target, ZdiConflictSet* conflicts);
    bool copyAttributes(ZdiGeoObject* source, ZdiFeature* target, ZdiConflictSet* conflicts);
    // Copies one attribute found by path (the groups "KVALITET" and "TEKST" member by
    // member) from a source to a target, without its type.
    ZdiAttribute* copyAttributesTo(ZdiBase* source, ZdiBase* target, const std::string& name,
                                   ZdiConflictSet* conflicts);
    // Copies every attribute but "BUE" and "IDENT" from a source to a target.
    void copyAllAttributes(ZdiBase* source, ZdiBase* target, ZdiConflictSet* conflicts);
    bool compareAttributeNames(ZdiPosition* first, ZdiPosition* second,
                               std::list<std::string>& names, int flags,
                               ZdiConflictSet* conflicts);

    // ---- Comparison and value texts -------------------------------------------------

    bool compareAttributes(ZdiFeature* first, ZdiFeature* second, std::list<std::string>& names,
                           int flags, ZdiConflictSet* conflicts);
    // Compares two values of any kind; true when they count as equal.
    bool mergeAttributeValues(ZdiAttribute* first, ZdiAttribute* second, std::string name,
                              int flags, std::int32_t featureId, ZdiConflictSet* conflicts);
    std::string valueToString(const ZdiAttribute* attribute);
    std::string valueSetToString(const std::set<std::string>& texts);
    bool compareNamedAttributes(ZdiBase* first, ZdiBase* second,
                                const std::list<std::string>& names, int flags,
                                ZdiConflictSet* conflicts);
    // The attribute of a geo object or struct attribute into which an incoming one of
    // the same name is merged; null when it is to be added.
    ZdiAttribute* mergeAttribute(ZdiBase* container, ZdiAttribute* incoming);

    // ---- Texts ----------------------------------------------------------------------

    bool hasText(ZdiBase* object, int index);
    bool getText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end,
                 bool& followsLine, int index);
    bool setText(ZdiBase* object, const std::string& text, ZdiPosition* start, ZdiPosition* end,
                 bool followsLine, int index);
    bool setTextAttribute(ZdiBase* object, const std::string& text, bool& foundPlain,
                          ZdiPosition* start, ZdiPosition* end, int followsLine, int index,
                          ZdiConflictSet* conflicts);
    bool moveText(ZdiAttribute* attribute, ZdiPosition* offset);
    bool moveText(ZdiBase* object, ZdiPosition* offset, bool alsoPoints = false);
    bool moveTextPosition(ZdiFeature* feature, bool moveAll, ZdiPosition* offset);
    bool getTextReferencePoint(ZdiGeoObject* object, double& x, double& y);

    // ---- Theme codes ----------------------------------------------------------------

    Codes getFeatureCodes(ZdiGeoObject* object);
    void getFeatureCodes(ZdiAttribute* attribute, Codes& codes);
    bool setFeatureCode(ZdiGeoObject* object, std::int32_t code, ZdiConflictSet* conflicts);
    bool setFeatureCodeAndType(ZdiGeoObject* object, std::int32_t code, const char* name,
                               bool add, ZdiConflictSet* conflicts);

    // ---- Computed attributes and node markers ---------------------------------------

    int computeAttributes(ZdiGeoObject* object, int selection, ZdiConflictSet* conflicts);
    bool setKP(ZdiFeature* object, int positionIndex, int code);

    // ---- Common positions of surface boundaries -------------------------------------

    ZdiPosition* getCommonPosition(ZdiGeodataSet* set, ZdiSurfaceShape* searchArea,
                                   std::vector<std::int64_t>& featureIds,
                                   ZdiConflictSet* conflicts);
    ZdiFeature* getCommonPositionFeature(std::string typePairs, ZdiGeodataSet* set,
                                         ZdiSurfaceShape* searchArea, ZdiConflictSet* conflicts);
    ZdiFeature* createCommonPositionFeature(ZdiTypeRegistry* registry, std::string pointType,
                                            ZdiPosition* position, ZdiConflictSet* conflicts);

    // ---- Cadastral object codes -----------------------------------------------------

    std::string getObjectCodeGID(ZdiFeature* feature, ZdiConflictSet* conflicts,
                                 std::vector<std::string>* codes);
    std::string getObjectCodesOfMatrikkelenhet(ZdiGeoObject* object, ZdiConflictSet* conflicts,
                                               std::vector<std::string>* codes);
    bool appendObjectCodeGID(std::string municipality, ZdiStructAttribute* number,
                             std::vector<std::string>* codes, ZdiConflictSet* conflicts);
    std::string getObjectCodeAID(ZdiFeature* feature, ZdiConflictSet* conflicts);
    std::string getObjectCodeAIDOfMatrikkeladresse(ZdiGeoObject* object);
    std::string getObjectCodeBID(ZdiFeature* feature, ZdiConflictSet* conflicts);

    // ---- Attribute lists, filters, heights and lock keys ----------------------------

    int getAttributesAsList(ZdiGeoObject* object, bool leavesOnly, char separator, PathList& out,
                            ZdiConflictSet* conflicts);
    int getAttributesAsMap(ZdiGeoObject* object, PathMap& out, ZdiConflictSet* conflicts);
    int getAttributesAsMultimap(ZdiGeoObject* object, PathMultimap& out,
                                ZdiConflictSet* conflicts);
    void attributeFilter(bool remove, ZdiGeoObject* object, const std::vector<std::string>& names,
                         ZdiConflictSet* conflicts);
    // The feature's "HØYDE", or one made from the height of its first position.
    ZdiRealAttribute* getHeightAttribute(ZdiFeature* feature, ZdiConflictSet* conflicts);
    double getHeightOfFirstPosition(ZdiFeature* feature);
    bool getLockKey(ZdiGeodataSet* set, int& key, int kind);
    bool getFeatureLockKey(ZdiFeature* feature, int& key);
    int getZozoVersion(ZdiGeodataSet* set);

    // ---- Position-derived, unknown, merged and metadata attributes ------------------

    ZdiAttribute* getAttributeFromPosition(ZdiFeature* feature, const char* name,
                                           ZdiConflictSet* conflicts);
    bool copyAttributeFromPosition(ZdiGeoObject* object, const char* name,
                                   ZdiConflictSet* conflicts);
    ZdiAttribute* getLineAttributeFromEndPositions(ZdiGeoObject* object, const char* name,
                                                   ZdiConflictSet* conflicts);
    int deleteUnknownAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts);
    bool isUnknownAttribute(ZdiAttribute* attribute);
    bool mergeAttributes(ZdiGeoObject* source, ZdiFeature* target, ZdiConflictSet* conflicts);
    bool mergeAttributeByKind(ZdiAttribute* source, ZdiAttribute* target,
                              ZdiConflictSet* conflicts);
    ZdiAttribute* getMetadataAttribute(ZdiGeoObject* object, const char* name);

private:
    // The text reader behind getText, once the dispatcher has preset the positions.
    bool readText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end,
                  bool& followsLine, int index);
    bool storeEditText(ZdiBase* object, const std::string& text, ZdiPosition* start,
                       ZdiPosition* end, int index, ZdiConflictSet* conflicts);
};
