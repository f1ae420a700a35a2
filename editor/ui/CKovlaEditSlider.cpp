/*
 * Shows a whole number and lets typing, arrow keys, the up-down, the inline bar, the popup slider,
 * macros and window messages change it, all through SetPos. SetPos clamps the number, writes it
 * back to the edit and the popup, and reports it through varsle. While sporer_ is set the screen
 * still follows, but reports wait for NES_LIVEUPDATE or for the end of the drag or popup. Painting
 * and mouse handling read bar_ and skala_, which legg works out, so legg must run after a change
 * of size, style or range.
 */
#include "CKovlaEditSlider.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <string>

#include "KovlaStatisk.h"
#include "Utf.h"

namespace {

// Reads the leading number and ignores what follows it: "  42x" gives 42. The spaces are skipped
// by hand because from_chars does not skip them. On failure from_chars leaves n alone, so empty
// text, "abc" or a number too large for int gives 0.
int esTilTall(std::u16string_view tekst)
{
    const std::string s = plat::toUtf8(tekst);
    int n = 0;
    const char* a = s.data();
    while (a < s.data() + s.size() && *a == ' ')
        ++a;
    std::from_chars(a, s.data() + s.size(), n);
    return n;
}

} // namespace

// The edit: digits and Backspace only; Up and Down go to the control.
class cEditSliderFelt : public QLineEdit {
public:
    cEditSliderFelt(CKovlaEditSlider* eier) : QLineEdit(eier), eier_(eier)
    {
        setFrame(false);
        setTextMargins(4, 0, 4, 0);
        // textEdited fires for the user's edits but not for setText, so the text SetPos writes
        // does not come back here.
        QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { eier_->FeltEndret(t); });
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // The owner's keyPressEvent does the stepping; returning here keeps the line edit from
        // handling the key as well.
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            QApplication::sendEvent(eier_, e);
            return;
        }
        // Backspace and the Ctrl combinations carry no printable text and pass through. Pasted
        // text therefore is not filtered here; FeltEndret reads the number from it and rewrites
        // the field.
        const QString t = e->text();
        const bool tegn = !t.isEmpty() && t.at(0).isPrint();
        if (tegn && !(t.size() == 1 && t.at(0).isDigit())) {
            QApplication::beep();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    CKovlaEditSlider* eier_;
};

// The popup slider: open until a click outside it closes it.
class cEditSliderSprettopp : public QFrame {
public:
    // The slider's moves go to SetPos at once, while press and release only pass states 0 and 2.
    // Neither of these ends the tracking; that is left to hideEvent, so the user can drag several
    // times in one opening.
    explicit cEditSliderSprettopp(CKovlaEditSlider* eier) : QFrame(eier, Qt::Popup), eier_(eier)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        skyv = new QSlider(Qt::Horizontal, this);
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(1, 1, 1, 1);
        lay->addWidget(skyv);
        QObject::connect(skyv, &QSlider::valueChanged, this, [this](int v) { eier_->SetPos(v); });
        QObject::connect(skyv, &QSlider::sliderPressed, this, [this] { eier_->SprettoppTilstand(0); });
        QObject::connect(skyv, &QSlider::sliderReleased, this, [this] { eier_->SprettoppTilstand(2); });
    }
    QSlider* skyv;

protected:
    void hideEvent(QHideEvent* e) override
    {
        QFrame::hideEvent(e);
        eier_->SprettoppTilstand(1);
    }

private:
    CKovlaEditSlider* eier_;
};

// Auto-repeat makes a held button emit clicked again and again, one step each time. Steg is looked
// up at each click, so the owner may set it after construction.
cOppNedKnapp::cOppNedKnapp(QWidget* forelder) : QWidget(forelder)
{
    auto* opp = new QToolButton(this);
    auto* ned = new QToolButton(this);
    opp->setArrowType(Qt::UpArrow);
    ned->setArrowType(Qt::DownArrow);
    opp->setAutoRepeat(true);
    ned->setAutoRepeat(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(opp);
    lay->addWidget(ned);
    QObject::connect(opp, &QToolButton::clicked, this, [this] {
        if (Steg)
            Steg(1);
    });
    QObject::connect(ned, &QToolButton::clicked, this, [this] {
        if (Steg)
            Steg(-1);
    });
}

// "-3" calls Steg(-1) three times; "0" or text without a number makes no step. The answer is true
// in each case.
bool cOppNedKnapp::SettMakroVerdi(std::u16string_view verdi)
{
    const int n = esTilTall(verdi);
    for (int i = 0; i < std::abs(n); ++i)
        if (Steg)
            Steg(n > 0 ? 1 : -1);
    return true;
}

// The three children must exist before legg runs, since it places them all. The edit starts at "0"
// to agree with pos_.
CKovlaEditSlider::CKovlaEditSlider(QWidget* forelder, uint32_t stil) : QWidget(forelder), stil_(stil)
{
    setFocusPolicy(Qt::StrongFocus);
    QFont f = font();
    // pointSize is -1 for a font sized in pixels; such a font keeps its size.
    if (f.pointSize() > 1)
        f.setPointSize(f.pointSize() - 1);
    felt_ = new cEditSliderFelt(this);
    felt_->setFont(f);
    felt_->setText(QStringLiteral("0"));
    knapp_ = new QToolButton(this);
    knapp_->setArrowType(Qt::DownArrow);
    QObject::connect(knapp_, &QToolButton::pressed, this, [this] { VisSprettopp(); });
    oppNed_ = new cOppNedKnapp(this);
    oppNed_->Steg = [this](int d) { SetPos(pos_ + d); };
    handle_ = plat::qt::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
    legg();
}

// The registered handler holds this, so it has to go before the object does.
CKovlaEditSlider::~CKovlaEditSlider()
{
    plat::qt::unregisterWindow(handle_);
}

QLineEdit* CKovlaEditSlider::Felt() const
{
    return felt_;
}

QWidget* CKovlaEditSlider::Sprettopp() const
{
    return sprettopp_;
}

QSize CKovlaEditSlider::sizeHint() const
{
    return {80, (stil_ & NES_TRACKBAR) ? 40 : 24};
}

void CKovlaEditSlider::SettStil(uint32_t stil)
{
    stil_ = stil;
    legg();
    update();
}

// Buttons are placed from the right, and each takes its width off b; the edit and the bar share
// what is left. With width 80, both buttons and a scroll bar extent of 16, the popup button starts
// at 63, the up-down at 48, and the bar is 48 pixels wide. For the range 0 to 100, skala_ is then
// 0.48 pixels a step.
void CKovlaEditSlider::legg()
{
    int b = width();
    const int h = height();
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int m = 1;
    const int baer = 16;
    if (stil_ & NES_POPUPBUTTON) {
        knapp_->setGeometry(b - s - m, m, s, h - 2 * m);
        knapp_->show();
        b -= s;
    } else {
        knapp_->hide();
    }
    if (stil_ & NES_SPIN) {
        oppNed_->setGeometry(b - s, 0, s, h);
        oppNed_->show();
        b -= s;
    } else {
        oppNed_->hide();
    }
    // The zero floors keep a very small control from giving the edit a negative size.
    felt_->setGeometry(m, m + 2, std::max(0, b - 2 * m), std::max(0, ((stil_ & NES_TRACKBAR) ? h - baer - 1 : h) - 2 * m - 2));
    bar_ = QRect(0, h - baer, b, baer);
    // Equal bounds: no scale, every point is the minimum.
    skala_ = max_ > min_ ? static_cast<double>(b) / (max_ - min_) : 0.0;
}

void CKovlaEditSlider::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (width() > 0 && height() > 0)
        legg();
}

// Sends the position as the message's last parameter, then calls VedEndring. A message number of 0
// or a parent without a registered window skips only the message.
void CKovlaEditSlider::varsle()
{
    if (const uint32_t m = NemMeldinger().Endret; m != 0 && parentWidget()) {
        const plat::qt::WindowId foreldre = plat::qt::windowIdOf(parentWidget());
        if (foreldre != plat::qt::WindowId::None)
            plat::qt::sendMessage(foreldre, m, 0, pos_);
    }
    if (VedEndring)
        VedEndring(pos_);
}

// The upper bound is never taken below min_, as std::clamp requires. While iSettPos_ is set, a
// listener that sets this same control from its notification is ignored, which stops endless
// recursion.
void CKovlaEditSlider::SetPos(int verdi)
{
    // Compared after clamping: a value beyond the range that leaves the
    // position as it was is no change.
    const int ny = std::clamp(verdi, min_, std::max(min_, max_));
    if (iSettPos_ || ny == pos_)
        return;
    iSettPos_ = true;
    pos_ = ny;
    felt_->setText(QString::number(pos_));
    felt_->setCursorPosition(static_cast<int>(felt_->text().size()));
    if (sprettopp_) {
        // Without the blocker the slider's valueChanged would call SetPos again.
        const QSignalBlocker b(sprettopp_->skyv);
        sprettopp_->skyv->setValue(pos_);
    }
    update(bar_);
    if (!sporer_ || (stil_ & NES_LIVEUPDATE))
        varsle();
    iSettPos_ = false;
}

void CKovlaEditSlider::SetRange(int minimum, int maksimum)
{
    if (minimum == min_ && maksimum == max_)
        return;
    min_ = minimum;
    max_ = maksimum;
    // A position outside the new range comes inside it (no notification).
    pos_ = std::clamp(pos_, min_, std::max(min_, max_));
    felt_->setText(QString::number(pos_));
    felt_->setCursorPosition(static_cast<int>(felt_->text().size()));
    legg();
    update();
}

void CKovlaEditSlider::SettSkrivebeskyttet(bool paa)
{
    felt_->setReadOnly(paa);
}

// With the range 0 to 100, "500" typed at 50 becomes 100, and "007" at 7 is rewritten as "7". An
// emptied field counts as 0: at position 0 it stays empty, ready for typing, but from 50 it moves
// to 0 and shows "0".
void CKovlaEditSlider::FeltEndret(const QString& tekst)
{
    const int ny = std::clamp(esTilTall(tekst.toStdU16String()), min_, std::max(min_, max_));
    if (ny == pos_ && !tekst.isEmpty() && tekst != QString::number(pos_)) {
        // 1000 typed at the maximum 100: the field shows what holds.
        felt_->setText(QString::number(pos_));
        return;
    }
    SetPos(ny);
}

// The popup is made at the first opening and then reused. Tracking starts as it opens, so closing
// it reports once even if the slider was not touched.
void CKovlaEditSlider::VisSprettopp()
{
    if (!sprettopp_)
        sprettopp_ = new cEditSliderSprettopp(this);
    sprettopp_->skyv->setRange(min_, max_);
    {
        const QSignalBlocker b(sprettopp_->skyv);
        sprettopp_->skyv->setValue(pos_);
    }
    sprettopp_->setGeometry(QRect(mapToGlobal(QPoint(0, height() + 4)), QSize(180, 16 + 4)));
    sprettopp_->show();
    SprettoppTilstand(0);
}

// States 0 and 2 both keep tracking on; only 1 ends it. A close without tracking returns early and
// reports nothing. The flag is cleared before varsle, so a listener that asks Sporer gets false.
void CKovlaEditSlider::SprettoppTilstand(int tilstand)
{
    if (tilstand == 1) {
        if (!sporer_)
            return;
        sporer_ = false;
        knapp_->setDown(false);
        varsle();
        if (parentWidget())
            parentWidget()->setFocus();
        return;
    }
    sporer_ = true;
}

// The division is truncated: in a bar of 200 pixels for 0 to 100, skala_ is 2 and x 51 gives 25. A
// scale of 0 gives the minimum and avoids dividing by zero.
int CKovlaEditSlider::posisjonVed(int x) const
{
    if (skala_ <= 0)
        return min_;
    return static_cast<int>(x / skala_) + min_;
}

// SetPos runs before sporer_ is set, so a press that moves the position is reported at once and
// the moves after it are held back. The grab keeps those moves coming when the pointer leaves the
// control.
void CKovlaEditSlider::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if ((stil_ & NES_TRACKBAR) && e->button() == Qt::LeftButton && bar_.contains(p)) {
        SetPos(posisjonVed(p.x() - bar_.left()));
        drar_ = true;
        sporer_ = true;
        grabMouse();
    }
    QWidget::mousePressEvent(e);
}

void CKovlaEditSlider::mouseMoveEvent(QMouseEvent* e)
{
    // The full width is allowed, not just the last pixel inside: in a bar of 200 pixels for 0 to
    // 100, 199 gives 99 and 200 gives 100.
    if (drar_)
        SetPos(posisjonVed(std::clamp(e->position().toPoint().x() - bar_.left(), 0, bar_.width())));
    QWidget::mouseMoveEvent(e);
}

void CKovlaEditSlider::mouseReleaseEvent(QMouseEvent* e)
{
    // The end of a drag reports the final position, moved or not.
    if (drar_) {
        releaseMouse();
        drar_ = false;
        sporer_ = false;
        varsle();
    }
    QWidget::mouseReleaseEvent(e);
}

// Serves the control's own keys and those the edit sends on.
void CKovlaEditSlider::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Up) {
        if (pos_ < max_)
            SetPos(pos_ + 1);
        return;
    }
    if (e->key() == Qt::Key_Down) {
        if (pos_ > min_)
            SetPos(pos_ - 1);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Typing belongs in the edit, so focus given to the control moves straight on to it.
void CKovlaEditSlider::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    felt_->setFocus();
}

void CKovlaEditSlider::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // paintEvent picks the background by the enabled state.
    if (e->type() == QEvent::EnabledChange)
        update();
}

void CKovlaEditSlider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (stil_ & NES_TRACKBAR) {
        p.setPen(pal.color(QPalette::Text));
        p.drawLine(bar_.left(), bar_.top() - 1, bar_.right() + 1, bar_.top() - 1);
        // Position 25 of 0 to 100 on 200 pixels fills 50 of them.
        const int f = static_cast<int>((pos_ - min_) * skala_);
        p.fillRect(QRect(bar_.left(), bar_.top(), f, bar_.height()), pal.color(QPalette::Highlight));
        p.fillRect(QRect(bar_.left() + f + 1, bar_.top(), bar_.width() - f, bar_.height()), pal.color(QPalette::Button));
    }
}

std::u16string CKovlaEditSlider::MakroVerdi() const
{
    return QString::number(pos_).toStdU16String();
}

// Text without a number counts as 0 and is then clamped like any other value.
bool CKovlaEditSlider::SettMakroVerdi(std::u16string_view verdi)
{
    SetPos(esTilTall(verdi));
    return true;
}

intptr_t CKovlaEditSlider::melding(uint32_t m, uintptr_t w, intptr_t l)
{
    const cNemMeldinger& nem = NemMeldinger();
    // Message numbers in nem may be 0, and a message of 0 would then match one of them.
    if (m == 0)
        return 0;
    if (m == nem.HentPosisjon)
        return pos_;
    if (m == nem.SettPosisjon)
        SetPos(static_cast<int>(l));
    else if (m == nem.HentOmraade) {
        // Here both parameters are addresses of an int to fill; either may be null when only one
        // bound is wanted.
        if (w)
            *reinterpret_cast<int*>(w) = min_;
        if (l)
            *reinterpret_cast<int*>(l) = max_;
    } else if (m == nem.SettOmraade)
        SetRange(static_cast<int>(w), static_cast<int>(l));
    else if (m == nem.HentSkrivebeskyttet)
        return felt_->isReadOnly() ? 1 : 0;
    else if (m == nem.SettSkrivebeskyttet)
        felt_->setReadOnly(w != 0);
    else if (m == nem.VisSprettopp)
        VisSprettopp();
    else if (m == nem.SprettoppTilstand)
        SprettoppTilstand(static_cast<int>(w));
    return 0;
}
