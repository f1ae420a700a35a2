#pragma once
// The XML head of a GML data file: what the GML writer needs to write a
// document back (namespace declarations, schema locations, the kind of data
// set and two switches), kept in the head of the ZOZO work file as one
// attribute tree named XML.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "CEgenskap.h"

class CTirbo;
struct LC_FILADM;

class CTbXmlHode {
public:
    // helEidGeo: the GML option that geometry is written whole ("HelGeo").
    CTbXmlHode(CTirbo* tirbo, int16_t niva, bool helEidGeo = false);
    ~CTbXmlHode();
    CTbXmlHode(const CTbXmlHode&) = delete;
    CTbXmlHode& operator=(const CTbXmlHode&) = delete;

    bool HarNavnerom(std::u16string_view uri) const;
    // Declares the namespace unless its URI is declared: at the position
    // among the declarations, or last when it is negative or past the end.
    void LeggTilNavnerom(std::u16string_view prefiks, std::u16string_view uri, int64_t posisjon);
    void LeggTilSkjema(std::u16string_view navnerom, std::u16string_view plassering, bool anforsel);
    // Pairs of namespace and location separated by white space; false when
    // the last namespace has no location.
    bool LesSkjemaplassering(std::u16string_view tekst);
    // Fills the head from the XML attribute of the file's head group; the
    // group buffer is left holding the head.
    bool LesFraHode(LC_FILADM* pFil);
    void SettDatasettType(std::u16string_view tekst);
    void SettNavnerom(std::u16string_view tekst);
    void SettTypenavn(bool typenavn);
    bool GetTypenavn() const { return typenavnMerke; }
    bool GetHelEidGeo() const { return helEidGeoMerke; }

    CEgenskap* GetXml() const { return xml.get(); }
    CEgenskap* GetXmlns() const { return xmlns; }
    CEgenskap* GetSchemaLocation() const { return schemaLocation; }
    CEgenskap* GetDatasettType() const { return datasettType; }
    CEgenskap* GetNavneromEgenskap() const { return navnerom; }
    CEgenskap* GetTypenavnEgenskap() const { return typenavn; }
    CEgenskap* GetHelEidGeoEgenskap() const { return helEidGeo; }

private:
    CTirbo* tirbo;
    std::unique_ptr<CEgenskap> xml;
    CEgenskap* xmlns = nullptr;
    CEgenskap* datasettType = nullptr;
    CEgenskap* schemaLocation = nullptr;
    CEgenskap* typenavn = nullptr;
    CEgenskap* navnerom = nullptr;
    CEgenskap* helEidGeo = nullptr;
    bool helEidGeoMerke = false;
    bool typenavnMerke = false;
    std::map<std::u16string, CEgenskap*> navneromTabell;
};
