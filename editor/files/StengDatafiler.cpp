/*
 * Closes data files singly, by layer or all at once, and brings along what refers to them: the
 * current group, the digitising file, the extraction regions and the checks' marks. What points at
 * a file is read or cleared before the close, and the files are closed under the base lock. Once
 * the lock is released the group is moved on, layers are deleted, the marks are tidied and
 * baserEndret is called. The hooks in cDatafilMiljo may be empty and are then passed over.
 */
#include "StengDatafiler.h"

#include <algorithm>
#include <filesystem>

#include "CTirbo.h"
#include "Datafilaapning.h"
#include "Innstillinger.h"
#include "Kontrollmerker.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cOppsett.h"

namespace {

void stengKall(const std::function<void()>& f)
{
    if (f)
        f();
}

// The digitising file follows the rule when the closed file was it, or when
// none was set.
void stengDigFil(CLagAdmin& admin, const LC_FILADM* lukket, const LC_FILADM* digFor)
{
    // lukket may already be closed here, so only its address is compared and its contents are not
    // read.
    if (digFor == nullptr || digFor == lukket)
        OppdaterDigitaliseringsFil(admin);
}

// The checks' marks go with the files they mark; with no data file left,
// none of them marks anything.
void stengMerker(const CLagAdmin& admin)
{
    if (admin.AntallFiler() == 0) {
        KM_Nullstill();
        return;
    }
    for (const std::u16string& fil : KM_Filer())
        if (!admin.FinnBaseForFil(fil))
            KM_FjernFil(fil);
}

} // namespace

int16_t StengBeholdIndeks(int16_t beholdIndeks)
{
    // The setting is the reverse of the argument: a non-zero beholdIndeks keeps the index, a
    // non-zero SlettIndeks deletes it. With no set-up to ask, the index is kept.
    if (beholdIndeks != STENG_IDX_OPPSETT)
        return beholdIndeks != 0 ? LC_IDX_LAGRE : LC_IDX_SLETT;
    const cOppsett* o = HentOppsett();
    return (!o || o->SlettIndeks == 0) ? LC_IDX_LAGRE : LC_IDX_SLETT;
}

void NullstillUttrekksregioner(const cDatalag& lag, std::u16string_view fil)
{
    // The regions are emptied only for a file named DBAUT.SOS in an LT_GAVLO_OMRAADE layer; its
    // folder plays no part. Callers here pass pFil->Navn, so the call has to come before the file
    // is closed.
    if (lag.Type() != LT_GAVLO_OMRAADE)
        return;
    if (UT_SammenlignI(UT_FraPath(UT_TilPath(fil).filename()), u"DBAUT.SOS") != 0)
        return;
    HentUttrekksregion().Tom();
    HentOppgaveregion().Tom();
}

void StengAlleFiler(CLagAdmin& admin, int16_t beholdIndeks)
{
    const int16_t idx = StengBeholdIndeks(beholdIndeks);
    const cDatafilMiljo miljo = HentDatafilMiljo();
    stengKall(miljo.aktGruppeNullstill);
    if (miljo.aktGruppeSett)
        miljo.aktGruppeSett(nullptr, nullptr);
    admin.SettDigitaliseringsFil(nullptr);
    admin.SettGavloUttrekk(false);
    HentUttrekksregion().Tom();
    HentOppgaveregion().Tom();
    std::vector<LagPeker> slett;
    {
        auto laas = LaasDatafilBaser();
        std::vector<LagPeker> lag = admin.AlleLag();
        // The layers are taken last to first. A web layer skips StengAlleFiler and goes straight
        // to deletion; LT_FRAMGRUNN, LT_BAKGRUNN and LT_RUTENETT layers have their files closed
        // but stay.
        for (auto it = lag.rbegin(); it != lag.rend(); ++it) {
            const LagPeker& l = *it;
            if (l->ErWebLag()) {
                slett.push_back(l);
                continue;
            }
            l->StengAlleFiler(idx, 1);
            if (l->Type() != LT_FRAMGRUNN && l->Type() != LT_BAKGRUNN && l->Type() != LT_RUTENETT)
                slett.push_back(l);
        }
    }
    // Outside the base lock: deleting waits for the layer's drawing.
    for (const LagPeker& l : slett)
        admin.SlettLag(l.get());
    stengMerker(admin);
    stengKall(miljo.baserEndret);
}

void StengDatafil(CLagAdmin& admin, std::u16string_view fil, int16_t beholdIndeks)
{
    const int16_t idx = StengBeholdIndeks(beholdIndeks);
    const cDatafilMiljo miljo = HentDatafilMiljo();
    bool varAktuell = false;
    {
        auto laas = LaasDatafilBaser();
        const LagPeker lag = admin.FinnBaseForFil(fil);
        LC_FILADM* pFil = lag ? lag->Base().LC_FinnAapenFil(fil) : nullptr;
        if (!pFil)
            return;
        // The digitising file and the current group are both read before the close, while they can
        // still be matched with pFil.
        const LC_FILADM* digFor = admin.DigitaliseringsFil();
        varAktuell = miljo.aktGruppeFil && miljo.aktGruppeFil() == pFil;
        if (varAktuell)
            stengKall(miljo.aktGruppeNullstill);
        NullstillUttrekksregioner(*lag, pFil->Navn);
        lag->Base().LC_CloseDatafil(pFil, idx, 1);
        stengDigFil(admin, pFil, digFor);
    }
    if (varAktuell) {
        stengKall(miljo.aktGruppeSettForsteFil);
        OppdaterAktGruppe();
    }
    stengMerker(admin);
    stengKall(miljo.baserEndret);
}

bool StengDatafilILag(CLagAdmin& admin, std::u16string_view fil, std::u16string_view lagnavn, bool slettIndeks)
{
    const cDatafilMiljo miljo = HentDatafilMiljo();
    bool varAktuell = false;
    {
        auto laas = LaasDatafilBaser();
        // The layer is found by name and not by the file, so the same file open in another layer
        // stays open there.
        const LagPeker lag = admin.FinnLagMedVisningsnavn(lagnavn);
        // A web layer holds no data file of the user's: its answers go with
        // it, and closing one here would leave the layer a dangling file.
        if (!lag || !lag->BasePeker() || lag->ErWebLag())
            return false;
        LC_FILADM* pFil = lag->Base().LC_FinnAapenFil(fil);
        if (!pFil || pFil->Navn.empty())
            return false;
        NullstillUttrekksregioner(*lag, pFil->Navn);
        const LC_FILADM* digFor = admin.DigitaliseringsFil();
        varAktuell = miljo.aktGruppeFil && miljo.aktGruppeFil() == pFil;
        if (varAktuell)
            stengKall(miljo.aktGruppeNullstill);
        // slettIndeks has the opposite sense of beholdIndeks and does not go through
        // StengBeholdIndeks, so the set-up is not asked.
        lag->StengFil(pFil, slettIndeks ? LC_IDX_SLETT : LC_IDX_LAGRE, 1);
        stengDigFil(admin, pFil, digFor);
    }
    if (varAktuell) {
        stengKall(miljo.aktGruppeSettForsteFil);
        stengKall(miljo.aktGruppeLesInn);
    }
    stengMerker(admin);
    stengKall(miljo.baserEndret);
    return true;
}

bool StengValgte(CLagAdmin& admin, const std::vector<cStengValg>& valg, bool slettIndeks)
{
    bool endret = false;
    std::vector<LagPeker> slett;
    for (const cStengValg& v : valg) {
        if (!v.lag)
            continue;
        if (v.lag->BasePeker() && !v.lag->ErWebLag()) {
            for (const std::u16string& barn : v.valgte) {
                endret = true;
                // A ticked name may be the layer's command file, which is not closed as a data
                // file but dropped by setting an empty name.
                if (!v.lag->Komfil().empty() && barn == v.lag->Komfil())
                    v.lag->ByttKommandofil(u"");
                else
                    StengDatafilILag(admin, barn, v.lag->Navn(), slettIndeks);
            }
        }
        if (v.lagValgt && v.lag->Type() != LT_FRAMGRUNN && v.lag->Type() != LT_BAKGRUNN)
            slett.push_back(v.lag);
    }
    // Once the last data file is gone, layers that are not data layers go as well, except the
    // grid. One of them may already be in slett through its own tick; the loop below skips the
    // second entry.
    if (admin.AntallFiler() == 0)
        for (const LagPeker& l : admin.AlleLag())
            if (!l->ErDatalag() && l->Type() != LT_RUTENETT)
                slett.push_back(l);
    const cDatafilMiljo miljo = HentDatafilMiljo();
    std::vector<const cDatalag*> slettet;
    for (const LagPeker& l : slett) {
        if (std::find(slettet.begin(), slettet.end(), l.get()) != slettet.end())
            continue;
        slettet.push_back(l.get());
        // The current group goes with its layer.
        if (miljo.aktGruppeFil) {
            // The group's file is looked for among the layer's files before SlettLag, while the
            // layer still has them; a layer without a base has none.
            const std::vector<LC_FILADM*> filer = l->BasePeker() ? DatalagFiler(l->Base()) : std::vector<LC_FILADM*>{};
            if (LC_FILADM* f = miljo.aktGruppeFil(); f && std::find(filer.begin(), filer.end(), f) != filer.end())
                stengKall(miljo.aktGruppeNullstill);
        }
        admin.SlettLag(l.get());
    }
    // StengDatafilILag has already done this for each file it closed; it is repeated only when
    // layers went.
    if (!slett.empty()) {
        stengMerker(admin);
        stengKall(miljo.baserEndret);
    }
    // A layer that went (a web layer has no files to tick) takes its
    // picture with it: the map is drawn again.
    return endret || !slettet.empty();
}
