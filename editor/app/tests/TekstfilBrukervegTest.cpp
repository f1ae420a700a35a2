// "Fil/Tekstfil" as a user walks it in the program: an ISO 8859-1 text file
// read with "Les fra fil", shown as iconv reads it, and written with "Skriv
// til fil" unchanged comes back byte for byte the same (cmp).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CKovlaApp.h"
#include "KovlaTestHjelp.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "VinduTestHjelp.h"
#include "dlgFilOppsettLogg.h"
#include "dlgKovlaEditor.h"

namespace fs = std::filesystem;

namespace {

bool tbKjor(const std::string& kommando)
{
    return std::system(kommando.c_str()) == 0;
}

}  // namespace

TEST(TekstfilBrukerveg, Latin1FilLestOgSkrevetUendretErLik)
{
    const fs::path mappe = NyMappe("tekstfil-brukerveg");
    std::ofstream(mappe / "utf8.txt", std::ios::binary) << "Blåbær og rød\r\nÆ Ø Å\r\n";
    const fs::path inn = mappe / "latin1.txt", ut = mappe / "lagret.txt";
    ASSERT_TRUE(tbKjor("iconv -f UTF-8 -t ISO-8859-1 '" + (mappe / "utf8.txt").string() + "' > '" + inn.string() + "'"));

    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {}, 0));
    // The file-name dialog of each button, answered with the file to use.
    fs::path neste = inn;
    QTimer filnavn;
    QObject::connect(&filnavn, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<dlgEditorFilnavn*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || neste.empty())
            return;
        d->Felt()->setText(QString::fromStdU16String(UT_FraPath(neste)));
        neste.clear();
        QTimer::singleShot(0, d, [d] { d->accept(); });
    });
    filnavn.start(20);
    std::u16string vist;
    const bool ferdig = KjorKommandoMedDialog<dlgFilTekst>(*app, 33414, [&](dlgFilTekst& d) {
        QTimer::singleShot(0, &d, [&, dp = &d] {
            dp->Knapp(12004)->click();  // "&Les fra fil"
            vist = dp->Tekst();
            neste = ut;
            dp->Knapp(12005)->click();  // "&Skriv til fil"
            dp->Knapp(1)->click();      // "Avslutt"
        });
    });
    filnavn.stop();
    AvsluttProgram(app);
    ASSERT_TRUE(ferdig);

    // Shown as iconv reads the file (the field's lines end in LF).
    ASSERT_TRUE(tbKjor("iconv -f ISO-8859-1 -t UTF-8 '" + inn.string() + "' > '" + (mappe / "iconv.txt").string() + "'"));
    std::string ventet;
    for (char c : LesFil(mappe / "iconv.txt"))
        if (c != '\r')
            ventet += c;
    EXPECT_EQ(UT_TilUtf8(vist), ventet);
    ASSERT_TRUE(fs::exists(ut));
    EXPECT_TRUE(tbKjor("cmp -s '" + inn.string() + "' '" + ut.string() + "'")) << LesFil(ut);
}
