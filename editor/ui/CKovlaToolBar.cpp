#include "CKovlaToolBar.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include "CKovlaDockablePane.h"
#include "HL_Melding.h"

namespace pq = plat::qt;

namespace {

constexpr uint32_t kBarBilde = pq::msg::User + 80;
constexpr uint32_t kBarTekst = pq::msg::User + 81;

std::function<std::pair<std::u16string, std::u16string>(int)>& barBrukerkilde()
{
    static std::function<std::pair<std::u16string, std::u16string>(int)> f;
    return f;
}

std::function<QIcon(uint32_t)>& barBildekilde()
{
    static std::function<QIcon(uint32_t)> f;
    return f;
}

std::u16string barTrim(std::u16string s)
{
    constexpr std::u16string_view blank = u" \t\n\r\f\v";
    const size_t a = s.find_first_not_of(blank);
    if (a == std::u16string::npos)
        return {};
    const size_t b = s.find_last_not_of(blank);
    return s.substr(a, b - a + 1);
}

QString barQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CKovlaToolBar::CKovlaToolBar(const QString& tittel, QWidget* forelder) : QToolBar(tittel, forelder)
{
    setObjectName(tittel);
    handle_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
        if (m == kBarBilde)
            SettKnappBilde(static_cast<int>(w), static_cast<uint32_t>(l));
        else if (m == kBarTekst)
            SettKnappTekst(static_cast<int>(w),
                           l ? std::u16string_view(reinterpret_cast<const char16_t*>(l)) : std::u16string_view());
        return 0;
    });
}

CKovlaToolBar::~CKovlaToolBar()
{
    pq::unregisterWindow(handle_);
}

void CKovlaToolBar::SettBrukerknappKilde(std::function<std::pair<std::u16string, std::u16string>(int)> f)
{
    barBrukerkilde() = std::move(f);
}

void CKovlaToolBar::SettBildekilde(std::function<QIcon(uint32_t)> f)
{
    barBildekilde() = std::move(f);
}

std::u16string CKovlaToolBar::Tipstekst(uint32_t kommando)
{
    std::u16string t;
    if (kommando >= 33606 && kommando <= 33610) {
        if (barBrukerkilde()) {
            const auto [tekst, info] = barBrukerkilde()(static_cast<int>(kommando - 33606));
            t = tekst;
            if (!info.empty())
                t += u"\n" + info;
        }
    } else {
        // A command without a text of its own keeps the bar's tip.
        t = barTrim(HL_Tabelltekst(static_cast<int32_t>(kommando)));
    }
    if (t.size() > kVerktoyTipsMaks)
        t.resize(kVerktoyTipsMaks);
    return t;
}

QAction* CKovlaToolBar::KnappVed(int indeks) const
{
    const QList<QAction*> a = actions();
    return indeks >= 0 && indeks < a.size() ? a[indeks] : nullptr;
}

void CKovlaToolBar::SettKnappBilde(int indeks, uint32_t kommando)
{
    QAction* a = KnappVed(indeks);
    if (!a || !barBildekilde())
        return;
    const QIcon i = barBildekilde()(kommando);
    if (!i.isNull())
        a->setIcon(i);
    update();
}

void CKovlaToolBar::SettKnappTekst(int indeks, std::u16string_view tekst)
{
    QAction* a = KnappVed(indeks);
    if (!a)
        return;
    // A blank keeps the room for the text.
    a->setText(tekst.empty() ? QStringLiteral(" ") : barQ(tekst));
    update();
}

bool CKovlaToolBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        QAction* a = actionAt(h->pos());
        if (a && a->data().isValid()) {
            const std::u16string t = Tipstekst(a->data().toUInt());
            if (!t.empty()) {
                QToolTip::showText(h->globalPos(), barQ(t), this);
                return true;
            }
        }
    }
    return QToolBar::event(e);
}

void CKovlaToolBar::mouseReleaseEvent(QMouseEvent* e)
{
    QToolBar::mouseReleaseEvent(e);
    CKovlaDockablePane::SendFokusTilHovedvindu();
}

CKovlaToolBarBruker::CKovlaToolBarBruker(const QString& tittel, QWidget* forelder) : CKovlaToolBar(tittel, forelder)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(237, 239, 252));
    p.setColor(QPalette::Button, QColor(237, 239, 252));
    setPalette(p);
}

int ErstattMedMenyknapp(CKovlaToolBar* bar, uint32_t kommando, QMenu* meny, std::u16string_view tekst,
                        bool visTekst, const QIcon& bilde, bool visBilde)
{
    if (!bar)
        return -1;
    const QList<QAction*> a = bar->actions();
    for (int i = 0; i < a.size(); ++i) {
        if (!a[i]->data().isValid() || a[i]->data().toUInt() != kommando)
            continue;
        auto* k = qobject_cast<QToolButton*>(bar->widgetForAction(a[i]));
        if (!k)
            return -1;
        a[i]->setMenu(meny);
        k->setPopupMode(QToolButton::MenuButtonPopup);
        if (!tekst.empty())
            a[i]->setText(barQ(tekst));
        if (visBilde && !bilde.isNull())
            a[i]->setIcon(bilde);
        k->setToolButtonStyle(visTekst && visBilde ? Qt::ToolButtonTextBesideIcon
                              : visTekst           ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonIconOnly);
        return i;
    }
    return -1;
}

QToolButton* HentMenyknapp(CKovlaToolBar* bar, int indeks)
{
    QAction* a = bar ? bar->KnappVed(indeks) : nullptr;
    if (!a || !a->menu())
        return nullptr;
    auto* k = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    return k && k->popupMode() == QToolButton::MenuButtonPopup ? k : nullptr;
}
