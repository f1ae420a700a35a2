#include "dlgFilGavloPassordMolvin.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include "KovlaUi.h"
#include "Notify.h"
#include "UiThread.h"
#include "Window.h"

namespace {

QString passordQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

std::u16string passordU(const QString& t)
{
    return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<size_t>(t.size()));
}

} // namespace

dlgFilGavloPassordMolvin::dlgFilGavloPassordMolvin(GavloPassordPost& post, QWidget* parent)
    : plat::qt::Dialog(parent), m_post(post)
{
    const bool matrikkel = post.art == 16;
    setWindowTitle(matrikkel ? QStringLiteral("Passord for omadressering i Matrikkelen")
                             : QStringLiteral("Passord for Zirk"));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    setFixedSize(px(230, ex), px(150, ey));

    auto* portalTekst = new QLabel(matrikkel ? QStringLiteral("Server:") : QStringLiteral("Portal:"), this);
    portalTekst->setGeometry(px(7, ex), px(9, ey), px(40, ex), px(10, ey));
    setItemId(portalTekst, IDC_PORTALTEKST);
    std::u16string etikett = post.etikett;
    if (matrikkel) {
        // "Matrikkelen_Omadressering_Test" shows as "Omadressering".
        const size_t a = etikett.find(u'_');
        const size_t b = a == std::u16string::npos ? a : etikett.find(u'_', a + 1);
        etikett = b == std::u16string::npos ? std::u16string() : etikett.substr(a + 1, b - a - 1);
    }
    m_portal = new QLabel(passordQ(etikett), this);
    m_portal->setGeometry(px(50, ex), px(9, ey), px(170, ex), px(10, ey));
    setItemId(m_portal, IDC_PORTAL);

    auto* brukerTekst = new QLabel(QStringLiteral("&Bruker:"), this);
    brukerTekst->setGeometry(px(7, ex), px(27, ey), px(40, ex), px(10, ey));
    m_bruker = new QLineEdit(this);
    m_bruker->setGeometry(px(50, ex), px(25, ey), px(170, ex), px(13, ey));
    brukerTekst->setBuddy(m_bruker);
    setItemId(m_bruker, IDC_BRUKER);

    auto* passordTekst = new QLabel(QStringLiteral("&Passord:"), this);
    passordTekst->setGeometry(px(7, ex), px(45, ey), px(40, ex), px(10, ey));
    m_passord = new QLineEdit(this);
    m_passord->setEchoMode(QLineEdit::Password);
    m_passord->setGeometry(px(50, ex), px(43, ey), px(170, ex), px(13, ey));
    passordTekst->setBuddy(m_passord);
    setItemId(m_passord, IDC_PASSORD);

    m_melding = new QPlainTextEdit(this);
    m_melding->setReadOnly(true);
    m_melding->setGeometry(px(7, ex), px(63, ey), px(213, ex), px(55, ey));
    m_melding->setPlainText(passordQ(post.melding));
    setItemId(m_melding, IDC_MELDING);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(px(116, ex), px(127, ey), px(50, ex), px(14, ey));
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    avbryt->setGeometry(px(170, ex), px(127, ey), px(50, ex), px(14, ey));
    bindCommand(avbryt, plat::qt::dialog::Cancel);

    const GavloPassordVerdier lagret = Gavlo_LesLagretPassord(post.art);
    m_bruker->setText(passordQ(lagret.bruker));
    m_passord->setText(passordQ(lagret.passord));
    if (!post.foreslaattBruker.empty() && post.foreslaattBruker != lagret.bruker) {
        // The user the work needs; another user's password is not theirs.
        m_bruker->setText(passordQ(post.foreslaattBruker));
        m_passord->clear();
        m_passord->setFocus();
    } else if (lagret.bruker.empty()) {
        m_bruker->setText(passordQ(Gavlo_Brukernavn()));
        m_passord->clear();
    }
}

dlgFilGavloPassordMolvin::~dlgFilGavloPassordMolvin() = default;

void dlgFilGavloPassordMolvin::onOk()
{
    // Stored under the user's passphrase, also values read under the old one.
    if (!Gavlo_LagrePassord(m_post, passordU(m_bruker->text()), passordU(m_passord->text()))) {
        plat::notify({plat::NotifyKind::Error, u"Passord for Zirk",
                      u"Brukernavn og passord kunne ikke lagres.",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    endDialog(plat::qt::dialog::Ok);
}

void InstallerGavloPassordDialog()
{
    Gavlo_SettPassordDialog([](GavloPassordPost& post) {
        return plat::qt::runModal([&] {
                   QWidget* eier = qobject_cast<QWidget*>(
                       plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
                   dlgFilGavloPassordMolvin dlg(post, eier);
                   return plat::qt::execDialog(dlg);
               }) == plat::qt::dialog::Ok;
    });
}
