// The group buffer: reading a group into it, writing a changed group back
// (its record at once, its text at once or with the next batch), and the
// change flag ..GAVLO-FLAGG that follows the base's change-flag mode.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "LB_Enheter.h"
#include "LC_Endringsmerke.h"
#include "LC_GinfoTekst.h"
#include "LC_Hode.h"
#include "LI_Geo.h"
#include "CTirboTjenester.h"
#include "CTirboTransformasjon.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"

void CTirbo::HuskLagret()
{
    if (m_pAktGrt)
        m_GrtLagret = *m_pAktGrt;
}

void CTirbo::ForkastEndringer()
{
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (m_sEndret != 0 && g && m_AktBgr.lNr >= 0)
        LC_KopierGrtInnhold(m_GrtLagret, *g);
    m_sEndret = 0;
    m_NavnUtenPlass.clear();
}

std::unique_ptr<CTirbo> CTirbo::LC_LagLeser()
{
    if (m_sEndret != 0)
        return nullptr;
    LC_BASEBLOKK* b = m_pBase.get();
    if (!LI_TomRbKo() || (b->Idx && std::fflush(b->Idx.get()) != 0))
        return nullptr;
    // A reader on another thread may look at the groups' rectangles: those a
    // reopen kept apart go into the waiting list here, on the base's own
    // thread.
    for (LC_FILADM* f = b->pForsteFil; f; f = f->pNesteFil)
        LI_LesGeoFil(f);
    std::unique_ptr<CTirbo> leser(new CTirbo(Lesetraad{}));
    leser->m_bLeser = true;
    leser->m_IdxPath = m_IdxPath;
    leser->m_sGavloModus = m_sGavloModus;
    leser->LC_SetMsgHandler(m_pMsgHandler);
    leser->LC_SetTransformasjon(m_pTrans);
    leser->LC_SetObjDef(m_pObjDef);
    return leser;
}

void CTirbo::LC_TomBuffer()
{
    GlemEgetSystem();
    ForkastEndringer();
    m_AktBgr.lNr = -1;
    m_pAktGrt = nullptr;
    m_sEndret = 0;
    m_sPinfoTilstand = 0;
}

void CTirbo::LC_SettBufferGruppe(LC_FILADM* pFil, int32_t lNr)
{
    m_bBufferEgetSystem = false;
    m_AktBgr = LC_BGR{pFil, lNr};
    m_pAktGrt = LI_GetGrt(pFil, lNr);
    HuskLagret();
    m_sEndret = 0;
    m_NavnUtenPlass.clear();
    m_sPinfoTilstand = 0;
}

std::u16string CTirbo::GruppeTekst()
{
    std::u16string t = m_AktBgr.pFil ? LC_GetZozoNavn(m_AktBgr.pFil) : u"";
    t += u" (";
    t += LC_GetGiPeker(1);
    t += u')';
    return t;
}

std::u16string_view CTirbo::GruppeNavn()
{
    std::u16string_view navn(LC_GetGiPeker(1));
    if (!navn.empty() && navn.back() == u':')
        navn.remove_suffix(1);
    return navn;
}

int16_t CTirbo::LesPost(const LC_BGR& bgr, bool alle)
{
    // Unsaved changes are dropped: the group is read again from its record.
    const bool forkastet = m_sEndret != 0;
    ForkastEndringer();
    m_sPinfoTilstand = 0;
    LC_FILADM* pFil = bgr.pFil;
    if (!pFil || !pFil->pIdx || bgr.lNr < 0 || bgr.lNr >= pFil->lAntGr) {
        LC_TomBuffer();
        return -1;
    }
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, bgr.lNr);
    if (g->sAntGi == 0 || g->n64RbPos < 0 || (!alle && m_sGavloModus == 0 && LC_ErFlaggetS(*g))) {
        LC_TomBuffer();
        return -1;
    }
    const bool samme = m_AktBgr == bgr && m_pAktGrt == g && !forkastet;
    m_AktBgr = bgr;
    m_pAktGrt = g;
    if (!samme) {
        m_bBufferEgetSystem = false;
        LI_ReadRb(pFil, static_cast<uint64_t>(g->n64RbPos), m_pGi.get(), g->ulAntTegnGi, m_pOst.get(),
                  m_pNord.get(), m_pPunkt.get(), g->lAntPkt, m_pPi.get(), g->lAntTegnPi, g->sAntGi);
        ByggGiStart();
        HuskLagret();
        // Read from its record: the text's name line is the record's until
        // a write changes it (LB_TekstId).
        m_LestBgr = {};
    }
    return g->sGrNavn;
}

int16_t CTirbo::LC_RxGr(const LC_BGR* pBgr, int16_t lesModus, int16_t* antGi, int32_t* antPkt, uint16_t* info)
{
    auto tom = [&]() {
        LC_TomBuffer();
        if (antGi)
            *antGi = 0;
        if (antPkt)
            *antPkt = 0;
        if (info)
            *info = 0;
        return static_cast<int16_t>(-1);
    };
    if (!LO_TestBgrOgFilpeker(pBgr, u"RxGr"))
        return tom();
    // A group read in its file's own system is read again from its record.
    GlemEgetSystem();
    const LC_BGR bgr = *pBgr;
    const bool samme = m_AktBgr.lNr >= 0 && m_AktBgr == bgr;

    // A group that has no record yet cannot be read again: it is written.
    const bool utenPost = samme && m_pAktGrt && m_pAktGrt->n64RbPos < 0;
    if (m_AktBgr.lNr >= 0 && m_sEndret != 0 && (!samme || lesModus != LC_LES_ZOZO || utenPost)) {
        if (!LC_WxGr(LC_SKRIV_VENT) && !std::exchange(m_bAvvisningMeldt, false))
            LC_Error(1163, u"(LC_RxGr)", GruppeTekst());
    }
    // A same group read in mode 1 gets its text anew; any other change that
    // is left was refused and is dropped.
    if (samme && lesModus == LC_LES_ZOZO)
        m_sEndret = 0;
    else
        ForkastEndringer();
    m_sPinfoTilstand = 0;

    LC_FILADM* pFil = bgr.pFil;
    if (!pFil->pIdx || bgr.lNr < 0 || bgr.lNr >= pFil->lAntGr)
        return tom();
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, bgr.lNr);
    if (g->sAntGi == 0 || (m_sGavloModus == 0 && LC_ErFlaggetS(*g))) {
        // An entry of a page lost from the mapped table is empty: no answer.
        LI_SjekkKart(pFil, bgr.lNr);
        return tom();
    }

    if (lesModus == LC_LES_ZOZO && g->n64SosPos >= 0 && pFil->ulFilType <= LC_FILTYPE_GML) {
        m_AktBgr = bgr;
        m_pAktGrt = g;
        if (!samme)
            HuskLagret();
        int64_t neste = 0;
        LB_RGru(pFil, g->n64SosPos, &neste);
        // The record is renewed from the text when the group is written; one
        // whose reading left out some of its text is not written anew, and
        // its record is renewed at once.
        if (samme)
            m_sEndret = 2;
        LC_SetGavloFlagg(LC_FLAGG_LEST);
        // To be written back, it must first be what the writer gives back
        // for it (the reading tells only what it left out).
        if (samme && pFil->ulFilType == LC_FILTYPE_ZOZO && !(g->usInfo & GI_LEST_DELVIS) && !pFil->bBygges &&
            !pFil->bLesesInn)
            SjekkSomSkrevet(pFil);
        if (samme && pFil->ulFilType == LC_FILTYPE_ZOZO && (g->usInfo & GI_LEST_DELVIS)) {
            m_sEndret = 0;
            pFil->pIdx->Tekstposter.erase(bgr.lNr);
            PostFraTeksten();
        }
    } else {
        // A group not yet in the text reads its record.
        if (samme && lesModus == LC_LES_ZOZO)
            m_AktBgr.lNr = -1;
        LesPost(bgr, true);
    }
    // Nothing read by way of the entry came from a stand-in.
    LI_SjekkKart(pFil, bgr.lNr);
    if (pFil == m_pEgetSystem)
        BufferIEgetSystem();
    if (antGi)
        *antGi = g->sAntGi;
    if (antPkt)
        *antPkt = g->lAntPkt;
    if (info)
        *info = g->usInfo;
    return g->sGrNavn;
}

bool CTirbo::LC_RxGrRec(const LC_BGR* pBgr, int16_t lesModus, LC_GR_PARA* para)
{
    para->sGrNavn = LC_RxGr(pBgr, lesModus, &para->sAntGi, &para->lAntPkt, &para->usInfo);
    return para->sGrNavn != -1;
}

void CTirbo::LC_MeldTransFeil(LC_FILADM* pFil, int16_t feil, double nord, double ost, int16_t fra, int16_t til)
{
    // A file whose system the library cannot take fails the same way in
    // every point: the first of each error says it.
    auto& meldt = pFil->TransFeilMeldt;
    if (std::find(meldt.begin(), meldt.end(), feil) != meldt.end())
        return;
    meldt.push_back(feil);
    // A file that names no system is the usual cause: the line says so.
    std::u16string aarsak;
    if (pFil->TransPar.Koordsys == 0)
        aarsak = pFil->ulFilType == LC_FILTYPE_LAS
                     ? u"Punktskyen oppgir ikke koordinatsystem (ingen GeoTIFF-nøkler eller WKT-post, "
                       u"\"LASF_Projection\"), så KOORDSYS er 0 og punktene blir ikke transformert.\n"
                     : u"Filen oppgir ikke koordinatsystem (KOORDSYS 0), så punktene blir ikke transformert.\n";
    HL_Logg(UT_Fmt(u"\nFeil ved bruk av RVTRANS, feil nr.: %hd\n(N:%.3f Ø:%.3f fra %d til %d )\n%s(%s; "
                   u"videre feil med samme nummer i filen logges ikke)\n",
                   feil, nord, ost, static_cast<int>(fra), static_cast<int>(til), aarsak, pFil->Navn));
}

bool CTirbo::TekstensTall(LC_FILADM* pFil, double enhet, double& n, double& a, double& tn, double& ta,
                          const double* naer, int16_t* feilUt)
{
    const LC_TRANSPAR& tp = pFil->TransPar;
    const bool trans = LB_Transformeres(pFil);
    const bool annetSys = trans && tp.Koordsys != pFil->sIdxKoordsys;
    const bool geo = trans && tp.Geokoord == 2;
    // The file's value of a pair of the base's, as LB_WGru has always taken
    // it (where the transformation failed, the pair as it stands).
    const auto tilFilen = [&](double bn, double ba, double& fn, double& fa) {
        int16_t mal = tp.Koordsys, feil = 0;
        fn = bn;
        fa = ba;
        if (annetSys)
            m_pTrans->TransZozo2D(pFil->sIdxKoordsys, bn, ba, &mal, &fn, &fa, &feil);
        if (geo) {
            fn /= 3600.0;
            fa /= 3600.0;
        }
        return feil;
    };
    // The base's pair of a value of the file's (and of the text's numbers),
    // as LB_RGru reads them.
    const auto lestFra = [&](double vn, double va, double& bn, double& ba) {
        bn = vn;
        ba = va;
        if (geo) {
            bn *= 3600.0;
            ba *= 3600.0;
        }
        int16_t mal = pFil->sIdxKoordsys, feil = 0;
        if (annetSys) {
            double n2 = bn, a2 = ba;
            m_pTrans->TransZozo2D(tp.Koordsys, bn, ba, &mal, &n2, &a2, &feil);
            bn = n2;
            ba = a2;
        }
        return feil;
    };
    const auto lest = [&](double un, double ua, double& bn, double& ba) {
        return lestFra(LB_FraEnheter(un, enhet, tp.Origo_n), LB_FraEnheter(ua, enhet, tp.Origo_e), bn, ba);
    };
    // Where the library cannot put the pair back (outside its range in that
    // direction, though it reads the file's numbers there): the value that
    // reads as the pair, by Newton's method on the reading alone from a
    // value of the file's (north, east).
    const auto somLesesSom = [&](double yn, double ya, double& vn, double& va) {
        const double h = 1000.0 * enhet;
        for (int k = 0; k < 30; ++k) {
            double bn = 0, ba = 0, nn = 0, na = 0, an = 0, aa = 0;
            if (lestFra(yn, ya, bn, ba) > 0 || lestFra(yn + h, ya, nn, na) > 0 || lestFra(yn, ya + h, an, aa) > 0)
                return false;
            const double j11 = (nn - bn) / h, j21 = (na - ba) / h, j12 = (an - bn) / h, j22 = (aa - ba) / h;
            const double det = j11 * j22 - j12 * j21;
            if (!std::isfinite(det) || det == 0.0)
                return false;
            const double dn = (j22 * (n - bn) - j12 * (a - ba)) / det, da = (j11 * (a - ba) - j21 * (n - bn)) / det;
            yn += dn;
            ya += da;
            if (std::fabs(dn) < 0.001 * enhet && std::fabs(da) < 0.001 * enhet) {
                vn = yn;
                va = ya;
                return true;
            }
        }
        return false;
    };
    // An area (min east, min north, max east, max north) that is one.
    const auto helt = [](const double* o, double grense) {
        for (int i = 0; i < 4; ++i)
            if (!(std::fabs(o[i]) < grense))
                return false;
        return o[0] <= o[2] && o[1] <= o[3];
    };
    // The search, from the nearest start known: a point of the same group,
    // the middle of the head's area (the file's numbers), then the middle
    // and the corners of the file's area as the base has it (from its
    // groups where the head has none) where the inverse takes them.
    const auto sok = [&](double& vn, double& va) {
        if (naer && somLesesSom(naer[0], naer[1], vn, va))
            return true;
        const double* o = pFil->HodeOmr;
        if (helt(o, OMR_MANGLER) && somLesesSom((o[1] + o[3]) / 2.0, (o[0] + o[2]) / 2.0, vn, va))
            return true;
        const double* r = pFil->Omr;
        if (!helt(r, LC_OMR_TOM_MIN))
            return false;
        const double steder[5][2] = {
            {(r[1] + r[3]) / 2.0, (r[0] + r[2]) / 2.0}, {r[1], r[0]}, {r[3], r[0]}, {r[3], r[2]}, {r[1], r[2]}};
        for (const auto& s : steder) {
            double fn = 0.0, fa = 0.0;
            if (tilFilen(s[0], s[1], fn, fa) <= 0 && somLesesSom(fn, fa, vn, va))
                return true;
        }
        return false;
    };
    double fn = 0.0, fa = 0.0;
    const int16_t feil = tilFilen(n, a, fn, fa);
    if (feil > 0 && !(annetSys && sok(fn, fa))) {
        if (feilUt)
            *feilUt = feil;
        return false;
    }
    const double un = LB_TilEnheter(fn, enhet, tp.Origo_n), ua = LB_TilEnheter(fa, enhet, tp.Origo_e);
    double ln = 0.0, la = 0.0;
    // Numbers the reading cannot take read as no point at all.
    if (const int16_t feilLest = lest(un, ua, ln, la); feilLest > 0) {
        if (feilUt)
            *feilUt = feilLest;
        return false;
    }
    tn = un;
    ta = ua;
    if (ln != n || la != a) {
        // The round trip is off here by a unit or so (far from the zones'
        // meridians), and off by nearly as much at the numbers that gave
        // the pair, where there are such: these numbers corrected by what
        // it does to them are taken when they read as the pair.
        double rn = 0.0, ra = 0.0;
        if (tilFilen(ln, la, rn, ra) <= 0) {
            const double kn = LB_TilEnheter(LB_FraEnheter(tn, enhet, tp.Origo_n) + (fn - rn), enhet, tp.Origo_n);
            const double ka = LB_TilEnheter(LB_FraEnheter(ta, enhet, tp.Origo_e) + (fa - ra), enhet, tp.Origo_e);
            double kln = 0.0, kla = 0.0;
            if ((kn != tn || ka != ta) && lest(kn, ka, kln, kla) <= 0 && kln == n && kla == a) {
                tn = kn;
                ta = ka;
                ln = kln;
                la = kla;
            }
        }
    }
    n = ln;
    a = la;
    return true;
}

int32_t CTirbo::BufferensTekstTall(LC_FILADM* pFil, double enhet, std::vector<double>& tall, std::vector<double>* lest,
                                   int16_t& feil)
{
    const LC_TRANSPAR& tp = pFil->TransPar;
    const int32_t ant = m_AktBgr.lNr >= 0 && m_pAktGrt ? m_pAktGrt->lAntPkt : 0;
    tall.assign(2 * static_cast<size_t>(ant), 0.0);
    if (lest)
        lest->assign(2 * static_cast<size_t>(ant), 0.0);
    std::vector<bool> funnet(static_cast<size_t>(ant), false);
    // Point i's numbers, searched for from the file's value at naer where
    // the inverse fails.
    const auto finn = [&](int32_t i, const double* naer, int16_t& f) {
        double n = m_pNord[i], a = m_pOst[i], tn = 0.0, ta = 0.0;
        if (!TekstensTall(pFil, enhet, n, a, tn, ta, naer, &f))
            return false;
        const size_t k = 2 * static_cast<size_t>(i);
        tall[k] = tn;
        tall[k + 1] = ta;
        if (lest) {
            (*lest)[k] = n;
            (*lest)[k + 1] = a;
        }
        funnet[static_cast<size_t>(i)] = true;
        return true;
    };
    const auto verdi = [&](int32_t j, double* v) {
        v[0] = LB_FraEnheter(tall[2 * static_cast<size_t>(j)], enhet, tp.Origo_n);
        v[1] = LB_FraEnheter(tall[2 * static_cast<size_t>(j) + 1], enhet, tp.Origo_e);
    };
    // In order, each searched for from the one before where it must be;
    // then those before the first found, from the nearest found.
    double naer[2] = {};
    bool harNaer = false;
    int32_t forst = -1;
    for (int32_t i = 0; i < ant; ++i) {
        int16_t f = 0;
        if (finn(i, harNaer ? naer : nullptr, f)) {
            verdi(i, naer);
            harNaer = true;
        } else {
            feil = f;
            if (forst < 0)
                forst = i;
        }
    }
    if (forst < 0)
        return -1;
    for (int32_t i = forst; i < ant; ++i) {
        if (funnet[static_cast<size_t>(i)])
            continue;
        int32_t j = -1;
        for (int32_t d = 1; d < ant && j < 0; ++d)
            if (i + d < ant && funnet[static_cast<size_t>(i + d)])
                j = i + d;
            else if (i - d >= 0 && funnet[static_cast<size_t>(i - d)])
                j = i - d;
        int16_t f = feil;
        if (j >= 0)
            verdi(j, naer);
        if (j < 0 || !finn(i, naer, f)) {
            feil = f;
            LC_MeldTransFeil(pFil, feil, m_pNord[i], m_pOst[i], pFil->sIdxKoordsys, tp.Koordsys);
            return i;
        }
    }
    return -1;
}

std::u16string CTirbo::IkkeITekstensTall(LC_FILADM* pFil, int32_t i, int16_t feil)
{
    return UT_Fmt(u"%s kan ikke skrives i filens koordinatsystem (KOORDSYS %d): ingen koordinat der leses som "
                  u"punkt %d (N:%.3f Ø:%.3f i KOORDSYS %d); transformasjonen dit gir feil nr. %hd, og koordinaten "
                  u"finnes heller ikke ut fra gruppens andre punkter eller filens område",
                  GruppeNavn(), static_cast<int>(pFil->TransPar.Koordsys), static_cast<int>(i + 1),
                  m_pNord[i], m_pOst[i], static_cast<int>(pFil->sIdxKoordsys), feil);
}

bool CTirbo::TilTekstensTall(LC_FILADM* pFil, double enhet, double& n, double& a)
{
    const LC_TRANSPAR& tp = pFil->TransPar;
    const bool trans = LB_Transformeres(pFil);
    if (trans && tp.Koordsys != pFil->sIdxKoordsys) {
        int16_t mal = tp.Koordsys, feil = 0;
        double n2 = n, a2 = a;
        m_pTrans->TransZozo2D(pFil->sIdxKoordsys, n, a, &mal, &n2, &a2, &feil);
        if (feil > 0) {
            LC_MeldTransFeil(pFil, feil, n, a, pFil->sIdxKoordsys, tp.Koordsys);
            return false;
        }
        n = n2;
        a = a2;
    }
    if (trans && tp.Geokoord == 2) {
        n /= 3600.0;
        a /= 3600.0;
    }
    if (enhet > 0.0) {
        n = LB_FraEnheter(LB_TilEnheter(n, enhet, tp.Origo_n), enhet, tp.Origo_n);
        a = LB_FraEnheter(LB_TilEnheter(a, enhet, tp.Origo_e), enhet, tp.Origo_e);
    }
    return true;
}

bool CTirbo::KlargjorKoordinater(int32_t* punkt, int16_t* feilUt)
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (m_AktBgr.lNr < 0 || !g)
        return true;
    if ((g->usInfo & GI_READ_ONLY) && m_sGavloModus <= 1)
        return true;
    int16_t hvor = 2;
    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    LC_GetCurEnhet(pFil, &hvor, &enhet, &enhetH, &enhetD);
    const LC_TRANSPAR& tp = pFil->TransPar;
    const bool trans = LB_Transformeres(pFil);
    const bool annetSys = trans && tp.Koordsys != pFil->sIdxKoordsys;

    double* ost = m_pOst.get();
    double* nord = m_pNord.get();
    const int32_t ant = g->lAntPkt;
    const int16_t felles = m_pBase->sFellesKoordsys;
    if (!annetSys && ant > 0 && m_pTrans && m_pBase->ucFellesSys && tp.Koordsys != felles) {
        // Kept in its own system in a base of another (a file that names
        // none): its points are not transformed, and the log says why, once
        // a file, where the transformation cannot take them.
        int16_t mal = tp.Koordsys, feil = 0;
        double n2 = nord[0], a2 = ost[0];
        m_pTrans->TransZozo2D(felles, nord[0], ost[0], &mal, &n2, &a2, &feil);
        if (feil > 0)
            LC_MeldTransFeil(pFil, feil, nord[0], ost[0], felles, tp.Koordsys);
    }
    if (enhet > 0.0) {
        // Each point becomes the pair a read of the numbers LB_WGru writes
        // gives: in the file's own system (and from seconds to degrees) and
        // back as LB_RGru reads it.
        if (!trans) {
            for (int32_t i = 0; i < ant; ++i)
                TilTekstensTall(pFil, enhet, nord[i], ost[i]);
        } else {
            std::vector<double> tall, lest;
            int16_t feil = 0;
            if (const int32_t i = BufferensTekstTall(pFil, enhet, tall, &lest, feil); i >= 0) {
                if (punkt)
                    *punkt = i;
                if (feilUt)
                    *feilUt = feil;
                return false;
            }
            for (int32_t i = 0; i < ant; ++i) {
                nord[i] = lest[2 * static_cast<size_t>(i)];
                ost[i] = lest[2 * static_cast<size_t>(i) + 1];
            }
        }
    }
    LC_PUNKT* pkt = m_pPunkt.get();
    const double he = (g->usInfo & GI_NAH) ? enhetH : (g->usInfo & GI_NAD) ? enhetD : 0.0;
    if (he > 0.0)
        for (int32_t i = 0; i < ant; ++i)
            if (pkt[i].dHoyde != LC_INGEN_VERDI)
                pkt[i].dHoyde = LB_HoydeFraEnheter(LB_HoydeTilEnheter(pkt[i].dHoyde, he), he);
    return true;
}

void CTirbo::BufferIEgetSystem()
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || !LB_Transformeres(pFil))
        return;
    int16_t hvor = 2;
    double enhet = 0.0;
    LC_GetCurEnhet(pFil, &hvor, &enhet, nullptr, nullptr);
    double* ost = m_pOst.get();
    double* nord = m_pNord.get();
    const int32_t ant = m_pAktGrt->lAntPkt;
    if (enhet > 0.0) {
        std::vector<double> tall;
        int16_t feil = 0;
        if (const int32_t i = BufferensTekstTall(pFil, enhet, tall, nullptr, feil); i >= 0) {
            // Its points stay the base's: what is made of them is not
            // written.
            if (m_EgetSystemAvvist.empty())
                m_EgetSystemAvvist = IkkeITekstensTall(pFil, i, feil);
        } else {
            const LC_TRANSPAR& tp = pFil->TransPar;
            for (int32_t i = 0; i < ant; ++i) {
                nord[i] = LB_FraEnheter(tall[2 * static_cast<size_t>(i)], enhet, tp.Origo_n);
                ost[i] = LB_FraEnheter(tall[2 * static_cast<size_t>(i) + 1], enhet, tp.Origo_e);
            }
        }
    } else {
        for (int32_t i = 0; i < ant; ++i)
            TilTekstensTall(pFil, enhet, nord[i], ost[i]);
    }
    m_bBufferEgetSystem = true;
}

CTirbo::EgetSystem::EgetSystem(CTirbo& t, LC_FILADM* pFil)
    : m_t(t), m_pForrige(t.m_pEgetSystem), m_ForrigeAvvist(std::exchange(t.m_EgetSystemAvvist, {}))
{
    m_t.m_pEgetSystem = pFil;
}

CTirbo::EgetSystem::~EgetSystem()
{
    m_t.m_pEgetSystem = m_pForrige;
    // What an outer one saw first stays first; the outermost forgets.
    if (!m_ForrigeAvvist.empty())
        m_t.m_EgetSystemAvvist = std::move(m_ForrigeAvvist);
    else if (!m_pForrige)
        m_t.m_EgetSystemAvvist.clear();
    // The buffer's points are not the base's: the next read takes the
    // group again from its record.
    if (m_t.m_pEgetSystem != m_t.m_AktBgr.pFil)
        m_t.GlemEgetSystem();
}

const std::u16string& CTirbo::EgetSystem::Avvist() const
{
    return m_t.m_EgetSystemAvvist;
}

void CTirbo::GlemEgetSystem()
{
    if (!m_bBufferEgetSystem)
        return;
    m_bBufferEgetSystem = false;
    m_sEndret = 0;
    m_AktBgr.lNr = -1;
    m_pAktGrt = nullptr;
    m_sPinfoTilstand = 0;
}

int16_t CTirbo::LC_WxGr(int16_t skrivModus)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_sEndret == 0)
        return 1;
    LC_SjekkJobbStoppet(u"LC_WxGr");
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if ((m_sGavloModus == 0 && (g->usInfo & GI_READ_ONLY)) || pFil->sAccess != 2 ||
        (m_sGavloModus == 0 && LC_ErLag0(pFil))) {
        LC_Error(1034, u"(LC_WxGr)", GruppeTekst());
        return 0;
    }
    const bool hode = g->sGrNavn == L_HODE && m_AktBgr.lNr == 0;
    if (const std::u16string_view hvorfor = IkkeTilbakeskrivbar(pFil); !hvorfor.empty()) {
        // Kept in the base alone, the change would be gone at the next
        // opening: it is refused, and the group is as the file has it.
        LC_Error(1178, u"(LC_WxGr)",
                 hode ? UT_Fmt(u"%s %s.\nEndringen av filhodet er ikke lagret; hodet er som i filen.", pFil->Navn,
                               hvorfor)
                      : UT_Fmt(u"%s %s.\nEndringen av %s er ikke lagret; gruppen er som i filen.", pFil->Navn,
                               hvorfor, GruppeNavn()));
        m_bAvvisningMeldt = true;
        LesPost(m_AktBgr, true);
        return 0;
    }
    if (AvvisNavnUtenPlass(u"(LC_WxGr)"))
        return 0;
    if (hode && pFil->ulFilType == LC_FILTYPE_ZOZO && pFil->lAntGr > 1 && !pFil->bBygges) {
        // The head of a file with groups keeps what they are read by.
        const std::vector<std::u16string> naa = BufferGinfolinjer();
        const std::vector<std::u16string> lagret = LagredeGinfolinjer(pFil);
        LC_GINFO_AVVIST avvist;
        if (!lagret.empty() && !LC_HodeHolderGruppene(lagret, naa, &avvist)) {
            LC_Error(1166, u"(LC_WxGr)",
                     UT_Fmt(u"%s: hodelinjen %s %s.\nEndringen er ikke lagret, og hodet er som i filen.",
                            LC_GetZozoNavn(pFil), avvist.tekst, avvist.grunn));
            m_bAvvisningMeldt = true;
            LesPost(m_AktBgr, true);
            return 0;
        }
    }
    if (hode && pFil->ulFilType == LC_FILTYPE_GML && !pFil->bBygges) {
        // The head is the work file's: the document has no place for a line
        // of it, and a change kept in the work file alone would be lost.
        if (const std::u16string hvorfor = GmlHodeEndring(pFil); !hvorfor.empty()) {
            LC_Error(1166, u"(LC_WxGr)",
                     UT_Fmt(u"%s: %s.\nEndringen er ikke lagret, og hodet er som i filen.", pFil->Navn, hvorfor));
            m_bAvvisningMeldt = true;
            LesPost(m_AktBgr, true);
            return 0;
        }
        // Put again as it was: nothing to write.
        m_sEndret = 0;
        return 1;
    }
    if (!hode) {
        // A serial number that the file could not be read back with is
        // refused before anything is written.
        const std::u16string_view linje(m_pGi.get());
        const size_t blank = linje.find(u' ');
        int32_t snr = 0;
        if (!LB_TolkSerienummer(blank == std::u16string_view::npos ? u"" : linje.substr(blank), &snr))
            Stopp(1061, u"(LC_WxGr)", GruppeTekst());
    }
    if (pFil->TransPar.Enhet == 0.0 && !hode)
        LC_Error(1141, u"(LC_WxGr)", LC_GetZozoNavn(pFil));
    // Another program's change of a GML document is told at the first change
    // after it: that change goes into the work file, which is set aside below
    // with every change the document has not taken, as the close would, and
    // the document takes none after it until it is opened again. Inside a
    // write that gathers groups (a job's) nothing can be set aside: the
    // change is refused, and the write stops.
    bool tilSide = false;
    if (pFil->ulFilType == LC_FILTYPE_GML && !pFil->bBygges) {
        const bool underveis = m_Jobb.lDybde > 0 || pFil->pSkriving;
        tilSide = !pFil->GmlLagtTilSide.empty() || !GmlDokumentSomKjent(pFil);
        if (tilSide && (underveis || !pFil->GmlLagtTilSide.empty()))
            return AvvisEndretGmlDokument(pFil, underveis, u"(LC_WxGr)");
    }
    if (pFil->ulFilType <= LC_FILTYPE_GML) {
        // A group written at once, outside a job: a status that moved is
        // looked at while the group's stored record still describes its
        // text, so that a change of that text is seen too.
        if ((skrivModus == LC_SKRIV_NAA || hode) && m_Jobb.lDybde <= 0 && !pFil->pSkriving && !pFil->bBygges) {
            UT_FILSTAT naa;
            if (!LC_FilErSomKjent(pFil, &naa))
                LC_GodtaStatus(pFil, naa);
        }
        SjekkPostMotTekst(pFil);
    }
    // Written anew, the text would lose what its reading left out: this is
    // where every road that rewrites a group comes.
    if (AvvisDelvisLest(u"(LC_WxGr)"))
        return 0;
    // A point that none of the file's numbers read as would be written in
    // another system's: nothing is written, and the group is as the file
    // has it (a new one is not there).
    int32_t ikkeLest = -1;
    int16_t transFeil = 0;
    if (!hode && !KlargjorKoordinater(&ikkeLest, &transFeil)) {
        LC_Error(1166, u"(LC_WxGr)",
                 UT_Fmt(u"%s: %s.\nEndringen er ikke lagret, og gruppen er som i filen.", pFil->Navn,
                        IkkeITekstensTall(pFil, ikkeLest, transFeil)));
        m_bAvvisningMeldt = true;
        if (g->n64RbPos >= 0)
            LesPost(m_AktBgr, true);
        else
            LC_GruppeIkkeDer(pFil, m_AktBgr.lNr);
        return 0;
    }
    if (m_sEndret == 2)
        LC_SetGavloFlagg(LC_FLAGG_ENDRET);
    m_sEndret = 0;

    if (hode)
        LO_OppdaterFraHode(pFil);
    // A name line changed since the text was read (or written): the text's
    // own is remembered until the text is written, for its old place is
    // known by it. The text's is the one read from it, or the stored
    // record's, which this write is about to replace.
    if (g->n64SosPos >= 0 && !pFil->TekstId.contains(m_AktBgr.lNr)) {
        const LB_GRUPPEID lest = m_LestBgr == m_AktBgr ? m_LestId : LB_LagretId(pFil, m_GrtLagret);
        if (LB_Id(pFil, LC_GetGiPeker(1)) != lest)
            pFil->TekstId.emplace(m_AktBgr.lNr, lest);
    }
    // The record the text is, for a status change seen before the text
    // catches up with the record.
    HuskTekstpost(pFil);
    LC_SkrivRbGruppe();

    const int32_t nr = m_AktBgr.lNr;
    if (pFil->ulFilType == LC_FILTYPE_GML && !hode && !pFil->bBygges && !tilSide) {
        // A change the document's form has no room for is refused here,
        // where it is made: the work file never holds it.
        std::u16string hvorfor;
        if (!GmlTarEndring(pFil, nr, hvorfor)) {
            AvvisGmlEndring(pFil, nr);
            m_bAvvisningMeldt = true;
            LC_Error(1166, u"(LC_WxGr)",
                     UT_Fmt(u"%s: %s.\nEndringen er ikke lagret, og gruppen er som i filen.", pFil->Navn, hvorfor));
            return 0;
        }
        // The try read other groups: the buffer holds this one again.
        LesPost(LC_BGR{pFil, nr}, true);
    }
    if (pFil->ulFilType <= LC_FILTYPE_GML) {
        if (skrivModus == LC_SKRIV_NAA || hode) {
            LB_LagreGruppe();
            if (pFil->ulFilType == LC_FILTYPE_GML)
                LI_SetBtNr(pFil, nr, 28);
        } else {
            ++m_lAntVentende;
            LI_SetBtNr(pFil, nr, 0);
            if (pFil->ulFilType == LC_FILTYPE_GML)
                LI_SetBtNr(pFil, nr, 28);
            if (m_lAntVentende > m_lIdxLagreIntervall && m_lAntVentende > 0)
                LC_SkrivEndrede();
        }
    }
    LS_PutSn();
    LI_OppdaterGeo();
    if (g->sGrNavn == L_FLATE || g->sGrNavn == L_MULTIFLATE)
        LI_OppdaterFlateGeo();
    std::fill(std::begin(g->ulPrior), std::end(g->ulPrior), 0u);
    if (tilSide) {
        // In the work file first, with the others waiting, then aside.
        if (skrivModus != LC_SKRIV_NAA && !hode)
            LC_SkrivVentendeFil(pFil);
        m_bAvvisningMeldt = true;
        LC_Error(1166, u"(LC_WxGr)", GmlLeggTilSideVedEndring(pFil));
        return 0;
    }
    return 1;
}

int16_t CTirbo::AvvisEndretGmlDokument(LC_FILADM* pFil, bool underveis, std::u16string_view etikett)
{
    const bool sletting = etikett == u"(LC_DelGr)";
    const std::u16string zozo = LC_GetZozoNavn(pFil);
    const std::u16string hvor =
        !pFil->GmlLagtTilSide.empty()
            ? UT_Fmt(u" Endringene som ikke var skrevet til dokumentet, er lagt til side som %s; dokumentet tar ingen "
                     u"flere endringer før det er lukket og åpnet på nytt.",
                     pFil->GmlLagtTilSide)
        : LC_HarEndringer(zozo)
            ? UT_Fmt(u" Endringene som ikke er skrevet til dokumentet, er tatt vare på i arbeidsfilen %s og legges "
                     u"til side.",
                     zozo)
            : std::u16string();
    const std::u16string tekst =
        UT_Fmt(u"%s er endret av et annet program mens det var åpent, og er ikke skrevet over.%s\n%s", pFil->Navn,
               hvor, sletting ? u"Gruppen er ikke slettet." : u"Endringen er ikke lagret, og gruppen er som i filen.");
    if (!sletting)
        AvvisGmlEndring(pFil, m_AktBgr.lNr);
    m_bAvvisningMeldt = true;
    if (!underveis) {
        LC_Error(1166, etikett, tekst);
        return 0;
    }
    if (m_Jobb.lDybde > 0)
        m_Jobb.bStoppet = true;
    Stopp(1166, etikett, tekst);
}

std::vector<std::u16string> CTirbo::LagredeGinfolinjer(LC_FILADM* pFil)
{
    std::vector<std::u16string> lagret;
    if (m_GrtLagret.n64RbPos >= 0 && m_GrtLagret.ulAntTegnGi > 0) {
        std::u16string gi(m_GrtLagret.ulAntTegnGi, u'\0');
        LI_ReadRb(pFil, static_cast<uint64_t>(m_GrtLagret.n64RbPos), gi.data(), m_GrtLagret.ulAntTegnGi, nullptr,
                  nullptr, nullptr, 0, nullptr, 0, m_GrtLagret.sAntGi);
        for (size_t a = 0; a < gi.size() && static_cast<int16_t>(lagret.size()) < m_GrtLagret.sAntGi;) {
            const size_t b = std::min(gi.find(u'\0', a), gi.size());
            lagret.emplace_back(gi, a, b - a);
            a = b + 1;
        }
    }
    return lagret;
}

std::vector<std::u16string> CTirbo::BufferGinfolinjer()
{
    std::vector<std::u16string> linjer;
    for (int16_t l = 1; l <= LC_AntGi(); ++l)
        linjer.emplace_back(LC_GetGiPeker(l));
    return linjer;
}

std::u16string CTirbo::GmlHodeEndring(LC_FILADM* pFil)
{
    const std::vector<std::u16string> lagret = LagredeGinfolinjer(pFil);
    const std::vector<std::u16string> naa = BufferGinfolinjer();
    // The first line of either that the other lacks.
    for (const std::u16string& l : naa)
        if (std::find(lagret.begin(), lagret.end(), l) == lagret.end())
            return UT_Fmt(u"dokumentet har ingen plass til hodelinjen %s (hodet hører bare til arbeidsfilen)", l);
    for (const std::u16string& l : lagret)
        if (std::find(naa.begin(), naa.end(), l) == naa.end())
            return UT_Fmt(u"dokumentet har ingen plass til at hodelinjen %s tas bort (hodet hører bare til "
                          u"arbeidsfilen)",
                          l);
    if (naa != lagret)
        return u"dokumentet har ingen plass til en ny rekkefølge av hodelinjene (hodet hører bare til arbeidsfilen)";
    return {};
}

bool CTirbo::LC_ErEgenHodelinje(const LC_FILADM* pFil, int16_t linje)
{
    if (!pFil || pFil->ulFilType != LC_FILTYPE_GML || m_AktBgr.pFil != pFil || m_AktBgr.lNr != 0 || linje < 2 ||
        linje > LC_AntGi())
        return false;
    // A line deeper than two dots belongs to the line of two above it.
    for (int16_t l = linje; l >= 2; --l) {
        const std::u16string_view t(LC_GetGiPeker(l));
        if (t.find_first_not_of(u'.') > 2)
            continue;
        const std::u16string_view navn = t.substr(0, t.find(u' '));
        return navn == LC_GML_KILDE || navn == u"..XML";
    }
    return false;
}

std::u16string_view CTirbo::IkkeTilbakeskrivbar(const LC_FILADM* pFil)
{
    if (pFil->bLesesInn)
        return {};
    if (pFil->ulFilType == LC_FILTYPE_OGR)
        return u"er lest inn gjennom GDAL/OGR, og programmet skriver ikke slike filer";
    if (pFil->ulFilType == LC_FILTYPE_LAS)
        return u"er en punktsky lest inn fra LAS, og programmet skriver ikke slike filer";
    return {};
}

bool CTirbo::AvvisDelvisLest(std::u16string_view etikett)
{
    LC_FILADM* pFil = m_AktBgr.pFil;
    const LC_GRTAB_LINJE* g = m_pAktGrt;
    if (m_AktBgr.lNr < 0 || !g || !pFil || pFil->ulFilType != LC_FILTYPE_ZOZO || pFil->bBygges ||
        pFil->bLesesInn)
        return false;
    if (!(g->usInfo & GI_LEST_DELVIS))
        SjekkSomSkrevet(pFil);
    if (!(g->usInfo & GI_LEST_DELVIS))
        return false;
    LC_Error(1166, etikett,
             UT_Fmt(u"%s: %s kan ikke skrives på nytt uten å miste noe av teksten filen har for den (linjer som "
                    u"lesingen ikke kunne ta med, står bare i filen).\nEndringen er ikke lagret, og gruppen er som i "
                    u"filen.",
                    LC_GetZozoNavn(pFil), GruppeNavn()));
    m_bAvvisningMeldt = true;
    LesPost(m_AktBgr, true);
    return true;
}

void CTirbo::SjekkSomSkrevet(LC_FILADM* pFil)
{
    const int32_t nr = m_AktBgr.lNr;
    const std::vector<bool>& somSkrevet = pFil->pIdx->SomSkrevet;
    const bool hode = m_pAktGrt->sGrNavn == L_HODE && nr == 0;
    if (!m_bSjekkSomSkrevet || hode ||
        (static_cast<size_t>(nr) < somSkrevet.size() && somSkrevet[static_cast<size_t>(nr)]))
        return;
    int64_t ulik = -1;
    std::u16string linje;
    const int svar = LB_TekstErSomSkrevet(pFil, &ulik, &linje);
    if (svar > 0) {
        pFil->pIdx->MerkSomSkrevet(nr, pFil->lAntGr);
        return;
    }
    if (svar < 0)
        return;
    // Written anew, the group would have the text its reading made of it:
    // marked as one whose reading left out some of its text, also in the
    // record's entry that refusing it puts back. Looked at again at the
    // next write, for a later reading of the text knows nothing of it.
    m_pAktGrt->usInfo |= GI_LEST_DELVIS;
    m_GrtLagret.usInfo |= GI_LEST_DELVIS;
    HL_Logg(UT_Fmt(u"%s: %s kommer ikke tilbake slik teksten står om gruppen skrives på nytt, fra linjen \"%s\"%s; "
                   u"den skrives ikke på nytt\n",
                   LC_GetZozoNavn(pFil), GruppeNavn(), linje,
                   LB_Linjested(m_pBase->Data.get(), &m_pBase->Leser, ulik)));
}

void CTirbo::AvvisGmlEndring(LC_FILADM* pFil, int32_t nr)
{
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
    m_sEndret = 0;
    if (g->n64SosPos >= 0) {
        LesFraTeksten(pFil, nr);
        return;
    }
    LC_GruppeIkkeDer(pFil, nr);
}

void CTirbo::LC_GruppeIkkeDer(LC_FILADM* pFil, int32_t nr)
{
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
    g->sAntGi = 0;
    g->lAntPkt = 0;
    g->usInfo |= GI_SLETTA;
    LI_FjernGeo(pFil, LI_GetGeo(pFil, nr));
    LI_PutBt(pFil, nr, 0);
    LC_TomBuffer();
}

void CTirbo::SjekkPostMotTekst(LC_FILADM* pFil)
{
    // Only a record a reopen took from the saved index, where the buffer
    // group came from it, and only over the text the base knows: a text
    // changed behind its back is not written into at all (1092). One whose
    // status alone moved is looked at first, before this record is replaced.
    const size_t nr = static_cast<size_t>(m_AktBgr.lNr);
    std::vector<bool>& uprovd = pFil->pIdx->Uprovd;
    UT_FILSTAT naa;
    if (nr >= uprovd.size() || !uprovd[nr] || m_LestBgr == m_AktBgr || m_GrtLagret.n64SosPos < 0 ||
        m_GrtLagret.n64RbPos < 0 || (!LC_FilErSomKjent(pFil, &naa) && !LC_GodtaStatus(pFil, naa)) || !uprovd[nr])
        return;
    if (uint16_t lest = 0; LB_PostErTekstens(pFil, nullptr, nullptr, &lest)) {
        // What the reading of the text left out is known from now on, also
        // where the saved index did not tell.
        LC_SettLestDelvis(*m_pAktGrt, lest);
        LC_SettLestDelvis(m_GrtLagret, lest);
        uprovd[nr] = false;
        return;
    }
    // Not this index's record, as a table that is not this index's: the
    // change made from it is not written, the group is taken again from its
    // text, and the index is not saved (the next opening builds it anew).
    pFil->bIdxFeil = true;
    const int64_t rbPos = m_GrtLagret.n64RbPos, sosPos = m_GrtLagret.n64SosPos;
    HL_Logg(UT_Fmt(u"%s: posten i indeksen for gruppen %s er ikke teksten på gruppens plass (%lld); endringen er "
                   u"ikke skrevet, gruppen er lest på nytt fra teksten, og indeksen lagres ikke\n",
                   LC_GetZozoNavn(pFil), LC_GetGiPeker(1), static_cast<long long>(sosPos)));
    ForkastEndringer();
    LesFraTeksten(pFil, m_AktBgr.lNr);
    Stopp(1073, u"(LI_ReadRb): ", LC_Melding(u" %s : %lld", LC_GetZozoNavn(pFil), static_cast<long long>(rbPos)));
}

void CTirbo::LC_ForkastVentende(LC_FILADM* pFil)
{
    if (m_AktBgr.pFil == pFil)
        LC_TomBuffer();
    if (pFil && pFil->pIdx)
        pFil->pIdx->Ventende.clear();
}

void CTirbo::LC_SkrivEndrede()
{
    if (m_lAntVentende <= 0 || !m_pBase)
        return;
    for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
        LC_SkrivVentendeFil(f);
    LC_LukkDatastrom();
    m_lAntVentende = 0;
}

void CTirbo::LC_SetGavloFlagg(int16_t endring)
{
    LC_GRTAB_LINJE* g = m_pAktGrt;
    if (m_AktBgr.lNr < 0 || !g)
        return;
    int16_t linje = 2;
    const char16_t* v = LC_GetGP(u"..GAVLO-FLAGG", &linje, LC_AntGi());
    if (!v) {
        g->usInfo &= static_cast<uint16_t>(~(GI_GAVLO | GI_READ_ONLY));
        return;
    }
    // The whole flag line: its ids may run far past 80 characters.
    std::u16string verdi(v);
    auto settFlagg = [&verdi](char16_t c) {
        if (verdi.empty())
            verdi.push_back(c);
        else
            verdi[0] = c;
    };
    bool skriv = false;
    if (m_sGavloModus <= 1) {
        if (endring == LC_FLAGG_SLETTET)
            settFlagg(u'S');
        else if (endring == LC_FLAGG_ENDRET && !verdi.empty() && verdi[0] == u'V')
            settFlagg(u'E');
        skriv = endring != LC_FLAGG_LEST;
    } else if (endring == LC_FLAGG_SLETTET) {
        settFlagg(u'S');
        skriv = true;
    }
    if (skriv)
        LC_PutGiVerdi(linje, u"..GAVLO-FLAGG", verdi.c_str());
    const char16_t flagg = verdi.empty() ? u'\0' : verdi[0];
    g->usInfo |= GI_GAVLO;
    if (flagg == u'S')
        g->usInfo |= GI_SLETTA;
    else
        g->usInfo &= static_cast<uint16_t>(~GI_SLETTA);
    if (flagg == u'R' || flagg == u'H')
        g->usInfo |= GI_READ_ONLY;
    else
        g->usInfo &= static_cast<uint16_t>(~GI_READ_ONLY);
}

int16_t CTirbo::LC_GetGrPara(int16_t* antGi, int32_t* antPkt, uint16_t* info)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        *antGi = 0;
        *antPkt = 0;
        *info = 0;
        return -1;
    }
    *antGi = m_pAktGrt->sAntGi;
    *antPkt = m_pAktGrt->lAntPkt;
    *info = m_pAktGrt->usInfo;
    return m_pAktGrt->sGrNavn;
}

bool CTirbo::LC_GetGrParaRec(LC_GR_PARA* para)
{
    para->sGrNavn = LC_GetGrPara(&para->sAntGi, &para->lAntPkt, &para->usInfo);
    return para->sGrNavn != -1;
}

int16_t CTirbo::LC_GetGrParaBgr(const LC_BGR* pBgr, int16_t* antGi, int32_t* antPkt, uint16_t* info)
{
    if (!LO_TestBgrOgFilpeker(pBgr, u"GetGrParaBgr"))
        return -1;
    LC_FILADM* pFil = pBgr->pFil;
    if (!pFil->pIdx || pBgr->lNr < 0 || pBgr->lNr >= pFil->lAntGr)
        return -1;
    const LC_GRTAB_LINJE* g = LI_GetGrt(pFil, pBgr->lNr);
    if (m_sGavloModus == 0 && LC_ErFlaggetS(*g)) {
        *antGi = 0;
        *antPkt = 0;
        *info = g->usInfo;
        return g->sGrNavn;
    }
    *antGi = g->sAntGi;
    *antPkt = g->lAntPkt;
    *info = g->usInfo;
    return g->sGrNavn;
}

bool CTirbo::LC_GetGrParaBgrRec(const LC_BGR* pBgr, LC_GR_PARA* para)
{
    para->sGrNavn = LC_GetGrParaBgr(pBgr, &para->sAntGi, &para->lAntPkt, &para->usInfo);
    return para->sGrNavn != -1 && para->sAntGi > 0;
}

const char16_t* CTirbo::LC_GetObjtypeBgr(const LC_BGR* pBgr)
{
    if (!LO_TestBgrOgFilpeker(pBgr, u"GetObjtypeBgr"))
        return u"";
    const LC_GRTAB_LINJE* g = LI_GetGrt(pBgr->pFil, pBgr->lNr);
    if (m_sGavloModus == 0 && LC_ErFlaggetS(*g))
        return u"";
    return g->szObjtype;
}

bool CTirbo::LC_GetCurBgr(LC_BGR* pBgr) const
{
    *pBgr = m_AktBgr;
    return m_AktBgr.lNr >= 0;
}

bool CTirbo::LC_GetCurFil(LC_FILADM** ppFil) const
{
    if (m_AktBgr.lNr < 0)
        return false;
    *ppFil = m_AktBgr.pFil;
    return true;
}

bool CTirbo::LC_ErLikBgr(const LC_BGR* a, const LC_BGR* b)
{
    return a && b && a->pFil == b->pFil && a->lNr == b->lNr;
}
