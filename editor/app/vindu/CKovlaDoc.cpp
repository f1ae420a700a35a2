#include "CKovlaDoc.h"

#include <algorithm>
#include <filesystem>

#include "AppVerktoy.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

bool harEndelse(std::u16string_view sti, std::u16string_view endelse)
{
    return sti.size() >= endelse.size() && UT_SammenlignI(sti.substr(sti.size() - endelse.size()), endelse) == 0;
}

std::vector<LC_FILADM*> filerI(CTirbo& base)
{
    std::vector<LC_FILADM*> filer;
    LC_FILADM* f = nullptr;
    base.LC_InitNextFil(&f);
    while (base.LC_NextFil(&f, false))
        filer.push_back(f);
    return filer;
}

} // namespace

CKovlaDoc::CKovlaDoc() : forgrunn_(LagNyBase()), bakgrunn_(LagNyBase()) {}

CKovlaDoc::~CKovlaDoc()
{
    StengAlleFiler(true);
}

std::unique_lock<std::recursive_mutex> CKovlaDoc::LaasBaser() const
{
    return std::unique_lock(laas_);
}

bool CKovlaDoc::AapneDatafil(std::u16string_view sti, bool bakgrunn, bool nyIndeks)
{
    std::error_code ec;
    const std::filesystem::path fil = UT_TilPath(sti);
    if (!std::filesystem::is_regular_file(fil, ec)) {
        // Opening would make a new, empty file: never from a mistyped name.
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                      UT_Fmt(u"Finner ikke datafilen \"%s\".", sti), plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        return false;
    }
    const std::u16string navn = UT_FraPath(std::filesystem::absolute(fil, ec));
    auto lock = LaasBaser();
    CTirbo& base = bakgrunn ? *bakgrunn_ : *forgrunn_;
    const int16_t idx = nyIndeks ? LC_IDX_BYGG : LC_IDX_GJENBRUK;
    LC_FILADM* pFil = nullptr;
    int16_t status = 0;
    int16_t ok = 0;
    if (harEndelse(navn, u".las") || harEndelse(navn, u".laz"))
        ok = base.LC_OpenLas(navn, idx, 1, &pFil, &status, 0);
    else if (harEndelse(navn, u".gml") || harEndelse(navn, u".xml")) {
        // Through the file base's own GML reader, so that changes are written
        // back as GML when the file is closed.
        // Schemas are not fetched until the settings carry the GML options.
        GmlValg valg = HentGmlValgTabell();
        valg.DoSchema = false;
        CTbSkjemaHandler skjema(&base);
        CTbGmlFil driver(&skjema, &valg);
        ok = base.LC_OpenGml(&driver, navn, idx, 1, &pFil, &status);
    } else if (harEndelse(navn, u".sos") || fil.extension().empty())
        ok = base.LC_OpenSos(navn, idx, 1, &pFil, &status);
    else
        ok = base.LC_OpenOgr(navn, idx, 1, &pFil, &status);
    if (!ok && status == LC_APNE_APEN)
        return true;
    if (!ok) {
        HL_SkrivLoggLinje(UT_Fmt(u"Kan ikke åpne %s (status %hd).", navn, status));
        return false;
    }
    HL_SkrivLoggLinje(UT_Fmt(u"Åpnet %s", navn));
    return true;
}

bool CKovlaDoc::StengDatafil(std::u16string_view sti, bool beholdIndeks)
{
    auto lock = LaasBaser();
    for (CTirbo* base : {forgrunn_.get(), bakgrunn_.get()}) {
        for (LC_FILADM* f : filerI(*base)) {
            std::error_code ec;
            if (f->Navn == sti || std::filesystem::equivalent(UT_TilPath(f->Navn), UT_TilPath(sti), ec)) {
                base->LC_CloseDatafil(f, beholdIndeks ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
                return true;
            }
        }
    }
    return false;
}

void CKovlaDoc::StengAlleFiler(bool beholdIndeks)
{
    auto lock = LaasBaser();
    for (CTirbo* base : {forgrunn_.get(), bakgrunn_.get()})
        for (LC_FILADM* f : filerI(*base))
            base->LC_CloseDatafil(f, beholdIndeks ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
}

std::vector<std::pair<std::u16string, bool>> CKovlaDoc::Filer() const
{
    auto lock = LaasBaser();
    std::vector<std::pair<std::u16string, bool>> ut;
    for (LC_FILADM* f : filerI(*forgrunn_))
        ut.emplace_back(f->Navn, false);
    for (LC_FILADM* f : filerI(*bakgrunn_))
        ut.emplace_back(f->Navn, true);
    return ut;
}

bool CKovlaDoc::HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const
{
    auto lock = LaasBaser();
    bool funnet = false;
    for (CTirbo* base : {forgrunn_.get(), bakgrunn_.get()}) {
        for (LC_FILADM* f : filerI(*base)) {
            double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
            base->LC_GetFiOmr(f, &a0, &n0, &a1, &n1);
            if (!(a0 <= a1 && n0 <= n1))
                continue;
            if (!funnet) {
                minA = a0, minN = n0, maxA = a1, maxN = n1;
                funnet = true;
            } else {
                minA = std::min(minA, a0), minN = std::min(minN, n0);
                maxA = std::max(maxA, a1), maxN = std::max(maxN, n1);
            }
        }
    }
    return funnet;
}

bool CKovlaDoc::BekreftAvslutning(bool spor)
{
    if (AntallFiler() <= 0)
        return true;
    if (spor) {
        const auto svar = plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra",
                                        u"Avslutte ZOZO-Skimra ? ", plat::NotifyButtons::YesNo,
                                        plat::NotifyAnswer::Yes});
        if (svar != plat::NotifyAnswer::Yes)
            return false;
    }
    StengAlleFiler(true);
    return true;
}

int32_t CKovlaDoc::AntallFiler() const
{
    auto lock = LaasBaser();
    return forgrunn_->LC_AntallFiler() + bakgrunn_->LC_AntallFiler();
}

bool CKovlaDoc::HarAktuellGruppe() const { return false; }
int32_t CKovlaDoc::AktuellPunkt() const { return 0; }
bool CKovlaDoc::AktuellGruppeErMed() const { return false; }

int16_t CKovlaDoc::ForgrunnGavloModus() const
{
    auto lock = LaasBaser();
    return forgrunn_->LC_GetGavloModus();
}

bool CKovlaDoc::UtfilErAapen() const { return false; }
bool CKovlaDoc::HarKommandofil() const { return false; }
