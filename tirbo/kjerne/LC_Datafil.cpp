// Opening data files into the base (their index reused when it is current,
// else the file read again), closing them with their changes written back,
// and moving an opened file from one base into another.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "CTirbo.h"
#include "LC_Aapningsvakt.h"
#include "LC_Endringsmerke.h"
#include "LC_SkrivefeilVakt.h"
#include "CTirboTjenester.h"
#include "LI_Geo.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

// The full path of a data file: expanded, with the default extension when
// it has none, the file looked up without regard to case. Empty when the
// path cannot be made absolute.
std::u16string fullSti(std::u16string_view navn, const char16_t* standardEndelse)
{
    std::u16string full = UT_UtvidSti(navn);
    if (full.empty())
        return full;
    if (UT_SplittSti(full).endelse.empty() && standardEndelse)
        full += standardEndelse;
    return UT_FinnUansettStorrelse(full);
}

// 0 when the path exists, else the system's error number (ENOENT for a
// missing file or folder).
int finnesFeil(const std::u16string& sti)
{
    std::error_code ec;
    const auto st = std::filesystem::status(UT_TilPath(sti), ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)
            return ENOENT;
        return ec.value();
    }
    return std::filesystem::exists(st) ? 0 : ENOENT;
}

// Restores the change-flag mode when the reading ends, however it ends.
class ModusVakt {
public:
    ModusVakt(int16_t& modus, int16_t ny) : m_modus(modus), m_gammel(modus) { m_modus = ny; }
    ~ModusVakt() { m_modus = m_gammel; }
    ModusVakt(const ModusVakt&) = delete;
    ModusVakt& operator=(const ModusVakt&) = delete;

private:
    int16_t& m_modus;
    int16_t m_gammel;
};

// The file is being read in while the reading lasts: a low disk is told
// once then (LC_NyGr), not at each of its groups.
class InnlesingVakt {
public:
    explicit InnlesingVakt(LC_FILADM* f) : m_f(f) { m_f->bLesesInn = true; }
    ~InnlesingVakt() { m_f->bLesesInn = false; }
    InnlesingVakt(const InnlesingVakt&) = delete;
    InnlesingVakt& operator=(const InnlesingVakt&) = delete;

private:
    LC_FILADM* m_f;
};

} // namespace

namespace {

// The fill of a new file record that every open operation shares.
void fyllFilAdm(CTirbo& t, LC_FILADM* f, const std::u16string& sti, uint32_t type)
{
    UT_KopierTekst(f->szVersjon, t.LC_GetVersjon(), 50);
    UT_KopierTekst(f->szIdxVersjon, t.LC_GetIdxVersjon(), 7);
    f->ulFilType = type;
    f->sZozoVersjon = 460;
    f->sZozoNiva = 0;
    f->sZozoNivaBehov = 0;
    f->Navn = sti;
    f->ArbeidsNavn.clear();
    f->sAccess = 2;
    f->lAntGr = 0;
    f->lMaxSnr = -1;
    f->sTegnsett = TS_DOSN8;
    f->n64AktPos = 0;
    f->n64NesteLedigRbPos = 0;
    f->ulSisteRbGr = 0;
    f->dGavloOpplosning = 0.0;
    f->HodeHoyde[0] = f->HodeHoyde[1] = LC_INGEN_VERDI;
    f->Hoyde[0] = f->Hoyde[1] = LC_INGEN_VERDI;
    f->sIdxKoordsys = LC_INGEN_KOORDSYS;
    f->ulIdxGeokoord = 1;
    f->pIdx.reset();
    f->pGeoRN.reset();
    f->GeoVent.clear();
    f->GeoVentSiste.clear();
    f->GeoFil = {};
    f->pGeoRutenett.reset();
    ++f->ulGeoEndring;
}

} // namespace

namespace {

// The path, and when the reading counted any: the first of them and how
// many, for the log holds them all.
std::u16string lesefeilTekst(const LC_FILADM* pFil, std::u16string_view forste, int32_t antall,
                             std::u16string_view entall, std::u16string_view flertall)
{
    std::u16string tekst = pFil->Navn;
    if (antall > 0)
        tekst += UT_Fmt(u"\n%s\n(%s, se loggen)", forste, UT_Antall(antall, entall, flertall));
    return tekst;
}

} // namespace

namespace {

// An opening whose index did not fit its disk: said once, in words, with
// the folder and the room left, in place of what the writes said; true when
// so. Other failed writes are given as they came.
bool meldUtenPlass(CTirbo& t, LC_SkrivefeilVakt& skrivefeil, const std::u16string& sti,
                   const std::u16string& katalog, bool laget, const char16_t* etikett)
{
    if (!skrivefeil.UtenPlass(katalog))
        return false;
    skrivefeil.Forkast();
    t.LC_Error(1101, etikett,
               UT_Fmt(u" %s - indeksfilene i %s kunne ikke %s%s; filen åpnes ikke", sti, katalog,
                      laget ? u"skrives ferdig" : u"lages", LC_LedigPlassTekst(katalog, u"de")));
    return true;
}

} // namespace

void CTirbo::MeldKoordinatFeil(LC_FILADM* pFil)
{
    LC_Error(1063, u"(LC_OpenSos)",
             lesefeilTekst(pFil, pFil->ForsteKoordFeil, pFil->lAntKoordFeil, u"linje er utelatt", u"linjer er utelatt"));
}

void CTirbo::MeldSerienummerFeil(LC_FILADM* pFil)
{
    LC_Error(1064, u"(LC_OpenSos)", lesefeilTekst(pFil, pFil->ForsteSnrFeil, pFil->lAntSnrFeil, u"gruppe", u"grupper"));
}

void CTirbo::MeldReferansefeil(LC_FILADM* pFil)
{
    LC_Error(1056, u"(LC_OpenSos)",
             lesefeilTekst(pFil, pFil->ForsteRefFeil, static_cast<int32_t>(pFil->RefFeilGrupper.size()), u"gruppe",
                           u"grupper"));
}

namespace {

// Whether the record is one of the base's files (it is not looked into).
bool iBasen(const LC_BASEBLOKK* b, const LC_FILADM* pFil)
{
    for (const LC_FILADM* f = b ? b->pForsteFil : nullptr; f; f = f->pNesteFil)
        if (f == pFil)
            return true;
    return false;
}

// Why the process may not edit the ZOZO file at sti, in words (its rights,
// its folder's, a file system mounted for reading), with the system's error
// number; empty where it may.
std::u16string ikkeSkrivbar(const std::u16string& sti, int* feil)
{
    const auto nekter = [](int e) { return e == EACCES || e == EPERM || e == EROFS; };
    const fs::path p = UT_TilPath(sti);
    const char16_t* hva = nullptr;
    if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0 && nekter(errno)) {
        *feil = errno == EROFS ? EROFS : EACCES;
        hva = *feil == EROFS ? u"filen ligger på et filsystem som bare kan leses"
                             : u"filen kan ikke skrives av denne brukeren";
    } else {
        // The journal of a change, and the copy that makes a linked file its
        // own, are made beside the file.
        const fs::path mappe = p.parent_path().empty() ? fs::path(".") : p.parent_path();
        if (::faccessat(AT_FDCWD, mappe.c_str(), W_OK | X_OK, AT_EACCESS) == 0 || !nekter(errno))
            return {};
        *feil = errno == EROFS ? EROFS : EACCES;
        hva = *feil == EROFS ? u"filen ligger på et filsystem som bare kan leses"
                             : u"katalogen den ligger i kan ikke skrives av denne brukeren";
    }
    return UT_Fmt(u" %s - %s (status %d): %s, og ZOZO-filer åpnes bare for å redigeres; filen er ikke åpnet", sti,
                  UT_StrError(*feil), *feil, hva);
}

} // namespace

int16_t CTirbo::LC_OpenSos(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                           int16_t* status)
{
    // A stop of the file base while the file is read (a damaged text), or
    // another program's change of the file meanwhile, refuses this file
    // with the reason; the program and the base's other files go on.
    LC_Aapningsvakt vakt(*this);
    int16_t ok = 0;
    try {
        ok = AapneSos(filnavn, idxModus, fremdrift, ppFil, status, vakt);
    } catch (const CTirboFilFeil&) {
        if (!vakt.Startet())
            throw;
        vakt.MerkStopp();
    }
    if (!vakt.Startet())
        return ok;
    LC_FILADM* pFil = vakt.Fil();
    // A reading that stopped, or failed with a stop held, refuses the file.
    const bool avvist = vakt.Stoppet() || (ok == 0 && *status == LC_APNE_LESEFEIL && vakt.Holdt());
    // What the reading took, looked at once it is done (and at a stop): a
    // file another program wrote meanwhile is not the text the base read.
    const bool endret = (ok == 1 || *status == LC_APNE_LESEFEIL || avvist) && vakt.Endret();
    if (!avvist && !endret) {
        // Stops the base got over (an index not taken) are told as ever.
        vakt.Fortell();
        if (ok == 1 && *ppFil == pFil) {
            pFil->bHoldes = true;
            LI_NoterLenker(pFil);
        }
        return ok;
    }
    // Nothing of it reaches the file: its record goes (the reading may have
    // let it go already).
    if (iBasen(m_pBase.get(), pFil))
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
    *ppFil = nullptr;
    *status = LC_APNE_LESEFEIL;
    const std::u16string& sti = vakt.Sti();
    if (endret) {
        // What the reading met was the other program's doing; the log has it.
        if (vakt.Holdt())
            HL_Logg(UT_Fmt(u"%s ble endret av et annet program mens den ble åpnet (lesingen stoppet ved: %s); filen er "
                           u"ikke åpnet\n",
                           sti, vakt.Grunn()));
        LC_Error(1180, u"(LC_OpenSos)",
                 LC_Melding(u" %s - endret av et annet program mens den ble åpnet; åpne den igjen når det andre "
                            u"programmet er ferdig med den",
                            sti));
    } else if (vakt.Holdt()) {
        LC_Error(1101, u"(LC_OpenSos)", LC_Melding(u" %s - %s", sti, vakt.Grunn()));
    }
    return 0;
}

int16_t CTirbo::AapneSos(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                         int16_t* status, LC_Aapningsvakt& vakt)
{
    *ppFil = nullptr;
    if (!m_pBase) {
        LC_Error(1005, u"(LO_SjekkTirboInitiert)", u"");
        *status = EINVAL;
        return 0;
    }
    if (!filnavn.empty() && UT_ErBlank(filnavn.back())) {
        LC_Error(1120, u"(LO_SjekkTirboInitiert)", filnavn);
        *status = EINVAL;
        return 0;
    }
    LC_LukkDatastrom();
    const std::u16string sti = fullSti(filnavn, u".sos");
    if (sti.empty()) {
        *status = EINVAL;
        LC_Error(1101, u"(LC_OpenSos)", LC_Melding(u" %s - %s", filnavn, UT_StrError(EINVAL)));
        return 0;
    }
    if (LC_FILADM* aapen = LC_FinnAapenFil(sti)) {
        *status = LC_APNE_APEN;
        *ppFil = aapen;
        return 0;
    }
    // A work file whose build from its document was cut short is not read:
    // its document gives it anew.
    if (sti != m_EgenBygging && UT_FinnesStreng(LC_ByggesSti(sti))) {
        HL_Logg(UT_Fmt(u"%s ble ikke ferdig bygd fra dokumentet og leses ikke; den bygges på nytt\n", sti));
        *status = LC_APNE_LESEFEIL;
        return 0;
    }
    // A write that a crash left unfinished is undone before anything is
    // read, and the index is then built anew.
    {
        std::u16string hva;
        int feil = 0;
        const int r = UT_SpillAvJournal(sti, &hva, &feil);
        if (r == UT_JOURNAL_LAGT_BORT)
            LC_Error(1092, u"(LC_OpenSos)", hva);
        else if (!hva.empty())
            HL_Logg(hva);
        if (r < 0) {
            *status = static_cast<int16_t>(feil);
            LC_Error(1101, u"(LC_OpenSos)",
                     LC_Melding(u" %s - %s", UT_JournalSti(sti), UT_StrError(feil)));
            return 0;
        }
        if (r > 0 && idxModus == LC_IDX_GJENBRUK)
            idxModus = LC_IDX_BYGG;
    }
    if (idxModus == LC_IDX_GJENBRUK) {
        const int feil = finnesFeil(sti);
        if (feil == ENOENT || !LI_SjekkIdxFiler(sti, true)) {
            idxModus = LC_IDX_BYGG;
        } else if (feil != 0) {
            *status = static_cast<int16_t>(feil);
            LC_Error(1101, u"(LC_OpenSos)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
            return 0;
        }
    }

    LC_FILADM* pFil = LC_NyFilAdm(m_pBase.get());
    fyllFilAdm(*this, pFil, sti, LC_FILTYPE_ZOZO);

    int16_t feil = 0;
    LC_Strom strom(UT_OpenFile(sti.c_str(), nullptr, 2, 1, &feil));
    if (!strom && feil == 2 && m_bLagManglende)
        strom.reset(UT_OpenFile(sti.c_str(), nullptr, 2, 0, &feil));
    // A file the process may not write, or not write beside, is never
    // opened (the base opens ZOZO files only to edit them), and is refused
    // at once, saying why. A GML document's work file lies in the base's own
    // folder.
    int nektet = 0;
    const std::u16string ikke = m_bAapnerGml || (!strom && feil != EACCES && feil != EPERM && feil != EROFS)
                                    ? std::u16string()
                                    : ikkeSkrivbar(sti, &nektet);
    if (!ikke.empty()) {
        strom.reset();
        *status = static_cast<int16_t>(nektet);
        LC_Error(1101, u"(LC_OpenSos)", ikke);
        LC_FrigiFilAdm(pFil);
        return 0;
    }
    if (!strom) {
        *status = feil;
        LC_Error(1101, u"(LC_OpenSos)", LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
        LC_FrigiFilAdm(pFil);
        return 0;
    }
    m_LeserSti = sti;
    // From here on the opening watches the file (a GML document's work
    // file is the base's own, and its opening has its own words for what
    // fails there).
    if (!m_bAapnerGml)
        vakt.Start(::fileno(strom.get()), pFil);
    // What the file is now: the base trusts its index and writes into it
    // only while it stays so.
    UT_LesFilstat(::fileno(strom.get()), &pFil->Kjent);
    LI_LenkerVedAapning(pFil, ::fileno(strom.get()));
    uint64_t slutt = 0;
    int16_t st = 0;
    if (ho_TestZOZO(strom.get(), &slutt)) {
        int16_t kode = TS_DOSN8;
        HO_GetTegnsett(strom.get(), &kode);
        pFil->sTegnsett = kode;
    } else {
        int64_t storrelse = 0;
        UT_FilStorrelse64(sti.c_str(), &storrelse);
        if (storrelse != 0) {
            *status = LC_APNE_IKKE_ZOZO;
            LC_Error(1103, u"(LC_OpenSos)", sti);
            LC_FrigiFilAdm(pFil);
            return 0;
        }
        st = LC_APNE_NY;
        pFil->sTegnsett = TS_DOSN8;
    }
    if (st == 0) {
        ho_GetOmr(strom.get(), &pFil->HodeOmr[0], &pFil->HodeOmr[1], &pFil->HodeOmr[2], &pFil->HodeOmr[3], false);
    } else {
        pFil->HodeOmr[0] = pFil->HodeOmr[1] = LC_OMR_TOM_MIN;
        pFil->HodeOmr[2] = pFil->HodeOmr[3] = LC_OMR_TOM_MAX;
    }
    // The stream becomes the base's data stream, owned by this file.
    m_pBase->Data = std::move(strom);
    m_pBase->pDataEier = pFil;
    LB_Ugyldig(&m_pBase->Leser);
    pFil->n64AktPos = 0;
    pFil->TransPar.Enhet = 0.0;
    ++m_pBase->sAntFiler;
    *status = st;
    *ppFil = pFil;

    // The record of the file's links outlives an index this opening deletes
    // (beside the folder), and the folder takes it in once the opening
    // holds the file.
    if (idxModus == LC_IDX_GJENBRUK) {
        if (LI_OpenRead(pFil) == 0) {
            LC_OppdaterFellesKoordsys();
            m_pBase->ucOmrCachet = 0;
            // The lines left out when the index was made are still missing.
            if (pFil->sLeseFlagg & LES_ULOVLIG_KOORD)
                MeldKoordinatFeil(pFil);
            if (pFil->sLeseFlagg & LES_UTEN_SNR)
                MeldSerienummerFeil(pFil);
            return 1;
        }
        LI_Close(pFil, LC_IDX_SLETT);
        pFil->bLenkerVedSiden = pFil->LenkerNotert.antall != 0;
        pFil->lAntGr = 0;
        pFil->n64NesteLedigRbPos = 0;
        pFil->lMaxSnr = -1;
        pFil->sZozoNiva = 0;
        pFil->sZozoNivaBehov = 0;
        // The stored record may have given other values; this open's stand.
        pFil->Navn = sti;
        pFil->sAccess = 2;
        pFil->ulFilType = LC_FILTYPE_ZOZO;
        idxModus = LC_IDX_BYGG;
    } else if (idxModus >= LC_IDX_INGEN) {
        LC_OppdaterFellesKoordsys();
        m_pBase->ucOmrCachet = 0;
        return 1;
    }

    // The index is made and written while the file is read: a disk that
    // has no room for it refuses the file, saying so.
    LC_SkrivefeilVakt skrivefeil(*this);
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    if (!LI_OpenInit(pFil)) {
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
        *ppFil = nullptr;
        *status = LC_APNE_LESEFEIL;
        meldUtenPlass(*this, skrivefeil, sti, katalog, false, u"(LC_OpenSos)");
        return 0;
    }
    LN_InitNavn(&pFil->Navnetabell);
    if (st == LC_APNE_NY)
        return 1;

    bool lest = false;
    {
        LC_SkrivEndrede();
        ModusVakt modus(m_sGavloModus, 1);
        pFil->sLeseFlagg = 0;
        InnlesingVakt innlesing(pFil);
        vakt.Lesing();
        try {
            lest = LO_InklSos(pFil, fremdrift) != 0;
        } catch (const CTirboFilFeil&) {
            // Reported where it happened, or held: the opening tells why.
            vakt.MerkStopp();
            lest = false;
        }
    }
    if (!lest) {
        // Nothing of a failed reading may reach the file.
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
        *ppFil = nullptr;
        *status = LC_APNE_LESEFEIL;
        meldUtenPlass(*this, skrivefeil, sti, katalog, true, u"(LC_OpenSos)");
        return 0;
    }
    // Every record of the reading is the ring buffer's now (those of the
    // reading's own threads as well, and the last ones gathered).
    if (m_pBase->pIdxEier == pFil && LI_TomRbKo())
        pFil->n64RbHelTil = pFil->n64NesteLedigRbPos;
    if (pFil->bOmrFraGrupper && !LC_OmrFraGrupper(pFil, pFil->Omr)) {
        pFil->Omr[0] = pFil->Omr[1] = LC_OMR_TOM_MIN;
        pFil->Omr[2] = pFil->Omr[3] = LC_OMR_TOM_MAX;
    }
    m_pBase->ucOmrCachet = 0;
    if (pFil->sLeseFlagg & LES_ULOVLIG_KOORD)
        MeldKoordinatFeil(pFil);
    if (pFil->sLeseFlagg & LES_UTEN_SNR)
        MeldSerienummerFeil(pFil);
    if (pFil->sLeseFlagg & LES_ULOVLIG_REF)
        MeldReferansefeil(pFil);
    if (pFil->sLeseFlagg & LES_ULOVLIG_BUE)
        LC_Error(1059, u"(LC_OpenSos)", sti);
    if (pFil->sLeseFlagg & LES_ULOVLIG_SPRANG)
        LC_Error(1107, u"(LC_OpenSos)", sti);
    LI_SaveAdm(pFil);
    if (skrivefeil.UtenPlass(katalog)) {
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
        *ppFil = nullptr;
        *status = LC_APNE_LESEFEIL;
        meldUtenPlass(*this, skrivefeil, sti, katalog, true, u"(LC_OpenSos)");
        return 0;
    }
    return 1;
}

int16_t CTirbo::LC_OpenLas(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                           int16_t* status, uint32_t klasseMaske)
{
    return AapneLesteFil(filnavn, idxModus, fremdrift, ppFil, status, LC_FILTYPE_LAS, klasseMaske);
}

int16_t CTirbo::LC_OpenOgr(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                           int16_t* status)
{
    return AapneLesteFil(filnavn, idxModus, fremdrift, ppFil, status, LC_FILTYPE_OGR, 0);
}

int16_t CTirbo::AapneLesteFil(std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift, LC_FILADM** ppFil,
                              int16_t* status, uint32_t filtype, uint32_t klasseMaske)
{
    const bool las = filtype == LC_FILTYPE_LAS;
    const char16_t* etikett = las ? u"(LC_OpenLas)" : u"(LC_OpenOgr)";
    *ppFil = nullptr;
    if (!m_pBase) {
        LC_Error(1005, u"(LO_SjekkTirboInitiert)", u"");
        *status = EINVAL;
        return 0;
    }
    if (!filnavn.empty() && UT_ErBlank(filnavn.back())) {
        LC_Error(1120, u"(LO_SjekkTirboInitiert)", filnavn);
        *status = EINVAL;
        return 0;
    }
    LC_LukkDatastrom();
    const std::u16string sti = fullSti(filnavn, las ? u".las" : nullptr);
    if (sti.empty()) {
        *status = EINVAL;
        LC_Error(1101, etikett, LC_Melding(u" %s - %s", filnavn, UT_StrError(EINVAL)));
        return 0;
    }
    if (LC_FILADM* aapen = LC_FinnAapenFil(sti)) {
        *status = LC_APNE_APEN;
        *ppFil = aapen;
        return 0;
    }
    if (idxModus == LC_IDX_GJENBRUK) {
        const int feil = finnesFeil(sti);
        if (feil != 0) {
            *status = LC_APNE_MANGLER;
            return 0;
        }
        if (!LI_SjekkIdxFiler(sti, true))
            idxModus = LC_IDX_BYGG;
    }
    struct Fremdrift {
        CTirbo& t;
        bool paa;
        ~Fremdrift()
        {
            if (paa)
                t.LC_EndMess();
        }
    } fremdriftVakt{*this, fremdrift == 1};
    if (fremdrift) {
        LC_StartMess(sti);
        LC_ShowMess(0.0);
    }

    LC_FILADM* pFil = LC_NyFilAdm(m_pBase.get());
    fyllFilAdm(*this, pFil, sti, filtype);
    pFil->TransPar.Enhet = pFil->TransPar.Enhet_h = pFil->TransPar.Enhet_d = 0.001;
    ++m_pBase->sAntFiler;
    *status = 0;
    *ppFil = pFil;

    if (idxModus == LC_IDX_GJENBRUK) {
        if (LI_OpenRead(pFil) == 0) {
            LC_OppdaterFellesKoordsys();
            m_pBase->ucOmrCachet = 0;
            return 1;
        }
        LI_Close(pFil, LC_IDX_SLETT);
        pFil->lAntGr = 0;
        pFil->n64NesteLedigRbPos = 0;
        pFil->lMaxSnr = -1;
        pFil->Navn = sti;
        pFil->sAccess = 2;
        pFil->ulFilType = filtype;
        idxModus = LC_IDX_BYGG;
    } else if (idxModus >= LC_IDX_INGEN) {
        LC_OppdaterFellesKoordsys();
        m_pBase->ucOmrCachet = 0;
        return 1;
    }

    LC_SkrivefeilVakt skrivefeil(*this);
    std::u16string katalog;
    LI_LagIdxKatalog(katalog, pFil, false);
    if (!LI_OpenInit(pFil)) {
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
        *ppFil = nullptr;
        *status = LC_APNE_LESEFEIL;
        meldUtenPlass(*this, skrivefeil, sti, katalog, false, etikett);
        return 0;
    }
    LN_InitNavn(&pFil->Navnetabell);
    bool lest = false;
    {
        LC_SkrivEndrede();
        ModusVakt modus(m_sGavloModus, 1);
        pFil->sLeseFlagg = 0;
        InnlesingVakt innlesing(pFil);
        try {
            if (!las)
                lest = LO_InklOgr(pFil) != 0;
            else
                lest = (klasseMaske == 0 ? LO_InklLas(pFil, fremdrift) : LO_InklLasKlasser(pFil, klasseMaske)) != 0;
        } catch (const CTirboFilFeil&) {
            lest = false;
        }
    }
    if (lest) {
        m_pBase->ucOmrCachet = 0;
        LI_SaveAdm(pFil);
        lest = !skrivefeil.UtenPlass(katalog);
    }
    if (!lest) {
        LC_CloseDatafil(pFil, LC_IDX_SLETT, 0);
        *ppFil = nullptr;
        *status = LC_APNE_LESEFEIL;
        meldUtenPlass(*this, skrivefeil, sti, katalog, true, etikett);
        return 0;
    }
    return 1;
}

bool CTirbo::GmlEndret(LC_FILADM* pFil)
{
    // A group's mark alone is no change: a write the disk refused leaves
    // the mark it was given when it was held. The work file holds a change
    // only with the mark of its changes, which its first change writes.
    if (!LC_HarEndringer(pFil->ArbeidsNavn))
        return false;
    const int32_t ant = std::min<int32_t>(pFil->lAntGr, static_cast<int32_t>(pFil->pIdx->Grt.size()));
    for (int32_t nr = 0; nr < ant; ++nr)
        if (LI_GetBtNr(pFil, nr, 28) || (pFil->pIdx->Grt[static_cast<size_t>(nr)].usInfo & GI_SLETTA))
            return true;
    return false;
}

void CTirbo::LC_CloseDatafil(LC_FILADM* pFil, int16_t idxModus, int16_t tilbake)
{
    if (!LO_TestFilpeker(pFil, u"LC_CloseDatafil"))
        return;
    bool ventende = m_lAntVentende > 0;
    try {
        if (m_AktBgr.pFil == pFil) {
            if (tilbake && m_AktBgr.lNr >= 0 && m_sEndret != 0) {
                if (!LC_WxGr(LC_SKRIV_VENT))
                    idxModus = LC_IDX_SLETT;
                ventende = true;
            }
            LC_TomBuffer();
            m_AktBgr.pFil = nullptr;
        }
        if (!tilbake)
            idxModus = LC_IDX_SLETT;
    } catch (const CTirboFilFeil&) {
        // Reported; the index no longer matches the text.
        idxModus = LC_IDX_SLETT;
        LC_TomBuffer();
        m_AktBgr.pFil = nullptr;
    }
    if (m_pBase->sAntFiler > 0)
        --m_pBase->sAntFiler;
    try {
        if (tilbake && ventende)
            LC_SkrivVentendeFil(pFil);
        LC_FullforJobbdel(pFil);
        // Changes whose mark another program removed are still to be written.
        if (pFil->ulFilType == LC_FILTYPE_GML && pFil->pIdx && pFil->PrivatMappe.empty())
            (void)LC_GjenskapEndringsmerke(pFil);
        // A document read only into a private folder is the holder's: never written back.
        if (pFil->ulFilType == LC_FILTYPE_GML && pFil->pIdx && pFil->PrivatMappe.empty() && GmlEndret(pFil) &&
            !SkrivGmlTilbake(pFil))
            // The edits are only in the work file: its index is kept, so
            // that the next opening reuses it and writes the document again.
            // Set aside, they are not the work file's any more: the next
            // opening reads the document as another program left it.
            idxModus = LC_HarEndringer(pFil->ArbeidsNavn) ? LC_IDX_LAGRE : LC_IDX_SLETT;
        if (tilbake && pFil->ulFilType == LC_FILTYPE_ZOZO && pFil->pIdx && pFil->lAntGr > 0 &&
            pFil->sZozoNiva < pFil->sZozoNivaBehov) {
            // The head says the level its groups need.
            LC_BGR husk = m_AktBgr;
            const LC_BGR hode{pFil, 0};
            if (LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE) {
                LC_PutGP(u"..ZOZO-NIVÅ", UT_Fmt(u"%d", static_cast<int>(pFil->sZozoNivaBehov)), nullptr);
                LC_WxGr(LC_SKRIV_NAA);
            }
            if (husk.lNr >= 0 && husk.pFil != pFil)
                LC_RxGr(&husk, LC_LES_RB, nullptr, nullptr, nullptr);
            else
                LC_TomBuffer();
        }
        // A job's portion in flight reaches the file before it is closed.
        LC_FullforJobbdel(pFil);
    } catch (const CTirboFilFeil&) {
        idxModus = LC_IDX_SLETT;
    }

    if (m_AktBgr.pFil == pFil) {
        LC_TomBuffer();
        m_AktBgr.pFil = nullptr;
    }
    LC_LukkDatastrom();
    // An index saved makes the work file current: its text goes to the disk
    // and its build's mark goes first, unless the opening opens it again at
    // once. One removed takes the mark along.
    if (idxModus == LC_IDX_LAGRE && !pFil->bGjenaapnes)
        LC_FjernByggemerke(pFil);
    // Changes the document did not take stay in the work file: its mark
    // knows it as this close leaves it.
    if (pFil->ulFilType == LC_FILTYPE_GML && LC_HarEndringer(pFil->ArbeidsNavn))
        LC_LukkEndringsmerke(pFil->ArbeidsNavn, pFil->GmlLagret, pFil->Kjent);
    // Set aside by a change, the work file is not the document's: the next
    // opening reads the document as it stands.
    if (pFil->ulFilType == LC_FILTYPE_GML && !pFil->GmlLagtTilSide.empty())
        idxModus = LC_IDX_SLETT;
    // Its private folder goes with it, unless the opening opens it again.
    const std::u16string privat = pFil->bGjenaapnes ? std::u16string() : pFil->PrivatMappe;
    if (!privat.empty())
        idxModus = LC_IDX_SLETT;
    LI_Close(pFil, idxModus);
    LC_FrigiFilAdm(pFil);
    if (!privat.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(UT_TilPath(privat), ec);
    }
    LC_OppdaterFellesKoordsys();
    m_pBase->ucOmrCachet = 0;
}

void CTirbo::LC_FlyttDatafil_Start(LC_FILADM* pFil)
{
    if (!LO_TestFilpeker(pFil, u"LC_FlyttDatafil_Start"))
        return;
    if (m_AktBgr.pFil == pFil) {
        if (m_AktBgr.lNr >= 0 && m_sEndret != 0)
            LC_WxGr(LC_SKRIV_VENT);
        LC_TomBuffer();
        m_AktBgr.pFil = nullptr;
    }
    LC_SkrivVentendeFil(pFil);
    LC_FullforJobbdel(pFil);
    if (m_AktBgr.pFil == pFil) {
        LC_TomBuffer();
        m_AktBgr.pFil = nullptr;
    }
    if (m_pBase->sAntFiler > 0)
        --m_pBase->sAntFiler;
    LC_LukkDatastrom();
    LI_LukkRb();
    LC_FjernFraFilListe(pFil);
    pFil->pBase = nullptr;
    LC_OppdaterFellesKoordsys();
    m_pBase->ucOmrCachet = 0;
}

void CTirbo::LC_FlyttDatafil_Avslutt(LC_FILADM* pFil)
{
    if (!LO_TestFilpeker(pFil, u"LC_FlyttDatafil_Avslutt"))
        return;
    pFil->pBase = m_pBase.get();
    LC_LeggTilFilListe(pFil);
    ++m_pBase->sAntFiler;
    LC_OppdaterFellesKoordsys();
    m_pBase->ucOmrCachet = 0;
}
