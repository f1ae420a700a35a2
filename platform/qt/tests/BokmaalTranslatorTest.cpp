// Qt's own dialogs speak Bokmål: every text the file, colour, font and page
// set-up dialogs, the message box's standard buttons and the edit fields'
// menus ask for is in the program's table.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>

#include <sys/stat.h>

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "BokmaalTranslator.h"

namespace {

// The program's table, noting what Qt asked for and what had no answer.
class Opptak : public plat::qt::BokmaalTranslator {
public:
    QString translate(const char* k, const char* s, const char* f, int n) const override
    {
        const QString t = plat::qt::BokmaalTranslator::translate(k, s, f, n);
        // Key names are asked for all at once when a shortcut is read; the
        // table holds those that menus show. The paper sizes keep Qt's
        // names, by which the settings and macros name them.
        const std::string_view kontekst = k ? k : "";
        if (t.isEmpty() && kontekst != "QShortcut" && kontekst != "QPageSize")
            mangler.insert({k ? k : "", s ? s : ""});
        ++spurt;
        return t;
    }
    mutable std::set<std::pair<std::string, std::string>> mangler;
    mutable int spurt = 0;
};

std::string alleMangler(const Opptak& o)
{
    std::string s;
    for (const auto& [k, t] : o.mangler)
        s += k + ": \"" + t + "\"\n";
    return s;
}

// Shows the dialog, lets the check look at it, then closes it.
void vis(QDialog& d, const std::function<void(QDialog&)>& sjekk)
{
    QTimer::singleShot(0, &d, [&d, &sjekk] {
        sjekk(d);
        d.reject();
    });
    d.exec();
}

bool harTekst(const QWidget& w, const QString& tekst)
{
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == tekst)
            return true;
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        if (b->text() == tekst)
            return true;
    for (const QGroupBox* g : w.findChildren<QGroupBox*>())
        if (g->title() == tekst)
            return true;
    return false;
}

} // namespace

TEST(QtTekster, DialogeneErPaaBokmaal)
{
    Opptak o;
    QCoreApplication::installTranslator(&o);
    // The folder the file dialogs show holds every kind of entry whose type
    // the dialog names: a folder, a file, a link, a broken link and a pipe.
    QTemporaryDir mappe;
    ASSERT_TRUE(mappe.isValid());
    ASSERT_TRUE(QDir(mappe.path()).mkdir(QStringLiteral("undermappe")));
    {
        QFile f(mappe.filePath(QStringLiteral("kart.sos")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(".HODE\n.SLUTT\n");
    }
    ASSERT_TRUE(QFile::link(mappe.filePath(QStringLiteral("kart.sos")), mappe.filePath(QStringLiteral("lenke.sos"))));
    ASSERT_TRUE(QFile::link(mappe.filePath(QStringLiteral("borte.sos")), mappe.filePath(QStringLiteral("brutt.sos"))));
    ASSERT_EQ(::mkfifo(mappe.filePath(QStringLiteral("kanal")).toLocal8Bit().constData(), 0600), 0);

    {
        QFileDialog d(nullptr, QStringLiteral("Åpne datafiler"), mappe.path());
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        vis(d, [](QDialog& x) {
            EXPECT_TRUE(harTekst(x, QStringLiteral("Søk i:")));
            EXPECT_TRUE(harTekst(x, QStringLiteral("&Åpne")));
            EXPECT_TRUE(harTekst(x, QStringLiteral("Avbryt")));
            EXPECT_TRUE(harTekst(x, QStringLiteral("Fil&navn:")));
        });
    }
    {
        QFileDialog d(nullptr, QStringLiteral("Lagre"), mappe.path());
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setAcceptMode(QFileDialog::AcceptSave);
        vis(d, [](QDialog& x) { EXPECT_TRUE(harTekst(x, QStringLiteral("&Lagre"))); });
    }
    {
        QFileDialog d(nullptr, QStringLiteral("Mappe"), mappe.path());
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setFileMode(QFileDialog::Directory);
        vis(d, [](QDialog& x) { EXPECT_TRUE(harTekst(x, QStringLiteral("&Velg"))); });
    }
    {
        QColorDialog d;
        d.setOption(QColorDialog::DontUseNativeDialog, true);
        vis(d, [](QDialog& x) {
            EXPECT_TRUE(harTekst(x, QStringLiteral("&Rød:")));
            EXPECT_TRUE(harTekst(x, QStringLiteral("&Grunnfarger")));
        });
    }
    {
        QFontDialog d;
        d.setOption(QFontDialog::DontUseNativeDialog, true);
        vis(d, [](QDialog& x) {
            EXPECT_TRUE(harTekst(x, QStringLiteral("St&ørrelse")));
            EXPECT_TRUE(harTekst(x, QStringLiteral("Eksempel")));
        });
    }
    {
        QMessageBox m(QMessageBox::Question, QStringLiteral("Kovla"), QStringLiteral("Spørsmål"),
                      QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No |
                          QMessageBox::Close | QMessageBox::Save | QMessageBox::Discard | QMessageBox::Retry |
                          QMessageBox::Ignore | QMessageBox::Abort | QMessageBox::Help | QMessageBox::Apply);
        m.setDetailedText(QStringLiteral("detaljer"));
        vis(m, [](QDialog& x) {
            for (const char* t : {"Avbryt", "&Ja", "&Nei", "Lukk", "Lagre", "Prøv igjen", "Vis detaljer..."})
                EXPECT_TRUE(harTekst(x, QString::fromUtf8(t))) << t;
        });
    }
    {
        QProgressDialog p;
        vis(p, [](QDialog& x) { EXPECT_TRUE(harTekst(x, QStringLiteral("Avbryt"))); });
    }
    {
        // The print dialog's "Printoppsett...": Qt's page set-up, for a file
        // as for a printer.
        QPrinter skriver(QPrinter::HighResolution);
        skriver.setOutputFormat(QPrinter::PdfFormat);
        QPageSetupDialog d(&skriver);
        vis(d, [](QDialog& x) {
            EXPECT_EQ(x.windowTitle(), QStringLiteral("Sideoppsett"));
            for (const char* t : {"Papir", "Sidestørrelse:", "Retning", "Stående", "Liggende", "Marger"})
                EXPECT_TRUE(harTekst(x, QString::fromUtf8(t))) << t;
        });
    }
    {
        // The context menu of an edit field.
        QLineEdit e;
        e.setText(QStringLiteral("tekst"));
        std::unique_ptr<QMenu> meny(e.createStandardContextMenu());
        QStringList tekster;
        for (const QAction* a : meny->actions())
            tekster << a->text().section(QLatin1Char('\t'), 0, 0);
        EXPECT_TRUE(tekster.contains(QStringLiteral("&Kopier"))) << tekster.join(u',').toStdString();
        EXPECT_TRUE(tekster.contains(QStringLiteral("Merk alt")));
    }

    QCoreApplication::removeTranslator(&o);
    EXPECT_GT(o.spurt, 50);
    EXPECT_TRUE(o.mangler.empty()) << alleMangler(o);
}

// The program's own installation: one translator, whichever the number of
// calls, and it answers the layout direction.
TEST(QtTekster, InstalleresEnGang)
{
    plat::qt::installBokmaalTranslator();
    plat::qt::installBokmaalTranslator();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Avbryt"));
    EXPECT_EQ(QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION"), QStringLiteral("LTR"));
    EXPECT_EQ(QCoreApplication::translate("IkkeQt", "Cancel"), QStringLiteral("Cancel"));
}
