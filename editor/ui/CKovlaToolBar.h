#pragma once
// The editor's tool bars: tooltips from the string table (the user macro
// buttons show their command text and the information line of their macro),
// a click hands the keyboard back to the map, and two private messages
// change a button's image (1104) and text (1105). The user tool bar has its
// own background, and a button can become a menu button.
#include <QtWidgets/QToolBar>

#include <cstdint>
#include <functional>
#include <string>

#include "Window.h"

class QMenu;
class QToolButton;

// The tooltip buffer holds at most 127 characters.
inline constexpr size_t kVerktoyTipsMaks = 127;

class CKovlaToolBar : public QToolBar {
public:
    explicit CKovlaToolBar(const QString& tittel, QWidget* forelder = nullptr);
    ~CKovlaToolBar() override;

    plat::qt::WindowId Handle() const { return handle_; }
    // The tooltip of a command: the user macro buttons 33606-33610 from
    // their settings, any other command from the string table, else the
    // text its button was made with (egen), else "Hjelpetekst mangler - Nr:"
    // and its number; trimmed, cut to 127 characters.
    static std::u16string Tipstekst(uint32_t kommando, std::u16string_view egen = {});
    // The user button's command text and its macro's information line
    // (empty when it has none); set by the program.
    static void SettBrukerknappKilde(std::function<std::pair<std::u16string, std::u16string>(int knapp)> f);
    // The image of a command (1104); set by the program.
    static void SettBildekilde(std::function<QIcon(uint32_t kommando)> f);

    QAction* KnappVed(int indeks) const;
    // 1104 and 1105 (a button that is not there: nothing).
    void SettKnappBilde(int indeks, uint32_t kommando);
    void SettKnappTekst(int indeks, std::u16string_view tekst);

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    plat::qt::WindowId handle_ = plat::qt::WindowId::None;
};

class CKovlaToolBarBruker : public CKovlaToolBar {
public:
    explicit CKovlaToolBarBruker(const QString& tittel, QWidget* forelder = nullptr);
    static constexpr uint32_t kFarge = 0x00FCEFED; // RGB(237, 239, 252)
};

// Turns the button of the command into a menu button with the menu, the
// text and the image of another command; -1 when the bar has no such button.
// With lagKnapp the button is replaced by the one it makes (a menu button of
// the application's own kind), in the same place.
int ErstattMedMenyknapp(CKovlaToolBar* bar, uint32_t kommando, QMenu* meny, std::u16string_view tekst,
                        bool visTekst, const QIcon& bilde, bool visBilde,
                        const std::function<QToolButton*(QWidget* forelder)>& lagKnapp = {});
// The menu button at the index; null when it is none.
QToolButton* HentMenyknapp(CKovlaToolBar* bar, int indeks);
// The command of the selected item of the bar's dropped-down menu, -1 when
// none. The path is the button's text and each selected item's text below
// it, joined by "/" (as written, with "&" and tab parts); empty when no
// menu of the bar is dropped down.
int64_t HentMenysti(const QToolBar* bar, std::u16string& sti);

// The tip of a popup-menu item: the command's string (at most 64
// characters) without a leading line feed.
std::u16string Menytipstekst(uint32_t kommando);
// A tooltip event on a menu: the tip of the item under the pointer. False
// (not handled) when there is no item there or it has no tip.
bool VisMenytips(QMenu* meny, QEvent* e);
