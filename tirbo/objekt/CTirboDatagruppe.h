#pragma once
// Group objects: one ZOZO group of the file base held as an object with its
// name number, serial number, top-level attributes and geometry. A group
// object reads from and writes to the group buffer of its file base; it does
// not follow later changes of the group in the base.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CEgenskap.h"
#include "LC_Typer.h"

class CTirbo;
class CTirboGeometri;
class CTirboGeometriMultiFlate;

class CTirboDatagruppe {
public:
    explicit CTirboDatagruppe(CTirbo* base);
    // Reads the group at once: its attributes (no flags) and geometry.
    CTirboDatagruppe(CTirbo* base, const LC_BGR& bgr);
    // Empty, with that name number (-1 gives .OBJEKT) and serial number.
    CTirboDatagruppe(CTirbo* base, int32_t gnavn, int32_t snr);
    virtual ~CTirboDatagruppe();
    CTirboDatagruppe(const CTirboDatagruppe&) = delete;
    CTirboDatagruppe& operator=(const CTirboDatagruppe&) = delete;

    // Searches from pos (ignoring case); pos ends on the hit or on the count.
    virtual bool FinnEgenskap(uint64_t& pos, std::u16string_view navn);
    bool FinnEgenskap(uint64_t& pos, std::u16string_view navn, bool ignorerStorSmaa);

    // Reads the attributes of the buffer group. utenEgne leaves out the
    // names the library keeps itself, bareMedPunktum lines without a leading
    // dot, storeBokstaver compares names in capitals. False without a group.
    bool LesEgenskaper(bool utenEgne, bool bareMedPunktum, bool storeBokstaver);
    // Reads group Bgr into the buffer again and builds the geometry from it:
    // the points of lines, arcs, circles and swarms, the surfaces of .FLATE
    // and .MULTIFLATE with the group's own point beside them.
    void LesGeometri();
    // Writes name line, serial number, attributes and surface references
    // into the buffer group; the caller writes the buffer back.
    void SkrivGruppe();
    void SlettEgenskap(uint64_t pos);
    void SetGnavn(int32_t gnavn) { Gnavn = gnavn; }

    int32_t GetGnavn() const { return Gnavn; }
    int32_t GetSnr() const { return Snr; }
    void SetSnr(int32_t snr) { Snr = snr; }
    const LC_BGR& GetBgr() const { return Bgr; }
    CTirbo* GetBase() const { return Base; }
    size_t AntallEgenskaper() const { return Egenskaper.size(); }
    CEgenskap* GetEgenskap(uint64_t pos) const { return pos < Egenskaper.size() ? Egenskaper[pos].get() : nullptr; }
    CEgenskapListe& GetEgenskaper() { return Egenskaper; }
    // The geometry (for a surface group its representation point) and the
    // surfaces; held by the group or by the attribute that carries them.
    CTirboGeometri* GetGeometri() const { return Geometri; }
    CTirboGeometriMultiFlate* GetFlateGeometri() const { return FlateGeometri; }
    void SetGeometri(std::unique_ptr<CTirboGeometri> geometri);
    void SetFlateGeometri(std::unique_ptr<CTirboGeometriMultiFlate> flate);

protected:
    // Reads the attributes with objects of the given kind.
    template <class E>
    bool LesEgenskaperSom(bool utenEgne, bool bareMedPunktum, bool storeBokstaver, uint16_t* info);
    // Line 1: "." and the group name, and the serial number.
    void SkrivNavnelinje();
    // Takes an attribute just read.
    virtual void LeggTilLest(std::unique_ptr<CEgenskap> egenskap);

    CEgenskapListe Egenskaper;
    CTirbo* Base = nullptr;
    LC_BGR Bgr;
    int32_t Gnavn = L_OBJEKT;
    int32_t Snr = 0;
    CTirboGeometri* Geometri = nullptr;
    CTirboGeometriMultiFlate* FlateGeometri = nullptr;
    // Empty once an attribute carries the geometry.
    std::unique_ptr<CTirboGeometri> EgenGeometri;
    std::unique_ptr<CTirboGeometriMultiFlate> EgenFlate;
};

class CGMLDatagruppe : public CTirboDatagruppe {
public:
    explicit CGMLDatagruppe(CTirbo* base);
    ~CGMLDatagruppe() override;

    // Reads the buffer group as GML elements; OBJTYPE is kept apart.
    bool LesGruppe(bool utenEgne, bool bareMedPunktum, bool storeBokstaver);
    // Writes the object into the buffer group and the group back to its file.
    bool SkrivGruppe(bool kompakt);
    // Replaces the buffer group's points by the geometry's.
    void SkrivGeometri();
    // A new object with the same structure and no values.
    std::unique_ptr<CGMLDatagruppe> KopierStruktur() const;
    // A copy of the tree without values; the geometry roles move to the copy.
    std::unique_ptr<CGMLEgenskap> KopierEgenskap(const CGMLEgenskap* egenskap, CGMLDatagruppe* mal) const;
    void RegistrerGeometri(CGMLEgenskap* egenskap, int32_t gnavn);
    CGMLEgenskap* FinnGeometriEgenskapForGnavn(int32_t gnavn) const;
    using CTirboDatagruppe::FinnEgenskap;
    // Wrap-around search by name and namespace.
    CGMLEgenskap* FinnEgenskap(std::u16string_view navn, std::u16string_view navnerom);
    void LeggTilEgenskap(std::unique_ptr<CEgenskap> egenskap);
    bool SettInnEgenskap(std::unique_ptr<CEgenskap> egenskap, uint64_t pos);
    std::unique_ptr<CEgenskap> TaUtEgenskap(uint64_t pos);
    void SetGmlId(const char16_t* id);
    const char16_t* GetGmlId() const { return HarGmlId ? GmlId.c_str() : nullptr; }
    void SetStartPosisjon(int64_t pos) { StartPosisjon = pos; }
    void SetSluttPosisjon(int64_t pos) { SluttPosisjon = pos; }
    int64_t GetStartPosisjon() const { return StartPosisjon; }
    int64_t GetSluttPosisjon() const { return SluttPosisjon; }
    uint16_t GetInfo() const { return Info; }
    void SetInfo(uint16_t info) { Info = info; }
    // Takes the geometry and the surfaces out of the group, from the group or
    // from the attribute that carries them; the group's links are cleared.
    std::unique_ptr<CTirboGeometri> TaUtAlleGeometri();
    std::unique_ptr<CTirboGeometriMultiFlate> TaUtAlleFlater();

    CGMLEgenskap* GetObjtypeEgenskap() const { return ObjtypeEgenskap.get(); }
    void SetObjtypeEgenskap(std::unique_ptr<CGMLEgenskap> e) { ObjtypeEgenskap = std::move(e); }
    // The attributes in the tree that carry the geometry and the surfaces.
    CGMLEgenskap* GeometriEgenskap = nullptr;
    CGMLEgenskap* FlateEgenskap = nullptr;

protected:
    void LeggTilLest(std::unique_ptr<CEgenskap> egenskap) override;

private:
    std::unique_ptr<CGMLEgenskap> ObjtypeEgenskap;
    std::u16string GmlId;
    bool HarGmlId = false;
    std::multimap<int32_t, CGMLEgenskap*> GeometriEgenskaper;
    uint16_t Info = 0;
    int64_t StartPosisjon = -1;
    int64_t SluttPosisjon = -1;
    uint64_t SokeStart = 0;
};

// Sets the name number from a geometry code of the GML reader.
void SetGeometriType(CTirboDatagruppe* gruppe, int32_t kode);
