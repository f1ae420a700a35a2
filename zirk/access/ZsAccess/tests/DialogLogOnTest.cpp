// The log-on through the real logon dialog, on Qt's offscreen platform,
// against the loopback model server: a refused log-on shows the dialog again
// with the server's message; the next OK logs on.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "UiTestSupport.h"
#include "ZsLoginDlg.h"

using accesstest::joined;
using accesstest::recordsOf;
using zsui::ZsLoginDlg;

namespace {

// Runs each step on the next modal dialog that comes up. A dialog is marked
// once handled, so that a new one at the address of an old one still counts.
class DialogSteps {
public:
    explicit DialogSteps(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal->property("handled").toBool() ||
                next_ >= steps_.size())
                return;
            modal->setProperty("handled", true);
            steps_[next_++](modal);
        });
        timer_.start();
    }
    std::size_t done() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

// Notes the dialog's message, types the user and password and presses OK.
std::function<void(QWidget*)> typeAndOk(std::string& message, const QString& user, const QString& password)
{
    return [&message, user, password](QWidget* dialog) {
        message = zsuitest::child<QPlainTextEdit>(dialog, ZsLoginDlg::messageId)->toPlainText().toStdString();
        zsuitest::child<QLineEdit>(dialog, ZsLoginDlg::userId)->setText(user);
        zsuitest::child<QLineEdit>(dialog, ZsLoginDlg::passwordId)->setText(password);
        zsuitest::later([dialog] { static_cast<QDialog*>(dialog)->accept(); });
    };
}

TEST(DialogLogOn, RefusedThenAcceptedInTheLogonDialog)
{
    zsuitest::setUserValue(u"Diagnostics", u"Use_Local_Connection", "TRUE");
    zsuitest::setUserValue(u"Shared", u"MOLVIN_LANG", "eng");
    accesstest::ModelServer peer("user kari passord\nserver portal PORTAL uuid-p\n");
    const int ns = peer.port();
    zsuitest::TempFolder folder;
    const std::string portal = accesstest::serverName("portal", "PORTAL", "uuid-p", ns);
    zsuitest::writeList(folder.path / "personal.xml", {{portal, "127.0.0.1", ns}});
    zsuitest::writeList(folder.path / "common.xml", {});

    accesstest::Access access = accesstest::newAccess();
    std::string portalId, user = "kari", logical, password;
    std::string common = (folder.path / "common.xml").string(), personal = (folder.path / "personal.xml").string();
    std::string firstMessage = "-", secondMessage = "-";
    DialogSteps steps({typeAndOk(firstMessage, "kari", "feil"), typeAndOk(secondMessage, "kari", "passord")});
    EXPECT_EQ(accesstest::textOf(access->logOn(plat::qt::WindowId::None, "nor", 0x400, portalId, user, common,
                                               personal, ZS_BINDIR, "eng", logical, password)),
              "null");
    EXPECT_EQ(steps.done(), 2u);
    EXPECT_EQ(firstMessage, "");
    EXPECT_NE(secondMessage.find("Wrong user name or password"), std::string::npos) << secondMessage;
    EXPECT_EQ(portalId, "uuid-p");
    EXPECT_EQ(logical, "Firma~Avd~portal");
    EXPECT_EQ(password, "passord");
    EXPECT_EQ(accesstest::textOf(access->logOff()), "null");
    access.reset();
    const auto records = peer.finish();
    EXPECT_EQ(recordsOf(records, "logon"), (std::vector<std::string>{
                                               "logon portal refused nor;PortalAccessTicket;1;kari;9;secret-wrong",
                                               "logon portal accepted nor;PortalAccessTicket;1;kari;12;secret-ok",
                                           }))
        << joined(records);
}

}  // namespace
