// The file-base object: identity, save policy, the open base with its list
// of data files, areas and coordinate systems over the base.
#include "CTirbo.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "Epsg.h"
#include "GM_Geometri.h"
#include "LI_Geo.h"
#include "LI_Kataloger.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

// Builds a CTirbo with its buffers, name table and one empty base block, to which the open data
// files are linked in the order they were added. Lookups, area sums and coordinate-system checks
// walk that list from pForsteFil, and the sum with heights is kept in the block until ucOmrCachet
// is cleared. Pending groups are gathered per file in its index and written as one batch through
// the same buffer that holds the current group, which is therefore remembered first and read back
// afterwards. Closing takes the files down before the block that links them. Two guard classes at
// the end postpone saving and bring back the current group.
CTirbo* g_tirbo = nullptr;

CTirboFilFeil::CTirboFilFeil(int16_t n, const std::string& hva) : std::runtime_error(hva), nr(n) {}
CTirboFilFeil::~CTirboFilFeil() = default;

void LC_FilLukker::operator()(FILE* f) const
{
    // fclose on a null pointer is undefined, so an empty handle is passed over.
    if (f)
        std::fclose(f);
}

namespace {
constexpr const char16_t* VERSJON = u"TIRBO - L0.00  2022-01-03";
constexpr const char16_t* IDX_VERSJON = u"L64002";
} // namespace

CTirbo::CTirbo() : CTirbo(Lesetraad{true})
{
}

const EpsgKatalog& CTirbo::LC_GetEpsgKatalog() const
{
    return EpsgKatalog::Felles();
}

CTirbo::CTirbo(Lesetraad slag)
{
    // The sizes 50 and 7 are the room of the target texts; the index version's six characters and
    // its terminator fill the 7 exactly.
    UT_KopierTekst(m_szVersjon, VERSJON, 50);
    UT_KopierTekst(m_szIdxVersjon, IDX_VERSJON, 7);
    m_AktBgr = LC_BGR{};
    m_sEndret = 0;
    m_pGi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_GINFO_TEGN);
    m_pGiStart = std::make_unique_for_overwrite<uint32_t[]>(LC_MAX_GINFO_LINJER);
    m_pOst = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
    m_pNord = std::make_unique_for_overwrite<double[]>(LC_MAX_PKT);
    // The points' room is taken untouched, as the coordinates' is: a point
    // is set whole when a group is read or a point made, and only the pages
    // used are ever made. Clearing the room of a full base cost a reopen in
    // a new process a millisecond or more, for points it never reads. The
    // full base's is large memory, which the system can give in huge pages.
    m_pPunkt = LagPunktrom(slag.bStorePunkter);
    m_pPi = std::make_unique_for_overwrite<char16_t[]>(LC_MAX_PINFO_TEGN);
    m_pByteLinje = std::make_unique_for_overwrite<char[]>(LB_MAX_BYTELINJE);
    // The buffers above are left uninitialised, so both texts are ended at their first character
    // to read as empty. Nothing else in them may be read before it is written.
    m_pGi[0] = 0;
    m_pPi[0] = 0;
    m_pPinfo = std::make_unique<PinfoBuffer>();
    m_pNavn = std::make_unique<LC_NAVNETABELL>();
    LN_InitNavn(m_pNavn.get());
    LC_OpenBase();
}

// Either branch gives raw storage in which no LC_PUNKT constructor has run. The PunktRom deleter
// has to release what was taken in the way that matches it, as LI_StorAlloker and malloc are
// different sources.
std::unique_ptr<LC_PUNKT[], CTirbo::PunktRom> CTirbo::LagPunktrom(bool stor)
{
    std::unique_ptr<LC_PUNKT[], PunktRom> rom;
    if (stor) {
        rom.reset(static_cast<LC_PUNKT*>(LI_StorAlloker(sizeof(LC_PUNKT) * LC_MAX_PKT)));
    } else if (void* p = std::malloc(sizeof(LC_PUNKT) * LC_MAX_PKT)) {
        rom.reset(static_cast<LC_PUNKT*>(p));
    } else {
        throw std::bad_alloc();
    }
    return rom;
}

CTirbo::~CTirbo()
{
    try {
        LC_CloseBase(LC_IDX_SLETT);
        // Index folders given back in the background are gone with the base.
        LI_VentPaaSletting();
    } catch (const std::exception&) {
        // Closing reports its own faults; nothing may leave a destructor.
    }
    LC_SlettTabell();
    m_AktBgr.lNr = -1;
    m_pMsgHandler = nullptr;
}

// After LC_CloseBase this must run again before methods such as LC_GetBaseOmr or
// LC_SjekkVertDatum, which use m_pBase without testing it.
void CTirbo::LC_OpenBase()
{
    m_pBase = std::make_unique<LC_BASEBLOKK>();
    m_pBase->sFellesKoordsys = -9999;
}

// The folder can be changed only while no file is open; otherwise 0 is returned and the old path
// stands. An empty path clears the setting. Others get forward slashes and one at the end, so
// "D:\idx" is kept as "D:/idx/", and the folder is then created.
int16_t CTirbo::LC_SetIdxPath(std::u16string_view sti)
{
    if (m_pBase && m_pBase->pForsteFil)
        return 0;
    if (sti.empty()) {
        m_IdxPath.clear();
        return 1;
    }
    std::u16string s(sti);
    for (auto& c : s)
        if (c == u'\\')
            c = u'/';
    if (s.back() != u'/')
        s += u'/';
    m_IdxPath = s;
    UT_CreateDirStreng(m_IdxPath);
    return 1;
}

void CTirbo::LC_SetIdxLagreIntervall(int32_t antall)
{
    // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX; -5 becomes 5.
    // Zero stays zero, the value CTirboMasseEndring looks for.
    m_lIdxLagreIntervall = antall == INT32_MIN ? INT32_MAX : std::abs(antall);
}

int16_t CTirbo::LC_SetGavloModus(int16_t modus)
{
    const int16_t forrige = m_sGavloModus;
    if (modus < 0 || modus > 3) {
        m_sGavloModus = 0;
        return forrige;
    }
    // Changes made so far are written while the old mode still stands, so the new mode applies
    // only to what comes after.
    LC_SkrivEndrede();
    m_sGavloModus = modus;
    return forrige;
}

void CTirbo::LC_SetHoldFilAapen(int16_t paa)
{
    if (paa) {
        m_sHoldFilAapen = 1;
        return;
    }
    if (m_pBase)
        LC_LukkDatastrom();
    m_sHoldFilAapen = 0;
}

// The flag must be set before LC_OppdaterFellesKoordsys is called, since that method leaves a
// chosen system alone only when ucFellesSys is on. With paa off, koordsys and geokoord are ignored
// and the file list decides.
void CTirbo::LC_SetFellesKoordsys(bool paa, int16_t koordsys, uint32_t geokoord)
{
    m_pBase->ucFellesSys = paa ? 1 : 0;
    if (paa) {
        m_pBase->sFellesKoordsys = koordsys;
        m_pBase->ulFellesGeokoord = geokoord;
    }
    m_pBase->ucOmrCachet = 0;
    LC_OppdaterFellesKoordsys();
}

void CTirbo::LC_CloseBase(int16_t idxModus)
{
    if (!m_pBase) {
        LC_Error(1101, u"(LC_CloseBase)", u"LC_CloseBase fikk nullptr-peker");
        return;
    }
    // The head is fetched anew on each pass because the record just handled is freed. The loop
    // ends only because both branches take the head out of the list.
    while (LC_FILADM* f = m_pBase->pForsteFil) {
        if (LC_ErFilpeker(f)) {
            LC_CloseDatafil(f, idxModus, 1);
        } else {
            // A record that was never filled in has nothing to save.
            if (m_AktBgr.pFil == f) {
                // The current group belongs to the record about to be freed; without this m_AktBgr
                // would point at released memory.
                LC_TomBuffer();
                m_AktBgr.pFil = nullptr;
            }
            if (f->pIdx && !f->Navn.empty())
                LI_Close(f, LC_IDX_SLETT);
            LC_FrigiFilAdm(f);
        }
    }
    m_pBase->Data.reset();
    LI_LukkRb();
    m_pBase.reset();
    LI_VentPaaSletting();
}

namespace {

// The full name of an open file that the name means; empty when none.
std::u16string lcFulltFilnavn(std::u16string_view filnavn)
{
    std::u16string full = UT_UtvidSti(filnavn);
    if (full.empty())
        return full;
    // A name without an extension means a .sos file: "kart" is looked up as "kart.sos". The ending
    // is added before UT_FinnUansettStorrelse so that it gets the complete name.
    if (UT_SplittSti(full).endelse.empty())
        full += u".sos";
    return UT_FinnUansettStorrelse(full);
}

} // namespace

LC_FILADM* CTirbo::LC_FinnAapenFil(std::u16string_view filnavn)
{
    const std::u16string full = lcFulltFilnavn(filnavn);
    if (full.empty())
        return nullptr;
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
        if (UT_SammenlignSti(full.c_str(), f->Navn.c_str()) == 0)
            return f;
    return nullptr;
}

// Only filnavn is expanded; aapent is compared as it stands and must already be a full name, as
// LC_FILADM::Navn is.
bool CTirbo::LC_ErAapentFilnavn(std::u16string_view filnavn, std::u16string_view aapent)
{
    const std::u16string full = lcFulltFilnavn(filnavn);
    return !full.empty() && UT_SammenlignSti(full.c_str(), std::u16string(aapent).c_str()) == 0;
}

int16_t CTirbo::LC_ErFilAapen(std::u16string_view filnavn)
{
    return LC_FinnAapenFil(filnavn) ? 1 : 0;
}

// The text returned belongs to the file record and is valid only until the record is freed or its
// name changes. A rejected pointer gives an empty text, not null.
const char16_t* CTirbo::LC_GetFiNa(LC_FILADM* pFil)
{
    if (!LO_TestFilpeker(pFil, u"LC_GetFiNa"))
        return u"";
    return pFil->Navn.c_str();
}

// The four results are left untouched when 0 is returned.
int16_t CTirbo::LC_GetFiOm(LC_FILADM* pFil, double* minA, double* minN, double* maxA, double* maxN)
{
    if (!LO_TestFilpeker(pFil, u"LC_GetFiOm"))
        return 0;
    *minA = pFil->Omr[0];
    *minN = pFil->Omr[1];
    *maxA = pFil->Omr[2];
    *maxN = pFil->Omr[3];
    return 1;
}

// Starts from an empty area whose limits any real area replaces, then widens it file by file: 100
// to 200 and 150 to 300 give 100 to 300. When false is returned the results hold the empty limits,
// not coordinates. Nothing is cached here.
bool CTirbo::LC_GetBaseOmr(double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = *minN = LC_OMR_TOM_MIN;
    *maxA = *maxN = LC_OMR_TOM_MAX;
    bool funnet = false;
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil) {
        if (!LO_TestFilpeker(f, u"LC_GetFiOm"))
            continue;
        *minA = std::min(*minA, f->Omr[0]);
        *minN = std::min(*minN, f->Omr[1]);
        *maxA = std::max(*maxA, f->Omr[2]);
        *maxN = std::max(*maxN, f->Omr[3]);
        funnet = true;
    }
    return funnet;
}

// Returns six values inside the base block: lowest A and N, highest A and N, lowest and highest
// height. They are summed once and reused, so code that changes a file's area or heights has to
// clear ucOmrCachet. The pointer dies with the block.
const double* CTirbo::LC_GetBaseOmrHoyde()
{
    if (!m_pBase)
        return nullptr;
    LC_BASEBLOKK* b = m_pBase.get();
    if (!b->ucOmrCachet) {
        b->dOmr[0] = b->dOmr[1] = LC_OMR_TOM_MIN;
        b->dOmr[2] = b->dOmr[3] = LC_OMR_TOM_MAX;
        b->dOmr[4] = b->dOmr[5] = LC_INGEN_VERDI;
        bool forsteHoyde = true;
        for (LC_FILADM* f = b->pForsteFil; f; f = f->pNesteFil) {
            if (!LI_HarGeo(f))
                continue;
            b->dOmr[0] = std::min(b->dOmr[0], f->Omr[0]);
            b->dOmr[1] = std::min(b->dOmr[1], f->Omr[1]);
            b->dOmr[2] = std::max(b->dOmr[2], f->Omr[2]);
            b->dOmr[3] = std::max(b->dOmr[3], f->Omr[3]);
            if (f->Hoyde[0] != LC_INGEN_VERDI) {
                // LC_INGEN_VERDI is a mark and not a limit, so it is swapped for the empty limits
                // before the first comparison. Files with heights 10 to 50, none, and 5 to 20 give
                // 5 to 50; with no heights at all the mark remains.
                if (forsteHoyde) {
                    b->dOmr[4] = LC_OMR_TOM_MIN;
                    b->dOmr[5] = LC_OMR_TOM_MAX;
                    forsteHoyde = false;
                }
                b->dOmr[4] = std::min(b->dOmr[4], f->Hoyde[0]);
                b->dOmr[5] = std::max(b->dOmr[5], f->Hoyde[1]);
            }
        }
        b->ucOmrCachet = 1;
    }
    return b->dOmr;
}

// The argument goes both ways: LC_INGEN_KOORDSYS is replaced by the first file's system, and other
// values are what the files are held against. With no files the answer is 1 and the argument is
// unchanged. One differing file is enough for 0, and then all files are logged.
int16_t CTirbo::LC_SjekkKoordsys(int16_t* koordsys)
{
    LC_FILADM* forste = m_pBase->pForsteFil;
    if (!forste)
        return 1;
    if (*koordsys == LC_INGEN_KOORDSYS)
        *koordsys = forste->TransPar.Koordsys;
    bool ulik = false;
    for (LC_FILADM* f = forste; f; f = f->pNesteFil)
        ulik = ulik || f->TransPar.Koordsys != *koordsys;
    if (!ulik)
        return 1;
    HL_Logg(u"Det er funnet filer med ulikt koordinatsystem:\n");
    for (LC_FILADM* f = forste; f; f = f->pNesteFil)
        HL_Logg(UT_Fmt(u"   \"%s\" : %hd\n", f->Navn, f->TransPar.Koordsys));
    return 0;
}

namespace {

bool harVertDatum(const LC_TRANSPAR& t)
{
    return t.VertDatum1[0] || t.VertDatum2[0] || t.VertDatum3[0] || t.VertDatum4[0];
}

bool likVertDatum(const LC_TRANSPAR& a, const LC_TRANSPAR& b)
{
    return UT_SammenlignI(a.VertDatum1, b.VertDatum1) == 0 && UT_SammenlignI(a.VertDatum2, b.VertDatum2) == 0 &&
           UT_SammenlignI(a.VertDatum3, b.VertDatum3) == 0 && UT_SammenlignI(a.VertDatum4, b.VertDatum4) == 0;
}

} // namespace

// A file that states no vertical datum is passed over, not counted as different. The first one
// that has a datum is the reference for the rest, so files with none, X, none and Y give false,
// while none, X and none give true. The log lists those without a datum too.
bool CTirbo::LC_SjekkVertDatum()
{
    const LC_TRANSPAR* ref = nullptr;
    bool ulik = false;
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil) {
        if (!harVertDatum(f->TransPar))
            continue;
        if (!ref)
            ref = &f->TransPar;
        else if (!likVertDatum(*ref, f->TransPar))
            ulik = true;
    }
    if (!ulik)
        return true;
    HL_Logg(u"Det er funnet filer med ulikt VERT-DATUM:\n");
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil) {
        const LC_TRANSPAR& t = f->TransPar;
        HL_Logg(UT_Fmt(u"   \"%s\" : \"%s %s %s %s\"\n", f->Navn, t.VertDatum1, t.VertDatum2, t.VertDatum3,
                       t.VertDatum4));
    }
    return false;
}

// The new record is owned through the file list and released by LC_FrigiFilAdm. A null pBase is
// replaced by the current base when the record is linked in.
LC_FILADM* CTirbo::LC_NyFilAdm(LC_BASEBLOKK* pBase)
{
    auto* f = new LC_FILADM;
    std::fill(std::begin(f->Kvalitet.szMetode), std::end(f->Kvalitet.szMetode), u'\0');
    std::fill(std::begin(f->Kvalitet.szSynbarhet), std::end(f->Kvalitet.szSynbarhet), u'\0');
    std::fill(std::begin(f->Kvalitet.szHMetode), std::end(f->Kvalitet.szHMetode), u'\0');
    f->pBase = pBase;
    f->ulRbStempel = LC_NyttRbStempel();
    LC_LeggTilFilListe(f);
    return f;
}

void CTirbo::LC_SetObjDef(CZozoObjDef* objDef)
{
    // Each open file gets a fresh stamp, so a stamp noted under the former definitions no longer
    // equals the file's.
    m_pObjDef = objDef;
    if (m_pBase)
        for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
            f->ulRbStempel = LC_NyttRbStempel();
}

// The counter is shared by all CTirbo objects and threads of the process, so two files never get
// the same stamp. The first one given is 1, which leaves 0 free.
uint64_t LC_NyttRbStempel()
{
    static std::atomic<uint64_t> teller{0};
    return ++teller;
}

// The tail pointer makes this a single step and keeps the order of adding. The record must not be
// in the list already: adding the last one again would make it point at itself and walks would
// never end.
void CTirbo::LC_LeggTilFilListe(LC_FILADM* pFil)
{
    LC_BASEBLOKK* b = pFil->pBase ? pFil->pBase : m_pBase.get();
    pFil->pBase = b;
    pFil->pNesteFil = nullptr;
    if (b->pSisteFil)
        b->pSisteFil->pNesteFil = pFil;
    else
        b->pForsteFil = pFil;
    b->pSisteFil = pFil;
}

void CTirbo::LC_FjernFraFilListe(LC_FILADM* pFil)
{
    LC_BASEBLOKK* b = pFil->pBase;
    if (!b)
        return;
    LC_FILADM* forrige = nullptr;
    for (LC_FILADM* f = b->pForsteFil; f; f = f->pNesteFil) {
        if (f == pFil) {
            if (forrige)
                forrige->pNesteFil = f->pNesteFil;
            else
                b->pForsteFil = f->pNesteFil;
            // When the last record goes, the tail moves back to the one before it. For an only
            // record forrige is null, so head and tail both end up null.
            if (b->pSisteFil == f)
                b->pSisteFil = forrige;
            break;
        }
        forrige = f;
    }
    pFil->pNesteFil = nullptr;
}

void CTirbo::LC_FrigiFilAdm(LC_FILADM* pFil)
{
    LC_FjernFraFilListe(pFil);
    pFil->szVersjon[0] = 0;
    delete pFil;
}

void CTirbo::LC_LukkDatastrom()
{
    if (!m_pBase)
        return;
    // The stream, its owner and the reader's state describe the same open file and are dropped
    // together, so bytes read from it are not taken for another file's.
    m_pBase->Data.reset();
    m_pBase->pDataEier = nullptr;
    LB_Ugyldig(&m_pBase->Leser);
}

const char16_t* CTirbo::LC_GetZozoNavn(LC_FILADM* pFil)
{
    if (!pFil)
        return nullptr;
    // A GML file is worked on under ArbeidsNavn, other types under their own name. The pointer is
    // borrowed from the record.
    return pFil->ulFilType == LC_FILTYPE_GML ? pFil->ArbeidsNavn.c_str() : pFil->Navn.c_str();
}

// Writes one file's pending groups by reading each into the group buffer and saving it from there.
// It does nothing when no groups are pending, when the file has no index, or when its type lies
// above LC_FILTYPE_GML.
void CTirbo::LC_SkrivVentendeFil(LC_FILADM* pFil)
{
    if (m_lAntVentende <= 0 || !pFil->pIdx || pFil->ulFilType > LC_FILTYPE_GML)
        return;
    // A changed group in the buffer would be overwritten by the reading below, so it is handed
    // over first, before the pending list is taken. It may belong to another file than pFil.
    if (m_sEndret != 0 && m_AktBgr.lNr >= 0)
        LC_WxGr(LC_SKRIV_VENT);
    const LC_BGR husk = m_AktBgr;
    const int32_t ant = std::min<int32_t>(pFil->lAntGr, static_cast<int32_t>(pFil->pIdx->Bt.size()));
    // The groups whose bit 0 was set, in number order.
    std::vector<int32_t> ventende;
    // The swap leaves the index with an empty list, so a group noted during the writing does not
    // disturb the one being walked. Sorting and removing duplicates turns 7, 3, 7 into 3, 7, and
    // each group is written once.
    ventende.swap(pFil->pIdx->Ventende);
    std::sort(ventende.begin(), ventende.end());
    ventende.erase(std::unique(ventende.begin(), ventende.end()), ventende.end());
    // None of this file's (those of a refused write are dropped): nothing
    // to write, nor to try again.
    if (ventende.empty() && m_SkylderSlutt.pFil != pFil)
        return;
    {
        // The whole batch is one write: it reaches the file in one step, or
        // none of it does and its groups are as the file has them.
        Skriving skriving(*this, pFil);
        // The whole batch is noted before the first write, so a write that fails half-way leaves
        // none of its groups unnoted.
        for (int32_t i : ventende)
            LC_NoterSkrevet(pFil, i);
        // The groups' text is written one after another, with one .SLUTT
        // after the last (also when a write fails half-way).
        struct Samlet {
            CTirbo& t;
            explicit Samlet(CTirbo& t) : t(t) { t.m_bSamletSkriving = true; }
            ~Samlet()
            {
                t.m_bSamletSkriving = false;
                try {
                    t.LB_SkrivSkyldigSlutt();
                } catch (...) {
                    // The failure that ended the writing has been reported.
                }
            }
            Samlet(const Samlet&) = delete;
            Samlet& operator=(const Samlet&) = delete;
        } samlet(*this);
        for (int32_t i : ventende) {
            // The list may hold numbers past the present groups, or groups whose pending bit has
            // been cleared since. The range is tested first because Bt is indexed without a check:
            // with ant 10, only 0 to 9 pass.
            if (i < 0 || i >= ant || !(pFil->pIdx->Bt[i] & 1u))
                continue;
            // A pending group flagged S is hidden in mode 0, but its text must
            // still reach the file.
            if (LesPost(LC_BGR{pFil, i}, true) >= 0)
                LB_LagreGruppe();
        }
        // The ending is written here and not left to samlet, whose destructor swallows failures.
        // One that is thrown here leaves before Fullfor, so the batch is not marked complete. On
        // such an exit samlet is destroyed before skriving, being declared after it.
        m_bSamletSkriving = false;
        LB_SkrivSkyldigSlutt();
        skriving.Fullfor();
    }
    // The buffer now holds the last group written. The remembered one is read back with the same
    // flag as above, so a hidden group returns too; if there was none, the buffer is emptied.
    if (husk.lNr >= 0 && husk.pFil)
        LesPost(husk, true);
    else
        LC_TomBuffer();
}

// A missing system is taken from the first file, even when a common system is switched on. A
// chosen common system is otherwise left alone. Without one, an empty list clears the value, a
// single file sets it, and with two or more files it stays as it was.
void CTirbo::LC_OppdaterFellesKoordsys()
{
    LC_BASEBLOKK* b = m_pBase.get();
    if (b->sFellesKoordsys == LC_INGEN_KOORDSYS) {
        if (b->pForsteFil) {
            b->sFellesKoordsys = b->pForsteFil->TransPar.Koordsys;
            b->ulFellesGeokoord = static_cast<uint32_t>(b->pForsteFil->TransPar.Geokoord);
        }
        return;
    }
    if (b->ucFellesSys)
        return;
    if (!b->pForsteFil) {
        b->sFellesKoordsys = LC_INGEN_KOORDSYS;
        b->ulFellesGeokoord = 0;
    } else if (!b->pForsteFil->pNesteFil) {
        b->sFellesKoordsys = b->pForsteFil->TransPar.Koordsys;
        b->ulFellesGeokoord = static_cast<uint32_t>(b->pForsteFil->TransPar.Geokoord);
    }
}

bool CTirbo::LC_TransOmr(int16_t fraKs, uint32_t fraGk, const double* omr, int16_t tilKs, uint32_t tilGk,
                         double* ut)
{
    // All six values are copied first: the heights in 4 and 5 pass through unchanged, and whenever
    // false is returned ut holds the area as it came in.
    std::copy(omr, omr + 6, ut);
    if (!m_pTrans || !m_pBase->ucFellesSys || fraKs == 0 || tilKs == 0 || (fraKs == tilKs && fraGk == tilGk))
        return false;
    double minA = omr[0], minN = omr[1], maxA = omr[2], maxN = omr[3];
    // The unit steps stand outside the change of system, so they also apply when fraKs equals
    // tilKs and only the geokoord values differ.
    if (fraGk == 2) {
        GM_GraderTilSek(minA, minN, &minA, &minN);
        GM_GraderTilSek(maxA, maxN, &maxA, &maxN);
    }
    if (fraKs != tilKs) {
        // A rectangle seldom stays upright in another system, so all four corners are transformed
        // and the box around them is used. Corners whose A becomes 10, 12, 22 and 20 give 10 to
        // 22. Each pair is north first, the order TransZozo2D is called with, while omr has A
        // first.
        const double hjorner[4][2] = {{minN, minA}, {maxN, minA}, {maxN, maxA}, {minN, maxA}};
        double rMinA = LC_OMR_TOM_MIN, rMinN = LC_OMR_TOM_MIN, rMaxA = LC_OMR_TOM_MAX, rMaxN = LC_OMR_TOM_MAX;
        for (const auto& h : hjorner) {
            int16_t til = tilKs, feil = 0;
            double n = h[0], a = h[1];
            m_pTrans->TransZozo2D(fraKs, h[0], h[1], &til, &n, &a, &feil);
            if (feil > 0)
                continue;
            rMinA = std::min(rMinA, a);
            rMinN = std::min(rMinN, n);
            rMaxA = std::max(rMaxA, a);
            rMaxN = std::max(rMaxN, n);
        }
        // One transformed corner replaces all four limits, so a limit still at its empty value
        // means that no usable corner came through. Corners that fail singly are just left out of
        // the box.
        if (rMinA == LC_OMR_TOM_MIN || rMinN == LC_OMR_TOM_MIN || rMaxA == LC_OMR_TOM_MAX || rMaxN == LC_OMR_TOM_MAX)
            return false;
        minA = rMinA;
        minN = rMinN;
        maxA = rMaxA;
        maxN = rMaxN;
    }
    if (tilGk == 2) {
        GM_SekTilGrader(minA, minN, &minA, &minN);
        GM_SekTilGrader(maxA, maxN, &maxA, &maxN);
    }
    ut[0] = minA;
    ut[1] = minN;
    ut[2] = maxA;
    ut[3] = maxN;
    return true;
}

bool CTirbo::filpekerFeil(const LC_FILADM* pFil, const char16_t* etikett)
{
    // The pointer is printed as a number and never followed, since it is the very thing that was
    // rejected.
    LC_Error(1105, u"(TestFilpeker)",
             LC_Melding(u" %s,  (Filpeker: %p)", std::u16string_view(etikett),
                        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pFil))));
    return false;
}

bool CTirbo::LO_TestBgr(const LC_BGR* pBgr, const char16_t* etikett)
{
    if (pBgr)
        return true;
    LC_Error(1172, u"(TestBgr)", LC_Melding(u" %s", std::u16string_view(etikett)));
    return false;
}

bool CTirbo::bgrOgFilpekerFeil(const LC_BGR* pBgr, const char16_t* etikett)
{
    // The group is tested before its file, because pFil can be read only through a non-null pBgr.
    // An lNr of -1 marks that there is no group.
    if (!pBgr || pBgr->lNr == -1) {
        LC_Error(1172, u"(TestBgrOgFilpeker)", LC_Melding(u" %s", std::u16string_view(etikett)));
        return false;
    }
    return LO_TestFilpeker(pBgr->pFil, etikett);
}

// ---------------------------------------------------------------------------
// Guards.

CTirboMasseEndring::CTirboMasseEndring(CTirbo& tirbo) : m_tirbo(tirbo)
{
    // Only an interval of 0 is taken over. A guard made inside another finds INT32_MAX and stays
    // passive, so the outer one alone does the final writing.
    if (m_tirbo.m_lIdxLagreIntervall != 0)
        return;
    m_bStartet = true;
    m_tirbo.m_lIdxLagreIntervall = INT32_MAX;
    m_tirbo.LC_SetHoldFilAapen(1);
}

CTirboMasseEndring::~CTirboMasseEndring()
{
    try {
        Avslutt();
    } catch (const std::exception&) {
        // Reported where it happened.
    }
}

void CTirboMasseEndring::Avslutt()
{
    if (!m_bStartet)
        return;
    // Cleared first, so the destructor does not repeat the work after an explicit call, even one
    // that threw. Calling this directly lets a failed write reach the caller, whereas the
    // destructor holds it back.
    m_bStartet = false;
    m_tirbo.m_lIdxLagreIntervall = 0;
    m_tirbo.LC_SkrivEndrede();
    // The stream is released only after the changes are written, so the writing still has the held
    // file to use.
    m_tirbo.LC_SetHoldFilAapen(0);
}

CTirboHuskBgr::CTirboHuskBgr(CTirbo& tirbo) : m_tirbo(tirbo)
{
    // False when there is no current group; the destructor then leaves the buffer as it finds it.
    m_bHusket = m_tirbo.LC_GetCurBgr(&m_Bgr);
}

CTirboHuskBgr::~CTirboHuskBgr()
{
    if (!m_bHusket)
        return;
    try {
        // The group is read again from its file record, so that file must stay open for as long as
        // the guard lives.
        m_tirbo.LC_RxGr(&m_Bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    } catch (const std::exception&) {
        // Reported where it happened.
    }
}
