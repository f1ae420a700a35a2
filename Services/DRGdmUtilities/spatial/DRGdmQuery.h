#pragma once
// DRGdmQuery: evaluates a query of the query model on features in memory, without a
// server: the spatial filter and the where-predicate of one feature, and the selection
// of the matching features of a set.
//
// Attribute values compare per kind, with conversions between kinds; texts compare
// without regard to case. A few attribute names stand for values derived from the
// geometry or from other attributes ("LENGDE", "AREAL", "TEMA", "STRENG", "KVALITET").
// Faults of the query (unknown predicates, operand pairs or kinds) are told as
// conflicts when a conflict set is given, and the predicate does not hold.
#include <cstdint>
#include <string>

class ZdiAccessor;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiComparison;
class ZdiConflictSet;
class ZdiFeature;
class ZdiFeatureSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiPredicate;
class ZdiQuery;
class ZdiQueryAttributeType;
class ZdiQueryValue;

class DRGdmQuery {
public:
    DRGdmQuery();
    virtual ~DRGdmQuery();

    // Clones of the features of the set that the where-predicate selects, in a new set
    // with the source's registry and reference system; null without a query or set.
    ZdiGeodataSet* queryGeodataSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    // The same selection as a new feature set of the set's own features.
    ZdiFeatureSet* queryFeatureSet(ZdiQuery* query, ZdiGeodataSet* set, ZdiConflictSet* conflicts);
    // Whether one feature passes the query's spatial filter and where-predicate (each
    // when asked); a missing query or feature passes.
    bool checkQuery(bool useWhere, bool useSpatial, ZdiQuery* query, ZdiFeature* feature,
                    ZdiConflictSet* conflicts);
    // A missing predicate holds.
    bool checkWhere(ZdiPredicate* predicate, ZdiGeoObject* object, ZdiConflictSet* conflicts);
    bool checkComparison(ZdiComparison* comparison, ZdiGeoObject* feature, ZdiConflictSet* conflicts);

    bool matchesFeatureType(ZdiAccessor* accessor, ZdiGeoObject* object);
    bool hasAttribute(ZdiQueryAttributeType* operand, ZdiGeoObject* object);
    ZdiAttribute* findQueriedAttribute(ZdiQueryAttributeType* operand, ZdiGeoObject* object);
    bool checkAttributeComparison(ZdiQueryAttributeType* operand, int op, ZdiQueryValue* value,
                                  ZdiGeoObject* feature, ZdiConflictSet* conflicts);
    bool compareDerived(ZdiQueryAttributeType* operand, int op, ZdiAttribute* value, ZdiGeoObject* feature,
                        ZdiConflictSet* conflicts);
    bool compareTextAttribute(const std::string& name, ZdiGeoObject* feature, int op, ZdiAttribute* value,
                              ZdiConflictSet* conflicts);
    bool compareValues(ZdiAttribute* attribute, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    ZdiAttribute* findMember(ZdiAttributeType* type, ZdiAttribute* attribute);
    bool compareScalar(ZdiAttribute* attribute, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);

    // a op b, a being the feature's value and b taken from the query value by its kind.
    bool compareInt(std::int32_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareLong(std::int32_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareInt64(std::int64_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareReal(double a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareBool(bool a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareChar(char a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    bool compareText(const std::string& a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts);
    // Texts without regard to case; LIKE: b occurs in a.
    static bool compareTexts(const std::string& a, int op, const std::string& b);

private:
    bool intComparison(std::int32_t a, int op, ZdiAttribute* value, ZdiConflictSet* conflicts, const char* what);
    std::string typeText(ZdiGeoObject* object);
};
