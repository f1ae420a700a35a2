/*
 * Gives tool bar buttons their tips, images and texts, turns them into menu buttons, and reads the
 * path of an open menu. A button's command number lies in its QAction's data, where tips,
 * replacement and menu path look for it. Two function objects shared by all bars supply the macro
 * texts and the icons; until they are set, macro tips are empty and image changes do nothing.
 * Direct calls and the two window messages meet in SettKnappBilde and SettKnappTekst.
 */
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

// With User at 1024 these come to 1104 and 1105.
constexpr uint32_t kBarBilde = pq::msg::User + 80;
constexpr uint32_t kBarTekst = pq::msg::User + 81;

// A static inside the function is built at first use, so setting it does not depend on the
// start-up order of other files. barBildekilde works alike.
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
    // Text of blanks only ends here; the substr below needs a real first position.
    if (a == std::u16string::npos)
        return {};
    const size_t b = s.find_last_not_of(blank);
    return s.substr(a, b - a + 1);
}

// The length is passed along because a view need not end in a null character.
QString barQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CKovlaToolBar::CKovlaToolBar(const QString& tittel, QWidget* forelder) : QToolBar(tittel, forelder)
{
    // QMainWindow's saveState and restoreState know a tool bar by its object name.
    setObjectName(tittel);
    // For a text the last parameter is the address of null-terminated UTF-16; a null address
    // counts as empty text.
    handle_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
        if (m == kBarBilde)
            SettKnappBilde(static_cast<int>(w), static_cast<uint32_t>(l));
        else if (m == kBarTekst)
            SettKnappTekst(static_cast<int>(w),
                           l ? std::u16string_view(reinterpret_cast<const char16_t*>(l)) : std::u16string_view());
        return 0;
    });
}

// The handler registered in the constructor holds this and must not outlive it.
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

// The macro range is decided first and has no fallback: 33608 asks the source for button 2, and an
// empty answer stays empty. Other commands try the table, then egen, then the missing-text entry,
// each trimmed before it is tested, so a blank entry counts as none.
std::u16string CKovlaToolBar::Tipstekst(uint32_t kommando, std::u16string_view egen)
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
        const int32_t nr = static_cast<int32_t>(kommando);
        t = barTrim(HL_Tabelltekst(nr));
        if (t.empty())
            t = barTrim(std::u16string(egen));
        if (t.empty()) {
            // The missing-text entry as a tip: its words, without the
            // message's level and the place for a caller's text.
            int16_t nivaa = 0;
            HL_DelMeldingstekst(HL_HentMeldingstekst(nr, u""), nivaa, t);
            t = barTrim(std::move(t));
            if (!t.empty() && t.back() == u',')
                t.pop_back();
        }
    }
    if (t.size() > kVerktoyTipsMaks)
        t.resize(kVerktoyTipsMaks);
    return t;
}

// The index counts all the bar's actions, separators included.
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
    // A command without an image leaves the button's old one in place.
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
    // A button put in by ErstattMedMenyknapp has its own text.
    if (auto* k = qobject_cast<QToolButton*>(widgetForAction(a)); k && k->defaultAction() != a)
        k->setText(a->text());
    update();
}

// The button's own tooltip goes along as the fallback text. An action without a command, or an
// empty tip, falls through to Qt's handling.
bool CKovlaToolBar::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        QAction* a = actionAt(h->pos());
        if (a && a->data().isValid()) {
            const std::u16string t = Tipstekst(a->data().toUInt(), a->toolTip().toStdU16String());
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
    // Qt fills a child widget's background from its palette only when this is set. The colour
    // equals kFarge, which holds the bytes in the order blue, green, red: FC is 252, EF 239 and ED
    // 237.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(237, 239, 252));
    p.setColor(QPalette::Button, QColor(237, 239, 252));
    setPalette(p);
}

// Works on the first action that carries the command and returns its index. The list is a copy, so
// changing the bar inside the loop does not disturb it.
int ErstattMedMenyknapp(CKovlaToolBar* bar, uint32_t kommando, QMenu* meny, std::u16string_view tekst,
                        bool visTekst, const QIcon& bilde, bool visBilde,
                        const std::function<QToolButton*(QWidget* forelder)>& lagKnapp)
{
    if (!bar)
        return -1;
    const QList<QAction*> a = bar->actions();
    for (int i = 0; i < a.size(); ++i) {
        // An action without data would read as command 0, hence the separate test.
        if (!a[i]->data().isValid() || a[i]->data().toUInt() != kommando)
            continue;
        auto* k = qobject_cast<QToolButton*>(bar->widgetForAction(a[i]));
        if (!k)
            return -1;
        QToolButton* ny = lagKnapp ? lagKnapp(bar) : nullptr;
        if (ny) {
            // The made button takes the old one's place, text, image and tip.
            ny->setText(tekst.empty() ? a[i]->text() : barQ(tekst));
            ny->setToolTip(a[i]->toolTip());
            ny->setIcon(visBilde && !bilde.isNull() ? bilde : a[i]->icon());
            ny->setIconSize(bar->iconSize());
            // A menu that lagKnapp has already set is kept.
            if (!ny->menu())
                ny->setMenu(meny);
            ny->setPopupMode(QToolButton::MenuButtonPopup);
            // The new button goes in before the old action, which is then removed, so the index i
            // still holds. The command and tip move to the new action; without the data, later
            // searches by command and the tips would miss the button.
            QAction* plass = bar->insertWidget(a[i], ny);
            plass->setData(a[i]->data());
            plass->setToolTip(a[i]->toolTip());
            bar->removeAction(a[i]);
            a[i]->deleteLater();
            k = ny;
        } else {
            // Here the menu hangs on the action, while a made button holds its own; HentMenyknapp
            // and HentMenysti therefore look in both places.
            a[i]->setMenu(meny);
            k->setPopupMode(QToolButton::MenuButtonPopup);
            if (!tekst.empty())
                a[i]->setText(barQ(tekst));
            if (visBilde && !bilde.isNull())
                a[i]->setIcon(bilde);
        }
        // With neither flag set the button shows its icon only.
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
    auto* k = a ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
    if (!k || (!a->menu() && !k->menu()))
        return nullptr;
    return k->popupMode() == QToolButton::MenuButtonPopup ? k : nullptr;
}

// Follows the active items downwards from the first open menu. Button "Kart" with submenu "Vis"
// and item "Lag" selected gives "Kart/Vis/Lag" and the command of "Lag". If a level has no active
// item the result is -1, but sti keeps the part found so far.
int64_t HentMenysti(const QToolBar* bar, std::u16string& sti)
{
    sti.clear();
    if (!bar)
        return -1;
    const QToolButton* knapp = nullptr;
    const QMenu* meny = nullptr;
    for (QAction* a : bar->actions()) {
        auto* k = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        // The menu is the button's own or its action's.
        const QMenu* m = k ? (k->menu() ? k->menu() : a->menu()) : nullptr;
        if (m && m->isVisible()) {
            knapp = k;
            meny = m;
            break;
        }
    }
    if (!knapp)
        return -1;
    sti = knapp->text().toStdU16String();
    for (const QMenu* m = meny; m;) {
        const QAction* a = m->activeAction();
        if (!a)
            return -1;
        sti += u'/';
        sti += a->text().toStdU16String();
        // An item without a submenu ends the path; without a command it gives -1.
        if (!a->menu())
            return a->data().isValid() ? static_cast<int64_t>(a->data().toUInt()) : -1;
        m = a->menu();
    }
    return -1;
}

// The cut comes before the line feed is removed, so a string of 70 characters that starts with one
// ends up with 63.
std::u16string Menytipstekst(uint32_t kommando)
{
    std::u16string t = HL_Tabelltekst(static_cast<int32_t>(kommando));
    if (t.size() > 64)
        t.resize(64);
    if (!t.empty() && t.front() == u'\n')
        t.erase(0, 1);
    return t;
}

bool VisMenytips(QMenu* meny, QEvent* e)
{
    if (!meny || !e || e->type() != QEvent::ToolTip)
        return false;
    auto* h = static_cast<QHelpEvent*>(e);
    const QAction* a = meny->actionAt(h->pos());
    // Items that open a submenu get no tip, nor do items without a command.
    if (!a || a->menu() || !a->data().isValid())
        return false;
    const std::u16string t = Menytipstekst(a->data().toUInt());
    if (t.empty())
        return false;
    // Given the item's rectangle, Qt hides the tip once the pointer leaves that item.
    QToolTip::showText(h->globalPos(), barQ(t), meny, meny->actionGeometry(const_cast<QAction*>(a)));
    return true;
}
