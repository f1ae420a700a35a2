#pragma once
// DRGdmGidText: cadastral identifier texts. A tree of cadastral numbers (farm number, use
// number, leasehold number and two more levels), with the municipality in its root,
// read from identifier texts or GID and MATRIKKELENHET attributes and written as a
// compact text such as "0301-12/3-5,7 ".
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <string>

class ZdiAttribute;
class ZdiConflictSet;
class ZdiGeoObject;

class DRGdmGidText {
public:
    DRGdmGidText();
    virtual ~DRGdmGidText();

    // Reads comma-separated identifiers (municipality, GNR, BNR, FNR, SNR in fixed
    // widths of 4, 5, 4, 4 and 3 digits) into the tree; extra is the fourth number.
    void getGIDText(int formatType, const std::string& ids, long extra);
    void addNumbersOfAttribute(int formatType, ZdiAttribute* attribute, ZdiConflictSet* conflicts);
    // The identifier text of an object's GID and MATRIKKELENHET attributes.
    void getGIDTextOfFeature(int formatType, ZdiGeoObject* object, std::string& out,
                             ZdiConflictSet* conflicts);
    // The tree as text (format types 1 and 11 put the municipality in front).
    void formatGIDText(int formatType, std::string& out);
    // Rewrites the text attributes of a feature, or of every feature of a geodata set,
    // with the identifier text of its cadastral numbers.
    void updateGIDText(int formatType, ZdiGeoObject* object, ZdiConflictSet* conflicts);

    void insertNumbers(std::list<int>& numbers);
    void writeLevels(std::ostream& out, int depth);

    int municipality = -1;
    std::unique_ptr<std::map<int, DRGdmGidText>> children;
};
