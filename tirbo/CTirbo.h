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
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTirboMsgHandler;
class CTirboTransformasjon;
class CZozoObjDef;
class EpsgKatalog;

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
inline constexpr size_t LC_MELDING_TEGN = 300;
inline constexpr size_t LC_RESULTAT_TEGN = 2049;

// Index-save modes of LI_Close and the closing operations.
enum : int16_t { LC_IDX_SLETT = 0, LC_IDX_LAGRE = 1 };

// Kinds of LB_LesElement codes.
enum : int16_t {
    LB_KOORD = -1,
    LB_TOMT = -2,
    LB_EGENSKAP = -3,
    LB_KOMMENTAR = -4,
};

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
    void LC_SetObjDef(CZozoObjDef* objDef) { m_pObjDef = objDef; }
    CZozoObjDef* LC_GetObjDef() const { return m_pObjDef; }
    EpsgKatalog& LC_GetEpsgKatalog() { return *m_pEpsg; }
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
    int16_t LC_GetEndret() const { return m_sEndret; }
    // Fixes the base's common coordinate system (the output system of a
    // layer) or frees it again.
    void LC_SetFellesKoordsys(bool paa, int16_t koordsys, uint32_t geokoord);

    void LC_CloseBase(int16_t idxModus);
    LC_FILADM* LC_FinnAapenFil(std::u16string_view filnavn);
    int16_t LC_ErFilAapen(std::u16string_view filnavn);
    bool LC_ErFilpeker(const LC_FILADM* pFil) const;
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
    void LC_SkrivAlleVentende();
    void LC_OppdaterFellesKoordsys();
    bool LC_TransOmr(int16_t fraKoordsys, uint32_t fraGeokoord, const double* omr, int16_t tilKoordsys,
                     uint32_t tilGeokoord, double* ut);
    bool LO_TestFilpeker(const LC_FILADM* pFil, std::u16string_view etikett);
    bool LO_TestBgr(const LC_BGR* pBgr, std::u16string_view etikett);
    bool LO_TestBgrOgFilpeker(const LC_BGR* pBgr, std::u16string_view etikett);
    // Closes one data file: writes its pending groups, saves or deletes its
    // index, unlinks and frees it.
    void LC_LukkFil(LC_FILADM* pFil, int16_t idxModus);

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
    int16_t LN_PakkNavn(LC_NAVNETABELL* tab, std::u16string_view navn, int16_t* nr, uint8_t* antPar);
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

    // ---- The group buffer (the core of it) ----
    bool LC_GetCurBgr(LC_BGR* pBgr) const;
    LC_GRTAB_LINJE* LC_GetCurGrt() const { return m_pAktGrt; }
    // Reads a group's record from the ring buffer into the buffer; -1 and an
    // empty buffer when there is no such live group.
    int16_t LC_RxGrRb(LC_BGR bgr);
    // Empties the buffer.
    void LC_TomBuffer();
    // Sets the buffer to an empty group of the file, whose entry the caller
    // made (group number, entry).
    void LC_SettBufferGruppe(LC_FILADM* pFil, int32_t lNr);

    // ---- GINFO lines of the buffer group ----
    int16_t LC_AppGiL();
    int16_t LC_InsGiL(int16_t linje, int16_t antall);
    int16_t LC_DelGiL(int16_t linje, int16_t antall);
    std::u16string LC_GetGi(int16_t linje);
    const char16_t* LC_GetGiPeker(int16_t linje);
    void LC_PutGi(int16_t linje, std::u16string_view tekst);
    void LX_PutGi(int16_t linje, std::u16string_view tekst);
    const char16_t* LC_GetGP(std::u16string_view navn, int16_t* linje, int16_t sisteLinje);
    const char16_t* LC_FinnGP(std::u16string_view navn);
    int16_t LC_PutGP(std::u16string_view navn, std::u16string_view verdi, int16_t* linje);
    void LC_PutGiVerdi(int16_t linje, std::u16string_view navn, const char16_t* verdi);
    int32_t LC_GetSn();
    void LC_PutSn(int32_t snr);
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
    int16_t HO_New(std::u16string_view filnavn, int16_t koordsys, double origoA, double origoN, double enhet,
                   double enhetH, double enhetD, double minA, double minN, double maxA, double maxN);
    int16_t HO_TestZOZO(std::u16string_view filnavn, uint64_t* sluttPos);
    int16_t ho_GetOmr(FILE* fil, double* minA, double* minN, double* maxA, double* maxN);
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
    bool LI_SjekkIdxFiler(std::u16string_view datafil, bool sjekkKoordsys);
    LC_Strom LI_OpenIdxFil(LC_FILADM* pFil, std::u16string_view navn);
    int16_t LI_OpenInit(LC_FILADM* pFil);
    int16_t LI_OpenRead(LC_FILADM* pFil);
    int16_t LI_ReadAdm(LC_FILADM* pFil);
    bool LI_SaveAdm(LC_FILADM* pFil);
    void LI_Close(LC_FILADM* pFil, int16_t modus);
    void LI_InitIdx(LC_FILADM* pFil);
    LC_GRTAB_LINJE* LI_AppGrt(LC_FILADM* pFil, int32_t lNr);
    LC_GRTAB_LINJE* LI_GetGrt(LC_FILADM* pFil, int32_t lNr);
    static uint64_t LI_RbStorrelse(uint32_t antTegnGi, int32_t antPkt, int32_t antTegnPi);
    void LI_SetPosRb(LC_FILADM* pFil, uint64_t pos, int16_t retning);
    void LI_ReadRb(LC_FILADM* pFil, uint64_t pos, char16_t* gi, uint32_t antTegnGi, double* ost, double* nord,
                   LC_PUNKT* pkt, int32_t antPkt, char16_t* pi, int32_t antTegnPi);
    void LI_WriteRb(LC_FILADM* pFil, uint64_t pos, const char16_t* gi, uint32_t antTegnGi, const double* ost,
                    const double* nord, const LC_PUNKT* pkt, int32_t antPkt, const char16_t* pi,
                    int32_t antTegnPi);
    uint32_t LI_GetBt(LC_FILADM* pFil, int32_t lNr);
    void LI_PutBt(LC_FILADM* pFil, int32_t lNr, uint32_t ord);
    int16_t LI_GetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    void LI_SetBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    void LI_ClrBtNr(LC_FILADM* pFil, int32_t lNr, int16_t bit);
    int32_t LI_GetSnr(LC_FILADM* pFil, int32_t snr);
    void LI_PutSnr(LC_FILADM* pFil, int32_t snr, int32_t lNr);
    void LI_SlettIdx(std::u16string_view datafil);
    // Closes the base's ring-buffer stream; a failed write that shows only
    // now marks the owner's index as not to be saved.
    void LI_LukkRb();
    // True when the index of the data file is locked by a live user.
    bool LI_IdxILaas(LC_FILADM* pFil) const;

    // ---- Geographical index ----
    LI_GEO_ELEMENT* LI_GetGeo(LC_FILADM* pFil, int32_t lNr);
    void LI_OppdaterGeo();
    void LI_OppdaterFlateGeo();
    LI_GEO_ELEMENT* LI_InsertGeo(LC_FILADM* pFil, int32_t lNr, const double* omr);
    void LI_FjernGeo(LC_FILADM* pFil, LI_GEO_ELEMENT* el);
    void LI_FrigiGeo(std::unique_ptr<LI_GEO_NODE>& node);
    // The group rectangle of the buffer group; false when it has none.
    bool LI_BeregnGeo(double* omr);

    // ---- ZOZO group text ----
    void LB_FyllBuffer(FILE* fil, LB_LESER* les);
    // Makes the reader read on from a position: the stream is moved there,
    // unless the position is the start of the line just read, which is then
    // taken again from its bytes.
    void LB_SokLes(FILE* fil, LB_LESER* les, int64_t pos);
    void LB_NesteParameter(LB_LESER* les);
    int16_t LB_LesElement(FILE* fil, LB_LESER* les, LC_NAVNETABELL* tab);
    // The parameter text of the last element.
    std::u16string_view LB_Parameter(const LB_LESER* les) const;
    int16_t LB_RGru(LC_FILADM* pFil, int64_t pos, int64_t* nestePos);
    int16_t LB_LesGruppenavn(LC_FILADM* pFil, int64_t pos, int64_t* nestePos);
    void LB_LagreGruppe();
    int16_t LB_WGru(int16_t modus, int32_t forstePkt, int32_t antPkt, LC_FILADM* pFil, int64_t pos,
                    int64_t* grense);
    void LB_BlankUt(FILE* fil, int16_t tegnsett, int64_t pos);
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

private:
    friend class CTirboMasseEndring;
    friend class CTirboHuskBgr;

    void FormaterMelding(std::u16string_view tekst);
    // Writes a changed buffer group back (record and text) before the
    // buffer is used for another group.
    void SkrivBufferTilbake();
    // Reports and throws CTirboFilFeil.
    [[noreturn]] void Stopp(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);
    void ByggGiStart();
    bool HodeILuften(std::u16string_view etikett);
    void LI_LeggTilFjernet(LC_FILADM* pFil);
    bool LesElementHode(FILE* fil, LC_NAVNETABELL* tab, int16_t navnNr, int64_t fraElement,
                        int64_t* funnetPos, std::u16string* verdi, bool* iOmrade, int16_t omradeNr);

    // Links to the outside.
    CTirboTransformasjon* m_pTrans = nullptr;
    CZozoObjDef* m_pObjDef = nullptr;
    CTirboMsgHandler* m_pMsgHandler = nullptr;
    std::unique_ptr<EpsgKatalog> m_pEpsg;

    // Identity.
    char16_t m_szVersjon[50] = {};
    char16_t m_szIdxVersjon[7] = {};

    // Save policy.
    int32_t m_lIdxLagreIntervall = 0;
    int32_t m_lAntVentende = 0;
    int16_t m_sGavloModus = 0;
    int16_t m_sHoldFilAapen = 0;
    std::u16string m_IdxPath;

    // The buffer group.
    LC_BGR m_AktBgr;
    int16_t m_sEndret = 0;
    LC_GRTAB_LINJE* m_pAktGrt = nullptr;
    std::unique_ptr<char16_t[]> m_pGi;
    std::unique_ptr<uint32_t[]> m_pGiStart;
    std::unique_ptr<double[]> m_pOst;
    std::unique_ptr<double[]> m_pNord;
    std::unique_ptr<LC_PUNKT[]> m_pPunkt;
    std::unique_ptr<char16_t[]> m_pPi;
    std::unique_ptr<char[]> m_pByteLinje;
    double m_dGrEnhet = 0.0;
    double m_dGrEnhetH = 0.0;
    double m_dGrEnhetD = 0.0;
    int16_t m_sPinfoTilstand = 0;

    // Shared text buffers.
    char16_t m_szMelding[LC_MELDING_TEGN] = {};
    char16_t m_szResultat[LC_RESULTAT_TEGN] = {};
    std::unique_ptr<LC_NAVNETABELL> m_pNavn;

    // The open base.
    std::unique_ptr<LC_BASEBLOKK> m_pBase;
    // The path of the file the line reader reads (for its messages).
    std::u16string m_LeserSti;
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

// The global file base of the program.
extern CTirbo* g_tirbo;

#include "UT_Format.h"

template <class... A>
const char16_t* CTirbo::LC_Melding(std::u16string_view format, const A&... args)
{
    FormaterMelding(UT_Formater(format, {UT_FmtArg(args)...}));
    return m_szMelding;
}
