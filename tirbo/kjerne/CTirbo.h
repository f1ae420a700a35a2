#pragma once
// The file-base object: one open base of ZOZO data files with their indexes,
// the group buffer and the message routing. Every operation of the C-style
// interface (LO_, LB_, LC_, LI_, LN_, HO_) is a member, so independent bases
// can live side by side; one object is used by one thread at a time.
//
// Operations return short status codes as each states. Bad input in a data
// file is reported with its numbered message and then thrown as
// CTirboFilFeil, which the opening code catches to fail the open of that one
// file; a broken internal invariant throws std::logic_error. The library never
// ends the process.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LC_Typer.h"
#include "LI_StorMinne.h"

class CLasLeser;
class CTbGmlFil;
class CTirboMsgHandler;
class LN_NavneHusk;
class LC_SkrivefeilVakt;
class CTirboOgrMapping;
class OGRLayer;
class CTirboTransformasjon;
class CZozoObjDef;
class EpsgKatalog;
struct LC_UTVALG;
struct LC_UTVALG_BLOKK;
struct LC_UTVALG_ELEMENT;
class LC_GinfoMinne;
class LI_RbForut;
struct LI_LEST_MERKE;
struct LC_FLATE_REF;
struct LasEnheter;
class LC_UtvalgSvar;
class UT_JournalFil;
class LC_Aapningsvakt;

// A data file could not be read or written further. The message has been
// reported (nr is its number) before this is thrown.
class CTirboFilFeil : public std::runtime_error {
public:
    CTirboFilFeil(int16_t nr, const std::string& hva);
    ~CTirboFilFeil() override;
    int16_t nr;
};

// Capacities of the group buffer.
inline constexpr int32_t LC_MAX_PKT = 200000;
inline constexpr int32_t LC_MAX_GINFO_LINJER = 6000;
inline constexpr int32_t LC_MAX_GINFO_TEGN = 250000;
inline constexpr int32_t LC_MAX_PINFO_TEGN = 250000;
inline constexpr size_t LC_RESULTAT_TEGN = 2049;

// Index-save modes of LI_Close and the closing operations.
enum : int16_t { LC_IDX_SLETT = 0, LC_IDX_LAGRE = 1 };
// Island marks of the reference arrays.
inline constexpr int32_t LC_REF_START = 9999999;
inline constexpr int32_t LC_REF_SLUTT = -9999999;
// Index modes of the open operations: reuse a current index, build it anew,
// open without reading the file.
enum : int16_t { LC_IDX_GJENBRUK = 0, LC_IDX_BYGG = 1, LC_IDX_INGEN = 2 };
// Read modes of LC_RxGr: the record from the ring buffer, or the text anew.
enum : int16_t { LC_LES_RB = 0, LC_LES_ZOZO = 1 };
// Write modes of LC_WxGr: the text with the next batch, or at once.
enum : int16_t { LC_SKRIV_VENT = 0, LC_SKRIV_NAA = 1 };
// Kinds of change of LC_SetGavloFlagg.
enum : int16_t { LC_FLAGG_LEST = 0, LC_FLAGG_ENDRET = 1, LC_FLAGG_SLETTET = 2 };
// Statuses of the open operations besides 0 and a system error number.
enum : int16_t {
    LC_APNE_NY = -1,       // a new, empty ZOZO file was made
    LC_APNE_MANGLER = -2,  // the point cloud or vector file does not exist
    LC_APNE_LESEFEIL = -3, // reading failed or was cancelled; the file is closed
    LC_APNE_APEN = -4,     // a file of that name is open already
    LC_APNE_IKKE_ZOZO = -6,
};

// Kinds of LB_LesElement codes.
enum : int16_t {
    LB_KOORD = -1,
    LB_TOMT = -2,
    LB_EGENSKAP = -3,
    LB_KOMMENTAR = -4,
};

// The mark beside a work file whose build from its document is not yet
// whole (CTirbo::Bygging).
std::u16string LC_ByggesSti(std::u16string_view zozo);

class CTirbo {
public:
    CTirbo();
    ~CTirbo();
    CTirbo(const CTirbo&) = delete;
    CTirbo& operator=(const CTirbo&) = delete;

    // ---- The object and the open base ----
    const char16_t* LC_GetVersjon() const { return m_szVersjon; }
    const char16_t* LC_GetIdxVersjon() const { return m_szIdxVersjon; }
    void LC_SetTransformasjon(CTirboTransformasjon* trans) { m_pTrans = trans; }
    CTirboTransformasjon* LC_GetTransformasjon() const { return m_pTrans; }
    // What was kept of the files under the old definitions (the drawing's
    // selections met) is forgotten: the files get new stamps.
    void LC_SetObjDef(CZozoObjDef* objDef);
    CZozoObjDef* LC_GetObjDef() const { return m_pObjDef; }
    // The shared catalogue, built at its first use: most openings never ask.
    const EpsgKatalog& LC_GetEpsgKatalog() const;
    int16_t LC_SetIdxPath(std::u16string_view sti);
    const std::u16string& LC_GetIdxPath() const { return m_IdxPath; }
    void LC_SetIdxLagreIntervall(int32_t antall);
    int32_t LC_GetIdxLagreIntervall() const { return m_lIdxLagreIntervall; }
    int32_t LC_GetAntVentende() const { return m_lAntVentende; }
    int16_t LC_SetGavloModus(int16_t modus);
    int16_t LC_GetGavloModus() const { return m_sGavloModus; }
    void LC_SetHoldFilAapen(int16_t paa);
    int16_t LC_GetHoldFilAapen() const { return m_sHoldFilAapen; }
    void LC_SetEndret(int16_t status) { m_sEndret = status; }
    // Off only to measure what the journal of the writes costs: the text is
    // then written straight into the file, and a crash can leave it torn.
    void LC_SetJournal(bool paa) { m_bJournal = paa; }
    // Off only to measure what the look at a group's text before its first
    // write costs (SjekkSomSkrevet): a group whose reading folded some of
    // its text is then written anew as read.
    void LC_SetSjekkSomSkrevet(bool paa) { m_bSjekkSomSkrevet = paa; }
    // Whether LC_OpenSos makes a ZOZO file that is missing (on by default);
    // a program that only shows files turns it off.
    void LC_SetLagManglendeFil(bool paa) { m_bLagManglende = paa; }
    // Whether the GML documents this base opens are opened to be read only
    // (off by default): one that another program or base holds for change
    // is then read as it stands on disk into a work file in a private folder
    // of this base's own, which its close removes; it cannot be changed, and
    // nothing of it is written back. One nobody holds is opened as ever.
    void LC_SetBareLesing(bool paa) { m_bBareLesing = paa; }
    // The bytes a job's portion gathers before it is written
    // (CTirboJobbSkriving); tests and benchmarks set it smaller.
    void LC_SetJobbPorsjon(int64_t bytes) { m_Jobb.nPorsjon = std::max<int64_t>(bytes, 1); }
    // Whether the data file is still as the base last read or wrote it, its
    // status change time too (true when the base never looked); one that is
    // not is marked changed behind the base's back, and its index is not
    // saved. One whose status alone moved (its times, rights, owner or
    // links: size and inode as the base knows them) is not marked: its text
    // is looked at by the next write (LC_GodtaStatus). naa, where given, gets
    // what the file is now.
    bool LC_FilErSomKjent(LC_FILADM* pFil, UT_FILSTAT* naa = nullptr);
    // The data file's status moved while the base held it (a touch, a
    // chmod, a chown, a new hard link), naa being what it is now, while its
    // size and inode are as the base knows them: its text is looked at once against
    // the base's records (LB_TekstErPostenes). True, naa taken as the file's
    // state, when the text is the base's; false, and the file marked as
    // changed behind the base's back, when it is not (a copy over it that
    // kept its time, an edit whose time was set back). s: the write in
    // progress, which has not touched the file yet (else the file's own).
    bool LC_GodtaStatus(LC_FILADM* pFil, const UT_FILSTAT& naa, LC_SKRIVING* s = nullptr);
    int16_t LC_GetEndret() const { return m_sEndret; }
    // Fixes the base's common coordinate system (the output system of a
    // layer) or frees it again.
    void LC_SetFellesKoordsys(bool paa, int16_t koordsys, uint32_t geokoord);

    void LC_CloseBase(int16_t idxModus);
    LC_FILADM* LC_FinnAapenFil(std::u16string_view filnavn);
    // Whether a file of the open name is the one the name given to
    // LC_FinnAapenFil means (a bare name taken as a ".sos" file).
    static bool LC_ErAapentFilnavn(std::u16string_view filnavn, std::u16string_view aapent);
    int16_t LC_ErFilAapen(std::u16string_view filnavn);
    bool LC_ErFilpeker(const LC_FILADM* pFil) const { return pFil && pFil->szVersjon[0] == m_szVersjon[0]; }
    const char16_t* LC_GetFiNa(LC_FILADM* pFil);
    int16_t LC_GetFiOm(LC_FILADM* pFil, double* minA, double* minN, double* maxA, double* maxN);
    bool LC_GetBaseOmr(double* minA, double* minN, double* maxA, double* maxN);
    const double* LC_GetBaseOmrHoyde();
    int16_t LC_SjekkKoordsys(int16_t* koordsys);
    bool LC_SjekkVertDatum();
    LC_BASEBLOKK* LC_GetBase() { return m_pBase.get(); }

    void LC_OpenBase();
    LC_FILADM* LC_NyFilAdm(LC_BASEBLOKK* pBase);
    void LC_FjernFraFilListe(LC_FILADM* pFil);
    void LC_LeggTilFilListe(LC_FILADM* pFil);
    void LC_FrigiFilAdm(LC_FILADM* pFil);
    void LC_LukkDatastrom();
    const char16_t* LC_GetZozoNavn(LC_FILADM* pFil);
    void LC_SkrivVentendeFil(LC_FILADM* pFil);
    void LC_OppdaterFellesKoordsys();
    bool LC_TransOmr(int16_t fraKoordsys, uint32_t fraGeokoord, const double* omr, int16_t tilKoordsys,
                     uint32_t tilGeokoord, double* ut);
    // Asked for every group a drawing meets: the label is measured only
    // for the error it goes into.
    bool LO_TestFilpeker(const LC_FILADM* pFil, const char16_t* etikett)
    {
        return LC_ErFilpeker(pFil) || filpekerFeil(pFil, etikett);
    }
    bool LO_TestBgr(const LC_BGR* pBgr, const char16_t* etikett);
    bool LO_TestBgrOgFilpeker(const LC_BGR* pBgr, const char16_t* etikett)
    {
        return (pBgr && pBgr->lNr != -1 && LC_ErFilpeker(pBgr->pFil)) || bgrOgFilpekerFeil(pBgr, etikett);
    }

    // ---- Messages ----
    void LC_Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);
    void LC_StartMess(std::u16string_view tekst);
    void LC_ShowMess(double prosent);
    void LC_EndMess();
    int16_t LC_Cancel();
    void LC_ShowText(std::u16string_view tekst);
    void LC_SetMsgHandler(CTirboMsgHandler* handler) { m_pMsgHandler = handler; }
    CTirboMsgHandler* LC_GetMsgHandler() const { return m_pMsgHandler; }
    // Formats into the object's message text and returns it.
    template <class... A>
    const char16_t* LC_Melding(std::u16string_view format, const A&... args);

    // ---- Name table ----
    void LN_InitNavn(LC_NAVNETABELL* tab);
    // Whether a name table read back from an index is one the reader can
    // work with: the standard names in their places, every other name of
    // dots, its level and any number of parameters (as the reader adds
    // them). A damaged one (a name that takes no parameters) would hold the
    // reader at a line that it can never take.
    static bool LN_TabellGyldig(const LC_NAVNETABELL& tab);
    // fil and les, when given, are the reader's, whose line a name of level
    // 1 that is not known is told at.
    int16_t LN_PakkNavn(LC_NAVNETABELL* tab, std::u16string_view navn, int16_t* nr, uint8_t* antPar,
                        FILE* fil = nullptr, LB_LESER* les = nullptr);
    int16_t LN_FinnNavn(LC_NAVNETABELL* tab, std::u16string_view tekst, int16_t* nr);
    const char16_t* LN_GetNavn(const LC_NAVNETABELL* tab, int16_t nr) const;
    const char16_t* LC_GetNavn(LC_FILADM* pFil, int16_t nr, bool* brukt);
    static int16_t LN_GetNiva(std::u16string_view tekst);
    int16_t LN_TestEnhet(const LC_NAVNETABELL* tab, std::u16string_view tekst) const;
    int16_t LN_TestEnhetH(const LC_NAVNETABELL* tab, std::u16string_view tekst) const;
    int16_t LN_TestEnhetD(const LC_NAVNETABELL* tab, std::u16string_view tekst) const;
    static int16_t LN_TestOy(std::u16string_view tekst);
    const char16_t* LN_NavnTekst(const LC_NAVNETABELL* tab, int16_t nr);
    void LC_TolkKvalitet(const char16_t* verdi, char16_t* metode, int32_t* noyaktighet, char16_t* synbarhet,
                         char16_t* hMetode, int32_t* hNoyaktighet);
    void LC_FormaterVerdi(std::u16string& resultat, std::u16string_view metode, int32_t noyaktighet,
                          std::u16string_view synbarhet, std::u16string_view hMetode, int32_t hNoyaktighet);
    LC_NAVNETABELL& LC_GetStandardNavn() { return *m_pNavn; }

    // ---- Opening, closing and moving data files ----
    int16_t LC_OpenSos(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                       int16_t* status);
    // Class mask 0: every point; else only the classes whose bit is set.
    int16_t LC_OpenLas(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                       int16_t* status, uint32_t klasseMaske);
    // A vector file that GDAL/OGR reads, turned into groups.
    int16_t LC_OpenOgr(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                       int16_t* status);
    // A GML document, read by the driver into a ZOZO work file in its index
    // folder (default extension .gml).
    int16_t LC_OpenGml(CTbGmlFil* driver, std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift,
                       LC_FILADM** ppFil, int16_t* status);
    void LC_CloseDatafil(LC_FILADM* pFil, int16_t idxModus, int16_t tilbake);
    // Whether line linje of the head of a GML document's work file, in the
    // buffer, is the base's own (the build's fingerprint, the document's XML
    // head as its writer keeps it): never the user's data to show or edit.
    bool LC_ErEgenHodelinje(const LC_FILADM* pFil, int16_t linje);
    // A GML data file with changed or deleted groups since its document
    // was last written; writing it back (false: not written, reported).
    bool GmlEndret(LC_FILADM* pFil);
    bool SkrivGmlTilbake(LC_FILADM* pFil);
    // Whether a GML data file's document takes group nr as its record now
    // holds it (gml/LC_OpenGml.cpp): false, with why, where the document's
    // form has no room for the change. It reads other groups into the buffer.
    bool GmlTarEndring(LC_FILADM* pFil, int32_t nr, std::u16string& hvorfor);
    // The same for group nr deleted; the buffer stays.
    bool GmlTarSletting(LC_FILADM* pFil, int32_t nr, std::u16string& hvorfor);
    // Whether a GML data file's document is still the one its changes are
    // for (gml/LC_OpenGml.cpp): its state as read, or the same file whose
    // status alone moved with the bytes of the map read (asked once a
    // status). False when another program changed, replaced or removed it.
    bool GmlDokumentSomKjent(LC_FILADM* pFil);
    // A change made after another program changed the document: the work
    // file, with it and the changes not in the document, is set aside as a
    // close would, and the document takes no more; what the user is told.
    std::u16string GmlLeggTilSideVedEndring(LC_FILADM* pFil);
    void LC_FlyttDatafil_Start(LC_FILADM* pFil);
    void LC_FlyttDatafil_Avslutt(LC_FILADM* pFil);
    int16_t LO_InklSos(LC_FILADM* pFil, int16_t fremdrift);
    int16_t LO_InklLas(LC_FILADM* pFil, int16_t fremdrift);
    int16_t LO_InklLasKlasser(LC_FILADM* pFil, uint32_t klasseMaske);
    // `enheter`, when given, gets the units chosen and what they cost.
    void LO_LasKoordsys(const EpsgKatalog& katalog, const CLasLeser& las, uint16_t* maske, LC_TRANSPAR* trans,
                        LasEnheter* enheter = nullptr);
    // 1 read, 0 when the data set cannot be opened or the reading was
    // cancelled.
    int16_t LO_InklOgr(LC_FILADM* pFil);
    // The layer's features as groups; 0 when cancelled.
    int16_t LO_LesOgrLag(LC_FILADM* pFil, OGRLayer* lag, CTirboOgrMapping& mapping);

    // ---- The group buffer ----
    int16_t LC_RxGr(const LC_BGR* pBgr, int16_t lesModus, int16_t* antGi, int32_t* antPkt, uint16_t* info);
    bool LC_RxGrRec(const LC_BGR* pBgr, int16_t lesModus, LC_GR_PARA* para);
    int16_t LC_WxGr(int16_t skrivModus);
    void LC_SetGavloFlagg(int16_t endring);
    void LC_SkrivEndrede();
    int16_t LC_GetGrPara(int16_t* antGi, int32_t* antPkt, uint16_t* info);
    bool LC_GetGrParaRec(LC_GR_PARA* para);
    int16_t LC_GetGrParaBgr(const LC_BGR* pBgr, int16_t* antGi, int32_t* antPkt, uint16_t* info);
    bool LC_GetGrParaBgrRec(const LC_BGR* pBgr, LC_GR_PARA* para);
    const char16_t* LC_GetObjtypeBgr(const LC_BGR* pBgr);
    bool LC_GetCurBgr(LC_BGR* pBgr) const;
    bool LC_GetCurFil(LC_FILADM** ppFil) const;
    static bool LC_ErLikBgr(const LC_BGR* a, const LC_BGR* b);
    LC_GRTAB_LINJE* LC_GetCurGrt() const { return m_pAktGrt; }
    // A base that reads the groups of this base's files into a buffer of
    // its own, on another thread, while this base only reads too (a drawing
    // split over threads): the files and their tables are this base's, the
    // ring-buffer stream its own. The records written so far reach the files
    // first. None while the buffer holds a change not yet written.
    std::unique_ptr<CTirbo> LC_LagLeser();
    // The coordinates of a group as its ring-buffer record holds them (east
    // and north, antPkt of them), read without the buffer, which keeps the
    // group it holds; false for a group that has no record or whose record
    // the buffer holds changed. For a drawing that needs no more of it.
    bool LC_LesKoordinater(const LC_BGR& bgr, std::vector<double>& ost, std::vector<double>& nord);
    // Empties the buffer (group number -1, nothing changed).
    void LC_TomBuffer();
    // A file given up (a reading the disk stopped, whose work file goes):
    // the groups waiting to be written to it, and the buffer's change of
    // one of them, are not written.
    void LC_ForkastVentende(LC_FILADM* pFil);
    // Makes an entry of the file, which the caller has set up, the buffer
    // group as it stands (for building groups by hand).
    void LC_SettBufferGruppe(LC_FILADM* pFil, int32_t lNr);

    // ---- Creating, copying, deleting and stepping groups ----
    int16_t LC_NyGr(LC_FILADM* pFil, std::u16string_view navn, LC_BGR* pBgr, int32_t* snr);
    // Room ahead for about n groups more in the file's tables, for a file
    // built group by group from a document whose size tells how many come:
    // the tables then neither move their entries as they grow nor touch
    // twice the memory they end with. Room not used is never touched.
    void LC_ReserverGrupper(LC_FILADM* pFil, size_t n);
    int16_t LC_CopyGr(CTirbo* kilde, const LC_BGR* pBgr, bool beholdFlagg, bool beholdIdent, int16_t* antGi,
                      int32_t* antPkt, uint16_t* info);
    int16_t LC_CopyGrPara(CTirbo* kilde, const LC_BGR* pBgr, bool beholdFlagg, bool beholdIdent,
                          LC_GR_PARA* para);
    bool LC_DelGr();
    int32_t LC_FiLastGr(LC_FILADM* pFil);
    void LC_InitNextBgr(LC_BGR* pBgr);
    bool LC_NextBgr(LC_BGR* pBgr, bool bakover);
    void LC_InitNextFil(LC_FILADM** ppFil);
    bool LC_NextFil(LC_FILADM** ppFil, bool bakover);
    int16_t LC_AntallFiler() const;
    // New groups and copies get identity lines (..IDENT) while this is on;
    // the namespace of the local identifiers is a setting.
    void LC_SetNyIdentitet(bool paa) { m_bNyIdentitet = paa; }
    bool LC_GetNyIdentitet() const { return m_bNyIdentitet; }
    void LC_SetNavnerom(std::u16string_view uri) { m_Navnerom = uri; }
    const std::u16string& LC_GetNavnerom() const { return m_Navnerom; }

    // ---- Reference lines and the groups that refer to a group ----
    static bool LC_ErRefLinje(std::u16string_view linje, bool forrigeVarRef);
    int16_t LC_DelRef();
    // Reference arrays: an island opens with LC_REF_START and closes with
    // LC_REF_SLUTT; a negative number uses the group against its direction.
    int32_t LC_AntallRef();
    int32_t LC_GetRef(int32_t* ref, int32_t maks, int16_t* linje, int16_t* pos);
    int16_t LC_PutRef(const int32_t* ref, int32_t antall);
    void LC_FinnRefererende(std::vector<int32_t>& liste);
    bool LC_ErReferert();
    int32_t LC_AntallRefererende();
    bool LC_RefererendeFlaggRH();

    // ---- Arcs, lengths and areas ----
    bool LC_GetBuePar(int16_t bakover, double* startA, double* startN, double* sluttA, double* sluttN,
                      double* radius, int16_t* storBue);
    bool LC_GetBuepPunkter(int16_t bakover, double* startA, double* startN, double* midtA, double* midtN,
                           double* sluttA, double* sluttN);
    bool LC_GetSirkelPar(double* sentrumA, double* sentrumN, double* radius);
    bool LC_GetSirkelpPunkter(double* a1, double* n1, double* a2, double* n2, double* a3, double* n3);
    bool LC_BeregnBue(int16_t bakover, double* sentrumA, double* sentrumN, double* radius, double* start,
                      double* sveip, int16_t* feil);
    double LC_BeregnLengde();
    bool LC_BeregnLengde3D(double* lengde);
    double LC_BeregnFlateareal();
    double LC_BeregnArealBidrag(const LC_BGR* pBgr, int16_t bakover);
    bool LC_DelAvsnitt(int32_t forstePnr, int32_t andrePnr, LC_BGR* pNyBgr);
    // Writes a line about a bad arc or reference of the buffer group to the
    // log ("%s" file name, then "%s" name line in the format) and sets the
    // file's reading flag.
    void LC_MeldGeometriFeil(std::u16string_view format, int16_t flagg);
    // A refused coordinate line of the group being read: one log line with
    // the file, the group and the line, and the file's reading flag.
    void LB_MeldKoordinatFeil(LC_FILADM* pFil, std::u16string_view linje);
    // A group name of the group being read without its serial number: one
    // log line with the file and the line, and the file's reading flag.
    void LB_MeldUtenSerienummer(LC_FILADM* pFil, std::u16string_view linje, int64_t pos);
    // A transformation error of the file, logged once per error number.
    void LC_MeldTransFeil(LC_FILADM* pFil, int16_t feil, double nord, double ost, int16_t fra, int16_t til);
    // The area of the file's groups (min east, min north, max east, max
    // north); false when no group has one.
    bool LC_OmrFraGrupper(LC_FILADM* pFil, double* omr);
    // The one message about the refused coordinate lines of a file.
    void MeldKoordinatFeil(LC_FILADM* pFil);
    // The one message about the groups of a file without a serial number.
    void MeldSerienummerFeil(LC_FILADM* pFil);
    // The one message about the faulty references of a file.
    void MeldReferansefeil(LC_FILADM* pFil);
    // " (linje n)" of the line where the buffer group begins in its file's
    // text, while that text is the base's open stream; "" otherwise.
    std::u16string LC_GruppeLinjested();

    // ---- Group bits and priorities ----
    void LC_SetBt(const LC_BGR* pBgr, int16_t bit);
    void LC_ClrBt(const LC_BGR* pBgr, int16_t bit);
    int16_t LC_GetBt(const LC_BGR* pBgr, int16_t bit);
    void LC_ClrBtAlle(int16_t fra, int16_t til);
    void LC_ClrSysBtAlle(int16_t fra, int16_t til);
    void LC_KombinerBt(int16_t bitA, int16_t bitB, int16_t modus);
    int32_t LC_SetBtGrRef(int16_t bit, int16_t sett);
    bool LC_InqPrioritet(const LC_BGR* pBgr, int16_t prioritet);
    // The group's 128 priority bits (bit 127: worked out); false for no group.
    bool LC_GetPrioriteter(const LC_BGR* pBgr, uint32_t (&bits)[4]);
    void LC_EraseAllPrioritet(LC_FILADM* pFil);
    // Marking also reaches the groups a surface refers to, and the groups
    // that meet the group at its node points.
    bool MerkRefGrupper = false;
    bool MerkKpNaboer = false;

    // ---- Serial numbers ----
    void LC_SBSn(LC_SNRSOK* sok, LC_FILADM* pFil, int32_t minSnr, int32_t maxSnr);
    int16_t LC_FFSn(LC_SNRSOK* sok, LC_BGR* pBgr);
    int16_t LC_FLSn(LC_SNRSOK* sok, LC_BGR* pBgr);
    int16_t LC_FNSn(LC_SNRSOK* sok, LC_BGR* pBgr);
    int16_t LC_FPSn(LC_SNRSOK* sok, LC_BGR* pBgr);
    int16_t LC_FFSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi);
    int16_t LC_FLSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi);
    int16_t LC_FNSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi);
    int16_t LC_FPSnBt(LC_SNRSOK* sok, int16_t bit, LC_BGR* pBgr, int16_t verdi);
    int16_t LC_MoveSn(LC_SNRSOK* sok, int32_t snr, LC_BGR* pBgr);
    int16_t LC_FiSn(LC_FILADM* pFil, int32_t snr, LC_BGR* pBgr);
    int32_t LC_FASn(LC_SNRSOK* sok);
    void LS_PutSn();
    void LS_PutSnGr(LC_FILADM* pFil, int32_t lNr, int32_t snr);

    // ---- Backup copies and the temporary record file ----
    // 1 copied, 0 unchanged since the newest run copy, -1 failed.
    int16_t LC_Backup(LC_FILADM* pFil, std::u16string_view katalog, const char16_t* prefiks, int16_t maks,
                      int16_t beholdForste);
    int16_t LC_OpprettTabell(std::u16string_view sti, int32_t antall, int16_t lengde, const void* startPost);
    int16_t LC_SkrivTabell(int32_t nr, const void* post);
    int16_t LC_LesTabell(int32_t nr, void* post);
    void LC_SlettTabell();
    // The path of the open record file (empty when none).
    const std::u16string& LC_GetTabellSti() const { return m_Tabell.sti; }

    // ---- GINFO lines of the buffer group ----
    int16_t LC_AppGiL();
    int16_t LC_InsGiL(int16_t linje, int16_t antall);
    int16_t LC_DelGiL(int16_t linje, int16_t antall);
    std::u16string LC_GetGi(int16_t linje);
    const char16_t* LC_GetGiPeker(int16_t linje);
    void LC_PutGi(int16_t linje, std::u16string_view tekst);
    void LX_PutGi(int16_t linje, std::u16string_view tekst);
    // The first line: the name (the line's first word) and, but for the
    // head, the serial number (none when 0).
    void LX_PutGruppenavn(std::u16string_view linje, int32_t snr);
    const char16_t* LC_GetGP(std::u16string_view navn, int16_t* linje, int16_t sisteLinje);
    const char16_t* LC_FinnGP(std::u16string_view navn);
    int16_t LC_PutGP(std::u16string_view navn, std::u16string_view verdi, int16_t* linje);
    void LC_PutGiVerdi(int16_t linje, std::u16string_view navn, const char16_t* verdi);
    int32_t LC_GetSn();
    void LC_PutSn(int32_t snr);
    void LC_GetCurEnhet(LC_FILADM* pFil, int16_t* hvor, double* enhet, double* enhetH, double* enhetD);
    int16_t LC_UpdateGiEnhet(LC_FILADM* pFil, double enhet, double enhetH, double enhetD);
    int16_t LC_GetCurKvalitet(LC_FILADM* pFil, int16_t* hvor, int32_t pnr, char16_t* metode, int32_t* noyaktighet,
                              char16_t* synbarhet, char16_t* hMetode, int32_t* hNoyaktighet);
    bool LC_GetKvalitet(char16_t* metode, int32_t* noyaktighet, char16_t* synbarhet, char16_t* hMetode,
                        int32_t* hNoyaktighet);

    // ---- Coordinates, heights, node points and point information ----
    int32_t LC_AppKoL(int32_t antall = 1);
    // Appends the points with their coordinates in one step; the number of
    // points afterwards, as LC_AppKoL gives it.
    int32_t LC_AppKoordinater(const double* ost, const double* nord, int32_t antall);
    int32_t LC_InsKoL(int32_t pnr, int32_t antall);
    int32_t LC_DelKoL(int32_t pnr, int32_t antall);
    void LC_GetTK(int32_t pnr, double* ost, double* nord);
    void LC_PutTK(int32_t pnr, double ost, double nord);
    double LC_GetTH(int32_t pnr);
    double LC_GetTD(int32_t pnr);
    void LC_PutTH(int32_t pnr, double hoyde);
    double LC_GetHoyde(int32_t pnr);
    // The heights of antall points from point fra, each as LC_GetHoyde gives
    // it (the group's ..HØYDE looked up once).
    void LC_GetHoyder(int32_t fra, int32_t antall, double* hoyder);
    double LC_GetDybde(int32_t pnr);
    int32_t LC_GetHoydeTab(int16_t bakover, int32_t antall, int32_t start, double* verdier, int32_t* antFylt);
    int32_t LC_GetKoordPeker(int32_t pnr, double** ost, double** nord);
    int32_t LC_GetKoordTab(int16_t bakover, int32_t maks, int32_t start, double* ost, double* nord,
                           int32_t* antKopiert);
    int16_t LC_GetKp(int32_t pnr);
    void LC_PutKp(int32_t pnr, int32_t kp);
    bool LC_FinnKp(int32_t* pnr, int32_t siste, int16_t* kp);
    const char16_t* LC_GetPi(int32_t pnr);
    bool LC_PutPi(int32_t pnr, std::u16string_view tekst);
    bool LC_TestPi(int32_t pnr);
    const char16_t* LC_GetPiVerdi(std::u16string_view navn, int32_t pnr, int16_t* posisjon);
    int32_t LC_InitSokPi(std::u16string_view navn, int32_t forste, int32_t siste, LC_PI_SOK* sok);
    const char16_t* LC_SokPiNeste(int32_t* pnr, LC_PI_SOK* sok);
    const LC_LAS_PUNKT* LC_GetLasPunkt(int32_t pnr);
    // Counts of the buffer group (from its entry).
    int16_t LC_AntGi() const;
    int32_t LC_AntPkt() const;

    // ---- The file head ----
    int16_t LC_GetTrans(int16_t* koordsys, double* origoA, double* origoN, double* enhet, double* enhetH,
                        double* enhetD);
    int16_t LC_GetTransEx(uint16_t* maske, LC_TRANSPAR* trans);
    int16_t LC_PutTrans(uint16_t maske, const LC_TRANSPAR* trans);
    int16_t LC_GetOmrDatafil(double* minA, double* minN, double* maxA, double* maxN);
    int16_t LC_PutOmr(double minA, double minN, double maxA, double maxN);
    int16_t LC_GetTegnsett(int16_t* kode);
    void LC_NyttHode();
    std::u16string LH_GetGavloLag();
    std::u16string LH_GetGavloArkiv();
    double LH_GetGavloOpplosning();
    bool LC_GetBaseEnhet(double* enhet);
    void LC_GetFiOmr(LC_FILADM* pFil, double* minA, double* minN, double* maxA, double* maxN);
    int16_t HO_GetOmr(std::u16string_view filnavn, double* minA, double* minN, double* maxA, double* maxN);
    const char16_t* HO_GetVal(std::u16string_view filnavn, std::u16string_view navn, int16_t* posisjon);
    int16_t HO_GetTegnsett(FILE* fil, int16_t* kode);
    // Without synk the new file is not flushed to the disk (a GML
    // document's work file, which a crash only makes again).
    int16_t HO_New(std::u16string_view filnavn, int16_t koordsys, double origoA, double origoN, double enhet,
                   double enhetH, double enhetD, double minA, double minN, double maxA, double maxN,
                   bool synk = true);
    int16_t HO_TestZOZO(std::u16string_view filnavn, uint64_t* sluttPos);
    // Without meld a missing or incomplete area is not told (the open reads
    // it once more from the head it keeps, and tells it there).
    int16_t ho_GetOmr(FILE* fil, double* minA, double* minN, double* maxA, double* maxN, bool meld = true);
    const char16_t* ho_GetVal(FILE* fil, std::u16string_view navn, int16_t* posisjon);
    int16_t ho_GetTransEx(FILE* fil, uint16_t* maske, LC_TRANSPAR* trans);
    int16_t ho_New(FILE* fil, int16_t koordsys, double origoA, double origoN, double enhet, double enhetH,
                   double enhetD, double minA, double minN, double maxA, double maxN);
    int16_t ho_TestZOZO(FILE* fil, uint64_t* sluttPos);
    bool ho_FinnHode(FILE* fil, int64_t* pos);
    // Takes the head in the buffer into the file record.
    void LO_OppdaterFraHode(LC_FILADM* pFil);
    // Makes the base's data stream the stream of this file.
    void LO_ReopenSos(LC_FILADM* pFil);

    // ---- Index files ----
    void LI_LagIdxKatalog(std::u16string& katalog, std::u16string_view datafil, bool enkel);
    // The same for an open file (its private folder, where it has one).
    void LI_LagIdxKatalog(std::u16string& katalog, const LC_FILADM* pFil, bool enkel);
    // The same for a base whose index path is given (empty: none).
    static void LI_LagIdxKatalog(std::u16string& katalog, std::u16string_view datafil, bool enkel,
                                 std::u16string_view idxPath);
    bool LI_SjekkIdxFiler(std::u16string_view datafil, bool sjekkKoordsys);
    LC_Strom LI_OpenIdxFil(LC_FILADM* pFil, std::u16string_view navn);
    // Whether the ring buffer at its name is still the one the file's tables
    // hold (no other opening of the file built the index anew meanwhile).
    bool LI_RbErEgen(LC_FILADM* pFil);
    int16_t LI_OpenInit(LC_FILADM* pFil);
    // Reads the tables back (0), the priorities and user bits cleared.
    int16_t LI_OpenRead(LC_FILADM* pFil);
    // On 0, tekst (when given) gets the identity of the text the index was
    // saved with, and merke the mark past the record as read and the sum of
    // the record (the serial numbers' bytes are the caller's to add).
    int16_t LI_ReadAdm(LC_FILADM* pFil, UT_FILSTAT* tekst = nullptr, LI_LEST_MERKE* merke = nullptr);
    bool LI_SaveAdm(LC_FILADM* pFil);
    // The ZOZO file's hard links at its opening (fd open on it), before its
    // index is looked at: those the record kept for it gives are its own,
    // any more were given it by another program since (bNyLenke). What a
    // copy that made it its own left, its writer killed, goes.
    void LI_LenkerVedAapning(LC_FILADM* pFil, int fd);
    // The record kept for the file made to say what the base takes as the
    // file's own links (the file it knows, Kjent), where it does not, and
    // taken into the index folder once that stands: once an opening holds
    // the file (bHoldes), at a close, and once the file is made its own.
    void LI_NoterLenker(LC_FILADM* pFil);
    // The record l (none when it counts no link) written for datafil, owned
    // as fil says, into its index folder or beside it: where it went.
    LI_LENKER_STED LI_BeholdLenker(std::u16string_view datafil, const LI_LENKER& l, const UT_SIDEFIL_EIER& fil);
    // Whether the file's index folder lies on the disk of its text.
    bool LI_IdxPaaSammeDisk(LC_FILADM* pFil);
    void LI_Close(LC_FILADM* pFil, int16_t modus);
    void LI_InitIdx(LC_FILADM* pFil);
    LC_GRTAB_LINJE* LI_AppGrt(LC_FILADM* pFil, int32_t lNr);
    // As LI_AppGrt followed by LC_KopierGrtInnhold(innhold, entry).
    LC_GRTAB_LINJE* LI_AppGrt(LC_FILADM* pFil, int32_t lNr, const LC_GRTAB_LINJE& innhold);
    LC_GRTAB_LINJE* LI_GetGrt(LC_FILADM* pFil, int32_t lNr);
    // Inline: asked once a group as a file is read.
    static uint64_t LI_RbStorrelse(uint32_t antTegnGi, int32_t antPkt, int32_t antTegnPi)
    {
        return 2 * (static_cast<uint64_t>(antTegnGi) + 24 * static_cast<uint64_t>(std::max(antPkt, 0)) +
                    static_cast<uint64_t>(std::max(antTegnPi, 0)));
    }
    // The serial number of a group name's parameter ("17:", "17", or nothing
    // for 0, blanks around it allowed); false for anything else: a sign,
    // other characters, or a number beyond 2147483647.
    static bool LB_TolkSerienummer(std::u16string_view tekst, int32_t* snr);
    void LI_SetPosRb(LC_FILADM* pFil, uint64_t pos, int16_t retning);
    // A record is checked against its entry (antGi lines, when given, each
    // ended by a zero, the first not empty; point information within its
    // text) before it is taken: one that another program zeroed or wrote
    // over gives 1073 (CTirboFilFeil), and the file's index is not trusted.
    void LI_ReadRb(LC_FILADM* pFil, uint64_t pos, char16_t* gi, uint32_t antTegnGi, double* ost, double* nord,
                   LC_PUNKT* pkt, int32_t antPkt, char16_t* pi, int32_t antTegnPi, int16_t antGi = -1);
    void LI_WriteRb(LC_FILADM* pFil, uint64_t pos, const char16_t* gi, uint32_t antTegnGi, const double* ost,
                    const double* nord, const LC_PUNKT* pkt, int32_t antPkt, const char16_t* pi,
                    int32_t antTegnPi);
    // The ring buffer's file descriptor for records written at pos by
    // another thread, the gathered ones written first.
    int LI_RbFilnr(LC_FILADM* pFil, uint64_t pos);
    // Lays out the ring-buffer record of a group at b, LI_RbPostStorrelse
    // bytes (the point information only with points).
    static void LI_LagRbPost(uint8_t* b, uint32_t filType, const char16_t* gi, uint32_t antTegnGi,
                             const double* ost, const double* nord, const LC_PUNKT* pkt, int32_t antPkt,
                             const char16_t* pi, int32_t antTegnPi);
    static uint64_t LI_RbPostStorrelse(uint32_t antTegnGi, int32_t antPkt, int32_t antTegnPi);
    // Takes a ring-buffer record laid out at b apart into its parts, as
    // LI_ReadRb does (the point information only with points).
    static void LI_TolkRbPost(const uint8_t* b, uint32_t filType, char16_t* gi, uint32_t antTegnGi, double* ost,
                              double* nord, LC_PUNKT* pkt, int32_t antPkt, char16_t* pi, int32_t antTegnPi);
    // The bytes of the record the entry g describes.
    std::vector<uint8_t> LI_KopierRbPost(LC_FILADM* pFil, const LC_GRTAB_LINJE& g);
    uint32_t LI_GetBt(LC_FILADM* pFil, int32_t lNr);
    void LI_PutBt(LC_FILADM* pFil, int32_t lNr, uint32_t ord);
    int16_t LI_GetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    void LI_SetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    void LI_ClrBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    int32_t LI_GetSnr(LC_FILADM* pFil, int32_t snr);
    void LI_PutSnr(LC_FILADM* pFil, int32_t snr, int32_t lNr);
    void LI_SlettIdx(std::u16string_view datafil);
    // The index tables alone, not a GML document's work file.
    void LI_SlettIdxTabeller(std::u16string_view datafil);
    // Closes the base's ring-buffer stream; a failed write that shows only
    // now marks the owner's index as not to be saved.
    void LI_LukkRb();
    // Passes the gathered ring-buffer records to the stream; false when that fails.
    bool LI_TomRbKo();
    // The plain way of indexing: every ring-buffer record written at once and
    // the geographical index built as the groups come. The results are the
    // same; tests compare the two ways.
    void LI_SetEnkelIndeks(bool paa) { m_bEnkelIndeks = paa; }
    // Puts the rectangles of a reopened index into the waiting list at the
    // reopen, as if noted, instead of using them as the file holds them
    // until something is noted (on: what the tests compare with).
    void LI_SetGeoVedAapning(bool paa) { m_bGeoVedAapning = paa; }
    // Ring-buffer records read one by one, never from the block read ahead
    // for records that follow each other (off: what the tests compare with).
    void LI_SetRbLesForut(bool paa) { m_bRbLesForut = paa; }
    // A reopen reads the group table, the serial numbers, the bit words and
    // the rectangles into memory of their own instead of mapping their files
    // (off: what the tests compare with).
    void LI_SetIdxKartlagt(bool paa) { m_bIdxKartlagt = paa; }
    // True when the index of the data file is locked by a live user.
    bool LI_IdxILaas(LC_FILADM* pFil) const;
    // Whether a page mapped from the file's index files could not be read
    // (another program cut a file, the disk failed; LI_KartVakt.h): the
    // tables no longer hold what their files held, and nothing read through
    // them is the file's. The index is then never saved, and the next
    // opening reads the file anew from its text.
    bool LI_KartFeilet(const LC_FILADM* pFil) const;
    // After reads through the tables: where LI_KartFeilet, reports 1111 for
    // group nr (-1 none) and throws CTirboFilFeil. One load where no mapping
    // of the process has failed.
    void LI_SjekkKart(LC_FILADM* pFil, int32_t nr)
    {
        if (LI_KartVakt::NoenFeilet()) [[unlikely]]
            kartFeil(pFil, nr);
    }

    // ---- Geographical index ----
    LI_GEO_ELEMENT* LI_GetGeo(LC_FILADM* pFil, int32_t lNr);
    // The group's rectangle (min east, min north, max east, max north), also
    // while it waits for the tree; null when the group has none.
    const double* LI_GetGeoOmr(LC_FILADM* pFil, int32_t lNr);
    void LI_OppdaterGeo();
    void LI_OppdaterFlateGeo();
    LI_GEO_ELEMENT* LI_InsertGeo(LC_FILADM* pFil, int32_t lNr, const double* omr);
    void LI_FjernGeo(LC_FILADM* pFil, LI_GEO_ELEMENT* el);
    void LI_FrigiGeo(std::unique_ptr<LI_GEO_NODE>& node);
    // The group rectangle of the buffer group; false when it has none.
    bool LI_BeregnGeo(double* omr);

    // ---- Geographical search and spatial tests ----
    void LC_SokOmr(LC_GEOSOK* sok, double minA, double minN, double maxA, double maxN);
    void LC_SokOmrHeltall(LC_GEOSOK* sok, double minA, double minN, double maxA, double maxN);
    int16_t LC_SokFoerste(LC_GEOSOK* sok, LC_BGR* pBgr);
    int16_t LC_SokNeste(LC_GEOSOK* sok, LC_BGR* pBgr);
    int16_t LC_SokFoersteFil(LC_GEOSOK* sok, LC_FILADM* pFil, LC_BGR* pBgr);
    int16_t LC_SokNesteFil(LC_GEOSOK* sok, LC_FILADM* pFil, LC_BGR* pBgr);
    int16_t LC_SokFoersteMerket(LC_GEOSOK* sok, LC_BGR* pBgr);
    int16_t LC_SokNesteMerket(LC_GEOSOK* sok, LC_BGR* pBgr);
    int32_t LC_SokOgMerk(LC_GEOSOK* sok);
    void LC_AvsluttSok(LC_GEOSOK* sok);
    // The living groups whose rectangles meet one of the windows (min east,
    // min north, max east, max north), in the base's order: file by file, by
    // group number. The same groups as a run over the base testing
    // LC_GetGrWin against each window, found through a grid over the
    // rectangles (the tree's split rule, which fixes the order of its hits,
    // makes it little faster than that run for a small window).
    void LC_SokOmrListe(const std::vector<std::array<double, 4>>& vinduer, std::vector<LC_BGR>& treff);
    int16_t LC_GetGrWin(const LC_BGR* pBgr, double* minA, double* minN, double* maxA, double* maxN);
    // Asks the cache for what looking at the group will read of the tables
    // (trinn 1: its row of the group table, its bits and its rectangle's
    // place; 2, later: the rectangle and the coordinates in the ring
    // buffer's map those lead to), for a group a little
    // ahead of the one being drawn. Reads nothing itself but the rows of
    // trinn 1; does nothing for a group that is not there.
    void LC_VarmGruppe(const LC_BGR* pBgr, int16_t trinn) const;
    // 0 outside, 1 inside, 2 on a boundary of the buffer surface group.
    int16_t LC_PunktIFlate(double ost, double nord);
    int16_t LC_PunktIYtreAvgrensning(double ost, double nord);
    bool LC_PunktPaaGr(const LC_BGR* pBgr, double ost, double nord);
    // Crossings of the ray from the point towards growing east; a vertex on
    // the ray counts once (an edge counts when one end lies above the ray).
    int32_t LC_TellKryssGr(const LC_BGR* pBgr, double ost, double nord);
    bool LC_GrBerorerVindu(double minA, double minN, double maxA, double maxN);
    void LC_FinnKpNaboer(std::vector<LC_BGR>& naboer);

    // ---- Selection blocks and selection files ----
    std::unique_ptr<LC_UTVALG_BLOKK> LC_NyUtvalgBlokk();
    void LC_FrigiUtvalgBlokk(std::unique_ptr<LC_UTVALG_BLOKK>& blokk);
    // A copy of the block with its selections, elements and layers, for a
    // thread that tests it beside the original (testing moves the block's
    // place).
    static std::unique_ptr<LC_UTVALG_BLOKK> LC_KopierUtvalgBlokk(const LC_UTVALG_BLOKK& blokk);
    // A copy of an element line with its sub-elements.
    static std::unique_ptr<LC_UTVALG_ELEMENT> LC_KopierUtvalgElement(const LC_UTVALG_ELEMENT& element);
    int16_t LC_LesUtvalg(LC_UTVALG_BLOKK* blokk, std::u16string_view sti);
    uint16_t LC_AppUtvalgLinje(LC_UTVALG_BLOKK* blokk, std::u16string_view linje, int16_t type);
    uint16_t LU_AppUE(LC_UTVALG* utvalg, int16_t niva, std::u16string_view linje);
    void LU_FrigiUE(std::unique_ptr<LC_UTVALG_ELEMENT>& element);
    void LC_GetUtvalgNavn(const LC_UTVALG_BLOKK* blokk, std::vector<std::u16string>& navn);
    int16_t LC_MaksPrioritet(const LC_UTVALG_BLOKK* blokk);
    // Parses one element line; false leaves nothing behind.
    static bool LU_TolkUE(std::u16string_view linje, LC_UTVALG_ELEMENT& el);
    void LU_HuskPrior(LC_UTVALG_BLOKK* blokk);

    // ---- Evaluating selections and marking groups ----
    int LC_TestUtvalg(LC_UTVALG_BLOKK* blokk);
    uint16_t LU_TestUtvalg(LC_UTVALG_BLOKK* blokk, const LC_UTVALG* utvalg);
    uint16_t LC_TestPktUtvalg(const LC_UTVALG* utvalg, int32_t pnr);
    const char16_t* LC_GetGrUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status,
                                   std::u16string* regel);
    // The same with what earlier calls on the same group read of its GINFO.
    const char16_t* LC_GetGrUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status,
                                   std::u16string* regel, LC_GinfoMinne& minne);
    const char16_t* LC_GetPktUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status, int32_t pnr,
                                    std::u16string* regel);
    void LC_BeregnPrioritet(LC_UTVALG_BLOKK* blokk, LC_UtvalgSvar* svar = nullptr);
    // The same with the caller's memory of the group, which then knows the
    // selections the group met (LC_GinfoMinne::Treff).
    void LC_BeregnPrioritet(LC_UTVALG_BLOKK* blokk, LC_UtvalgSvar* svar, LC_GinfoMinne& minne);
    int LC_MerkUtvalg(LC_UTVALG_BLOKK* blokk);
    int LC_MerkUtvalgPinfo(LC_UTVALG_BLOKK* blokk);
    int LC_MerkUtvalgFlate(LC_UTVALG_BLOKK* flateBlokk, LC_UTVALG_BLOKK* grenseBlokk, int16_t modus);

    // ---- ZOZO group text ----
    void LB_FyllBuffer(FILE* fil, LB_LESER* les);
    // One line into the buffer, whatever it holds.
    void LB_FyllLinje(FILE* fil, LB_LESER* les);
    // The reader forgets what it has read: after a write, a seek by others
    // or another stream.
    static void LB_Ugyldig(LB_LESER* les);
    // The number (from 1) of the line of the stream that begins at pos, as
    // the reader ends lines (CR LF, LF or CR); 0 on a thread whose messages
    // are held back. Counted on from the last line asked for while the
    // stream is not written.
    static int64_t LB_Linjenummer(FILE* fil, LB_LESER* les, int64_t pos);
    // " (linje n)" of the line that holds pos (the reader's current line by
    // default), "" without a number.
    static std::u16string LB_Linjested(FILE* fil, LB_LESER* les, int64_t pos = -1);
    // Makes the reader read on from a position: the stream is moved there,
    // unless the position is the start of the line just read, which is then
    // taken again from its bytes.
    void LB_SokLes(FILE* fil, LB_LESER* les, int64_t pos);
    void LB_NesteParameter(LB_LESER* les);
    // Appends n bytes of the file's text from pos to ut (fewer at its end),
    // through the reader's block, which every write to the text drops.
    void LB_TekstBytes(LC_FILADM* pFil, int64_t pos, size_t n, std::string& ut);
    int16_t LB_LesElement(FILE* fil, LB_LESER* les, LC_NAVNETABELL* tab);
    // The parameter text of the last element.
    std::u16string_view LB_Parameter(const LB_LESER* les) const;
    int16_t LB_RGru(LC_FILADM* pFil, int64_t pos, int64_t* nestePos);
    // Whether the file's points are transformed between its own system and
    // the index's (the base's common system) as they are read and written.
    bool LB_Transformeres(const LC_FILADM* pFil) const;
    // With pauser: the pause blocks between the group and the next one. With
    // gruppe, the text at pos must begin with that group's name line (else
    // 1092, CTirboFilFeil): its old place is written over only while it
    // holds the group; navnelinje then gets the name line as the text has it
    // (".FLATE 3" where it has no colon).
    int16_t LB_LesGruppenavn(LC_FILADM* pFil, int64_t pos, int64_t* nestePos, LB_PAUSER* pauser = nullptr,
                             const LB_GRUPPEID* gruppe = nullptr, std::u16string* navnelinje = nullptr);
    // What the name line (a group's first GINFO line) says.
    LB_GRUPPEID LB_Id(LC_FILADM* pFil, std::u16string_view navnelinje);
    // What the name line of the group's stored record (as the entry g has
    // it) says; none for a group without a record.
    LB_GRUPPEID LB_LagretId(LC_FILADM* pFil, const LC_GRTAB_LINJE& g);
    // The buffer group's name line as its text has it (as read, unless the
    // text is written since).
    LB_GRUPPEID LB_TekstId();
    // Blanks the text from fra to til, but not the pause blocks in it.
    void LB_BlankUtUtenom(LC_FILADM* pFil, int64_t fra, int64_t til, const LB_PAUSER& pauser);
    void LB_LagreGruppe();
    int16_t LB_WGru(int16_t modus, int32_t forstePkt, int32_t antPkt, LC_FILADM* pFil, int64_t pos,
                    int64_t* grense);
    void LB_BlankUt(FILE* fil, int16_t tegnsett, int64_t pos, std::string_view linjeslutt = "\r\n");
    // The line end of the file's text ("\r\n", "\n" or "\r"), which every
    // line written into it uses.
    std::string_view LB_Linjeslutt(LC_FILADM* pFil);
    // Whether the file's text begins with the UTF-8 byte-order mark: 1 yes,
    // 0 no, -2 the file is empty.
    int8_t LB_Bom(LC_FILADM* pFil);
    // True when the stream last wrote and stands at pos.
    static bool LB_StaarVed(FILE* fil, int64_t pos);
    // .SLUTT at slutt, the end of the file's data, with the file cut after it.
    void LB_SkrivSlutt(LC_FILADM* pFil, int64_t slutt);
    // The .SLUTT that groups written one after another still owe.
    void LB_SkrivSkyldigSlutt();
    int LB_SkrivTekst(FILE* fil, int16_t tegnsett, std::u16string_view tekst);
    void LC_SkrivRbGruppe();
    void LB_FormaterTall(char16_t* tekst, size_t storrelse, std::u16string_view navn, double enhet);

    // ---- Buffer contents (read by the other operations and by tests) ----
    char16_t* Gi() { return m_pGi.get(); }
    uint32_t* GiStart() { return m_pGiStart.get(); }
    double* Ost() { return m_pOst.get(); }
    double* Nord() { return m_pNord.get(); }
    LC_PUNKT* Punkt() { return m_pPunkt.get(); }
    char16_t* Pi() { return m_pPi.get(); }
    double GrEnhet() const { return m_dGrEnhet; }
    double GrEnhetH() const { return m_dGrEnhetH; }
    double GrEnhetD() const { return m_dGrEnhetD; }
    char16_t* Resultat() { return m_szResultat; }

    // One write into a data file's text: every byte of it lands in the file
    // when it is completed, or none does. Writes begun inside one join it,
    // so that a caller that writes many groups of a file at once (LC_WxGr
    // in write-now mode in a loop) makes them one write, not one each. One
    // that goes out of scope without Fullfor is dropped, and then the base
    // is as the file is.
    class Skriving {
    public:
        Skriving(CTirbo& t, LC_FILADM* pFil);
        ~Skriving();
        Skriving(const Skriving&) = delete;
        Skriving& operator=(const Skriving&) = delete;
        // Throws CTirboFilFeil (reported) when the file could not take it.
        void Fullfor();

    private:
        CTirbo& m_t;
        LC_FILADM* m_pFil;
        bool m_bFerdig = false;
    };

    // A GML document's work file whose index is saved: its text and side
    // files flushed to the disk, and then a finished build's mark goes.
    void LC_FjernByggemerke(LC_FILADM* pFil);
    // Before the first change of a GML document's work file since it was
    // opened reaches it (a journaled write): the work file and its side
    // files flushed, the build's mark gone and the mark of its changes on
    // the disk, so that a crash from then on keeps the changes. 0, or the
    // error number (then nothing is written). nytt: whether the mark was
    // made by this call (the change it was made for is then the first).
    int LC_GjorArbeidsfilVarig(LC_FILADM* pFil, bool* nytt = nullptr);
    // The mark of a work file's changes, removed by another program while
    // the work file holds changes, made anew while the work file is as the
    // base knows it: without it the close would not write the changes and
    // the next opening would take the work file for its document's. 0, or
    // the error number.
    int LC_GjenskapEndringsmerke(LC_FILADM* pFil);

    // A work file being built from its document (a GML document read into
    // its ZOZO work file): nothing in it is the user's yet, and a build cut
    // short is built again at the next opening (the work file is current
    // only once a close has saved its index over the document's state), so
    // its text is written without the rollback journal and its flushes.
    // Edits after the build go through the journal as any file's do.
    // Fullfor writes the groups still waiting, still without the journal;
    // the mark stays until LC_FjernByggemerke.
    class Bygging {
    public:
        Bygging(CTirbo& t, LC_FILADM* pFil);
        ~Bygging();
        Bygging(const Bygging&) = delete;
        Bygging& operator=(const Bygging&) = delete;
        void Fullfor();

    private:
        CTirbo& m_t;
        LC_FILADM* m_pFil;
    };

    // While it lives, the groups of the file that the base transforms into
    // its common system are read in the file's own system, as its text
    // holds them: what a document's writer sets against the document's own
    // numbers. Nothing is written meanwhile; the buffer the reads leave is
    // read again from its record once it ends.
    class EgetSystem {
    public:
        EgetSystem(CTirbo& t, LC_FILADM* pFil);
        ~EgetSystem();
        EgetSystem(const EgetSystem&) = delete;
        EgetSystem& operator=(const EgetSystem&) = delete;
        // Why a group read meanwhile could not be put in the file's own
        // numbers (none of them reads as one of its points), naming the
        // first such; empty when every group could. What was made of such
        // a group must not be written.
        const std::u16string& Avvist() const;

    private:
        CTirbo& m_t;
        LC_FILADM* m_pForrige;
        std::u16string m_ForrigeAvvist;
    };

private:
    friend class CTirboMasseEndring;
    friend class CTirboJobbSkriving;
    friend class CTirboHuskBgr;
    friend class LO_Parallellleser;
    friend class LN_NavneHusk;
    friend class LC_Aapningsvakt;
    friend class LC_SkrivefeilVakt;

    // A base of a thread that reads ahead (LO_Parallellleser). The full
    // base is made through it with its points' room in large memory.
    struct Lesetraad {
        bool bStorePunkter = false;
    };
    explicit CTirbo(Lesetraad);

    void FormaterMelding(std::u16string_view tekst);
    // Reads a group's record into the buffer; with alle, also a group that
    // the change-flag mode hides. -1 and an empty buffer when there is none.
    int16_t LesPost(const LC_BGR& bgr, bool alle);
    // A change of a GML data file's group that its document cannot take,
    // its record written: the group is again what its text says (a new one
    // is not there), and the buffer holds it (or is empty).
    void AvvisGmlEndring(LC_FILADM* pFil, int32_t nr);
    // Group nr, never in the file's text, is not there.
    void LC_GruppeIkkeDer(LC_FILADM* pFil, int32_t nr);
    // The change (etikett "(LC_WxGr)") or deletion ("(LC_DelGr)") of the
    // buffer group refused where its document was changed by another
    // program: reported with the reason and where the changes are, a
    // changed group as the file has it; 0, or thrown inside a write that
    // gathers groups (underveis), which stops.
    int16_t AvvisEndretGmlDokument(LC_FILADM* pFil, bool underveis, std::u16string_view etikett);
    // Why the buffer head of a GML document's work file, changed, cannot be
    // written: the first line it has that the stored one lacks, or lacks
    // that it had (empty when the two are the same).
    std::u16string GmlHodeEndring(LC_FILADM* pFil);
    // The GINFO lines of the buffer group as its stored record has them
    // (before the change in the buffer); none when it has none.
    std::vector<std::u16string> LagredeGinfolinjer(LC_FILADM* pFil);
    // The buffer group's GINFO lines as they stand now.
    std::vector<std::u16string> BufferGinfolinjer();
    // Why a file's groups cannot be changed once it is read: a point cloud
    // or a data set read through OGR, which the base never writes back
    // (empty for any other). It follows the file's name in message 1178.
    static std::u16string_view IkkeTilbakeskrivbar(const LC_FILADM* pFil);
    // A ZOZO group whose reading left out some of its text is not written
    // anew (its text would lose what was left out): refused with 1166 under
    // etikett, the buffer given back the group as it was read. True when
    // refused.
    bool AvvisDelvisLest(std::u16string_view etikett);
    // Before the first write of a ZOZO group whose text the base has not
    // written: the text at its place must be what the writer gives back for
    // the group as read (LB_TekstErSomSkrevet), else the group is marked as
    // one whose reading left out some of its text (GI_LEST_DELVIS), with a
    // line in the log naming the first line that does not come back. Each
    // group found so is not looked at again.
    void SjekkSomSkrevet(LC_FILADM* pFil);
    // Whether the text at the place of the buffer group's stored record
    // (m_GrtLagret) has the form (LB_Tekstform) of the text the writer gives
    // for that record: 1 it has, 0 it has not (ulikPos and ulikLinje, where
    // given, get the place and the text of the first line whose form is not
    // the writer's), -1 when the text there is not the group's (another
    // program changed the file). Nothing of the base or the file changes,
    // but that a status another program moved is looked at as before a
    // write.
    int LB_TekstErSomSkrevet(LC_FILADM* pFil, int64_t* ulikPos, std::u16string* ulikLinje);
    bool m_bSjekkSomSkrevet = true;
    // The refusal LC_WxGr gave last was reported: a read that wrote the
    // buffer first says nothing more.
    bool m_bAvvisningMeldt = false;
    // The entry as the stored record has it: remembered when a group comes
    // into the buffer or is written, put back when unsaved changes are
    // dropped, so that the entry never describes content that was not stored.
    void HuskLagret();
    void ForkastEndringer();
    // The refusal of LC_WxGr and LC_RxGr: file name and name line.
    std::u16string GruppeTekst();
    // The buffer group's name line as a message names it (".KURVE 12").
    std::u16string_view GruppeNavn();
    // Whether the record m_GrtLagret describes (its bytes at postBytes, else the
    // stored one) is what the text at its place (m_GrtLagret's) reads as, to
    // the last bit: the text read into room of its own beside the buffer,
    // with no message and nothing of the base or the file changed (false
    // where no group can be read there). neste, where given, gets where the
    // reading ended: the next group name; tekstInfo the info bits the
    // reading gave (whether it left out some of the text).
    bool LB_PostErTekstens(LC_FILADM* pFil, const uint8_t* postBytes = nullptr, int64_t* neste = nullptr,
                           uint16_t* tekstInfo = nullptr);
    // Whether the file's own bytes (not a write's view of them: the write in
    // progress, s, has not touched the file yet) are the text the base
    // holds: every group reads at the place it had before the write as the
    // record its text is (LB_PostErTekstens; the one kept in Tekstposter
    // where the stored record is ahead of the text), and each reading ends
    // where the next group the base knows begins or at the .SLUTT that ends
    // the data, so that nothing but blank lines stands between the groups.
    // A group waiting to be written with no such record (waiting since
    // before a reopen) is passed over. A stored record found so is not
    // looked at again.
    bool LB_TekstErPostenes(LC_FILADM* pFil, const LC_SKRIVING* s);
    // Before the buffer group's stored record is replaced: the record its
    // text is, kept where the text will lag behind the record
    // (Tekstposter).
    void HuskTekstpost(LC_FILADM* pFil);
    // The text as the file holds it while a write gathers: the places its
    // groups had before it, the entries of groups it deleted, the place of
    // the .SLUTT then, and its journal (whose file the bytes are read from).
    struct TekstFoer {
        std::unordered_map<int32_t, int64_t> pos;
        std::unordered_map<int32_t, LC_GRTAB_LINJE> slettet;
        int64_t slutt = -1;
        UT_JournalFil* journal = nullptr;
    };
    TekstFoer LC_TekstFoerSkriving(LC_FILADM* pFil, const LC_SKRIVING* s);
    // Whether the file's own bytes hold .SLUTT as the name at pos.
    bool LB_SluttVed(LC_FILADM* pFil, int64_t pos);
    // Before the buffer group is written back: where its record is one a
    // reopen took from the saved index (and the buffer group came from it),
    // it must be its text's (LB_PostErTekstens), else the change is refused
    // with 1073 and the group taken again from its text.
    void SjekkPostMotTekst(LC_FILADM* pFil);
    // Group nr taken again from its text: the buffer, its record, its serial
    // number and its rectangle.
    void LesFraTeksten(LC_FILADM* pFil, int32_t nr);
    // The buffer group just taken from its text or its text's record: its
    // record, serial number and rectangle from it.
    void PostFraTeksten();
    // Group nr taken again from the record its text is (Tekstposter), where
    // the text cannot be read (another program changed the file): the
    // buffer, its record, its serial number and its rectangle. False when
    // no such record is kept.
    bool LesFraTekstposten(LC_FILADM* pFil, int32_t nr);
    // Rounds the buffer's coordinates to what the file will give back: the
    // doubles a read of the text written gives. False where no numbers of
    // the file's read as one of its points (the first, from 0, in punkt and
    // the transformation's error in feil): the buffer is then not all of
    // the file's, and the group must not be written.
    bool KlargjorKoordinater(int32_t* punkt = nullptr, int16_t* feil = nullptr);
    // A pair of the base's system as the file's text holds it, where the
    // base does not transform the file or the file has no unit: in the
    // file's own system (and from seconds to degrees), whole units from its
    // origin. False where the transformation failed (told).
    bool TilTekstensTall(LC_FILADM* pFil, double enhet, double& n, double& a);
    // The numbers of the file's text (whole units from its origin, tn and
    // ta) for a pair of the base's system, and in n and a the pair a read of
    // them gives (LB_RGru). A pair that a read of some numbers gave keeps
    // those numbers, whatever the transformation's round trip does: the
    // numbers where the inverse puts the pair, corrected by what the round
    // trip does there, are taken when they read as the pair. Any other pair
    // (a point moved) gets the numbers where the inverse puts it. Where the
    // inverse fails, the numbers that read as the pair are searched for
    // from naer (a value of the file's, north and east, of a point near it),
    // the middle of the head's area and the file's area. False where none
    // is found or the numbers found do not read (the error in feil): tn, ta,
    // n and a are then left.
    bool TekstensTall(LC_FILADM* pFil, double enhet, double& n, double& a, double& tn, double& ta,
                      const double* naer = nullptr, int16_t* feil = nullptr);
    // The text's numbers of every point of the buffer (north and east of
    // each in tall, whole units) and, in lest where given, the pairs a read
    // of them gives: a point where the inverse fails is searched for from
    // the group's other points too. -1, or the first point (from 0) that no
    // numbers read as, its error in feil (told in the log).
    int32_t BufferensTekstTall(LC_FILADM* pFil, double enhet, std::vector<double>& tall, std::vector<double>* lest,
                               int16_t& feil);
    // Why the buffer group cannot be written in its file's numbers: point
    // i (from 0) has none that read as it.
    std::u16string IkkeITekstensTall(LC_FILADM* pFil, int32_t i, int16_t feil);
    // The buffer group's points in its file's own system (EgetSystem), and
    // the buffer dropped again. A group that cannot be so is noted in
    // m_EgetSystemAvvist (the first such).
    void BufferIEgetSystem();
    std::u16string m_EgetSystemAvvist;
    void GlemEgetSystem();
    LC_FILADM* m_pEgetSystem = nullptr;
    bool m_bBufferEgetSystem = false;
    // Splits a point's PINFO into name/value pairs (the PINFO cache).
    void FyllPinfo(int32_t pnr);
    bool PnrUtenfor(int32_t pnr, std::u16string_view etikett);
    // The serial numbers that the buffer group's reference lines name, with
    // the file's surfaces in islands replaced by their outer boundaries.
    void LesRefSnr(std::vector<int32_t>& snr, bool medOyer);
    // The open of a ZOZO file that LC_OpenSos watches (vakt).
    int16_t AapneSos(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                     int16_t* status, LC_Aapningsvakt& vakt);
    // The open of a point cloud or an OGR data set.
    int16_t AapneLesteFil(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                          int16_t* status, uint32_t filtype, uint32_t klasseMaske);
    // The point cloud read into groups (every point, or the masked classes).
    int16_t LesLas(LC_FILADM* pFil, int16_t fremdrift, uint32_t klasseMaske);
    // New identity lines: ..IDENT, ...NAVNEROM and ...LOKALID.
    void LeggTilIdentitet();
    // Whether a new group of the file gets them: a GML document's features
    // are its own, identified as it identifies them, and a data set read
    // through OGR or a point cloud is never written back.
    bool LagerIdentitet(const LC_FILADM* pFil) const;
    // The ..GAVLO-FLAGG line of a new group in the file, empty when none.
    std::u16string NyttFlagg(const LC_FILADM* pFil) const;
    // The tail of writing a ring-buffer record: the stream's place, and the
    // gathered records passed on when there are enough of them.
    void rbPostSkrevet(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse);
    // The storrelse bytes of the ring-buffer record at pos (valid until the
    // next read); a short read ends in message 1073.
    const uint8_t* rbPost(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse);
    // After the bytes rbPost gave are taken: where they came from the ring
    // buffer's map and a page of it was lost or the file no longer holds
    // them (they read as zeros), 1073 as for a short read.
    void rbPostLest(LC_FILADM* pFil, uint64_t pos, uint64_t storrelse);
    [[noreturn]] void rbPostFeil(LC_FILADM* pFil, uint64_t pos);
    // Another program may cut the ring buffer under the base (it has no
    // lease): records written past the cut would leave a hole of zeros
    // below them. Before the base writes to it, the file must still reach
    // as far as the base has written it.
    void rbSjekkLengde(LC_FILADM* pFil);
    bool m_bRbFraKart = false;  // the last rbPost's bytes are the map's
    // A failed write of the records at pos: the index is marked faulty, the
    // fault reported and CTirboFilFeil thrown.
    [[noreturn]] void rbSkrivFeil(LC_FILADM* pFil, uint64_t pos);
    // Reports and throws CTirboFilFeil.
    [[noreturn]] void Stopp(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);
    // A file the base held, which another program has removed or moved
    // away (feil ENOENT at its name): 1092, and the base writes it no more.
    void LC_SjekkFilBorte(LC_FILADM* pFil, int feil);
    // The first name of the buffer group's lines that its file's full name
    // table had no room for (an edit): its write is refused (1166 under
    // etikett, the buffer given back the group as stored). True when refused.
    std::u16string m_NavnUtenPlass;
    bool AvvisNavnUtenPlass(std::u16string_view etikett);

    void LC_StartSkriving(LC_FILADM* pFil);
    // A stream over the text as the write in progress has it.
    FILE* LC_SkrivingStrom(LC_FILADM* pFil);
    // LB_LagreGruppe inside its write.
    void lagreGruppe();
    void LC_FullforSkriving(LC_FILADM* pFil);
    // Before the write j touches the file: a file another program gave a
    // further hard link since the base read it (bNyLenke) is made its own
    // again, the write going on in the copy that takes its name. 0, or the
    // error number with the reason in grunn (nothing written; ESTALE:
    // another file stands at the name).
    int LC_GjorFilenEgen(LC_FILADM* pFil, UT_JournalFil& j, std::u16string& grunn);
    void LC_AvbrytSkriving(LC_FILADM* pFil) noexcept;
    // The portion of a job's writes in flight in the file, written now.
    void LC_FullforJobbdel(LC_FILADM* pFil);
    // The end of a CTirboJobbSkriving: the outermost writes (fullfor) or
    // drops every file's portion in flight.
    void LC_AvsluttJobbSkriving(bool fullfor);
    // A job whose write failed writes no more until it ends.
    void LC_SjekkJobbStoppet(std::u16string_view etikett);
    // The base's groups and records again as the file holds them, after a
    // write that did not land (with lesIgjen, the groups it touched read
    // again from the text; else only their places and the end of the data).
    void LC_GjenopprettSkriving(LC_FILADM* pFil, LC_SKRIVING& s, bool lesIgjen);
    // A group's text takes a new place (noted, to be undone with the write).
    void LC_SettSosPos(LC_FILADM* pFil, int32_t nr, int64_t pos);
    // The group's text is written in the write in progress (naa: now, from
    // its stored record).
    void LC_NoterSkrevet(LC_FILADM* pFil, int32_t nr, bool naa = false);
    // Group nr is deleted: in the write in progress its entry comes back if
    // the write does not land; without one its text is gone from the file.
    void LC_NoterSlettet(LC_FILADM* pFil, int32_t nr);
    // A write has landed: the groups it wrote are in the file as it wrote them.
    void LC_TekstposterSkrevet(LC_FILADM* pFil, LC_SKRIVING& s);
    // The length of the file's text, and cutting or growing it, as the write
    // in progress has them.
    int64_t LC_DataLengde(LC_FILADM* pFil);
    int LC_SettDataLengde(LC_FILADM* pFil, int64_t lengde);

    void ByggGiStart();
    bool HodeILuften(std::u16string_view etikett);
    void LI_LeggTilFjernet(LC_FILADM* pFil);
    bool LesElementHode(FILE* fil, LC_NAVNETABELL* tab, int16_t navnNr, int64_t fraElement,
                        int64_t* funnetPos, std::u16string* verdi, bool* iOmrade, int16_t omradeNr);

    // Links to the outside.
    CTirboTransformasjon* m_pTrans = nullptr;
    CZozoObjDef* m_pObjDef = nullptr;
    CTirboMsgHandler* m_pMsgHandler = nullptr;
    // The guard holding the messages of failed writes while an opening reads.
    LC_SkrivefeilVakt* m_pSkrivefeil = nullptr;

    // Identity.
    char16_t m_szVersjon[50] = {};
    char16_t m_szIdxVersjon[7] = {};

    // Save policy.
    int32_t m_lIdxLagreIntervall = 0;
    int32_t m_lAntVentende = 0;
    int16_t m_sGavloModus = 0;
    int16_t m_sHoldFilAapen = 0;
    // While pending groups are written in one go, their text goes on at the
    // end of the data and the .SLUTT after the last is owed until then.
    bool m_bSamletSkriving = false;
    struct {
        LC_FILADM* pFil = nullptr;
        int64_t n64Pos = 0;
    } m_SkylderSlutt;
    std::u16string m_IdxPath;

    // The buffer group.
    LC_BGR m_AktBgr;
    int16_t m_sEndret = 0;
    LC_GRTAB_LINJE* m_pAktGrt = nullptr;
    LC_GRTAB_LINJE m_GrtLagret;
    // The name line of the group last read into the buffer from its text.
    LC_BGR m_LestBgr;
    LB_GRUPPEID m_LestId;
    std::unique_ptr<char16_t[]> m_pGi;
    std::unique_ptr<uint32_t[]> m_pGiStart;
    std::unique_ptr<double[]> m_pOst;
    std::unique_ptr<double[]> m_pNord;
    // Room for LC_MAX_PKT points (from malloc or LI_StorAlloker), given back
    // whole.
    struct PunktRom {
        void operator()(LC_PUNKT* p) const noexcept { LI_StorFrigi(p); }
    };
    std::unique_ptr<LC_PUNKT[], PunktRom> m_pPunkt;
    // Room for LC_MAX_PKT points (in large memory where stor).
    static std::unique_ptr<LC_PUNKT[], PunktRom> LagPunktrom(bool stor);
    std::unique_ptr<char16_t[]> m_pPi;
    // The same room once more, for a group's text read beside the buffer
    // (LB_PostErTekstens); taken when first needed.
    struct Leserom {
        std::unique_ptr<char16_t[]> gi;
        std::unique_ptr<uint32_t[]> giStart;
        std::unique_ptr<double[]> ost, nord;
        std::unique_ptr<LC_PUNKT[], PunktRom> punkt;
        std::unique_ptr<char16_t[]> pi;
        // The stored record compared with it, kept from group to group.
        std::vector<char16_t> postGi, postPi;
        std::vector<double> postOst, postNord;
        std::vector<LC_PUNKT> postPkt;
        // A group's text and the text the writer gives for its record.
        std::string tekst, skrevet;
    };
    std::unique_ptr<Leserom> m_pSjekkRom;
    // The buffer's room lent to a group read or taken from its record beside
    // the buffer group, with the state a reading sets; all given back when
    // it goes (LB_PostMotTekst.cpp).
    class Siderom;
    // Where LB_WGru gathers its text instead of writing it into the file.
    std::string* m_pSkriveTekst = nullptr;
    // The name line as the group's text has it, which LB_WGru writes in
    // place of the buffer's own while the two name the same group.
    const std::u16string* m_pTekstensNavnelinje = nullptr;
    // LB_RGru reads for LB_PostErTekstens: it tells nothing, and a head read
    // does not set the file's values.
    bool m_bSjekkLesing = false;
    std::unique_ptr<char[]> m_pByteLinje;
    double m_dGrEnhet = 0.0;
    double m_dGrEnhetH = 0.0;
    double m_dGrEnhetD = 0.0;
    int16_t m_sPinfoTilstand = 0;

    // The PINFO of one point split into name/value pairs.
    struct PinfoBuffer {
        int32_t lPnr = 0;
        int16_t sAntall = 0;
        char16_t szTekst[2048] = {};
        const char16_t* pNavn[50] = {};
        const char16_t* pVerdi[50] = {};
    };
    std::unique_ptr<PinfoBuffer> m_pPinfo;
    LC_LAS_PUNKT m_LasPunkt;

    // New identities.
    bool m_bNyIdentitet = false;
    bool m_bEnkelIndeks = false;
    bool m_bGeoVedAapning = false;
    bool m_bRbLesForut = true;
    bool m_bIdxKartlagt = true;
    bool m_bJournal = true;
    bool m_bLagManglende = true;
    // The writes of a job gathered into portions (CTirboJobbSkriving).
    struct JobbSkriving {
        int32_t lDybde = 0;       // guards in force
        bool bStoppet = false;    // a portion was lost: the job writes no more
        int64_t nPorsjon = int64_t{8} << 20;
    } m_Jobb;
    // The ring buffer of this file read ahead on a thread of its own, while
    // the rectangles of its surfaces are found after its first reading.
    LI_RbForut* m_pRbForut = nullptr;
    const LC_FILADM* m_pRbForutFil = nullptr;
    std::unique_ptr<LI_RbForut> startRbForut(LC_FILADM* pFil, uint64_t pos);
    // The rectangle of surface nr of a first reading from its reference
    // elements taken before (LC_FlateRef), as LI_OppdaterFlateGeo finds it
    // from its record; false, with nothing done, where finding it would
    // report something or read other groups.
    bool flateGeoFraRef(LC_FILADM* pFil, int32_t nr, const LC_FLATE_REF* ref, const LC_FLATE_REF* slutt);
    std::vector<int32_t> m_FlateNr;  // its elements' groups, for reuse
    // The rectangle of surface nr before its boundaries are read: the one it
    // has, else the file's area turned inside out.
    void flateStartOmr(LC_FILADM* pFil, int32_t nr, double* omr);
    void kartFeil(LC_FILADM* pFil, int32_t nr);
    // The errors of LO_TestFilpeker and LO_TestBgrOgFilpeker; false.
    bool filpekerFeil(const LC_FILADM* pFil, const char16_t* etikett);
    bool bgrOgFilpekerFeil(const LC_BGR* pBgr, const char16_t* etikett);
    // Marks the file's index as not to be saved, with one line in the log.
    void kartFeilMerk(LC_FILADM* pFil);
    // A reader of another base's files (LC_LagLeser): the ring buffer is
    // opened for reading only, beside the owner's stream that holds it.
    bool m_bLeser = false;
    // While a file is read for the first time, group rectangles wait and go
    // into the geographical index when it is first needed.
    bool m_bGeoVent = false;
    // The work file whose build's mark this base made and stands by: the
    // opening that closes it to open it again at once (LC_OpenGml) reads it.
    std::u16string m_EgenBygging;
    // While a GML document is opened: the ZOZO file it opens is its work
    // file, written through (its head binds it), with no record of links.
    bool m_bAapnerGml = false;
    // While a ZOZO file is opened: what watches it (its fatal messages held).
    LC_Aapningsvakt* m_pAapningsvakt = nullptr;
    bool m_bBareLesing = false;
    // The document read only into a private folder by the opening in
    // progress, and that folder.
    std::u16string m_PrivatDokument, m_PrivatMappe;
    struct PrivatLesing;
    // Where the index folders of a data file lie: the private folder of a
    // document read only (the opening's or an open file's; a file inside it
    // has its index beside it), else under the index path.
    std::u16string_view idxRot(std::u16string_view datafil) const;
    std::u16string m_Navnerom = u"urn:zozoskimra:lokalid";

    // The temporary record file.
    struct Tabell {
        bool aapen = false;
        std::u16string sti;
        LC_Strom strom;
        int16_t lengde = 0;
        int16_t sisteOp = 0;  // 0 none, 1 read, 2 write
        int32_t nesteNr = 0;  // the record after the last one used
    };
    Tabell m_Tabell;

    // Shared text buffers. A message is kept whole: one that names a path
    // of a deep folder would otherwise lose its reason.
    std::u16string m_Melding;
    char16_t m_szResultat[LC_RESULTAT_TEGN] = {};
    std::unique_ptr<LC_NAVNETABELL> m_pNavn;
    // The name memory in force (not owned), or none.
    LN_NavneHusk* m_pNavneHusk = nullptr;

    // The open base.
    std::unique_ptr<LC_BASEBLOKK> m_pBase;
    // The path of the file the line reader reads (for its messages).
    std::u16string m_LeserSti;
    // Scratch of the line decoding and of the point information read.
    std::u16string m_DekodHjelp;
    std::u16string m_PinfoHjelp;
    // The group text read last had a ..GAVLO-FLAGG line.
    bool m_bLestGavloFlagg = false;
};

// Starts a series of changes: group texts are written when it ends.
class CTirboMasseEndring {
public:
    explicit CTirboMasseEndring(CTirbo& tirbo);
    ~CTirboMasseEndring();
    void Avslutt();

private:
    CTirbo& m_tirbo;
    bool m_bStartet = false;
};

// While it lives, the groups a job writes one by one (LC_WxGr in either
// mode, LC_DelGr, the write-back of LC_RxGr and LC_NyGr) join one journaled
// write per file, written when the file's portion has gathered some
// megabytes (LC_SetJobbPorsjon), when the file is closed, and at the end,
// instead of one write with three flushes to disk each. The file's bytes
// are those the writes one by one would give. Each portion lands whole or
// not at all: one that fails is reported (1092) and CTirboFilFeil thrown
// where it was written, and from then on the job's writes are refused
// (CTirboFilFeil, not reported again); what is in flight when an exception
// leaves the job is dropped. The base then shows the portion's groups as
// the file has them. Guards nest; the outermost writes.
class CTirboJobbSkriving {
public:
    explicit CTirboJobbSkriving(CTirbo& tirbo);
    // Without Fullfor: written as by Fullfor (a failure reported, not
    // thrown), or dropped while an exception leaves the scope.
    ~CTirboJobbSkriving();
    CTirboJobbSkriving(const CTirboJobbSkriving&) = delete;
    CTirboJobbSkriving& operator=(const CTirboJobbSkriving&) = delete;
    // Throws CTirboFilFeil (reported) when a portion could not be written;
    // the portions of the other files still in flight are then dropped.
    void Fullfor();

private:
    CTirbo& m_tirbo;
    int m_nUnntak;
    bool m_bFerdig = false;
};

// Remembers the buffer group and reads it back when it goes out of scope.
class CTirboHuskBgr {
public:
    explicit CTirboHuskBgr(CTirbo& tirbo);
    ~CTirboHuskBgr();

private:
    CTirbo& m_tirbo;
    LC_BGR m_Bgr;
    bool m_bHusket = false;
};

// While it lives, the names that the lines of one name table's file are
// found by are remembered by the line's first word, so that a line need not
// walk the table. Only for a reading that alone writes that table, and then
// only by adding names (LN_PakkNavn): a name found stays the first that
// matches its word as long as no name holds a blank.
class LN_NavneHusk {
public:
    LN_NavneHusk(CTirbo& tirbo, LC_NAVNETABELL* tab);
    ~LN_NavneHusk();
    LN_NavneHusk(const LN_NavneHusk&) = delete;
    LN_NavneHusk& operator=(const LN_NavneHusk&) = delete;

private:
    friend class CTirbo;
    struct Post {
        std::array<char16_t, LN_NAVN_LENGDE> ord{};
        uint8_t lengde = 0;
        int16_t nr = -1;
    };
    // The place of a word in the table (a power of two long).
    size_t Plass(std::u16string_view ord) const;
    // The name of the word, or -1.
    int16_t Finn(std::u16string_view ord) const;
    void Husk(std::u16string_view ord, int16_t nr);

    CTirbo& m_tirbo;
    LC_NAVNETABELL* m_pTab;
    LN_NavneHusk* m_pForrige;
    // A name with a blank matches more than its first word: nothing is
    // remembered while the table has one.
    bool m_bBlank = false;
    std::vector<Post> m_Poster;
};

// The global file base of the program.
extern CTirbo* g_tirbo;

#include "UT_Format.h"

template <class... A>
const char16_t* CTirbo::LC_Melding(std::u16string_view format, const A&... args)
{
    FormaterMelding(UT_Formater(format, {UT_FmtArg(args)...}));
    return m_Melding.c_str();
}
