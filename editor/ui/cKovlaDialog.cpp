/*
 * Gives the program's dialogs their shared behaviour: a table of controls, checks of typed file
 * and folder fields, tips, and the recording and playing of macro values. The first showing, or
 * KjorUtenVisning, runs OnInitDialog, which starts the hover timer and puts the dialog on a stack
 * guarded by a mutex. onOk, onCancel and AvsluttMakro settle the recorded lines before they call
 * endDialog. Hiding or destroying the dialog takes it off the stack, and the key filter is removed
 * with the last one. Controls must be registered before they are looked up, since an unknown id
 * gives 0 or an empty text.
 */
#include "cKovlaDialog.h"

#include <QtGui/QCursor>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "AppVerktoy.h"
#include "DialogMakro.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaFont.h"
#include "cRegister.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "UiThread.h"
#include "Utf.h"

namespace {

constexpr char16_t kDialogTittel[] = u"ZOZO-Skimra";

// Guards both the dialog stack and the work folder. The mutex is not recursive, so code that holds
// it must not call a function that takes it again.
std::mutex& dialogStabelLaas()
{
    static std::mutex m;
    return m;
}

std::vector<cKovlaDialog*>& dialogStabel()
{
    static std::vector<cKovlaDialog*> s;
    return s;
}

// Empty means that no folder was set; UtvidSti then asks HentArbeidskatalog.
std::u16string& dialogArbeidskatalog()
{
    static std::u16string k;
    return k;
}

// F3 confirms the top dialog, F4 presses the command of its focused
// control. The key goes on to the focused window as well.
class DialogTastFilter : public QObject {
public:
    bool eventFilter(QObject* mottaker, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(mottaker, e);
        auto* k = static_cast<QKeyEvent*>(e);
        // A held key repeats its press; dropping the repeats makes it count once.
        if (k->isAutoRepeat() || (k->key() != Qt::Key_F3 && k->key() != Qt::Key_F4))
            return false;
        // Only the focused window's copy of the event counts, not its
        // propagation to the parents.
        if (mottaker != QApplication::focusWidget() && mottaker != QApplication::activeWindow())
            return false;
        cKovlaDialog* topp = cKovlaDialog::ToppDialog();
        if (!topp)
            return false;
        if (k->key() == Qt::Key_F3) {
            plat::qt::sendMessage(topp->id(), plat::qt::msg::Command, plat::qt::dialog::Ok, 0);
            return false;
        }
        QWidget* fokus = QApplication::focusWidget();
        int id = 0;
        // Climbs from the focused widget to the nearest one with an item id, so focus in the edit
        // inside a combo box still finds the combo box. The dialog itself ends the climb.
        for (QWidget* w = fokus; w && w != topp && id == 0; w = w->parentWidget())
            id = topp->itemId(w);
        if (id == 0)
            return false;
        const int kommando = topp->HentKontrollKommando(id);
        if (kommando != 0)
            plat::qt::sendMessage(topp->id(), plat::qt::msg::Command, static_cast<uint16_t>(kommando), 0);
        return false;
    }
};

DialogTastFilter*& dialogTastFilter()
{
    static DialogTastFilter* f = nullptr;
    return f;
}

std::u16string dialogFeilTekst(int feil)
{
    char buf[128] = {};
    // This form of strerror_r returns the text, which need not lie in buf, so the returned pointer
    // is used and buf only when it is null.
    const char* t = strerror_r(feil, buf, sizeof buf);
    return plat::fromUtf8(t ? t : buf);
}

void dialogMelding(std::u16string_view tekst, plat::NotifyKind type = plat::NotifyKind::Info)
{
    plat::notify({type, kDialogTittel, tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// A macro run without dialogs gets yes at once. In the field checks that means a missing file or
// folder is made and an existing output file is accepted for overwriting, with nobody asked.
bool dialogSporJa(std::u16string_view tekst)
{
    // No questions while a macro runs without showing its dialogs.
    if (MakroKjorer() && !MakroMedDialoger())
        return true;
    return plat::notify({plat::NotifyKind::Question, kDialogTittel, tekst, plat::NotifyButtons::YesNo,
                         plat::NotifyAnswer::No}) == plat::NotifyAnswer::Yes;
}

std::u16string dialogFilnavnUtenEndelse(std::u16string_view sti)
{
    // Only the last extension goes: "/data/kart.v2.sos" gives "kart.v2".
    return UT_FraPath(UT_TilPath(sti).stem());
}

} // namespace

void cTipsKontroll::Odelegg()
{
    opprettet_ = false;
    verktoy_.clear();
}

// A control has one text. Adding it again replaces the text, so TekstFor never has two to choose
// between.
void cTipsKontroll::LeggTilVerktoy(QWidget* kontroll, std::u16string tekst)
{
    if (!kontroll)
        return;
    for (auto& [w, t] : verktoy_)
        if (w == kontroll) {
            t = std::move(tekst);
            return;
        }
    verktoy_.emplace_back(kontroll, std::move(tekst));
}

void cTipsKontroll::FjernVerktoy(QWidget* kontroll)
{
    // An entry whose widget is gone tests null and is swept out on the same occasion.
    std::erase_if(verktoy_, [kontroll](const auto& v) { return v.first == kontroll || v.first.isNull(); });
}

// Takes the nearest tip on the way up: a child without one gets its container's, and the dialog's
// own text comes last. Parents beyond the dialog are not asked.
std::u16string cTipsKontroll::TekstFor(const QWidget* kontroll, const QWidget* dialog) const
{
    for (const QWidget* w = kontroll; w; w = w->parentWidget()) {
        for (const auto& [v, t] : verktoy_)
            if (v == w)
                return t;
        if (w == dialog)
            break;
    }
    return {};
}

cKovlaDialog::cKovlaDialog(QWidget* forelder, bool tellt) : plat::qt::Dialog(forelder), tellt_(tellt)
{
    // The length onCancel cuts the nested lines back to. With 3 lines here and 5 when the dialog
    // is cancelled, the last 2 go.
    nestetVedStart_ = HentMakroLinjerNestet().size();
    if (!tellt_)
        return;
    // Counted before the number is read, so the dialog includes itself: the second open dialog
    // records ".." followed by the name of the field that was active.
    EndreAntallDialoger(1);
    const int32_t antall = AntallDialoger();
    if (MakroInnspillingPaa() && antall > 1)
        LeggTilMakroLinjeNestet(std::u16string(static_cast<size_t>(antall), u'.') + HentAktivtFeltnavn());
}

// A page is not counted and records no opening line. side_ also keeps it off the stack and stops
// initEnGang from starting playback for it.
cKovlaDialog::cKovlaDialog(QWidget* forelder, Side) : plat::qt::Dialog(forelder), tellt_(false), side_(true) {}

cKovlaDialog::~cKovlaDialog()
{
    // Needed besides the call in hideEvent: a dialog destroyed without being hidden would leave a
    // dangling pointer on the stack.
    avStabel();
    if (tellt_)
        EndreAntallDialoger(-1);
}

void cKovlaDialog::LeggTilDialogKontroll(int id, std::u16string navn)
{
    LeggTilDialogKontrollParam(id, std::move(navn), 0, 0);
}

void cKovlaDialog::LeggTilDialogKontrollType(int id, std::u16string navn, uint16_t type)
{
    LeggTilDialogKontrollParam(id, std::move(navn), type, 0);
}

// Appends without looking for the id. The lookups stop at the first match, so a second entry with
// the same id is never found by it.
void cKovlaDialog::LeggTilDialogKontrollParam(int id, std::u16string navn, uint16_t type, int kommando)
{
    kontroller_.push_back({id, std::move(navn), type, kommando});
}

void cKovlaDialog::Registrer(QWidget* kontroll, int id, std::u16string navn, uint16_t type, int kommando)
{
    setItemId(kontroll, id);
    LeggTilDialogKontrollParam(id, std::move(navn), type, kommando);
}

void cKovlaDialog::KopierDialogKontroller(std::vector<DialogKontroll>& maal) const
{
    maal.insert(maal.end(), kontroller_.begin(), kontroller_.end());
}

uint16_t cKovlaDialog::HentKontrollType(int id) const
{
    for (const auto& k : kontroller_)
        if (k.Id == id)
            return k.Type;
    return 0;
}

int cKovlaDialog::HentKontrollKommando(int id) const
{
    for (const auto& k : kontroller_)
        if (k.Id == id)
            return k.Kommando;
    return 0;
}

// 0 is the answer for an unknown name, so no control can use it as its id; the key filter and the
// hover text read 0 as "no item" as well.
int cKovlaDialog::HentKontrollId(std::u16string_view navn) const
{
    for (const auto& k : kontroller_)
        if (UT_SammenlignI(k.Navn, navn) == 0)
            return k.Id;
    return 0;
}

std::u16string cKovlaDialog::HentKontrollNavn(int id) const
{
    for (const auto& k : kontroller_)
        if (k.Id == id)
            return k.Navn;
    return {};
}

void cKovlaDialog::AktiverKontroller(const int* ider, size_t antall)
{
    for (size_t i = 0; i < antall; ++i)
        enableItem(ider[i], true);
}

void cKovlaDialog::DeaktiverKontroller(const int* ider, size_t antall)
{
    for (size_t i = 0; i < antall; ++i)
        enableItem(ider[i], false);
}

namespace {
// A file by its name without folder and extension, after its layer's name
// and "\\" when there is one.
QString filTekst(std::u16string_view lagnavn, const std::u16string& fil)
{
    const std::u16string navn = dialogFilnavnUtenEndelse(fil);
    return QString::fromStdU16String(lagnavn.empty() ? navn : std::u16string(lagnavn) + u"\\" + navn);
}

void fyllListe(QListWidget* liste, std::u16string_view lagnavn, const std::vector<std::u16string>& filer, bool tomForst)
{
    if (tomForst)
        liste->clear();
    // The item shows the short text and keeps the whole path in Qt::UserRole. Callers must take
    // the file from there, since files in different folders can show the same text.
    for (const auto& f : filer)
        (new QListWidgetItem(filTekst(lagnavn, f), liste))->setData(Qt::UserRole, QString::fromStdU16String(f));
}

void fyllCombo(QComboBox* combo, std::u16string_view lagnavn, const std::vector<std::u16string>& filer, bool tomForst)
{
    if (tomForst)
        combo->clear();
    for (const auto& f : filer)
        combo->addItem(filTekst(lagnavn, f), QString::fromStdU16String(f));
}
} // namespace

void cKovlaDialog::FyllFilListe(QListWidget* liste, const std::vector<std::u16string>& filer, bool tomForst)
{
    if (liste)
        fyllListe(liste, {}, filer, tomForst);
}

void cKovlaDialog::FyllFilCombo(QComboBox* combo, const std::vector<std::u16string>& filer, bool tomForst)
{
    if (!combo)
        return;
    fyllCombo(combo, {}, filer, tomForst);
    // Selects the first file, also when older entries were kept; -1 when the combo is empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void cKovlaDialog::FyllLagFilListe(QListWidget* liste, std::u16string_view lagnavn,
                                   const std::vector<std::u16string>& filer, bool tomForst)
{
    if (!liste)
        return;
    fyllListe(liste, lagnavn, filer, tomForst);
    liste->setCurrentRow(-1);
}

void cKovlaDialog::FyllLagFilCombo(QComboBox* combo, std::u16string_view lagnavn,
                                   const std::vector<std::u16string>& filer, bool tomForst)
{
    if (!combo)
        return;
    fyllCombo(combo, lagnavn, filer, tomForst);
    // QComboBox selects the first item by itself when an empty one is filled. This undoes it, so
    // that no file of the layer is chosen in advance.
    combo->setCurrentIndex(-1);
}

void cKovlaDialog::SettArbeidskatalog(std::u16string katalog)
{
    std::lock_guard lock(dialogStabelLaas());
    dialogArbeidskatalog() = std::move(katalog);
}

// Replaces the first name in parentheses with the environment variable of that name in capitals,
// then makes the path absolute. With KART set to /data/kart, "(kart)/by.sos" becomes
// "/data/kart/by.sos". A name that is not set stays in the path with its parentheses. False, with
// sti untouched, when the path is empty or the current folder is needed and cannot be read.
bool cKovlaDialog::UtvidSti(std::u16string& sti)
{
    std::u16string ny = sti;
    const size_t a = ny.find(u'(');
    const size_t b = a == std::u16string::npos ? a : ny.find(u')', a);
    if (b != std::u16string::npos) {
        const std::string navn = plat::toUtf8(UT_StoreBokstaverStreng(ny.substr(a + 1, b - a - 1)));
        if (const char* verdi = std::getenv(navn.c_str())) {
            std::u16string v = plat::fromUtf8(verdi);
            while (!v.empty() && (v.back() == u' ' || v.back() == u'\t'))
                v.pop_back();
            ny = ny.substr(0, a) + v + ny.substr(b + 1);
        }
    }
    if (ny.empty())
        return false;
    std::filesystem::path p = UT_TilPath(ny);
    if (p.is_relative()) {
        std::u16string katalog;
        {
            // Held only for the copy, so HentArbeidskatalog below runs without the lock.
            std::lock_guard lock(dialogStabelLaas());
            katalog = dialogArbeidskatalog();
        }
        // Against the work folder; the process's current folder is never
        // changed for it.
        std::error_code ec;
        if (katalog.empty())
            katalog = HentArbeidskatalog();
        const std::filesystem::path grunn =
            katalog.empty() ? std::filesystem::current_path(ec) : UT_TilPath(katalog);
        if (ec)
            return false;
        p = grunn / p;
    }
    // Works on the text alone and follows no links: "/a/b/../c" becomes "/a/c" whatever b is.
    sti = UT_FraPath(p.lexically_normal());
    return true;
}

bool cKovlaDialog::Tallfeil(QWidget* felt, bool heltall)
{
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", heltall ? u"Skriv inn et heltall." : u"Skriv inn et tall.",
                  plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
    if (felt)
        felt->setFocus();
    // The constant false lets a caller report the error and refuse the field in one return
    // statement.
    return false;
}

// The flags are tried in a fixed order: file must exist, output file, readable file. The first one
// set decides and the later ones are not looked at. A filled sti comes back expanded, with the
// extension added and the letter case corrected where that applies, even when the answer is false.
bool cKovlaDialog::SjekkFelt(int id, std::u16string& sti, std::u16string_view endelse, bool delt)
{
    const uint16_t type = HentKontrollType(id) & 0xFF;
    if (sti.empty()) {
        if (type & kKontrollKanVaereTom)
            return true;
        dialogMelding(u"Feltet \"" + HentKontrollNavn(id) + u"\" må fylles ut før dialogen kan avsluttes");
        return false;
    }
    UtvidSti(sti);
    // Only the last part of the path counts: with endelse "sos", "/kart.d/by" becomes
    // "/kart.d/by.sos". endelse is given without its point.
    if (!UT_TilPath(sti).has_extension() && !endelse.empty())
        sti += u"." + std::u16string(endelse);
    // A file to be read is the one there, in whatever letter case it was
    // typed; never a new one beside it.
    if (type & (kKontrollFilMaaFinnes | kKontrollFilLesbar))
        sti = UT_FinnUansettStorrelse(sti);
    // Made after the last change to sti, so that the file opened is the one the messages name.
    const std::string fil = plat::toUtf8(sti);
    if (type & kKontrollFilMaaFinnes) {
        // Opening the file also finds one that is there but cannot be read, which a test for the
        // name alone would miss.
        const int fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        // Only a missing file leads to the offer of a new one. Any other error, such as denied
        // access, is shown and refuses the field.
        if (errno != ENOENT) {
            dialogMelding(sti + u": " + dialogFeilTekst(errno), plat::NotifyKind::Error);
            return false;
        }
        if (!dialogSporJa(u"Filen \"" + sti + u"\" finnes ikke. Vil du lage den?"))
            return false;
        // Without O_TRUNC, a file that someone else made while the question stood open keeps its
        // contents.
        const int ny = ::open(fil.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (ny < 0) {
            dialogMelding(sti + u": " + dialogFeilTekst(errno), plat::NotifyKind::Error);
            return false;
        }
        ::close(ny);
        return true;
    }
    if (type & kKontrollUtfil) {
        std::error_code ec;
        // Only asks: the writer replaces the file when it has its new
        // contents, so a failed run does not lose the old one.
        if (std::filesystem::exists(UT_TilPath(sti), ec))
            return dialogSporJa(u"Filen \"" + sti + u"\" finnes fra før. Vil du overskrive den?");
        return true;
    }
    if (type & kKontrollFilLesbar) {
        const int fd = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            dialogMelding(sti + u": " + dialogFeilTekst(errno), plat::NotifyKind::Error);
            return false;
        }
        // Others must not be writing it: a shared lock that someone's
        // exclusive lock refuses.
        const bool laast = delt && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        // Only a lock refused because another holds one counts, and only when delt is set. Closing
        // the file has already given up the test lock, so nothing stays locked after the check.
        if (laast) {
            dialogMelding(u"A sharing violation occured while accessing: " + sti);
            return false;
        }
        return true;
    }
    // A field with none of the three file flags is accepted once its path is expanded.
    return true;
}

bool cKovlaDialog::SjekkKatalogFelt(int id, std::u16string& sti)
{
    const uint16_t type = HentKontrollType(id) & 0xFF;
    if (sti.empty()) {
        // The opposite default from SjekkFelt: an empty folder field passes unless its type
        // demands a folder, while an empty file field needs a flag to pass.
        if (type & kKontrollKatalogPaakrevd) {
            dialogMelding(u"Feltet \"" + HentKontrollNavn(id) + u"\" må fylles ut før dialogen kan avsluttes");
            return false;
        }
        return true;
    }
    UtvidSti(sti);
    const std::string k = plat::toUtf8(sti);
    struct stat st {};
    // A file there is no folder: nothing could be kept in it.
    const int feil = ::stat(k.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (feil == 0)
        return true;
    if (feil != ENOENT) {
        plat::notify({plat::NotifyKind::Warning, u"Melding fra filsystemet:", sti + u":\r\n" + dialogFeilTekst(feil),
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    if (!dialogSporJa(u"Katalogen \"" + sti + u"\" finnes ikke, vil du lage ny ?"))
        return false;
    // Makes one level only: for "/a/b/c" with "/a/b" missing it fails, and the field is refused.
    if (::mkdir(k.c_str(), 0777) != 0) {
        dialogMelding(u"Klarte ikke å lage katalogen \"" + sti + u"\"");
        return false;
    }
    return true;
}

// The copy can be walked without the lock, but its pointers own nothing: a dialog closed in the
// meantime may be gone.
std::vector<cKovlaDialog*> cKovlaDialog::Dialogstabel()
{
    std::lock_guard lock(dialogStabelLaas());
    return dialogStabel();
}

cKovlaDialog* cKovlaDialog::ToppDialog()
{
    std::lock_guard lock(dialogStabelLaas());
    return dialogStabel().empty() ? nullptr : dialogStabel().back();
}

// The last dialog pushed is the top one, which F3 and F4 act on. paaStabel_ keeps a dialog from
// standing there twice.
void cKovlaDialog::paaStabel()
{
    if (side_ || paaStabel_)
        return;
    paaStabel_ = true;
    std::lock_guard lock(dialogStabelLaas());
    dialogStabel().push_back(this);
    if (!dialogTastFilter() && qApp) {
        dialogTastFilter() = new DialogTastFilter;
        qApp->installEventFilter(dialogTastFilter());
    }
}

// Hiding, KjorUtenVisning and the destructor all come here, and only the first call has an effect.
// The timer must stop too, or the dialog would go on writing hover texts to the status line.
void cKovlaDialog::avStabel()
{
    if (!paaStabel_)
        return;
    paaStabel_ = false;
    killTimer(1);
    svevet_ = nullptr;
    std::lock_guard lock(dialogStabelLaas());
    auto& s = dialogStabel();
    // Removed by value and not from the end, since dialogs need not close in the order they were
    // opened.
    std::erase(s, this);
    if (s.empty() && dialogTastFilter()) {
        if (qApp)
            qApp->removeEventFilter(dialogTastFilter());
        delete dialogTastFilter();
        dialogTastFilter() = nullptr;
    }
}

void cKovlaDialog::OnInitDialog()
{
    // Five ticks a second, or twenty while recording, because a dialog opened next records the
    // name of the control last hovered over and that name must be fresh.
    setTimer(1, MakroInnspillingPaa() ? 50 : 200);
    svevet_ = nullptr;
    sveveTikk_ = 0;
    paaStabel();
}

void cKovlaDialog::initEnGang()
{
    if (initiert_)
        return;
    // Set before OnInitDialog, so that a show event arriving during the start does not run it a
    // second time.
    initiert_ = true;
    OnInitDialog();
    // Every dialog plays a running macro's values last in its start; one
    // that does not say so itself still does, so that no macro waits for
    // a user at it.
    if (!spilt_ && !side_)
        SpillAvKontroller();
}

void cKovlaDialog::showEvent(QShowEvent* e)
{
    initEnGang();
    plat::qt::Dialog::showEvent(e);
}

// Start and OK without a window. No hide event comes for a dialog that was never shown, so it is
// taken off the stack here.
int cKovlaDialog::KjorUtenVisning()
{
    initEnGang();
    onOk();
    avStabel();
    return result();
}

void cKovlaDialog::hideEvent(QHideEvent* e)
{
    // The window is gone for the user: off the stack.
    avStabel();
    plat::qt::Dialog::hideEvent(e);
}

void cKovlaDialog::onOk()
{
    // The controls' values are recorded before the dialog ends. Nothing here can refuse, so a
    // derived dialog must check its fields before it calls this.
    if (MakroInnspillingPaa())
        KontrollverdierTilMakro(*this);
    endDialog(plat::qt::dialog::Ok);
}

void cKovlaDialog::onCancel()
{
    if (MakroInnspillingPaa()) {
        // Only the outermost counted dialog drops the command's line. From a nested one the
        // command is still in progress, and its line must stay.
        if (tellt_ && AntallDialoger() <= 1) {
            // The command that opened the dialog is not recorded either.
            if (const size_t n = AntallMakroLinjer(); n > 0)
                KuttMakroLinjer(n - 1);
        }
        // The lines of this dialog and the ones it opened, no one else's.
        auto nestet = HentMakroLinjerNestet();
        if (nestet.size() > nestetVedStart_) {
            nestet.resize(nestetVedStart_);
            SettMakroLinjerNestet(std::move(nestet));
        }
    }
    if (MakroKjorer()) {
        // The stop is set before the signal, so that whoever the signal wakes finds it set.
        SettMakroStopp(true);
        SignalerMakro();
    }
    endDialog(plat::qt::dialog::Cancel);
}

// Records the values as onOk does, but ends with kKommandoLukk as the result and sets
// avsluttetMedLukk_, so the two ways of closing can be told apart.
void cKovlaDialog::AvsluttMakro()
{
    if (MakroInnspillingPaa())
        KontrollverdierTilMakro(*this);
    avsluttetMedLukk_ = true;
    endDialog(kKommandoLukk);
}

void cKovlaDialog::onCommand(int id, int varsel)
{
    // Only notification code 0 closes the dialog; the same id with another code goes on to the
    // base class.
    if (id == kKommandoLukk && varsel == 0) {
        AvsluttMakro();
        return;
    }
    plat::qt::Dialog::onCommand(id, varsel);
}

void cKovlaDialog::Varsle(int id, int kode)
{
    onCommand(id, kode);
}

void cKovlaDialog::AvbrytAvspilling()
{
    avspillingAvbrutt_ = true;
    // With the parameters emptied as well, no values remain for a control played later.
    SettMakroParametere({});
}

// Does nothing when no macro runs or when the macro shows its dialogs. The message is given only
// while the highest level so far is below 3, but the playback is broken off either way.
void cKovlaDialog::AvbrytBatchAvspilling(int32_t melding, std::u16string_view etikett, std::u16string_view tekst)
{
    if (!MakroKjorer() || MakroMedDialoger())
        return;
    if (HL_HoyesteNivaa() < 3)
        HL_Melding(melding, etikett, tekst);
    AvbrytAvspilling();
}

void cKovlaDialog::SpillAvKontroller()
{
    // Set even when no macro runs: it tells initEnGang that the dialog has asked for playback
    // itself, so the values are not queued twice.
    spilt_ = true;
    if (!MakroKjorer())
        return;
    // Inside the dialog's own loop, so that closing it ends that loop.
    QMetaObject::invokeMethod(this, [this] { KontrollverdierFraMakro(*this); }, Qt::QueuedConnection);
}

bool cKovlaDialog::event(QEvent* e)
{
    // A control without a tip of its own passes the rest of the mouse on to
    // its dialog; the tooltip control, when the dialog made one, answers.
    if (e->type() == QEvent::ToolTip && tips_.Finnes()) {
        auto* h = static_cast<QHelpEvent*>(e);
        // childAt gives null over the bare dialog, which then stands in itself, so that its own
        // tip can show.
        QWidget* under = childAt(h->pos());
        const std::u16string t = tips_.TekstFor(under ? under : this, this);
        if (t.empty()) {
            // Takes away a tip still showing from the control just left. True is returned all the
            // same, so the base class does not handle the event again.
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(h->globalPos(), QString::fromStdU16String(t), under ? under : this);
        }
        return true;
    }
    return plat::qt::Dialog::event(e);
}

QDialogButtonBox* cKovlaDialog::LagOkAvbryt(bool okStandard, QPushButton** ok)
{
    auto* knapper = new QDialogButtonBox(this);
    auto* okKnapp = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* avbryt = knapper->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    if (okStandard)
        okKnapp->setDefault(true);
    // Nothing here connects the box's accepted and rejected signals; these bindings make the
    // buttons work, with OK tied to the same command that F3 sends.
    bindCommand(okKnapp, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    if (ok)
        *ok = okKnapp;
    return knapper;
}

std::u16string cKovlaDialog::VelgKatalog(QWidget* eier, std::u16string_view tittel, uint32_t flagg)
{
    QFileDialog d(eier, QString::fromUtf16(tittel.data(), static_cast<qsizetype>(tittel.size())),
                  QString::fromStdU16String(HentArbeidskatalog()));
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // Without the new style the folder browser offers no new folder.
    d.setOption(QFileDialog::ReadOnly, (flagg & 0x40) == 0);
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
        return {};
    const QList<QUrl> valgt = d.selectedUrls();
    // Only a folder in the local file system counts. Any other choice gives the message and then
    // an empty text, which is also the answer when the user cancels.
    const QString sti = valgt.isEmpty() || !valgt.front().isLocalFile() ? QString() : valgt.front().toLocalFile();
    if (sti.isEmpty()) {
        plat::notify({plat::NotifyKind::Error, kDialogTittel, u"Fant ikke katalogen", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        return {};
    }
    return sti.toStdU16String();
}

// Cancelling returns start as it came, with any bits above the low three bytes; in a chosen colour
// those bits are 0.
uint32_t VelgFarge(QWidget* forelder, uint32_t start)
{
    const QColor fra(static_cast<int>(start & 0xFF), static_cast<int>((start >> 8) & 0xFF),
                     static_cast<int>((start >> 16) & 0xFF));
    QColorDialog d(fra, forelder);
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
        return start;
    const QColor c = d.currentColor();
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// *font changes only on OK, and the return value is a copy of it in both cases. Without a font no
// chooser opens and a default one is returned.
cLogFont VelgFont(QWidget* forelder, cLogFont* font)
{
    if (!font)
        return {};
    // The same resolution is used both ways, so that a size the user leaves alone survives the
    // conversion to QFont and back.
    const double dpi = forelder ? forelder->logicalDpiY() : 96.0;
    QFont start = LogFontTilQFont(*font, dpi);
    // The chooser finds the style by its name and takes its first style
    // when the name is none of the family's ("Normal" where the family says
    // "Book"): name the family's own style of this weight and slant.
    const QString familie = QFontInfo(start).family();
    QString stil;
    // Where several styles share the weight and slant, the shortest name wins, such as "Bold"
    // before "Bold Condensed"; of equally long names the first one stays.
    for (const QString& s : QFontDatabase::styles(familie))
        if (QFontDatabase::italic(familie, s) == start.italic() && QFontDatabase::weight(familie, s) == start.weight() &&
            (stil.isEmpty() || s.size() < stil.size()))
            stil = s;
    if (!stil.isEmpty()) {
        start.setFamily(familie);
        start.setStyleName(stil);
    }
    QFontDialog d(start, forelder);
    d.setOption(QFontDialog::DontUseNativeDialog, true);
    d.setOption(QFontDialog::ScalableFonts, true);
    d.setOption(QFontDialog::NonScalableFonts, true);
    if (plat::qt::execDialog(d) == plat::qt::dialog::Ok) {
        // A font sized in pixels reports -1 points and skips the range limit below.
        QFont f = d.selectedFont();
        // The chooser lists every size; those outside the range become its
        // nearest end.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(std::clamp(f.pointSizeF(), double(kFontMinPunkt), double(kFontMaksPunkt)));
        *font = QFontTilLogFont(f, dpi);
    }
    return *font;
}

// The id is not looked at, so every timer that reaches this method refreshes the hover text and
// moves its count on.
void cKovlaDialog::onTimer(uint32_t)
{
    oppdaterSvevetekst();
}

void cKovlaDialog::oppdaterSvevetekst()
{
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    // isAncestorOf looks only within one window, so while the pointer is over a dialog opened from
    // this one, the status line is left to that dialog.
    if (!under || !isAncestorOf(under))
        return;
    // The dialog item the widget belongs to (the edit of a combo box, a
    // list's viewport); a widget of no item tells nothing.
    int id = 0;
    QWidget* kontroll = under;
    for (; kontroll && kontroll != this; kontroll = kontroll->parentWidget())
        if ((id = itemId(kontroll)) != 0)
            break;
    if (id == 0)
        return;
    // An item with an id but no entry in the table gives an empty name, which is recorded as it is
    // and shown as "---".
    const std::u16string navn = HentKontrollNavn(id);
    if (MakroInnspillingPaa())
        SettAktivtFeltnavn(navn);
    if (kontroll == svevet_) {
        // While the pointer stays on one control its name is written again every fourth tick: each
        // 0.8 seconds at 200 ms, each 0.2 at 50 ms. That brings it back if another message has
        // taken the status line.
        if (++sveveTikk_ >= 4) {
            sveveTikk_ = 0;
            // The name a macro gives the control, "---" for one no macro
            // can name; a label tells nothing.
            if (!qobject_cast<QLabel*>(kontroll)) {
                std::u16string t = u"\"" + (navn.empty() ? std::u16string(u"---") : navn) + u"\"";
                // A name of up to 77 characters fits whole with its two quotes; a longer one is
                // cut.
                if (t.size() > 79)
                    t.resize(79);
                HL_StatusNormal(t);
            }
        }
    } else {
        svevet_ = kontroll;
        HL_StatusNormal(u"");
    }
}
