/*
 * Opens data files into a layer's base and brings the program's shared state up to date
 * afterwards. OpenDatafil settles the name, takes the base lock and lets AapneEtterType choose a
 * reader; etterAapning then updates the current group, the digitizing file, the data area and the
 * extract regions. The rest of the program is reached through the callbacks of cDatafilMiljo,
 * which are optional and have to be set before they can take effect. The checks of coordinate
 * system and vertical datum are separate calls, so that several files can be opened before one
 * check.
 */
#include "Datafilaapning.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

#include "AppVerktoy.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "CTirboTjenester.h"
#include "GmlSkjemaValg.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Innstillinger.h"
#include "Notify.h"
#include "TbXerces.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cOppsett.h"

#include <ogr_geometry.h>

namespace {

// HL_ModulMelding is called with these numbers, so each function here that reports through it
// first calls RegistrerDatafilMeldinger.
constexpr HL_Tekst kDatafilTekster[] = {
    {14, u"3,Logisk feil ved data-fil. ( Feil eller mangel i filhode eller filslutt.)\nFil:  <T>"},
    {15, u"3,Datafilen er tom, den åpnes ikke:\n<T>"},
    {20, u"3,Filen er i basen fra før: "},
    {73, u"2,Filene i basen har ulikt koordinatsystem.  Se loggfil."},
    {96, u"3,Feilet på å sette <T> til aktuell katalog !"},
    {116, u"3,Kan ikke åpne datafil. Filen er åpen i et annet program: "},
    {119, u"-3,Filene i basen har ulikt VERT-DATUM.  Se loggfil."},
};

// The file base's status for a file that another program holds.
constexpr int16_t kDatafilLaast = -5;

// One mutex guards all three values. It is held only while they are copied in or out, never during
// a callback, so a callback may itself use the functions that take it.
struct DatafilTilstand {
    std::mutex laas;
    cDatafilMiljo miljo;
    std::array<double, 4> omraade{};
    bool harOmraade = false;
};

DatafilTilstand& datafilTilstand()
{
    // Made on first use, so other static objects can call in during start-up whatever the order of
    // initialization.
    static DatafilTilstand t;
    return t;
}

// True while no OpenDatafil is at work, and read through LagAdminKlar. It is atomic, so asking
// never waits for the base lock that a long opening holds.
std::atomic<bool> g_lagAdminKlar{true};

// Clears the busy flag for its life.
struct DatafilOpptatt {
    DatafilOpptatt() { g_lagAdminKlar.store(false); }
    ~DatafilOpptatt() { g_lagAdminKlar.store(true); }
    // A copy would set the flag to ready when it ended, while the opening still ran.
    DatafilOpptatt(const DatafilOpptatt&) = delete;
    DatafilOpptatt& operator=(const DatafilOpptatt&) = delete;
};

void datafilKall(const std::function<void()>& f)
{
    if (f)
        f();
}

// The steps after the file is in the layer's base (under the base lock).
void etterAapning(CLagAdmin* admin, cDatalag& lag, CTirbo& base, LC_FILADM* fil, std::u16string_view sti)
{
    const cDatafilMiljo miljo = HentDatafilMiljo();
    // Only the foreground and background layers take over the current group. It is set before
    // aktGruppeLesInn, which reads in the group that is current by then.
    if (lag.Type() == LT_FRAMGRUNN || lag.Type() == LT_BAKGRUNN) {
        if (miljo.aktGruppeSett)
            miljo.aktGruppeSett(fil, &base);
        datafilKall(miljo.aktGruppeLesInn);
        if (lag.Type() == LT_FRAMGRUNN && admin)
            OppdaterDigitaliseringsFil(*admin);
    }
    if (admin) {
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        // The area is fetched before the mutex is taken. When there is none, the last known area
        // stays, until NullstillDataomraade clears it.
        if (admin->HentOmraade(a0, n0, a1, n1)) {
            DatafilTilstand& t = datafilTilstand();
            std::lock_guard lock(t.laas);
            t.omraade = {a0, n0, a1, n1};
            t.harOmraade = true;
        }
    }
    if (lag.Type() == LT_GAVLO_OMRAADE && UT_SammenlignI(UT_FraPath(UT_TilPath(sti).filename()), u"DBAUT.SOS") == 0) {
        // LesRegionFraFil only adds rings, so without Tom a second opening would lay the new areas
        // on top of the old ones. The file name is compared without folder and letter case.
        HentUttrekksregion().Tom();
        LesRegionFraFil(base, sti, u"..OBJTYPE", u"Utsnitt", HentUttrekksregion());
        HentOppgaveregion().Tom();
        LesRegionFraFil(base, sti, u"..OBJTYPE", u"Oppgave", HentOppgaveregion());
    }
}

} // namespace

void RegistrerDatafilMeldinger()
{
    static std::once_flag gjort;
    // HentDatafilMiljo and the openings may run on several threads; call_once lets the texts be
    // added a single time whoever comes first.
    std::call_once(gjort, [] { HL_LeggTilTekster(kDatafilTekster); });
}

// Replaces the whole set of callbacks. Work that has already fetched its copy goes on with the old
// ones, so what those refer to must live until that work is done.
void SettDatafilMiljo(cDatafilMiljo miljo)
{
    DatafilTilstand& t = datafilTilstand();
    std::lock_guard lock(t.laas);
    t.miljo = std::move(miljo);
}

cDatafilMiljo HentDatafilMiljo()
{
    DatafilTilstand& t = datafilTilstand();
    std::lock_guard lock(t.laas);
    return t.miljo;
}

// The lock lasts as long as the returned handle, so the caller must keep it in a named variable; a
// discarded result would release it at once. Without a laasBaser callback the handle is null and
// nothing is locked.
std::shared_ptr<void> LaasDatafilBaser()
{
    const cDatafilMiljo m = HentDatafilMiljo();
    return m.laasBaser ? m.laasBaser() : nullptr;
}

void cRingRegion::Tom()
{
    std::lock_guard lock(laas_);
    ringer_.clear();
}

bool cRingRegion::ErTom() const
{
    std::lock_guard lock(laas_);
    return ringer_.empty();
}

void cRingRegion::LeggTil(std::vector<std::pair<double, double>> ring)
{
    std::lock_guard lock(laas_);
    ringer_.push_back(std::move(ring));
}

// A copy is returned, so the caller can go through the rings without the lock while an opening
// changes the region.
std::vector<std::vector<std::pair<double, double>>> cRingRegion::Ringer() const
{
    std::lock_guard lock(laas_);
    return ringer_;
}

cRingRegion& HentUttrekksregion()
{
    static cRingRegion r;
    return r;
}

cRingRegion& HentOppgaveregion()
{
    static cRingRegion r;
    return r;
}

namespace {
std::atomic<bool> visUttrekksomriss{true};
}

void SettVisUttrekksomriss(bool vis) { visUttrekksomriss.store(vis); }

bool VisUttrekksomriss() { return visUttrekksomriss.load(); }

// Adds a ring for each matching group with an area and tells whether one was added. The file must
// already be open in the base. No base lock is taken here: etterAapning calls it under the one
// OpenDatafil holds.
bool LesRegionFraFil(CTirbo& base, std::u16string_view fil, std::u16string_view navn, std::u16string_view verdi,
                     cRingRegion& region)
{
    LC_FILADM* pFil = base.LC_FinnAapenFil(fil);
    if (!pFil)
        return false;
    bool funnet = false;
    const int32_t siste = base.LC_FiLastGr(pFil);
    for (int32_t nr = 1; nr <= siste; ++nr) {
        const LC_BGR bgr{pFil, nr};
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // LC_GetGP, LC_GetTK and the mapping below take no group argument; they work on the group
        // read here, so no other group may be read in between.
        const int16_t navnNr = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (navnNr < 0)
            continue;
        // Set anew for each group, since LC_GetGP gets its address and may move it.
        int16_t linje = 2;
        const char16_t* v = base.LC_GetGP(navn, &linje, antGi);
        std::u16string tekst = v ? std::u16string(v) : std::u16string();
        // Blanks around the value and letter case do not matter: " oppgave " matches Oppgave.
        if (!v || UT_SammenlignI(UT_Trim(tekst, u" \t"), verdi) != 0)
            continue;
        if (navnNr == L_FLATE || navnNr == L_MULTIFLATE) {
            // A surface's area is its outer boundaries, from the curves it
            // refers to (as the extract writes its cut-out and task area).
            CTirboOgrMapping mapping(&base);
            const std::unique_ptr<OGRGeometry> geo = mapping.MapTilOgr(true);
            const auto leggTil = [&](const OGRPolygon* p) {
                // Holes are left out, and a boundary with fewer than three points encloses
                // nothing. A null p, from a geometry that is no polygon, ends here too.
                const OGRLinearRing* ytre = p ? p->getExteriorRing() : nullptr;
                if (!ytre || ytre->getNumPoints() < 3)
                    return;
                std::vector<std::pair<double, double>> ring;
                for (int i = 0; i < ytre->getNumPoints(); ++i)
                    ring.emplace_back(ytre->getX(i), ytre->getY(i));
                region.LeggTil(std::move(ring));
                funnet = true;
            };
            if (const auto* mp = dynamic_cast<const OGRMultiPolygon*>(geo.get()))
                for (const OGRPolygon* p : *mp)
                    leggTil(p);
            else
                leggTil(dynamic_cast<const OGRPolygon*>(geo.get()));
            continue;
        }
        if (antPkt < 3)
            continue;
        std::vector<std::pair<double, double>> ring;
        ring.reserve(static_cast<size_t>(antPkt));
        // Points are numbered from 1 in the base, so the last one is antPkt itself.
        for (int32_t p = 1; p <= antPkt; ++p) {
            double a = 0, n = 0;
            base.LC_GetTK(p, &a, &n);
            ring.emplace_back(a, n);
        }
        region.LeggTil(std::move(ring));
        funnet = true;
    }
    return funnet;
}

// omraade is overwritten in either case; when the answer is false it holds four zeros and must not
// be taken for an area.
bool HentDataomraade(std::array<double, 4>& omraade)
{
    DatafilTilstand& t = datafilTilstand();
    std::lock_guard lock(t.laas);
    omraade = t.omraade;
    return t.harOmraade;
}

void NullstillDataomraade()
{
    DatafilTilstand& t = datafilTilstand();
    std::lock_guard lock(t.laas);
    t.omraade = {};
    t.harOmraade = false;
}

bool LagAdminKlar()
{
    return g_lagAdminKlar.load();
}

bool HarEndelseI(std::u16string_view sti, std::u16string_view endelse)
{
    // The length is tested first because the subtraction is unsigned: for "a.b" and ".sos" it
    // would wrap round to a huge start. For "a.SOS" it gives 1, and the tail matches ".sos".
    return sti.size() >= endelse.size() && UT_SammenlignI(sti.substr(sti.size() - endelse.size()), endelse) == 0;
}

// The file is set only when the foreground has exactly one. With none or several the choice is not
// clear, and an earlier one is cleared. The caller holds the base lock.
void OppdaterDigitaliseringsFil(CLagAdmin& admin)
{
    const LagPeker fg = admin.Framgrunn();
    LC_FILADM* fil = nullptr;
    if (fg) {
        const std::vector<LC_FILADM*> filer = DatalagFiler(fg->Base());
        if (filer.size() == 1)
            fil = filer.front();
    }
    admin.SettDigitaliseringsFil(fil);
}

// Returns nonzero when a reader opened the file, with the descriptor in pFil; otherwise status
// tells why, as far as the reader sets it. With etterInnhold a file under another name is also
// tested for ZOZO content, while without it only the extension .sos leads to that reader.
int16_t AapneEtterType(CTirbo& base, std::u16string_view sti, int16_t idx, int16_t fremdrift, bool etterInnhold,
                       plat::CriticalSection* laas, LC_FILADM** pFil, int16_t* status)
{
    RegistrerDatafilMeldinger();
    *status = 0;
    const std::u16string navn = UT_FinnUansettStorrelse(sti);
    std::error_code ec;
    // The size is asked only of a regular file, and an error counts as not empty, so that the
    // reader gets to report it. An empty file gets message 15 and never reaches a reader.
    if (std::filesystem::is_regular_file(UT_TilPath(navn), ec) && std::filesystem::file_size(UT_TilPath(navn), ec) == 0 &&
        !ec) {
        HL_ModulMelding(u"KOVLA", 15, u"(OpenDatafil)", navn);
        *status = LC_APNE_IKKE_ZOZO;
        return 0;
    }
    int16_t ok = 0;
    uint64_t slutt = 0;
    // A file named .sos that is no ZOZO file is refused by the file base
    // with its own message; it is never handed to OGR.
    if (HarEndelseI(navn, u".sos") || (etterInnhold && base.HO_TestZOZO(navn, &slutt))) {
        // The order of the tests decides: .gpx is kept out of the XML branch and so ends at OGR,
        // .las and .laz go to the point cloud reader, and whatever is left is tried with OGR.
        ok = base.LC_OpenSos(navn, idx, fremdrift, pFil, status);
    } else if (!HarEndelseI(navn, u".gpx") && UT_ErXmlFil(navn.c_str())) {
        GmlPeker gml(InitGml(&base, laas, navn));
        // InitGml gives null when Xerces cannot start; status is then still 0.
        if (!gml)
            return 0;
        ok = base.LC_OpenGml(gml.get(), navn, idx, fremdrift, pFil, status);
        // XML that the GML reader rejects for its format may still be something OGR knows. Other
        // failures are final and keep their status.
        if (!ok && gml->Formatfeil())
            ok = base.LC_OpenOgr(navn, idx, fremdrift, pFil, status);
    } else if (!HarEndelseI(navn, u".las") && !HarEndelseI(navn, u".laz")) {
        ok = base.LC_OpenOgr(navn, idx, fremdrift, pFil, status);
    } else {
        ok = base.LC_OpenLas(navn, idx, fremdrift, pFil, status, 0);
    }
    // The readers tell why a file does not open; only a file that went
    // missing meanwhile is told here.
    if (!ok && *status == LC_APNE_MANGLER)
        HL_ModulMelding(u"KOVLA", 14, u"(OpenDatafil)", navn);
    return ok;
}

// True means that the file is open in the layer when the call returns, also when it was open
// before; the steps after opening then run all the same. False leaves the layer without a new
// file.
bool OpenDatafil(std::u16string_view sti, const LagPeker& lag, bool nyIndeks, bool rapporter)
{
    RegistrerDatafilMeldinger();
    if (!lag || !lag->BasePeker())
        return false;
    // Placed after the first test, so a call without a usable layer never touches the flag. The
    // destructor restores it on all later returns.
    DatafilOpptatt opptatt;
    std::error_code ec;
    // A name in another letter case is the file that is there.
    const std::filesystem::path fil = UT_TilPath(UT_FinnUansettStorrelse(sti));
    if (!std::filesystem::is_regular_file(fil, ec)) {
        // Opening would make a new, empty file: never from a mistyped name.
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", UT_Fmt(u"Finner ikke datafilen \"%s\".", sti),
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    std::filesystem::path absolutt = std::filesystem::absolute(fil, ec);
    // An open file is looked up by this name, so different ways of writing a path must come out
    // alike: /data/a/../b.sos becomes /data/b.sos. If the absolute path cannot be had, the name is
    // used as found.
    const std::u16string navn = UT_FraPath(ec ? fil : absolutt.lexically_normal());
    CLagAdmin* admin = HentLagAdmin();
    // The program's steps only for a layer of its administration.
    if (admin && admin->FinnLagMedNavn(lag->Id()) != lag)
        admin = nullptr;
    {
        auto laas = LaasDatafilBaser();
        CTirbo& base = lag->Base();
        LC_FILADM* pFil = base.LC_FinnAapenFil(navn);
        if (!pFil) {
            const cDatafilMiljo miljo = HentDatafilMiljo();
            if (miljo.forberedBase)
                miljo.forberedBase(base);
            // nyIndeks counts only for a file that is not yet open; one that is already in the
            // base keeps its indexes.
            const int16_t idx = nyIndeks ? LC_IDX_BYGG : LC_IDX_GJENBRUK;
            const int16_t fremdrift = rapporter ? 1 : 0;
            // The background layer only reads: a document another program
            // holds for change is read as it stands.
            base.LC_SetBareLesing(lag->Type() == LT_BAKGRUNN);
            int16_t status = 0;
            int16_t ok = 0;
            {
                // A file that opened with a warning (lines left out, no
                // schema) has opened: its warnings do not stop a macro that
                // opens it. Other threads' messages meanwhile still do.
                HL_Nivaaomfang aapning;
                ok = AapneEtterType(base, navn, idx, fremdrift, false, nullptr, &pFil, &status);
                if (ok)
                    aapning.Tilgi();
            }
            if (!ok && status == LC_APNE_APEN && pFil) {
                // Open already under another spelling of its name.
            } else if (!ok) {
                if (status == kDatafilLaast)
                    HL_ModulMelding(u"KOVLA", 116, u"(OpenDatafil)", navn);
                else if (status == LC_APNE_APEN)
                    HL_ModulMelding(u"KOVLA", 20, u"(OpenDatafil)", navn);
                // Written for every failure, also those that give no message here, so the status
                // can always be found in the log.
                HL_SkrivLoggLinje(UT_Fmt(u"Kan ikke åpne %s (status %hd).", navn, status));
                return false;
            } else {
                HL_SkrivLoggLinje(UT_Fmt(u"Åpnet %s", navn));
            }
        }
        etterAapning(admin, *lag, base, pFil, navn);
    }
    // Called after the block has ended and the base lock is released, so the receiver can lock the
    // bases itself.
    datafilKall(HentDatafilMiljo().baserEndret);
    return true;
}

// The result owns nothing of its schema handler: it must be ended with AvsluttGml, since a plain
// delete would leave the handler behind. Returns null when Xerces does not start.
CTbGmlFil* InitGml(CTirbo* base, plat::CriticalSection* laas, std::u16string_view dokument)
{
    if (!InitierXerces())
        return nullptr;
    // The table gives the starting values, the three below are fixed whatever it says, and the
    // program's settings replace the rest where they exist. DoSchema stays true only without a
    // document name.
    GmlValg valg = HentGmlValgTabell();
    valg.DoSchema = true;
    valg.FjernPrefix = true;
    valg.FjernTypenavn = true;
    if (const cOppsett* o = HentOppsett()) {
        valg.HelGeo = o->HeleidGeometri != 0;
        valg.Lagrekopi = o->LagreTilKopifil != 0;
        valg.ValScheme = o->ValModus;
        valg.DefaultKoordsys = o->SettKoordsys != 0;
        valg.Dimensjon = o->Dimensjon;
        valg.Rekkefolge = o->Rekkefolge;
        valg.Enhet = o->Enhet;
    }
    // Held by a unique_ptr while it is set up, so an exception on the way frees it. The function
    // passed in lets a long schema reading see that the job was aborted.
    auto skjema = std::make_unique<CTbSkjemaHandler>([] { return LJ_ErAvbrutt() != 0; }, base, nullptr);
    skjema->SetLaas(laas);
    const std::u16string logg = HentLoggKatalogSti();
    // The folder names are added without a separator, so the log folder's path has to end with
    // one.
    skjema->SetSkjemaKatalog(logg + u"Skjema");
    skjema->SetKodelisteKatalog(logg + u"Kodeliste");
    // Schemas are read when they can be had: at hand, or fetched into the
    // schema cache by the opening job (a fetch that fails, or a server that
    // does not answer within the short time-out, leaves the document read
    // without them, with one line in the log).
    if (!dokument.empty())
        valg.DoSchema = GmlSkjemaKanHentes(dokument, *skjema);
    return new CTbGmlFil(skjema.release(), &valg);
}

void AvsluttGml(CTbGmlFil* gml)
{
    if (!gml)
        return;
    // Taken out before gml is deleted, as it cannot be asked for afterwards. The handler outlives
    // gml, is emptied last and then freed by the pointer.
    std::unique_ptr<CTbSkjemaHandler> skjema(gml->SkjemaHandler());
    delete gml;
    if (skjema)
        skjema->Tom();
}

// Compares every open file of all data layers with the first one found: 22, 22, 23 gives false at
// the third. No files, or a single one, gives true. The caller holds the base lock, since the
// descriptors are read directly.
bool SjekkKoordsys(CLagAdmin& admin)
{
    bool forst = true;
    int16_t felles = 0;
    for (const LagPeker& l : admin.AlleLag()) {
        if (!l->ErDatalag() || l->AntallFiler() == 0)
            continue;
        for (LC_FILADM* f : DatalagFiler(l->Base())) {
            const int16_t ks = f->TransPar.Koordsys;
            if (forst)
                felles = ks, forst = false;
            else if (ks != felles)
                return false;
        }
    }
    return true;
}

void KoordsysKontroll()
{
    RegistrerDatafilMeldinger();
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return;
    bool lik = true;
    {
        // The lock covers only the comparison, so the bases are free while the message is shown.
        auto laas = LaasDatafilBaser();
        lik = SjekkKoordsys(*admin);
    }
    if (!lik)
        HL_ModulMelding(u"KOVLA", 73, u"(KoordsysKontroll)", u"");
}

void VertdatumKontroll()
{
    RegistrerDatafilMeldinger();
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return;
    // Each layer is checked by itself, not against the other. A missing layer counts as in order,
    // and when both fail the message comes twice.
    bool fg = true, bg = true;
    {
        auto laas = LaasDatafilBaser();
        if (const LagPeker l = admin->Framgrunn())
            fg = l->Base().LC_SjekkVertDatum();
        if (const LagPeker l = admin->Bakgrunn())
            bg = l->Base().LC_SjekkVertDatum();
    }
    if (!fg)
        HL_ModulMelding(u"KOVLA", 119, u"(VertdatumKontroll)", u"");
    if (!bg)
        HL_ModulMelding(u"KOVLA", 119, u"(VertdatumKontroll)", u"");
}

// Runs in this order because the update and the info display are to see the group just read in. A
// callback that is not set is skipped.
void OppdaterAktGruppe()
{
    const cDatafilMiljo miljo = HentDatafilMiljo();
    datafilKall(miljo.aktGruppeLesInn);
    datafilKall(miljo.aktGruppeOppdater);
    datafilKall(miljo.aktGruppeVisInfo);
}

void HentKoordsysOgEnhet(CLagAdmin& admin, int16_t& koordsys, double& enhet)
{
    // These values remain when neither layer has an open file, so -9999 tells the caller that no
    // coordinate system was found.
    koordsys = -9999;
    enhet = 0.01;
    // The foreground goes first; the background is used only when the foreground has no file. Only
    // the first file's values are taken, so they stand for the rest only if SjekkKoordsys holds.
    for (const LagPeker& l : {admin.Framgrunn(), admin.Bakgrunn()}) {
        if (!l)
            continue;
        const std::vector<LC_FILADM*> filer = DatalagFiler(l->Base());
        if (filer.empty())
            continue;
        koordsys = filer.front()->TransPar.Koordsys;
        enhet = filer.front()->TransPar.Enhet;
        return;
    }
}

// Names without folder and extension, each with its file. Two files x.sos in different folders
// both show as x, so the pointer is what tells them apart. It is usable only while the file stays
// open, and the function takes no base lock.
std::vector<std::pair<std::u16string, LC_FILADM*>> FilListeForgrunn(CLagAdmin& admin)
{
    std::vector<std::pair<std::u16string, LC_FILADM*>> ut;
    if (const LagPeker fg = admin.Framgrunn())
        for (LC_FILADM* f : DatalagFiler(fg->Base()))
            ut.emplace_back(UT_FraPath(UT_TilPath(f->Navn).stem()), f);
    return ut;
}
