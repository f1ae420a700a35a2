// The folder, colour and font choosers of the dialog base, the tooltip
// relay, and secrets kept out of macro files and the macro log.
#include <gtest/gtest.h>

#include "QtTestMiljo.h"

#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "DialogMakro.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cEditFarge.h"
#include "cKovlaDialog.h"
#include "cRegister.h"

namespace fs = std::filesystem;

namespace {

// Answers the next modal dialog of the kind from inside its own loop; the
// picture of it goes to $KOVLA_SKJERMBILDER when that names a folder.
template <class D>
void vtSvar(const char* bildenavn, std::function<void(D&)> svar)
{
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, bildenavn, svar] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        t->stop();
        t->deleteLater();
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER"))
            d->grab().save(QString::fromStdString((fs::path(mappe) / bildenavn).string()));
        svar(*d);
    });
    t->start();
}

TEST(Velgere, KatalogVelgesOgAvbrytGirTomt)
{
    const fs::path mappe = fs::temp_directory_path() / ("velgkatalog-" + std::to_string(::getpid()));
    fs::create_directories(mappe / "Backup");
    vtSvar<QFileDialog>("VelgKatalog.png", [&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Velg Backup-katalog:"));
        EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
        // 0x40 allows a new folder.
        EXPECT_FALSE(d.testOption(QFileDialog::ReadOnly));
        // In the folder with nothing marked: that folder is the choice.
        d.setDirectory(QString::fromStdString((mappe / "Backup").string()));
        QMetaObject::invokeMethod(&d, "accept");
    });
    EXPECT_EQ(cKovlaDialog::VelgKatalog(nullptr, u"Velg Backup-katalog:", 0x61),
              UT_FraPath(mappe / "Backup"));

    vtSvar<QFileDialog>("", [](QFileDialog& d) {
        EXPECT_TRUE(d.testOption(QFileDialog::ReadOnly));
        d.reject();
    });
    Meldinger m;
    EXPECT_EQ(cKovlaDialog::VelgKatalog(nullptr, u"Katalog", 0), u"");
    EXPECT_TRUE(m.tekster.empty());
    fs::remove_all(mappe);
}

TEST(Velgere, FargeErValgetEllerStartfargen)
{
    // 0x00BBGGRR both ways.
    vtSvar<QColorDialog>("VelgFarge.png", [](QColorDialog& d) {
        EXPECT_EQ(d.currentColor(), QColor(0x12, 0x34, 0x56));
        d.setCurrentColor(QColor(200, 100, 50));
        d.accept();
    });
    EXPECT_EQ(VelgFarge(nullptr, 0x563412u), 0x3264C8u);
    vtSvar<QColorDialog>("", [](QColorDialog& d) {
        d.setCurrentColor(QColor(1, 2, 3));
        d.reject();
    });
    EXPECT_EQ(VelgFarge(nullptr, 0x563412u), 0x563412u);
}

TEST(Velgere, FargefeltetsMakroverdi)
{
    cEditFarge f;
    f.SettFarge(0x563412u);
    EXPECT_EQ(f.MakroKlasse(), u"cEditFarge");
    EXPECT_EQ(f.MakroVerdi(), u"5649426");
    EXPECT_EQ(f.palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

    struct Tilfelle {
        std::u16string_view verdi;
        bool godtatt;
        uint32_t farge; // after the call
    };
    for (const Tilfelle t : {Tilfelle{u"65280", true, 0x00FF00u}, Tilfelle{u"0", true, 0u},
                             Tilfelle{u"", false, 0x563412u}, Tilfelle{u"-1", false, 0x563412u},
                             Tilfelle{u"12x", false, 0x563412u}, Tilfelle{u"rød", false, 0x563412u},
                             Tilfelle{u"4278190335", true, 0x0000FFu},
                             // Red, green and blue, as a project file writes them.
                             Tilfelle{u"48 32 16", true, 0x102030u}, Tilfelle{u"256 0 0", false, 0x563412u},
                             Tilfelle{u"1 2", false, 0x563412u}, Tilfelle{u"1 2 3 4", false, 0x563412u}}) {
        f.SettFarge(0x563412u);
        EXPECT_EQ(f.SettMakroVerdi(t.verdi), t.godtatt) << plat::toUtf8(t.verdi);
        EXPECT_EQ(f.HentFarge(), t.farge) << plat::toUtf8(t.verdi);
    }
}

TEST(Velgere, FontInnenforStorrelsesgrensene)
{
    cLogFont font;
    font.skrift = u"DejaVu Sans";
    font.hoyde = -16; // 12 points at 96 dpi
    font.vekt = 400;
    const cLogFont start = font;

    struct Tilfelle {
        double punkt;
        double forventet;
    };
    for (const Tilfelle t : {Tilfelle{10, 10}, Tilfelle{40, 26}, Tilfelle{2, 5}}) {
        font = start;
        vtSvar<QFontDialog>(t.punkt == 10 ? "VelgFont.png" : "", [t](QFontDialog& d) {
            // It opens on the font as it is, not on the family's first style.
            EXPECT_FALSE(d.currentFont().italic());
            EXPECT_EQ(d.currentFont().weight(), QFont::Normal);
            EXPECT_DOUBLE_EQ(d.currentFont().pointSizeF(), 12);
            QFont f = d.currentFont();
            f.setPointSizeF(t.punkt);
            // The user's choice of the slanted style.
            f.setStyleName(QString());
            f.setItalic(true);
            d.setCurrentFont(f);
            d.accept();
        });
        const cLogFont valgt = VelgFont(nullptr, &font);
        EXPECT_EQ(valgt, font);
        EXPECT_EQ(valgt.kursiv, 1);
        EXPECT_EQ(valgt.hoyde, -static_cast<int32_t>(std::lround(t.forventet * 96 / 72))) << t.punkt;
    }
    // Cancelled: unchanged, and the copy equals it.
    font = start;
    vtSvar<QFontDialog>("", [](QFontDialog& d) {
        QFont f = d.currentFont();
        f.setPointSizeF(20);
        d.setCurrentFont(f);
        d.reject();
    });
    EXPECT_EQ(VelgFont(nullptr, &font), start);
    EXPECT_EQ(font, start);
}

class TipsDialog : public cKovlaDialog {
public:
    TipsDialog() : cKovlaDialog(nullptr)
    {
        auto* lay = new QVBoxLayout(this);
        felt = new QLineEdit(this);
        annet = new QLineEdit(this);
        lay->addWidget(felt);
        lay->addWidget(annet);
        resize(200, 100);
    }
    QLineEdit* felt;
    QLineEdit* annet;
};

TEST(Verktoytips, BasenVideresenderTilTipskontrollen)
{
    TipsDialog d;
    d.show();
    const auto hvile = [&d](QWidget* w) {
        const QPoint p = w->mapTo(&d, w->rect().center());
        QHelpEvent e(QEvent::ToolTip, p, d.mapToGlobal(p));
        QApplication::sendEvent(&d, &e);
        // An ignored rest shows nothing.
        return e.isAccepted() ? QToolTip::text() : QString();
    };
    // No tooltip control made: the base relays nothing.
    d.Tips().LeggTilVerktoy(d.felt, u"Skriv navnet");
    EXPECT_EQ(hvile(d.felt), QString());
    d.Tips().Opprett();
    EXPECT_EQ(hvile(d.felt), QStringLiteral("Skriv navnet"));
    EXPECT_EQ(hvile(d.annet), QString());
    // A tool on the dialog covers the controls without their own.
    d.Tips().LeggTilVerktoy(&d, u"Hele dialogen");
    EXPECT_EQ(hvile(d.annet), QStringLiteral("Hele dialogen"));
    d.Tips().FjernVerktoy(&d);
    d.Tips().Odelegg();
    EXPECT_EQ(hvile(d.felt), QString());
    d.reject();
}

class PassordDialog : public cKovlaDialog {
public:
    PassordDialog() : cKovlaDialog(nullptr)
    {
        auto* lay = new QVBoxLayout(this);
        bruker = new QLineEdit(QStringLiteral("kari"), this);
        passord = new QLineEdit(QStringLiteral("hemmelig ord"), this);
        passord->setEchoMode(QLineEdit::Password);
        lay->addWidget(bruker);
        lay->addWidget(passord);
        Registrer(bruker, 1, u"Bruker");
        Registrer(passord, 2, u"Passord");
    }
    QLineEdit* bruker;
    QLineEdit* passord;
};

TEST(Hemmeligheter, PassordfeltSpillesIkkeInn)
{
    SettMakroInnspilling(true);
    TomMakroLinjer();
    {
        PassordDialog d;
        d.show();
        d.Varsle(plat::qt::dialog::Ok, 0);
    }
    SettMakroInnspilling(false);
    EXPECT_EQ(HentMakroLinjer(), std::vector<std::u16string>{u"..Bruker kari"});
    TomMakroLinjer();
}

TEST(Hemmeligheter, MaskeresILoggOgMeldinger)
{
    struct Tilfelle {
        std::u16string nokkel, verdi, vist;
    };
    const std::vector<Tilfelle> tilfeller = {
        {u"Passord", u"abc123", u"********"},
        {u"PASKO-PASSORD", u"x", u"********"},
        {u"ApiToken", u"t0k", u"********"},
        {u"Passord", u"", u""},
        {u"Bruker", u"kari", u"kari"},
        {u"Adresse", u"https://kari:abc@kart.example/wms?x=1", u"https://kari:********@kart.example/wms?x=1"},
        {u"SYSTEM", u"curl ftp://ola:pw@h/f https://h/ok", u"curl ftp://ola:********@h/f https://h/ok"},
        {u"Adresse", u"https://kart.example/a@b", u"https://kart.example/a@b"},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(MaskerMakroverdi(t.nokkel, t.verdi), t.vist) << plat::toUtf8(t.verdi);
}

} // namespace

// The files of one layer into a list or a combo box: "layer\name" (the
// name alone for a layer without one), each line carrying its file, none
// chosen; emptied first only when asked.
TEST(Velgere, LagetsFilerIListeOgKombo)
{
    struct Tilfelle {
        std::u16string lag;
        QStringList venter;
    };
    const std::vector<std::u16string> filer = {u"/data/kart/Veg.SOS", u"/data/andre/Veg.sos", u"Hus.sos"};
    const Tilfelle tilfeller[] = {
        {u"Datalag-1", {QStringLiteral("Datalag-1\\Veg"), QStringLiteral("Datalag-1\\Veg"),
                        QStringLiteral("Datalag-1\\Hus")}},
        {u"", {QStringLiteral("Veg"), QStringLiteral("Veg"), QStringLiteral("Hus")}},
    };
    for (const Tilfelle& t : tilfeller) {
        QListWidget liste;
        QComboBox kombo;
        liste.addItem(QStringLiteral("gammel"));
        kombo.addItem(QStringLiteral("gammel"));
        cKovlaDialog::FyllLagFilListe(&liste, t.lag, filer, true);
        cKovlaDialog::FyllLagFilCombo(&kombo, t.lag, filer, true);
        ASSERT_EQ(liste.count(), 3);
        ASSERT_EQ(kombo.count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(liste.item(i)->text(), t.venter[i]);
            EXPECT_EQ(kombo.itemText(i), t.venter[i]);
            EXPECT_EQ(liste.item(i)->data(Qt::UserRole).toString().toStdU16String(), filer[static_cast<size_t>(i)]);
            EXPECT_EQ(kombo.itemData(i).toString().toStdU16String(), filer[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(liste.currentRow(), -1);
        EXPECT_EQ(kombo.currentIndex(), -1);
        // Added after what is there.
        cKovlaDialog::FyllLagFilCombo(&kombo, t.lag, {u"Ny.sos"}, false);
        EXPECT_EQ(kombo.count(), 4);
        cKovlaDialog::FyllLagFilListe(&liste, t.lag, {}, true);
        EXPECT_EQ(liste.count(), 0) << "a layer without a base gives nothing";
    }
}
