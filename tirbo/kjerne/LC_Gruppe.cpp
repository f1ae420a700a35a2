// Making new groups at the end of a data file, copying a group into the
// buffer (also from another base), deleting the buffer group or marking it
// deleted, and stepping through the groups and files of the base.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

constexpr uint64_t LITE_PLASS_GRUPPE = 24000000;

// Depends on the name numbers from L_LINJE to L_KLOTOIDE being consecutive; a number placed
// between them counts as a line group. LC_DelGr uses this to choose the groups it checks for
// references.
bool erLinjegruppe(int16_t navn)
{
    return (navn >= L_LINJE && navn <= L_KLOTOIDE) || navn == L_TRASE;
}

// The iterator value of LC_NextFil before any file has been visited.
LC_FILADM* const START_FIL = reinterpret_cast<LC_FILADM*>(~static_cast<uintptr_t>(0));

} // namespace

// Gives the flag line a group gets in this file, or an empty text when the file has no layer name
// or is layer 0. A layer name with a space is put in quotes: Plan A gives ..GAVLO-FLAGG N "Plan
// A". The letter N is what LC_DelGr later reads as the first character of the value.
std::u16string CTirbo::NyttFlagg(const LC_FILADM* pFil) const
{
    const std::u16string_view lag(pFil->szGavloLag);
    if (lag.empty() || LC_ErLag0(pFil))
        return {};
    std::u16string t = u"..GAVLO-FLAGG N ";
    if (lag.find(u' ') != std::u16string_view::npos) {
        t += u'"';
        t += lag;
        t += u'"';
    } else {
        t += lag;
    }
    return t;
}

// Appends the three lines at the end of the buffer group's GINFO, the ..IDENT line first because
// the two with three dots belong under it. Each call makes a new LOKALID.
void CTirbo::LeggTilIdentitet()
{
    auto leggTil = [this](const std::u16string& tekst) {
        const int16_t foer = LC_AntGi();
        const int16_t l = LC_AppGiL();
        // The text is put only when the line count really rose; otherwise it could overwrite a
        // line that was there before.
        if (l > foer)
            LC_PutGi(l, tekst);
    };
    leggTil(u"..IDENT");
    leggTil(u"...NAVNEROM \"" + m_Navnerom + u"\"");
    leggTil(u"...LOKALID \"" + UT_NyUuid() + u"\"");
}

bool CTirbo::LagerIdentitet(const LC_FILADM* pFil) const
{
    return m_bNyIdentitet && pFil->ulFilType != LC_FILTYPE_GML && pFil->ulFilType != LC_FILTYPE_OGR &&
           pFil->ulFilType != LC_FILTYPE_LAS;
}

// Makes a row at the end of the group table and leaves the new group, with name line, identity and
// flag, as the buffer group. Nothing of it is in the file's text yet. Returns the name number, or
// -1 when refused; *snr is set only when the group is made, to one above the file's highest serial
// number.
int16_t CTirbo::LC_NyGr(LC_FILADM* pFil, std::u16string_view navn, LC_BGR* pBgr, int32_t* snr)
{
    if (!LO_TestBgr(pBgr, u"NyGr") || !LO_TestFilpeker(pFil, u"NyGr"))
        return -1;
    // The name may come with any number of dots: "kurve" and "..kurve" both become ".KURVE".
    size_t a = 0;
    while (a < navn.size() && navn[a] == u'.')
        ++a;
    std::u16string gruppenavn = u".";
    gruppenavn += navn.substr(a);
    gruppenavn.resize(std::min<size_t>(gruppenavn.size(), LN_NAVN_LENGDE - 1));
    gruppenavn = UT_StoreBokstaverStreng(gruppenavn);

    // There is one buffer group, so a waiting change in it must be written before the new group
    // takes its place. This comes before the tests of the file, so a call refused by them has
    // emptied the buffer as well.
    if (m_AktBgr.lNr >= 0 && m_sEndret != 0)
        LC_WxGr(LC_SKRIV_VENT);
    // A change that could not be written is dropped here.
    LC_TomBuffer();
    pBgr->pFil = pFil;
    pBgr->lNr = -1;
    // With m_sGavloModus 0 a file that is layer 0 takes no new groups. The new row goes into the
    // tables of pIdx, so a file without them is refused too.
    if (pFil->sAccess != 2 || (m_sGavloModus == 0 && LC_ErLag0(pFil)) || !pFil->pIdx) {
        LC_Error(1038, u"(LC_NyGr)", u"");
        return -1;
    }
    if (const std::u16string_view hvorfor = IkkeTilbakeskrivbar(pFil); !hvorfor.empty()) {
        LC_Error(1178, u"(LC_NyGr)", UT_Fmt(u"%s %s.\nDen nye gruppen er ikke laget.", pFil->Navn, hvorfor));
        return -1;
    }
    // Free space at every new group, so that the warning comes before the
    // edits reach a full disk: from the figure last asked, less what the
    // file's text has grown since and what its ring buffer has taken from the
    // same disk, the records still gathered for writing as well (a disk
    // asked does not show them taken yet).
    uint64_t skrevet = pFil->n64AktPos, venter = 0;
    if (LI_IdxPaaSammeDisk(pFil)) {
        skrevet += pFil->n64NesteLedigRbPos;
        // The values are unsigned, and min keeps the difference from going below zero: with 5000
        // as next position and 4200 as n64RbHelTil 800 are waiting, with 5200 none.
        venter = pFil->n64NesteLedigRbPos - std::min(pFil->n64NesteLedigRbPos, pFil->n64RbHelTil);
    }
    // Little space gives a warning only; the group is made all the same.
    if (pFil->LedigPlass.Lite(pFil->Navn.c_str(), skrevet, LITE_PLASS_GRUPPE, venter)) {
        // A file being read in is told once, not at each of its groups.
        const bool lesesInn = pFil->bBygges || pFil->bLesesInn;
        if (!lesesInn || !pFil->bLitePlassMeldt)
            LC_Error(1093, u"(LB_NyGr)", pFil->Navn);
        pFil->bLitePlassMeldt = lesesInn;
    }

    int16_t navnNr = -1;
    // A name the table gives no number for becomes .KURVE. The caller can see that from the
    // returned number.
    if (LN_FinnNavn(&pFil->Navnetabell, gruppenavn, &navnNr) != 1 || navnNr < 0) {
        navnNr = L_KURVE;
        gruppenavn = u".KURVE";
    }
    // Groups are numbered from 0, so the old count is the new number: a file with 5 groups gets
    // group 5 and the count 6.
    const int32_t nr = pFil->lAntGr++;
    LC_GRTAB_LINJE* g = LI_AppGrt(pFil, nr);
    g->sGrNavn = navnNr;
    // A negative position means not there yet: LC_DelGr takes n64SosPos below 0 as a group without
    // text in the file, and LC_CopyGr refuses a source whose n64RbPos is below 0.
    g->n64SosPos = -1;
    g->n64RbPos = -1;
    g->lForrigeRbGr = -1;
    g->lNesteRbGr = -1;
    LI_PutBt(pFil, nr, 0);
    m_AktBgr = LC_BGR{pFil, nr};
    m_pAktGrt = g;
    HuskLagret();
    *pBgr = m_AktBgr;
    *snr = pFil->lMaxSnr + 1;

    LC_AppGiL();
    LX_PutGruppenavn(LN_GetNavn(&pFil->Navnetabell, navnNr), *snr);
    if (LagerIdentitet(pFil))
        LeggTilIdentitet();
    const std::u16string flagg = NyttFlagg(pFil);
    if (!flagg.empty()) {
        const int16_t l = LC_AppGiL();
        LC_PutGi(l, flagg);
        g->usInfo |= GI_GAVLO;
    }
    m_sPinfoTilstand = 0;
    // Not 0, so the next LC_NyGr writes this group before it takes over the buffer.
    m_sEndret = 2;
    return navnNr;
}

// Makes room for n groups more than the file has, without making any: 100 groups and n = 50
// reserve for 150. A missing file or one without tables is passed over.
void CTirbo::LC_ReserverGrupper(LC_FILADM* pFil, size_t n)
{
    if (!pFil || !pFil->pIdx)
        return;
    LI_TABELLER& tab = *pFil->pIdx;
    const size_t ant = static_cast<size_t>(std::max<int32_t>(pFil->lAntGr, 0)) + n;
    tab.Grt.reserve(ant);
    tab.Bt.reserve(ant);
    tab.Snr.Reserver(ant);
    tab.Ventende.reserve(ant);
    pFil->GeoVent.reserve(ant);
    pFil->GeoVentSiste.reserve(ant);
}

// Fills the present buffer group with the content of *pBgr, while the group keeps its own place,
// links and serial number. The returned name number and the three counts describe the buffer
// group, also when the copying was refused, so they do not tell whether it succeeded. Only without
// a buffer group is -1 returned.
int16_t CTirbo::LC_CopyGr(CTirbo* kilde, const LC_BGR* pBgr, bool beholdFlagg, bool beholdIdent, int16_t* antGi,
                          int32_t* antPkt, uint16_t* info)
{
    CTirbo& k = kilde ? *kilde : *this;
    auto tell = [&]() {
        if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
            *antGi = 0;
            *antPkt = 0;
            *info = 0;
            return static_cast<int16_t>(-1);
        }
        *antGi = m_pAktGrt->sAntGi;
        *antPkt = m_pAktGrt->lAntPkt;
        *info = m_pAktGrt->usInfo;
        return m_pAktGrt->sGrNavn;
    };
    if (!k.LO_TestBgrOgFilpeker(pBgr, u"CopyGr"))
        return tell();
    // The target must be in the buffer beforehand, for instance from LC_NyGr.
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1031, u"(LC_CopyGr)", u"");
        return tell();
    }
    LC_FILADM* kFil = pBgr->pFil;
    if (!kFil->pIdx || pBgr->lNr < 0 || pBgr->lNr >= kFil->lAntGr) {
        LC_Error(1035, u"(LC_CopyGr)", u"");
        return tell();
    }
    const LC_GRTAB_LINJE* kg = k.LI_GetGrt(kFil, pBgr->lNr);
    // LC_DelGr sets sAntGi to 0 in a deleted group's row. A group flagged as deleted can be copied
    // unless m_sGavloModus is 0, the same rule as in LC_NextBgr.
    if (kg->sAntGi == 0 || (k.m_sGavloModus == 0 && LC_ErFlaggetS(*kg))) {
        LC_Error(1035, u"(LC_CopyGr)", u"");
        return tell();
    }
    if (&k == this && m_AktBgr == *pBgr)
        return tell();
    // A group of the source base that holds no record yet cannot be copied.
    if (kg->n64RbPos < 0) {
        LC_Error(1035, u"(LC_CopyGr)", u"");
        return tell();
    }

    m_sEndret = 1;
    m_sPinfoTilstand = 0;
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    // Fetched before the GINFO is overwritten, since the copied name line brings the source's
    // serial number. LC_PutSn puts this one back further down.
    const int32_t snr = LC_GetSn();
    {
        // The whole row is copied and then these fields are put back, because they tell where the
        // target lies and not what it contains. A new field of that kind in LC_GRTAB_LINJE must be
        // saved here too, or the target would point at the source's place.
        const int64_t sosPos = g->n64SosPos, rbPos = g->n64RbPos;
        const int32_t forrige = g->lForrigeRbGr, neste = g->lNesteRbGr;
        LI_GEO_ELEMENT* geo = g->pGeo;
        // What the reading left out is the text's at the group's own place,
        // not the source's: a copy into a new group loses nothing.
        const uint16_t delvis = g->usInfo;
        *g = *kg;
        LC_SettLestDelvis(*g, delvis);
        g->n64SosPos = sosPos;
        g->n64RbPos = rbPos;
        g->lForrigeRbGr = forrige;
        g->lNesteRbGr = neste;
        g->pGeo = geo;
    }
    // Changes that the source still holds in its own buffer are not seen.
    k.LI_ReadRb(kFil, static_cast<uint64_t>(kg->n64RbPos), m_pGi.get(), kg->ulAntTegnGi, m_pOst.get(),
                m_pNord.get(), m_pPunkt.get(), kg->lAntPkt, m_pPi.get(), kg->lAntTegnPi, kg->sAntGi);
    if (kg->lAntPkt <= 0)
        g->lAntTegnPi = 0;
    // The text in m_pGi is new, so this must run before lines are asked for, as just below.
    ByggGiStart();
    // The name number of the group name in this file's table.
    {
        // Name numbers belong to one file's table, so the source's number may stand for another
        // name here. From ".KURVE 12:" the part before the space, ".KURVE", is looked up.
        const std::u16string_view l1(LC_GetGiPeker(1));
        int16_t nr = -1;
        if (LN_FinnNavn(&pFil->Navnetabell, l1.substr(0, l1.find(u' ')), &nr) == 1 && nr >= 0)
            g->sGrNavn = nr;
    }
    // Points from a LAS file get their class as a PINFO line, such as "...KLASSE 2". Every
    // lPiStart is cleared in a loop of its own first, so that LC_PutPi meets no position left from
    // the source while it adds text.
    if (kFil->ulFilType == LC_FILTYPE_LAS) {
        g->lAntTegnPi = 0;
        g->usInfo &= static_cast<uint16_t>(~(GI_PINFO | GI_KP));
        const int32_t ant = g->lAntPkt;
        for (int32_t i = 0; i < ant; ++i) {
            m_pPunkt[i].lPiStart = -1;
            m_pPunkt[i].sKp = 0;
        }
        for (int32_t i = 0; i < ant; ++i)
            LC_PutPi(i + 1, UT_Fmt(u"...KLASSE %u", static_cast<unsigned>(m_pPunkt[i].ucKlasse)));
    }
    LC_PutSn(snr);
    m_sEndret = 1;

    // A copy of group 0 gets no flag, identity or unit of its own.
    if (pBgr->lNr != 0) {
        const std::u16string flagg = NyttFlagg(pFil);
        int16_t linje = 2;
        if (!LC_GetGP(u"..GAVLO-FLAGG", &linje, LC_AntGi())) {
            if (!flagg.empty()) {
                const int16_t l = LC_AppGiL();
                LC_PutGi(l, flagg);
                g->usInfo |= GI_GAVLO;
            }
        } else if (!beholdFlagg) {
            // The copied flag names the source's layer. It is exchanged for the target file's, or
            // removed when that file has none.
            if (flagg.empty())
                LC_DelGiL(linje, 1);
            else
                LC_PutGi(linje, flagg);
            LC_SetGavloFlagg(LC_FLAGG_LEST);
        }
        // With the source's LOKALID two groups would claim to be the same object, so the copy gets
        // a new one and loses the VERSJONID that went with the old. A source without LOKALID gives
        // a new identity only where LagerIdentitet allows it.
        if (!beholdIdent) {
            linje = 2;
            if (LC_GetGP(u"...LOKALID", &linje, LC_AntGi())) {
                LC_PutGi(linje, u"...LOKALID \"" + UT_NyUuid() + u"\"");
                int16_t v = 2;
                if (LC_GetGP(u"...VERSJONID", &v, LC_AntGi()))
                    LC_DelGiL(v, 1);
            } else if (LagerIdentitet(pFil)) {
                LeggTilIdentitet();
            }
        }
        int16_t hvor = 2;
        double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
        LC_GetCurEnhet(pFil, &hvor, &enhet, &enhetH, &enhetD);
        // hvor is both input and answer: when it comes back as 2 the units just fetched are used,
        // otherwise those of the source file.
        if (hvor == 2)
            LC_UpdateGiEnhet(pFil, enhet, enhetH, enhetD);
        else
            LC_UpdateGiEnhet(pFil, kFil->TransPar.Enhet, kFil->TransPar.Enhet_h, kFil->TransPar.Enhet_d);
        m_sEndret = 1;
    }
    return tell();
}

int16_t CTirbo::LC_CopyGrPara(CTirbo* kilde, const LC_BGR* pBgr, bool beholdFlagg, bool beholdIdent,
                              LC_GR_PARA* para)
{
    para->sGrNavn = LC_CopyGr(kilde, pBgr, beholdFlagg, beholdIdent, &para->sAntGi, &para->lAntPkt, &para->usInfo);
    return para->sGrNavn;
}

// Deletes the buffer group in one of three ways: flagged as deleted and kept in the file, blanked
// out of the text, or, when it was never written, only taken out of the tables. True also when
// there was nothing to delete; false when the deletion was refused or the text could not be
// blanked.
bool CTirbo::LC_DelGr()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return true;
    LC_FILADM* pFil = m_AktBgr.pFil;
    LC_GRTAB_LINJE* g = m_pAktGrt;
    // Group 0 cannot be deleted in any mode.
    if (m_AktBgr.lNr == 0) {
        LC_Error(1048, u"(LC_DelGr)", u"");
        return false;
    }
    if (g->usInfo & GI_SLETTA)
        return true;
    LC_SjekkJobbStoppet(u"LC_DelGr");
    if (const std::u16string_view hvorfor = IkkeTilbakeskrivbar(pFil); !hvorfor.empty()) {
        LC_Error(1178, u"(LC_DelGr)",
                 UT_Fmt(u"%s %s.\nGruppen %s er ikke slettet.", pFil->Navn, hvorfor, GruppeNavn()));
        return false;
    }
    // A GML file still being built goes past both tests.
    if (pFil->ulFilType == LC_FILTYPE_GML && !pFil->bBygges) {
        // Nor is one taken that would end outside a document another
        // program changed: it is told at once.
        if (!pFil->GmlLagtTilSide.empty() || !GmlDokumentSomKjent(pFil)) {
            AvvisEndretGmlDokument(pFil, m_Jobb.lDybde > 0 || pFil->pSkriving, u"(LC_DelGr)");
            return false;
        }
        // A deletion the document's form has no room for is refused here.
        std::u16string hvorfor;
        if (!GmlTarSletting(pFil, m_AktBgr.lNr, hvorfor)) {
            LC_Error(1166, u"(LC_DelGr)",
                     UT_Fmt(u"%s: %s.\nGruppen er ikke slettet.", pFil->Navn, hvorfor));
            return false;
        }
    }
    // The first character of the value is the flag letter; 0 stands for a group without a flag
    // line.
    const char16_t* v = LC_FinnGP(u"..GAVLO-FLAGG");
    const char16_t flagg = v ? v[0] : 0;
    const bool skrevet = g->n64SosPos >= 0;
    // In a written group only the letters E, N, S and V allow deletion. A group not yet written is
    // let through whatever its flag.
    if (skrevet && v && flagg != u'E' && flagg != u'N' && flagg != u'S' && flagg != u'V') {
        LC_Error(1091, u"(LC_DelGr)", LC_GetGiPeker(1));
        return false;
    }
    // Deleting a line that others refer to would leave their references pointing at nothing. The
    // search is made only for line groups with points, and not in m_sGavloModus 3.
    if (erLinjegruppe(g->sGrNavn) && g->lAntPkt > 0 && m_sGavloModus != 3 && LC_ErReferert())
        return false;
    // N is not among these letters: a written group with N, or with no flag, goes on and is
    // blanked out of the text.
    if (skrevet && (flagg == u'E' || flagg == u'S' || flagg == u'V')) {
        // The group stays in the file, flagged as deleted: its text is
        // written anew.
        if (AvvisDelvisLest(u"(LC_DelGr)"))
            return false;
        // The flag must be set and the references removed before LC_WxGr, which writes the buffer
        // as it stands.
        LC_SetGavloFlagg(LC_FLAGG_SLETTET);
        LC_DelRef();
        LC_WxGr(LC_SKRIV_NAA);
        return true;
    }
    const int32_t nr = m_AktBgr.lNr;
    // Depends on the order of the LC_FILTYPE_ values: for types after GML only the tables are
    // changed.
    if (skrevet && pFil->ulFilType <= LC_FILTYPE_GML) {
        // The group stays in the base when its text cannot be blanked.
        try {
            // The group's extent runs from n64SosPos to neste, and the stretches in pauser are
            // left alone. The table row is untouched until Fullfor has returned, so an error in
            // the file leaves the group in the tables.
            Skriving skriving(*this, pFil);
            int64_t neste = 0;
            LB_PAUSER pauser;
            const LB_GRUPPEID id = LB_TekstId();
            LB_LesGruppenavn(pFil, g->n64SosPos, &neste, &pauser, &id);
            LB_BlankUtUtenom(pFil, g->n64SosPos, neste, pauser);
            skriving.Fullfor();
            pFil->TekstId.erase(nr);
        } catch (const CTirboFilFeil&) {
            return false;
        }
        // Still in a write of many (a job's portion): not yet in the file.
        LC_NoterSlettet(pFil, nr);
    }
    // The serial number is read while the group still has its lines; with sAntGi at 0 and the
    // buffer emptied there is nothing to read it from.
    const int32_t snr = LC_GetSn();
    g->sAntGi = 0;
    g->lAntPkt = 0;
    // With a serial number used twice the entry may point at another group, which must keep it.
    if (snr >= 0 && LI_GetSnr(pFil, snr) == nr)
        LS_PutSnGr(pFil, -1, snr);
    LI_FjernGeo(pFil, LI_GetGeo(pFil, nr));
    // The row stays in the table, so the groups after it keep their numbers. LC_NextBgr steps over
    // it because sAntGi is 0.
    g->usInfo |= GI_SLETTA;
    LI_PutBt(pFil, nr, 0);
    // Nothing is left to write; otherwise the deleted group would count as a waiting change.
    m_sEndret = 0;
    LC_TomBuffer();
    return true;
}

// Deleted groups are counted too. -1 means either a file without groups or a pointer that is not
// accepted.
int32_t CTirbo::LC_FiLastGr(LC_FILADM* pFil)
{
    if (!LO_TestFilpeker(pFil, u"FiLastGr"))
        return -1;
    return pFil->lAntGr - 1;
}

// Group number -1 stands for before the first group, or past the last when LC_NextBgr goes
// backwards. Without a base pFil is null, and the first LC_NextBgr returns false.
void CTirbo::LC_InitNextBgr(LC_BGR* pBgr)
{
    pBgr->pFil = m_pBase ? m_pBase->pForsteFil : nullptr;
    pBgr->lNr = -1;
}

// bakover turns the order of the groups within a file only; the files are taken from first to last
// both ways. After the last group pFil is null, so further calls go on returning false.
bool CTirbo::LC_NextBgr(LC_BGR* pBgr, bool bakover)
{
    if (!pBgr)
        return false;
    while (pBgr->pFil) {
        LC_FILADM* pFil = pBgr->pFil;
        if (!LO_TestFilpeker(pFil, u"NextBgr"))
            return false;
        if (pFil->pIdx) {
            auto levende = [&](int32_t nr) {
                const LC_GRTAB_LINJE& g = pFil->pIdx->Grt[static_cast<size_t>(nr)];
                return g.sAntGi != 0 && !(m_sGavloModus == 0 && LC_ErFlaggetS(g));
            };
            // The smaller of the count and the table size keeps the index inside the table if the
            // two differ.
            const int32_t ant = std::min<int32_t>(pFil->lAntGr, static_cast<int32_t>(pFil->pIdx->Grt.size()));
            if (!bakover) {
                for (int32_t nr = std::max(pBgr->lNr + 1, 0); nr < ant; ++nr)
                    if (levende(nr)) {
                        pBgr->lNr = nr;
                        return true;
                    }
            } else {
                // With 5 groups -1 starts at 4, and 3 goes on to 2. From group 0 fra becomes -1,
                // the loop does not run, and the next file follows.
                const int32_t fra = pBgr->lNr == -1 ? ant - 1 : std::min(pBgr->lNr - 1, ant - 1);
                for (int32_t nr = fra; nr >= 0; --nr)
                    if (levende(nr)) {
                        pBgr->lNr = nr;
                        return true;
                    }
            }
        }
        pBgr->pFil = pFil->pNesteFil;
        // Without this the search in the next file would begin at the number reached in this one.
        pBgr->lNr = -1;
    }
    return false;
}

// The start value cannot be null, since null is what LC_NextFil leaves behind when the files are
// used up.
void CTirbo::LC_InitNextFil(LC_FILADM** ppFil)
{
    *ppFil = START_FIL;
}

// Steps to the next or previous file and returns false, with null in *ppFil, when there is none. A
// null or unaccepted pointer ends the walk too; only LC_InitNextFil starts it again.
bool CTirbo::LC_NextFil(LC_FILADM** ppFil, bool bakover)
{
    LC_FILADM* naa = *ppFil;
    LC_FILADM* ny = nullptr;
    if (!m_pBase) {
        *ppFil = nullptr;
        return false;
    }
    if (naa == START_FIL) {
        ny = bakover ? m_pBase->pSisteFil : m_pBase->pForsteFil;
    } else if (naa && LO_TestFilpeker(naa, u"NextFil")) {
        if (!bakover) {
            ny = naa->pNesteFil;
        } else {
            // The files are linked forwards only, so the one before is found by searching from the
            // first. The first file has none before it, and ny stays null.
            for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil)
                if (f->pNesteFil == naa) {
                    ny = f;
                    break;
                }
        }
    }
    *ppFil = ny;
    return ny != nullptr;
}

// Without a base there are 0 files.
int16_t CTirbo::LC_AntallFiler() const
{
    return m_pBase ? m_pBase->sAntFiler : 0;
}
