#pragma once
// DRGdmTypeRegScriptParser: reads an object-catalogue text into a new composed type
// registry: the header, geometry types, the attribute register (default attribute
// types with code lists and struct members), feature types with their attributes,
// roles and geometry types, and the tree of feature-type groups. A parser reads once.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class ZdiAttributeType;
class ZdiBase;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiConstraintNode;
class ZdiFeatureType;
class ZdiPrimitiveAttribute;
class ZdiRoleType;
class ZdiStructAttributeType;

class DRGdmTypeRegScriptParser {
public:
    struct PendingRole {
        ZdiRoleType* role = nullptr;
        std::string targetName;
        int lineNumber = 0;
    };
    struct StructMemberLine {
        std::string typeName;
        std::string name;
        std::string zozoName;
        std::string uuid;
        int lineNumber = 0;
    };
    struct PendingStruct {
        ZdiStructAttributeType* type = nullptr;
        std::vector<StructMemberLine> lines;
    };
    // An error that ends the import even where the steps after reading catch the others.
    struct Refusal : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // A constraint item: one value (low), or a range from low to high.
    struct ValueItem {
        std::string low;
        std::string high;
        bool range = false;
    };

    DRGdmTypeRegScriptParser();
    virtual ~DRGdmTypeRegScriptParser();
    DRGdmTypeRegScriptParser(const DRGdmTypeRegScriptParser&) = delete;
    DRGdmTypeRegScriptParser& operator=(const DRGdmTypeRegScriptParser&) = delete;

    // Reads the file. The registry is the caller's; null when the file cannot be opened
    // or holds no OBJEKTKATALOG record. Errors that end the import (a version or UUID
    // field that cannot be read, an incomplete constraint expression ...) are thrown as
    // standard exceptions; lineNumber() then tells where.
    ZdiComposedTypeRegistry* importTypeRegistry(const std::string& options, const std::string& fileName,
                                                ZdiConflictSet& conflicts, const std::string& standardFolder);
    int lineNumber() const { return lineNumber_; }

    // Field cutting: the next field off the front of the line into out; true when it was
    // quoted. An empty line leaves out as it is.
    static bool readField(std::string& line, std::string& out);
    // False for an empty text and one beginning with "!"; else trims blanks and, unless
    // keepQuotes, one pair of enclosing double quotes; true when anything is left.
    static bool trimText(std::string& text, bool keepQuotes);
    std::string withLineNumber(const std::string& text) const;
    void parseOptions(const std::string& options);

    // Constraint texts.
    void setConstraints(ZdiAttributeType* type, const std::string& text);
    ZdiConstraintNode* buildValueListConstraint(ZdiAttributeType* type, const std::vector<ValueItem>& items);
    ZdiConstraintNode* parseConstraintExpression(ZdiAttributeType* type, const std::string& text,
                                                 std::size_t& position);
    ZdiPrimitiveAttribute* makeConstraintValue(ZdiAttributeType* type, const std::string& text);

protected:
    void setUUIDs();

private:
    enum class Section { None, CodeValues, StructMembers };

    // Records of the frame.
    void readZozoStandardFile(int major, int minor, const std::string& standardFolder);
    void readHeader(std::string fields, const std::string& standardFolder);
    void addGeometryType(std::string fields);
    ZdiFeatureType* newFeatureType(const std::string& name, const std::string& description,
                                   const std::string& uuid);
    void addGeometryTypes(ZdiFeatureType* featureType, const std::vector<std::string>& names);
    void newRoleType(ZdiFeatureType* featureType, std::string fields, ZdiConflictSet& conflicts);
    void addGroup(std::vector<std::string> names, const std::string& featureTypeName,
                  const std::string& description);
    void resolveRoleTargets(ZdiConflictSet& conflicts);
    void applyZozoNames();

    // Default attribute types.
    ZdiAttributeType* addDefaultType(std::string typeField, const std::string& name, const std::string& zozoName,
                                     const std::string& readOnly, const std::string& multiplicityMin,
                                     const std::string& multiplicityMax, const std::string& decimals,
                                     const std::string& description, const std::string& uuid,
                                     ZdiConflictSet* conflicts);
    bool checkDefaultTypeRecord(const std::string& typeField, const std::string& name, const std::string& zozoName,
                                const std::string& description, const std::string& readOnly,
                                const std::string& multiplicityMin, const std::string& multiplicityMax,
                                const std::string& uuid, ZdiConflictSet* conflicts);
    ZdiAttributeType* changeDefaultType(const std::string& name, const std::string& zozoName,
                                        const std::string& description, const std::string& readOnly,
                                        const std::string& multiplicityMin, const std::string& multiplicityMax,
                                        const std::string& uuid, ZdiConflictSet* conflicts);
    ZdiAttributeType* createAttributeType(const std::string& typeField, const std::string& name,
                                          const std::string& zozoName, const std::string& description,
                                          const std::string& readOnly, const std::string& multiplicityMin,
                                          const std::string& multiplicityMax, const std::string& decimals,
                                          const std::string& constraint, const std::string& uuid,
                                          ZdiConflictSet* conflicts, int depth = 0);
    bool setTypeProperties(ZdiAttributeType* type, const std::string& name, const std::string& zozoName,
                           const std::string& description, const std::string& readOnly,
                           const std::string& multiplicityMin, const std::string& multiplicityMax,
                           const std::string& constraint, const std::string& uuid);
    ZdiAttributeType* findDefaultType(const std::string& typeField, const std::string& name,
                                      const std::string& zozoName, const std::string& description,
                                      const std::string& uuid, ZdiConflictSet* conflicts);
    void scoreCandidate(ZdiAttributeType* candidate, const std::string& typeField, const std::string& name,
                        const std::string& zozoName, const std::string& description,
                        std::map<int, ZdiAttributeType*>& scores, bool anyKind);
    bool addCodeValue(std::string typeField, const std::string& name, const std::string& zozoName,
                      const std::string& uuid, const std::string& codeName, const std::string& definition,
                      const std::string& value, ZdiConflictSet* conflicts);
    void clearCodeList(const std::string& name);
    void flushStructMembers(std::vector<PendingStruct>& pending, ZdiFeatureType*& featureType,
                            ZdiConflictSet* conflicts);
    void applyStructMembers(ZdiFeatureType* featureType, std::vector<PendingStruct>& pending,
                            ZdiConflictSet* conflicts);

    // Attributes of feature types.
    // Whether the container (a feature type or a struct) holds an attribute of the type's
    // name, or of its ZOZO name, so that the two could not be told apart. The text's paths
    // go by name; a ZOZO file's values and groups, the option that names types by their
    // ZOZO names and the comparison of registries go by ZOZO name.
    // own: the member that the type stands for (its default), which takes no name from it.
    enum class PathClash { none, name, zozoName };
    PathClash nameTakenForPaths(ZdiBase* container, const ZdiAttributeType* type,
                                const ZdiAttributeType* own = nullptr);
    // The refusal of a struct's member under a name or ZOZO name the struct holds.
    std::string clashText(PathClash clash, const std::string& structName, const std::string& memberName,
                          int line = 0) const;
    // The members of a feature type or struct by name, by ZOZO name (the first of each)
    // and by UUID, for the first `covered` of them: a feature type of many attributes is
    // not searched through for each one. A member is found by the names it had when it
    // was taken; those added since are taken at the next look-up.
    struct MemberIndex {
        std::unordered_map<std::string, int> byName, byZozoName, byUuid;
        int covered = 0;
    };
    MemberIndex& membersOf(ZdiBase* container);
    // The member of the container of that name, or null.
    ZdiAttributeType* memberNamed(ZdiBase* container, const std::string& name);
    // The place of the first default attribute type of the name, or whose name or ZOZO
    // name is the ZOZO name; -1 when none.
    int firstDefaultNamed(const std::string& name, const std::string& zozoName);
    bool insertAttribute(ZdiBase* container, const std::string& typeField, const std::string& path,
                         const std::string& zozoName, std::string description, const std::string& readOnly,
                         const std::string& multiplicityMin, const std::string& multiplicityMax,
                         const std::string& decimals, const std::string& constraint,
                         const std::string& defaultUuid, ZdiConflictSet* conflicts);
    ZdiAttributeType* findContainerDefault(ZdiBase* container, const std::string& typeField,
                                           const std::string& name, const std::string& zozoName,
                                           const std::string& description, const std::string& defaultUuid,
                                           ZdiConflictSet* conflicts);
    ZdiAttributeType* cloneAttributeType(ZdiAttributeType* type, bool asDefault, ZdiConflictSet* conflicts,
                                         int depth);
    void completeFeatureAttributes();
    // level: of the type in its feature type, 1 for the feature's own attributes.
    ZdiAttributeType* copyFromDefault(ZdiAttributeType* type, ZdiAttributeType* defaultType, bool inStruct,
                                      int level = 1);
    ZdiAttributeType* copyDefaultGraph(ZdiAttributeType* defaultType, bool inStruct, int level);
    // Ends the import with the reason on the line.
    [[noreturn]] void refuseCopy(int line, const std::string& reason = "Fatal error cloning attribute type.");
    // The reason for a struct nested deeper than the catalogue takes.
    static std::string tooDeepText(const std::string& structName);

    ZdiConstraintNode* parseExpression(ZdiAttributeType* type, const std::string& text, std::size_t& position,
                                       int depth);
    // The text with " Linenummer: n" of the line read now (before a closing line feed).
    std::string located(const std::string& text, int line = 0) const;

    struct RegistryDeleter {
        void operator()(ZdiComposedTypeRegistry* registry) const;
    };
    std::unique_ptr<ZdiComposedTypeRegistry, RegistryDeleter> registry;
    int version = 0;
    int lineNumber_ = 0;
    bool useZozoNames = false;
    std::string sideFilePath;
    std::map<std::string, std::vector<std::string>> standardStructs;
    std::multimap<std::string, ZdiAttributeType*> defaultsByName;
    std::multimap<std::string, ZdiAttributeType*> defaultsByTypeName;
    std::map<std::string, ZdiAttributeType*> defaultsByUuid;
    std::vector<PendingRole> pendingRoles;
    std::vector<int> linesWithoutZozoName;
    std::vector<int> linesWithoutName;
    // The lines of the feature types' own attributes, for the copies made after reading.
    std::map<const ZdiAttributeType*, int> attributeLines_;
    std::unordered_map<const ZdiBase*, MemberIndex> memberIndexes_;
    // The default attribute types by name and by ZOZO name (the first of each) for the
    // first defaultsIndexed_ of them; made anew when a default is renamed.
    std::unordered_map<std::string, int> defaultsNamed_, defaultsZozoNamed_;
    int defaultsIndexed_ = 0;
    int completionLine_ = 0;
    long copiesMade_ = 0;
};
