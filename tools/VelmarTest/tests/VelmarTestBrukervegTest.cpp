// A Norwegian user's road through VelmarTest: the program's start (the
// user's locale, the Norwegian texts, message boxes), the library and the
// height file chosen, the position typed with the decimal comma, "Finn
// Høyde" clicked, and the status read as the user sees it; then a position
// mistyped, which a message box refuses.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "BokmaalTranslator.h"
#include "CVelmarTestDlg.h"
#include "Notify.h"
#include "Number.h"
#include "UiThread.h"
#include "SvarDlg.h"
#include "VelmarTestHjelp.h"

namespace {

using velmartest::gridFil;
using velmartest::planHoyde;
using velmartest::velmarSti;

using Dlg = velmartest::SvarDlg;

// The process as the program sets it up for a Norwegian user: the locale
// from the environment, then the numbers of the "C" locale; the message
// boxes shown as the program shows them.
class VelmarTestBrukerveg : public ::testing::Test {
protected:
    VelmarTestBrukerveg() : forrige_(std::setlocale(LC_ALL, nullptr))
    {
        norsk_ = std::setlocale(LC_ALL, "nb_NO.UTF-8") != nullptr;
        plat::useCNumbers();
        plat::qt::installBokmaalTranslator();
        plat::qt::installNotifyHook();
    }
    ~VelmarTestBrukerveg() override
    {
        plat::setNotifyHook({});
        std::setlocale(LC_ALL, forrige_.c_str());
    }

    void skriv(int id, const QString& tekst)
    {
        auto* e = qobject_cast<QLineEdit*>(dlg.item(id));
        ASSERT_TRUE(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
    }

    void klikk(int id)
    {
        auto* b = qobject_cast<QPushButton*>(dlg.item(id));
        ASSERT_TRUE(b) << id;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Clicks "Finn Høyde" and answers the message boxes that come, as the
    // user reads them.
    std::vector<QString> finnHoyde()
    {
        std::vector<QString> bokser;
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, [&] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                bokser.push_back(b->text());
                b->accept();
            }
        });
        svar.start(20);
        klikk(CVelmarTestDlg::IDC_FINN_HOYDE);
        svar.stop();
        return bokser;
    }

    bool norsk_ = false;
    std::string forrige_;
    Dlg dlg;
};

TEST_F(VelmarTestBrukerveg, TheHeightOfAPositionTypedWithTheDecimalComma)
{
    ASSERT_TRUE(norsk_) << "nb_NO.UTF-8 is missing: localedef -i nb_NO -f UTF-8 nb_NO.UTF-8";
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.svar = {QString::fromStdString(velmarSti()), QString::fromStdString(gridFil())};
    klikk(CVelmarTestDlg::IDC_BLA_DLL);
    klikk(CVelmarTestDlg::IDC_BLA_HOYDEFIL);
    skriv(CVelmarTestDlg::IDC_SYSTEM, QStringLiteral("6"));
    skriv(CVelmarTestDlg::IDC_SONE, QStringLiteral("0"));
    skriv(CVelmarTestDlg::IDC_XFRA, QStringLiteral("59,91"));
    skriv(CVelmarTestDlg::IDC_YFRA, QStringLiteral("10,75"));
    EXPECT_TRUE(finnHoyde().empty());

    // The height at 59.91 10.75, not at 59 10.
    const QString status = dlg.tekst(CVelmarTestDlg::IDC_STATUS);
    const QString start = QString::fromUtf8("Lasting status:0. Initier status:0. Trans status:0. Høyde:");
    ASSERT_TRUE(status.startsWith(start)) << status.toStdString();
    const std::optional<double> h = plat::parseDouble(status.mid(start.size()).toStdString());
    ASSERT_TRUE(h) << status.toStdString();
    EXPECT_NEAR(*h, planHoyde(59.91, 10.75), 1e-4);
    EXPECT_GT(std::abs(*h - planHoyde(59.0, 10.0)), 0.5);

    // The whole text in the field, from its start.
    auto* felt = qobject_cast<QLineEdit*>(dlg.item(CVelmarTestDlg::IDC_STATUS));
    ASSERT_TRUE(felt);
    EXPECT_EQ(felt->cursorPosition(), 0);
    EXPECT_LE(felt->fontMetrics().horizontalAdvance(status), felt->contentsRect().width() - 4)
        << felt->contentsRect().width();
    if (const char* png = std::getenv("ZS_VELMARTEST_PNG"))
        dlg.grab().save(QString::fromLocal8Bit(png));

    // A position mistyped: refused in the status and a box, no height.
    skriv(CVelmarTestDlg::IDC_XFRA, QStringLiteral("59,91,5"));
    const std::vector<QString> bokser = finnHoyde();
    const QString feil = QString::fromUtf8("XFra: \"59,91,5\" er ikke et tall (desimaler etter komma eller punktum).");
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0], feil);
    EXPECT_EQ(dlg.tekst(CVelmarTestDlg::IDC_STATUS), feil);
}

} // namespace
