#pragma once
// Toolbar pieces of the editor: the images of the commands (one shared
// list, as the toolbars show them), the menu button of the toolbars, a
// button's image set from its command, and F1 on a toolbar button or on an
// item of a menu button's menu (the command's help).
#include <QtGui/QIcon>
#include <QtWidgets/QToolButton>

#include <cstdint>
#include <string>
#include <utility>

class QMenu;
class QToolBar;

// The shared command images: an image added for a command gets an index in
// the list (an image given again for the same command replaces it at its
// index). -1 and a null icon: none.
int32_t RegistrerKommandobilde(uint32_t kommando, const QIcon& bilde);
int32_t HentKommandobilde(uint32_t kommando);
QIcon Kommandobilde(int32_t indeks);

// The menu button of the editor's toolbars: the button runs its command,
// its arrow drops down the menu. Its image is an index into the shared
// command images: the button keeps the index and shows that image.
class CKovlaMenuButton : public QToolButton {
public:
    CKovlaMenuButton(uint32_t kommando, QMenu* meny, QWidget* forelder = nullptr);

    uint32_t Kommando() const { return kommando_; }
    virtual void SettBilde(int32_t bilde);
    int32_t Bilde() const { return bilde_; }
    // The image size it draws with: the bar's image size scaled by the
    // window's DPI / 96.
    QSize Bildestorrelse() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    uint32_t kommando_;
    int32_t bilde_ = -1;
};

// A menu button's image size at a DPI (0: unknown, unchanged).
QSize MenyknappBildestorrelse(int dpi, QSize grunn);

// When a button is given and the command has an image: the button shows it
// (a menu button stores its index). With tegnNytt the toolbar is drawn
// again at once.
void SettKnappBilde(QToolBar* linje, QToolButton* knapp, uint32_t kommando, bool tegnNytt);

// The command of a toolbar button: its id (-1 when it has none) and its
// text.
std::pair<int64_t, std::u16string> KnappKommando(const QToolButton* knapp);
// F1 over the widget: on a toolbar button (or a widget inside one) the
// help of its command (VisKommandoHjelp). False when the widget is not a
// toolbar button.
bool VisVerktoylinjeHjelp(QWidget* under);
// The help of the menu's active item (none: an empty name).
void VisMenyHjelp(const QMenu* meny);
// F1 in the main frame: an open menu's active item, else the toolbar button
// under the pointer; false when neither is there.
bool VisHjelpForF1();
// F1 on the menu's active item gives the item's command help (for the
// menus of menu buttons; the main frame's menus have their own).
void KobleMenyHjelp(QMenu* meny);
