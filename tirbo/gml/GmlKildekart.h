#pragma once
// Where each feature of a GML document lies in its bytes, kept beside the
// work file so that a document written back is the document read with only
// the user's changes in it: a feature whose groups are as they were read is
// copied byte for byte, and one that changed keeps its bytes with only
// what changed replaced in them (a value's text, a property added after its
// last one or taken out, the coordinates that moved); only a new feature is
// written anew. The reader writes the map; the writer takes it only while
// the document is the one it was made from (its size and modification
// time) and writes it again for the document it wrote.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "GmlTegnsett.h"
#include "LC_Typer.h"
#include "LI_StorMinne.h"
#include "UT_Fil.h"

class CTirbo;

// A GINFO line of a feature's first group whose value is the text of one
// element of the document: the text's bytes [fra, til).
struct GmlKildeTekst {
    int16_t linje = 0;
    int64_t fra = 0, til = 0;
    int32_t verditype = 0; // as the reader's GmlEgenskap (2, 3 dates, 4 boolean)
    std::u16string navn;   // the line's dots and name, before its value
    uint64_t avtrykk = 0;  // the line's fingerprint
};

// A property of a feature (an element in the feature, or for a feature
// straight in the root of a plain XML document, beside it): its start
// tag's "<" and its end tag's "<" (an empty element's own), and the lines
// of the feature's first group it gave.
struct GmlKildeEgenskap {
    int64_t fra = 0, til = 0;
    int16_t linje = 0, antall = 0; // first line from 1; 0: none
    // 1: it holds the geometry the group is written with; 2: another
    // geometry whose points the group took (a surface's line), with punkter
    // the fingerprint of the group's points as read. A surface's (1) whose
    // point the reader put inside it, for no property holds one, has the
    // fingerprint of that point in punkter (0: not known).
    int8_t geometri = 0;
    // While the map is made: punkter is to be taken for a surface's point.
    bool beregnetPunkt = false;
    uint64_t punkter = 0;
};

// The lists of a feature (its groups, the fingerprints of its first group's
// lines, its texts, its properties) lie in the map's pools, one run each: a
// document of millions of features then costs no allocation per feature.
struct GmlKildeObjekt {
    int32_t gruppe = -1;           // the feature's first group
    int64_t start = 0, slutt = 0;  // the member's bytes [start, slutt)
    bool utenMedlem = false;       // the feature stands without a member element
    uint64_t geoAvtrykk = 0;       // its groups' points and the other groups' lines
    uint32_t grupperFra = 0, antallGrupper = 0; // every group, the first one first
    uint32_t teksterFra = 0, antallTekster = 0;
    uint32_t egenskaperFra = 0, antallEgenskaper = 0;
    // The first group's lines: how many, the fingerprint of each, and the
    // fingerprint of those that are no text (the texts have their own).
    uint32_t antallLinjer = 0;
    uint32_t linjerFra = 0;
    uint64_t andreLinjer = 0;
};

struct GmlKildekart {
    // The document the map was made from: its size and time in seconds, and
    // its state to the nanosecond with its identity (a change within the
    // second of the same size passes the former).
    int64_t storrelse = -1;
    int16_t tid[6] = {};
    UT_FILSTAT fil;
    // Where the root's end tag begins (new features go before it), the
    // member element's qualified name (empty: features without one, as in
    // gml:featureMembers) and whether the root is the one feature: a
    // geometry, or a feature with its properties.
    int64_t rotSlutt = -1;
    std::u16string medlem;
    bool rotGeometri = false;
    bool rotObjekt = false;
    // The document's character set: texts put into its bytes are written in it.
    GmlTegnsettArt tegnsett = GmlTegnsettArt::Utf8;
    // A fingerprint of the document's bytes, whole (UT_Avtrykk): a document
    // whose status alone moved since (its time, rights, owner or links) is
    // the one the map was made from only while its bytes give it. None in a
    // map of an earlier form.
    bool harBytesAvtrykk = false;
    uint64_t bytesAvtrykk = 0;
    // In huge pages where the system has them: a document's features are
    // many, and its tables are made in one reading.
    std::vector<GmlKildeObjekt, LI_STOR_ALLOKATOR<GmlKildeObjekt>> objekter; // in the document's order
    std::vector<int32_t, LI_STOR_ALLOKATOR<int32_t>> grupper;
    std::vector<GmlKildeTekst, LI_STOR_ALLOKATOR<GmlKildeTekst>> tekster;
    std::vector<GmlKildeEgenskap, LI_STOR_ALLOKATOR<GmlKildeEgenskap>> egenskaper;
    std::vector<uint64_t, LI_STOR_ALLOKATOR<uint64_t>> linjeAvtrykk;

    std::span<const GmlKildeEgenskap> Egenskaper(const GmlKildeObjekt& o) const
    {
        return {egenskaper.data() + o.egenskaperFra, o.antallEgenskaper};
    }
    // The fingerprints of the first group's lines (none before they are set).
    std::span<const uint64_t> Linjer(const GmlKildeObjekt& o) const
    {
        return o.linjerFra + o.antallLinjer <= linjeAvtrykk.size()
                   ? std::span<const uint64_t>(linjeAvtrykk.data() + o.linjerFra, o.antallLinjer)
                   : std::span<const uint64_t>();
    }
    std::span<const int32_t> Grupper(const GmlKildeObjekt& o) const { return {grupper.data() + o.grupperFra, o.antallGrupper}; }
    std::span<const GmlKildeTekst> Tekster(const GmlKildeObjekt& o) const
    {
        return {tekster.data() + o.teksterFra, o.antallTekster};
    }
    // Appends a feature with its groups and texts; linjer are the
    // fingerprints of its first group's lines (none: set later).
    void LeggTil(GmlKildeObjekt o, std::span<const int32_t> g, std::span<const uint64_t> linjer,
                 std::span<const GmlKildeTekst> t, std::span<const GmlKildeEgenskap> e = {});
    // Sets a feature's fingerprints of lines from those of its first group
    // (with lagre also kept as the feature's lines).
    void SettLinjer(GmlKildeObjekt& o, std::span<const uint64_t> linjer, bool lagre = true);
    // The fingerprint of the lines that are no text of the feature.
    static uint64_t AndreLinjer(std::span<const uint64_t> linjer, std::span<const GmlKildeTekst> tekster);
};

// The map's file for the document (in its index folder).
std::u16string GmlKildekartSti(CTirbo& tirbo, std::u16string_view dokument);
// Written beside its place and renamed over it, so that a map is whole or
// missing; false when it cannot be written.
bool GmlSkrivKildekart(const GmlKildekart& kart, const std::u16string& sti);
// The map, when it is whole and made from the document as it is now: the
// same file, as it was to the nanosecond, or with only its status moved and
// its bytes, read whole, those of the map's fingerprint (the map keeps the
// state it was made from); otherwise false.
bool GmlLesKildekart(const std::u16string& sti, const std::u16string& dokument, GmlKildekart& kart);
// What the root of the document the map was made from is, as it is now:
// 0 a collection, 1 one geometry, 2 one feature (none: no map of it).
std::optional<int> GmlKildekartRot(const std::u16string& sti, const std::u16string& dokument);
// Whether the open document is the file the map was made from with the
// bytes it was made from, read whole (its status may have moved); naa gets
// its state.
bool GmlSammeBytes(int fd, const GmlKildekart& kart, UT_FILSTAT* naa);
// Gives the map the fingerprint of the document's bytes, read whole while
// it is the file of the map's state; false (none) otherwise.
bool GmlTaBytesAvtrykk(GmlKildekart& kart, const std::u16string& dokument);
// The map's group numbers as nr gives them (nr[old] the new one; a number
// past it is kept).
void GmlNyeKartnumre(GmlKildekart& kart, const std::vector<int32_t>& nr);
// The document's size and modification time (with fil, its whole state);
// false when it has none.
bool GmlDokumentTid(const std::u16string& dokument, int64_t& storrelse, int16_t (&tid)[6],
                    UT_FILSTAT* fil = nullptr);
// The length of the byte-order mark the document begins with (UTF-8's or
// UTF-16's; 0 when it has none): the parser's offsets leave it out.
uint64_t GmlBomLengde(const std::u16string& dokument);
// The character set of the document's bytes when texts can be put into
// them (GmlTegnsettArt), otherwise none.
std::optional<GmlTegnsettArt> GmlDokumentetsTegnsett(const std::u16string& dokument);

// Fingerprints of the buffer group (its lines and its points), for telling
// whether a group is as it was read.
struct GmlGruppeAvtrykk {
    uint64_t punkter = 0;  // its points
    uint64_t linjeSum = 0; // its lines
};
// With linjer, the fingerprint of each line is appended to it.
GmlGruppeAvtrykk GmlBufferAvtrykk(CTirbo& tirbo, std::vector<uint64_t>* linjer = nullptr);
// The fingerprint of a feature's groups beside its first group's lines (its
// groups' points, the other groups' lines), from theirs (the first one
// first). With the first group's lines (GmlKildeObjekt) it tells whether the
// feature is as it was read.
uint64_t GmlObjektAvtrykk(const std::vector<const GmlGruppeAvtrykk*>& grupper);
// The same, each group read into the buffer; false when one of them cannot
// be read or is deleted.
// forsteLinjer, when given, takes the first group's lines' (emptied first).
bool GmlObjektAvtrykk(CTirbo& tirbo, LC_FILADM* fil, std::span<const int32_t> grupper, uint64_t& geo,
                      std::vector<uint64_t>* forsteLinjer);
