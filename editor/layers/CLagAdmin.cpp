/*
 * Keeps the ordered list of map layers, the front being the top of the picture, and combines their
 * drawings into one window image. TegnAlleLag copies the list and has the chosen layers draw into
 * pictures of their own, in parallel or one by one. OppdaterSkjerm then stacks those pictures from
 * the bottom up and keeps the result, which Panoreringsbilde shifts while the user pans. The list,
 * the foreground and background roles and the last drawn view share laas_; methods holding it call
 * others that lock it, so it must be recursive. Stopping a drawing and notifying the user are done
 * after laas_ is released.
 */
#include "CLagAdmin.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "LagRammeoppsett.h"
#include "LangJobb.h"
#include "LC_Typer.h"
#include "Notify.h"
#include "Utf.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "cTegneflate.h"

namespace {

// Not an owning pointer: nothing here deletes the object. It is atomic so that HentLagAdmin can be
// called from a drawing thread without a lock.
std::atomic<CLagAdmin*> g_lagadmin{nullptr};

// Guards only the function object below. TegnOverlegg copies it out under this lock and calls the
// copy afterwards, so a slow overlay does not block SettLagOverleggTegner.
std::mutex g_overleggLaas;
LagOverleggTegner g_overleggTegner;

// The pixel (of a w x h picture) of a terrain point in the view whose
// corners are upper left, upper right, lower right, lower left; false for a
// view without extent.
bool lagAdminTilPiksel(const std::array<double, 8>& k, double w, double h, double ost, double nord, QPointF& ut)
{
    const double ux = k[2] - k[0], uy = k[3] - k[1]; // along the top edge
    const double vx = k[6] - k[0], vy = k[7] - k[1]; // down the left edge
    const double det = ux * vy - uy * vx;
    // Written as a negated comparison so that a NaN determinant is caught as well as zero; the
    // division below needs a finite, non-zero value.
    if (!(std::abs(det) > 0) || !std::isfinite(det))
        return false;
    const double dx = ost - k[0], dy = nord - k[1];
    // Solves d = s*u + t*v for the two edge vectors, so a rotated view works too. Example: corners
    // (0,100), (200,100), (200,0), (0,0) in a 400 x 200 picture give det = -20000; the point
    // (50,75) has d = (50,-25), so s = t = 0.25 and the pixel is (100, 50).
    ut = QPointF((dx * vy - dy * vx) / det * w, (ux * dy - uy * dx) / det * h);
    return true;
}

// The base's one file, or none when it holds none or several.
LC_FILADM* lagAdminEnesteFil(cDatalag& lag)
{
    const std::vector<LC_FILADM*> filer = DatalagFiler(lag.Base());
    return filer.size() == 1 ? filer.front() : nullptr;
}

// Red lies in the lowest byte, the reverse of the usual RRGGBB order: 0x60A0A0 gives red 160,
// green 160, blue 96.
QColor lagFarge(uint32_t colorref)
{
    return QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

} // namespace

void SettLagOverleggTegner(LagOverleggTegner tegner)
{
    std::lock_guard lock(g_overleggLaas);
    g_overleggTegner = std::move(tegner);
}

CLagAdmin* HentLagAdmin()
{
    return g_lagadmin.load();
}

void SettLagAdmin(CLagAdmin* admin)
{
    g_lagadmin = admin;
}

CLagAdmin::CLagAdmin() = default;

CLagAdmin::~CLagAdmin()
{
    SlettAlleLag();
}

// Call with laas_ held, and use the iterator before the list changes. It is a const_iterator,
// which is why the swapping methods turn it into an index first.
std::vector<LagPeker>::const_iterator CLagAdmin::finn(const cDatalag* lag) const
{
    return std::find_if(lagListe_.begin(), lagListe_.end(), [lag](const LagPeker& l) { return l.get() == lag; });
}

void CLagAdmin::LagStandardlag()
{
    std::lock_guard lock(laas_);
    // Makes a repeated call harmless: with either role already filled, no second pair is created.
    if (framgrunn_ || bakgrunn_)
        return;
    framgrunn_ = NyttLag(LT_FRAMGRUNN, u"Datalag-1");
    framgrunn_->SettMerket(true);
    bakgrunn_ = NyttLag(LT_BAKGRUNN, u"Datalag-2");
    for (const LagPeker& l : {framgrunn_, bakgrunn_})
        l->SettFolgerStandardKomfil(true);
}

// Changes navn in place when it is taken. The plain name "Datalag" is numbered even when free, so
// it becomes "Datalag-1"; any other name is tried as it stands, and a taken "Veg" becomes "Veg-1",
// then "Veg-2". An empty name is accepted unchanged. If all 9999 numbers are used, the result is
// false and navn is untouched.
bool CLagAdmin::LagUnikNavn(std::u16string& navn) const
{
    std::lock_guard lock(laas_);
    const auto finnes = [this](std::u16string_view n) {
        return std::any_of(lagListe_.begin(), lagListe_.end(), [n](const LagPeker& l) { return l->Navn() == n; });
    };
    if (navn != u"Datalag") {
        if (navn.empty() || !finnes(navn))
            return true;
    }
    for (int n = 1; n <= 9999; ++n) {
        const std::u16string kandidat = navn + UT_Fmt(u"-%d", n);
        if (!finnes(kandidat)) {
            navn = kandidat;
            return true;
        }
    }
    return false;
}

LagPeker CLagAdmin::NyttLag(int32_t type, std::u16string navn)
{
    LagUnikNavn(navn);
    auto lag = std::make_shared<cDatalag>(type, std::move(navn));
    CTirbo& base = lag->Base();
    // The new base gets the shared settings before the layer enters the list, so no other thread
    // can find it there without them.
    base.LC_SetFellesKoordsys(brukFellesKoordsys_, fellesKoordsys_, static_cast<uint32_t>(fellesGeokoord_));
    base.LC_SetObjDef(objDef_);
    if (trans_)
        base.LC_SetTransformasjon(trans_);
    std::lock_guard lock(laas_);
    // A layer made after the index folder was set keeps its files' indexes
    // there too.
    if (!idxKatalog_.empty())
        base.LC_SetIdxPath(idxKatalog_);
    if (type == LT_RUTENETT) {
        // At the front, so the grid is composed last and lies over the other layers.
        lagListe_.insert(lagListe_.begin(), lag);
    } else if (lag->ErWebLag()) {
        // Above the web layers already there (the newest is seen), under the
        // data; at the bottom when there is none.
        const auto forste = std::find_if(lagListe_.begin(), lagListe_.end(),
                                         [](const LagPeker& l) { return l->ErWebLag(); });
        lagListe_.insert(forste, lag);
    } else {
        lagListe_.push_back(lag);
    }
    return lag;
}

// Moves a layer to just before foran. If foran is null or not in the list, the layer goes to the
// end, which is the bottom of the picture.
void CLagAdmin::TaUtLag(const cDatalag* lag, const cDatalag* foran)
{
    std::lock_guard lock(laas_);
    auto it = finn(lag);
    if (it == lagListe_.end())
        return;
    LagPeker l = *it;
    lagListe_.erase(it);
    // Looked up only after the erase, since erasing from the vector invalidates iterators at and
    // after the removed place.
    auto maal = foran ? finn(foran) : lagListe_.end();
    lagListe_.insert(maal, std::move(l));
}

void CLagAdmin::FlyttOpp(const cDatalag* lag)
{
    std::lock_guard lock(laas_);
    auto it = finn(lag);
    if (it == lagListe_.end() || it == lagListe_.begin())
        return;
    const size_t i = static_cast<size_t>(it - lagListe_.begin());
    std::swap(lagListe_[i], lagListe_[i - 1]);
}

void CLagAdmin::FlyttNed(const cDatalag* lag)
{
    std::lock_guard lock(laas_);
    auto it = finn(lag);
    if (it == lagListe_.end() || it + 1 == lagListe_.end())
        return;
    const size_t i = static_cast<size_t>(it - lagListe_.begin());
    std::swap(lagListe_[i], lagListe_[i + 1]);
}

// Puts the named layers first, in the given order; the rest follow in their old order and unknown
// pointers are skipped. Going backwards and moving each to the front gives this: with A B C D and
// the order C, A, first A is moved (A B C D), then C (C A B D).
void CLagAdmin::OrdneLag(const std::vector<const cDatalag*>& rekkefolge)
{
    std::lock_guard lock(laas_);
    for (auto r = rekkefolge.rbegin(); r != rekkefolge.rend(); ++r) {
        auto it = finn(*r);
        if (it == lagListe_.end())
            continue;
        LagPeker l = *it;
        lagListe_.erase(it);
        lagListe_.insert(lagListe_.begin(), std::move(l));
    }
}

// The foreground and background layers are refused, since framgrunn_ and bakgrunn_ must keep
// pointing at layers in the list. Another layer has to take over the role first.
bool CLagAdmin::SlettLag(const cDatalag* lag)
{
    LagPeker ut;
    {
        std::lock_guard lock(laas_);
        if (!lag || lag == framgrunn_.get() || lag == bakgrunn_.get())
            return false;
        auto it = finn(lag);
        if (it == lagListe_.end())
            return false;
        ut = *it;
        lagListe_.erase(it);
    }
    // Outside laas: a drawing of the layer is stopped and waited for; a job
    // that still holds the layer keeps it alive.
    ut->AvbrytTegning();
    return true;
}

// The list is swapped out under the lock, so other threads see it empty at once, while alle keeps
// the layers alive until their drawings have been stopped.
void CLagAdmin::SlettAlleLag()
{
    std::vector<LagPeker> alle;
    {
        std::lock_guard lock(laas_);
        alle.swap(lagListe_);
        framgrunn_.reset();
        bakgrunn_.reset();
        tegner_.clear();
    }
    for (const LagPeker& l : alle)
        l->AvbrytTegning();
}

size_t CLagAdmin::AntallLag() const
{
    std::lock_guard lock(laas_);
    return lagListe_.size();
}

LagPeker CLagAdmin::HentLag(size_t indeks) const
{
    std::lock_guard lock(laas_);
    return indeks < lagListe_.size() ? lagListe_[indeks] : nullptr;
}

// Returns a snapshot. The shared pointers keep the layers alive for the caller even if they are
// removed from the list meanwhile.
std::vector<LagPeker> CLagAdmin::AlleLag() const
{
    std::lock_guard lock(laas_);
    return lagListe_;
}

std::vector<LagPeker> CLagAdmin::HentLagAvType(int32_t type) const
{
    std::lock_guard lock(laas_);
    std::vector<LagPeker> ut;
    for (const LagPeker& l : lagListe_)
        if (l->Type() == type)
            ut.push_back(l);
    return ut;
}

LagPeker CLagAdmin::FinnLagMedNavn(std::u16string_view id) const
{
    std::lock_guard lock(laas_);
    if (id.empty())
        return nullptr;
    for (const LagPeker& l : lagListe_)
        if (l->Id() == id)
            return l;
    return nullptr;
}

LagPeker CLagAdmin::FinnLagMedVisningsnavn(std::u16string_view navn) const
{
    std::lock_guard lock(laas_);
    if (navn.empty())
        return nullptr;
    for (const LagPeker& l : lagListe_)
        if (l->Navn() == navn)
            return l;
    return nullptr;
}

LagPeker CLagAdmin::FinnLagForBase(const CTirbo* base) const
{
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_)
        if (l->BasePeker() == base)
            return l;
    return nullptr;
}

// Passes over web layers, unlike FinnFil, which asks every layer in the list.
LagPeker CLagAdmin::FinnBaseForFil(std::u16string_view fil) const
{
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_)
        if (!l->ErWebLag() && l->Base().LC_FinnAapenFil(fil))
            return l;
    return nullptr;
}

CTirbo* CLagAdmin::FinnFil(std::u16string_view fil, LC_FILADM** pFil) const
{
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_) {
        if (LC_FILADM* f = l->Base().LC_FinnAapenFil(fil)) {
            if (pFil)
                *pFil = f;
            return l->BasePeker();
        }
    }
    // A miss clears the caller's pointer, so a value from an earlier search cannot be mistaken for
    // a hit.
    if (pFil)
        *pFil = nullptr;
    return nullptr;
}

// The file is found by comparing addresses and is never dereferenced, so a pointer to a file that
// has since been closed gives a warning and null. A null fil ends the same way.
CTirbo* CLagAdmin::HentTirbo(const LC_FILADM* fil) const
{
    CTirbo* funnet = nullptr;
    if (fil) {
        std::lock_guard lock(laas_);
        for (const LagPeker& l : lagListe_) {
            if (!l->ErDatalag())
                continue;
            for (LC_FILADM* f : DatalagFiler(l->Base()))
                if (f == fil)
                    funnet = l->BasePeker();
            if (funnet)
                break;
        }
    }
    if (!funnet) {
        // After laas is released: the box waits for the UI thread.
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"CLagAdmin::HentTirbo(): Finner ikke filens lag.",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
    }
    return funnet;
}

LagPeker CLagAdmin::Framgrunn() const
{
    std::lock_guard lock(laas_);
    return framgrunn_;
}

LagPeker CLagAdmin::Bakgrunn() const
{
    std::lock_guard lock(laas_);
    return bakgrunn_;
}

// Swaps roles: the old background takes over the type the new one had. Only a foreground or plain
// data layer is accepted, so giving the role to the layer that already has it returns false.
bool CLagAdmin::SettBakgrunn(const cDatalag* lag)
{
    std::lock_guard lock(laas_);
    auto it = finn(lag);
    if (it == lagListe_.end() || ((*it)->Type() != LT_FRAMGRUNN && (*it)->Type() != LT_DATA))
        return false;
    LagPeker ny = *it;
    const int32_t gammelType = ny->Type();
    if (bakgrunn_)
        bakgrunn_->SettType(gammelType);
    ny->SettType(LT_BAKGRUNN);
    bakgrunn_ = ny;
    // If the new background was the foreground, the old background now has the foreground type and
    // is found here. framgrunn_ then follows it, and digFil_ is chosen anew because it belonged to
    // the layer that gave up the role.
    for (const LagPeker& l : lagListe_) {
        if (l->Type() == LT_FRAMGRUNN) {
            if (l != framgrunn_) {
                framgrunn_ = l;
                digFil_ = lagAdminEnesteFil(*l);
            }
            break;
        }
    }
    return true;
}

// The mirror of SettBakgrunn, except that the digitising file is chosen anew on each successful
// call. It becomes null when the new foreground holds no file or several.
bool CLagAdmin::SettFramgrunn(const cDatalag* lag)
{
    std::lock_guard lock(laas_);
    auto it = finn(lag);
    if (it == lagListe_.end() || ((*it)->Type() != LT_BAKGRUNN && (*it)->Type() != LT_DATA))
        return false;
    LagPeker ny = *it;
    if (framgrunn_)
        framgrunn_->SettType(ny->Type());
    ny->SettType(LT_FRAMGRUNN);
    framgrunn_ = ny;
    for (const LagPeker& l : lagListe_) {
        if (l->Type() == LT_BAKGRUNN) {
            bakgrunn_ = l;
            break;
        }
    }
    digFil_ = lagAdminEnesteFil(*ny);
    return true;
}

// digFil_ is compared with the files open now and not dereferenced, so it may be left pointing at
// a closed file without harm to callers.
LC_FILADM* CLagAdmin::DigitaliseringsFil() const
{
    // Only while the file is still open in a layer (a closed one is gone).
    std::lock_guard lock(laas_);
    if (!digFil_)
        return nullptr;
    for (const LagPeker& l : lagListe_)
        for (LC_FILADM* f : DatalagFiler(l->Base()))
            if (f == digFil_)
                return digFil_;
    return nullptr;
}

void CLagAdmin::SettDigitaliseringsFil(LC_FILADM* fil)
{
    std::lock_guard lock(laas_);
    digFil_ = fil;
}

bool CLagAdmin::SettIdxKatalog(std::u16string katalog)
{
    std::lock_guard lock(laas_);
    idxKatalog_ = std::move(katalog);
    bool alle = true;
    // The call stands before "&& alle" on purpose: the other way round, the first failure would
    // short-circuit and the remaining layers would keep their old index folder.
    for (const LagPeker& l : lagListe_)
        alle = l->Base().LC_SetIdxPath(idxKatalog_) != 0 && alle;
    return alle;
}

void CLagAdmin::SettMarkering(double ost, double nord)
{
    std::lock_guard lock(laas_);
    markeringA_ = ost;
    markeringN_ = nord;
    markert_ = true;
}

void CLagAdmin::FjernMarkering()
{
    std::lock_guard lock(laas_);
    markert_ = false;
}

// The coordinates are filled in even when the result is false, since FjernMarkering clears only
// the flag and leaves the point; test the result before using them.
bool CLagAdmin::HentMarkering(double& ost, double& nord) const
{
    std::lock_guard lock(laas_);
    ost = markeringA_;
    nord = markeringN_;
    return markert_;
}

void CLagAdmin::TegnMarkering(QPainter& p, const std::array<double, 8>& hjorner,
                              const std::function<QPointF(double, double)>& tilPiksel, double dpiFaktor) const
{
    double a = 0, n = 0;
    if (!HentMarkering(a, n) || !tilPiksel)
        return;
    // The test uses the upright box around the four corners. In a rotated view a point may pass it
    // and still lie outside the picture, where the painter clips it.
    const double minA = std::min({hjorner[0], hjorner[2], hjorner[4], hjorner[6]});
    const double maxA = std::max({hjorner[0], hjorner[2], hjorner[4], hjorner[6]});
    const double minN = std::min({hjorner[1], hjorner[3], hjorner[5], hjorner[7]});
    const double maxN = std::max({hjorner[1], hjorner[3], hjorner[5], hjorner[7]});
    if (a < minA || a > maxA || n < minN || n > maxN)
        return;
    const QPointF pt = tilPiksel(a, n);
    const int x = static_cast<int>(std::lround(pt.x())), y = static_cast<int>(std::lround(pt.y()));
    // Half the size of the mark in pixels, at least 1. With a factor of 1, s is 4 and the square
    // is 7 pixels wide; with 1.5, s is 6 and it is 11.
    const int s = std::max(1, static_cast<int>(std::lround(4 * dpiFaktor)));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen penn(Qt::black, 0);
    penn.setCosmetic(true);
    p.setPen(penn);
    p.setBrush(QColor(255, 0, 0));
    // From (x - s + 1, y - s + 1), right and bottom edges excluded.
    // A stroked QRect covers its size plus the pen: 2s - 1 pixels a side.
    p.drawRect(QRect(x - s + 1, y - s + 1, 2 * s - 2, 2 * s - 2));
    p.restore();
}

bool CLagAdmin::HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const
{
    // Starts as an inside-out rectangle, so the first layer's extent replaces it through min and
    // max. When the result is false the outputs still hold these limits and are no usable area.
    minA = minN = 2147483647.0;
    maxA = maxN = -2147483648.0;
    bool funnet = false;
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_) {
        if (!l->ErDatalag() || l->AntallFiler() == 0)
            continue;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        if (!l->Base().LC_GetBaseOmr(&a0, &n0, &a1, &n1))
            continue;
        minA = std::min(minA, a0), minN = std::min(minN, n0);
        maxA = std::max(maxA, a1), maxN = std::max(maxN, n1);
        funnet = true;
    }
    return funnet;
}

int16_t CLagAdmin::AntallFiler() const
{
    std::lock_guard lock(laas_);
    int16_t n = 0;
    for (const LagPeker& l : lagListe_)
        if (l->ErDatalag())
            n = static_cast<int16_t>(n + l->AntallFiler());
    return n;
}

namespace {

// A grid layer has no system of its own, and a legend's file holds a layout
// on paper (KOORDSYS 0), not the map's terrain: neither gives the map's
// working system, wherever it stands in the list.
bool lagGirKoordsys(const cDatalag& l)
{
    return l.Type() != LT_RUTENETT && l.Type() != LT_TEGNFORKLARING;
}

} // namespace

// The shared system wins when its flag is on; otherwise the topmost layer that has one decides.
// The value -9999 means not set, both in a base and as the result here.
int16_t CLagAdmin::HentKoordsys() const
{
    std::lock_guard lock(laas_);
    if (brukFellesKoordsys_)
        return fellesKoordsys_;
    for (const LagPeker& l : lagListe_) {
        if (!lagGirKoordsys(*l))
            continue;
        const int16_t k = l->Base().LC_GetBase()->sFellesKoordsys;
        if (k != -9999)
            return k;
    }
    return -9999;
}

int32_t CLagAdmin::HentGeokoord() const
{
    std::lock_guard lock(laas_);
    if (brukFellesKoordsys_)
        return fellesGeokoord_;
    for (const LagPeker& l : lagListe_) {
        if (!lagGirKoordsys(*l))
            continue;
        const uint32_t g = l->Base().LC_GetBase()->ulFellesGeokoord;
        if (g != 0)
            return static_cast<int32_t>(g);
    }
    return 0;
}

// The values go into the existing bases whether or not the flag is on; SettFellesKoordsysFlagg
// turns their use on or off separately. Layers made later get the same values from NyttLag.
void CLagAdmin::SettFellesKoordsys(int16_t koordsys, int32_t geokoord)
{
    std::lock_guard lock(laas_);
    fellesKoordsys_ = koordsys;
    fellesGeokoord_ = geokoord;
    for (const LagPeker& l : lagListe_) {
        LC_BASEBLOKK* b = l->Base().LC_GetBase();
        b->sFellesKoordsys = koordsys;
        b->ulFellesGeokoord = static_cast<uint32_t>(geokoord);
    }
}

void CLagAdmin::SettFellesKoordsysFlagg(bool paa)
{
    std::lock_guard lock(laas_);
    brukFellesKoordsys_ = paa;
    for (const LagPeker& l : lagListe_)
        l->Base().LC_GetBase()->ucFellesSys = paa ? 1 : 0;
}

void CLagAdmin::NullstillBit2()
{
    for (const LagPeker& l : AlleLag())
        l->Base().LC_ClrBtAlle(2, 2);
}

// A data layer without open files counts as hidden. Drawing and composing both use this test, so
// they agree on which layers belong in the picture.
bool CLagAdmin::skalVises(cDatalag& lag) const
{
    if (!lag.SkalTegnes())
        return false;
    return !lag.ErDatalag() || lag.AntallFiler() > 0;
}

void CLagAdmin::SettTegnITraader(bool paa)
{
    std::lock_guard lock(laas_);
    tegnITraader_ = paa;
}

// Limits TegnAlleLag to one layer. A null pointer or a layer not in the list lifts the limit.
void CLagAdmin::SettEnesteLag(const cDatalag* lag)
{
    std::lock_guard lock(laas_);
    const auto it = lag ? finn(lag) : lagListe_.end();
    enesteLag_ = it != lagListe_.end() ? *it : nullptr;
}

bool CLagAdmin::HarEnesteLag() const
{
    std::lock_guard lock(laas_);
    return enesteLag_ != nullptr;
}

namespace {

// One layer's drawing; an exception ends this layer only (it must never
// leave a thread).
bool lagTegnEtt(cDatalag& lag, const cLagTegneoppdrag& oppdrag)
{
    try {
        if (oppdrag.avbrutt && oppdrag.avbrutt())
            return false;
        // The count of rule readings is compared before and after the check; a difference means
        // the check has just read the rules again.
        const int32_t lesinger = lag.AntallLesinger();
        lag.SjekkKomfilEndret();
        // A partial drawing would then mix old and new symbols in one picture. The order is copied
        // before its parts are cleared because the other layers' threads read the same object.
        if (!oppdrag.deler.empty() && lag.AntallLesinger() != lesinger) {
            // New rules: the kept picture is of the old ones.
            cLagTegneoppdrag helt = oppdrag;
            helt.deler.clear();
            return lag.Tegn(helt);
        }
        return lag.Tegn(oppdrag);
    } catch (const std::exception& e) {
        HL_SkrivLoggLinje(UT_Fmt(u"Tegning av laget %s stoppet: %s", lag.Navn(), plat::fromUtf8(e.what())));
        return false;
    }
}

} // namespace

void CLagAdmin::SettVisningsoppsettKilde(std::function<TR_Visningsoppsett()> kilde)
{
    std::lock_guard lock(laas_);
    visningsKilde_ = std::move(kilde);
}

// The source is called without laas_, so it may take locks of its own or call back into this class
// without risking a deadlock.
void CLagAdmin::OppdaterVisningsoppsett()
{
    std::function<TR_Visningsoppsett()> kilde;
    {
        std::lock_guard lock(laas_);
        kilde = visningsKilde_;
    }
    if (!kilde)
        return;
    const TR_Visningsoppsett o = kilde();
    TR_SettVisningsoppsett(o);
    cLagRammeoppsett r;
    r.punktsky = o.PunktskyRammer;
    r.raster = o.RasterRammer;
    r.rasterAttributt = o.RasterEtikett;
    SettLagRammeoppsett(r);
}

bool CLagAdmin::TegnAlleLag(const cLagTegneoppdrag& bestilt)
{
    OppdaterVisningsoppsett();
    // A print draws every layer whole, from a cleared picture; the plot
    // views draw the plot area.
    int32_t jobb = -1;
    const bool plottejobb = LJ_HentJobbtype(&jobb) && jobb == LJ_PLOTT;
    const bool plott = ErPlottevisning(bestilt.visningstype);
    cLagTegneoppdrag oppdrag = bestilt;
    // One shared object for the whole job: the copies of the order made per layer still point to
    // the same one.
    if (!oppdrag.tjenerfeil)
        oppdrag.tjenerfeil = std::make_shared<cTjenerfeil>();
    if (plott || plottejobb)
        oppdrag.deler.clear();
    if (plott && oppdrag.plotteomraade)
        oppdrag.hjorner = *oppdrag.plotteomraade;
    std::vector<LagPeker> lag;
    LagPeker eneste;
    bool traader = true;
    {
        std::lock_guard lock(laas_);
        // The copy lets layers be added or removed while drawing goes on. tegner_ holds the same
        // layers so that AvbrytJobber can reach them from another thread.
        lag = lagListe_;
        tegner_ = lag;
        bilderGyldige_ = true;
        eneste = enesteLag_;
        traader = tegnITraader_;
        // The corners are stored after the plot area may have replaced them, so panning and the
        // overlays calculate with the view that was really drawn.
        sistHjorner_ = oppdrag.hjorner;
        sistBredde_ = oppdrag.bredde;
        sistHoyde_ = oppdrag.hoyde;
        visningstype_ = oppdrag.visningstype;
    }
    const auto avbrutt = [&] { return oppdrag.avbrutt && oppdrag.avbrutt(); };
    // Top first, as the list runs.
    std::vector<LagPeker> valgt;
    for (const LagPeker& l : lag) {
        if (l->Type() == LT_TEGNFORKLARING || l->Type() == 8)
            continue;
        // With a single chosen layer, it is drawn even if hidden, and the others keep the pictures
        // they have. Without one, hidden layers drop theirs, so no outdated picture turns up when
        // they are shown again.
        if (eneste ? l == eneste : skalVises(*l)) {
            valgt.push_back(l);
            if (plott || plottejobb)
                l->NullstillBilde();
        } else if (!eneste) {
            l->NullstillBilde();
        }
    }
    bool ok = true;
    if (traader) {
        // Starts at 0, so a layer whose thread could not be started counts as failed. The type is
        // char because vector<bool> packs its elements into shared bits, which threads cannot
        // write independently.
        std::vector<char> resultat(valgt.size(), 0);
        std::vector<std::thread> traad;
        traad.reserve(valgt.size());
        for (size_t i = 0; i < valgt.size(); ++i) {
            try {
                traad.emplace_back([&, i] { resultat[i] = lagTegnEtt(*valgt[i], oppdrag) ? 1 : 0; });
            } catch (const std::system_error& e) {
                // That layer stays undrawn; the others go on.
                plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra",
                              u"Klarer ikke å starte tegnetråd: \n" + plat::fromUtf8(e.what()), plat::NotifyButtons::Ok,
                              plat::NotifyAnswer::Ok});
            }
        }
        // The threads hold references to local variables here, so they must be joined before the
        // function goes on to return.
        for (std::thread& t : traad)
            t.join();
        ok = std::all_of(resultat.begin(), resultat.end(), [](char r) { return r != 0; });
    } else {
        // Bottom layer first, stopping at the first failure. The threaded branch differs: there
        // each started layer gets its attempt whatever happens to the others.
        for (auto it = valgt.rbegin(); it != valgt.rend() && ok; ++it)
            ok = lagTegnEtt(**it, oppdrag);
    }
    if (avbrutt()) {
        HL_StatusFeil(u"Tegning avbrutt!", false);
        ok = false;
    }
    std::lock_guard lock(laas_);
    tegner_.clear();
    return ok;
}

// Safe to call from another thread than the one drawing. laas_ is released before the waiting,
// since TegnAlleLag itself needs it to finish; outside a drawing tegner_ is empty and nothing
// happens.
void CLagAdmin::AvbrytJobber()
{
    std::vector<LagPeker> lag;
    {
        std::lock_guard lock(laas_);
        lag = tegner_;
    }
    for (const LagPeker& l : lag)
        l->AvbrytTegning();
}

// The shift is in pixels and the rectangle in terrain coordinates. Any shift other than (0, 0)
// makes OppdaterSkjerm move the kept picture instead of stacking the layers.
void CLagAdmin::SettForskyvning(int32_t dx, int32_t dy, double a1, double n1, double a2, double n2)
{
    std::lock_guard lock(laas_);
    forskyvningX_ = dx;
    forskyvningY_ = dy;
    forskyvningOmraade_[0] = a1, forskyvningOmraade_[1] = n1;
    forskyvningOmraade_[2] = a2, forskyvningOmraade_[3] = n2;
}

// Returns a null image when nothing has been composed yet or no data layer has an extent. The
// shift is set, used and reset to zero within one call, which is why laas_ is held although the
// inner calls lock it too.
QImage CLagAdmin::Panoreringsbilde(double dx, double dy)
{
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    const QImage kopi = Skjermkopi();
    if (kopi.isNull() || !HentOmraade(a0, n0, a1, n1))
        return {};
    QImage ut(kopi.size(), QImage::Format_RGB32);
    ut.setDevicePixelRatio(kopi.devicePixelRatio());
    const auto x = static_cast<int32_t>(std::lround(dx)), y = static_cast<int32_t>(std::lround(dy));
    // Under laas throughout, so that no other composing sees the shift.
    std::lock_guard lock(laas_);
    SettForskyvning(x, y, a0, n0, a1, n1);
    OppdaterSkjerm(ut);
    SettForskyvning(0, 0, a0, n0, a1, n1);
    return ut;
}

void CLagAdmin::ForskyvLagBilder(int32_t dx, int32_t dy)
{
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_)
        l->ForskyvBilde(dx, dy);
}

// Reuses the previous drawing, stretched to the new view, until a fresh one is ready. The result
// is true only when the main picture was reused; if only the web flag is set, just the image
// layers are stretched and the result is false.
bool CLagAdmin::StrekkLagBilder()
{
    int32_t jobb = -1;
    if (LJ_HentJobbtype(&jobb) && jobb == LJ_PLOTT)
        return false;
    cTegneflate* flate = Skjermflate();
    GH_Tegner* motor = flate ? flate->HentTegner() : nullptr;
    if (!motor)
        return false;
    double omr[4] = {};
    // Fetched before the engine's lock is taken, because it needs laas_. This function holds the
    // two locks one after the other and never together, which rules out a deadlock between them.
    const bool harOmr = HentOmraade(omr[0], omr[1], omr[2], omr[3]);
    char hoved = 0, web = 0;
    QRectF maal;
    {
        // The view changes the surface only under its engine's lock.
        std::lock_guard lock(motor->Laas());
        const Visningstilstand* v = flate->HentVisning();
        if (!v)
            return false;
        flate->HentGjenbruksflagg(&hoved, &web);
        if (!hoved && !web)
            return false;
        const double* f = v->forrigeHjorner;
        double ax = 0, ay = 0, bx = 0, by = 0;
        // Two opposite corners of the previous view, mapped to pixels of the current one, give the
        // rectangle the old picture now fills. If either cannot be mapped, maal stays empty and
        // the layer pictures are left alone.
        if (flate->TerrengTilPikselDobbel(f[0], f[1], &ax, &ay) && flate->TerrengTilPikselDobbel(f[4], f[5], &bx, &by))
            maal = QRectF(QPointF(ax, ay), QPointF(bx, by)).normalized();
        if (hoved)
            motor->GH_SkalerForrigeBilde(true, harOmr ? omr : nullptr);
        flate->HuskForrigeVindu(0, 0);
    }
    if (maal.isEmpty())
        return hoved != 0;
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_)
        if (hoved || l->ErBildeLag())
            l->StrekkBilde(maal);
    return hoved != 0;
}

void CLagAdmin::TilpassLagBilder(int32_t bredde, int32_t hoyde, double pikselforhold)
{
    std::lock_guard lock(laas_);
    for (const LagPeker& l : lagListe_)
        l->TilpassBilde(bredde, hoyde, pikselforhold);
}

// False makes OppdaterSkjerm paint plain background until the next TegnAlleLag sets it true again.
void CLagAdmin::SettBilderGyldige(bool g)
{
    std::lock_guard lock(laas_);
    bilderGyldige_ = g;
}

QImage CLagAdmin::Skjermkopi() const
{
    std::lock_guard lock(laas_);
    return skjermkopi_;
}

void CLagAdmin::SettSkjermSammensetting(std::function<void()> sammensetting)
{
    // Waits for a call running in another thread to end, so what the old function refers to can be
    // released once this returns.
    std::lock_guard lock(sammensettingLaas_);
    sammensetting_ = std::move(sammensetting);
}

void CLagAdmin::SettSammenSkjerm() const
{
    // Under its own lock, so that a window going away waits for it.
    std::lock_guard lock(sammensettingLaas_);
    if (sammensetting_)
        sammensetting_();
}

void CLagAdmin::OppdaterSkjerm(QImage& vindu, const std::function<bool()>& avbrutt, int32_t modus)
{
    const auto stopp = [&] { return avbrutt && avbrutt(); };
    if (stopp() || vindu.isNull())
        return;
    {
        std::lock_guard lock(laas_);
        const QColor bakgrunn = lagFarge(bakgrunnsfarge_);
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        // Without valid pictures or any data extent the window gets the background colour alone.
        // The kept copy is not replaced and no overlays are drawn.
        if (!bilderGyldige_ || !HentOmraade(a0, n0, a1, n1)) {
            vindu.fill(bakgrunn);
            return;
        }
        if (stopp())
            return;
        const bool flyttes = forskyvningX_ != 0 || forskyvningY_ != 0;
        if (flyttes && skjermkopi_.isNull())
            return;
        // Composed in a separate image and copied over in one step, so an interrupted composing
        // leaves the window as it was.
        QImage ut(vindu.size(), QImage::Format_ARGB32_Premultiplied);
        ut.setDevicePixelRatio(vindu.devicePixelRatio());
        // A print is composed on white paper.
        ut.fill(!flyttes && visningstype_ == LV_PLOTT ? QColor(Qt::white) : bakgrunn);
        {
            QPainter p(&ut);
            if (flyttes) {
                // The kept picture moved; the part of the terrain rectangle
                // it no longer covers is hatched.
                const double* r = forskyvningOmraade_;
                const std::array<std::pair<double, double>, 4> hjorne{
                    {{r[0], r[1]}, {r[0], r[3]}, {r[2], r[3]}, {r[2], r[1]}}};
                QPolygonF omraade;
                for (const auto& [a, n] : hjorne) {
                    QPointF pt;
                    if (!lagAdminTilPiksel(sistHjorner_, sistBredde_, sistHoyde_, a, n, pt))
                        break;
                    omraade << pt + QPointF(forskyvningX_, forskyvningY_);
                }
                // Fewer than four points means the last view had no extent, and the hatching is
                // left out.
                if (omraade.size() == 4) {
                    omraade << omraade.front();
                    p.setPen(Qt::NoPen);
                    p.setBrush(QBrush(lagFarge(0x60A0A0), Qt::DiagCrossPattern));
                    p.drawPolygon(omraade);
                }
                p.drawImage(QPointF(forskyvningX_, forskyvningY_), skjermkopi_);
            } else {
                const std::vector<LagPeker> lag = lagListe_;
                // From the back of the list to the front, so the first layer ends up on top.
                for (auto it = lag.rbegin(); it != lag.rend(); ++it) {
                    if (stopp())
                        return;
                    if (!skalVises(**it))
                        continue;
                    const QImage b = (*it)->Bilde();
                    if (b.isNull())
                        continue;
                    // Visibility runs from 0 to 255; 128, for instance, gives an opacity of about
                    // 0.5.
                    p.setOpacity((*it)->Synlighet() / 255.0);
                    p.drawImage(QPointF(0, 0), b);
                }
                p.setOpacity(1.0);
            }
        }
        if (stopp())
            return;
        // A shifted picture is never kept. Otherwise the next pan step would start from an already
        // moved image and the shifts would add up.
        if (!flyttes)
            skjermkopi_ = ut;
        QPainter v(&vindu);
        // Source mode replaces the window's pixels instead of blending with what was there before.
        v.setCompositionMode(QPainter::CompositionMode_Source);
        v.drawImage(QPointF(0, 0), ut);
        if (flyttes)
            return;
    }
    // The overlays after laas: they read settings and fonts of their own.
    if (modus == 1 && !stopp())
        TegnOverlegg(vindu);
}

void CLagAdmin::TegnOverlegg(QImage& bilde) const
{
    LagOverleggTegner tegner;
    {
        std::lock_guard lock(g_overleggLaas);
        tegner = g_overleggTegner;
    }
    if (!tegner || bilde.isNull())
        return;
    cLagOverlegg o;
    o.bilde = &bilde;
    {
        std::lock_guard lock(laas_);
        o.hjorner = sistHjorner_;
        o.visningstype = visningstype_;
        // The extract frame is asked for only when the setting is on and the foreground base is in
        // mode 1; otherwise the field keeps its default.
        if (gavloUttrekk_.load() && framgrunn_ && framgrunn_->BasePeker())
            o.uttrekksramme = framgrunn_->BasePeker()->LC_GetGavloModus() == 1;
    }
    // Called with neither lock held, on a picture that is already composed, so the overlays end up
    // on top of the layers.
    tegner(o);
}
