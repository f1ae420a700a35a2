// The fetch's clip in the running program: the copies it makes into the
// output are drawn over the map in red, and the editor's current group is
// cleared at its end.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "GavloHent.h"
#include "KovlaGavlo.h"
#include "KovlaTestHjelp.h"
#include "VinduTestHjelp.h"
#include "cAktGruppe.h"

namespace fs = std::filesystem;

TEST(GavloKlippProgram, KopieneTegnesRodtOgAktuellGruppeNullstilles)
{
    const fs::path mappe = NyMappe("gavloklipp-program");
    const fs::path data = SkrivKvadratfil(mappe);
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {data.u16string()}, 1));
    ASSERT_TRUE(SpinnTil([] { return AktGruppe().ErGyldig(); }));
    const int rodFoer = TellFarge(app->View()->grab().toImage(), qRgb(255, 0, 0));

    // An extract file as the fetch leaves it: a square boundary around the
    // map's data, clipped by a polygon inside it.
    const fs::path inn = mappe / "a__temp.SOS";
    ASSERT_TRUE(Gavlo_SkrivUtsnitt(inn, 22, {50, 950, 950, 50, 50}, {50, 50, 950, 950, 50}));
    ASSERT_TRUE(GavloKlippFil(inn, mappe / "a.SOS", {0, 600, 600, 0, 0}, {0, 0, 600, 600, 0}));
    ASSERT_TRUE(SpinnTil([] { return !AktGruppe().ErGyldig(); }));
    Spinn();
    const QImage etter = app->View()->grab().toImage();
    if (const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE"))
        etter.save(QString::fromStdString((fs::path(bilder) / "gavloklipp-kopier.png").string()));
    EXPECT_GT(TellFarge(etter, qRgb(255, 0, 0)), rodFoer + 50);
    AvsluttProgram(app);
}
