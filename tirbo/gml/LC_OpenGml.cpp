// Opening a GML document into the base: the document is read into a ZOZO
// work file in its index folder, which the base then handles like any ZOZO
// file. The work file and its index are reused while the document's size
// and modification time are those they were made from. Closing writes a
// changed document back through the same driver; both live here, beside the
// GML reader, so that the core's own files include nothing of the XML side.
#include <algorithm>
#include <cerrno>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "LI_Kataloger.h"
#include "CTirboTjenester.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

// The expanded path with ".gml" when it has no extension; empty when it
// cannot be made absolute.
std::u16string gmlSti(std::u16string_view navn, std::u16string& filnavn)
{
    std::u16string full = UT_UtvidSti(navn);
    if (full.empty())
        return full;
    std::u16string katalog(257, u'\0'), n(257, u'\0'), endelse(257, u'\0');
    UT_SplittSti(full.c_str(), nullptr, katalog.data(), n.data(), endelse.data());
    if (!endelse[0])
        full += u".gml";
    filnavn = n.c_str();
    return full;
}

// Whether the document is the one the work file was made from: its size and
// time in the record, and to the nanosecond, with its identity and status
// change time, in the index's own record.
bool likTid(const LC_FILADM& f, const std::u16string& sti)
{
    int64_t storrelse = -1;
    UT_FILTID tid{};
    if (UT_FilStorrelse64(sti.c_str(), &storrelse) != 0 || UT_FilTid(sti.c_str(), &tid) != 0)
        return false;
    const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
    UT_FILSTAT naa;
    return f.n64GmlStorrelse == static_cast<uint64_t>(storrelse) && std::equal(t, t + 6, f.GmlTid) &&
           UT_LesFilstat(sti.c_str(), &naa) && UT_UendretFil(f.GmlLagret, naa);
}

} // namespace

int16_t CTirbo::LC_OpenGml(CTbGmlFil* driver, std::u16string_view filnavn, int16_t idxModus, int16_t fremdrift,
                           LC_FILADM** ppFil, int16_t* status)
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
    std::u16string navn;
    const std::u16string sti = gmlSti(filnavn, navn);
    if (sti.empty() || !driver) {
        *status = EINVAL;
        LC_Error(1101, u"(LC_OpenGml)", LC_Melding(u" %s - %s", filnavn, UT_StrError(EINVAL)));
        return 0;
    }
    if (LC_FILADM* aapen = LC_FinnAapenFil(sti)) {
        *status = LC_APNE_APEN;
        *ppFil = aapen;
        return 0;
    }
    if (!UT_Finnes(sti.c_str())) {
        *status = ENOENT;
        LC_Error(1101, u"(LC_OpenGml)", LC_Melding(u" %s - %s", sti, UT_StrError(ENOENT)));
        return 0;
    }
    std::u16string arbeidsKatalog, idxKatalog;
    LI_LagIdxKatalog(arbeidsKatalog, sti, true);
    LI_LagIdxKatalog(idxKatalog, sti, false);
    LI_LagKatalogHusk(arbeidsKatalog);
    LI_LagKatalogHusk(idxKatalog);
    const std::u16string arbeid = arbeidsKatalog + navn + u".sos";

    // A work file that is dropped is never written back over the document:
    // the document is read again (a reading that failed, or a document
    // changed since its work file was made).
    auto glem = [&](LC_FILADM* f) {
        for (int32_t nr = 0; nr < f->lAntGr; ++nr)
            LI_ClrBtNr(f, nr, 28);
    };
    auto gjorGml = [&](LC_FILADM* f) {
        f->Navn = sti;
        f->ArbeidsNavn = arbeid;
        f->ulFilType = LC_FILTYPE_GML;
    };

    LC_FILADM* pFil = nullptr;
    bool lest = false;
    bool gjenbrukt = false;
    if (idxModus == LC_IDX_GJENBRUK) {
        int16_t st = 0;
        if (UT_Finnes(arbeid.c_str()) && LC_OpenSos(arbeid, LC_IDX_GJENBRUK, 0, &pFil, &st) && st == 0) {
            gjorGml(pFil);
            if (likTid(*pFil, sti)) {
                lest = true;
                gjenbrukt = true;
            } else {
                glem(pFil);
                LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
                pFil = nullptr;
            }
        } else if (pFil && st != LC_APNE_APEN) {
            glem(pFil);
            LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
            pFil = nullptr;
        }
        idxModus = LC_IDX_BYGG;
    } else if (idxModus != LC_IDX_BYGG) {
        *status = LC_APNE_LESEFEIL;
        return 0;
    }

    if (!lest) {
        LI_SlettIdx(sti);
        LI_LagKatalogHusk(arbeidsKatalog);
        LI_LagKatalogHusk(idxKatalog);
        // The reader writes the document's own coordinates into the work
        // file, so a common coordinate system is off while it reads (the
        // base would take them for working coordinates); the work file is
        // opened again afterwards and indexed in the working system like
        // any other file.
        struct FellesSys {
            LC_BASEBLOKK& b;
            const uint8_t paa = b.ucFellesSys;
            const int16_t koordsys = b.sFellesKoordsys;
            const uint32_t geokoord = b.ulFellesGeokoord;
            void tilbake() const
            {
                b.ucFellesSys = paa;
                b.sFellesKoordsys = koordsys;
                b.ulFellesGeokoord = geokoord;
            }
            ~FellesSys() { tilbake(); }
        } felles{*m_pBase};
        m_pBase->ucFellesSys = 0;
        if (!HO_New(arbeid, 0, 0.0, 0.0, 0.001, 0.001, 0.001, -1.0, -1.0, 1.0, 1.0)) {
            *status = LC_APNE_LESEFEIL;
            return 0;
        }
        int16_t st = 0;
        if (!LC_OpenSos(arbeid, LC_IDX_BYGG, 0, &pFil, &st) || !pFil) {
            *status = st != 0 ? st : static_cast<int16_t>(LC_APNE_LESEFEIL);
            return 0;
        }
        gjorGml(pFil);
        {
            // As in a ZOZO file's first reading, the groups' rectangles wait
            // for the geographical index until it is first needed. The tree
            // is then the one built at once: a group of the reading gets one
            // rectangle (a placeholder has none until its feature fills it),
            // and a surface's own follows its point's as it would go in.
            struct GeoVent {
                bool& flagg;
                const bool var = flagg;
                ~GeoVent() { flagg = var; }
            } geoVent{m_bGeoVent};
            m_bGeoVent = !m_bEnkelIndeks;
            Bygging bygging(*this, pFil);
            lest = driver->LesGml(sti, this, pFil, fremdrift);
            if (lest)
                bygging.Fullfor();
        }
        if (lest && pFil->lAntGr > 1 && pFil->HodeOmr[0] == -1.0 && pFil->HodeOmr[1] == -1.0 &&
            pFil->HodeOmr[2] == 1.0 && pFil->HodeOmr[3] == 1.0) {
            // No envelope in the document: the area of its groups.
            double omr[4];
            if (LC_OmrFraGrupper(pFil, omr)) {
                const LC_BGR hode{pFil, 0};
                if (LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE) {
                    LC_PutOmr(omr[0], omr[1], omr[2], omr[3]);
                    LC_WxGr(LC_SKRIV_NAA);
                }
                m_pBase->ucOmrCachet = 0;
            }
        }
        felles.tilbake();
        if (lest && felles.paa) {
            const uint64_t storrelse = pFil->n64GmlStorrelse;
            int16_t tid[6];
            std::copy(pFil->GmlTid, pFil->GmlTid + 6, tid);
            glem(pFil);
            LC_CloseDatafil(pFil, LC_IDX_LAGRE, 1);
            pFil = nullptr;
            LC_OppdaterFellesKoordsys();
            int16_t st = 0;
            if (!LC_OpenSos(arbeid, LC_IDX_GJENBRUK, 0, &pFil, &st) || !pFil) {
                *status = st != 0 ? st : static_cast<int16_t>(LC_APNE_LESEFEIL);
                return 0;
            }
            gjorGml(pFil);
            pFil->n64GmlStorrelse = storrelse;
            std::copy(tid, tid + 6, pFil->GmlTid);
        }
    }

    if (lest) {
        // A reused work file keeps its marks: changes that could not be
        // written to the document last time are written at the next close.
        for (int32_t nr = 0; nr < pFil->lAntGr && !gjenbrukt; ++nr)
            LI_ClrBtNr(pFil, nr, 28);
        LI_SaveAdm(pFil);
        *status = 0;
        *ppFil = pFil;
        return 1;
    }
    if (m_AktBgr.pFil == pFil)
        LC_TomBuffer();
    *status = LC_APNE_LESEFEIL;
    glem(pFil);
    LC_CloseDatafil(pFil, LC_IDX_SLETT, 1);
    return 0;
}

bool CTirbo::SkrivGmlTilbake(LC_FILADM* pFil)
{
    if (!InitierXerces())
        return false;
    CTbSkjemaHandler h(this);
    CTbGmlFil driver(&h);
    const GmlSkriving r = driver.SkrivGml(pFil, m_pObjDef);
    if (r == GmlSkriving::Skrevet)
        return true;
    // A refusal has said why and where the changes are; a cancelled write
    // has said nothing.
    if (r == GmlSkriving::Avbrutt)
        HL_Logg(UT_Fmt(u"%s er ikke skrevet; endringene er tatt vare på i arbeidsfilen %s\r\n", pFil->Navn,
                       pFil->ArbeidsNavn));
    return false;
}
