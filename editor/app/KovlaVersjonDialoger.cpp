/*
 * Downloads the marked update packages on a worker thread, checks them, renews the updater program
 * when its own package has changed, and then starts that updater with the paths it needs. The
 * dialog reads a local and a server package list from the update folder, and the worker reads them
 * again for itself. The worker reaches the widgets only by posting to the UI thread. One flag asks
 * it to stop, another tells the dialog that cancelling must first interrupt the work. A second,
 * small dialog only confirms going back to an earlier version.
 */
#include "KovlaVersjonDialoger.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <system_error>

#include "AppVerktoy.h"
#include "CWebClient.h"
#include "HL_Melding.h"
#include "KovlaOppdatering.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "Oppdatering.h"
#include "PakkeListe.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "WebTekst.h"
#include "cOppsett.h"

namespace fs = std::filesystem;

namespace {

constexpr int kVsStart = 14338;
constexpr int kVsLagre = 13353;
constexpr char16_t kVsUtgave[] = u"ZOZO-Skimra";

QString TilQStringVs(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

void vsFeilboks(const std::u16string& tekst)
{
    // Posted: the thread never waits for the window, which may be joining it.
    plat::qt::postToUiThread([tekst] {
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
    });
}

// Empties the folder but keeps the folder itself. Removal has its own error code, so an entry that
// cannot be deleted does not end the loop; an error in the listing does.
void vsTomMappe(const fs::path& mappe)
{
    std::error_code ec;
    for (fs::directory_iterator it(mappe, ec), e; !ec && it != e; it.increment(ec)) {
        std::error_code ec2;
        fs::remove_all(it->path(), ec2);
    }
}

} // namespace

cVersjonStier HentVersjonStier()
{
    cVersjonStier s;
    s.programkatalog = UT_TilPath(HentProgramkatalog());
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, a fixed name in the
    // program folder is used.
    s.programfil = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        s.programfil = s.programkatalog / "Kovla";
    s.oppdateringsmappe = UT_TilPath(HentOppdateringsmappe());
    const std::u16string url = HentOppdateringsUrl();
    // With no address set the package source stays empty, and LastNedPakker then fetches nothing.
    if (!url.empty())
        s.pakkekilde = url + u"/Pakker/";
    return s;
}

fs::path OppdatererProgram(const fs::path& programkatalog)
{
    return programkatalog / "Oppdatering" / "kxOppdater";
}

// The updater reads its arguments by position: the program file, the update folder, then the
// backup folder.
std::vector<std::u16string> OppdatererKommando(const cVersjonStier& s, const std::u16string& backup)
{
    return {UT_FraPath(OppdatererProgram(s.programkatalog)), UT_FraPath(s.programfil),
            UT_FraPath(s.oppdateringsmappe), backup};
}

// Returns true only when every marked package has been fetched and has passed the archive check;
// with none marked that holds at once. A stop or the first failure returns false, and the caller
// then empties the update folder.
bool LastNedPakker(const cVersjonKjoring& k, const PakkeListe& tilbudt)
{
    int merket = 0;
    for (const PakkeInfo& p : tilbudt.pakker)
        merket += p.merket ? 1 : 0;
    k.linje(UT_Fmt(u"Laster ned %d oppdateringspakker:", merket));
    CWebClient klient;
    klient.SettTidsgrense(800.0);
    // The views are copied into strings before posting, since the UI thread may run the lambda
    // after this callback has returned.
    klient.SettMeldingsfunk([](int32_t nr, std::u16string_view etikett, std::u16string_view tekst) {
        plat::qt::postToUiThread(
            [nr, e = std::u16string(etikett), t = std::u16string(tekst)] { HL_Melding(nr, e, t); });
    });
    if (k.fremdrift)
        klient.SettFremdriftsfunk(k.fremdrift);
    // The client gets the same stop flag as the loop, so a cancel can also reach a transfer in
    // progress.
    klient.SettAvbrudd(k.stopp);
    for (const PakkeInfo& p : tilbudt.pakker) {
        if (k.stoppet())
            return false;
        if (!p.merket)
            continue;
        k.linje(u"  - " + p.navn);
        std::string grunn;
        const fs::path fil = k.stier.oppdateringsmappe / UT_TilPath(p.navn + u".zip");
        std::unique_ptr<WebResultat> r;
        // The order of the tests matters: a package that ErTryggPakke refuses, or an empty source,
        // ends the expression before any request is made.
        bool ok = ErTryggPakke(p, grunn) && !k.stier.pakkekilde.empty() &&
                  klient.HentDataTilFil(u"Versjonsoppdatering", u"Oppdateringspakke",
                                        k.stier.pakkekilde + p.navn + u".zip", fil, r, true);
        // The result is released on success and failure alike, also when no request was made.
        SlettWebResultat(r);
        // The finished file is compared with what the package list promises. One that does not
        // match is deleted at once, so that it does not stay in the update folder.
        if (ok && !ErLovetArkiv(p, fil, grunn)) {
            std::error_code ec;
            fs::remove(fil, ec);
            ok = false;
        }
        if (!ok) {
            // A stop asked for by the user also ends up here, but gives no error box.
            if (!k.stoppet())
                vsFeilboks(UT_Fmt(u"Feil ved henting av versjonsinformasjon fra server.\n\nNedlasting av (%s) "
                                  u"feilet!\nAvbryter oppdatering!",
                                  p.navn));
            return false;
        }
        if (k.stoppet())
            return false;
    }
    k.linje(u"Nedlasting ferdig, OK!");
    return true;
}

// Finds the updater's own package when both lists have it with different checksums. A package
// missing from the local list gives null. The result points into the offered list and is valid
// only as long as that list.
const PakkeInfo* FinnOppdateringsPakke(const PakkeListe& tilbudt, const PakkeListe& lokal)
{
    for (const PakkeInfo& s : tilbudt.pakker) {
        if (s.navn != u"Oppdatering")
            continue;
        for (const PakkeInfo& l : lokal.pakker)
            if (l.navn == s.navn && l.sjekksum != s.sjekksum)
                return &s;
    }
    return nullptr;
}

bool OppdaterOppdaterer(const cVersjonKjoring& k, const PakkeInfo& pakke, const fs::path& backup,
                        std::u16string& feil)
{
    // This runs on the worker thread, where an escaping exception would end the program; it
    // becomes an error text instead.
    try {
        // No progress lines of the module: the backup folder it would say it
        // makes is the update's that follows.
        cOppdatering o(k.stier.programkatalog, k.stier.oppdateringsmappe, backup, nullptr);
        std::string grunn;
        if (o.OppdaterOppdaterer(pakke, grunn))
            return true;
        feil = plat::fromUtf8(grunn);
        return false;
    } catch (const std::exception& e) {
        feil = plat::fromUtf8(e.what());
        return false;
    }
}

dlgHjelpVersjonStart::dlgHjelpVersjonStart(cOppsett* oppsett, cVersjonStier stier, QWidget* forelder,
                                           Starter starter)
    : cKovlaDialog(forelder), oppsett_(oppsett), stier_(std::move(stier)), starter_(std::move(starter)),
      liste_(new QListWidget(this)), bar_(new QProgressBar(this)),
      start_(new QPushButton(QStringLiteral("Start oppdatering"), this)),
      lagre_(new QPushButton(QStringLiteral("Lagre"), this)), maaneder_(new QComboBox(this)),
      din_(new QLineEdit(this)), ny_(new QLineEdit(this))
{
    // A caller may hand in its own starter; by default the updater is run as a program, and a
    // nonzero answer counts as started.
    if (!starter_)
        starter_ = [](const std::vector<std::u16string>& argv) { return UT_KjorProgram(argv, 0, 1) != 0; };
    din_->setReadOnly(true);
    ny_->setReadOnly(true);
    maaneder_->setEditable(true);
    maaneder_->setCurrentText(TilQStringVs(oppsett_ ? oppsett_->Lagringstid : u"3"));
    start_->setDefault(true);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bindCommand(start_, kVsStart);
    bindCommand(lagre_, kVsLagre);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    setItemId(liste_, 14020);
    setItemId(bar_, 14341);
    setItemId(maaneder_, 14337);
    setItemId(din_, 14313);
    setItemId(ny_, 13882);

    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Din versjon:"), this), 0, 0);
    g->addWidget(din_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ny versjon:"), this), 1, 0);
    g->addWidget(ny_, 1, 1);
    lay->addLayout(g);
    lay->addWidget(new QLabel(QStringLiteral("Fremdriftsmeldinger:"), this));
    lay->addWidget(liste_, 1);
    lay->addWidget(bar_);
    auto* b = new QHBoxLayout;
    b->addWidget(new QLabel(QStringLiteral("Lagringstid for backup"), this));
    b->addWidget(new QLabel(QStringLiteral("Antall måneder:"), this));
    b->addWidget(maaneder_);
    b->addStretch();
    lay->addLayout(b);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(start_);
    k->addWidget(lagre_);
    k->addWidget(avbryt);
    lay->addLayout(k);
    resize(520, 440);
}

// The thread must be joined before its member is destroyed, as destroying a joinable std::thread
// terminates the program.
dlgHjelpVersjonStart::~dlgHjelpVersjonStart()
{
    stoppTraad();
}

// The flag is set before the join so that a running download can end early. Calling this again
// does no harm, since a joined thread is no longer joinable.
void dlgHjelpVersjonStart::stoppTraad()
{
    stopp_ = 1;
    if (traad_.joinable())
        traad_.join();
}

void dlgHjelpVersjonStart::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    bar_->hide();
    for (const char* m : {"1", "3", "6", "12"})
        maaneder_->addItem(QString::fromLatin1(m));
    // Adding entries to an empty combo box selects the first one, so the stored storage time is
    // set again after filling.
    maaneder_->setCurrentText(TilQStringVs(oppsett_ ? oppsett_->Lagringstid : u"3"));
    setWindowTitle(TilQStringVs(UT_Fmt(u"%s versjonskontroll", kVsUtgave)));
    PakkeListe lokal, tilbudt;
    if (!lokal.Les(stier_.oppdateringsmappe / "pakkeListeLokal.json") ||
        !tilbudt.Les(stier_.oppdateringsmappe / "pakkeListeServer.json")) {
        // Without both lists there is nothing to compare or download, so the start button is
        // switched off and the dialog can only be closed or used to save the storage time.
        start_->setEnabled(false);
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra",
                      u"Feil ved lesing av midlertidig oppdateringsinformasjon.\nAvbryter oppdatering!",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    // At most 19 characters are shown; a shorter time stamp appears whole.
    din_->setText(TilQStringVs(lokal.timestamp.substr(0, 19)));
    ny_->setText(TilQStringVs(tilbudt.timestamp.substr(0, 19)));
    if (lokal.ErLik(tilbudt)) {
        start_->setEnabled(false);
        leggTil(u"");
        leggTil(u"Ingen deler av programmet trenger oppdatering!");
        return;
    }
    for (const std::u16string& l :
         {UT_Fmt(u"Ny versjon av %s er tilgjengelig.", kVsUtgave), std::u16string(),
          std::u16string(u"Trykk [Start oppdatering] for å starte oppdateringen..."), std::u16string(),
          std::u16string(u"OBS!"), UT_Fmt(u"Under oppdateringen avsluttes %s,", kVsUtgave),
          std::u16string(u"og startes på nytt når oppdateringen er ferdig.")})
        leggTil(l);
}

void dlgHjelpVersjonStart::leggTil(const std::u16string& linje)
{
    liste_->addItem(TilQStringVs(linje));
    liste_->scrollToBottom();
}

void dlgHjelpVersjonStart::onCommand(int id, int varsel)
{
    if (id == kVsLagre && varsel == 0) {
        if (oppsett_)
            oppsett_->Lagringstid = maaneder_->currentText().trimmed().toStdU16String();
        // Calls the base class directly: this class's own onOk would start the updater, while
        // saving should only store the months and close.
        cKovlaDialog::onOk();
        return;
    }
    if (id == kVsStart && varsel == 0) {
        startOppdatering();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgHjelpVersjonStart::startOppdatering()
{
    // A started thread stays joinable until it is joined, even after its work is done, so a second
    // start is refused.
    if (traad_.joinable())
        return;
    if (oppsett_)
        oppsett_->Lagringstid = maaneder_->currentText().trimmed().toStdU16String();
    bar_->show();
    start_->setEnabled(false);
    lagre_->setEnabled(false);
    // Both flags are set before the thread exists, because the worker reads stopp_ and may itself
    // clear kjorer_.
    kjorer_ = true;
    stopp_ = 0;
    liste_->clear();
    try {
        traad_ = std::thread([this] { traad(); });
    } catch (const std::system_error& e) {
        // No worker came to life, so the dialog may be closed at once, without the interrupting
        // first cancel.
        kjorer_ = false;
        HL_ModulMelding(u"KOVLA", 21, u"(VersjonKontroll)", plat::fromUtf8(e.what()));
    }
}

// The worker's whole course: read the lists, download, name the backup folder, renew the updater
// if needed, and post the finish. The posted lambdas test the guarded pointer on the UI thread, so
// a line or progress value that arrives after the dialog is gone is dropped.
void dlgHjelpVersjonStart::traad()
{
    QPointer<dlgHjelpVersjonStart> selv = this;
    cVersjonKjoring k;
    k.stier = stier_;
    k.stopp = &stopp_;
    k.linje = [selv](const std::u16string& l) {
        plat::qt::postToUiThread([selv, l] {
            if (selv)
                selv->leggTil(l);
        });
    };
    k.fremdrift = [selv](double v) {
        plat::qt::postToUiThread([selv, v] {
            if (selv)
                selv->bar_->setValue(static_cast<int>(v));
        });
    };
    PakkeListe lokal, tilbudt;
    if (!lokal.Les(stier_.oppdateringsmappe / "pakkeListeLokal.json") ||
        !tilbudt.Les(stier_.oppdateringsmappe / "pakkeListeServer.json")) {
        vsFeilboks(u"Feil ved lesing av midlertidig fil for versjonsinformasjon.\nAvbryter oppdatering!");
        return;
    }
    if (!LastNedPakker(k, tilbudt)) {
        // This clears the two list files along with whatever has been downloaded.
        vsTomMappe(stier_.oppdateringsmappe);
        k.linje(u"Nedlasting feilet!");
        return;
    }
    if (k.stoppet())
        return;
    std::u16string backup;
    // The name is made once and used both for renewing the updater and in the command line, so
    // both work with the same backup folder.
    const bool harBackup = LagBackupKatalognavn(UT_FraPath(stier_.programkatalog) + u"/", backup);
    if (!harBackup) {
        k.linje(u"");
        k.linje(u"Feil ved HentStiBackupKatalog");
        k.linje(u"Avbryter oppdateringen!");
        // Cleared so that the next cancel closes the dialog instead of trying to interrupt a
        // download.
        kjorer_ = false;
    }
    // The backup name is stored on the UI thread, right before onOk uses it there.
    const auto ferdig = [selv, backup] {
        plat::qt::postToUiThread([selv, backup] {
            if (!selv)
                return;
            selv->backup_ = backup;
            selv->onOk();
        });
    };
    // Null means the updater itself is unchanged, and the finish can be posted at once. The
    // pointer refers to this function's own list.
    const PakkeInfo* egen = FinnOppdateringsPakke(tilbudt, lokal);
    if (!egen) {
        if (harBackup)
            ferdig();
        return;
    }
    k.linje(u"");
    k.linje(u"Oppdaterer program for versjonsoppdatering");
    std::u16string feil;
    // The new updater must be in place before it is started. If that fails, the finish is not
    // posted and the dialog stays open with the reason in its list.
    if (harBackup && OppdaterOppdaterer(k, *egen, UT_TilPath(backup), feil)) {
        k.linje(u"Program for versjonsoppdatering er ferdig oppdatert - OK");
        ferdig();
        return;
    }
    k.linje(u"");
    k.linje(u"Oppdatering av program for versjonsoppdatering feilet!");
    if (!feil.empty())
        k.linje(u"(" + feil + u")");
    k.linje(u"Avbryter oppdateringen!");
    kjorer_ = false;
}

// Starts the updater and, only if that succeeded, posts the message to the main window. The dialog
// closes in either case.
void dlgHjelpVersjonStart::onOk()
{
    // The worker normally supplies the name; when it is still empty, one is made here.
    if (backup_.empty())
        LagBackupKatalognavn(UT_FraPath(stier_.programkatalog) + u"/", backup_);
    if (starter_(OppdatererKommando(stier_, backup_)))
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 12, 0, 0);
    else
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", u"Programmet for Versjonsoppdatering kunne ikke startes",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
    // Joining on the UI thread cannot deadlock, because the worker posts its messages and never
    // waits for them to be handled.
    stoppTraad();
    cKovlaDialog::onOk();
}

// While work is running, the first cancel only asks it to stop and keeps the dialog open for the
// remaining messages. As the running flag is then cleared, the next cancel joins the thread and
// closes.
void dlgHjelpVersjonStart::onCancel()
{
    if (!kjorer_) {
        stoppTraad();
        cKovlaDialog::onCancel();
        return;
    }
    stopp_ = 1;
    leggTil(u"Avbryter nedlasting!");
    kjorer_ = false;
}

// Closing the window during work is treated as a cancel: the event is ignored, so the dialog
// survives until a later close.
void dlgHjelpVersjonStart::closeEvent(QCloseEvent* e)
{
    if (kjorer_) {
        e->ignore();
        onCancel();
        return;
    }
    cKovlaDialog::closeEvent(e);
}

// Starts nothing itself: the Start button merely returns Ok, and the caller acts on that answer.
dlgHjelpHentTilbakeVersjon::dlgHjelpHentTilbakeVersjon(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Hent tilbake tidligere versjon"));
    auto* lay = new QVBoxLayout(this);
    for (const char* l : {"Tilbakehenting av tidligere versjon vil medføre at",
                          "Kovla/ZOZO-Skimra stenges ned mens valg og", "tilbakekopiering pågår...", "",
                          "Du vil få opp valg om hvilken sikkerhetskopi under",
                          "katalog \"<Programkatalog>\\Oppdatering\" du vil hente..."})
        lay->addWidget(new QLabel(QString::fromUtf8(l), this));
    auto* start = new QPushButton(QStringLiteral("Start"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    start->setDefault(true);
    bindCommand(start, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(start);
    k->addWidget(avbryt);
    lay->addLayout(k);
}
