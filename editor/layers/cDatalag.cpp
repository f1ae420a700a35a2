#include "cDatalag.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <chrono>

#include <algorithm>
#include <bit>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>

#include "AppVerktoy.h"
#include "CTirbo.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "LagRammeoppsett.h"
#include "LangJobb.h"
#include "LesTegneregler.h"
#include "TR_Visningsoppsett.h"
#include "CTirboTjenester.h"
#include "PunktskyFarger.h"
#include "TegneJobb.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"
#include "TR_Visningsoppsett.h"
#include "cTegneflate.h"
#include "cDeltTegning.h"
#include "cTegneregler.h"

namespace {

// The request for the whole window.
cLagTegneoppdrag datalagHeltOppdrag(const cLagTegneoppdrag& o)
{
    cLagTegneoppdrag h = o;
    h.deler.clear();
    return h;
}

std::mutex g_standardKomfilLaas;
std::u16string g_standardKomfil;

// No outlines until the program hands its view settings over.
cLagRammeoppsett lagIngenRammer()
{
    cLagRammeoppsett r;
    for (TR_Rammeoppsett* o : {&r.punktsky, &r.raster})
        o->fyll = o->ramme = o->etikett = false;
    return r;
}

std::mutex g_lagRammeLaas;
cLagRammeoppsett g_lagRammer = lagIngenRammer();

Tegneoppsett datalagOppsett(const cLagTegneoppsett& o, bool medRegler)
{
    Tegneoppsett t;
    t.Tegn = o.TegnData;
    // Without a usable rule set the layer draws as without the command file.
    t.MedKommandofil = o.MedKom && medRegler;
    t.BrukFastFarge = o.BrukFastFargeMedKom;
    t.FastFarge = o.FastFargeMedKom;
    t.EnFarge = o.BrukFastFargeUtenKom;
    t.EnFargeVerdi = o.FastFargeUtenKom;
    t.Strekbredde = o.StrekBredde;
    t.Flater = o.Flater;
    t.Skraver = o.FlaterSkraver;
    t.VisKP = o.Kp;
    t.KPMaalestokk = o.KpMstk;
    t.VisAllePunkter = o.AllePkt;
    t.PunktMaalestokk = o.AllePktMstk;
    t.Punktdimensjon = o.PktDim;
    t.Objektpil = o.Objektpil;
    return t;
}

// MulDiv(a, b, c): a x b / c rounded, halves away from zero.
int32_t datalagMulDiv(int32_t a, int32_t b, int32_t c)
{
    return static_cast<int32_t>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

std::vector<LC_FILADM*> DatalagFiler(CTirbo& base)
{
    std::vector<LC_FILADM*> filer;
    LC_FILADM* f = nullptr;
    base.LC_InitNextFil(&f);
    while (base.LC_NextFil(&f, false))
        filer.push_back(f);
    return filer;
}

int32_t SynlighetTilProsent(int32_t synlighet)
{
    return datalagMulDiv(synlighet, 100, 255);
}

uint8_t ProsentTilSynlighet(int32_t prosent)
{
    return static_cast<uint8_t>(std::clamp(datalagMulDiv(prosent, 255, 100), 0, 255));
}

void SettStandardKommandofil(std::u16string sti)
{
    std::lock_guard lock(g_standardKomfilLaas);
    g_standardKomfil = std::move(sti);
}

std::u16string HentStandardKommandofil()
{
    std::lock_guard lock(g_standardKomfilLaas);
    return g_standardKomfil;
}

cDatalag::cDatalag(int32_t type, std::u16string navn)
    : base_(LagNyBase()), id_(UT_NyUuid()), type_(type), navn_(std::move(navn))
{
    kanMerkes_ = type == LT_FRAMGRUNN || type == LT_BAKGRUNN || type == LT_DATA || type == LT_GAVLO_OMRAADE ||
                 type == LT_WMS || type == LT_WFS;
    if (type == LT_FRAMGRUNN || type == LT_TEGNFORKLARING) {
        aktive_.FastFargeMedKom = 0;
        aktive_.FastFargeUtenKom = 0;
    } else if (type == LT_GAVLO_OMRAADE) {
        aktive_.StrekBredde = 1.0;
        aktive_.FastFargeUtenKom = 0xFF8080;
    } else if (type == LT_WFS) {
        aktive_.BrukFastFargeUtenKom = false;
        aktive_.Flater = true;
        synlighet_ = 223;
    }
    if (type == LT_RUTENETT)
        rutenett_ = cRutenettDef{};
    regler_ = lagRegler();
}

cDatalag::~cDatalag()
{
    {
        auto lock = AvbrytTegning();
    }
    if (webDel_)
        webDel_->LagSlettes(*this);
    std::lock_guard lock(bildeLaas_);
    regler_.reset();
    if (base_ && !ErWebLag() && type_ != LT_RUTENETT)
        StengAlleFiler(0, 1);
}

std::u16string cDatalag::HentVisningsnavn() const
{
    if (type_ == LT_FRAMGRUNN)
        return navn_ + u" (Framgrunn)";
    if (type_ == LT_BAKGRUNN)
        return navn_ + u" (Bakgrunn)";
    return navn_;
}

bool cDatalag::SettType(int32_t type)
{
    const auto gyldig = [](int32_t t) { return t >= LT_FRAMGRUNN && t <= LT_DATA; };
    if (!gyldig(type) || !gyldig(type_) || type == type_)
        return false;
    type_ = type;
    return true;
}

void cDatalag::HentTegneoppsett(cLagTegneoppsett& aktive, cLagTegneoppsett& passive) const
{
    std::lock_guard lock(oppsettLaas_);
    aktive = aktive_;
    passive = passive_;
}

void cDatalag::SettTegneoppsettAktive(const cLagTegneoppsett& o)
{
    auto stopp = AvbrytTegning();
    std::lock_guard lock(oppsettLaas_);
    aktive_ = o;
}

void cDatalag::SettTegneoppsettPassive(const cLagTegneoppsett& o)
{
    auto stopp = AvbrytTegning();
    std::lock_guard lock(oppsettLaas_);
    passive_ = o;
}

void cDatalag::SettSynlighet(uint8_t s)
{
    synlighet_ = s;
}

void cDatalag::SettRefMaalestokk(int32_t m)
{
    auto stopp = AvbrytTegning();
    refMaalestokk_ = m;
}

std::optional<cRutenettDef> cDatalag::HentRutenett() const
{
    std::lock_guard lock(oppsettLaas_);
    return rutenett_;
}

void cDatalag::SettRutenett(const cRutenettDef& r)
{
    auto stopp = AvbrytTegning();
    std::lock_guard lock(oppsettLaas_);
    rutenett_ = r;
}

std::shared_ptr<cTegneregler> cDatalag::lagRegler()
{
    auto r = std::make_shared<cTegneregler>(base_.get(), this, nullptr, nullptr);
    TR_SettLagvisning(*r, static_cast<int16_t>(type_), bildeTransparens_.load());
    return r;
}

void cDatalag::VisStatus(std::u16string_view tekst) const
{
    int32_t jobb = -1;
    if (!LJ_HentJobbtype(&jobb) || jobb != LJ_PLOTT)
        return;
    HL_StatusInfo(UT_Fmt(type_ == LT_BAKGRUNN ? u"Bakgrunn, %s" : u"Framgrunn, %s", std::u16string(tekst)));
}

std::shared_ptr<cTegneregler> cDatalag::Regler() const
{
    std::lock_guard lock(bildeLaas_);
    return regler_;
}

std::unique_lock<std::mutex> cDatalag::AvbrytTegning()
{
    avbryt_ = true;
    std::unique_lock lock(tegneLaas_);
    avbryt_ = false;
    return lock;
}

bool cDatalag::avbrutt(const std::function<bool()>& f) const
{
    return avbryt_.load() || (f && f());
}

bool cDatalag::ByttKommandofil(std::u16string_view sti)
{
    if (sti.empty()) {
        auto stopp = AvbrytTegning();
        for (LC_FILADM* f : DatalagFiler(*base_))
            base_->LC_EraseAllPrioritet(f);
        if (!komfil_.empty() || Regler()->HentUtvalgBlokk()) {
            komfil_.clear();
            komfilTid_.reset();
            {
                std::lock_guard lock(bildeLaas_);
                regler_ = lagRegler();
            }
            std::lock_guard lock(oppsettLaas_);
            aktive_.MedKom = false;
            passive_.MedKom = false;
        }
        return true;
    }
    // A complete new set is read before anything is swapped, and outside
    // the drawing lock: the reader's messages are shown while no lock is
    // held, and a drawing never sees a half-read rule set.
    const std::u16string ny(sti);
    const Kommandofilstempel tid = LesKommandofilstempel(ny);
    auto nye = lagRegler();
    nye->Symbolkatalog = Regler()->Symbolkatalog;
    const bool ok = LesKommandofil(*base_, *nye, ny);
    auto stopp = AvbrytTegning();
    for (LC_FILADM* f : DatalagFiler(*base_))
        base_->LC_EraseAllPrioritet(f);
    // The time of a failed read is kept too: the file is read again only
    // when it changes.
    komfil_ = ny;
    komfilTid_ = tid;
    ++lesinger_;
    std::lock_guard lock(bildeLaas_);
    if (ok)
        regler_ = std::move(nye);
    else
        regler_ = lagRegler();
    return ok;
}

bool cDatalag::SjekkKomfilEndret()
{
    if (folgerStandard_) {
        const std::u16string standard = HentStandardKommandofil();
        if (standard != komfil_) {
            const bool ok = ByttKommandofil(standard);
            std::lock_guard lock(oppsettLaas_);
            // As a command file opened for the layer: the active data by
            // its rules, what lies outside the selection in the inactive
            // set-up's one colour.
            aktive_.MedKom = !standard.empty();
            return ok;
        }
    }
    if (komfil_.empty())
        return true;
    const Kommandofilstempel naa = LesKommandofilstempel(komfil_);
    // A file that is gone keeps the old rules; a failed read is tried again
    // only when the file has changed since.
    if (!naa.finnes || (komfilTid_ && *komfilTid_ == naa))
        return true;
    const std::u16string sti = komfil_;
    return ByttKommandofil(sti);
}

int16_t cDatalag::AntallFiler() const
{
    return base_->LC_AntallFiler();
}

void cDatalag::StengFil(LC_FILADM* fil, int16_t idxModus, int16_t lukkModus)
{
    if (!fil)
        return;
    std::error_code ec;
    const std::filesystem::path mappe = UT_TilPath(fil->Navn).parent_path();
    const std::filesystem::path temp = UT_TilPath(HentTempKatalog());
    const bool iTemp = !temp.empty() && (mappe == temp.lexically_normal() || std::filesystem::equivalent(mappe, temp, ec));
    if (iTemp)
        base_->LC_CloseDatafil(fil, 0, 0);
    else
        base_->LC_CloseDatafil(fil, idxModus, lukkModus);
}

void cDatalag::StengAlleFiler(int16_t idxModus, int16_t lukkModus)
{
    for (LC_FILADM* f : DatalagFiler(*base_))
        StengFil(f, idxModus, lukkModus);
}

void cDatalag::LagArbeidsmappe(std::u16string_view mappenavn)
{
    namespace fs = std::filesystem;
    // The name stays one folder inside the temporary folder.
    std::u16string navn(mappenavn);
    for (char16_t& c : navn)
        if (c == u'/' || c == u'\\')
            c = u'_';
    if (navn.empty() || navn == u"." || navn == u"..")
        navn = u"_" + navn;
    const fs::path temp = UT_TilPath(HentTempKatalog());
    fs::create_directories(temp);
    // create_directory tells whether this call made it, so two layers never
    // get the same folder.
    for (int32_t n = 0;; ++n) {
        const fs::path kandidat = temp / UT_TilPath(n == 0 ? navn : navn + UT_Fmt(u"-%d", n));
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(kandidat, ec);
        if (ec && st.type() != fs::file_type::not_found)
            throw fs::filesystem_error("exists", kandidat, ec);
        if (fs::exists(st) || !fs::create_directory(kandidat))
            continue;
        arbeidsmappe_ = UT_FraPath(kandidat / "");
        return;
    }
}

bool cDatalag::SkalTegnes() const
{
    std::lock_guard lock(oppsettLaas_);
    if (type_ == LT_FRAMGRUNN)
        return aktive_.TegnData || passive_.TegnData;
    return aktive_.TegnData;
}

void cDatalag::NullstillBilde()
{
    std::lock_guard lock(bildeLaas_);
    if (!bilde_.isNull())
        bilde_.fill(Qt::transparent);
}

QImage cDatalag::Bilde() const
{
    std::lock_guard lock(bildeLaas_);
    return bilde_;
}

bool cDatalag::TegnGruppeIBildet(int16_t hva, uint32_t farge, int32_t forste, int32_t siste)
{
    if (!ErDatalag())
        return false;
    std::unique_lock tegner(tegneLaas_);
    QImage bilde;
    Bildevindu vindu;
    qint64 kilde = 0;
    {
        std::lock_guard lock(bildeLaas_);
        if (!bildevindu_ || bilde_.isNull())
            return false;
        vindu = *bildevindu_;
        kilde = bilde_.cacheKey();
        bilde = bilde_.copy();
    }
    // Drawn in device pixels, as the drawing drew it.
    const double dpr = bilde.devicePixelRatio();
    bilde.setDevicePixelRatio(1.0);
    {
        const std::shared_ptr<cTegneregler> regler = tegneregler();
        const TR_Bildeflate flate(bilde, *regler, vindu.hjorner, vindu.opplosning);
        if (!flate.Gyldig())
            return false;
        regler->TegnGruppe(hva, farge, forste, siste);
    }
    bilde.setDevicePixelRatio(dpr);
    std::lock_guard lock(bildeLaas_);
    // A pan or a resize meanwhile has moved the pixels the group was drawn on.
    if (!bildevindu_ || bilde_.cacheKey() != kilde)
        return false;
    bilde_ = std::move(bilde);
    return true;
}

namespace {

// A transparent picture of the size with the old one painted on it as tegn
// does (on the device's pixels: the old picture's ratio set aside).
QImage datalagOmtegnet(const QImage& gammelt, QSize str, const std::function<void(QPainter&, const QImage&)>& tegn)
{
    QImage ny(str, QImage::Format_ARGB32_Premultiplied);
    ny.fill(Qt::transparent);
    QImage gammel = gammelt;
    gammel.setDevicePixelRatio(1.0);
    {
        QPainter p(&ny);
        tegn(p, gammel);
    }
    return ny;
}

} // namespace

void cDatalag::ForskyvBilde(int32_t dx, int32_t dy)
{
    std::lock_guard lock(bildeLaas_);
    if (bilde_.isNull() || (dx == 0 && dy == 0))
        return;
    bildevindu_.reset();
    const double dpr = bilde_.devicePixelRatio();
    QImage ny = datalagOmtegnet(bilde_, bilde_.size(), [&](QPainter& p, const QImage& gammel) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(static_cast<int>(std::lround(dx * dpr)), static_cast<int>(std::lround(dy * dpr))), gammel);
    });
    ny.setDevicePixelRatio(dpr);
    ny.setDotsPerMeterX(bilde_.dotsPerMeterX());
    ny.setDotsPerMeterY(bilde_.dotsPerMeterY());
    bilde_ = std::move(ny);
}

void cDatalag::TilpassBilde(int32_t bredde, int32_t hoyde, double pikselforhold)
{
    const QSize str(static_cast<int>(std::lround(bredde * pikselforhold)),
                    static_cast<int>(std::lround(hoyde * pikselforhold)));
    std::lock_guard lock(bildeLaas_);
    if (bilde_.isNull() || str.isEmpty() || bilde_.size() == str)
        return;
    bildevindu_.reset();
    QImage ny = datalagOmtegnet(bilde_, str, [](QPainter& p, const QImage& gammel) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), gammel);
    });
    ny.setDevicePixelRatio(pikselforhold);
    bilde_ = std::move(ny);
}

void cDatalag::StrekkBilde(const QRectF& maal)
{
    std::lock_guard lock(bildeLaas_);
    if (bilde_.isNull() || !maal.isValid())
        return;
    bildevindu_.reset();
    const double dpr = bilde_.devicePixelRatio();
    QImage ny = datalagOmtegnet(bilde_, bilde_.size(), [&](QPainter& p, const QImage& gammel) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(maal.x() * dpr, maal.y() * dpr, maal.width() * dpr, maal.height() * dpr), gammel);
    });
    ny.setDevicePixelRatio(dpr);
    ny.setDotsPerMeterX(bilde_.dotsPerMeterX());
    ny.setDotsPerMeterY(bilde_.dotsPerMeterY());
    bilde_ = std::move(ny);
}

void cDatalag::SettWebDel(std::shared_ptr<cWebLagDel> del)
{
    auto stopp = AvbrytTegning();
    std::lock_guard lock(oppsettLaas_);
    webDel_ = std::move(del);
}

std::shared_ptr<cWebLagDel> cDatalag::WebDel() const
{
    std::lock_guard lock(oppsettLaas_);
    return webDel_;
}

bool cDatalag::tegnWeb(cTegneregler& regler, const cLagTegneoppdrag& o, const std::function<bool()>& tegnDataene)
{
    const std::shared_ptr<cWebLagDel> del = WebDel();
    cLagTegneoppsett aktive, passive;
    HentTegneoppsett(aktive, passive);
    if (!del || !aktive.TegnData)
        return !avbrutt(o.avbrutt);
    regler.Aktiv = datalagOppsett(aktive, false);
    regler.Inaktiv = regler.Aktiv;
    regler.Forgrunnslag = false;
    regler.Utvalgsfilter = false;
    return del->HentOgTegn(*this, regler, o, [this, &o] { return avbrutt(o.avbrutt); }, tegnDataene);
}

bool cDatalag::Tegn(const cLagTegneoppdrag& o)
{
    // A web layer fetches its whole view.
    if (ErWebLag() && !o.deler.empty())
        return Tegn(datalagHeltOppdrag(o));
    std::unique_lock tegner(tegneLaas_);
    if (o.bredde <= 0 || o.hoyde <= 0)
        return false;
    const int32_t b = static_cast<int32_t>(std::lround(o.bredde * o.pikselforhold));
    const int32_t h = static_cast<int32_t>(std::lround(o.hoyde * o.pikselforhold));
    QImage bilde(b, h, QImage::Format_ARGB32_Premultiplied);
    if (bilde.isNull())
        return false;
    bilde.fill(Qt::transparent);
    // A partial drawing keeps the old picture outside its parts; without an
    // old picture of this size the whole window is drawn.
    QImage gammel;
    if (!o.deler.empty()) {
        std::lock_guard lock(bildeLaas_);
        if (bilde_.size() == QSize(b, h))
            gammel = bilde_;
    }
    const bool delvis = !gammel.isNull();
    const auto leverbart = [&](const QImage& tegnet) {
        QImage ut;
        if (!delvis) {
            ut = tegnet.copy();
        } else {
            ut = gammel.copy();
            ut.setDevicePixelRatio(1.0);
            QPainter p(&ut);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const cLagDelomraade& d : o.deler) {
                const QRect r = QRectF(d.x * o.pikselforhold, d.y * o.pikselforhold, d.bredde * o.pikselforhold,
                                       d.hoyde * o.pikselforhold)
                                    .toAlignedRect()
                                    .intersected(QRect(0, 0, b, h));
                p.drawImage(r.topLeft(), tegnet, r);
            }
        }
        ut.setDevicePixelRatio(o.pikselforhold);
        ut.setDotsPerMeterX(tegnet.dotsPerMeterX());
        ut.setDotsPerMeterY(tegnet.dotsPerMeterY());
        return ut;
    };
    const std::shared_ptr<cTegneregler> regler = Regler();

    bool ferdig = true;
    {
        const double opplosning = TR_SKJERM_OPPLOSNING * o.pikselforhold;
        const TR_Bildeflate flate(bilde, *regler, o.hjorner, opplosning);
        if (!flate.Gyldig())
            return false;
        regler->SettRefMstkLag(refMaalestokk_.load());
        TR_SettLagvisning(*regler, static_cast<int16_t>(type_), bildeTransparens_.load());
        if (type_ == LT_RUTENETT)
            ferdig = tegnRutenett(*regler, o.avbrutt);
        else if (ErWebLag())
            ferdig = tegnWeb(*regler, o, [&] {
                return tegnData(bilde, o, *regler, flate.Maalestokk(), opplosning, leverbart);
            });
        else
            ferdig = tegnData(bilde, delvis ? o : datalagHeltOppdrag(o), *regler, flate.Maalestokk(), opplosning,
                              leverbart);
        regler->SettPrioritet(-1);
    }
    if (!ferdig || avbrutt(o.avbrutt))
        return false;
    QImage ut = leverbart(bilde);
    {
        std::lock_guard lock(bildeLaas_);
        bilde_ = std::move(ut);
        if (o.visningstype == LV_KARTVINDU && ErDatalag())
            bildevindu_ = Bildevindu{o.hjorner, TR_SKJERM_OPPLOSNING * o.pikselforhold};
        else
            bildevindu_.reset();
    }
    if (ErWebLag())
        if (const std::shared_ptr<cWebLagDel> del = WebDel())
            del->Tegnet(*this);
    return true;
}

namespace {

// The rules are bound to a surface for one drawing only.
struct DatalagKobling {
    cTegneregler& r;
    ~DatalagKobling() { r.KobleTil(nullptr, nullptr); }
};

} // namespace

std::shared_ptr<cTegneregler> cDatalag::tegneregler() const
{
    const std::shared_ptr<cTegneregler> regler = Regler();
    regler->SettRefMstkLag(refMaalestokk_.load());
    TR_SettLagvisning(*regler, static_cast<int16_t>(type_), bildeTransparens_.load());
    return regler;
}

bool cDatalag::TegnPaaFlate(cTegneflate& flate, const cLagTegneoppdrag& o)
{
    std::unique_lock tegner(tegneLaas_);
    const std::shared_ptr<cTegneregler> regler = tegneregler();
    const DatalagKobling kobling{*regler};
    regler->KobleTil(&flate, flate.HentTegner());
    bool ferdig = true;
    QImage ingen;
    const cLagTegneoppdrag helt = datalagHeltOppdrag(o);
    const auto data = [&] { return tegnData(ingen, helt, *regler, flate.HentMaalestokkfaktor(), 0, {}); };
    if (type_ == LT_RUTENETT)
        ferdig = tegnRutenett(*regler, o.avbrutt);
    else if (type_ == LT_TEGNFORKLARING)
        ferdig = tegnTegnforklaring(*regler, o.avbrutt);
    else if (ErWebLag())
        ferdig = tegnWeb(*regler, helt, data);
    else
        ferdig = data();
    regler->SettPrioritet(-1);
    if (!ferdig || avbrutt(o.avbrutt))
        return false;
    if (ErWebLag())
        if (const std::shared_ptr<cWebLagDel> del = WebDel())
            del->Tegnet(*this);
    return true;
}

bool cDatalag::BrukerRasteroperasjoner() const
{
    return Regler()->BrukerRasteroperasjoner();
}

bool cDatalag::tegnRutenett(cTegneregler& regler, const std::function<bool()>& avbr)
{
    cLagTegneoppsett a, p;
    HentTegneoppsett(a, p);
    const std::optional<cRutenettDef> r = HentRutenett();
    if (!r || !a.TegnData || avbrutt(avbr))
        return !avbrutt(avbr);
    regler.TegnRutenett(r->Farge, r->StrekBredde, r->LengdeOst, r->LengdeNord, r->AvstandOst, r->AvstandNord,
                        r->OffsetOst, r->OffsetNord);
    return !avbrutt(avbr);
}

bool cDatalag::tegnTegnforklaring(cTegneregler& regler, const std::function<bool()>& avbr)
{
    return tegnTegnforklaringsgrupper(regler, {}, {}, avbr);
}

bool cDatalag::tegnTegnforklaringsgrupper(cTegneregler& regler, const std::function<bool(const LC_BGR&)>& foer,
                                          const std::function<void(const LC_BGR&)>& etter,
                                          const std::function<bool()>& avbr)
{
    // A legend shows the rules as they are, whatever the set-up says, and
    // its headings and texts by the legend's own rules of the command file.
    regler.Aktiv.Tegn = true;
    regler.Aktiv.MedKommandofil = true;
    regler.Aktiv.BrukFastFarge = false;
    if (!regler.FinnTegneregel(nullptr, regler.TegnforklaringNavn(TF_OVERSKRIFT)) && !Komfil().empty()) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(plat::toUtf8(Komfil()).c_str(), "rb"),
                                                          &std::fclose);
        if (f)
            LesTegnforklaringDef(regler, f.get(), nullptr);
    }
    CTirbo& base = Base();
    const int32_t ref = refMaalestokk_.load();
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false) && !avbrutt(avbr)) {
        if (bgr.lNr <= 0 || (foer && !foer(bgr)))
            continue;
        int32_t antPkt = 0;
        if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
            continue;
        int16_t linje = 2;
        const char16_t* regel = base.LC_GetGP(u"..TEGNEREGEL", &linje, base.LC_AntGi());
        if (regel)
            regler.TegnGruppeMedRegel(5, TR_EGEN_FARGE, 1, antPkt, regel, ref);
        if (etter)
            etter(bgr);
    }
    return !avbrutt(avbr);
}

bool cDatalag::TegnTegnforklaringGruppevis(
    const std::function<cTegneflate*(const LC_BGR&, const std::array<double, 4>&)>& flateFor,
    const std::function<void(const LC_BGR&)>& ferdig, const std::function<bool()>& avbr)
{
    std::unique_lock tegner(tegneLaas_);
    const std::shared_ptr<cTegneregler> regler = tegneregler();
    const DatalagKobling kobling{*regler};
    CTirbo& base = Base();
    const bool ferdigTegnet = tegnTegnforklaringsgrupper(
        *regler,
        [&](const LC_BGR& bgr) {
            std::array<double, 4> boks{};
            if (!base.LC_GetGrWin(&bgr, &boks[0], &boks[1], &boks[2], &boks[3]))
                return false;
            cTegneflate* flate = flateFor(bgr, boks);
            if (!flate || !flate->HentTegner())
                return false;
            regler->KobleTil(flate, flate->HentTegner());
            return true;
        },
        [&](const LC_BGR& bgr) {
            // The caller may free the group's surface: the rules let go of it first.
            regler->KobleTil(nullptr, nullptr);
            if (ferdig)
                ferdig(bgr);
        },
        avbr);
    regler->SettPrioritet(-1);
    return ferdigTegnet;
}

namespace {
std::atomic<bool> g_tegningPerPrioritet{false};
std::atomic<bool> g_vinduSkannes{false};
}

void cDatalag::SettVinduSkannes(bool paa)
{
    g_vinduSkannes = paa;
}

void cDatalag::SettTegningPerPrioritet(bool paa)
{
    g_tegningPerPrioritet = paa;
}

bool cDatalag::tegnData(QImage& bilde, const cLagTegneoppdrag& o, cTegneregler& regler, double mstk,
                        double opplosning, const std::function<QImage(const QImage&)>& leverbart)
{
    // Between groups: the abort, and now and then the picture as far as it
    // has come, for the window's composing while the layers draw.
    auto sistVist = std::chrono::steady_clock::now();
    uint32_t kall = 0;
    const auto stoppEllerVis = [&] {
        if (avbrutt(o.avbrutt))
            return true;
        // The clock is asked every 64th group: a group takes microseconds.
        if (!leverbart || ++kall % 64 != 0)
            return false;
        const auto naa = std::chrono::steady_clock::now();
        if (naa - sistVist >= std::chrono::milliseconds(300)) {
            sistVist = naa;
            QImage del = leverbart(bilde);
            std::lock_guard lock(bildeLaas_);
            bilde_ = std::move(del);
            // Of this drawing's window only once it has ended.
            bildevindu_.reset();
        }
        return false;
    };
    cLagTegneoppsett aktive, passive;
    HentTegneoppsett(aktive, passive);
    if (type_ == LT_FRAMGRUNN ? !(aktive.TegnData || passive.TegnData) : !aktive.TegnData)
        return true;
    CTirbo& base = *base_;
    regler.NullstillMasker();
    // The block does not change through a drawing (a change stops it).
    regler.HuskUtvalgSvar(true);
    regler.ForberedTreffminne();
    struct Glem {
        cTegneregler& r;
        ~Glem() { r.HuskUtvalgSvar(false); }
    } glem{regler};
    LC_UTVALG_BLOKK* blokk = regler.HentUtvalgBlokk();
    const bool medRegler = blokk != nullptr;
    regler.Aktiv = datalagOppsett(aktive, medRegler);
    regler.Inaktiv = datalagOppsett(passive, medRegler);
    const bool toPass = type_ == LT_FRAMGRUNN || type_ == LT_TEGNFORKLARING;
    regler.Forgrunnslag = type_ == LT_FRAMGRUNN;
    regler.Utvalgsfilter = toPass && o.utvalgAktivt;
    const int16_t maksPrioritet = medRegler ? base.LC_MaksPrioritet(blokk) : 0;

    // The search rectangle: the extent of the corners, wider when drawing
    // by the rules (symbols and texts reach outside their groups).
    // A partial drawing searches only its parts' boxes.
    const double* k = o.hjorner.data();
    double minA = k[0], maxA = k[0], minN = k[1], maxN = k[1];
    for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, k[2 * i]), maxA = std::max(maxA, k[2 * i]);
        minN = std::min(minN, k[2 * i + 1]), maxN = std::max(maxN, k[2 * i + 1]);
    }
    const bool medKom = toPass ? (aktive.MedKom || passive.MedKom) : aktive.MedKom;
    // The widening is that of the whole window, also for a part.
    const double dA = medKom && medRegler ? (maxA - minA) / 10.0 : 0.0;
    const double dN = medKom && medRegler ? (maxN - minN) / 20.0 : 0.0;
    std::vector<std::array<double, 4>> sok;
    if (o.deler.empty())
        sok.push_back({minA - dA, minN - dN, maxA + dA, maxN + dN});
    for (const cLagDelomraade& d : o.deler)
        sok.push_back({d.minA - dA, d.minN - dN, d.maxA + dA, d.maxN + dN});

    // pass: 0 every group, 1 the groups outside the selection, 2 those in it.
    const auto iPass = [&](const LC_BGR& bgr, int pass) {
        if (pass == 0)
            return true;
        const bool valgt = base.LC_GetBt(&bgr, 1) != 0;
        return pass == 2 ? valgt : !valgt;
    };
    // Point-cloud groups only in the scale bands the point-cloud set-up
    // draws.
    const PunktskyTegning lasOppsett = HentPunktskyTegning();
    const bool punktskyVises = lasOppsett.baand[static_cast<size_t>(PunktskyBaand(lasOppsett, mstk))].tegn;
    // In the search rectangle, and not a point-cloud group out of its band.
    const auto iVindu = [&](const LC_BGR& bgr) {
        if (!punktskyVises && bgr.pFil && bgr.pFil->ulFilType == LC_FILTYPE_LAS)
            return false;
        double g0 = 0, h0 = 0, g1 = 0, h1 = 0;
        if (!base.LC_GetGrWin(&bgr, &g0, &h0, &g1, &h1))
            return true;
        return std::any_of(sok.begin(), sok.end(), [&](const std::array<double, 4>& s) {
            return !(g1 < s[0] || g0 > s[2] || h1 < s[1] || h0 > s[3]);
        });
    };
    const auto les = [&](LC_BGR& bgr) {
        const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        return navn >= 0 && navn != L_HODE;
    };
    // The masks' texts are looked for in the whole search area.
    double sokMinA = sok.front()[0], sokMinN = sok.front()[1], sokMaxA = sok.front()[2], sokMaxN = sok.front()[3];
    for (const auto& s : sok) {
        sokMinA = std::min(sokMinA, s[0]), sokMinN = std::min(sokMinN, s[1]);
        sokMaxA = std::max(sokMaxA, s[2]), sokMaxN = std::max(sokMaxN, s[3]);
    }
    // A search area under a tenth of the base's is gathered through the
    // geographical index (in the base's order, as a run gives them): a
    // zoomed-in window costs what it shows, not a run over every group.
    const double* baseOmr = base.LC_GetBaseOmrHoyde();
    const bool medIndeks = !g_vinduSkannes && baseOmr &&
                           (sokMaxA - sokMinA) * (sokMaxN - sokMinN) <
                               (baseOmr[2] - baseOmr[0]) * (baseOmr[3] - baseOmr[1]) / 10.0;
    std::vector<LC_BGR> iIndeksen;
    if (medIndeks)
        base.LC_SokOmrListe(sok, iIndeksen);
    // The groups of the search rectangle in this pass, in the base's order,
    // gathered once and kept for the next run over them.
    std::vector<LC_BGR> iVinduet;
    int samletPass = -1;
    const auto grupper = [&](int pass) -> const std::vector<LC_BGR>* {
        if (samletPass == pass)
            return &iVinduet;
        iVinduet.clear();
        if (medIndeks) {
            for (const LC_BGR& bgr : iIndeksen) {
                if (stoppEllerVis())
                    return nullptr;
                if ((punktskyVises || bgr.pFil->ulFilType != LC_FILTYPE_LAS) && iPass(bgr, pass))
                    iVinduet.push_back(bgr);
            }
        } else {
            // A window this large holds most of the groups: room for all
            // of them, not a vector grown and copied as it fills.
            size_t ant = 0;
            for (const LC_FILADM* f : DatalagFiler(base))
                ant += static_cast<size_t>(std::max<int32_t>(f->lAntGr, 0));
            iVinduet.reserve(ant);
            LC_BGR bgr;
            base.LC_InitNextBgr(&bgr);
            while (base.LC_NextBgr(&bgr, false)) {
                if (stoppEllerVis())
                    return nullptr;
                if (iVindu(bgr) && iPass(bgr, pass))
                    iVinduet.push_back(bgr);
            }
        }
        samletPass = pass;
        return &iVinduet;
    };
    // The groups drawn, and the priorities worked out, split over threads
    // where that gives the same picture.
    cDeltTegning delt(base, regler, bilde, o.hjorner, opplosning);
    const std::function<bool()> avbruttNaa = [&] { return avbrutt(o.avbrutt); };
    // By priority: every priority in turn, the groups of that priority;
    // lines of rules that name a mask break under the mask's texts. The
    // priorities of the groups are worked out first (a group read for it
    // is read again when drawn), then each priority's groups are drawn in
    // the base's order.
    const auto prioritert = [&](int pass) {
        regler.ForberedMasker(u"", sokMinA, sokMinN, sokMaxA, sokMaxN);
        struct Maskeslutt {
            cTegneregler& r;
            ~Maskeslutt() { r.AvsluttMasker(); }
        } maskeslutt{regler};
        if (g_tegningPerPrioritet) {
            for (int16_t i = 0; i <= maksPrioritet; ++i) {
                regler.SettPrioritet(i);
                LC_BGR bgr;
                base.LC_InitNextBgr(&bgr);
                while (base.LC_NextBgr(&bgr, false)) {
                    if (stoppEllerVis())
                        return false;
                    if (!iVindu(bgr) || !iPass(bgr, pass))
                        continue;
                    bool lest = false;
                    if (!base.LC_InqPrioritet(&bgr, 127)) {
                        if (!les(bgr))
                            continue;
                        lest = true;
                        base.LC_BeregnPrioritet(blokk);
                    }
                    if (base.LC_InqPrioritet(&bgr, i) && (lest || les(bgr))) {
                        regler.AktiverMasker();
                        regler.TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
                    }
                }
            }
            return true;
        }
        const std::vector<LC_BGR>* alle = grupper(pass);
        std::vector<uint8_t> prioritet;
        if (!alle || !delt.BeregnPrioriteter(*alle, blokk, stoppEllerVis, avbruttNaa, prioritet))
            return false;
        // Each priority's groups in the base's order, the priorities in
        // turn: counted first, then laid out in one vector, which a list
        // per priority grown group by group and copied costs twice over;
        // the base is asked again only for groups of several priorities.
        const auto hverPrioritet = [&](auto&& gjor) {
            for (size_t g = 0; g < alle->size(); ++g) {
                const LC_BGR& bgr = (*alle)[g];
                // (Up to 127 the mark of priorities worked out is one.)
                if (maksPrioritet < 127 && prioritet[g] != cDeltTegning::FLERE_PRIORITETER) {
                    if (prioritet[g] <= maksPrioritet)
                        gjor(bgr, static_cast<size_t>(prioritet[g]));
                    continue;
                }
                uint32_t bits[4] = {};
                if (!base.LC_GetPrioriteter(&bgr, bits))
                    continue;
                // The bits set, lowest first.
                for (int ord = 0; ord < 4 && ord * 32 <= maksPrioritet; ++ord)
                    for (uint32_t w = bits[ord]; w != 0; w &= w - 1) {
                        const int i = ord * 32 + std::countr_zero(w);
                        if (i <= maksPrioritet)
                            gjor(bgr, static_cast<size_t>(i));
                    }
            }
        };
        std::vector<size_t> plass(static_cast<size_t>(maksPrioritet) + 2, 0);
        hverPrioritet([&](const LC_BGR&, size_t i) { ++plass[i + 1]; });
        std::partial_sum(plass.begin(), plass.end(), plass.begin());
        std::vector<cTegnepost> poster(plass.back());
        hverPrioritet([&](const LC_BGR& bgr, size_t i) {
            poster[plass[i]++] = {bgr, static_cast<int16_t>(i), TR_TEGN_ALT};
        });
        return delt.Tegn(poster, true, stoppEllerVis, avbruttNaa);
    };
    // Simply: areas first, then lines, points and texts on top.
    const auto enkel = [&](int pass, const cLagTegneoppsett& oppsett) {
        regler.SettPrioritet(-1);
        for (const int16_t hva : {TR_TEGN_FLATER, TR_TEGN_UTEN_FLATER}) {
            if (hva == TR_TEGN_FLATER && !(regler.HarFlateregler() || oppsett.Flater))
                continue;
            VisStatus(hva == TR_TEGN_FLATER ? u"flater" : u"linjer og punkt");
            const std::vector<LC_BGR>* alle = grupper(pass);
            if (!alle)
                return false;
            std::vector<cTegnepost> poster;
            poster.reserve(alle->size());
            for (const LC_BGR& bgr : *alle)
                poster.push_back({bgr, -1, hva});
            if (!delt.Tegn(poster, false, stoppEllerVis, avbruttNaa))
                return false;
        }
        return true;
    };
    const auto tegnPass = [&](int pass, const cLagTegneoppsett& oppsett) {
        if (maksPrioritet > 0 && oppsett.MedKom && medRegler) {
            VisStatus(u"prioritetsstyrt");
            return prioritert(pass);
        }
        return enkel(pass, oppsett);
    };

    if (toPass) {
        // The inactive pass only while a selection is in force.
        if (o.utvalgAktivt && passive.TegnData && !tegnPass(1, passive))
            return false;
        if (aktive.TegnData && !tegnPass(o.utvalgAktivt ? 2 : 0, aktive))
            return false;
    } else if (!tegnPass(0, aktive)) {
        return false;
    }
    if (avbrutt(o.avbrutt))
        return false;
    // Over the groups: the outlines of the raster references, then of the
    // point-cloud files.
    const cLagRammeoppsett rammer = HentLagRammeoppsett();
    regler.TegnRasterRammer(rammer.raster, rammer.rasterAttributt, minA, minN, maxA, maxN);
    regler.TegnPunktskyRammer(rammer.punktsky);
    return !avbrutt(o.avbrutt);
}

void SettLagRammeoppsett(const cLagRammeoppsett& oppsett)
{
    std::lock_guard laas(g_lagRammeLaas);
    g_lagRammer = oppsett;
}

cLagRammeoppsett HentLagRammeoppsett()
{
    std::lock_guard laas(g_lagRammeLaas);
    return g_lagRammer;
}
