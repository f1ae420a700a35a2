/*
 * Keeps one locked list of command images and builds on it the toolbar's menu button, the change
 * of a button's image and the F1 help for buttons and menus. A command is registered once and then
 * known by its index, which the menu button stores while it shows a copy of the icon. For help, a
 * widget or menu is traced back to its button and from there to a command id and text. Properties
 * set on the menu when the button is built carry that link.
 */
#include "KovlaVerktoylinje.h"

#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "CKovlaToolBar.h"
#include "KovlaKommandoer.h"
#include "cTegneflate.h"

namespace {

// The map gives each command its position in the vector. Entries are replaced but never removed,
// so an index handed out stays valid. Both members are read and written under the lock.
struct cKommandobilder {
    std::mutex laas;
    std::vector<QIcon> bilder;
    std::map<uint32_t, int32_t> indeks;
};

cKommandobilder& kommandobilder()
{
    static cKommandobilder b;
    return b;
}

// The command of a menu item: its data, else none.
int64_t verktoyMenyKommando(const QAction* a)
{
    // A signed 64-bit value leaves -1 free as "no command" beside the full range of 32-bit ids.
    return a && a->data().isValid() ? static_cast<int64_t>(a->data().toUInt()) : -1;
}

// F1 on an open menu of a menu button.
class cMenyHjelpFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Tooltip events are answered by VisMenytips. F1 is consumed here, while other keys go on to
    // the menu.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip)
            return VisMenytips(qobject_cast<QMenu*>(o), e);
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return false;
        auto* m = qobject_cast<QMenu*>(o);
        if (!m)
            return false;
        VisMenyHjelp(m);
        return true;
    }
};

} // namespace

// The first command registered gets 0 and the second 1; registering the first again swaps its icon
// and returns 0.
int32_t RegistrerKommandobilde(uint32_t kommando, const QIcon& bilde)
{
    cKommandobilder& b = kommandobilder();
    std::lock_guard lock(b.laas);
    const auto it = b.indeks.find(kommando);
    if (it != b.indeks.end()) {
        b.bilder[static_cast<size_t>(it->second)] = bilde;
        return it->second;
    }
    const auto i = static_cast<int32_t>(b.bilder.size());
    b.bilder.push_back(bilde);
    b.indeks[kommando] = i;
    return i;
}

int32_t HentKommandobilde(uint32_t kommando)
{
    cKommandobilder& b = kommandobilder();
    std::lock_guard lock(b.laas);
    const auto it = b.indeks.find(kommando);
    return it == b.indeks.end() ? -1 : it->second;
}

// The icon is returned by value, copied under the lock, so a later registration that moves the
// vector cannot disturb the caller.
QIcon Kommandobilde(int32_t indeks)
{
    cKommandobilder& b = kommandobilder();
    std::lock_guard lock(b.laas);
    return indeks >= 0 && static_cast<size_t>(indeks) < b.bilder.size() ? b.bilder[static_cast<size_t>(indeks)]
                                                                         : QIcon();
}

CKovlaMenuButton::CKovlaMenuButton(uint32_t kommando, QMenu* meny, QWidget* forelder)
    : QToolButton(forelder), kommando_(kommando)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(meny);
    if (meny) {
        // The way back from the menu to its button, which VisMenyHjelp needs to build the item's
        // path.
        meny->setProperty("kovlaMenyknapp", QVariant::fromValue<QObject*>(this));
        KobleMenyHjelp(meny);
    }
    setProperty("kommando", static_cast<uint>(kommando));
    QObject::connect(this, &QToolButton::clicked, this, [this] { KjorKommando(kommando_); });
}

// The icon is a copy from the list: if another image is registered for the command later, the
// button shows it only after a new call.
void CKovlaMenuButton::SettBilde(int32_t bilde)
{
    bilde_ = bilde;
    setIcon(Kommandobilde(bilde));
}

QSize MenyknappBildestorrelse(int dpi, QSize grunn)
{
    return {SkalerForDpi(dpi, grunn.width()), SkalerForDpi(dpi, grunn.height())};
}

QSize CKovlaMenuButton::Bildestorrelse() const
{
    return MenyknappBildestorrelse(logicalDpiY(), iconSize());
}

QSize CKovlaMenuButton::sizeHint() const
{
    // The button grows by what the scaling adds to its image.
    const QSize grunn = QToolButton::sizeHint();
    // With 24-pixel icons at 144 DPI the image is 36 pixels, so the hint grows by 12 each way. A
    // scaled size below the base size adds nothing.
    const QSize ekstra = Bildestorrelse() - iconSize();
    return grunn + QSize(std::max(0, ekstra.width()), std::max(0, ekstra.height()));
}

void CKovlaMenuButton::paintEvent(QPaintEvent*)
{
    // Drawn as the tool button draws itself, with the images at the
    // DPI-scaled size.
    QStylePainter p(this);
    QStyleOptionToolButton o;
    initStyleOption(&o);
    o.iconSize = Bildestorrelse();
    p.drawComplexControl(QStyle::CC_ToolButton, o);
}

// Without a button or a registered image the icon is left alone, but a requested repaint is still
// done.
void SettKnappBilde(QToolBar* linje, QToolButton* knapp, uint32_t kommando, bool tegnNytt)
{
    const int32_t bilde = knapp ? HentKommandobilde(kommando) : -1;
    if (bilde >= 0) {
        // A menu button must take its image through SettBilde, or its stored index would no longer
        // match the icon shown.
        if (auto* m = dynamic_cast<CKovlaMenuButton*>(knapp))
            m->SettBilde(bilde);
        else
            knapp->setIcon(Kommandobilde(bilde));
        knapp->update();
    }
    if (tegnNytt && linje)
        linje->repaint();
}

// The menu button is tested first, since its id is its own member and not the data of a default
// action.
std::pair<int64_t, std::u16string> KnappKommando(const QToolButton* knapp)
{
    if (!knapp)
        return {-1, {}};
    if (const auto* m = dynamic_cast<const CKovlaMenuButton*>(knapp))
        return {m->Kommando(), m->text().toStdU16String()};
    if (const QAction* a = knapp->defaultAction())
        return {verktoyMenyKommando(a), a->text().toStdU16String()};
    return {-1, knapp->text().toStdU16String()};
}

// Climbs from the widget to the nearest tool button, which must sit directly in a toolbar to
// count.
bool VisVerktoylinjeHjelp(QWidget* under)
{
    QToolButton* knapp = nullptr;
    for (QWidget* w = under; w && !knapp; w = w->parentWidget())
        knapp = qobject_cast<QToolButton*>(w);
    if (!knapp || !qobject_cast<QToolBar*>(knapp->parentWidget()))
        return false;
    const auto [id, tekst] = KnappKommando(knapp);
    VisKommandoHjelp(id, tekst);
    return true;
}

void VisMenyHjelp(const QMenu* meny)
{
    // A menu button's menu: the path from the button down to the item.
    if (const auto* knapp = meny ? qobject_cast<const QToolButton*>(meny->property("kovlaMenyknapp").value<QObject*>())
                                 : nullptr) {
        std::u16string sti;
        const int64_t id = HentMenysti(qobject_cast<const QToolBar*>(knapp->parentWidget()), sti);
        // A slash shows that the path reaches an item below the button; without one the menu's
        // active item is used instead.
        if (sti.find(u'/') != std::u16string::npos) {
            VisKommandoHjelp(id, sti);
            return;
        }
    }
    const QAction* a = meny ? meny->activeAction() : nullptr;
    VisKommandoHjelp(verktoyMenyKommando(a), a ? a->text().toStdU16String() : std::u16string());
}

bool VisHjelpForF1()
{
    // An open menu has the key; else the toolbar button under the pointer.
    if (const auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        VisMenyHjelp(m);
        return true;
    }
    return VisVerktoylinjeHjelp(QApplication::widgetAt(QCursor::pos()));
}

// The property keeps a menu from getting a second filter, which would be one more handler for the
// same key press. The filter is a child of the menu and is deleted with it.
void KobleMenyHjelp(QMenu* meny)
{
    if (!meny || meny->property("kovlaMenyHjelp").toBool())
        return;
    meny->setProperty("kovlaMenyHjelp", true);
    meny->installEventFilter(new cMenyHjelpFilter(meny));
}
