// Reading a data file into the base for the first time: a ZOZO file group by
// group, a point cloud cut into groups of 8,192 points, and the coordinate
// system of a point cloud from its projection records.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <cpl_error.h>
#include <ogr_srs_api.h>

#include "CLasLeser.h"
#include "CTirbo.h"
#include "UT_Journal.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "Epsg.h"
#include "LC_Hode.h"
#include "LC_RefTekst.h"
#include "LI_Geo.h"
#include "LI_RbForut.h"
#include "LO_Parallell.h"
#include "LasEnhet.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

constexpr uint64_t LITE_PLASS = 24000000;
constexpr int32_t LAS_GRUPPE = 8192;
// How often the free space is asked while it has not yet been reported.
constexpr int32_t PLASS_INTERVALL = 4096;

// Ends the progress message however the reading ends.
class FremdriftVakt {
public:
    FremdriftVakt(CTirbo& t, bool paa) : m_t(t), m_paa(paa) {}
    ~FremdriftVakt()
    {
        if (m_paa)
            m_t.LC_EndMess();
    }
    FremdriftVakt(const FremdriftVakt&) = delete;
    FremdriftVakt& operator=(const FremdriftVakt&) = delete;

private:
    CTirbo& m_t;
    bool m_paa;
};

} // namespace

// The records of the file's ring buffer from pos on read ahead by a thread of
// their own through a descriptor of their own; null when it cannot be had.
std::unique_ptr<LI_RbForut> CTirbo::startRbForut(LC_FILADM* pFil, uint64_t pos)
{
    LC_BASEBLOKK* b = m_pBase.get();
    // Everything written must be in the file for the other descriptor.
    if (b->pIdxEier != pFil || !b->Idx || !b->IdxKo.empty() || pos >= pFil->n64NesteLedigRbPos ||
        std::fflush(b->Idx.get()) != 0)
        return nullptr;
    const int fd = ::fcntl(::fileno(b->Idx.get()), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<LI_RbForut> forut;
    try {
        const size_t blokk = LI_RbForut::Blokk();
        forut = std::make_unique<LI_RbForut>(fd, pos, pFil->n64NesteLedigRbPos, blokk,
                                             std::min<size_t>(blokk, size_t{128} << 10));
    } catch (const std::exception&) {
        // No thread to be had: the records are read here.
        ::close(fd);
        return nullptr;
    }
    m_pRbForut = forut.get();
    m_pRbForutFil = pFil;
    return forut;
}

bool CTirbo::flateGeoFraRef(LC_FILADM* pFil, int32_t nr, const LC_FLATE_REF* ref, const LC_FLATE_REF* slutt)
{
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
    if (!m_bGeoVent || pFil->bIdxFeil || g->sAntGi == 0 || g->n64RbPos < 0 ||
        (g->sGrNavn != L_FLATE && g->sGrNavn != L_MULTIFLATE))
        return false;
    // Only where reading the boundaries would have nothing to report and
    // read no other group: every element there, none deleted unless the
    // surface is, no surface in an island.
    const bool selvSlettet = (g->usInfo & GI_SLETTA) != 0;
    m_FlateNr.clear();
    for (const LC_FLATE_REF* r = ref; r != slutt; ++r) {
        if (r->type == LC_FLATE_REF::FLATE) {
            m_FlateNr.push_back(-1);
            continue;
        }
        const int32_t el = LI_GetSnr(pFil, r->snr);
        if (el < 0 || el >= pFil->lAntGr)
            return false;
        // What LC_GetGrParaBgrRec gives of it, whatever its flags.
        const LC_GRTAB_LINJE* e = LI_GetGrt(pFil, el);
        if ((e->usInfo & GI_SLETTA) && !selvSlettet)
            return false;
        if (r->type == LC_FLATE_REF::OY && e->sGrNavn == L_FLATE)
            return false;
        m_FlateNr.push_back(r->type == LC_FLATE_REF::YTRE ? el : -2);
    }
    // As LI_OppdaterFlateGeo finds the rectangle: over the outer boundaries
    // of the members, each from its elements' rectangles.
    double omr[4];
    flateStartOmr(pFil, nr, omr);
    // The start of CTirboGeometriTrase::GetOmr.
    constexpr double MIN_START = LC_OMR_TOM_MIN;
    constexpr double MAX_START = LC_OMR_TOM_MAX;
    bool lest = !m_FlateNr.empty();
    if (lest) {
        double alle[4] = {MIN_START, MIN_START, MAX_START, MAX_START};
        double o[4] = {MIN_START, MIN_START, MAX_START, MAX_START};
        auto leggTil = [&] {
            alle[0] = std::min(alle[0], o[0]);
            alle[1] = std::min(alle[1], o[1]);
            alle[2] = std::max(alle[2], o[2]);
            alle[3] = std::max(alle[3], o[3]);
        };
        for (size_t i = 0; i < m_FlateNr.size(); ++i) {
            const int32_t el = m_FlateNr[i];
            if (el == -1) {
                if (i > 0)
                    leggTil();
                o[0] = o[1] = MIN_START;
                o[2] = o[3] = MAX_START;
                continue;
            }
            if (el < 0)
                continue;
            // As LC_GetGrWin gives it.
            const double* naa = LI_GetGeoOmr(pFil, el);
            const double e[4] = {naa ? naa[0] : LC_OMR_TOM_MIN, naa ? naa[1] : LC_OMR_TOM_MIN,
                                 naa ? naa[2] : LC_OMR_TOM_MAX, naa ? naa[3] : LC_OMR_TOM_MAX};
            o[0] = std::min(o[0], e[0]);
            o[1] = std::min(o[1], e[1]);
            o[2] = std::max(o[2], e[2]);
            o[3] = std::max(o[3], e[3]);
        }
        leggTil();
        lest = alle[0] <= alle[2] && alle[1] <= alle[3];
        if (lest)
            std::memcpy(omr, alle, sizeof omr);
    }
    LI_VentGeo(pFil, nr, omr);
    if (lest)
        LI_SetBtNr(pFil, nr, 27);
    else
        LI_ClrBtNr(pFil, nr, 27);
    return true;
}

int16_t CTirbo::LO_InklSos(LC_FILADM* pFil, int16_t fremdrift)
{
    if (m_AktBgr.lNr >= 0 && m_sEndret != 0)
        LC_WxGr(LC_SKRIV_VENT);
    LO_ReopenSos(pFil);
    LC_TomBuffer();
    m_AktBgr.pFil = pFil;
    const std::u16string sti = LC_GetZozoNavn(pFil);
    m_LeserSti = sti;

    int64_t pos = 0;
    if (!ho_FinnHode(m_pBase->Data.get(), &pos)) {
        LB_Ugyldig(&m_pBase->Leser);
        return 1;
    }
    LB_Ugyldig(&m_pBase->Leser);

    FremdriftVakt vakt(*this, fremdrift == 1);
    double faktor = 0.0;
    if (fremdrift == 1) {
        LC_StartMess(sti);
        int64_t storrelse = 0;
        if (UT_FilStorrelse64(sti.c_str(), &storrelse) == 0 && storrelse > 0)
            faktor = 100.0 / static_cast<double>(storrelse);
    }
    // Room for the serial numbers, table entries and rectangles of groups of
    // some 200 bytes each.
    size_t ant = 0;
    if (pFil->pIdx) {
        int64_t storrelse = 0;
        UT_FilStorrelse64(sti.c_str(), &storrelse);
        ant = static_cast<size_t>(std::clamp<int64_t>(storrelse / 200, 1024, 1 << 24));
        pFil->pIdx->Snr.Reserver(ant);
        pFil->pIdx->Grt.reserve(ant);
        pFil->pIdx->Bt.reserve(ant);
        if (!m_bEnkelIndeks) {
            pFil->GeoVent.reserve(ant);
            pFil->GeoVentSiste.reserve(ant);
        }
    }

    // The rectangles wait for the geographical index until it is needed.
    struct GeoVentVakt {
        bool& flagg;
        ~GeoVentVakt() { flagg = false; }
    } geoVent{m_bGeoVent};
    m_bGeoVent = !m_bEnkelIndeks;

    // The text after the head is read ahead on other threads when the file
    // is large; the groups are taken here in order.
    std::unique_ptr<LO_Parallellleser> parallell;
    auto kanLeseParallelt = [&]() { return m_bGeoVent && !LB_Transformeres(pFil); };

    // The records read ahead lie one after the other in their piece: they
    // are written from there, a run of them at a time, by a thread of the
    // reading. The runs given are written before anything here may report
    // (the group reader, the progress, the free space), and a run ended by
    // a group read here once that is read, so that a failed write is
    // reported where it was when the runs were written here.
    struct {
        const uint8_t* fra = nullptr;
        uint64_t lengde = 0;
        uint64_t pos = 0;
        size_t bit = 0;
    } loep;
    auto skrivLoep = [&]() {
        if (loep.lengde > 0) {
            pFil->ulRbStempel = LC_NyttRbStempel();
            parallell->Skriv(LI_RbFilnr(pFil, loep.pos), loep.pos, loep.fra, loep.lengde);
        }
        loep.lengde = 0;
        if (parallell)
            parallell->FrigiPasserte();
    };
    auto ventSkrevet = [&](uint64_t til = UINT64_MAX) {
        uint64_t feilPos = 0;
        if (parallell && !parallell->VentSkrevet(feilPos, til))
            rbSkrivFeil(pFil, feilPos);
    };

    // The memory of the group table and of the waiting rectangles for the
    // groups the size suggests, which a reading thread makes resident: the
    // first touch of fresh memory is costly, and here it would hold up the
    // groups' entries. (Should the rectangles outgrow their room meanwhile,
    // making their old room resident changes nothing in any memory.)
    auto tabellminne = [&]() {
        auto& grt = pFil->pIdx->Grt;
        grt.ReserverBlokker(std::max(grt.size(), ant));
        std::vector<LO_Tabellminne> minne(2);
        minne[0] = {grt.Blokkminne(), sizeof(LC_GRTAB_LINJE)};
        minne[1] = {{{pFil->GeoVent.data(), pFil->GeoVent.capacity() * sizeof(LI_GEO_VENT)}}, sizeof(LI_GEO_VENT)};
        return minne;
    };

    // The reference elements of the surfaces read ahead, by group: the pass
    // over the surfaces takes them from here rather than from the records.
    // In blocks: a vector's growth would hold its old room beside the new.
    std::deque<LC_FLATE_REF> flateRef;
    std::deque<std::pair<int32_t, uint32_t>> flateFra;  // group, elements
    // The groups with references, in order: scanning every entry for them
    // after the reading would cost a pass over the whole table.
    std::vector<int32_t> medRef;

    bool avbrutt = false;
    bool plassMeldt = false;
    bool lestParallelt = false;
    // The entry before this group's: entries stay where they are made.
    LC_GRTAB_LINJE* forrige = nullptr;
    for (;;) {
        UT_LeseSteg();
        if (pFil->sAccess == 2 && !plassMeldt && pFil->lAntGr % PLASS_INTERVALL == 0) {
            uint64_t ledig = 0;
            if (UT_LedigPlass(sti.c_str(), &ledig) == 0 && ledig < LITE_PLASS) {
                ventSkrevet();
                LC_Error(1093, u"(LO_InklSos)", sti);
                plassMeldt = true;
                // Not again for the groups a build then adds (LC_NyGr).
                pFil->bLitePlassMeldt = true;
            }
        }
        const int32_t nr = pFil->lAntGr++;
        LC_GRTAB_LINJE* g = nullptr;
        auto nyGruppe = [&](const LC_GRTAB_LINJE* innhold) {
            g = innhold ? LI_AppGrt(pFil, nr, *innhold) : LI_AppGrt(pFil, nr);
            g->n64SosPos = pos;
            m_AktBgr = LC_BGR{pFil, nr};
            m_pAktGrt = g;
            m_sEndret = 0;
        };
        // A group read ahead is taken before its entry is made, which then
        // gets its content in the same copy; nothing taking it looks at the
        // entry, and should it fail the entry is there as before.
        const LO_LestGruppe* lest = nullptr;
        if (parallell) {
            try {
                lest = parallell->Hent(pos);
            } catch (...) {
                nyGruppe(nullptr);
                throw;
            }
        }
        nyGruppe(lest && !lest->bSlutt ? &lest->Grt : nullptr);
        int64_t neste = 0;
        if (!lest)
            ventSkrevet();
        const int16_t slutt = lest ? (lest->bSlutt ? 1 : 0) : LB_RGru(pFil, pos, &neste);
        if (lest)
            neste = lest->n64Neste;
        m_sPinfoTilstand = 0;
        if (fremdrift == 1 && nr % 500 == 0) {
            ventSkrevet();
            LC_ShowMess(static_cast<double>(neste) * faktor);
        }
        if (slutt == 1) {
            --pFil->lAntGr;
            pFil->n64AktPos = static_cast<uint64_t>(neste);
            break;
        }
        if (!lest && m_bLestGavloFlagg) {
            // Without the line the flag bits stay as the reading left them (off).
            LC_SetGavloFlagg(LC_FLAGG_LEST);
        }
        // The group becomes the last one of the ring buffer.
        g->lForrigeRbGr = nr - 1;
        g->lNesteRbGr = -1;
        std::fill(std::begin(g->ulPrior), std::end(g->ulPrior), 0u);
        if (nr > 0)
            (forrige ? forrige : LI_GetGrt(pFil, nr - 1))->lNesteRbGr = nr;
        forrige = g;
        pFil->ulSisteRbGr = static_cast<uint32_t>(nr);
        g->n64RbPos = static_cast<int64_t>(pFil->n64NesteLedigRbPos);
        if (lest) {
            if (loep.lengde > 0 && (parallell->Bitnr() != loep.bit || lest->pPost != loep.fra + loep.lengde ||
                                    pFil->n64NesteLedigRbPos != loep.pos + loep.lengde))
                skrivLoep();
            if (loep.lengde == 0)
                loep = {lest->pPost, 0, pFil->n64NesteLedigRbPos, parallell->Bitnr()};
            loep.lengde += lest->n64PostStorrelse;
        } else {
            skrivLoep();
            ventSkrevet();
            LI_WriteRb(pFil, pFil->n64NesteLedigRbPos, m_pGi.get(), g->ulAntTegnGi, m_pOst.get(), m_pNord.get(),
                       m_pPunkt.get(), g->lAntPkt, m_pPi.get(), g->lAntTegnPi);
        }
        pFil->n64NesteLedigRbPos += LI_RbStorrelse(g->ulAntTegnGi, g->lAntPkt, g->lAntTegnPi);
        if (lest) {
            // The entry's bit word is made 0, and a group read ahead has a
            // serial number (or is read here): no checks for these.
            LI_PutSnr(pFil, lest->lSnr, nr);
            if (lest->bRef) {
                flateFra.emplace_back(nr, lest->ulAntRef);
                flateRef.insert(flateRef.end(), lest->pRef, lest->pRef + lest->ulAntRef);
            }
            // As LI_OppdaterGeo does for a group read for the first time.
            if (lest->bHarOmr)
                LI_VentGeo(pFil, nr, lest->dOmr);
        } else {
            LI_PutBt(pFil, nr, 0);
            LS_PutSn();
            LI_OppdaterGeo();
            if (g->sGrNavn == L_HODE) {
                // A head in the middle of the file may change how the rest reads.
                if (parallell)
                    parallell->Stopp();
                else if (nr == 0 && kanLeseParallelt())
                    parallell = std::make_unique<LO_Parallellleser>(*this, pFil, neste, tabellminne());
                if (parallell && !parallell->Aktiv())
                    parallell.reset();
                // The ring buffer is read ahead on a thread of its own only
                // where the groups were: on one core it would take turns.
                lestParallelt = lestParallelt || (parallell && parallell->Traader());
            }
        }
        // An entry gets its references only while its group is the current
        // one: the pass over the surfaces need look at no other entries.
        if (g->usInfo & GI_REF)
            medRef.push_back(nr);
        pos = neste;
        if (LC_Cancel()) {
            avbrutt = true;
            break;
        }
    }
    UT_LeseSteg();
    // The last runs are written during the pass over the surfaces, which
    // waits for them before it reads a record they may hold or reports;
    // the threads' pieces are freed on the writing thread meanwhile.
    skrivLoep();
    if (parallell)
        parallell->Stopp();

    if (!avbrutt) {
        // Surfaces take their rectangles from the groups they refer to. Once
        // the first record is read (and whatever was written before it is in
        // the file), the records after it are read ahead on another thread
        // when the reading had threads.
        std::unique_ptr<LI_RbForut> forut;
        struct ForutVakt {
            CTirbo& t;
            ~ForutVakt()
            {
                t.m_pRbForut = nullptr;
                t.m_pRbForutFil = nullptr;
            }
        } forutVakt{*this};
        const int32_t ant = pFil->lAntGr;
        const double del = ant > 0 ? 100.0 / ant : 0.0;
        // Once a record is read (and whatever waited to be written is in the
        // file, or reported), a surface whose elements were taken while it
        // was read ahead needs no record of its own.
        bool postLest = false;
        size_t k = 0, fra = 0;  // the next surface's entry and its first element
        std::vector<LC_FLATE_REF> ref;
        // The entries and rectangles a surface some places on will look at
        // are fetched into the cache meanwhile: one by one each is a wait
        // for memory.
        constexpr size_t FORUT = 8;
        size_t kForut = 0, fraForut = 0;
        auto forvarm = [&](size_t i) {
            if (i >= medRef.size() || flateFra.empty())
                return;
            const int32_t nr = medRef[i];
            if (nr < ant)
                __builtin_prefetch(&pFil->pIdx->Grt[static_cast<size_t>(nr)].usInfo);
            for (; kForut < flateFra.size() && flateFra[kForut].first < nr; ++kForut)
                fraForut += flateFra[kForut].second;
            if (nr >= ant || kForut >= flateFra.size() || flateFra[kForut].first != nr)
                return;
            const LI_TABELLER& tab = *pFil->pIdx;
            const auto f = flateRef.begin() + static_cast<std::ptrdiff_t>(fraForut);
            for (auto r = f; r != f + flateFra[kForut].second; ++r) {
                if (r->type == LC_FLATE_REF::FLATE)
                    continue;
                const int32_t el = tab.Snr.Finn(r->snr);
                if (el < 0 || el >= ant)
                    continue;
                __builtin_prefetch(&tab.Grt[static_cast<size_t>(el)].sGrNavn);
                __builtin_prefetch(&tab.Grt[static_cast<size_t>(el)].usInfo);
                if (const double* omr = LI_VentendeOmr(pFil, el))
                    __builtin_prefetch(omr);
            }
        };
        for (size_t i = 0; i < FORUT; ++i)
            forvarm(i);
        size_t neste = 0;  // the place in medRef of the surface below
        for (const int32_t nr : medRef) {
            forvarm(FORUT + neste++);
            if (nr >= ant)
                break;
            const LC_GRTAB_LINJE* g = &pFil->pIdx->Grt[static_cast<size_t>(nr)];
            if (!(g->usInfo & GI_REF))
                continue;
            if (fremdrift == 1 && nr % 500 == 0) {
                ventSkrevet();
                LC_ShowMess(del * nr);
            }
            for (; k < flateFra.size() && flateFra[k].first < nr; ++k)
                fra += flateFra[k].second;
            const bool medFra = k < flateFra.size() && flateFra[k].first == nr;
            auto fraRef = [&] {
                const auto f = flateRef.begin() + static_cast<std::ptrdiff_t>(fra);
                ref.assign(f, f + flateFra[k].second);
                return flateGeoFraRef(pFil, nr, ref.data(), ref.data() + ref.size());
            };
            if (postLest && medFra && fraRef()) {
                if (LC_Cancel()) {
                    avbrutt = true;
                    break;
                }
                continue;
            }
            // The first record read, of a surface read ahead, waits only for
            // the runs up to it, and is read alone: a map of the ring buffer
            // made now would end where the writing has come to.
            const bool alene = !postLest && medFra;
            if (alene)
                ventSkrevet(static_cast<uint64_t>(g->n64RbPos) + LI_RbStorrelse(g->ulAntTegnGi, g->lAntPkt, g->lAntTegnPi));
            else
                ventSkrevet();
            bool lest = false;
            {
                struct LesForutVakt {
                    bool& paa;
                    bool var;
                    ~LesForutVakt() { paa = var; }
                } lesForut{m_bRbLesForut, m_bRbLesForut};
                if (alene)
                    m_bRbLesForut = false;
                lest = LesPost(LC_BGR{pFil, nr}, true) >= 0;
            }
            postLest = postLest || lest;
            if (alene && lest && fraRef()) {
                if (LC_Cancel()) {
                    avbrutt = true;
                    break;
                }
                continue;
            }
            ventSkrevet();
            if (lest && lestParallelt && !forut && flateFra.empty())
                forut = startRbForut(pFil, static_cast<uint64_t>(g->n64RbPos));
            if (lest && (g->sGrNavn == L_FLATE || g->sGrNavn == L_MULTIFLATE))
                LI_OppdaterFlateGeo();
            if (LC_Cancel()) {
                avbrutt = true;
                break;
            }
        }
    }

    ventSkrevet();
    parallell.reset();
    LC_TomBuffer();
    if (avbrutt) {
        LC_Error(1010, u"(LO_InklSos)", u"");
        pFil->lAntGr = 0;
        return 0;
    }
    return 1;
}

namespace {

// A reader of the point cloud's points, in blocks.
struct LasInnlesing {
    CLasLeser las;
    std::vector<LasPunkt> blokk;
    size_t pos = 0, ant = 0;

    bool Neste(LasPunkt*& p)
    {
        if (pos == ant) {
            ant = las.LesPunkter(blokk);
            pos = 0;
            if (ant == 0)
                return false;
        }
        p = &blokk[pos++];
        return true;
    }
};

} // namespace

namespace {

// Opens the point cloud; a file that cannot be read is reported and fails
// the open (it is never taken for an empty file).
void aapneLas(CTirbo& t, LC_FILADM* pFil, LasInnlesing& inn)
{
    if (!inn.las.Aapne(pFil->Navn)) {
        t.LC_Error(1101, u"(LO_InklLas)", t.LC_Melding(u" %s - %s", pFil->Navn, inn.las.Feilmelding()));
        throw CTirboFilFeil(1101, "point cloud cannot be opened");
    }
    inn.blokk.resize(LAS_GRUPPE);
}

// Why the cloud's points cannot be held in the units chosen (empty: they
// can).
std::u16string lasEnhetFeil(const LasHode& h, const LasEnheter& e)
{
    if (!e.plan.holdes)
        return UT_Fmt(u"Punktskyen kan ikke holdes i basen: med skalafaktor %.3e og %.3e og forskyvning %.3e og "
                      u"%.3e (X og Y) kan koordinatene bli %.3e, mer enn basen kan lagre i noen enhet.",
                      h.skalaX, h.skalaY, h.offsetX, h.offsetY, e.plan.storst);
    if (!e.hoyde.holdes)
        return UT_Fmt(u"Punktskyen kan ikke holdes i basen: med skalafaktor %.3e og forskyvning %.3e (Z) kan "
                      u"høydene bli %.3e, mer enn basen kan lagre i noen enhet.",
                      h.skalaZ, h.offsetZ, e.hoyde.storst);
    return {};
}

// Logs, once for the file, what rounding to a unit the points do not lie
// on costs.
void loggAvrunding(const LC_FILADM* pFil, const LasHode& h, const LasEnheter& e, bool geografisk)
{
    if (!(e.plan.flytt > 0.0) && !(e.hoyde.flytt > 0.0))
        return;
    // A degree of latitude on the ellipsoid's equator, in metres.
    constexpr double METER_PER_GRAD = 6378137.0 * 3.14159265358979323846 / 180.0;
    std::u16string tekst = UT_Fmt(u"\nPunktskyen %s: skalafaktorene og forskyvningene er ikke hele antall av noen "
                                  u"enhet som rommer koordinatene, og de avrundes:",
                                  pFil->Navn);
    // What the rounding alone moves: the double that holds a coordinate has
    // a step of its own (2.2e-9 m near 6.6e6 m), which comes on top of it.
    if (e.plan.flytt > 0.0)
        tekst += UT_Fmt(u" X og Y (%.10g %.10g, %.10g %.10g) til enheten %.0e, som alene flytter et punkt inntil "
                        u"%.1e m;",
                        h.skalaX, h.offsetX, h.skalaY, h.offsetY, e.plan.enhet,
                        geografisk ? e.plan.flytt * METER_PER_GRAD : e.plan.flytt);
    if (e.hoyde.flytt > 0.0)
        tekst += UT_Fmt(u" Z (%.10g %.10g) til enheten %.0e, som alene flytter en høyde inntil %.1e m;", h.skalaZ,
                        h.offsetZ, e.hoyde.enhet, e.hoyde.flytt);
    tekst.back() = u'.';
    tekst += u" Flyttallets eget steg kommer i tillegg.\n";
    HL_Logg(tekst);
}

} // namespace

int16_t CTirbo::LO_InklLas(LC_FILADM* pFil, int16_t fremdrift)
{
    return LesLas(pFil, fremdrift, 0);
}

int16_t CTirbo::LO_InklLasKlasser(LC_FILADM* pFil, uint32_t klasseMaske)
{
    return LesLas(pFil, 0, klasseMaske);
}

int16_t CTirbo::LesLas(LC_FILADM* pFil, int16_t fremdrift, uint32_t klasseMaske)
{
    if (m_AktBgr.lNr >= 0 && m_sEndret != 0)
        LC_WxGr(LC_SKRIV_VENT);
    LC_TomBuffer();
    m_AktBgr.pFil = pFil;
    LasInnlesing inn;
    aapneLas(*this, pFil, inn);
    const LasHode& hode = inn.las.Hode();
    // The count of every format: the 32-bit count is 0 in the newer formats.
    const uint64_t antall = hode.antallPunkter;

    // The head, with the point cloud's coordinate system, area and heights.
    LC_BGR bgr;
    int32_t snr = 0;
    if (LC_NyGr(pFil, u".HODE", &bgr, &snr) < 0)
        throw CTirboFilFeil(1038, "no head for the point cloud");
    LC_NyttHode();
    uint16_t maske = LC_TR_ALT;
    LC_TRANSPAR trans;
    LC_GetTransEx(&maske, &trans);
    LasEnheter enheter;
    LO_LasKoordsys(LC_GetEpsgKatalog(), inn.las, &maske, &trans, &enheter);
    if (const std::u16string feil = lasEnhetFeil(hode, enheter); !feil.empty()) {
        LC_Error(1101, u"(LO_InklLas)", UT_Fmt(u" %s - %s", pFil->Navn, feil));
        throw CTirboFilFeil(1101, "point cloud cannot be held in any unit");
    }
    loggAvrunding(pFil, hode, enheter, trans.Geokoord == 2);
    LC_PutTrans(maske, &trans);
    LC_WxGr(LC_SKRIV_VENT);
    {
        const double omr[6] = {hode.minX, hode.minY, hode.maksX, hode.maksY, hode.minZ, hode.maksZ};
        double ut[6];
        if (!LC_TransOmr(pFil->TransPar.Koordsys, static_cast<uint32_t>(pFil->TransPar.Geokoord), omr,
                         pFil->sIdxKoordsys, pFil->ulIdxGeokoord, ut)) {
            pFil->sIdxKoordsys = pFil->TransPar.Koordsys;
            pFil->ulIdxGeokoord = static_cast<uint32_t>(pFil->TransPar.Geokoord);
        }
        LC_PutOmr(ut[0], ut[1], ut[2], ut[3]);
        pFil->HodeHoyde[0] = pFil->Hoyde[0] = hode.minZ;
        pFil->HodeHoyde[1] = pFil->Hoyde[1] = hode.maksZ;
        LC_WxGr(LC_SKRIV_VENT);
    }

    const int16_t fraSys = pFil->TransPar.Koordsys;
    const int16_t tilSys = pFil->sIdxKoordsys;
    const bool geo = pFil->TransPar.Geokoord == 2;
    const bool transformer = m_pTrans && m_pBase->ucFellesSys && fraSys != 0 &&
                             (fraSys != tilSys || static_cast<uint32_t>(pFil->TransPar.Geokoord) != pFil->ulIdxGeokoord);
    const bool medMaske = klasseMaske != 0;
    // Latitudes past the poles: a geographic system named over projected
    // coordinates.
    struct {
        uint64_t antall = 0, forste = 0;
        double verdi = 0.0;
    } breddegrad;
    uint64_t lest = 0;
    bool avbrutt = false;
    bool slutt = false;
    int32_t grupper = 0;
    while (!slutt && lest < antall) {
        if (LC_NyGr(pFil, u".SVERM", &bgr, &snr) < 0)
            throw CTirboFilFeil(1038, "no group for the points");
        const int16_t l = LC_AppGiL();
        LC_PutGi(l, u"..OBJTYPE LAS");
        m_pAktGrt->usInfo |= GI_NAH;
        int32_t ant = 0;
        for (int32_t i = 0; i < LAS_GRUPPE && lest < antall; ++i) {
            LasPunkt* p = nullptr;
            if (!inn.Neste(p)) {
                slutt = true;
                break;
            }
            ++lest;
            if (geo && std::fabs(p->y) > 90.0 && breddegrad.antall++ == 0) {
                breddegrad.forste = lest;
                breddegrad.verdi = p->y;
            }
            if (medMaske && (p->klasse >= 32 || !((klasseMaske >> p->klasse) & 1u)))
                continue;
            double nord = p->y, ost = p->x;
            if (transformer) {
                if (geo) {
                    nord *= 3600.0;
                    ost *= 3600.0;
                }
                if (fraSys != tilSys) {
                    int16_t til = tilSys, feil = 0;
                    double n2 = nord, a2 = ost;
                    m_pTrans->TransZozo2D(fraSys, nord, ost, &til, &n2, &a2, &feil);
                    nord = n2;
                    ost = a2;
                }
            }
            m_pNord[ant] = nord;
            m_pOst[ant] = ost;
            LC_PUNKT& pt = m_pPunkt[ant];
            pt = LC_PUNKT{};
            pt.dHoyde = p->z;
            pt.ucKlasse = p->klasse;
            if (!medMaske) {
                pt.ucRetur = p->returnr;
                pt.usIntensitet = p->intensitet;
                pt.usFarge[0] = p->rod;
                pt.usFarge[1] = p->gronn;
                pt.usFarge[2] = p->blaa;
                pt.usFarge[3] = p->nir;
            }
            ++ant;
        }
        m_pAktGrt->lAntPkt = ant;
        m_sEndret = 2;
        if (inn.las.Feil() != LasFeil::Ingen) {
            LC_Error(1043, u"(LO_InklLas)", LC_Melding(u" %s - %s", pFil->Navn, inn.las.Feilmelding()));
            throw CTirboFilFeil(1043, "point cloud cannot be read");
        }
        if (fremdrift == 1 && grupper % 500 == 0 && antall > 0)
            LC_ShowMess(static_cast<double>(lest) * 100.0 / static_cast<double>(antall));
        LC_WxGr(LC_SKRIV_VENT);
        ++grupper;
        if (LC_Cancel()) {
            avbrutt = true;
            break;
        }
    }
    LC_TomBuffer();
    inn.las.Lukk();
    if (avbrutt) {
        LC_Error(1010, u"(LO_InklSos)", u"");
        pFil->lAntGr = 0;
        return 0;
    }
    if (breddegrad.antall > 0)
        LC_Error(1168, u"(LO_InklLas)",
                 UT_Fmt(u" %s - %llu punkt(er) med breddegrad utenfor ±90°, første er punkt %llu (%.6f); "
                        u"koordinatsystemet kan være oppgitt som geografisk for projiserte koordinater",
                        pFil->Navn, static_cast<unsigned long long>(breddegrad.antall),
                        static_cast<unsigned long long>(breddegrad.forste), breddegrad.verdi));
    return 1;
}

void CTirbo::LO_LasKoordsys(const EpsgKatalog& katalog, const CLasLeser& las, uint16_t* maske, LC_TRANSPAR* trans,
                            LasEnheter* enheter)
{
    trans->Enhet = 0.001;
    *maske |= LC_TR_ENHET;
    const LasProjeksjon& proj = las.Projeksjon();
    // The system's EPSG code and whether it is geographic: from the WKT
    // record when there is one, else from the GeoTIFF keys.
    int32_t epsg = 0;
    bool geografisk = false;
    bool kunProjisert = false;
    if (las.FinnVlr("LASF_Projection", 2112)) {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
        std::string wkt = proj.wkt;
        char* p = wkt.data();
        const bool ok = OSRImportFromWkt(srs, &p) == OGRERR_NONE;
        if (ok) {
            const char* kode = nullptr;
            if (OSRIsGeographic(srs)) {
                geografisk = true;
                kode = OSRGetAuthorityCode(srs, "GEOGCS");
            } else if (OSRIsProjected(srs)) {
                kode = OSRGetAuthorityCode(srs, "COMPD_CS");
                if (!kode)
                    kode = OSRGetAuthorityCode(srs, "PROJCS");
            }
            if (kode)
                epsg = std::atoi(kode);
        }
        OSRDestroySpatialReference(srs);
        CPLPopErrorHandler();
    } else if (const auto kode = proj.Kortverdi(LasProjeksjon::kProjisertType)) {
        epsg = *kode;
        kunProjisert = true;
    } else if (const auto geo = proj.Kortverdi(LasProjeksjon::kGeografiskType)) {
        // Model type 2 or a geographic system key alone: degrees.
        epsg = *geo;
        geografisk = true;
    } else if (const auto modell = proj.Kortverdi(LasProjeksjon::kModellType)) {
        geografisk = *modell == 2;
    }
    if (epsg > 0) {
        int16_t antall = 0, typer = 0;
        katalog.TellKoordsys(epsg, antall, typer);
        int32_t koordsys = -9999;
        std::u16string hoydesystem, hoydetype;
        bool funnet = false;
        for (int16_t type : {EPSG_HORISONTAL, EPSG_SAMMENSATT, EPSG_3D}) {
            if (kunProjisert && type != EPSG_HORISONTAL)
                break;
            if ((typer & type) && katalog.EpsgTilZozo(epsg, type, koordsys, hoydesystem, hoydetype) &&
                koordsys != -9999) {
                funnet = true;
                break;
            }
        }
        if (funnet) {
            if (LC_ErGeografisk(koordsys)) {
                geografisk = true;
                if (koordsys == 184)
                    koordsys = 84;
            }
            trans->Koordsys = static_cast<int16_t>(koordsys);
            *maske |= LC_TR_KOORDSYS;
            if (!hoydesystem.empty() && !kunProjisert) {
                UT_KopierTekst(trans->VertDatum1, hoydesystem.c_str(), 7);
                *maske |= LC_TR_VERT_DATUM;
            }
        }
    }
    if (geografisk) {
        trans->Enhet = 0.000001;
        trans->Geokoord = 2;
        *maske |= LC_TR_GEOKOORD;
    }
    if (const auto kode = proj.Kortverdi(LasProjeksjon::kVertikalType)) {
        const char16_t* datum = *kode == 5776 ? u"NN54" : *kode == 5941 ? u"NN2000" : *kode == 4937 ? u"ELLIP" : nullptr;
        if (datum && !las.FinnVlr("LASF_Projection", 2112)) {
            UT_KopierTekst(trans->VertDatum1, datum, 7);
            *maske |= LC_TR_VERT_DATUM;
        }
    }
    // The base rounds every coordinate to its unit: one the points do not
    // lie on would move them.
    const LasEnheter e = LasEnhet(las.Hode(), trans->Enhet, trans->Origo_n, trans->Origo_e);
    if (enheter)
        *enheter = e;
    trans->Enhet = e.plan.enhet;
    trans->Enhet_h = e.hoyde.enhet;
    if (trans->Enhet_h != trans->Enhet)
        *maske |= LC_TR_ENHET_H;
}
