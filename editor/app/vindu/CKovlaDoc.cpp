/*
 * Opens, closes and lists the data files held in the bases of the layer administrator. Two locks
 * divide the work: LaasBaser guards the bases, while tilstandLaas_ guards tilstand_, a snapshot of
 * the file list, total area, mode and coordinate system. Opening or closing files works on the
 * bases and then calls OppdaterTilstand, which builds a new snapshot and swaps it in. Filer,
 * HentOmraade and AntallFiler read only the snapshot, so they need not wait while a file is being
 * opened.
 */
#include "CKovlaDoc.h"

#include <algorithm>
#include <filesystem>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTbGmlFil.h"
#include "GmlSkjemaValg.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cAktGruppe.h"

namespace {

// The size test must come first because the subtraction is unsigned: with a 3-character path and
// ".las" it would wrap, and substr would throw.
bool harEndelse(std::u16string_view sti, std::u16string_view endelse)
{
    return sti.size() >= endelse.size() && UT_SammenlignI(sti.substr(sti.size() - endelse.size()), endelse) == 0;
}

// Returns the list by value, so StengAlleFiler can close files while it walks the list.
std::vector<LC_FILADM*> filerI(CTirbo& base)
{
    return DatalagFiler(base);
}

} // namespace

CKovlaDoc::CKovlaDoc() : lagAdmin_(std::make_unique<CLagAdmin>())
{
    lagAdmin_->LagStandardlag();
    lagAdmin_->SettFellesKoordsys(-9999, 1);
    lagAdmin_->SettFellesKoordsysFlagg(false);
    // Registers its own administrator only when none is set; the destructor clears the
    // registration only if it is this one.
    if (!HentLagAdmin())
        SettLagAdmin(lagAdmin_.get());
}

CKovlaDoc::~CKovlaDoc()
{
    // The files must be closed while their layers still exist, so deleting the layers comes last.
    StengAlleFiler(true);
    if (HentLagAdmin() == lagAdmin_.get())
        SettLagAdmin(nullptr);
    lagAdmin_->SlettAlleLag();
}

CTirbo& CKovlaDoc::Forgrunn()
{
    return lagAdmin_->Framgrunn()->Base();
}

CTirbo& CKovlaDoc::Bakgrunn()
{
    return lagAdmin_->Bakgrunn()->Base();
}

std::vector<CTirbo*> CKovlaDoc::datalagBaser() const
{
    // Foreground first, then background, then the other data layers.
    std::vector<CTirbo*> baser{&lagAdmin_->Framgrunn()->Base(), &lagAdmin_->Bakgrunn()->Base()};
    // The search keeps a layer whose base is already in the list from adding it again, so callers
    // do not handle it twice.
    for (const LagPeker& l : lagAdmin_->AlleLag())
        if (l->ErDatalag() && std::find(baser.begin(), baser.end(), l->BasePeker()) == baser.end())
            baser.push_back(l->BasePeker());
    return baser;
}

void CKovlaDoc::SettTransformasjon(CTirboTransformasjon* trans, bool transformerer)
{
    auto lock = LaasBaser();
    // A null transformation turns the flag off, whatever the caller asked for.
    transformerer_ = trans && transformerer;
    trans_ = trans;
    lagAdmin_->SettTransformasjon(trans);
    for (CTirbo* base : datalagBaser()) {
        base->LC_SetTransformasjon(trans);
        // Only an empty base has its common system reset; one with open files keeps the system
        // those files were opened in.
        if (base->LC_AntallFiler() == 0)
            base->LC_SetFellesKoordsys(transformerer_, LC_INGEN_KOORDSYS, 0);
    }
}

void CKovlaDoc::SettObjDef(CZozoObjDef* objDef)
{
    auto lock = LaasBaser();
    lagAdmin_->SettObjDef(objDef);
    for (CTirbo* base : datalagBaser())
        base->LC_SetObjDef(objDef);
}

void CKovlaDoc::SettNyIdentitet(bool paa)
{
    auto lock = LaasBaser();
    Forgrunn().LC_SetNyIdentitet(paa);
}

// The lock lasts as long as the returned object, so callers must keep it in a named variable. It
// must allow the same thread to take it again: AapneDatafilILag holds it while calling
// OppdaterTilstand.
cBaseLaas CKovlaDoc::LaasBaser() const
{
    return cBaseLaas(laas_);
}

// Builds the snapshot aside under the base lock and takes the state lock just for the swap. When
// both are held, the base lock is taken first; keep that order, or two threads could block each
// other.
void CKovlaDoc::OppdaterTilstand()
{
    Tilstand ny;
    {
        auto lock = LaasBaser();
        CTirbo* bakgrunn = &Bakgrunn();
        for (CTirbo* base : datalagBaser()) {
            for (LC_FILADM* f : filerI(*base)) {
                ny.filer.push_back({f->Navn, base == bakgrunn, base->LC_FiLastGr(f) + 1});
                double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
                base->LC_GetFiOmr(f, &a0, &n0, &a1, &n1);
                // Written as a negation so that NaN limits are rejected along with inverted ones.
                // Such a file is still listed but adds nothing to the area.
                if (!(a0 <= a1 && n0 <= n1))
                    continue;
                double* o = ny.omraade;
                if (!ny.harOmraade) {
                    o[0] = a0, o[1] = n0, o[2] = a1, o[3] = n1;
                    ny.harOmraade = true;
                } else {
                    // The order is min, min, max, max: (0, 0, 10, 10) joined with (5, -5, 20, 8)
                    // gives (0, -5, 20, 10).
                    o[0] = std::min(o[0], a0), o[1] = std::min(o[1], n0);
                    o[2] = std::max(o[2], a1), o[3] = std::max(o[3], n1);
                }
            }
        }
        ny.gavloModus = Forgrunn().LC_GetGavloModus();
        ny.koordsys = lagAdmin_->HentKoordsys();
    }
    std::lock_guard lock(tilstandLaas_);
    tilstand_ = std::move(ny);
}

// Hands out a copy, so a caller can use several fields from the same moment after the lock is
// released.
CKovlaDoc::Tilstand CKovlaDoc::les() const
{
    std::lock_guard lock(tilstandLaas_);
    return tilstand_;
}

bool CKovlaDoc::AapneDatafil(std::u16string_view sti, bool bakgrunn, bool nyIndeks)
{
    return AapneDatafilILag(sti, bakgrunn ? *lagAdmin_->Bakgrunn() : *lagAdmin_->Framgrunn(), nyIndeks);
}

// Returns true both for a newly opened file and for one that was already open, and false when the
// file is missing or cannot be read in.
bool CKovlaDoc::AapneDatafilILag(std::u16string_view sti, cDatalag& lag, bool nyIndeks)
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
    // Made absolute so that the name no longer depends on the working directory.
    const std::u16string navn = UT_FraPath(std::filesystem::absolute(fil, ec));
    auto lock = LaasBaser();
    CTirbo& base = lag.Base();
    // A base that already has files keeps its system. The background looks to the foreground; the
    // foreground and the extra data layers look to the background.
    if (transformerer_ && base.LC_AntallFiler() == 0) {
        // An empty base takes the working system of the other one, or that
        // of its first file.
        CTirbo& annen = &base == &Bakgrunn() ? Forgrunn() : Bakgrunn();
        const bool harAnnen = annen.LC_AntallFiler() > 0;
        const LC_BASEBLOKK* b = annen.LC_GetBase();
        base.LC_SetFellesKoordsys(true, harAnnen ? b->sFellesKoordsys : LC_INGEN_KOORDSYS,
                                  harAnnen ? b->ulFellesGeokoord : 0);
    }
    const int16_t idx = nyIndeks ? LC_IDX_BYGG : LC_IDX_GJENBRUK;
    LC_FILADM* pFil = nullptr;
    int16_t status = 0;
    int16_t ok = 0;
    // The ending picks the reader: "kart.laz" goes to LC_OpenLas, "kart.sos" and plain "kart" to
    // LC_OpenSos, and "kart.shp" falls through to LC_OpenOgr.
    if (harEndelse(navn, u".las") || harEndelse(navn, u".laz"))
        ok = base.LC_OpenLas(navn, idx, 1, &pFil, &status, 0);
    else if (harEndelse(navn, u".gml") || harEndelse(navn, u".xml")) {
        // Through the file base's own GML reader, so that changes are written
        // back as GML when the file is closed.
        // With schema support only when the document's schemas are at hand:
        // nothing is fetched, and a save keeps what the schema asks for.
        CTbSkjemaHandler skjema(&base);
        const GmlValg valg = GmlValgForDokument(navn, skjema);
        CTbGmlFil driver(&skjema, &valg);
        ok = base.LC_OpenGml(&driver, navn, idx, 1, &pFil, &status);
    } else if (harEndelse(navn, u".sos") || fil.extension().empty())
        ok = base.LC_OpenSos(navn, idx, 1, &pFil, &status);
    else
        ok = base.LC_OpenOgr(navn, idx, 1, &pFil, &status);
    // An already open file counts as success, but returns before the current group and the
    // snapshot are touched.
    if (!ok && status == LC_APNE_APEN)
        return true;
    if (!ok) {
        HL_SkrivLoggLinje(UT_Fmt(u"Kan ikke åpne %s (status %hd).", navn, status));
        return false;
    }
    HL_SkrivLoggLinje(UT_Fmt(u"Åpnet %s", navn));
    OppdaterTilstand();
    // The new file becomes the current file, its last group current.
    AktGruppe().Sett(pFil, &base);
    AktGruppe().LesInn();
    AktGruppe().Oppdater();
    AktGruppe().VisInfo(false);
    return true;
}

bool CKovlaDoc::StengDatafil(std::u16string_view sti, bool beholdIndeks)
{
    auto lock = LaasBaser();
    for (CTirbo* base : datalagBaser()) {
        for (LC_FILADM* f : filerI(*base)) {
            std::error_code ec;
            // The cheap name comparison comes first. The equivalence test then catches other
            // spellings of the same file, such as a relative path; with ec, a path that does not
            // exist gives false instead of an exception.
            if (f->Navn == sti || std::filesystem::equivalent(UT_TilPath(f->Navn), UT_TilPath(sti), ec)) {
                // Must be asked before the close, while f still stands for an open file.
                const bool aktuell = AktGruppe().HentFil() == f;
                base->LC_CloseDatafil(f, beholdIndeks ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
                OppdaterTilstand();
                if (aktuell) {
                    // On to the first remaining file and its last group.
                    AktGruppe().SettForsteFil();
                    AktGruppe().LesInn();
                }
                return true;
            }
        }
    }
    return false;
}

void CKovlaDoc::StengAlleFiler(bool beholdIndeks)
{
    {
        auto lock = LaasBaser();
        for (CTirbo* base : datalagBaser())
            for (LC_FILADM* f : filerI(*base))
                base->LC_CloseDatafil(f, beholdIndeks ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
        // Cleared under the same lock as the closing, so that the current group does not keep
        // pointing to a closed file.
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    OppdaterTilstand();
}

std::vector<cApenFil> CKovlaDoc::Filer() const
{
    return les().filer;
}

// Returns false and leaves the four outputs untouched when no open file has a usable area.
bool CKovlaDoc::HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const
{
    const Tilstand t = les();
    if (!t.harOmraade)
        return false;
    minA = t.omraade[0], minN = t.omraade[1], maxA = t.omraade[2], maxN = t.omraade[3];
    return true;
}

// With no open files it returns true without asking. A no leaves every file open; with spor false
// the files are closed without a question.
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
    StengAlleFilerVentemarkor(true);
    return true;
}

void CKovlaDoc::StengAlleFilerVentemarkor(bool beholdIndeks)
{
    // Posted: the closing may run on the worker while the UI thread waits
    // for it; the view takes the two in order.
    cKovlaUi& ui = HentKovlaUi();
    // Fetched once, so that both messages go to the same window.
    const VinduId kart = HentKartvinduHandle();
    ui.PostMelding(kart, kmsg::WM_USER + 10, 32514, 0);
    StengAlleFiler(beholdIndeks);
    ui.PostMelding(kart, kmsg::WM_USER + 10, 0, 0);
}

bool CKovlaDoc::KnyttParamDoc()
{
    param_ = HentParamDoc();
    return true;
}

// Counts from the snapshot, so a file being opened is included only after OppdaterTilstand has
// run.
int32_t CKovlaDoc::AntallFiler() const
{
    std::lock_guard lock(tilstandLaas_);
    return static_cast<int32_t>(tilstand_.filer.size());
}

bool CKovlaDoc::HarAktuellGruppe() const { return AktGruppe().ErGyldig(); }

int32_t CKovlaDoc::AktuellPunkt() const
{
    int32_t pnr = 0;
    // Gives 0 when there is no current point number.
    return AktGruppe().HentPunktNr(&pnr) ? pnr : 0;
}

bool CKovlaDoc::AktuellGruppeErMed() const { return AktGruppe().ErMed(); }

// Gives the mode as of the last OppdaterTilstand, not a live reading from the base.
int16_t CKovlaDoc::ForgrunnGavloModus() const
{
    std::lock_guard lock(tilstandLaas_);
    return tilstand_.gavloModus;
}

int16_t CKovlaDoc::Koordsys() const
{
    std::lock_guard lock(tilstandLaas_);
    return tilstand_.koordsys;
}

bool CKovlaDoc::UtfilErAapen() const { return false; }
bool CKovlaDoc::HarKommandofil() const { return false; }
