#pragma once
// Attribute objects: one ZOZO attribute of a group (a GINFO line and the
// deeper lines that follow it) or one entry of a point's point information,
// held as a small tree. An attribute owns its sub-attributes; the parent link
// is not owning. CGMLEgenskap adds what the GML reader and writer need.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTirbo;
class CEgenskap;
class CTirboGeometri;

// A free-standing list of attributes (point information, callers' lists).
using CEgenskapListe = std::vector<std::unique_ptr<CEgenskap>>;

// Where an attribute comes from.
enum : int16_t { EGENSKAP_GINFO = 2, EGENSKAP_PINFO = 4 };

class CEgenskap {
public:
    // Name cut to 49 characters; null texts count as empty.
    CEgenskap(int16_t niva, int16_t art, const char16_t* navn, const char16_t* verdi);
    // Kind 2, the name is not cut.
    CEgenskap(int16_t niva, std::u16string_view navn, std::u16string_view verdi);
    CEgenskap();
    virtual ~CEgenskap();
    CEgenskap(const CEgenskap&) = delete;
    CEgenskap& operator=(const CEgenskap&) = delete;

    // Reads this attribute from GINFO line linje of the buffer group and its
    // deeper lines up to sisteLinje; linje ends on the line after them.
    virtual void Les(CTirbo& base, int16_t niva, int16_t& linje, int16_t sisteLinje);
    virtual void SetVerdi(const std::u16string& verdi);
    virtual void SetVerdi(const char16_t* verdi);
    virtual void SetNavn(const char16_t* navn);
    // Searches from pos for a sub-attribute of that name (ignoring case);
    // pos ends on the hit, or on the count after a failed search.
    virtual bool FinnUnderegenskap(int32_t& pos, std::u16string_view navn);
    virtual const std::u16string& GetVerdi() const;
    virtual const std::u16string& GetNavn() const;
    virtual CEgenskap* GetForelder() const;

    bool FinnUnderegenskap(int32_t& pos, std::u16string_view navn, bool ignorerStorSmaa);
    int16_t GetNiva() const { return Niva; }
    int16_t GetArt() const { return Art; }
    void SetForelder(CEgenskap* forelder) { Forelder = forelder; }

    size_t AntallUnderegenskaper() const { return Underegenskaper.size(); }
    CEgenskap* GetUnderegenskap(int32_t pos) const;
    // Appends without setting the parent.
    void LeggTilUnderegenskap(std::unique_ptr<CEgenskap> egenskap);
    bool SettInnUnderegenskap(std::unique_ptr<CEgenskap> egenskap, uint64_t pos);
    // Removes without deleting; the parent link is cleared.
    std::unique_ptr<CEgenskap> TaUtUnderegenskap(uint64_t pos);
    void SlettUnderegenskap(int32_t pos);
    // Sets the level and each sub-attribute's to one more than its parent's.
    void SetNiva(int16_t niva);

    // Appends the tree to the buffer group as new GINFO lines, depth first.
    void LeggTilGruppe(CTirbo& base);
    // Writes the attribute into existing line linje, inserting lines for its
    // sub-attributes (counted in antSattInn); linje ends after the tree.
    void SkrivGinfo(CTirbo& base, int16_t& linje, int16_t& antSattInn);
    // Appends the tree to a point-information text of at most 511 characters.
    void LagPunktTekst(std::u16string& tekst) const;
    // The GINFO text of the attribute (without sub-attributes).
    std::u16string Tekst(size_t grense) const;

protected:
    int16_t Niva = 0;
    int16_t Art = EGENSKAP_GINFO;
    std::u16string Navn;
    std::u16string Verdi;
    CEgenskapListe Underegenskaper;
    CEgenskap* Forelder = nullptr;

    // Name and value of a GINFO line (the name taken from after its dots).
    void TolkLinje(std::u16string_view tekst, int16_t nivaTekst);
};

// Element kinds of a GML element.
enum : int32_t {
    GML_ELEMENT_VANLIG = 0,
    GML_ELEMENT_GEOMETRI_INT = 3,
    GML_ELEMENT_GEOMETRI_REF = 4,
    GML_ELEMENT_GEOMETRI = 5,
    GML_ELEMENT_FLATE = 6,
    GML_ELEMENT_REF = 7,
    GML_ELEMENT_HAR_REF = 8,
};
// Schema value types of a simple element.
enum : int32_t {
    GML_VERDITYPE_IKKE_SATT = 0,
    GML_VERDITYPE_STRENG = 1,
    GML_VERDITYPE_DATO = 2,
    GML_VERDITYPE_DATOTID = 3,
    GML_VERDITYPE_BOOLSK = 4,
    GML_VERDITYPE_ANNEN = 5,
};

class CGMLEgenskap : public CEgenskap {
public:
    CGMLEgenskap();
    CGMLEgenskap(int16_t niva, std::u16string_view navn, std::u16string_view verdi);
    // A copy of a template element: see NyKopi.
    CGMLEgenskap(const CGMLEgenskap& kilde, bool gjentatt, bool kopierVerdi, bool kopierUnder);
    ~CGMLEgenskap() override;

    void Les(CTirbo& base, int16_t niva, int16_t& linje, int16_t sisteLinje) override;

    // A copy with the schema facts; the value only with kopierVerdi, and with
    // kopierUnder the sub-elements made from the schema, copied the same way.
    static std::unique_ptr<CGMLEgenskap> NyKopi(const CGMLEgenskap& kilde, bool gjentatt, bool kopierVerdi,
                                                bool kopierUnder);

    CGMLEgenskap* FinnGeometriEgenskap() const;
    bool ErLik(std::u16string_view navn, std::u16string_view navnerom) const;
    // Wrap-around search from where the last hit ended.
    CGMLEgenskap* FinnUnderelement(std::u16string_view navn, std::u16string_view navnerom);
    // At most 69 characters are kept; null changes nothing.
    void SetZozoNavn(const char16_t* navn);
    const char16_t* GetZozoNavn() const { return HarZozoNavn ? ZozoNavn.c_str() : nullptr; }
    // The geometry attached to a geometry element; the element owns it.
    void SetGeometri(std::unique_ptr<CTirboGeometri> geometri);
    CTirboGeometri* GetGeometri() const { return Geometri.get(); }
    std::unique_ptr<CTirboGeometri> TaUtGeometri();
    // The GML way of writing the tree into the buffer group; with kompakt,
    // object-level elements are skipped and their children written a level
    // higher.
    void SkrivGinfo(CTirbo& base, int16_t& linje, int16_t& antSattInn, int32_t& niva, bool kompakt);

    uint8_t ErObjektNiva = 0;
    uint8_t ErGeometri = 0;
    uint8_t AnonymType = 0;
    uint64_t MinForekomst = 0;
    uint64_t MaksForekomst = 9999999;
    uint8_t Aktiv = 0;
    uint8_t FraSkjema = 0;
    uint8_t Gjentatt = 0;
    uint8_t Utfylt = 0;
    // Owned by the schema model.
    const char16_t* Navnerom = nullptr;
    const char16_t* TypeNavn = nullptr;
    const char16_t* TypeNavnerom = nullptr;
    int32_t ElementArt = GML_ELEMENT_VANLIG;
    int32_t VerdiType = GML_VERDITYPE_IKKE_SATT;
    uint64_t SokeStart = 0;

private:
    std::u16string ZozoNavn;
    bool HarZozoNavn = false;
    std::unique_ptr<CTirboGeometri> Geometri;
};

// The names the library maintains itself (and every three-dot name).
bool ErSystemEgenskap(std::u16string_view navn);
// The text of one attribute: dots and name cut to 49 characters, a blank and
// the value, the whole cut to grense - 1. False when nothing was written.
bool LagEgenskapLinje(std::u16string& mal, size_t grense, int16_t niva, std::u16string_view navn,
                      std::u16string_view verdi);
// Sets Aktiv; upwards it also sets the parents that differ, but clearing stops
// at a parent that has not exactly one sub-element.
void SetAktiv(CGMLEgenskap* element, bool aktiv, bool oppover);
// The point information of point pnr of the buffer group as attributes
// appended to the list; false without a group or point information.
bool LagPunktEgenskaper(CEgenskapListe& liste, CTirbo& base, int32_t pnr);
bool SkrivPunktEgenskaper(const CEgenskapListe& liste, CTirbo& base, int32_t pnr);

// The list operations that an attribute (on its sub-attributes) and a group (on
// its attributes) share.
// The first attribute from pos on with the name, letter case ignored or not: pos
// becomes its place, or the list's length when there is none.
bool FinnIListe(const CEgenskapListe& liste, uint64_t& pos, std::u16string_view navn,
                bool ignorerStorSmaa);
// Appends; null is passed over.
void LeggTilIListe(CEgenskapListe& liste, std::unique_ptr<CEgenskap> egenskap);
// Inserts before pos, or appends when pos is past the end; null is passed over.
void SettInnIListe(CEgenskapListe& liste, std::unique_ptr<CEgenskap> egenskap, uint64_t pos);
// Takes the attribute at pos out of the list; null when pos is past the end.
std::unique_ptr<CEgenskap> TaUtAvListe(CEgenskapListe& liste, uint64_t pos);
// Deletes the attribute at pos; nothing when pos is past the end.
void SlettIListe(CEgenskapListe& liste, uint64_t pos);
