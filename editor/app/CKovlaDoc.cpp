/*
 * Runs the open, close and coordinate-system work on the file bases behind the document's layers,
 * and answers the menus' questions about them. The constructor makes the layers and hands the open
 * and close code a set of hooks, through which that code comes back for the base lock, a base's
 * coordinate system and a new snapshot. Work on the bases goes on under the recursive base lock;
 * OppdaterTilstand then copies names, extent and modes into a snapshot with its own short mutex.
 * Readers such as Filer, HentOmraade and AntallFiler use that copy, so it must be renewed after
 * each change of the bases.
 */
#include "CKovlaDoc.h"
#include "cTegneregler.h"

#include <algorithm>
#include <filesystem>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "StengDatafiler.h"
#include "HL_Logg.h"
#include "Innstillinger.h"
#include "KovlaKommandoer.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "Tegnevisning.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cAktGruppe.h"

namespace {

// Short name for the data layer's file list, so that the loops over files below read alike.
std::vector<LC_FILADM*> filerI(CTirbo& base)
{
    return DatalagFiler(base);
}

} // namespace

// LagStandardlag must come first: Forgrunn and Bakgrunn use the layers it makes without testing
// for null. The layer administration and the hooks are registered for the program when no other
// administration is; a further document made meanwhile leaves the first one's registration alone.
CKovlaDoc::CKovlaDoc() : lagAdmin_(std::make_unique<CLagAdmin>())
{
    lagAdmin_->LagStandardlag();
    lagAdmin_->SettFellesKoordsys(-9999, 1);
    lagAdmin_->SettFellesKoordsysFlagg(false);
    KobleTegnevisning(*lagAdmin_);
    if (!HentLagAdmin()) {
        SettLagAdmin(lagAdmin_.get());
        // The open and close roads work under this document's base lock.
        cDatafilMiljo miljo;
        miljo.laasBaser = [this] {
            // Wraps the lock as a shared_ptr<void>, so that the open and close code can hold it
            // without knowing its type. The base lock is let go when the last copy of the pointer
            // goes, and that must happen on the thread that took it, since a recursive mutex is
            // unlocked by its owner.
            struct Holder {
                explicit Holder(const CKovlaDoc& d) : laas(d.LaasBaser()) {}
                cBaseLaas laas;
            };
            return std::shared_ptr<void>(std::make_shared<Holder>(*this));
        };
        // This hook and the next capture the document itself, so they must not outlive it; the
        // destructor takes them out again.
        miljo.forberedBase = [this](CTirbo& base) { forberedBase(base); };
        miljo.baserEndret = [this] { OppdaterTilstand(); };
        // An opened file's last group becomes current; closing its file
        // moves the current group on or clears it.
        miljo.aktGruppeSett = [](LC_FILADM* fil, CTirbo* base) { AktGruppe().Sett(fil, base); };
        miljo.aktGruppeLesInn = [] { AktGruppe().LesInn(); };
        miljo.aktGruppeOppdater = [] { AktGruppe().Oppdater(); };
        miljo.aktGruppeVisInfo = [] { AktGruppe().VisInfo(true); };
        miljo.aktGruppeNullstill = [] { AktGruppe().Nullstill(); };
        miljo.aktGruppeSettForsteFil = [] { AktGruppe().SettForsteFil(); };
        miljo.aktGruppeFil = [] { return AktGruppe().HentFil(); };
        SettDatafilMiljo(std::move(miljo));
    }
}

// The order matters: the files are closed while the hooks and the layers still exist, then the
// registration is withdrawn, and the layers go last. The indexes are kept.
CKovlaDoc::~CKovlaDoc()
{
    StengAlleFiler(true);
    // The same object test as a counterpart to the constructor: a document that did not register
    // itself must not clear another's administration and hooks.
    if (HentLagAdmin() == lagAdmin_.get()) {
        SettLagAdmin(nullptr);
        SettDatafilMiljo({});
    }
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

// The order is relied on: the snapshot lists files in it, and SettArbeidskoordsys lets the first
// base with files decide. The search keeps a base already in the list from being added again,
// which would list its files twice.
std::vector<CTirbo*> CKovlaDoc::datalagBaser() const
{
    // Foreground first, then background, then the other data layers.
    std::vector<CTirbo*> baser{&lagAdmin_->Framgrunn()->Base(), &lagAdmin_->Bakgrunn()->Base()};
    for (const LagPeker& l : lagAdmin_->AlleLag())
        if (l->ErDatalag() && std::find(baser.begin(), baser.end(), l->BasePeker()) == baser.end())
            baser.push_back(l->BasePeker());
    return baser;
}

void CKovlaDoc::SettTransformasjon(CTirboTransformasjon* trans, bool transformerer)
{
    auto lock = LaasBaser();
    // With a null service the flag is forced off, so transformerer_ being true implies that trans_
    // is set.
    transformerer_ = trans && transformerer;
    trans_ = trans;
    lagAdmin_->SettTransformasjon(trans);
    for (CTirbo* base : datalagBaser()) {
        base->LC_SetTransformasjon(trans);
        // A base with open files keeps the system they are held in; an empty one is reset to none,
        // to be given its system by forberedBase when a file is opened.
        if (base->LC_AntallFiler() == 0)
            base->LC_SetFellesKoordsys(transformerer_, LC_INGEN_KOORDSYS, 0);
    }
}

// Turning on saves the system the bases had, and turning off restores it. The flag is read into
// hadde before it is changed, because both ways depend on whether the working system was on
// already.
void CKovlaDoc::SettArbeidskoordsys(bool bruk, int16_t kode)
{
    auto lock = LaasBaser();
    const bool hadde = lagAdmin_->BrukerFellesKoordsys();
    const std::vector<CTirbo*> baser = datalagBaser();
    if (bruk) {
        // The system the files were opened in, for the way back.
        if (!hadde) {
            // Saved just on the step from off to on. A change from one working system to another
            // while it is on must keep the first value, or the way back would lead to a working
            // system.
            utenArbeidskoordsys_.reset();
            // The first base that has a file and a common system wins. With an empty foreground, a
            // background in system 22 and a further layer in 23, the pair saved is that of 22.
            for (CTirbo* base : baser)
                if (const LC_BASEBLOKK* b = base->LC_GetBase();
                    !utenArbeidskoordsys_ && b->pForsteFil && b->sFellesKoordsys != LC_INGEN_KOORDSYS)
                    utenArbeidskoordsys_ = std::pair(b->sFellesKoordsys, b->ulFellesGeokoord);
        }
        lagAdmin_->SettFellesKoordsysFlagg(true);
        lagAdmin_->SettFellesKoordsys(kode, 1);
        return;
    }
    if (!hadde)
        return;
    // Leaving the working system: every base back in the system the files
    // were opened in, else that of the first file (the foreground's first).
    std::pair<int16_t, uint32_t> sys{LC_INGEN_KOORDSYS, 0};
    if (utenArbeidskoordsys_) {
        sys = *utenArbeidskoordsys_;
    } else {
        // Nothing was saved, for instance because no file was open when the working system came
        // on. The first file found supplies the system then, and sys stays at none if there is no
        // file.
        for (CTirbo* base : baser)
            if (const LC_FILADM* f = base->LC_GetBase()->pForsteFil; f && sys.first == LC_INGEN_KOORDSYS)
                sys = {f->TransPar.Koordsys, static_cast<uint32_t>(f->TransPar.Geokoord)};
    }
    utenArbeidskoordsys_.reset();
    lagAdmin_->SettFellesKoordsysFlagg(false);
    lagAdmin_->SettFellesKoordsys(LC_INGEN_KOORDSYS, 1);
    // Bases with files get the system found above; empty ones get none, so that forberedBase can
    // choose anew at their next opening.
    for (CTirbo* base : baser)
        base->LC_SetFellesKoordsys(transformerer_, base->LC_AntallFiler() > 0 ? sys.first : LC_INGEN_KOORDSYS,
                                   base->LC_AntallFiler() > 0 ? sys.second : 0);
}

// The administration and the bases hold the pointer separately, so both must be given the new
// catalogue. The call waits for the base lock; the catalogue stays owned by the caller.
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

// The mutex is recursive, so a method that takes the lock may be called by a thread that already
// holds it, as when OppdaterTilstand is called from within an opening. Another thread waits here.
cBaseLaas CKovlaDoc::LaasBaser() const
{
    return cBaseLaas(laas_);
}

// Builds the new snapshot in a local under the base lock and swaps it in after that lock is
// released. The snapshot mutex is thus held for a move alone, and a reader does not wait for the
// walk through the files.
void CKovlaDoc::OppdaterTilstand()
{
    Tilstand ny;
    {
        auto lock = LaasBaser();
        CTirbo* bakgrunn = &Bakgrunn();
        CTirbo* forgrunn = &Forgrunn();
        for (CTirbo* base : datalagBaser()) {
            for (LC_FILADM* f : filerI(*base)) {
                // The group count is the last group's number plus one: 41 as the last gives 42. A
                // file in a further data layer has both the background and the foreground flag
                // false.
                ny.filer.push_back({f->Navn, base == bakgrunn, base->LC_FiLastGr(f) + 1, base == forgrunn,
                                    f->ulFilType == LC_FILTYPE_GML});
                double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
                base->LC_GetFiOmr(f, &a0, &n0, &a1, &n1);
                // A file whose minimum exceeds its maximum has no usable extent and is left out of
                // the union, though it stays in the file list. The test is written so that NaN
                // fails it too.
                if (!(a0 <= a1 && n0 <= n1))
                    continue;
                // Order: min A, min N, max A, max N. The first usable extent is copied, since a
                // union with the initial zeros would pull in the origin; later ones widen it.
                // (2,3)-(10,10) and (5,1)-(20,8) give (2,1)-(20,10).
                double* o = ny.omraade;
                if (!ny.harOmraade) {
                    o[0] = a0, o[1] = n0, o[2] = a1, o[3] = n1;
                    ny.harOmraade = true;
                } else {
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

// Returns a copy, so the caller can go through it without a lock while a new snapshot is put in
// place.
CKovlaDoc::Tilstand CKovlaDoc::les() const
{
    std::lock_guard lock(tilstandLaas_);
    return tilstand_;
}

bool CKovlaDoc::AapneDatafil(std::u16string_view sti, bool bakgrunn, bool nyIndeks)
{
    return AapneDatafilILag(sti, bakgrunn ? *lagAdmin_->Bakgrunn() : *lagAdmin_->Framgrunn(), nyIndeks);
}

bool CKovlaDoc::AapneDatafilILag(std::u16string_view sti, cDatalag& lag, bool nyIndeks)
{
    // The opening needs the layer's shared pointer, not a reference, so the layer is looked up by
    // its base. A layer the administration does not know gives false.
    LagPeker peker = lagAdmin_->FinnLagForBase(lag.BasePeker());
    if (!peker || !OpenDatafil(sti, peker, nyIndeks, true))
        return false;
    // The new current group brought up to date and read out.
    OppdaterAktGruppe();
    return true;
}

void CKovlaDoc::SettGjenaapningKoordsys(std::optional<std::pair<int16_t, uint32_t>> koordsys)
{
    auto lock = LaasBaser();
    gjenaapningKoordsys_ = koordsys;
}

// Chooses the common system before a file enters an empty base. The first that applies wins: the
// system set for reopening, the working system, then that of the other base. A base with files is
// left alone, as they are already held in its system.
void CKovlaDoc::forberedBase(CTirbo& base)
{
    if (!transformerer_ || base.LC_AntallFiler() != 0)
        return;
    if (gjenaapningKoordsys_) {
        base.LC_SetFellesKoordsys(true, gjenaapningKoordsys_->first, gjenaapningKoordsys_->second);
        return;
    }
    // With the working system on, an empty base holds its files in it, as
    // the indexing threads do: not in the first file's.
    if (lagAdmin_->BrukerFellesKoordsys()) {
        base.LC_SetFellesKoordsys(true, lagAdmin_->HentKoordsys(), static_cast<uint32_t>(lagAdmin_->HentGeokoord()));
        return;
    }
    // An empty base takes the working system of the other one, or that of
    // its first file.
    CTirbo& annen = &base == &Bakgrunn() ? Forgrunn() : Bakgrunn();
    // With the foreground's files in 22 and an empty background, the background is given 22 as
    // well. If both are empty, none is set and the first file decides.
    const bool harAnnen = annen.LC_AntallFiler() > 0;
    const LC_BASEBLOKK* b = annen.LC_GetBase();
    base.LC_SetFellesKoordsys(true, harAnnen ? b->sFellesKoordsys : LC_INGEN_KOORDSYS,
                              harAnnen ? b->ulFellesGeokoord : 0);
}

bool CKovlaDoc::StengDatafil(std::u16string_view sti, bool beholdIndeks)
{
    // The name is copied out under the lock, because the file's record cannot be counted on once
    // the closing starts. The closing is called after the lock is released.
    std::u16string navn;
    {
        auto lock = LaasBaser();
        for (CTirbo* base : datalagBaser()) {
            for (LC_FILADM* f : filerI(*base)) {
                std::error_code ec;
                // Equal text is tried first and also finds a file that is gone from the disk.
                // Otherwise two spellings of one path match through the file system; with the
                // error code given, a failed look-up reports through ec instead of throwing.
                if (f->Navn == sti || std::filesystem::equivalent(UT_TilPath(f->Navn), UT_TilPath(sti), ec))
                    navn = f->Navn;
            }
        }
    }
    if (navn.empty())
        return false;
    ::StengDatafil(*lagAdmin_, navn, beholdIndeks ? 1 : 0);
    OppdaterTilstand();
    return true;
}

void CKovlaDoc::StengAlleFiler(bool beholdIndeks)
{
    ::StengAlleFiler(*lagAdmin_, beholdIndeks ? 1 : 0);
    OppdaterTilstand();
}

std::vector<cApenFil> CKovlaDoc::Filer() const
{
    return les().filer;
}

std::vector<std::u16string> CKovlaDoc::ForgrunnFilnavn() const
{
    std::vector<std::u16string> navn;
    // The loop runs over a private copy of the snapshot, which lives until the loop ends, so its
    // names can be moved out without touching the shared one.
    for (cApenFil& f : les().filer)
        if (f.forgrunn)
            navn.push_back(std::move(f.navn));
    return navn;
}

bool CKovlaDoc::ErAapenIForgrunn(std::u16string_view sti) const
{
    for (const std::u16string& navn : ForgrunnFilnavn())
        if (CTirbo::LC_ErAapentFilnavn(sti, navn))
            return true;
    return false;
}

// The four outputs are left untouched when the answer is false, which is also the case when files
// are open but none has a usable extent.
bool CKovlaDoc::HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const
{
    const Tilstand t = les();
    if (!t.harOmraade)
        return false;
    minA = t.omraade[0], minN = t.omraade[1], maxA = t.omraade[2], maxN = t.omraade[3];
    return true;
}

// Decides by the snapshot's file count, so it does not wait for the base lock. Any answer but Yes
// leaves the files open; a true answer means that the close has been run, with the indexes kept.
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
    // Fetched once, so that the start and the end message go to the same window.
    const VinduId kart = HentKartvinduHandle();
    ui.PostMelding(kart, kmsg::WM_USER + 10, 32514, 0);
    StengAlleFiler(beholdIndeks);
    ui.PostMelding(kart, kmsg::WM_USER + 10, 0, 0);
}

namespace {
// The list is the gate for UtforDokumentKommando: an id must stand here to be run by it. The rows
// follow the menus and not the ids, so a look-up has to go through them one by one.
constexpr cDokumentKommando kDokumentKommandoer[] = {
    {33077, u"Fil/Filliste/Åpne"},
    {32773, u"Fil/ÅpneDatafiler"},
    {32774, u"Fil/Datafil"},
    {33545, u"Fil/WMS"},
    {33601, u"Fil/WFS"},
    {32782, u"Fil/Utelat"},
    {32789, u"Fil/LogfilAktuell"},
    {33366, u"Fil/LogfilHele"},
    {33180, u"MRed/LikGeometri"},
    {32939, u"KP/Kons"},
    {32940, u"KP/Småpolygon"},
    {33388, u"KP/BuetangentSjekk"},
    {33417, u"KP/Nettverk"},
    {33634, u"KP/NodeSjekk"},
    {32952, u"Flate/1Feil"},
    {32953, u"Flate/2Feil"},
    {32954, u"Flate/3Feil"},
    {32955, u"Flate/4Feil"},
    {33149, u"Flate/5Feil"},
    {33359, u"Flate/6Feil"},
    {33619, u"Flate/7Feil"},
    {33165, u"Flate/Feilvisning"},
    {33402, u"Kontroll/Tverrprofil"},
    {32812, u"Red/Hode"},
    {32813, u"Red/Ginfo"},
    {32815, u"Red/Punkt"},
    {32866, u"Utvalg/Polygon"},
    {32861, u"Utvalg/Egenskap"},
    {33170, u"Utvalg/EgenskapPinfo"},
    {33215, u"Utvalg/UtvFraDeffil"},
    {32862, u"Utvalg/Fil"},
    {32864, u"Utvalg/Snr"},
    {33524, u"Utvalg/LokalId"},
    {33368, u"Utvalg/Aktuell/Inn"},
    {33370, u"Utvalg/Aktuell/Ut"},
    {33087, u"Utvalg/Kombinert"},
    {32873, u"Utvalg/FeilKort"},
    {32860, u"Utvalg/Motsatt"},
    {33177, u"Utvalg/LagArbeidsliste"},
    {33621, u"Utvalg/FraArbeidsliste"},
    {32859, u"Utvalg/Nullstill"},
    {32856, u"Utvalg/Oppsett"},
    {32869, u"Utvalg/Øy"},
    {32872, u"Utvalg/FeilUlovlig"},
    {32874, u"Utvalg/FeilEgenskap"},
    {32871, u"Utvalg/FeilKoord"},
    {32870, u"Utvalg/FeilUtenfor"},
    {32865, u"Utvalg/Velg"},
    {33450, u"Utvalg/FeilHoyde"},
    {32829, u"Vis/Areal"},
    {33181, u"Vis/ArealMus"},
    {32818, u"Vis/ByttFil"},
    {32830, u"Vis/Distanse"},
    {33198, u"Vis/Farge"},
    {32826, u"Vis/Forrige"},
    {12207, u"Vis/ForrigeGr"},
    {32824, u"Vis/FørsteGr"},
    {33179, u"Vis/Arbeidsliste"},
    {32819, u"Vis/Gruppe"},
    {32831, u"Vis/HøydeProfil"},
    {32832, u"Vis/HøydeSnitt"},
    {33175, u"Vis/HøydeSide"},
    {33202, u""},
    {32822, u""},
    {32820, u"Vis/Jump"},
    {32833, u"Vis/KoordMus"},
    {32834, u"Vis/Lengde"},
    {33500, u"Vis/Radius"},
    {32821, u"Vis/Tilknyttet"},
    {33095, u"Vis/Minste"},
    {32825, u"Vis/Neste"},
    {12208, u"Vis/NesteGr"},
    {32816, u"Vis/Oppsett"},
    {33096, u"Vis/Siste"},
    {32827, u"Vis/SisteGr"},
    {32823, u"Vis/Vis"},
    {33419, u"Vis/Tegnforklaring"},
    {33445, u"Vis/StreetView"},
    {33630, u"Vis/Vegbilder"},
};
} // namespace

std::span<const cDokumentKommando> CKovlaDoc::Kommandoer()
{
    return kDokumentKommandoer;
}

// True means that the command was handed to the dispatcher, not that it succeeded or was
// available. 32866 is passed on, while 12209 is not in the table and gives false.
bool CKovlaDoc::UtforDokumentKommando(uint32_t id)
{
    const auto& k = kDokumentKommandoer;
    if (std::none_of(std::begin(k), std::end(k), [id](const cDokumentKommando& d) { return d.id == id; }))
        return false;
    KjorKommando(id);
    return true;
}

bool CKovlaDoc::KnyttParamDoc()
{
    // The record is borrowed, not owned, and must outlive its use through ParamDoc.
    param_ = HentParamDoc();
    return true;
}

int32_t CKovlaDoc::AntallFiler() const
{
    // Counts under the snapshot mutex directly, which spares the copy of all the names that Filer
    // makes.
    std::lock_guard lock(tilstandLaas_);
    return static_cast<int32_t>(tilstand_.filer.size());
}

bool CKovlaDoc::HarAktuellGruppe() const { return AktGruppe().ErGyldig(); }

int32_t CKovlaDoc::AktuellPunkt() const
{
    int32_t pnr = 0;
    // 0 stands for no current point.
    return AktGruppe().HentPunktNr(&pnr) ? pnr : 0;
}

// The waiting counterpart of AktuellGruppeErMed: it blocks until the bases are free and so stores
// a fresh value for the readers that do not wait.
void CKovlaDoc::OppdaterAktuellGruppeErMed()
{
    auto lock = LaasBaser();
    aktuellGruppeErMed_.store(AktGruppe().ErMed());
}

// Does not block. If a job holds the lock and the last value read was true, the answer stays true
// until a read succeeds here or in OppdaterAktuellGruppeErMed. A thread that already holds the
// lock gets it again and reads afresh.
bool CKovlaDoc::AktuellGruppeErMed() const
{
    // The group's bits live in the base: read them only while no one else
    // holds it, else answer what was read last.
    std::unique_lock lock(laas_, std::try_to_lock);
    if (lock.owns_lock())
        aktuellGruppeErMed_.store(AktGruppe().ErMed());
    return aktuellGruppeErMed_.load();
}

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
bool CKovlaDoc::HarKommandofil() const
{
    // The foreground layer has rules read from a command file (the rule
    // pointer is taken under the layer's lock).
    const LagPeker f = lagAdmin_ ? lagAdmin_->Framgrunn() : nullptr;
    // The shared pointer keeps the rules alive through the test even if the layer is given others
    // meanwhile. No foreground layer, no rules or no selection block each give false.
    const std::shared_ptr<cTegneregler> r = f ? f->Regler() : nullptr;
    return r && r->HentUtvalgBlokk() != nullptr;
}
