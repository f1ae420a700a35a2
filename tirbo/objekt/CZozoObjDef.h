#pragma once
// Object definitions read from a definition file (.def): compaction rules
// (a compact attribute and the ordered names of the sub-attributes its words
// stand for) and formatting rules (a name and its format text). The file base
// keeps a pointer to one catalogue without owning it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "CEgenskap.h"

class CTirboDatagruppe;

class CZozoObjDef {
public:
    CZozoObjDef();
    virtual ~CZozoObjDef();
    CZozoObjDef(const CZozoObjDef&) = delete;
    CZozoObjDef& operator=(const CZozoObjDef&) = delete;

    // Empties the catalogue and reads the file (default extension "def");
    // false when it cannot be opened.
    bool LesDef(std::u16string_view sti);
    void Tom();
    // The format text of the name; false when it has no rule.
    bool FinnFormatering(std::u16string_view navn, std::u16string& format) const;

    // Each word of a compact value becomes a sub-attribute named by the rule.
    void DekompaktifiserEgenskap(CEgenskap* egenskap) const;
    void DekompaktifiserDatagruppe(CTirboDatagruppe* gruppe) const;
    void DekompaktifiserListe(CEgenskapListe& liste) const;
    // The named sub-attributes are joined into the value again.
    void KompaktifiserEgenskap(CEgenskap* egenskap) const;
    void KompaktifiserDatagruppe(CTirboDatagruppe* gruppe) const;
    void KompaktifiserListe(CEgenskapListe& liste) const;

    const std::map<std::u16string, std::vector<std::u16string>>& GetKompaktifisering() const
    {
        return Kompaktifisering;
    }
    const std::map<std::u16string, std::u16string>& GetFormatering() const { return Formatering; }

private:
    void LesKompaktRegel(const char16_t* linje);
    void LesFormatRegel(const char16_t* linje);

    std::map<std::u16string, std::vector<std::u16string>> Kompaktifisering;
    std::map<std::u16string, std::u16string> Formatering;
};
