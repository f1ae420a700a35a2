// The add-server dialog, driven through its controls.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "UiTestSupport.h"
#include "ZdcNameObject.h"
#include "ZsAddServerDlg.h"
#include "ZsResourceLibrary.h"

using namespace zsuitest;
using zsui::ZsAddServerDlg;

namespace {

QStringList typesOf(QComboBox* combo)
{
    QStringList types;
    for (int i = 0; i < combo->count(); ++i)
        types << combo->itemText(i);
    return types;
}

void fill(ZsAddServerDlg& dialog, const QString& ip)
{
    child<QLineEdit>(&dialog, ZsAddServerDlg::companyId)->setText(QStringLiteral("A"));
    child<QLineEdit>(&dialog, ZsAddServerDlg::departmentId)->setText(QStringLiteral("B"));
    child<QLineEdit>(&dialog, ZsAddServerDlg::shortNameId)->setText(QStringLiteral("C"));
    child<QLineEdit>(&dialog, ZsAddServerDlg::uuidId)->setText(QStringLiteral("u1"));
    child<QLineEdit>(&dialog, ZsAddServerDlg::ipId)->setText(ip);
}

void leavePort(ZsAddServerDlg& dialog)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(child<QLineEdit>(&dialog, ZsAddServerDlg::portId), &out);
}

} // namespace

TEST(AddServerDlg, TypesByMode)
{
    ZsResourceLibrary texts;
    texts.loadLanguage("ZsClientRC_", "eng");
    ZsAddServerDlg manager;
    manager.setMode(2);
    manager.OnInitDialog();
    auto* types = child<QComboBox>(&manager, ZsAddServerDlg::typeId);
    EXPECT_EQ(typesOf(types), (QStringList{"ARCHIVE", "NAME_SERVER", "CATALOG", "PORTAL"}));
    EXPECT_EQ(types->currentText(), "ARCHIVE");
    EXPECT_TRUE(types->isEnabled());

    ZsAddServerDlg client;
    client.setMode(1);
    client.OnInitDialog();
    types = child<QComboBox>(&client, ZsAddServerDlg::typeId);
    EXPECT_EQ(typesOf(types), (QStringList{"PORTAL"}));
    EXPECT_FALSE(types->isEnabled());
}

TEST(AddServerDlg, OkWaitsForEveryFieldAndAppendsOneEntry)
{
    ZdcNameObjectSet set;
    ZsAddServerDlg dialog;
    dialog.setServerSet(&set);
    dialog.setMode(1);
    dialog.OnInitDialog();
    QWidget* ok = dialog.item(plat::qt::dialog::Ok);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&dialog, ZsAddServerDlg::portId)->isEnabled());
    fill(dialog, QStringLiteral("10.0.0"));
    EXPECT_FALSE(ok->isEnabled()) << "three address fields";
    child<QLineEdit>(&dialog, ZsAddServerDlg::ipId)->setText(QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(ok->isEnabled());
    dialog.accept();
    ASSERT_EQ(set.numNameObjects(), 1);
    const ZdcNameObject* entry = set.getNameObject(0);
    EXPECT_EQ(entry->getServerName(), "A~B~C|PORTAL|u1||0");
    EXPECT_EQ(entry->getIPaddress(), "10.0.0.5");
    EXPECT_EQ(entry->getPort(), 6000);
    EXPECT_EQ(entry->getDescription(), "");
}

TEST(AddServerDlg, PortTextsThatAreNoNumber)
{
    ZdcNameObjectSet set;
    ZsAddServerDlg dialog;
    dialog.setServerSet(&set);
    dialog.setMode(2);
    dialog.OnInitDialog();
    fill(dialog, QStringLiteral("192.168.1.20"));
    auto* check = child<QCheckBox>(&dialog, ZsAddServerDlg::portCheckId);
    check->click();
    auto* port = child<QLineEdit>(&dialog, ZsAddServerDlg::portId);
    EXPECT_TRUE(port->isEnabled());
    QWidget* ok = dialog.item(plat::qt::dialog::Ok);

    Boxes boxes;
    port->setText(QString());
    EXPECT_FALSE(ok->isEnabled());
    leavePort(dialog);
    port->setText(QStringLiteral("60x"));
    leavePort(dialog);
    port->setText(QStringLiteral("6010"));
    leavePort(dialog);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please enter a number!", "Please enter a number!"}));
    port->setText(QStringLiteral("60x"));
    EXPECT_TRUE(ok->isEnabled());
    dialog.accept();
    ASSERT_EQ(set.numNameObjects(), 1);
    EXPECT_EQ(set.getNameObject(0)->getServerName(), "A~B~C|ARCHIVE|u1||0");
    EXPECT_EQ(set.getNameObject(0)->getPort(), 60);
}
