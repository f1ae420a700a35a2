// The status dialog in its write-back form on Qt's offscreen platform: its
// columns, the rows the thread sets once it has read the task, Cancel
// disabled while the last portion is under way, and "Ferdig" after a
// failed write-back ending the dialog as failed.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "GavloFlagg.h"
#include "GavloOppgaver.h"
#include "GavloStatus.h"
#include "UiThread.h"
#include "dlgFilGavloStatusHent.h"

// The task of two archives (dlgGavloHentTest.cpp).
void toArkiver();

namespace {

QPushButton* lagreKnapp(QWidget& d, const QString& tekst)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

void lagreVent(const std::function<bool()>& ferdig)
{
    for (int i = 0; i < 500 && !ferdig(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

TEST(dlgFilGavloStatusLagre, KolonnerRaderOgSistePorsjon)
{
    toArkiver();
    std::atomic<bool> slipp{false};
    dlgFilGavloStatusHent d(
        [&] {
            std::vector<std::u16string> rader;
            for (const GavloArkiv& a : Gavlo_Arkiver())
                rader.push_back(a.visningsnavn);
            if (auto v = Gavlo_HentStatus())
                v->Rader(rader);
            Gavlo_Melding(u"Kontroll mot objektkatalog før lagring");
            Gavlo_SettAntall(u"Vbase", 1, 2, 3);
            Gavlo_SettKontroll(u"Vbase", 100);
            Gavlo_SettArkivstatus(u"Vbase", 0);
            Gavlo_SettOverfort(u"Vbase", 100);
            Gavlo_SettArkivstatus(u"Vbase", 4);
            Gavlo_SettMelding(u"Bygning", u"IKKE AVBRYT, siste porsjon behandles.");
            if (auto v = Gavlo_HentStatus())
                v->SisteporsjonPaagaar();
            while (!slipp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Gavlo_SettArkivstatus(u"Bygning", 6);
            Gavlo_SettMelding(u"Vbase", u"Avbrutt p.g.a. datafeil.");
            Gavlo_Melding(u"Tilbakelagring avbrutt.");
            if (auto v = Gavlo_HentStatus())
                v->Ferdig(true);
        },
        nullptr, true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Overfører data til Gavlo"));
    ASSERT_EQ(d.Status()->columnCount(), 9);
    const char* hoder[] = {"Arkiv", "Ny", "Endret", "Slettet", "Kontroll", "Logg på", "SOS=>", "Base", "Melding"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d.Status()->horizontalHeaderItem(i)->text(), QString::fromUtf8(hoder[i]));
    EXPECT_EQ(lagreKnapp(d, QStringLiteral("Avslutt"))->isVisible(), false);
    d.show();
    QPushButton* avbryt = lagreKnapp(d, QStringLiteral("Avbryt overføring"));
    ASSERT_NE(avbryt, nullptr);
    lagreVent([&] { return !avbryt->isEnabled(); });
    // The last portion is not to be interrupted, by Escape either.
    EXPECT_FALSE(avbryt->isEnabled());
    const int meldinger = d.Meldinger()->count();
    d.reject();
    EXPECT_FALSE(Gavlo_AvbruddSatt());
    EXPECT_EQ(d.Meldinger()->count(), meldinger);
    ASSERT_EQ(d.Status()->rowCount(), 2);
    EXPECT_EQ(d.Status()->item(0, 1)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.Status()->item(0, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(d.Status()->item(0, 4)->text(), QStringLiteral("100 %"));
    EXPECT_EQ(d.Status()->item(0, 5)->text(), QStringLiteral("***"));
    EXPECT_EQ(d.Status()->item(0, 6)->text(), QStringLiteral("100 %"));
    EXPECT_EQ(d.Status()->item(0, 7)->text(), QStringLiteral("Start"));
    slipp = true;
    lagreVent([&] { return d.Ferdig(); });
    SlettAktivOppgave();
    lagreVent([&] { return d.Status()->item(1, 7)->text() == QStringLiteral("OK"); });
    // "OK" empties the last-portion text of its row.
    EXPECT_EQ(d.Status()->item(1, 8)->text(), QString());
    EXPECT_EQ(d.Status()->item(0, 8)->text(), QStringLiteral("Avbrutt p.g.a. datafeil."));
    if (const char* mappe = std::getenv("ZS_GAVLO_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + "/s8wb-statuslagre.png");
    // A failed write-back still ends with "Ferdig", as failed.
    QPushButton* ferdig = lagreKnapp(d, QStringLiteral("Ferdig"));
    ASSERT_NE(ferdig, nullptr);
    EXPECT_TRUE(ferdig->isEnabled());
    QTimer::singleShot(0, ferdig, &QPushButton::click);
    EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloStatusHent::kFeilet);
    Gavlo_SettStatusErTilbake(false);
}

// Escape (or the close box) once the write-back or the undo has ended
// closes the window as "Ferdig" does, with how it ended.
TEST(dlgFilGavloStatusLagre, EscapeEtterSluttSvarerSomFerdig)
{
    for (const bool feilet : {false, true}) {
        SCOPED_TRACE(feilet ? "feilet" : "ok");
        dlgFilGavloStatusHent d(
            [feilet] {
                if (auto v = Gavlo_HentStatus())
                    v->Ferdig(feilet);
            },
            nullptr, true);
        d.show();
        lagreVent([&] { return d.Ferdig(); });
        ASSERT_TRUE(d.Ferdig());
        QTimer::singleShot(0, &d, [&d] { d.reject(); });
        EXPECT_EQ(plat::qt::execDialog(d), feilet ? dlgFilGavloStatusHent::kFeilet : 1);
        EXPECT_FALSE(Gavlo_AvbruddSatt());
    }
    Gavlo_SettStatusErTilbake(false);
}
