// Red > GINFO... and Red > Hodet... on the sample's files as the sample's
// macro opens them, in the program itself on Qt's offscreen platform: a
// text the group or head cannot take as its lines is refused at OK with the
// line and why, the dialog keeps it and the files stay byte for byte; a
// change the file refuses (another program changed it) is told once, and
// the map, the dialogs and the exit know nothing of it afterwards.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "CGinfoWnd.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CTbSkjemaCache.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "KartRegelTegning.h"
#include "KovlaArbeidsliste.h"
#include "KovlaGinfo.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "RegStore.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "dlgRedGinfo.h"

namespace fs = std::filesystem;

namespace {

constexpr QRgb kSkog = qRgb(214, 232, 196);
constexpr QRgb kMagenta = qRgb(255, 0, 255);
// The head of a ZOZO file of the sample's area.
constexpr char kHode[] = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                         "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650500 598400\r\n";

class GinfoBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("ginfo-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
        SettPrimaerSkjemavert(u"http://127.0.0.1:9");
        // The sample's files and macro in the folder, the macro's folder
        // variable naming the copies; the sample's draw rules.
        for (const char* navn : {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"})
            KopierEksempel(mappe, navn);
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Eksempel.MKO", mappe / "Eksempel.MKO");
        if (const char* var = std::getenv("KOVLA_EKSEMPEL"))
            eksempelFor = var;
        setenv("KOVLA_EKSEMPEL", mappe.string().c_str(), 1);
        InstallerRegelTegning(UT_FraPath(fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom"));
    }
    void TearDown() override
    {
        AvsluttProgram(app);
        InstallerRegelTegning({});
        eksempelFor ? setenv("KOVLA_EKSEMPEL", eksempelFor->c_str(), 1) : unsetenv("KOVLA_EKSEMPEL");
    }

    // The program started and the sample's macro run, as scripts/run.sh runs it.
    void startMedEksempelet()
    {
        ASSERT_TRUE(StartProgram(app, {}, 0));
        ASSERT_TRUE(OpenMakro({UT_FraPath(mappe / "Eksempel.MKO")}, HentHovedvinduHandle()));
        ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
        VentPaaMakro(false);
        ASSERT_EQ(app->Dokument()->AntallFiler(), 5) << bokser.Liste();
    }
    void gaaTil(const fs::path& fil, int32_t snr)
    {
        ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), snr, u"Flytt til gruppe"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
    }
    bool kommando(std::u16string_view navn)
    {
        KjorKommando(FinnKommandoId(HentKommandoregister(), navn));
        const bool ledig = SpinnTil([] { return LJ_Ledig(); });
        Spinn();
        return ledig;
    }
    // Red > GINFO... (32813) or Red > Hodet... (32812), the dialog handed
    // to gjor; afterwards the jobs have ended.
    template <class D>
    void rediger(uint32_t id, const std::function<void(D&)>& gjor)
    {
        ASSERT_TRUE(KjorKommandoMedDialog<D>(*app, id, gjor));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        Spinn();
    }
    // The pixels of the colour on the map as the layers draw it, and those
    // of the highlight over it.
    int paaKartet(QRgb farge) { return TellFarge(app->View()->HentBilde(), farge); }
    int utheving()
    {
        app->View()->repaint();
        return TellFarge(app->View()->grab().toImage(), kMagenta);
    }
    // The GINFO lines of the group as the program's base holds it.
    std::u16string iBasen(const fs::path& fil, int32_t snr)
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(fil));
        if (!f)
            return u"<ingen fil>";
        const LC_BGR b{f, t.LI_GetSnr(f, snr)};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return u"<ingen gruppe>";
        std::u16string s;
        for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
            s += t.LC_GetGi(i) + u"\n";
        return s;
    }
    // fil opened by a macro beside the sample's five files.
    void vedEksempelet(const fs::path& fil)
    {
        ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
        ASSERT_TRUE(SpillMakro(mappe / "fil.MKO", ".Fil/Datafil\r\n..Datafil \"" + fil.string() + "\"\r\n"));
        ASSERT_EQ(app->Dokument()->AntallFiler(), 6) << bokser.Liste();
    }
    // Red > GINFO... adds a property to group snr of fil, refused once with
    // a box that holds tekst; the base and GINFO opened again show the
    // group as the file has it.
    void egenskapAvvises(const fs::path& fil, int32_t snr, const std::u16string& tekst)
    {
        const size_t foerBokser = bokser.Tekster().size();
        ASSERT_NO_FATAL_FAILURE(gaaTil(fil, snr));
        const std::u16string foer = iBasen(fil, snr);
        ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
            d.SettTekst(d.Tekst() + u"\r\n..EIER \"Oss\"");
            d.accept();
        }));
        const std::vector<std::u16string> b = bokser.Tekster();
        ASSERT_EQ(b.size(), foerBokser + 1) << bokser.Liste();
        EXPECT_NE(b.back().find(tekst), std::u16string::npos) << bokser.Liste();
        EXPECT_EQ(iBasen(fil, snr), foer);
        ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
            EXPECT_EQ(d.Tekst().find(u"EIER"), std::u16string::npos) << plat::toUtf8(d.Tekst());
            d.reject();
        }));
    }
    static bool likeFiler(const fs::path& a, const fs::path& b)
    {
        QProcess cmp;
        cmp.start(QStringLiteral("cmp"), {QString::fromStdString(a.string()), QString::fromStdString(b.string())});
        return cmp.waitForFinished(60000) && cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0;
    }

    fs::path mappe;
    std::optional<std::string> eksempelFor;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

// Red > GINFO... on the sample's forest (a surface of Oslo.sos), hut (of
// Hytter.gml) and a depth (of Fjorden.sos, in ISO 8859-10) and Red >
// Hodet... on Oslo.sos and Fjorden.sos, each with a line the group cannot
// take: a line without dots after the reference, one among the properties,
// coordinates typed with their numbers, a character the file's set lacks,
// and in a head another character set, coordinate system or unit than the
// groups are written in, or the unit's line taken out. Each is refused at OK
// by a box that names the line, its text and why; the dialog stays with
// what was typed. At the program's end both files are byte for byte the
// sample's (cmp).
TEST_F(GinfoBrukerveg, TekstSomIkkeErGinfoAvvisesVedOkOgFileneErUendret)
{
    ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
    const fs::path oslo = mappe / "Oslo.sos", hytter = mappe / "Hytter.gml", fjorden = mappe / "Fjorden.sos";
    struct Tilfelle {
        const char* hva;
        fs::path fil;
        int32_t snr;
        bool hode;
        std::u16string fra, til;
        std::u16string boks;  // how the box begins
        std::u16string linje; // the line it shows
    };
    const Tilfelle tilfeller[] = {
        {"a line without dots after the forest's reference", oslo, 2, false, u"..REF :1", u"..REF :1\nEIER x",
         u"Linje 4 begynner ikke med punktum og hører dermed til referansen i linje 3, men er ingen referanse",
         u"EIER x"},
        {"a line without dots among the forest's properties", oslo, 2, false, u"..OBJTYPE Skog",
         u"..OBJTYPE Skog\nEIER x", u"Linje 3 begynner ikke med punktum og er ingen GINFO-linje", u"EIER x"},
        {"the forest's point typed as coordinates", oslo, 2, false, u"..REF :1", u"..REF :1\n..NØ\n112000 48000",
         u"Linje 4 er koordinater (..NØ), som hører til punktene og ikke kan skrives i gruppeinformasjonen", u"..NØ"},
        {"the hut's point typed as coordinates", hytter, 1, false, u"..OBJTYPE Hytte",
         u"..OBJTYPE Hytte\n..NØ\n6656584.71 262928.54", u"Linje 3 er koordinater (..NØ)", u"..NØ"},
        {"a line without dots in the hut", hytter, 1, false, u"..OBJTYPE Hytte", u"..OBJTYPE Hytte\nEIER x",
         u"Linje 3 begynner ikke med punktum og er ingen GINFO-linje", u"EIER x"},
        {"a line without dots in the head", oslo, 2, true, u"..TRANSPAR", u"..TRANSPAR\nEIER x",
         u"Linje 4 begynner ikke med punktum og er ingen GINFO-linje", u"EIER x"},
        {"a sign the depths' ISO 8859-10 lacks", fjorden, 101, false, u"..OBJTYPE Dybdepunkt",
         u"..OBJTYPE Dybdepunkt\n..NAVN \"Grunne 5 €\"",
         u"Linje 3 har tegnet «€», som filens tegnsett ikke har: det ville bli skrevet som et annet tegn",
         u"..NAVN \"Grunne 5 €\""},
        {"a letter the depths' head cannot hold", fjorden, 101, true, u"..TRANSPAR", u"..TRANSPAR\n..INFO \"水深\"",
         u"Linje 4 har tegnet «水»", u"..INFO \"水深\""},
        {"another character set named in the depths' head", fjorden, 101, true, u"..TEGNSETT ISO8859-10",
         u"..TEGNSETT UTF-8",
         u"Linje 2 endrer tegnsettet som gruppene i filen er skrevet med; hodet til en fil med grupper beholder det "
         u"(..TEGNSETT ISO8859-10)",
         u"..TEGNSETT UTF-8"},
        {"another coordinate system in the map's head", oslo, 2, true, u"...KOORDSYS 22", u"...KOORDSYS 23",
         u"Linje 4 endrer koordinatsystemet", u"...KOORDSYS 23"},
        {"another unit in the map's head", oslo, 2, true, u"...ENHET 0.01", u"...ENHET 0.001",
         u"Linje 6 endrer enheten som gruppene i filen er skrevet med", u"...ENHET 0.001"},
        {"the unit taken out of the map's head", oslo, 2, true, u"\n...ENHET 0.01", u"",
         u"Linjen ...ENHET 0.01 er tatt bort, men den gir enheten som gruppene i filen er skrevet med; hodet til en fil "
         u"med grupper beholder den.\nIngenting er lagret; sett linjen inn igjen.",
         u""},
    };
    size_t antall = 0;
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        ASSERT_NO_FATAL_FAILURE(gaaTil(t.fil, t.snr));
        const std::u16string foer = iBasen(t.fil, t.snr);
        const auto proev = [&](dlgKovlaEditor& d) {
            const std::u16string skrevet = endreLinje(d.Tekst(), t.fra, t.til);
            d.SettTekst(skrevet);
            d.accept();
            EXPECT_TRUE(d.isVisible()) << "the dialog stays";
            EXPECT_EQ(d.Tekst(), skrevet) << "with what was typed";
            d.reject();
        };
        if (t.hode)
            ASSERT_NO_FATAL_FAILURE(rediger<dlgRedHode>(32812, [&](dlgRedHode& d) { proev(d); }));
        else
            ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [&](dlgRedGinfo& d) { proev(d); }));
        const std::vector<std::u16string> b = bokser.Tekster();
        ASSERT_EQ(b.size(), ++antall) << bokser.Liste();
        EXPECT_EQ(b.back().rfind(t.boks, 0), 0u) << bokser.Liste();
        if (!t.linje.empty()) {
            EXPECT_NE(b.back().find(u":\n" + t.linje + u"\n"), std::u16string::npos) << bokser.Liste();
        }
        EXPECT_EQ(iBasen(t.fil, t.snr), foer) << "nothing of it in the base";
    }
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), antall) << bokser.Liste();
    EXPECT_TRUE(likeFiler(oslo, fs::path(KOVLA_EKSEMPEL) / "Oslo.sos"));
    EXPECT_TRUE(likeFiler(hytter, fs::path(KOVLA_EKSEMPEL) / "Hytter.gml"));
    EXPECT_TRUE(likeFiler(fjorden, fs::path(KOVLA_EKSEMPEL) / "Fjorden.sos"));
}

// Oslo.sos open, another program's sed -i on it (a line of the first group
// shortened, every group after it moved), then Red > GINFO... on the forest
// of the second, its object type made sea: one box, its reason first and the
// file named once. The map shows the forest as the file has it (no sea
// drawn, the highlight over it), and so after F5; GINFO opened again, the
// base and the group-information pane show the forest's own lines.
// Red > Hodet... is refused the same way and the forest stays highlighted.
// The exit tries nothing again (no further box) and the other program's
// file stays as it saved it.
TEST_F(GinfoBrukerveg, EndringFilenAvviserVisesIkkeOgProvesIkkeIgjen)
{
    ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
    const fs::path oslo = mappe / "Oslo.sos";
    // Vis > Gruppeinformasjon, its ZOZO text.
    CGinfoWnd* pane = HentGinfovindu();
    ASSERT_NE(pane, nullptr);
    plat::qt::sendMessage(app->Hovedvindu()->Handle(), plat::qt::msg::Command, 60501, 0);
    ASSERT_TRUE(pane->Kommando(CGinfoWnd::kZozo));
    ASSERT_NO_FATAL_FAILURE(gaaTil(oslo, 2));
    ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    const auto iPanelet = [&] { return pane->Tekst()->toPlainText().toStdU16String(); };
    ASSERT_NE(iPanelet().find(u"..OBJTYPE Skog"), std::u16string::npos) << plat::toUtf8(iPanelet());
    const int skog = paaKartet(kSkog), sjo = paaKartet(kSjo), uthevet = utheving();
    ASSERT_GT(skog, 1000) << "the forest is on the map";
    ASSERT_GT(uthevet, 1000) << "and highlighted";
    const std::u16string foer = iBasen(oslo, 2);
    ASSERT_NE(foer.find(u"..OBJTYPE Skog\n"), std::u16string::npos) << plat::toUtf8(foer);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sed"), {QStringLiteral("-i"),
                                                        QStringLiteral("s/OBJTYPE Arealbrukgrense/OBJTYPE Grense/"),
                                                        QString::fromStdString(oslo.string())}),
              0);
    const std::string andres = LesFil(oslo);

    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [&](dlgRedGinfo& d) {
        d.SettTekst(endreLinje(d.Tekst(), u"..OBJTYPE Skog", u"..OBJTYPE Havflate"));
        d.accept();
    }));
    std::vector<std::u16string> b = bokser.Tekster();
    ASSERT_EQ(b.size(), 1u) << bokser.Liste();
    const std::u16string sti = UT_FraPath(oslo);
    EXPECT_EQ(b[0].rfind(sti + u" er endret av et annet program etter at den ble lest; endringen er ikke lagret.", 0),
              0u)
        << bokser.Liste();
    EXPECT_EQ(b[0].find(sti, 1), std::u16string::npos) << "the file named once: " << bokser.Liste();
    EXPECT_EQ(b[0].find(u"filstørrelse"), std::u16string::npos) << bokser.Liste();

    // Drawn again alone, the forest lies over what covered it before.
    EXPECT_GE(paaKartet(kSkog), skog) << "the forest drawn as the file has it";
    EXPECT_EQ(paaKartet(kSjo), sjo) << "no sea where it is";
    EXPECT_EQ(utheving(), uthevet) << "the forest highlighted";
    ASSERT_TRUE(kommando(u"Tegn/Nytt"));
    EXPECT_EQ(paaKartet(kSkog), skog) << "after F5";
    EXPECT_EQ(paaKartet(kSjo), sjo) << "after F5";
    EXPECT_EQ(utheving(), uthevet) << "after F5";
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [&](dlgRedGinfo& d) {
        EXPECT_NE(d.Tekst().find(u"..OBJTYPE Skog"), std::u16string::npos) << plat::toUtf8(d.Tekst());
        EXPECT_EQ(d.Tekst().find(u"Havflate"), std::u16string::npos) << plat::toUtf8(d.Tekst());
        d.reject();
    }));
    EXPECT_EQ(iBasen(oslo, 2), foer);
    EXPECT_NE(iPanelet().find(u"..OBJTYPE Skog"), std::u16string::npos) << plat::toUtf8(iPanelet());
    EXPECT_EQ(iPanelet().find(u"Havflate"), std::u16string::npos) << plat::toUtf8(iPanelet());

    // The head: refused too, and nothing of it kept.
    std::u16string hode;
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedHode>(32812, [&](dlgRedHode& d) {
        hode = d.Tekst();
        d.SettTekst(hode + u"\r\n!Kontrollert");
        d.accept();
    }));
    b = bokser.Tekster();
    ASSERT_EQ(b.size(), 2u) << bokser.Liste();
    EXPECT_EQ(b[1].rfind(sti + u" er endret av et annet program", 0), 0u) << bokser.Liste();
    EXPECT_EQ(utheving(), uthevet) << "the current surface still highlighted after the refused head";
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedHode>(32812, [&](dlgRedHode& d) {
        EXPECT_EQ(d.Tekst(), hode);
        d.reject();
    }));

    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), 2u) << "nothing told again at the exit: " << bokser.Liste();
    EXPECT_TRUE(LesFil(oslo) == andres) << "the other program's save kept";
}

// The sample's first pasture (a surface of Hytter.gml) current, then
// Red > Hodet... with a head line the document has no place for: refused
// with its reason, and the pasture keeps its highlight; the document is
// the sample's at the end.
TEST_F(GinfoBrukerveg, AvvistHodeendringLarDenAktuelleFlatenVaereUthevet)
{
    ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
    const fs::path hytter = mappe / "Hytter.gml";
    ASSERT_NO_FATAL_FAILURE(gaaTil(hytter, 11));
    ASSERT_NE(iBasen(hytter, 11).find(u".FLATE"), std::u16string::npos);
    const int uthevet = utheving();
    ASSERT_GT(uthevet, 1000);
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedHode>(32812, [&](dlgRedHode& d) {
        d.SettTekst(d.Tekst() + u"\r\n..EIER \"Oss\"");
        d.accept();
    }));
    const std::vector<std::u16string> b = bokser.Tekster();
    ASSERT_EQ(b.size(), 1u) << bokser.Liste();
    EXPECT_NE(b[0].find(u"dokumentet har ingen plass til hodelinjen ..EIER \"Oss\""), std::u16string::npos)
        << bokser.Liste();
    EXPECT_EQ(utheving(), uthevet);
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_TRUE(likeFiler(hytter, fs::path(KOVLA_EKSEMPEL) / "Hytter.gml"));
}

// A WFS 2.0 answer as another producer writes it, in UTF-16 with its
// byte-order mark and in UTF-8 without a declaration, beside the sample's
// files: each opens as a GML document the program writes back (not through
// OGR, nor refused as a file no reader knows). Red > GINFO... changes the
// value of the property named as the feature's type, and gives the feature
// that has no geometry and no properties its first: the dialog comes for it
// (a group without points is never drawn, and the selection holds it in).
// At the end each document differs by those two texts alone.
TEST_F(GinfoBrukerveg, AnnenProdusentsWfsSvarTarEndringerOgsaaIObjektUtenGeometri)
{
    const std::string svar =
        "<wfs:FeatureCollection xmlns:wfs=\"http://www.opengis.net/wfs/2.0\" "
        "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.org/sone\" numberMatched=\"2\" "
        "numberReturned=\"2\">\n  <wfs:member>\n    <app:sone gml:id=\"s1\">\n      <app:navn>Søndre</app:navn>\n"
        "      <app:sone>I-L</app:sone>\n      <app:geo><gml:Point gml:id=\"p1\" "
        "srsName=\"urn:ogc:def:crs:EPSG::25832\"><gml:pos>+0597000.25 6649500.5</gml:pos></gml:Point></app:geo>\n"
        "    </app:sone>\n  </wfs:member>\n  <wfs:member>\n    <app:sone gml:id=\"s2\">\n    </app:sone>\n"
        "  </wfs:member>\n</wfs:FeatureCollection>\n";
    const auto utf16 = [](const std::string& utf8) {
        const std::u16string t = plat::fromUtf8(utf8);
        std::string b = "\xFF\xFE";
        for (char16_t c : t) {
            b += static_cast<char>(c & 0xFF);
            b += static_cast<char>(c >> 8);
        }
        return b;
    };
    const std::string dekl16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
    const fs::path u16 = mappe / "sone16.gml", udekl = mappe / "sone.gml";
    SkrivFil(u16, utf16(dekl16 + svar));
    SkrivFil(udekl, svar);
    ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
    ASSERT_TRUE(SpillMakro(mappe / "sone.MKO", ".Fil/Datafil\r\n..Datafil \"" + u16.string() +
                                                   "\"\r\n.Fil/Datafil\r\n..Datafil \"" + udekl.string() + "\"\r\n"));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 7) << bokser.Liste();
    for (const fs::path& fil : {u16, udekl}) {
        SCOPED_TRACE(fil.filename().string());
        ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 1));
        ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
            d.SettTekst(endreLinje(d.Tekst(), u"..sone \"I-L\"", u"..sone \"I-H\""));
            d.accept();
        }));
        ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 2));
        ASSERT_NE(iBasen(fil, 2).find(u".OBJEKT 2:"), std::u16string::npos) << plat::toUtf8(iBasen(fil, 2));
        ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
            d.SettTekst(d.Tekst() + u"\r\n..hoyde 5");
            d.accept();
        }));
    }
    EXPECT_TRUE(bokser.Tekster().empty()) << bokser.Liste();
    EXPECT_TRUE(AvsluttSomBruker(app));
    std::string ventet = svar;
    ventet.replace(ventet.find(">I-L<"), 5, ">I-H<");
    const std::string tom = "<app:sone gml:id=\"s2\">\n";
    ventet.insert(ventet.find(tom) + tom.size(), "      <app:hoyde>5</app:hoyde>\n");
    EXPECT_EQ(LesFil(udekl), ventet);
    EXPECT_TRUE(LesFil(u16) == utf16(dekl16 + ventet)) << "the UTF-16 document";
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-oo"),
                                          QStringLiteral("WRITE_GFS=NO"), QString::fromStdString(udekl.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string info = ogr.readAllStandardOutput().toStdString();
    for (const char* f : {"sone (String) = I-H", "hoyde (Integer) = 5", "POINT (597000.25 6649500.5)"})
        EXPECT_NE(info.find(f), std::string::npos) << f << "\n" << info;
}

// A ZOZO file beside the sample's whose road the reading could not take
// whole (a coordinate line that is no pair, a property among the
// coordinates): Red > GINFO... on it adds a property and is refused once,
// saying the group cannot be written anew without losing what the reading
// left out; GINFO opened again shows the group as the file has it, the
// exit tries nothing again, and the file keeps every byte, the lines left
// out too. Its other road takes the same change.
TEST_F(GinfoBrukerveg, GruppeSomIkkeBleLestHelSkrivesIkkeOver)
{
    const fs::path fil = mappe / "Utelatt.sos";
    const std::string tekst =
        std::string(kHode) +
        ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n20000 2000x\r\n30000 30000\r\n"
        "..NAVN \"midt\"\r\n40000 40000\r\n.KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 20000\r\n"
        "20000 30000\r\n.SLUTT\r\n";
    SkrivFil(fil, tekst);
    ASSERT_NO_FATAL_FAILURE(vedEksempelet(fil));
    const size_t aapnet = bokser.Tekster().size();
    ASSERT_NO_FATAL_FAILURE(egenskapAvvises(fil, 1,
                                            UT_FraPath(fil) + u": .KURVE 1 kan ikke skrives på nytt uten å miste noe "
                                                              u"av teksten filen har for den"));
    EXPECT_EQ(LesFil(fil), tekst);
    // The road read whole takes it.
    ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 2));
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        d.SettTekst(endreLinje(d.Tekst(), u"..OBJTYPE Veg", u"..OBJTYPE Sti"));
        d.accept();
    }));
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), aapnet + 1) << "nothing told again: " << bokser.Liste();
    std::string ventet = tekst;
    const size_t andre = ventet.find(".KURVE 2:");
    ventet.replace(ventet.find("..OBJTYPE Veg", andre), 13, "..OBJTYPE Sti");
    EXPECT_EQ(LesFil(fil), ventet);
}

// A ZOZO file beside the sample's whose first road's point information
// follows with no new ..NØ between the points, so that the reading folds it
// into the first point, whose second road's KP numbers follow so, and whose
// third road's name line has no colon. The opening tells the second road's
// KPs once (the macro's log has what a box would show); Red > GINFO... on
// the first is refused once, as for a road the reading left out of, the
// group is as the file has it, and the file keeps every byte of it; the
// third takes its change and keeps its name line as the file had it.
TEST_F(GinfoBrukerveg, GruppeSomLesingenFoldetSkrivesIkkeOver)
{
    const fs::path fil = mappe / "Foldet.sos";
    const std::string tekst =
        std::string(kHode) +
        ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000 ...KVALITET 82 ...MERKE 0\r\n"
        "10100 10100 ...KVALITET 82 ...MERKE 1\r\n10200 10200 ...KVALITET 82 ...MERKE 2\r\n"
        ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n20000 20000 ...KP 1\r\n20100 20100 ...KP 2\r\n"
        "20200 20200 ...KP 3\r\n.KURVE 3\r\n..OBJTYPE Veg\r\n..NØ\r\n30000 30000\r\n30100 30100\r\n.SLUTT\r\n";
    SkrivFil(fil, tekst);
    ASSERT_NO_FATAL_FAILURE(vedEksempelet(fil));
    // The program's log, whatever its name in this process (the sample's
    // files tell no KP).
    const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
    const auto ganger = [&logg](const std::string& t) {
        size_t n = 0;
        for (size_t p = logg.find(t); p != std::string::npos; p = logg.find(t, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(ganger("Max. 1 KP pr. punkt"), 1u) << logg;
    EXPECT_EQ(ganger("\".KURVE 2:\" pnr.: 1 (linje 20) (6 ...KP er utelatt)"), 1u) << logg;
    const std::vector<std::u16string> ved = bokser.Tekster();
    ASSERT_NO_FATAL_FAILURE(egenskapAvvises(
        fil, 1, UT_FraPath(fil) + u": .KURVE 1 kan ikke skrives på nytt uten å miste noe av teksten filen har for den"));
    EXPECT_EQ(LesFil(fil), tekst);
    ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 3));
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        d.SettTekst(endreLinje(d.Tekst(), u"..OBJTYPE Veg", u"..OBJTYPE Sti"));
        d.accept();
    }));
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), ved.size() + 1) << "nothing told again: " << bokser.Liste();
    std::string ventet = tekst;
    const std::string tredje = ".KURVE 3\r\n..OBJTYPE Veg";
    ventet.replace(ventet.find(tredje), tredje.size(), ".KURVE 3\r\n..OBJTYPE Sti");
    EXPECT_EQ(LesFil(fil), ventet);
}

// An NTM 30 file beside the sample's (zone 32) whose head has no area,
// east of 32 degrees, where the transformation reads its numbers but
// cannot put a point of the map back: Red > GINFO... on its road whose
// every point lies there (and no other group of the file lies elsewhere)
// is refused once, naming the group, GINFO opened again shows the group as
// the file has it, the exit tries nothing again, and the file keeps every
// byte.
TEST_F(GinfoBrukerveg, PunktUtenTallIFilensSystemAvvisesMedGruppen)
{
    const fs::path fil = mappe / "Ntm30.sos";
    const std::string hode = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 230\r\n...ORIGO-NØ 0 0\r\n"
                             "...ENHET 0.001\r\n";
    const std::string ost = ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n2361951448 194527797\r\n2361955448 194530797\r\n"
                            "2361949448 194535797\r\n";
    SkrivFil(fil, hode + ost + ".SLUTT\r\n");
    ASSERT_NO_FATAL_FAILURE(vedEksempelet(fil));
    const size_t aapnet = bokser.Tekster().size();
    ASSERT_NO_FATAL_FAILURE(
        egenskapAvvises(fil, 1, UT_FraPath(fil) + u": .KURVE 1 kan ikke skrives i filens koordinatsystem (KOORDSYS 230)"));
    EXPECT_EQ(LesFil(fil), hode + ost + ".SLUTT\r\n");
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), aapnet + 1) << "nothing told again: " << bokser.Liste();
    EXPECT_EQ(LesFil(fil), hode + ost + ".SLUTT\r\n");
}

// The road from 31 to 34 degrees east of such a file: Red > GINFO... adds a
// property, and the file differs by it alone, every number as it was (those
// east of 32 degrees found from its point west of them).
TEST_F(GinfoBrukerveg, PunktOstForSoneneBeholderTalleneFraGruppensAndre)
{
    const fs::path fil = mappe / "Ntm30.sos";
    const std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 230\r\n...ORIGO-NØ 0 0\r\n"
                              "...ENHET 0.001\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n2337776342 119093085\r\n"
                              "2338402617 157274800\r\n2339655111 195443148\r\n2285833448 236785408\r\n.SLUTT\r\n";
    SkrivFil(fil, tekst);
    ASSERT_NO_FATAL_FAILURE(vedEksempelet(fil));
    const size_t aapnet = bokser.Tekster().size();
    ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 1));
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        d.SettTekst(d.Tekst() + u"\r\n..EIER \"Oss\"");
        d.accept();
    }));
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_EQ(bokser.Tekster().size(), aapnet) << bokser.Liste();
    std::string ventet = tekst;
    ventet.insert(ventet.find("..NØ"), "..EIER \"Oss\"\r\n");
    EXPECT_EQ(LesFil(fil), ventet);
}

// A file whose groups give it as many names as a file's name table holds,
// opened beside the sample's: Red > GINFO... on one of its points adds a
// line of a name the file does not have and is refused once, naming the
// name and the limit; GINFO opened again shows the point as the file has
// it, and the file keeps every byte. A line of a name the file has goes in.
TEST_F(GinfoBrukerveg, NyttNavnIFullNavnetabellAvvises)
{
    const fs::path fil = mappe / "Mange.sos";
    std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 6649000 596000\r\n"
                        "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6649000 596000\r\n...MAX-NØ 6650500 598400\r\n";
    // The head's six names beside the 43 standard ones, and one a point.
    for (int i = 0; i < LN_MAX_NAVN - 49; ++i)
        tekst += ".PUNKT " + std::to_string(i + 1) + ":\r\n..OBJTYPE Punkt\r\n..E" + std::to_string(i) + " " +
                 std::to_string(i) + "\r\n..NØ\r\n" + std::to_string(10000 + i * 10) + " 20000\r\n";
    tekst += ".SLUTT\r\n";
    SkrivFil(fil, tekst);
    ASSERT_NO_FATAL_FAILURE(startMedEksempelet());
    ASSERT_TRUE(SpillMakro(mappe / "mange.MKO", ".Fil/Datafil\r\n..Datafil \"" + fil.string() + "\"\r\n"));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 6) << bokser.Liste();
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        const LC_FILADM* f = doc.Forgrunn().LC_FinnAapenFil(UT_FraPath(fil));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->Navnetabell.sAntNavn, LN_MAX_NAVN) << "the table full";
    }
    const size_t aapnet = bokser.Tekster().size();
    ASSERT_NO_FATAL_FAILURE(gaaTil(fil, 3));
    const std::u16string foer = iBasen(fil, 3);
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        d.SettTekst(d.Tekst() + u"\r\n..EIER \"Oss\"");
        d.accept();
    }));
    const std::vector<std::u16string> b = bokser.Tekster();
    ASSERT_EQ(b.size(), aapnet + 1) << bokser.Liste();
    EXPECT_NE(b.back().find(UT_FraPath(fil) + u": .PUNKT 3 kan ikke få navnet ..EIER: filen har alle de 500 ulike "
                                               u"navnene en fil i basen kan holde."),
              std::u16string::npos)
        << bokser.Liste();
    EXPECT_EQ(b.back().find(u"Programmet avbrytes"), std::u16string::npos) << bokser.Liste();
    EXPECT_EQ(iBasen(fil, 3), foer);
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        EXPECT_EQ(d.Tekst().find(u"EIER"), std::u16string::npos) << plat::toUtf8(d.Tekst());
        d.reject();
    }));
    EXPECT_EQ(LesFil(fil), tekst);
    // A name the file has.
    ASSERT_NO_FATAL_FAILURE(rediger<dlgRedGinfo>(32813, [](dlgRedGinfo& d) {
        d.SettTekst(d.Tekst() + u"\r\n..E7 8");
        d.accept();
    }));
    EXPECT_EQ(bokser.Tekster().size(), aapnet + 1) << bokser.Liste();
    EXPECT_NE(iBasen(fil, 3).find(u"..E7 8\n"), std::u16string::npos) << plat::toUtf8(iBasen(fil, 3));
    EXPECT_TRUE(AvsluttSomBruker(app));
    EXPECT_NE(LesFil(fil).find(".PUNKT 3:\r\n..OBJTYPE Punkt\r\n..E2 2\r\n..E7 8\r\n"), std::string::npos);
}

} // namespace
