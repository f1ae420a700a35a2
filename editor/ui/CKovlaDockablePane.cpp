/*
 * Gives dock panes their common behaviour: showing and hiding, fonts, persisted startup flags, and
 * a message entry that derived panes extend. Messages arrive through the handle registered in the
 * constructor; the two status messages are handled here, and the rest go on to PanelMelding. Two
 * process-wide settings, the map-view test and the main window, are shared by all panes. Until the
 * map-view test is installed and answers true, ShowPane does nothing and a docked pane that gets
 * shown is hidden again.
 */
#include "CKovlaDockablePane.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

#include <cstdio>

#include "KovlaFont.h"
#include "cRegister.h"

namespace pq = plat::qt;

namespace {

constexpr uint32_t kPanelRapport = pq::msg::User + 10;
constexpr uint32_t kPanelBruk = pq::msg::User + 11;

std::function<bool()>& panelKartvisning()
{
    static std::function<bool()> f;
    return f;
}

// QPointer turns null when the main window is destroyed, so a later focus request finds nothing
// instead of a dangling pointer.
QPointer<QWidget>& panelHovedvindu()
{
    static QPointer<QWidget> w;
    return w;
}

} // namespace

CKovlaDockablePane::CKovlaDockablePane(QWidget* forelder) : QDockWidget(forelder)
{
    handle_ = pq::registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return melding(m, w, l); });
    // Docking and floating: the derived panes ignore show and hide while the
    // pane moves.
    QObject::connect(this, &QDockWidget::topLevelChanged, this, [this](bool) { flyter_ = false; });
}

CKovlaDockablePane::~CKovlaDockablePane()
{
    // The registered callback captures this, so the handle must not outlive the pane.
    pq::unregisterWindow(handle_);
}

void CKovlaDockablePane::SettOpprettData(const PanelOpprettData& data)
{
    data_ = data;
    dataGyldig_ = true;
}

bool CKovlaDockablePane::HentOpprettData(PanelOpprettData& data) const
{
    if (!dataGyldig_)
        return false;
    data = data_;
    return true;
}

void CKovlaDockablePane::LeggTilFontvindu(QWidget* w)
{
    if (w)
        fontvinduer_.emplace_back(w);
}

void CKovlaDockablePane::SettFont(const cLogFont& font)
{
    const QFont f = LogFontTilQFont(font, logicalDpiY());
    // Windows destroyed since they were added read as null and are skipped; the layout is redone
    // after each live one.
    for (const QPointer<QWidget>& w : fontvinduer_)
        if (w) {
            w->setFont(f);
            TilpassLayout();
        }
}

bool CKovlaDockablePane::ErSynlig() const
{
    // isHidden is true only for an explicit hide, so a pane whose parent window is hidden still
    // counts as shown.
    return isVisible() || !isHidden();
}

void CKovlaDockablePane::ShowPane(bool vis)
{
    if (!KartvisningFinnes())
        return;
    if (vis) {
        show();
        raise();
    } else {
        hide();
    }
}

void CKovlaDockablePane::Rapporter(PanelStatus* s) const
{
    if (!s)
        return;
    s->vindu = handle_;
    s->synlig = ErSynlig() ? 1 : 0;
    s->husk = visOppstartHusk_;
    s->oppstart = visOppstart_;
    s->panelId = data_.panelId;
    s->navn = windowTitle().toStdU16String();
}

void CKovlaDockablePane::Bruk(const PanelStatus* s)
{
    if (!s)
        return;
    // Both sides are reduced to 0 or 1, so any nonzero synlig means shown and an unchanged state
    // triggers no show, raise or PanelVist.
    if ((ErSynlig() ? 1 : 0) != (s->synlig != 0 ? 1 : 0)) {
        ShowPane(s->synlig != 0);
        if (s->synlig)
            PanelVist();
    }
    visOppstart_ = s->oppstart;
    visOppstartHusk_ = s->husk;
}

// The index is appended in hex directly after the decimal id, and -1 means no index: id 12 gives
// "Pane-12", with index 10 "Pane-12a". No separator follows profil, so it must bring its own.
std::u16string CKovlaDockablePane::TilstandNokkel(std::u16string_view profil, int32_t panelId, int indeks)
{
    char tall[32];
    if (indeks == -1)
        std::snprintf(tall, sizeof tall, "%d", panelId);
    else
        std::snprintf(tall, sizeof tall, "%d%x", panelId, static_cast<unsigned>(indeks));
    std::u16string n(profil);
    n += u"Panes\\Pane-";
    for (const char* c = tall; *c; ++c)
        n += static_cast<char16_t>(*c);
    return n;
}

void CKovlaDockablePane::LagreTilstand(cRegisterBatch& batch, std::u16string_view profil, int indeks) const
{
    if (ikkeLagre_)
        return;
    const std::u16string nokkel = TilstandNokkel(profil, data_.panelId, indeks);
    // As the 4-byte binary integers of the other settings.
    const auto tall = [](int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        // Low byte first: 258 is stored as 02 01 00 00.
        return plat::RegValue::binary({static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                       static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)});
    };
    batch.Sett(nokkel, u"VisOppstart", tall(visOppstart_));
    batch.Sett(nokkel, u"VisOppstartHusk", tall(visOppstartHusk_));
}

// False means the key does not exist; a value that cannot be read leaves its flag as it was.
bool CKovlaDockablePane::LesTilstand(cRegister& reg, std::u16string_view profil, int indeks)
{
    const std::u16string nokkel = TilstandNokkel(profil, data_.panelId, indeks);
    if (!plat::RegStore::instance().keyExists(cRegister::Rot::CurrentUser, reg.FullNokkel(nokkel)))
        return false;
    int32_t v = 0;
    if (reg.LesInt(cRegister::Rot::CurrentUser, nokkel, u"VisOppstart", &v))
        visOppstart_ = v;
    if (reg.LesInt(cRegister::Rot::CurrentUser, nokkel, u"VisOppstartHusk", &v))
        visOppstartHusk_ = v;
    return true;
}

void CKovlaDockablePane::SettKartvisningFinnes(std::function<bool()> f)
{
    panelKartvisning() = std::move(f);
}

bool CKovlaDockablePane::KartvisningFinnes()
{
    // The first test keeps an empty function from being called, which would throw.
    return panelKartvisning() && panelKartvisning()();
}

void CKovlaDockablePane::SettHovedvindu(QWidget* w)
{
    panelHovedvindu() = w;
}

void CKovlaDockablePane::SendFokusTilHovedvindu()
{
    // Queued, so focus moves after the current event is done; with w as context the call is
    // dropped if w dies first.
    if (QWidget* w = panelHovedvindu())
        QMetaObject::invokeMethod(w, [w] { w->setFocus(); }, Qt::QueuedConnection);
}

intptr_t CKovlaDockablePane::melding(uint32_t m, uintptr_t w, intptr_t l)
{
    if (m == kPanelRapport)
        Rapporter(reinterpret_cast<PanelStatus*>(w));
    else if (m == kPanelBruk)
        Bruk(reinterpret_cast<const PanelStatus*>(w));
    else
        return PanelMelding(m, w, l);
    return 0;
}

bool CKovlaDockablePane::event(QEvent* e)
{
    // Before the map view exists the pane does not show.
    if (e->type() == QEvent::Show && !KartvisningFinnes() && !isFloating()) {
        // The hide waits until the show event has finished, and the test is repeated because the
        // map view may have appeared meanwhile.
        QMetaObject::invokeMethod(this, [this] { if (!KartvisningFinnes()) hide(); }, Qt::QueuedConnection);
    }
    if (e->type() == QEvent::Resize)
        TilpassLayout();
    return QDockWidget::event(e);
}

bool CKovlaDockablePane::eventFilter(QObject* o, QEvent* e)
{
    // Clicks in the pane leave the keyboard in the map.
    if (fokusTilHovedvindu_ && e->type() == QEvent::MouseButtonRelease)
        SendFokusTilHovedvindu();
    // The click is only observed; the base class decides whether it is consumed.
    return QDockWidget::eventFilter(o, e);
}
