// "Filoppsett" with its log and GML sub-dialogs, the schema download rows
// and the portal login against a loopback ticket service, offscreen.
#include <gtest/gtest.h>

#include "QtTestMiljo.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "Epsg.h"
#include "LangJobb.h"
#include "Passord.h"
#include "PaskoInnlogging.h"
#include "PythonTjener.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "cOppsett.h"
#include "dlgFilGmlOppsett.h"
#include "dlgFilOppsett.h"
#include "dlgFilOppsettLogg.h"
#include "dlgFilPASKOLogin.h"

namespace fs = std::filesystem;

namespace {

// Does nothing unless ZS_OPPSETT_SKJERMBILDER names a folder, so an ordinary run writes no
// pictures. The result of save() is not looked at: the picture is an extra, and a failed save does
// not fail the test.
void osBilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromLatin1(navn));
}

// Matches the whole caption, including the "&" that marks the shortcut letter, so "&OK" and "OK"
// are different buttons here. The first match wins, and null comes back when there is none. The
// tests click the result directly, so a changed caption must be changed in them too.
QPushButton* osKnapp(QWidget& d, const QString& tekst)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete when the function returns. Binary mode keeps "\r\n" and zero bytes as given.
void osSkriv(const fs::path& p, const std::string& innhold)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << innhold;
}

// Looks for a part of a message, not the whole, so the tests hold on to the sentence that matters
// and leave the rest of the wording free.
bool osHar(const std::vector<std::u16string>& tekster, std::u16string_view del)
{
    for (const auto& t : tekster)
        if (t.find(del) != std::u16string::npos)
            return true;
    return false;
}

// Each test gets its own folder tree and its own settings record with the folders pointing into
// it. The dialogs work directly on "o", so a test checks what OK or Cancel did by reading the
// record afterwards.
class OppsettDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart. Tests in one process
        // share the path, which is why the folder is emptied both here and in TearDown.
        mappe = fs::temp_directory_path() / ("oppsettdialog-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        const fs::path rv = mappe / "program" / "RVTRANS";
        // Three libraries give two entries in the formula list: one with a description file, whose
        // first line alone is shown, one without, and "libAnnet.so", which must not be listed.
        osSkriv(rv / "libRVT2LAN1_64.so", "");
        osSkriv(rv / "RVT2LAN1_64.txt", "Landstransformasjon NGO-EUREF89\r\nandre linje\r\n");
        osSkriv(rv / "libRVT2NOR2.so", "");
        osSkriv(rv / "libAnnet.so", "");
        // The explicit length matters for the next file: without it the string would stop at the
        // first zero byte. The list shows "20230115" for this file, so the text after the eighth
        // character is dropped, and "1999" for the other, where the zeros end the text.
        osSkriv(rv / "lan1_fellesp.bin", std::string("20230115rest", 12));
        osSkriv(rv / "lan1_fellesp_gml.bin", std::string("1999\0\0\0\0", 8));
        // "temp" is left out on purpose: one test types that word as the index folder and expects
        // the path from miljo(), which does not exist at that point.
        for (const char* k : {"arbeid", "bds", "mko", "logg", "idx", "gavlo"})
            fs::create_directories(mappe / k);
        o.KatalogProgram = UT_FraPath(mappe / "program");
        o.KatalogArbeid = UT_FraPath(mappe / "arbeid");
        o.KatalogBdsMedAlias = UT_FraPath(mappe / "bds");
        o.KatalogMko = UT_FraPath(mappe / "mko");
        o.KatalogLog = UT_FraPath(mappe / "logg");
        o.KatalogIdx = UT_FraPath(mappe / "idx");
        // The record holds the library name without "lib" and ".so", but the common-point file
        // with its extension. Both must match an entry found in RVTRANS for the dialog to select
        // it.
        o.RvtrfDllFilnavn = u"RVT2LAN1_64";
        o.RvtrfFellespktFilnavn = u"lan1_fellesp.bin";
        o.Arbeidskoordsys = 22;
    }
    void TearDown() override { fs::remove_all(mappe); }

    // Builds the surroundings the dialog asks about. "filer" is captured by value, so the function
    // still works after this call has returned, while koordsys points at the fixture's own
    // catalogue and must not be used after the fixture is gone.
    cFilOppsettMiljo miljo(int filer = 0)
    {
        cFilOppsettMiljo m;
        m.programkatalog = UT_FraPath(mappe / "program");
        m.antallFiler = [filer] { return filer; };
        m.tempKatalog = UT_FraPath(mappe / "temp");
        m.koordsys = &katalog;
        return m;
    }

    fs::path mappe;
    cOppsett o{nullptr};
    EpsgKatalog katalog;
};

TEST_F(OppsettDialogTest, ListerFraRvtransOgKoordinatsystemer)
{
    const auto bib = FinnTransformasjonsbibliotek(UT_FraPath(mappe / "program"));
    // ASSERT and not EXPECT, because the lines below index into the list and must not run on a
    // shorter one.
    ASSERT_EQ(bib.size(), 2u);
    EXPECT_EQ(bib[0].tekst, u"RVT2LAN1_64 - Landstransformasjon NGO-EUREF89");
    EXPECT_EQ(bib[1].tekst, u"RVT2NOR2 - (Beskrivelse mangler)");
    const auto fp = FinnFellespunktfiler(UT_FraPath(mappe / "program"));
    ASSERT_EQ(fp.size(), 2u);
    EXPECT_EQ(fp[0].tekst, u"lan1_fellesp.bin - 20230115");
    EXPECT_EQ(fp[1].tekst, u"lan1_fellesp_gml.bin - 1999");

    Meldinger m;
    dlgFilOppsett d(&o, miljo(), nullptr);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Filoppsett"));
    // Index 0 in both lists comes from the names stored in SetUp, RVT2LAN1_64 and
    // lan1_fellesp.bin, which are first in their lists.
    EXPECT_EQ(d.Formel()->currentIndex(), 0);
    EXPECT_EQ(d.Fellespunkt()->currentIndex(), 0);
    EXPECT_TRUE(d.Fellespunkt()->isEnabled());
    EXPECT_FALSE(d.Koordsys()->isEnabled());
    ASSERT_GT(d.Koordsys()->count(), 0);
    for (int i = 0; i < d.Koordsys()->count(); ++i) {
        // The entries are padded with blanks, as " 22" below shows, so they are trimmed before the
        // number is read. The codes 59 to 66 must not be offered.
        const int kode = d.Koordsys()->itemText(i).trimmed().toInt();
        EXPECT_FALSE(kode >= 59 && kode <= 66) << kode;
    }
    EXPECT_EQ(d.Koordsys()->currentText(), QStringLiteral(" 22"));
    EXPECT_FALSE(d.KoordsysNavn()->text().isEmpty());
    osBilde(d, "s4i41-filoppsett.png");

    // A formula of the other kind needs no common-point file.
    d.Formel()->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user.
    // The dialog reacts to that signal, so the test has to send it by hand after moving the index.
    Q_EMIT d.Formel()->activated(1);
    EXPECT_FALSE(d.Fellespunkt()->isEnabled());
    // The coordinate system list was disabled when the dialog opened. Ticking this box enables it,
    // and OK stores the tick as 1.
    d.BrukArbeidskoordsys()->click();
    EXPECT_TRUE(d.Koordsys()->isEnabled());
    d.Idx()->setText(QStringLiteral("temp"));
    osKnapp(d, QStringLiteral("&OK"))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << (m.tekster.empty() ? std::string() : UT_TilUtf8(m.tekster.back()));
    EXPECT_EQ(o.RvtrfDllFilnavn, u"RVT2NOR2");
    EXPECT_EQ(o.BrukArbeidskoordsys, 1);
    // "temp" in any case is the running program's temporary folder (made
    // after the question).
    EXPECT_EQ(o.KatalogIdx, UT_FraPath(mappe / "temp"));
    // The two flags tell which folder OK changed. Only the index folder was given a new value
    // here, so the log flag must stay false.
    EXPECT_TRUE(d.IdxEndret());
    EXPECT_FALSE(d.LoggEndret());
}

TEST_F(OppsettDialogTest, OkSjekkerForDenSkriver)
{
    Meldinger m;
    // The three cases share one record, and the first and the last end with an accepted OK that
    // changes it. This copy puts the record back between them and is also what the unchanged
    // values are compared with.
    const cOppsett for_ = o;
    {
        // The index folder is fixed while files are open.
        dlgFilOppsett d(&o, miljo(2), nullptr);
        d.show();
        QCoreApplication::processEvents();
        d.Idx()->setText(QString::fromStdString((mappe / "annen").string()));
        // A second, valid change goes in together with the refused one. The working folder must
        // still be the old one after the first OK, which shows that the checks come before
        // anything is written to the record.
        d.Arbeid()->setText(QString::fromStdString((mappe / "nyarbeid").string()));
        osKnapp(d, QStringLiteral("&OK"))->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(osHar(m.tekster, u"IDX-katalog kan ikke endres når det er åpne datafiler."));
        EXPECT_EQ(o.KatalogArbeid, for_.KatalogArbeid);
        // Unchanged, it passes.
        d.Idx()->setText(QString::fromStdU16String(for_.KatalogIdx));
        osKnapp(d, QStringLiteral("&OK"))->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(o.KatalogArbeid, UT_FraPath(mappe / "nyarbeid"));
    }
    o = for_;
    {
        // An "RVT2LAN" formula without a chosen common-point file.
        o.RvtrfFellespktFilnavn = u"finnes_ikke.bin";
        m.tekster.clear();
        dlgFilOppsett d(&o, miljo(), nullptr);
        d.show();
        QCoreApplication::processEvents();
        // The stored file is not in the folder, so nothing is selected, and no other file is
        // chosen in its place.
        EXPECT_EQ(d.Fellespunkt()->currentIndex(), -1);
        osKnapp(d, QStringLiteral("&OK"))->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(osHar(m.tekster, u"Det er ikke valgt fellespunkt-fil for valgt transformasjonsformel."));
        d.reject();
        // With none installed there is nothing to choose: OK passes.
        fs::remove(mappe / "program" / "RVTRANS" / "lan1_fellesp.bin");
        fs::remove(mappe / "program" / "RVTRANS" / "lan1_fellesp_gml.bin");
        m.tekster.clear();
        // A new dialog is needed because the first one was made while the two files were still
        // there. The stored name is still "finnes_ikke.bin", yet OK passes without a message.
        dlgFilOppsett d2(&o, miljo(), nullptr);
        d2.show();
        QCoreApplication::processEvents();
        osKnapp(d2, QStringLiteral("&OK"))->click();
        EXPECT_FALSE(d2.isVisible());
        EXPECT_TRUE(m.tekster.empty());
    }
    o = for_;
    {
        // A stored library name that is a path is never taken: it must be
        // chosen from the list.
        o.RvtrfDllFilnavn = u"../../tmp/libvond";
        m.tekster.clear();
        dlgFilOppsett d(&o, miljo(), nullptr);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Formel()->currentIndex(), -1);
        // Moving the index without activated() does not count as a choice: OK still refuses and
        // asks for a choice from the lists. Once the signal is sent, the same index is accepted
        // and RVT2NOR2 is stored.
        d.Formel()->setCurrentIndex(1);
        osKnapp(d, QStringLiteral("&OK"))->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(osHar(m.tekster, u"må velges i listene"));
        Q_EMIT d.Formel()->activated(1);
        osKnapp(d, QStringLiteral("&OK"))->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(o.RvtrfDllFilnavn, u"RVT2NOR2");
    }
}

TEST_F(OppsettDialogTest, RensOgForLangBane)
{
    Meldinger m;
    // Starts from 0 so that a tick seen later can only come from the Rens box. Rens ticks
    // SlettIndeks and locks it, and a second click unlocks it again without the tick.
    o.SlettIndeks = 0;
    dlgFilOppsett d(&o, miljo(), nullptr);
    d.show();
    QCoreApplication::processEvents();
    d.Rens()->click();
    EXPECT_TRUE(d.SlettIndeks()->isChecked());
    EXPECT_FALSE(d.SlettIndeks()->isEnabled());
    d.Rens()->click();
    EXPECT_FALSE(d.SlettIndeks()->isChecked());
    EXPECT_TRUE(d.SlettIndeks()->isEnabled());

    // A user folder over 255 characters: refused, nothing becomes a folder
    // named "For lang bane".
    std::u16string ut = u"uendret";
    // The length, 300, is over the limit, so the function returns false, gives one message and
    // leaves the output text alone. The start value "uendret" is there to show the last part.
    EXPECT_FALSE(dlgFilOppsett::StandardLoggkatalog(std::u16string(300, u'a'), ut));
    EXPECT_EQ(ut, u"uendret");
    ASSERT_EQ(m.tekster.size(), 1u);
    EXPECT_NE(m.tekster[0].find(u"For lang bane"), std::u16string::npos);
    ASSERT_TRUE(dlgFilOppsett::StandardLoggkatalog(u"/home/ola/.kovla", ut));
    EXPECT_EQ(ut, u"/home/ola/.kovla/Logg");
    // "A&rbeidskatalog" copies the working folder.
    osKnapp(d, QStringLiteral("A&rbeidskatalog"))->click();
    // The button copies between the fields of the dialog, not into the record. After reject() the
    // stored log folder is therefore still the one from SetUp.
    EXPECT_EQ(d.Logg()->text(), d.Arbeid()->text());
    d.reject();
    EXPECT_EQ(o.KatalogLog, UT_FraPath(mappe / "logg"));
}

TEST_F(OppsettDialogTest, LoggInnstillinger)
{
    // The timing switch is kept outside the settings record and outlives the dialog. It is set to
    // a known value here and switched off again at the end, so that it does not leak into other
    // tests.
    LJ_SettTidtaking(false);
    {
        dlgFilOppsettLogg d(UT_FraPath(mappe / "logg"), &o, nullptr);
        d.show();
        d.Tidbruk()->setChecked(true);
        // Cancel must leave the switch alone even though the box was ticked. The block ends here,
        // so the first dialog is gone before a new one is opened for OK.
        d.reject();
    }
    EXPECT_FALSE(LJ_HentTidtaking());
    dlgFilOppsettLogg d(UT_FraPath(mappe / "logg"), &o, nullptr);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Logginnstillinger"));
    d.Tidbruk()->setChecked(true);
    osKnapp(d, QStringLiteral("OK"))->click();
    EXPECT_TRUE(LJ_HentTidtaking());
    LJ_SettTidtaking(false);
}

TEST_F(OppsettDialogTest, GmlOppsett)
{
    o.DoSchema = 0;
    o.VisTypenavn = 0;
    // The dimension 4 and the unit 7 have no entry in their lists. The dialog then shows the first
    // entry, "2" and "Meter", while the order 1 is valid and shows "ØN".
    o.Dimensjon = 4;
    o.Rekkefolge = 1;
    o.Enhet = 7;
    o.SettKoordsys = 0;
    {
        dlgFilGmlOppsett d(&o, nullptr);
        d.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Dimensjon()->currentText(), QStringLiteral("2"));
        EXPECT_EQ(d.Rekkefolge()->currentText(), QStringLiteral("ØN"));
        EXPECT_EQ(d.Enhet()->currentText(), QStringLiteral("Meter"));
        EXPECT_FALSE(d.Dimensjon()->isEnabled());
        d.SettStatus(u"Henter: x");
        EXPECT_EQ(d.Status()->text(), QStringLiteral("Henter: x"));
        osBilde(d, "s4i41-gml-oppsett.png");
        // "Tilbakestill" then Cancel: the record as it was.
        osKnapp(d, QStringLiteral("Tilbakestill"))->click();
        EXPECT_EQ(d.Rekkefolge()->currentIndex(), 0);
        osKnapp(d, QStringLiteral("Avbryt"))->click();
        // The reset moved the order list from index 1 to 0, but only on the screen. Cancel also
        // keeps the dimension 4, so a value outside the list is not corrected unless the user
        // presses OK.
        EXPECT_EQ(o.Rekkefolge, 1);
        EXPECT_EQ(o.Dimensjon, 4);
    }
    dlgFilGmlOppsett d(&o, nullptr);
    d.show();
    // Index 1 is the dimension 3: the list starts at 2, so the stored value is the index plus two.
    d.Dimensjon()->setCurrentIndex(1);
    osKnapp(d, QStringLiteral("OK"))->click();
    // These were 0 in the record and come out as 1, although the test has touched nothing but the
    // dimension list. OK does not carry the old zeros over.
    EXPECT_EQ(o.DoSchema, 1);
    EXPECT_EQ(o.FjernNRPrefiks, 1);
    EXPECT_EQ(o.VisTypenavn, 1);
    // Disabled lists still save their values.
    EXPECT_EQ(o.Dimensjon, 3);
    EXPECT_EQ(o.Rekkefolge, 1);
    // The unit was 7 on the way in. It was shown as the first entry, and it is that entry's index
    // that is stored.
    EXPECT_EQ(o.Enhet, 0);
    EXPECT_EQ(o.SettKoordsys, 0);
}

TEST_F(OppsettDialogTest, SkjemaNedlastingRader)
{
    // Declared before the dialog because the function holds a reference to it, so it must live at
    // least as long as the dialog does. The function is called with the dialog itself once that
    // has been shown.
    dlgFilGmlOppsettSkjema* vist = nullptr;
    dlgFilGmlOppsettSkjema d(nullptr, [&vist](dlgFilGmlOppsettSkjema* s) { vist = s; });
    d.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(vist, &d);
    d.LeggTilRad(u"Cacher skjema til /tmp");
    d.LeggTilRad(u"Henter: https://a/x.xsd");
    d.LeggTilRad(u"Henter: https://a/y.xsd");
    d.LeggTilRad(u"Henter: https://a/z.xsd");
    ASSERT_EQ(d.Rader(), 4);
    // A text without "Henter: " completes nothing; each schema completes the
    // one before it, the last stays at 50.
    EXPECT_EQ(d.Fremdrift(0), 100);
    EXPECT_EQ(d.Fremdrift(1), 100);
    EXPECT_EQ(d.Fremdrift(2), 100);
    EXPECT_EQ(d.Fremdrift(3), 50);
    d.LeggTilRad(u"Ferdig med noe");
    EXPECT_EQ(d.Fremdrift(3), 50);
    osBilde(d, "s4i41-skjema.png");
    // Closes the dialog as accepted without a button being pressed.
    d.Ferdig();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// A loopback ticket service: a ticket for "ola" with the right password,
// "UGYLDIG" otherwise, and status 403 with a short text for service "feil".
// Every request path goes to a file.
class Billettjener {
public:
    // The order matters: the script must be on disk and the log path set before the server starts,
    // since the script gets that path as its first argument. It binds to port 0, which lets the
    // system pick a free port, and prints the number at once so that it can be read while the
    // server runs.
    explicit Billettjener(const fs::path& mappe)
    {
        fs::create_directories(mappe);
        logg_ = mappe / "foresporsler.txt";
        const fs::path skript = mappe / "tjener.py";
        osSkriv(skript, R"(import http.server, sys, urllib.parse
class H(http.server.BaseHTTPRequestHandler):
    def do_GET(s):
        q = urllib.parse.parse_qs(urllib.parse.urlparse(s.path).query)
        with open(sys.argv[1], 'a') as f:
            f.write(s.path + '\n')
        b = q.get('brukerid', [''])[0]; p = q.get('passord', [''])[0]; t = q.get('tjenesteid', [''])[0]
        if t == 'feil':
            kode, svar = 403, 'Nei'
        elif b == 'ola' and p == 'hemmelig å&+':
            kode, svar = 200, 'AB12cd'
        else:
            kode, svar = 200, 'UGYLDIG'
        s.send_response(kode)
        s.send_header('Content-Type', 'text/plain')
        s.end_headers()
        s.wfile.write(svar.encode())
    def log_message(s, *a):
        pass
t = http.server.HTTPServer(('127.0.0.1', 0), H)
print('port', t.server_address[1], flush=True)
t.serve_forever()
)");
        tjener_.emplace(std::vector<std::string>{skript.string(), logg_.string()}, mappe / "tjener.txt");
    }
    std::u16string adresse() const { return tjener_->url(); }
    int port() const { return tjener_->port(); }
    // Reads the file afresh on each call and gives an empty text before the first request. The
    // server writes the path before it answers, so a request whose answer has come back is in the
    // text.
    std::string Foresporsler() const
    {
        std::ifstream inn(logg_);
        std::stringstream s;
        s << inn.rdbuf();
        return s.str();
    }

private:
    fs::path logg_;
    // Optional because the server can only be made in the constructor's body, after the script has
    // been written.
    std::optional<PythonTjener> tjener_;
};

TEST(PaskoInnlogging, AdresserOgTjenesteId)
{
    struct Tilfelle {
        const char16_t* adresse;
        bool tillatt;
    } tabell[] = {{u"https://pasko.example", true},   {u"http://127.0.0.1:8080", true},
                  {u"http://127.0.0.1", true},         {u"http://127.0.0.1.example", false},
                  {u"http://pasko.example", false},    {u"ftp://127.0.0.1", false},
                  {u"https://", false},                {u"", false}};
    for (const auto& t : tabell)
        EXPECT_EQ(PaskoAdresseTillatt(t.adresse), t.tillatt) << UT_TilUtf8(t.adresse);
    // The query has to be cut off before the last slash is looked for: here it contains "/y",
    // which would otherwise be taken as the id. An address without a slash gives an empty id.
    EXPECT_EQ(PaskoTjenesteId(u"https://a/b/wms.kart?x=/y"), u"wms.kart");
    EXPECT_EQ(PaskoTjenesteId(u"ingenskille"), u"");
    // The text is encoded as UTF-8 bytes, so "å" becomes two codes, C3 and A5. A plus sign must be
    // encoded as well, because a query reads a bare one as a blank, while "~" is left as it is.
    EXPECT_EQ(ProsentKod(u"a b&å+~"), u"a%20b%26%C3%A5%2B~");
}

TEST(PaskoInnlogging, TestbareTjenester)
{
    // A service counts as open only with the exact text "true"; an empty mark and "ja" both count
    // as closed. The protocol is compared with its case, so "ogc:wms" is not accepted.
    struct Tilfelle {
        const char16_t* protokoll;
        const char16_t* aapen;
        bool testbar;
    } tabell[] = {{u"OGC:WMS", u"false", true}, {u"OGC:WFS", u"false", true}, {u"OGC:WMS", u"", true},
                  {u"OGC:WFS", u"ja", true},    {u"OGC:WMS", u"true", false}, {u"OGC:WFS", u"true", false},
                  {u"OGC:WMTS", u"false", false}, {u"ogc:wms", u"false", false}};
    for (const auto& t : tabell) {
        cTjenesteInfo info;
        info.DistributionProtocol = t.protokoll;
        info.IsOpenData = t.aapen;
        EXPECT_EQ(ErPaskoTestbar(info), t.testbar) << UT_TilUtf8(t.protokoll) << " " << UT_TilUtf8(t.aapen);
    }
}

TEST_F(OppsettDialogTest, PaskoTestMotLoopbackTjener)
{
    Billettjener tjener(mappe / "pasko");
    ASSERT_NE(tjener.port(), 0);
    // Open services and other protocols are never offered.
    const std::string kart = "u1\r\nKart lukket\r\n\r\nOrg\r\nOGC:WMS\r\nhttps://a/wms.lukket?request=x\r\nfalse\r\n0\r\n"
                             "u2\r\nKart åpen\r\n\r\nOrg\r\nOGC:WMS\r\nhttps://a/wms.aapen\r\ntrue\r\n0\r\n"
                             "u3\r\nFliser\r\n\r\nOrg\r\nOGC:WMTS\r\nhttps://a/wmts\r\nfalse\r\n0\r\n";
    // The lists have eight lines for each service, among them the title, protocol, address and
    // open mark. This one starts with a UTF-8 byte order mark and has bare "\n" line ends, the
    // other has "\r\n", and both must be read. Its address ends in "feil", which makes the server
    // answer with 403.
    const std::string vektor = "\xEF\xBB\xBFu4\nVektor\n\nOrg\nOGC:WFS\nhttps://a/feil\nfalse\n1\n";
    osSkriv(mappe / "liste" / "TjenesterKartbilde.lst", kart);
    osSkriv(mappe / "liste" / "TjenesterVektor.lst", vektor);
    o.PaskoBruker = KrypterPassord(u"kari");
    o.PaskoPassord = KrypterPassord(u"gammelt");
    const std::string brukerFor = o.PaskoBruker, passordFor = o.PaskoPassord;

    Meldinger m;
    dlgFilPASKOLogin d(&o, UT_FraPath(mappe / "liste") + u"/", nullptr,
                       [&tjener](const std::u16string& id, const std::u16string& b, const std::u16string& p) {
                           // Makes a real request to the local server. "tjener" is captured by
                           // reference and is declared before the dialog, so it is still there
                           // whenever the dialog calls.
                           return BestillPaskoBillett(tjener.adresse(), id, b, p);
                       });
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d.Bruker()->text(), QStringLiteral("kari"));
    EXPECT_EQ(d.Passord()->echoMode(), QLineEdit::Password);
    // Four services are listed, but u2 is open and u3 is WMTS, which leaves two and the prompt in
    // front of them.
    ASSERT_EQ(d.Tjenester()->count(), 3);
    EXPECT_EQ(d.Tjenester()->itemText(0), QStringLiteral(" --- Velg tjeneste ---"));
    EXPECT_EQ(d.Tjenester()->itemText(1), QStringLiteral("Kart lukket (Lukket)"));
    EXPECT_EQ(d.Tjenester()->itemText(2), QStringLiteral("Vektor (Lukket)"));

    // Nothing chosen: "???" and no request.
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("???"));
    d.Tjenester()->setCurrentIndex(1);
    d.Bruker()->setText(QStringLiteral("ola"));
    d.Passord()->setText(QStringLiteral("galt"));
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("UGYLDIG"));
    // The blank, the "å", the "&" and the "+" would each be altered or cut in a query that was not
    // encoded. The server compares the decoded password, so "OK" means that it came through whole.
    d.Passord()->setText(QStringLiteral("hemmelig å&+"));
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("OK"));
    d.VisBillett()->setChecked(true);
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("AB12cd"));
    osBilde(d, "s4i41-pasko.png");
    // A short answer with an error status is no ticket.
    d.Tjenester()->setCurrentIndex(2);
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("UGYLDIG"));
    // The stored credentials were never touched by the tests.
    EXPECT_EQ(o.PaskoBruker, brukerFor);
    EXPECT_EQ(o.PaskoPassord, passordFor);
    // The password went percent-encoded, the service id as the address's
    // last segment.
    const std::string sendt = tjener.Foresporsler();
    // The log holds the path as it was sent, before decoding, so the encoding itself can be
    // checked. The id is "wms.lukket" without the "?request=x" of the listed address.
    EXPECT_NE(sendt.find("/rvpaskots/req?brukerid=ola&passord=hemmelig%20%C3%A5%26%2B&retformat=s&tjenesteid="
                         "wms.lukket&extra=Kovla+bakgrunn"),
              std::string::npos)
        << sendt;
    EXPECT_TRUE(m.tekster.empty());

    d.reject();
    EXPECT_EQ(o.PaskoBruker, brukerFor);
}

TEST_F(OppsettDialogTest, PaskoOkLagrerKryptert)
{
    Meldinger m;
    // No service lists: the list stays empty, OK still stores.
    dlgFilPASKOLogin d(&o, UT_FraPath(mappe / "ingen") + u"/", nullptr,
                       [](const std::u16string&, const std::u16string&, const std::u16string&) {
                           // ADD_FAILURE lets the function go on and return a value, which FAIL
                           // could not do here.
                           ADD_FAILURE() << "no request without a service";
                           return cPaskoBillett{};
                       });
    d.show();
    // Without a list that can be read, even the prompt is left out, and Test() has nothing to ask
    // for.
    EXPECT_EQ(d.Tjenester()->count(), 0);
    ASSERT_EQ(m.tekster.size(), 2u); // the two lists that could not be opened
    EXPECT_NE(m.tekster[0].find(u"TjenesterKartbilde.lst - "), std::u16string::npos);
    EXPECT_NE(m.tekster[1].find(u"TjenesterVektor.lst - "), std::u16string::npos);
    d.Test();
    EXPECT_EQ(d.Status()->text(), QStringLiteral("???"));
    d.Bruker()->setText(QStringLiteral("per"));
    d.Passord()->setText(QStringLiteral("hemmelig"));
    osKnapp(d, QStringLiteral("OK"))->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The stored text must not contain the password as typed, and the next two lines check that it
    // can be turned back into what was entered.
    EXPECT_EQ(o.PaskoPassord.find("hemmelig"), std::string::npos);
    EXPECT_EQ(DekrypterPassord(o.PaskoBruker), u"per");
    EXPECT_EQ(DekrypterPassord(o.PaskoPassord), u"hemmelig");
}

} // namespace
