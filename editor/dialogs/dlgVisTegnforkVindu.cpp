/*
 * Builds a legend file in a folder of its own, opens it in a private file base and renders it into
 * a QImage that paintEvent copies to the screen. The constructor prepares the base, the rules and
 * the file path; ByggTegnforklaring then reads the command file, writes and opens the legend file
 * and sets bygget_. Until that flag is set TegnTegnforklaring gives a white picture, so resizing
 * before the build is harmless. Scroll bars and resizing both lead to TegnTegnforklaring and
 * differ in whether the pixel offsets or the bar positions rule.
 */
#include "dlgVisTegnforkVindu.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "AppVerktoy.h"
#include "CTirbo.h"
#include "LesTegneregler.h"
#include "Notify.h"
#include "TegneJobb.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace {

// Returns a reference to the static pointer, so that the constructor, destructor and closeEvent
// can assign through it.
dlgVisTegnforkVindu*& tvAktiv()
{
    static dlgVisTegnforkVindu* v = nullptr;
    return v;
}

// A folder of its own under the program's temporary folder (mkdtemp).
std::u16string tvLagMappe()
{
    std::error_code ec;
    std::filesystem::path rot = UT_TilPath(HentTempKatalog());
    if (rot.empty() || !std::filesystem::is_directory(rot, ec))
        rot = std::filesystem::temp_directory_path(ec);
    // mkdtemp replaces the six X's in place, so the template must be a writable string that ends
    // in them. On failure the empty result leaves fil_ empty, and ByggTegnforklaring then returns
    // false.
    std::string mal = (rot / "tegnforklaring-XXXXXX").string();
    if (!::mkdtemp(mal.data()))
        return {};
    return UT_FraPath(mal);
}

} // namespace

dlgVisTegnforkVindu::dlgVisTegnforkVindu(const cTegnforklaringsvalg& valg, QWidget* forelder)
    : QWidget(forelder, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      valg_(valg), base_(std::make_unique<CTirbo>()), loddrett_(new QScrollBar(Qt::Vertical, this)),
      vannrett_(new QScrollBar(Qt::Horizontal, this))
{
    setWindowTitle(QStringLiteral("Tegnforklaring"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    for (QScrollBar* s : {loddrett_, vannrett_}) {
        s->setRange(0, 100);
        s->setSingleStep(4);
        s->setPageStep(20);
        QObject::connect(s, &QScrollBar::valueChanged, this, [this] { TegnTegnforklaring(false); });
    }
    base_->LC_OpenBase();
    // The rules get a raw pointer to the base, so the base must outlive them; the destructor
    // resets them first.
    regler_ = std::make_unique<cTegneregler>(base_.get(), nullptr, nullptr, nullptr);
    mappe_ = tvLagMappe();
    if (!mappe_.empty())
        fil_ = UT_FraPath(UT_TilPath(mappe_) / "Tegnfork_dynamisk.sos");
    resize(490, 780);
    // At the main frame's upper right.
    if (forelder) {
        const QRect r = forelder->frameGeometry();
        move(std::max(0, r.right() - width()), std::max(0, r.top()));
    }
    tvAktiv() = this;
}

dlgVisTegnforkVindu::~dlgVisTegnforkVindu()
{
    // The legend file is closed while its base still exists and before its folder is removed.
    if (aapen_)
        base_->LC_CloseDatafil(aapen_, LC_IDX_SLETT, 0);
    aapen_ = nullptr;
    regler_.reset();
    if (!mappe_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(UT_TilPath(mappe_), ec);
    }
    // A newer window may have taken the place, so the pointer is cleared only if it is still this
    // one.
    if (tvAktiv() == this)
        tvAktiv() = nullptr;
}

dlgVisTegnforkVindu* dlgVisTegnforkVindu::Aktiv() { return tvAktiv(); }

// The area left beside the scroll bars. It is at least 1 by 1 because TegnTegnforklaring divides
// by both sides.
QSize dlgVisTegnforkVindu::klient() const
{
    return QSize(std::max(1, width() - loddrett_->sizeHint().width()),
                 std::max(1, height() - vannrett_->sizeHint().height()));
}

bool dlgVisTegnforkVindu::ByggTegnforklaring(const std::u16string& kommandofil,
                                             const std::set<std::u16string>& regelnavn)
{
    if (fil_.empty())
        return false;
    // With no command file, or one that fails to load, the build goes on with the rules as
    // constructed.
    if (!kommandofil.empty() && LesKommandofil(*base_, *regler_, kommandofil)) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(plat::toUtf8(kommandofil).c_str(), "rb"),
                                                          &std::fclose);
        if (f)
            LesTegnforklaringDef(*regler_, f.get(), &valg_.Oppsett);
    }
    cTegnforklaringsinnhold innhold = HentTegnforklaring(*regler_);
    MerkTegnforklaringselementer(innhold, valg_.Modus == 1, regelnavn);
    if (!SkrivTegnforklaringsfil(*base_, *regler_, innhold, valg_, fil_))
        return false;
    // A failed copy gives a warning and nothing more, since the window draws from fil_ and not
    // from the copy.
    if (valg_.TilDatafil && !valg_.Datafil.empty() && UT_KopierFil(fil_.c_str(), valg_.Datafil.c_str(), false) != 1)
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Feil ved kopiering av fil.", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
    int16_t status = 0;
    if (!base_->LC_OpenSos(fil_, LC_IDX_BYGG, 0, &aapen_, &status))
        aapen_ = nullptr;
    bygget_ = aapen_ != nullptr;
    TegnTegnforklaring(true);
    return bygget_;
}

void dlgVisTegnforkVindu::TegnTegnforklaring(bool holdForskyvning)
{
    const QSize k = klient();
    if (!holdForskyvning) {
        // Bar position to pixels: 25 with a height of 764 gives 191.
        forskyvY_ = static_cast<int32_t>(std::lround(loddrett_->value() / 100.0 * k.height()));
        forskyvX_ = static_cast<int32_t>(std::lround(vannrett_->value() / 100.0 * k.width()));
    }
    {
        // Without the blockers setValue would emit valueChanged and call this method again. When
        // resizing keeps the offset, the bar moves instead: 191 pixels in a height of 382 is
        // position 50.
        const QSignalBlocker a(loddrett_), b(vannrett_);
        loddrett_->setValue(std::clamp(static_cast<int>(forskyvY_ * 100 / k.height()), 0, 100));
        vannrett_->setValue(std::clamp(static_cast<int>(forskyvX_ * 100 / k.width()), 0, 100));
    }
    bilde_ = QImage(k, QImage::Format_ARGB32_Premultiplied);
    bilde_.fill(Qt::white);
    if (bygget_) {
        // The legend file's head: a coordinate system that cannot be read is
        // told, and the legend drawn all the same.
        const LC_BGR hode{aapen_, 0};
        int16_t koordsys = 0;
        double origoA = 0, origoN = 0, enhet = 0, enhetH = 0, enhetD = 0;
        if (base_->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) < 0 ||
            !base_->LC_GetTrans(&koordsys, &origoA, &origoN, &enhet, &enhetH, &enhetD))
            plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Lesing av koordinatsystem i tegnforklaringsfil",
                          plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        // The extent is read at the first drawing and kept, as the legend file does not change
        // after it is opened.
        if (!harOmraade_) {
            double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
            base_->HO_GetOmr(fil_, &a0, &n0, &a1, &n1);
            omraade_ = {a0, n0, a1, n1};
            harOmraade_ = true;
        }
        const double m = vannrett_->value() / 100.0 * (omraade_[2] - omraade_[0]);
        const double o = loddrett_->value() / 100.0 * (omraade_[3] - omraade_[1]);
        // At 1:(1000 / size factor) on the screen.
        const double mstk = 1000.0 / std::max(valg_.StorrFaktor, 0.01);
        const double bredde = k.width() / TR_SKJERM_OPPLOSNING * mstk;
        const double hoyde = k.height() / TR_SKJERM_OPPLOSNING * mstk;
        // The view starts at the extent's upper left. Northings grow upwards, so scrolling down
        // subtracts from y0.
        const double x0 = omraade_[0] + m, y0 = omraade_[3] - o;
        const std::array<double, 8> hjorner{x0, y0, x0 + bredde, y0, x0 + bredde, y0 - hoyde, x0, y0 - hoyde};
        const TR_Bildeflate flate(bilde_, *regler_, hjorner, TR_SKJERM_OPPLOSNING);
        regler_->Aktiv.Tegn = true;
        regler_->Aktiv.MedKommandofil = true;
        regler_->Aktiv.BrukFastFarge = false;
        if (flate.Gyldig()) {
            LC_BGR bgr;
            base_->LC_InitNextBgr(&bgr);
            while (base_->LC_NextBgr(&bgr, false)) {
                // Skips the head, group 0, and groups of any other file in the base.
                if (bgr.pFil != aapen_ || bgr.lNr == 0)
                    continue;
                int32_t antPkt = 0;
                if (base_->LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
                    continue;
                int16_t linje = 2;
                // LC_GetGP is given no group, so it depends on the LC_RxGr call just before. A
                // group without a rule name is not drawn.
                const char16_t* regel = base_->LC_GetGP(u"..TEGNEREGEL", &linje, base_->LC_AntGi());
                if (!regel)
                    continue;
                regler_->TegnGruppeMedRegel(5, TR_EGEN_FARGE, 1, antPkt, regel, valg_.RefMaalestokk);
            }
        }
    }
    update();
}

void dlgVisTegnforkVindu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(QPoint(0, 0), bilde_);
}

void dlgVisTegnforkVindu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int lb = loddrett_->sizeHint().width(), vh = vannrett_->sizeHint().height();
    loddrett_->setGeometry(width() - lb, 0, lb, height() - vh);
    vannrett_->setGeometry(0, height() - vh, width() - lb, vh);
    TegnTegnforklaring(true);
}

void dlgVisTegnforkVindu::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // deleteLater postpones the destructor, so the pointer is cleared here to keep Aktiv() from
    // handing out a closed window.
    if (tvAktiv() == this)
        tvAktiv() = nullptr;
    deleteLater();
}
