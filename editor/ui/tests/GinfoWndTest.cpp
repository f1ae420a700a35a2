// The group-information pane over generated ZOZO files: the list with its
// GEOMETRI branch and the REF numbers of a surface, the ZOZO text with the
// box line, the history steps through the pane's commands, the REF double
// and right clicks, the links, the views and the unpacked mode.
#include "CGinfoWnd.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <unistd.h>

#include "CTirbo.h"
#include "CTreeListCtrl.h"
#include "GinfoWms.h"
#include "KovlaUi.h"
#include "QtTestMiljo.h"

namespace tl = kovla::ui::tl;
using kovla::ui::TlItem;

namespace {

namespace fs = std::filesystem;

// Groups 1-6 and 12 are curves; 20 is a surface of 1, -5 and the island 7,
// 21 a surface of -12, 30 a point with a link.
const char* const kGinfoFil =
    ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
    "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n..ZOZO-VERSJON 4.60\n"
    ".KURVE 1:\n..OBJTYPE Grense\n..NØ\n0 0\n0 10000\n10000 10000\n"
    ".KURVE 5:\n..OBJTYPE Grense\n..NØ\n0 0\n10000 10000\n"
    ".KURVE 7:\n..OBJTYPE Grense\n..NØ\n2000 2000\n2000 3000\n3000 3000\n2000 2000\n"
    ".KURVE 2:\n..OBJTYPE Veg\n..NØ\n100 100\n200 200\n"
    ".KURVE 3:\n..OBJTYPE Veg\n..NØ\n300 300\n400 400\n"
    ".KURVE 4:\n..OBJTYPE Veg\n..NØ\n500 500\n600 600\n"
    ".KURVE 6:\n..OBJTYPE Veg\n..NØ\n700 700\n800 800\n"
    ".KURVE 12:\n..OBJTYPE Grense\n..NØ\n0 0\n5000 5000\n0 5000\n0 0\n"
    ".FLATE 20:\n..OBJTYPE Skog\n..NAVN \"Holtet\"\n..REF :1 :-5 (:7)\n..NØ\n5000 2000\n"
    ".FLATE 21:\n..OBJTYPE Myr\n..REF :-12\n..NØ\n1000 3000\n"
    ".PUNKT 30:\n..OBJTYPE Skilt\n..LENKE \"http://kart.example/skilt\"\n..ADRESSE\n...GATE Storgata\n"
    "...NR 5\n..NØ\n4000 4000\n"
    ".SLUTT\n";

class TestVert : public CGinfoVert {
public:
    bool LesAktGruppe(CTirbo*& b, LC_BGR& g, int32_t& p) override
    {
        if (!gyldig)
            return false;
        b = base;
        g = bgr;
        p = pnr;
        return true;
    }
    bool SettAktGruppe(CTirbo* b, const LC_BGR* g, int32_t p) override
    {
        gyldig = g != nullptr;
        if (g) {
            base = b;
            bgr = *g;
            pnr = p;
        }
        return gyldig;
    }
    bool FilErAapen(std::u16string_view navn) override { return base && base->LC_FinnAapenFil(navn); }
    int LagType(CTirbo*, std::u16string& navn) override
    {
        navn = u"Ortofoto";
        return lagType;
    }
    std::u16string UtvalgTekst() override { return utvalg; }
    std::u16string Gruppefelt() override { return gruppefelt; }
    bool HentVindu(std::array<double, 4>& v) override
    {
        v = vindu;
        return true;
    }
    void SettVindu(const std::array<double, 4>& v) override { satt.push_back(v); }
    // As the program: the read-out refreshes the pane (message 1073).
    void VisInfo(bool) override
    {
        if (pane)
            pane->Oppdater();
    }
    void Blink(int16_t tid, uint32_t farge) override { blink = {tid, farge, bgr.lNr}; }
    void Marker() override { ++markert; }
    void Zoom() override { ++zoomet; }
    void StartJobb(std::u16string_view navn, std::function<void()> kropp) override
    {
        jobber.emplace_back(navn);
        kropp();
    }
    int RefMeny(const QPoint&) override { return menyvalg; }

    CTirbo* base = nullptr;
    LC_BGR bgr;
    int32_t pnr = 0;
    bool gyldig = false;
    int lagType = 1;
    std::u16string utvalg, gruppefelt;
    std::array<double, 4> vindu{0, 0, 1000, 1000};
    std::vector<std::array<double, 4>> satt;
    std::tuple<int16_t, uint32_t, int32_t> blink{0, 0, -1};
    int markert = 0, zoomet = 0, menyvalg = 0;
    std::vector<std::u16string> jobber;
    CGinfoWnd* pane = nullptr;
};

// Documents the pane would open.
class ApneUi : public cKovlaUi {
public:
    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return false; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override { return {}; }
    void VisNotis(VinduId, std::u16string_view) override {}
    void Pip(PipType) override {}
    bool AapneDokument(std::u16string_view sti) override
    {
        aapnet.emplace_back(sti);
        return true;
    }
    std::vector<std::u16string> aapnet;
};

class GinfoPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("ginfo-" + std::to_string(::getpid()));
        fs::create_directories(mappe);
        sti = mappe / "Ginfo.sos";
        std::ofstream(sti, std::ios::binary) << kGinfoFil;
        int16_t status = 0;
        ASSERT_TRUE(base.LC_OpenSos(sti.u16string(), LC_IDX_BYGG, 0, &fil, &status));
        vert.base = &base;
        vert.pane = &pane;
        pane.SettVert(&vert);
        pane.resize(320, 420);
        pane.show();
    }
    void TearDown() override
    {
        pane.SettVert(nullptr);
        fs::remove_all(mappe);
    }
    // Makes the group with the serial number current and refreshes.
    void vis(int32_t snr)
    {
        LC_BGR g;
        ASSERT_TRUE(base.LC_FiSn(fil, snr, &g)) << snr;
        vert.SettAktGruppe(&base, &g, 1);
        pane.Oppdater();
    }
    int32_t aktSnr()
    {
        LC_GR_PARA p;
        base.LC_RxGrRec(&vert.bgr, LC_LES_RB, &p);
        return base.LC_GetSn();
    }
    std::vector<int32_t> historikkSnr()
    {
        std::vector<int32_t> v;
        for (const GinfoHistorikkPost& p : pane.Historikk().Poster()) {
            LC_BGR g{fil, static_cast<int32_t>(p.gruppe)};
            LC_GR_PARA para;
            base.LC_RxGrRec(&g, LC_LES_RB, &para);
            v.push_back(base.LC_GetSn());
        }
        return v;
    }
    // Rows as (level, name, value).
    std::vector<std::tuple<int, std::u16string, std::u16string>> rader()
    {
        auto& d = pane.Liste()->Data();
        std::vector<std::tuple<int, std::u16string, std::u16string>> r;
        for (TlItem i : d.visibleRows())
            r.emplace_back(d.level(i), d.text(i, 0).value_or(u""), d.text(i, 1).value_or(u""));
        return r;
    }
    TlItem rad(const std::u16string& navn, const std::u16string& verdi)
    {
        auto& d = pane.Liste()->Data();
        for (TlItem i : d.visibleRows())
            if (d.text(i, 0) == navn && d.text(i, 1) == verdi)
                return i;
        return 0;
    }

    fs::path mappe, sti;
    CTirbo base;
    LC_FILADM* fil = nullptr;
    TestVert vert;
    CGinfoWnd pane;
};

} // namespace

TEST_F(GinfoPane, FlateInListViewGivesAttributesAndBoundaryRefsInBlue)
{
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kZozo);
    EXPECT_TRUE(pane.Hode()->text().isEmpty());
    vert.utvalg = u"Skog";
    vis(20);
    ASSERT_TRUE(pane.Kommando(CGinfoWnd::kListe));
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kListe);
    EXPECT_EQ(pane.Hode()->text(), QStringLiteral(".FLATE 20:  [ Skog ]"));
    using R = std::tuple<int, std::u16string, std::u16string>;
    const std::vector<R> venter{R{0, u"OBJTYPE", u"Skog"}, R{0, u"NAVN", u"\"Holtet\""}, R{0, u"GEOMETRI", u"FLATE"},
                                R{1, u"Ytre", u""},        R{2, u"REF", u"1"},          R{2, u"REF", u"-5"},
                                R{1, u"Indre", u""},       R{2, u"REF", u"7"}};
    EXPECT_EQ(rader(), venter);
    auto& d = pane.Liste()->Data();
    EXPECT_EQ(d.textColor(rad(u"REF", u"-5"), 1), std::optional<uint32_t>(0xFF0000u));
    EXPECT_EQ(d.textColor(rad(u"OBJTYPE", u"Skog"), 1), std::nullopt);
    EXPECT_EQ(d.caret(), rad(u"GEOMETRI", u"FLATE")) << "GEOMETRI is selected";
    if (const char* m = std::getenv("ZS_SHOTS"); m && fs::is_directory(m))
        pane.grab().save(QString::fromUtf8(m) + "/s4i37-ginfo-liste-test.png");

    // The ZOZO view: lines 2 on, read-only, and the box line with "BOKS".
    vert.gruppefelt = u"boks";
    pane.Kommando(CGinfoWnd::kZozo);
    EXPECT_TRUE(pane.Tekst()->isReadOnly());
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    base.LC_GetGrWin(&vert.bgr, &minA, &minN, &maxA, &maxN);
    EXPECT_EQ(pane.Tekst()->toPlainText(),
              QStringLiteral("..OBJTYPE Skog\n..NAVN \"Holtet\"\n..REF :1 :-5 (:7)\n"
                             "! Boks (nvNØ øhNØ): %1 %2 %3 %4")
                  .arg(minN, 0, 'f', 2)
                  .arg(minA, 0, 'f', 2)
                  .arg(maxN, 0, 'f', 2)
                  .arg(maxA, 0, 'f', 2));
    vert.gruppefelt.clear();
    pane.Oppdater();
    EXPECT_TRUE(pane.Tekst()->toPlainText().endsWith(QStringLiteral("(:7)\n")));
}

// The pane's list answers the tree list's look messages through its handle:
// the alternate rows take their colour slots, the indent moves the
// boundary's rows, and a row shows its icon.
TEST_F(GinfoPane, TheListsLookByMessageThroughThePane)
{
    vis(20);
    ASSERT_TRUE(pane.Kommando(CGinfoWnd::kListe));
    CTreeListCtrl* t = pane.Liste();
    const plat::qt::WindowId h = t->Handle();
    const auto send = [&](uint32_t m, uintptr_t w, intptr_t l) { return plat::qt::sendMessage(h, m, w, l).value_or(-99); };
    namespace tlm = kovla::ui::tlm;
    send(tlm::SetBkColor, CTreeListCtrl::kFargeJevneRader, 0x00FF00);
    send(tlm::SetBkColor, CTreeListCtrl::kFargeOddeRader, 0xFF00FF);
    QImage b(t->viewport()->size(), QImage::Format_RGB32);
    t->viewport()->render(&b);
    const int x = t->viewport()->width() - 3, hoyde = t->RadHoyde();
    EXPECT_EQ(b.pixelColor(x, hoyde / 2), QColor(0, 255, 0));
    EXPECT_EQ(b.pixelColor(x, hoyde + hoyde / 2), QColor(255, 0, 255));
    const kovla::ui::TlItem ref = rad(u"REF", u"-5");
    EXPECT_EQ(send(tlm::SetIndent, 40, 0), 19);
    auto* bilder = new TlBildeliste(QSize(12, 12));
    QPixmap rod(12, 12);
    rod.fill(Qt::red);
    bilder->LeggTil(rod);
    send(tlm::SetImageList, CTreeListCtrl::kBilderNormal, reinterpret_cast<intptr_t>(bilder));
    kovla::ui::tlm::TlItemMelding r;
    r.mask = tlm::MaskImage;
    r.item = ref;
    r.image = 0;
    send(tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    t->viewport()->render(&b);
    int rode = 0, venstre = 10000;
    const QRect celle = t->ItemRect(ref, 0);
    for (int yy = celle.top(); yy <= celle.bottom(); ++yy)
        for (int xx = celle.left(); xx <= celle.right(); ++xx)
            if (b.pixelColor(xx, yy) == QColor(255, 0, 0)) {
                ++rode;
                venstre = std::min(venstre, xx);
            }
    EXPECT_EQ(rode, 144);
    // REF lies two levels down, and the list has lines at the root: its
    // icon starts after three indents.
    EXPECT_EQ(venstre, celle.left() + 3 * 40);
    if (const char* m = std::getenv("ZS_SHOTS"); m && fs::is_directory(m))
        pane.grab().save(QString::fromUtf8(m) + "/ginfo-treliste-utseende.png");
}

TEST_F(GinfoPane, UnpackedListShowsSubAttributesAndNeedsTheCatalogue)
{
    vis(30);
    pane.Kommando(CGinfoWnd::kListe);
    // Sub-attributes sit under their attribute, closed until unpacked.
    EXPECT_EQ(rader().size(), 4u); // OBJTYPE, LENKE, ADRESSE, GEOMETRI
    EXPECT_EQ(pane.Liste()->Data().textColor(rad(u"LENKE", u"\"http://kart.example/skilt\""), 1),
              std::optional<uint32_t>(0xFF0000u));
    Meldinger m;
    ASSERT_TRUE(pane.KommandoAktiv(CGinfoWnd::kPakkUt));
    pane.Kommando(CGinfoWnd::kPakkUt);
    // No object-definition catalogue: said once, and unpacking goes off.
    ASSERT_EQ(m.tekster.size(), 1u);
    EXPECT_EQ(m.tekster[0], u"Feil ved lesing av fil med kompaktifiseringsregler\nKontrollér Fil | Oppsett");
    EXPECT_FALSE(pane.Pakket());
    EXPECT_FALSE(pane.KommandoMerket(CGinfoWnd::kPakkUt));
}

TEST_F(GinfoPane, HistoryStepsThroughThePaneCommands)
{
    for (int32_t snr : {2, 3, 4})
        vis(snr);
    EXPECT_EQ(historikkSnr(), (std::vector<int32_t>{4, 3, 2}));
    EXPECT_TRUE(pane.KommandoAktiv(CGinfoWnd::kForrige));
    EXPECT_FALSE(pane.KommandoAktiv(CGinfoWnd::kNeste));
    pane.Kommando(CGinfoWnd::kForrige);
    pane.Kommando(CGinfoWnd::kForrige);
    EXPECT_EQ(aktSnr(), 2);
    EXPECT_EQ(vert.jobber, (std::vector<std::u16string>{u"BlaForrigeGruppe", u"BlaForrigeGruppe"}));
    EXPECT_EQ(vert.satt.size(), 2u) << "each step sets the entry's window again";
    EXPECT_FALSE(pane.KommandoAktiv(CGinfoWnd::kForrige));
    EXPECT_TRUE(pane.KommandoAktiv(CGinfoWnd::kNeste));
    pane.Kommando(CGinfoWnd::kNeste);
    EXPECT_EQ(aktSnr(), 3);
    pane.Kommando(CGinfoWnd::kForrige);
    // A new group after stepping back drops the newer entries.
    vis(6);
    EXPECT_EQ(historikkSnr(), (std::vector<int32_t>{6, 2}));
    // A group shown again moves to the front.
    vis(2);
    EXPECT_EQ(historikkSnr(), (std::vector<int32_t>{2, 6}));
    // Zoom: the job, message 1093 and the zoom; the window of the entry follows.
    vert.vindu = {10, 20, 30, 40};
    pane.Kommando(CGinfoWnd::kZoom);
    EXPECT_EQ(vert.zoomet, 1);
    EXPECT_EQ(vert.jobber.back(), u"ZoomTilGruppe");
    pane.Oppdater();
    EXPECT_EQ(pane.Historikk().Gjeldende()->vindu, (std::array<double, 4>{10, 20, 30, 40}));
}

TEST_F(GinfoPane, ClosedFileLeavesTheHistoryAndNoGroupClears)
{
    vis(2);
    vis(3);
    ASSERT_EQ(pane.Historikk().Poster().size(), 2u);
    // Another base holds the next group; the first file is no longer open there.
    CTirbo andre;
    LC_FILADM* f2 = nullptr;
    int16_t status = 0;
    const fs::path sti2 = mappe / "Andre.sos";
    fs::copy_file(sti, sti2);
    ASSERT_TRUE(andre.LC_OpenSos(sti2.u16string(), LC_IDX_BYGG, 0, &f2, &status));
    LC_BGR g;
    ASSERT_TRUE(andre.LC_FiSn(f2, 4, &g));
    vert.SettAktGruppe(&andre, &g, 1);
    pane.Oppdater();
    EXPECT_EQ(pane.Historikk().Poster().size(), 1u) << "entries of files not open are dropped";
    vert.gyldig = false;
    pane.Oppdater();
    EXPECT_EQ(pane.Historikk().Poster().size(), 0u);
    EXPECT_EQ(pane.Tekst()->toPlainText(), QStringLiteral("Ingen gruppe"));
    EXPECT_FALSE(pane.KommandoAktiv(CGinfoWnd::kZoom));
    vert.base = &base;
}

TEST_F(GinfoPane, RefDoubleAndRightClickGoBlinkAndActivate)
{
    vis(21);
    pane.Kommando(CGinfoWnd::kListe);
    const TlItem ref = rad(u"REF", u"-12");
    ASSERT_NE(ref, 0u);
    auto& d = pane.Liste()->Data();
    // A click in the name column does nothing.
    d.selectItem(ref);
    pane.ListeDobbeltklikk(ref, 0);
    EXPECT_TRUE(vert.jobber.empty());
    // REF -12 leads to serial number 12, then the zoom (1093).
    pane.ListeDobbeltklikk(ref, 1);
    EXPECT_EQ(vert.jobber, (std::vector<std::u16string>{u"VisReferanse"}));
    EXPECT_EQ(aktSnr(), 12);
    EXPECT_EQ(vert.zoomet, 1);

    // Right click, "Blink": the referred group blinks blue, the surface stays current.
    vis(21);
    pane.Kommando(CGinfoWnd::kListe);
    d.selectItem(rad(u"REF", u"-12"));
    vert.menyvalg = 1;
    pane.ListeHoyreklikk(0, 1, {});
    const LC_BGR flate = vert.bgr;
    EXPECT_EQ(std::get<0>(vert.blink), 70);
    EXPECT_EQ(std::get<1>(vert.blink), 0xFF0000u);
    EXPECT_NE(std::get<2>(vert.blink), flate.lNr);
    EXPECT_EQ(aktSnr(), 21);
    // "Aktivér": the referred group becomes current and is marked.
    d.selectItem(rad(u"REF", u"-12"));
    vert.menyvalg = 2;
    pane.ListeHoyreklikk(0, 1, {});
    EXPECT_EQ(aktSnr(), 12);
    EXPECT_EQ(vert.markert, 1);
    EXPECT_EQ(vert.jobber.back(), u"ByttTilReferertGruppe");
}

TEST_F(GinfoPane, LinksOpenOnlyHttpAndOnlyWhenTheUserAgrees)
{
    ApneUi ui;
    cKovlaUi* forrige = SettKovlaUi(&ui);
    Meldinger m;
    vis(30);
    pane.Kommando(CGinfoWnd::kListe);
    auto& d = pane.Liste()->Data();
    const TlItem lenke = rad(u"LENKE", u"\"http://kart.example/skilt\"");
    ASSERT_NE(lenke, 0u);
    d.selectItem(lenke);
    m.svar = plat::NotifyAnswer::No;
    pane.ListeKlikk();
    EXPECT_EQ(m.tekster.size(), 1u);
    EXPECT_TRUE(ui.aapnet.empty());
    m.svar = plat::NotifyAnswer::Yes;
    pane.ListeKlikk();
    EXPECT_EQ(ui.aapnet, (std::vector<std::u16string>{u"http://kart.example/skilt"}));
    // Other schemes stay text: no question, nothing opened.
    for (const std::u16string v : {u"ftp://kart.example/x", u"javascript:alert(1)", u"file:///etc/passwd"}) {
        d.setText(lenke, 1, v);
        pane.ListeKlikk();
    }
    EXPECT_EQ(m.tekster.size(), 2u);
    EXPECT_EQ(ui.aapnet.size(), 1u);
    SettKovlaUi(forrige);
}

TEST_F(GinfoPane, WmsLayerSwitchesToTheWmsViewAndBack)
{
    vis(2);
    pane.Kommando(CGinfoWnd::kListe);
    vert.lagType = 5;
    vis(3);
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kWms);
    EXPECT_EQ(pane.Hode()->text(), QStringLiteral("WMS-Info: Ortofoto"));
    EXPECT_TRUE(pane.KommandoAktiv(CGinfoWnd::kWms));
    EXPECT_FALSE(pane.KommandoAktiv(CGinfoWnd::kListe));
    vert.lagType = 1;
    vis(4);
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kListe) << "back to the preferred view";
    EXPECT_TRUE(pane.KommandoMerket(CGinfoWnd::kListe));
    // The menu button offers the four views.
    ASSERT_NE(pane.Visningsknapp(), nullptr);
    EXPECT_EQ(pane.Visningsknapp()->text(), QStringLiteral("Visning"));
    ASSERT_NE(pane.Visningsmeny(), nullptr);
    QStringList valg;
    for (QAction* a : pane.Visningsmeny()->actions())
        valg << a->text();
    EXPECT_EQ(valg, (QStringList{"&Liste", "&ZOZO", "&GML", "&WMS"}));
    pane.Kommando(CGinfoWnd::kGml);
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kGml);
    // Hiding the pane clears it.
    pane.PanelSkjult();
    EXPECT_EQ(pane.Visning(), CGinfoWnd::kZozo);
    EXPECT_TRUE(pane.Historikk().Poster().empty());
}

TEST_F(GinfoPane, MessageRefreshesFromTheCurrentGroup)
{
    vis(2);
    vis(3);
    LC_BGR g;
    ASSERT_TRUE(base.LC_FiSn(fil, 20, &g));
    vert.SettAktGruppe(&base, &g, 1);
    EXPECT_EQ(plat::qt::sendMessage(pane.Handle(), CGinfoWnd::kOppdater).value_or(0), 1);
    EXPECT_EQ(historikkSnr().front(), 20);
    EXPECT_EQ(plat::qt::sendMessage(pane.Handle(), CGinfoWnd::kTilbakeMelding).value_or(-1), 0);
    EXPECT_EQ(aktSnr(), 3);
    EXPECT_EQ(plat::qt::sendMessage(pane.Handle(), CGinfoWnd::kHentVisning).value_or(0), CGinfoWnd::kZozo);
}

// The GML view: the group as a GML document would hold it, which xmllint
// reads as XML once the namespaces are declared; the next group fills it
// anew, and the ZOZO view takes the text back.
TEST_F(GinfoPane, GmlViewShowsTheGroupAsAFeature)
{
    vis(2);
    pane.Kommando(CGinfoWnd::kGml);
    ASSERT_EQ(pane.Visning(), CGinfoWnd::kGml);
    const QString veg = pane.Tekst()->toPlainText();
    EXPECT_TRUE(veg.contains(QStringLiteral("Veg"))) << veg.toStdString();
    EXPECT_TRUE(veg.contains(QStringLiteral("<gml:posList srsDimension=\"2\">1.00 1.00 2.00 2.00</gml:posList>")))
        << veg.toStdString();
    EXPECT_TRUE(veg.contains(QStringLiteral("EPSG::25832"))) << "the file's reference system";
    const fs::path xml = mappe / "gruppe.xml";
    std::ofstream(xml, std::ios::binary)
        << "<r xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        << veg.toStdString() << "\n</r>\n";
    EXPECT_EQ(std::system(("xmllint --noout " + xml.string() + " 2>/dev/null").c_str()), 0) << veg.toStdString();
    vis(20);
    const QString skog = pane.Tekst()->toPlainText();
    if (const char* m = std::getenv("ZS_SHOTS"); m && fs::is_directory(m))
        pane.grab().save(QString::fromUtf8(m) + "/s6i37-ginfo-gml.png");
    EXPECT_TRUE(skog.contains(QStringLiteral("Skog"))) << skog.toStdString();
    EXPECT_TRUE(skog.contains(QStringLiteral("Holtet"))) << skog.toStdString();
    EXPECT_TRUE(skog.contains(QStringLiteral("gml:Polygon")) || skog.contains(QStringLiteral("gml:Surface")))
        << skog.toStdString();
    pane.Kommando(CGinfoWnd::kZozo);
    EXPECT_TRUE(pane.Tekst()->toPlainText().startsWith(QStringLiteral("..OBJTYPE Skog")))
        << pane.Tekst()->toPlainText().toStdString();
}

namespace {

// A fetched picture's group as a web layer writes it.
bool ginfoBildegruppe(CTirbo& base, LC_FILADM* fil, LC_BGR& g)
{
    int32_t snr = 0;
    if (base.LC_NyGr(fil, u".RASTER", &g, &snr) < 0)
        return false;
    for (const char16_t* l : {u"..BILDE", u"...BILDESYS 22", u"...BILDE-TYPE  png",
                              u"...BILDE-FIL \"/tmp/wms/Kartbilde 1.png\""})
        base.LC_PutGi(base.LC_AppGiL(), l);
    base.LC_AppKoL(5);
    const double p[5][2] = {{100, 200}, {300, 200}, {300, 400}, {100, 400}, {100, 200}};
    for (int i = 0; i < 5; ++i)
        base.LC_PutTK(i + 1, p[i][0], p[i][1]);
    base.LC_WxGr(LC_SKRIV_NAA);
    return true;
}

} // namespace

// The WMS view over a fetched picture: the picture's file, kind and area
// from its group, the service from the host; the service's texts are shown
// as text, never as markup.
TEST_F(GinfoPane, WmsViewDescribesThePictureAndItsService)
{
    LC_BGR g;
    ASSERT_TRUE(ginfoBildegruppe(base, fil, g));
    struct WmsVert : TestVert {
        void WmsInfo(CTirbo*, GinfoWmsInfo& info) override
        {
            info.tjeneste = u"<b>Norge</b> & co";
            info.kartlag = {u"Veger", u"Bygg"};
            info.objektinfo = 1;
        }
    } wmsVert;
    wmsVert.base = &base;
    wmsVert.lagType = 5;
    pane.SettVert(&wmsVert);
    wmsVert.SettAktGruppe(&base, &g, 1);
    pane.Oppdater();
    ASSERT_EQ(pane.Visning(), CGinfoWnd::kWms);
    auto* side = pane.findChild<QTextBrowser*>();
    ASSERT_NE(side, nullptr);
    const QString tekst = side->toPlainText();
    EXPECT_EQ(pane.Hode()->text(), QStringLiteral("WMS-Info: Ortofoto"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("/tmp/wms/Kartbilde 1.png"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("png"))) << tekst.toStdString();
    // The area as the index holds it (as the box line of the ZOZO view).
    EXPECT_TRUE(tekst.contains(QStringLiteral("199.99 99.99 400.01 300.01"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("<b>Norge</b> & co"))) << "markup from the service stays text";
    EXPECT_TRUE(tekst.contains(QStringLiteral("Veger, Bygg"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("GetFeatureInfo"))) << tekst.toStdString();
    if (const char* m = std::getenv("ZS_SHOTS"); m && fs::is_directory(m))
        pane.grab().save(QString::fromUtf8(m) + "/s6i37-ginfo-wms.png");
    pane.SettVert(&vert);
}

// The WMS view asks about the pointed spot: "Henter ..." until the answer
// comes, the answer shown as text (markup and script from the service stay
// letters), a stale answer (after a newer question) dropped, the same group
// and point shown again from the kept answer without asking, a failure
// shown with its reason, and a group not pointed at asks nothing.
TEST_F(GinfoPane, WmsViewShowsWhatTheServiceSaysAboutThePoint)
{
    LC_BGR g;
    ASSERT_TRUE(ginfoBildegruppe(base, fil, g));
    struct SvarVert : TestVert {
        bool WmsPunkt(double& o, double& n) override
        {
            o = ost, n = nord;
            return pekt;
        }
        void WmsObjektinfo(CTirbo* b, double o, double n, std::function<void(std::u16string, bool)> s) override
        {
            sporsmaal.push_back({b, o, n});
            svar.push_back(std::move(s));
        }
        bool pekt = true;
        double ost = 150.25, nord = 250.75;
        std::vector<std::tuple<CTirbo*, double, double>> sporsmaal;
        std::vector<std::function<void(std::u16string, bool)>> svar;
    } v;
    v.base = &base;
    v.lagType = 5;
    pane.SettVert(&v);
    v.SettAktGruppe(&base, &g, 1);
    pane.Oppdater();
    ASSERT_EQ(pane.Visning(), CGinfoWnd::kWms);
    auto* side = pane.findChild<QTextBrowser*>();
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(v.sporsmaal.size(), 1u);
    EXPECT_EQ(v.sporsmaal[0], std::make_tuple(static_cast<CTirbo*>(&base), 150.25, 250.75));
    EXPECT_TRUE(side->toPlainText().contains(QStringLiteral("Henter objektinformasjon"))) << side->toPlainText().toStdString();
    EXPECT_TRUE(side->toPlainText().contains(QStringLiteral("250.75 150.25"))) << "the point, north first";

    // Refreshed again while the question is out: nothing asked twice.
    pane.Oppdater();
    EXPECT_EQ(v.sporsmaal.size(), 1u);
    // A question about another point before the first answer: the first
    // answer is stale.
    v.ost = 150.5;
    pane.Oppdater();
    ASSERT_EQ(v.svar.size(), 2u);
    v.svar[0](u"gammelt svar", true);
    EXPECT_FALSE(side->toPlainText().contains(QStringLiteral("gammelt svar")));
    const std::u16string fra = u"navn = '<b>Park</b>'\n<script>document.title='kjort'</script>";
    v.svar[1](fra, true);
    const QString tekst = side->toPlainText();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Objektinformasjon i punktet"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("navn = '<b>Park</b>'"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("<script>document.title='kjort'</script>"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Henter")));
    if (const char* m = std::getenv("ZS_SHOTS"); m && fs::is_directory(m))
        pane.grab().save(QString::fromUtf8(m) + "/s8i37-ginfo-wms-objektinfo.png");

    // The same group and point: the kept answer, no new question.
    pane.Oppdater();
    EXPECT_EQ(v.sporsmaal.size(), 2u);
    EXPECT_TRUE(side->toPlainText().contains(QStringLiteral("navn = '<b>Park</b>'")));

    // Another point asks again; a failure shows its reason.
    v.ost = 160;
    pane.Oppdater();
    ASSERT_EQ(v.svar.size(), 3u);
    v.svar[2](u"Punktet ligger utenfor kartvinduet.", false);
    EXPECT_TRUE(side->toPlainText().contains(QStringLiteral("Ingen objektinformasjon: Punktet ligger utenfor kartvinduet.")))
        << side->toPlainText().toStdString();

    // Not pointed at (browsed to): nothing asked, no answer part.
    v.pekt = false;
    pane.Oppdater();
    EXPECT_EQ(v.sporsmaal.size(), 3u);
    EXPECT_FALSE(side->toPlainText().contains(QStringLiteral("Punkt (N")));
    EXPECT_FALSE(side->toPlainText().contains(QStringLiteral("Objektinformasjon i punktet")));
    // An answer after the pane was emptied is dropped.
    v.pekt = true;
    v.ost = 170;
    pane.Oppdater();
    ASSERT_EQ(v.svar.size(), 4u);
    pane.Nullstill();
    v.svar[3](u"for sent", true);
    EXPECT_FALSE(side->toPlainText().contains(QStringLiteral("for sent")));
    pane.SettVert(&vert);
}
