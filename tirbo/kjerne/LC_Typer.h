#pragma once
// The records of the file base: the group reference, the head's coordinate
// record, the name table, the group-table entry, the geographical index, the
// administration block of a data file and of the open base, and the ZOZO line
// reader. Several of them are also stored in the index files; their stored
// layouts are written field by field by LC_Lagring.h, never as memory.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LI_Blokktabell.h"
#include "LI_Karttabell.h"
#include "LI_Lenker.h"
#include "LI_RbKart.h"
#include "LI_SnrTabell.h"
#include "TirboFelles.h"
#include "UT_Fil.h"
#include "UT_Filvakt.h"
#include "UT_Sti.h"

// What a group's name line in the text says: its name number and serial number.
struct LB_GRUPPEID {
    int16_t navn = -1;
    int32_t snr = 0;
    bool operator==(const LB_GRUPPEID&) const = default;
};

struct LC_FILADM;
struct LC_BASEBLOKK;
struct LI_GEO_ELEMENT;

// Reference to a group: data file and group number (0 the head, -1 none).
struct LC_BGR {
    LC_FILADM* pFil = nullptr;
    int32_t lNr = -1;
    bool operator==(const LC_BGR&) const = default;
};

// Part flags of LC_GetTransEx and LC_PutTrans.
enum : uint16_t {
    LC_TR_KOORDSYS = 0x001,
    LC_TR_TRANSSYS = 0x002,
    LC_TR_GEOSYS = 0x004,
    LC_TR_GEOKOORD = 0x008,
    LC_TR_ORIGO = 0x010,
    LC_TR_ENHET = 0x020,
    LC_TR_ENHET_H = 0x040,
    LC_TR_ENHET_D = 0x080,
    LC_TR_VERT_DATUM = 0x100,
    LC_TR_VERT_INT = 0x200,
    LC_TR_VERT_DELTA = 0x400,
    LC_TR_ALT = 0xFFFF,
};

// The head's coordinate system and units (..TRANSPAR). 312 bytes stored.
struct LC_TRANSPAR {
    int16_t Koordsys = 0;
    char16_t KoordsysDatum[36] = {};
    char16_t KoordsysProjek[36] = {};
    int16_t Transsys = 0;
    double Geotrans[6] = {};
    int16_t Geosys[3] = {};
    int32_t Geokoord = 0;
    double Origo_e = 0.0;
    double Origo_n = 0.0;
    double Enhet = 0.0;
    double Enhet_h = 0.0;
    double Enhet_d = 0.0;
    char16_t VertDatum1[7] = {};
    char16_t VertDatum2[6] = {};
    char16_t VertDatum3[6] = {};
    char16_t VertDatum4[2] = {};
    int16_t VertInt[3] = {};
    int16_t VertDelta[2] = {};
};

// Name table of a data file. 52,004 bytes stored.
inline constexpr int16_t LN_MAX_NAVN = 500;
inline constexpr int16_t LN_ANT_STANDARD = 43;
inline constexpr size_t LN_NAVN_LENGDE = 50;  // 49 units and the terminator
inline constexpr uint8_t LN_PARAM_ALLE = 255;

struct LN_NAVN {
    char16_t szNavn[LN_NAVN_LENGDE] = {};
    uint8_t ucAntPar = 0;
    uint8_t ucNiva = 0;
    uint8_t ucBrukt = 0;
};

struct LC_NAVNETABELL {
    int16_t sAntNavn = 0;
    std::array<LN_NAVN, LN_MAX_NAVN> Navn{};
};

// Numbers of the standard names.
enum : int16_t {
    L_SLUTT = 0, L_PUNKT = 1, L_LINJE = 2, L_KURVE = 3, L_BUE = 4, L_BUEP = 5, L_SIRKEL = 6,
    L_SIRKELP = 7, L_KLOTOIDE = 8, L_SVERM = 9, L_TEKST = 10, L_TRASE = 11, L_FLATE = 12,
    L_MULTIFLATE = 13, L_BEZIER = 14, L_RASTER = 15, L_DEF = 16, L_OBJDEF = 17, L_MLINJE = 18,
    L_STRUKTUR = 19, L_OBJEKT = 20, L_SYMBOL = 21, L_HODE = 22, L_NO = 23, L_NOH = 24,
    L_REF1 = 25, L_REF2 = 26, L_RKOLL = 27, L_RADIUS = 28, L_ENHET2 = 29, L_ENHET2H = 30,
    L_ENHET2D = 31, L_ENHET3 = 32, L_ENHET3H = 33, L_ENHET3D = 34, L_ORIGONO = 35, L_HOYDE = 36,
    L_DYBDE = 37, L_NOD = 38, L_GAVLOFLAGG = 39, L_GAVLOLAG = 40, L_OBJTYPE = 41, L_KP = 42,
};

// Info bits of a group.
enum : uint16_t {
    GI_PINFO = 0x0001,
    GI_NAH = 0x0002,
    GI_KP = 0x0004,
    GI_REF = 0x0008,
    GI_OY_REF = 0x0010,
    GI_SLETTA = 0x0020,
    GI_GAVLO = 0x0040,
    GI_NAD = 0x0080,
    GI_READ_ONLY = 0x0100,
    // The reading left out some of the group's text (a line it could not
    // place, or more than the buffer holds): written anew, the group would
    // lose it from the file.
    GI_LEST_DELVIS = 0x0200,
};

// One group of the group table. 136 bytes stored (Grt.Idx).
struct LC_GRTAB_LINJE {
    uint32_t ulPrior[4] = {};
    int64_t n64SosPos = -1;
    int64_t n64RbPos = -1;
    int32_t lForrigeRbGr = -1;
    int32_t lNesteRbGr = -1;
    int16_t sGrNavn = 0;
    int16_t sAntGi = 0;
    int32_t lAntPkt = 0;
    uint16_t usInfo = 0;
    char16_t szObjtype[33] = {};
    uint32_t ulAntTegnGi = 0;
    int32_t lAntTegnPi = 0;
    LI_GEO_ELEMENT* pGeo = nullptr;  // in memory only
};

// A group's ring-buffer record held in memory (its bytes as Rb.Idx has them)
// with the entry that describes it.
struct LC_TEKSTPOST {
    LC_GRTAB_LINJE grt;
    std::vector<uint8_t> post;
    // Where the text is not known (post empty): the record as the base held
    // it, which a write the file refuses puts back.
    std::vector<uint8_t> lest;
};

// A group flagged deleted by the archive's layer handling: hidden from
// reading unless the base runs in that mode.
inline bool LC_ErFlaggetS(const LC_GRTAB_LINJE& g)
{
    return (g.usInfo & GI_SLETTA) && (g.usInfo & GI_GAVLO);
}

// The fields of an entry that its group's content gives (kind, counts,
// flags, object type); the places, the chain and the priorities stay.
inline void LC_KopierGrtInnhold(const LC_GRTAB_LINJE& fra, LC_GRTAB_LINJE& til)
{
    til.sGrNavn = fra.sGrNavn;
    til.sAntGi = fra.sAntGi;
    til.lAntPkt = fra.lAntPkt;
    til.usInfo = fra.usInfo;
    std::copy(std::begin(fra.szObjtype), std::end(fra.szObjtype), til.szObjtype);
    til.ulAntTegnGi = fra.ulAntTegnGi;
    til.lAntTegnPi = fra.lAntTegnPi;
}

// Whether the reading left out some of the group's text, as a reading of
// its text (lest, its info bits) found: reset with every reading.
inline void LC_SettLestDelvis(LC_GRTAB_LINJE& g, uint16_t lest)
{
    g.usInfo = static_cast<uint16_t>((g.usInfo & ~GI_LEST_DELVIS) | (lest & GI_LEST_DELVIS));
}

// A new entry with the content of fra, the rest as in an empty one: the
// same as LC_KopierGrtInnhold into an empty entry, made in one copy.
inline void LC_NyGrtMedInnhold(const LC_GRTAB_LINJE& fra, LC_GRTAB_LINJE& til)
{
    til = fra;
    std::fill(std::begin(til.ulPrior), std::end(til.ulPrior), 0u);
    til.n64SosPos = -1;
    til.n64RbPos = -1;
    til.lForrigeRbGr = -1;
    til.lNesteRbGr = -1;
    til.pGeo = nullptr;
}

// One point of the group buffer. 32 bytes stored; bytes 8..19 hold the KP
// number and PINFO start, or for a point cloud the LAS attributes.
struct LC_PUNKT {
    double dHoyde = -99999.0;
    int16_t sKp = 0;
    int32_t lPiStart = -1;
    uint8_t ucRetur = 0;
    uint8_t ucKlasse = 0;
    uint16_t usIntensitet = 0;
    uint16_t usFarge[4] = {};
};

// The geographical index: an R-tree with at most three children a node.
inline constexpr int LI_GEO_MAX = 3;

struct LI_GEO_NODE;

struct LI_GEO_ELEMENT {
    LI_GEO_NODE* pNode = nullptr;  // the leaf that holds it
    double dOmr[4] = {};           // min east, min north, max east, max north
    int32_t lNr = -1;
};

struct LI_GEO_NODE {
    LI_GEO_NODE* pForelder = nullptr;
    double dOmr[4] = {};
    bool bBlad = true;
    int16_t sAnt = 0;
    std::array<std::unique_ptr<LI_GEO_ELEMENT>, LI_GEO_MAX> Element{};
    std::array<std::unique_ptr<LI_GEO_NODE>, LI_GEO_MAX> Barn{};
};

// A rectangle waiting to go into the geographical index of a data file.
struct LI_GEO_VENT {
    int32_t lNr = -1;
    double dOmr[4] = {};
};

// A grid over the rectangles of a data file's groups, for listing the groups
// of a window in group order: each cell lists the groups whose rectangles
// reach into it. Built when first asked for; it holds while the file's
// rectangles have not changed since.
struct LI_GEO_RUTENETT {
    uint64_t ulEndring = 0;        // the file's ulGeoEndring when built
    int32_t lAntGr = 0;            // the file's lAntGr when built
    double dMin[2] = {};           // lower left corner (east, north)
    double dCelle[2] = {1.0, 1.0}; // size of a cell (east, north)
    int32_t lKolonner = 1;
    int32_t lRader = 1;
    std::vector<uint32_t> Start;   // by cell: where its groups start in Nr
    std::vector<int32_t> Nr;       // group numbers, cell by cell
    std::vector<int32_t> Alltid;   // tested by every search: wide or odd rectangles
};

// The in-memory index tables of a data file. The group table keeps entries
// in place while it grows, so pointers to entries stay valid.
struct LI_TABELLER {
    LI_BLOKKTABELL<LC_GRTAB_LINJE> Grt;
    LI_KARTTABELL<uint32_t> Bt;
    LI_SNR_TABELL Snr;
    // Groups whose bit 0 (pending write) has been set, in any order and
    // maybe twice: the pending writes look at these and not at every group.
    std::vector<int32_t> Ventende;
    // By group number: the group's record is one a reopen took from the
    // saved index, not yet found to be its text's (LB_PostErTekstens) nor
    // written anew. Empty for an index built from the text.
    std::vector<bool> Uprovd;
    // By group number: the group's text is known to be what the writer
    // gives back for it as read (found so at its first write), or the
    // writer's own; the others are looked at before their first write.
    std::vector<bool> SomSkrevet;
    // Group nr marked so (the table grown to at least antGr groups).
    void MerkSomSkrevet(int32_t nr, int32_t antGr)
    {
        if (static_cast<size_t>(nr) >= SomSkrevet.size())
            SomSkrevet.resize(static_cast<size_t>(std::max(nr + 1, antGr)));
        SomSkrevet[static_cast<size_t>(nr)] = true;
    }
    // By group number: a group whose stored record is ahead of its text (its
    // write waiting, or in a write not yet completed) keeps here the record
    // its text in the file is, until that text is written: a change of the
    // file's status is looked at against it (LB_TekstErPostenes).
    std::unordered_map<int32_t, LC_TEKSTPOST> Tekstposter;
    // The ring buffer's file these tables were built or read with, held
    // from then on until they go: another opening of the data file that
    // builds the index anew (another program's base) puts a file of its
    // own at the name, which these tables neither read nor save over.
    struct EgenFil {
        int fd = -1;
        EgenFil() = default;
        EgenFil(const EgenFil&) = delete;
        EgenFil& operator=(const EgenFil&) = delete;
        ~EgenFil();
        void Sett(int ny);
    } RbFil;
};

// Stored sizes.
inline constexpr size_t LC_FILADM_STORRELSE = 53064;
inline constexpr size_t LC_TRANSPAR_STORRELSE = 312;
inline constexpr size_t LC_NAVNETABELL_STORRELSE = 52004;
inline constexpr size_t LC_GRTAB_STORRELSE = 136;
inline constexpr size_t LC_PUNKT_STORRELSE = 32;
inline constexpr size_t LI_GEO_STORRELSE = 32;

// File kinds.
enum : uint32_t { LC_FILTYPE_ZOZO = 0, LC_FILTYPE_GML = 1, LC_FILTYPE_LAS = 2, LC_FILTYPE_OGR = 3 };

// Quality values of the head (..KVALITET).
struct LC_KVALITET {
    char16_t szMetode[15] = {};
    int32_t lNoyaktighet = 999999;
    char16_t szSynbarhet[35] = {};
    char16_t szHMetode[15] = {};
    int32_t lHNoyaktighet = 999999;
};

// Reading flags of a data file.
enum : int16_t {
    LES_OK = 0,
    LES_ULOVLIG_REF = 1,
    LES_ULOVLIG_BUE = 2,
    LES_ULOVLIG_SPRANG = 4,
    LES_ULOVLIG_KOORD = 8, // a coordinate line that is no pair of numbers
    LES_UTEN_SNR = 16,     // a group name without its serial number (read as 0)
};

// A new value for LC_FILADM::ulRbStempel, never given before in the process.
uint64_t LC_NyttRbStempel();

// One data file of a base. 53,064 bytes stored (Adm.Idx).
// A write into a data file's text in progress (LC_Skriving.cpp).
struct LC_SKRIVING;
struct LC_SkrivingSletter {
    void operator()(LC_SKRIVING* s) const noexcept;
};

struct LC_FILADM {
    char16_t szVersjon[50] = {};
    char16_t szIdxVersjon[7] = {};
    int16_t sIdxOpen = 0;
    uint32_t ulPid = 0;
    char16_t szGavloLag[50] = {};
    char16_t szGavloArkiv[60] = {};
    double dGavloOpplosning = 0.0;
    int16_t sAccess = 2;
    std::u16string Navn;           // full path of the data file
    uint32_t ulFilType = LC_FILTYPE_ZOZO;
    std::u16string ArbeidsNavn;    // the ZOZO work file of a GML file
    uint64_t n64SosStorrelse = 0;
    uint64_t n64GmlStorrelse = 0;
    int16_t SosTid[6] = {};
    int16_t GmlTid[6] = {};
    LC_TRANSPAR TransPar;
    int16_t sTransMaske = 0;
    double HodeOmr[4] = {};        // min east, min north, max east, max north
    double HodeHoyde[2] = {-99999.0, -99999.0};
    int16_t sIdxKoordsys = -9999;
    uint32_t ulIdxGeokoord = 1;
    double Omr[4] = {};
    double Hoyde[2] = {-99999.0, -99999.0};
    int16_t sTegnsett = 1;
    int16_t sZozoVersjon = 460;
    int16_t sZozoNiva = 0;
    int16_t sZozoNivaBehov = 0;
    int16_t sLeseFlagg = 0;
    LC_KVALITET Kvalitet;
    uint64_t n64AktPos = 0;        // end of data: where the next group or .SLUTT goes
    uint64_t n64NesteLedigRbPos = 0;
    uint32_t ulSisteRbGr = 0;
    int32_t lMaxSnr = -1;
    int32_t lAntGr = 0;
    LC_NAVNETABELL Navnetabell;
    std::unique_ptr<LI_TABELLER> pIdx;
    std::unique_ptr<LI_GEO_NODE> pGeoRN;
    // Rectangles not yet in the tree, in the order in which they go in (a
    // group that has an element loses it first). The tree is built from
    // them when it is first needed; a search finds the same groups in the
    // same order as if they had gone in one by one. GeoVentSiste gives,
    // by group number, the place of the group's latest waiting rectangle
    // (or -1).
    std::vector<LI_GEO_VENT, LI_STOR_ALLOKATOR<LI_GEO_VENT>> GeoVent;
    std::vector<int32_t, LI_STOR_ALLOKATOR<int32_t>> GeoVentSiste;
    // Counts every change of the groups' rectangles (the grid follows it).
    uint64_t ulGeoEndring = 0;
    // Renewed (from a count of the whole process) when the record is made
    // and whenever a ring-buffer record of the file is written or the
    // base's object definitions are set: what was learnt of the file's
    // groups from their records holds while it stands still, and a record
    // made later at the same place has another.
    uint64_t ulRbStempel = 0;
    std::unique_ptr<LI_GEO_RUTENETT> pGeoRutenett;
    // The rectangles of a reopen's Geo.Idx, taken whole at the reopen (four
    // numbers a group, its record's; no rectangle: the third is 2147483647),
    // mapped or read. While they are here nothing waits in GeoVent and there
    // is no tree: the tree is built straight from them, a noted rectangle
    // moves them into GeoVent first (LI_LesGeoFil). Empty when there are none.
    LI_KARTTABELL<double> GeoFil;
    LC_FILADM* pNesteFil = nullptr;
    LC_BASEBLOKK* pBase = nullptr;
    bool bIdxFeil = false;         // a write to the index failed: it is not saved
    // In memory only: a page mapped from the index files was lost (its
    // tables hold stand-ins), and whether the log has said so.
    bool bKartFeil = false;
    bool bKartFeilMeldt = false;
    // In memory only: the line end the file's text uses, written by every
    // line the base writes into it (-1 not yet looked at, 0 CR LF, 1 LF).
    int8_t sLinjeslutt = -1;
    // In memory only: whether the text begins with the UTF-8 byte-order
    // mark (1 yes, 0 no, -2 the file is empty, -1 not yet looked at), kept
    // as it is when the head is written.
    int8_t sBom = -1;
    // In memory only: the head has no whole ..OMRÅDE, so the data area is
    // that of the groups.
    bool bOmrFraGrupper = false;
    // In memory only: the refused coordinate lines of this reading, and the
    // first of them (file, group and line) for the one message after it.
    int32_t lAntKoordFeil = 0;
    std::u16string ForsteKoordFeil;
    // In memory only: the groups of this reading without a serial number,
    // and the first of them.
    int32_t lAntSnrFeil = 0;
    std::u16string ForsteSnrFeil;
    // In memory only: the transformation errors already logged, one line
    // per error number and file.
    std::vector<int16_t> TransFeilMeldt;
    // In memory only: the faults of references already logged, each once a
    // file (a surface's references are read at every drawing).
    std::unordered_set<std::u16string> RefFeilMeldt;
    // In memory only: the groups they were found in, and the first of them
    // (with its line).
    std::unordered_set<int32_t> RefFeilGrupper;
    std::u16string ForsteRefFeil;
    // In memory only: the write into the text in progress, whose bytes reach
    // the file together when it is completed (none between writes).
    std::unique_ptr<LC_SKRIVING, LC_SkrivingSletter> pSkriving;
    // In memory only: what other programs do to the ZOZO file and its name,
    // watched from the base's first write of it until it lets it go, so
    // that what happens between two writes is told too (UT_Filvakt).
    std::unique_ptr<UT_Filvakt> pVakt;
    // In memory only: the ZOZO file as the base last read or wrote it (its
    // size unknown when the base has not looked). A file that is no longer
    // so was changed behind the base's back: it is not written into, and
    // its index is not saved.
    UT_FILSTAT Kjent;
    bool bEndretUtenfra = false;
    // In memory only: the ZOZO file's hard links the base takes as its own
    // (those it had when the base first met it, LI_Lenker.h), and whether
    // another program has given it a further one since (a backup's snapshot
    // by cp -al or rsync --link-dest, between sessions or while it is open):
    // the first write in place makes it its own again before it touches it
    // (CTirbo::LC_GjorFilenEgen), so that the snapshot keeps what it took. A
    // file the user had linked already is written through. LenkerNotert is
    // the record of them kept for it, beside the index folder where
    // bLenkerVedSiden (the folder, once made, takes it in).
    uint64_t n64LenkerLest = 0;
    bool bNyLenke = false;
    // In memory only: the reason bNyLenke is set is no new name but the
    // file's status another program moved while it had several (the base
    // cannot tell the user's names from a snapshot's then).
    bool bFlereNavnStatusFlyttet = false;
    LI_LENKER LenkerNotert;
    bool bLenkerVedSiden = false;
    // In memory only: the base holds the file (its opening went through).
    // Only then is the record of its links made: a file that could not be
    // opened leaves none that was not there.
    bool bHoldes = false;
    // In memory only: how far the ring buffer's file holds what the base
    // wrote there (or found there at a reopen).
    uint64_t n64RbHelTil = 0;
    // In memory only: the free space of the file's disk, as asked at new groups.
    UT_LedigPlassVakt LedigPlass;
    // In memory only: the file is being read into the base (a GML work
    // file's build is bBygges), and whether a low disk was told while it
    // was: once, not at each of its groups.
    bool bLesesInn = false;
    bool bLitePlassMeldt = false;
    // In memory only: whether the index folder lies on the disk of the file's
    // text (-1: not looked yet).
    int8_t sIdxSammeDisk = -1;
    // In memory only: the file is a work file being built from its document
    // (CTirbo::Bygging): its text is written without the journal.
    bool bBygges = false;
    // In memory only: the build is done but its mark still stands beside the
    // work file, whose text may not be on the disk yet. It goes, the text
    // flushed first, before the first change is written and when the index
    // is saved (CTirbo::LC_FjernByggemerke), so that the opening does not
    // wait for the disk.
    bool bByggemerke = false;
    // In memory only: a GML document's work file, its side files and the
    // mark of its changes (LC_Endringsmerke.h) are on the disk for this
    // document: the first change written since it was opened saw to it
    // (CTirbo::LC_GjorArbeidsfilVarig), so that a crash keeps the changes.
    bool bVarig = false;
    // In memory only: closed by the opening itself, to be opened again at
    // once (the work file of a document read with the common system off):
    // its build's mark stays, and the text is not flushed.
    bool bGjenaapnes = false;
    // In memory only: a GML document's work file whose index was built anew
    // from its text since the map of the document's bytes was made (a crash
    // kept its changes): the group each of the map's numbers names now
    // (INT32_MAX: none), or, with bGmlKartFremmed, a map the mark of the
    // changes does not know, which is not taken. Empty: the map's numbers
    // are the base's.
    std::vector<int32_t> GmlKartNr;
    bool bGmlKartFremmed = false;
    // In memory only: groups whose name or serial number was changed since
    // their text was read, with those the text still has, until the text is
    // written (a group's old place is written over only while it holds it).
    std::unordered_map<int32_t, LB_GRUPPEID> TekstId;
    // In memory only: the GML document as the index read back recorded it,
    // or as it was read into a work file made anew.
    UT_FILSTAT GmlLagret;
    // In memory only: a later state of the document whose status alone a
    // change found moved, its bytes those read: the next change asks no
    // more than its state.
    UT_FILSTAT GmlGodtatt;
    // In memory only: where a change set the work file aside, having found
    // the document changed by another program: the document takes no more
    // changes until it is opened again.
    std::u16string GmlLagtTilSide;
    // In memory only: what tries a change of a GML document's group against
    // the document's form when it is written (gml side, made at the first
    // write, gone when the document is written).
    std::shared_ptr<void> GmlProver;
    // In memory only: a GML document's lock, held from its opening until
    // its close has written it (and moved to the document written in its
    // place): the work file and its changes have one owner.
    UT_FILLAAS Dokumentlaas;
    // In memory only: the private folder (ending in '/') of a GML document
    // read only while another held it (CTirbo::LC_SetBareLesing): its work
    // file and index lie there in place of the document's index folder, and
    // its close removes it.
    std::u16string PrivatMappe;
};

// Whether the file lies in the archive's layer "0".
inline bool LC_ErLag0(const LC_FILADM* pFil)
{
    return pFil->szGavloLag[0] == u'0' && pFil->szGavloLag[1] == 0;
}

// Pause blocks of a file's text, each from its start to its end.
using LB_PAUSER = std::vector<std::pair<int64_t, int64_t>>;

// The ZOZO line reader of a base.
inline constexpr size_t LB_MAX_LINJE = 2048;       // wide characters of the line buffer
inline constexpr size_t LB_MAKS_LESELINJE = 2046;  // a line of this many bytes or more is not read
inline constexpr size_t LB_MAX_BYTELINJE = 16384;  // bytes of the byte line buffer
inline constexpr int LB_MAX_NIVA = 16;

struct LB_LESER {
    char16_t szBuf[LB_MAX_LINJE + 2] = {};
    int64_t n64BufPos = 0;   // file position of the line's start
    int64_t n64NavnPos = 0;  // file position of the current name
    int32_t lCur = 0;        // cursors into szBuf
    int32_t lParStart = 0;
    int32_t lParSlutt = 0;
    int32_t lStartElement = 0;
    int16_t sNavnNr[LB_MAX_NIVA] = {};
    int16_t sNiva = 0;
    int16_t sAntPar = 0;
    int16_t sSisteKode = 0;
    bool bLesNeste = true;
    bool bSammeLinje = false; // the last element, no name, went on with the line of the one before it
    int16_t sTegnsett = 1;
    bool bBufGyldig = false;
    int64_t n64StromPos = 0; // the next byte to read, when bPosKjent
    bool bPosKjent = false;
    FILE* pStrom = nullptr;  // the stream the reader reads
    // Bytes of the stream read ahead: the file's bytes from n64BlokkStart.
    // The room is made once, unset: every read fills what it uses.
    std::unique_ptr<char[]> Blokk;
    int64_t n64BlokkStart = 0;
    size_t BlokkLengde = 0;
    // Pause blocks (#START_PAUSE_LES name ... #SLUTT_PAUSE_LES name): the
    // names of the blocks open, and the blocks passed since the last seek,
    // each from its start marker to the end of its end marker's line.
    std::vector<std::u16string> Pauser;
    LB_PAUSER PauseBlokker;
    // The line ends of pLinjeStrom before n64LinjePos, counted for the line
    // numbers of messages (every write forgets them); bLinjeCr: the byte
    // before n64LinjePos is a CR.
    FILE* pLinjeStrom = nullptr;
    int64_t n64LinjePos = 0;
    int64_t n64Linjeslutter = 0;
    bool bLinjeCr = false;
};

// An open file stream; closes itself.
struct LC_FilLukker {
    void operator()(FILE* f) const;
};
using LC_Strom = std::unique_ptr<FILE, LC_FilLukker>;

// The counts of a group as the reading operations give them.
struct LC_GR_PARA {
    int16_t sGrNavn = -1;
    int16_t sAntGi = 0;
    int32_t lAntPkt = 0;
    uint16_t usInfo = 0;
};

// A search through the point information of the buffer group (caller's).
enum : int16_t { LC_PI_NAVN = 0, LC_PI_KP = 1, LC_PI_HOYDE = 2, LC_PI_KVALITET = 3 };
struct LC_PI_SOK {
    int16_t sType = LC_PI_NAVN;
    char16_t szPinfoNavn[50] = {};
    int32_t lPnr = 0;    // the last point visited
    int32_t lSluttPnr = 0; // one past the last point searched
    int32_t lPiPos = 0;  // character position in the current point's PINFO
};

// A search over a range of serial numbers of one data file (caller's).
struct LC_SNRSOK {
    LC_FILADM* pFil = nullptr;
    int32_t lMinSnr = 0;
    int32_t lMaxSnr = 0;
    int32_t lAktSnr = 0;
};

// The point-cloud values of one point (LC_GetLasPunkt).
struct LC_LAS_PUNKT {
    uint8_t ucRetur = 0;
    uint8_t ucKlasse = 0;
    uint16_t usIntensitet = 0;
    uint16_t usFarge[4] = {};
};

// The open base.
struct LC_BASEBLOKK {
    uint8_t ucFellesSys = 0;
    int16_t sFellesKoordsys = -9999;
    uint32_t ulFellesGeokoord = 0;
    double dOmr[6] = {};
    uint8_t ucOmrCachet = 0;
    int16_t sAntFiler = 0;
    LB_LESER Leser;
    LC_FILADM* pDataEier = nullptr;
    LC_Strom Data;
    LC_FILADM* pIdxEier = nullptr;
    LC_Strom Idx;
    int16_t sIdxRetning = 0;
    uint64_t n64IdxPos = 0;   // after the last transfer, the bytes waiting in IdxKo included
    // Ring-buffer records written one after the other and not yet passed to
    // the stream; they end at n64IdxPos.
    std::vector<uint8_t> IdxKo;
    // Ring-buffer bytes read ahead (of pIdxEier's file), for reads that follow
    // each other; emptied by every write and by the stream's closing. Two
    // blocks, so that two walks that take turns (a group and the groups it
    // refers to) each keep theirs.
    struct RbForut {
        std::vector<uint8_t> Data;   // keeps its size: a refill writes over it
        size_t Lengde = 0;           // the bytes of Data that hold the file's
        uint64_t n64Start = 0;       // from here
        uint64_t n64Slutt = 0;       // the end of the last record read from it
        uint64_t ulBrukt = 0;        // when it was used last
    };
    std::array<RbForut, 2> RbLes;
    uint64_t ulRbLesTeller = 0;
    uint64_t n64RbLesSlutt = 0;  // the end of the last record read
    // The stream's ring buffer mapped for reading as far as it went when
    // the map was made (a large file's; none before the first read), and
    // whether that was tried; both go with the stream.
    std::unique_ptr<LI_RbKart> pRbKart;
    bool bRbKartProvd = false;
    LC_FILADM* pForsteFil = nullptr;
    LC_FILADM* pSisteFil = nullptr;
    // The index's record of its files (Akt.Idx) of an index saved over a
    // work file whose build's mark still stands: kept here and not on the
    // disk, where it would tell a later opening that a text not yet flushed
    // is current. Only the reopening of the same opening takes it.
    std::u16string AktIMinneKatalog;
    UT_FILSTAT AktIMinneZozo, AktIMinneGml;
};

// A geographical search (caller's): prepared by LC_SokOmr, read with
// LC_SokFoerste and LC_SokNeste.
enum : int16_t { LC_SOK_SKANN = 0, LC_SOK_INDEKS = 1 };
struct LC_GEOSOK {
    int16_t sType = LC_SOK_SKANN;
    double dMinNord = 0.0;
    double dMinOst = 0.0;
    double dMaxNord = 0.0;
    double dMaxOst = 0.0;
    LC_BGR Bgr;                   // the last group returned by a scan
    std::vector<LC_BGR> Treff;    // the hits found through the index
    size_t Pos = 0;               // the hit returned last
    bool bIGang = false;          // between the first hit and the end
    LC_FILADM* pFil = nullptr;    // the one file searched, or none for all
    bool bMerket = false;         // only groups with bit 27
};
