/*
 * Edits the GML settings and, through a second dialog, follows a job that refreshes the local
 * schema cache. The settings dialog copies values from cOppsett into its controls on opening and
 * writes them back only in onOk, so cancelling leaves the settings as they were. The schema dialog
 * starts the job when it opens; the job's texts become rows, and its end closes the dialog. Both
 * are posted to the UI thread through a QPointer, because the dialog may be gone before the job
 * is.
 */
#include "dlgFilGmlOppsett.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "AppVerktoy.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTbVindu.h"
#include "CTirboTjenester.h"
#include "CTirbo.h"
#include "CXListCtrlRunTime.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "QtTekst.h"
#include "TbXerces.h"
#include "UiThread.h"
#include "cOppsett.h"

namespace {

constexpr int kGmlSettKoordsys = 14044;
constexpr int kGmlDimensjon = 14040;
constexpr int kGmlRekkefolge = 14041;
constexpr int kGmlEnhet = 14043;
constexpr int kGmlFjernPrefiks = 13842;
constexpr int kGmlTypenavn = 13843;
constexpr int kGmlKopifil = 13837;
constexpr int kGmlHeleid = 14016;
constexpr int kGmlDelt = 13850;
constexpr int kGmlLastPaaNytt = 13855;
constexpr int kGmlTilbakestill = 13845;
constexpr int kGmlAvbryt = 13979;

// The dialog reads and sets these lists by index and not by the attached data, so the order of the
// pairs must match the conversions in visVerdier and onOk. The texts are UTF-8 because of names
// such as "NØ".
QComboBox* gmlListe(QWidget* eier, std::initializer_list<std::pair<const char*, int>> valg)
{
    auto* c = new QComboBox(eier);
    for (const auto& [tekst, data] : valg)
        c->addItem(QString::fromUtf8(tekst), data);
    return c;
}

// An index other than 0 or 1 chooses the first item.
int gmlIndeks(int32_t verdi)
{
    return verdi == 0 || verdi == 1 ? verdi : 0;
}

// The schema handler's texts to the dialog while it is open.
class cSkjemaVindu final : public CTbVindu {
public:
    explicit cSkjemaVindu(dlgFilGmlOppsettSkjema* d) : dialog_(d) {}
    void SendMelding(int64_t wparam, std::u16string_view tekst) override
    {
        // Other kinds of message are dropped; only texts become rows.
        if (wparam != Tekst)
            return;
        // The text is copied because the view may no longer be valid when the UI thread gets to
        // it. The pointer is tested there, just before use, since the dialog can close while the
        // call is waiting.
        QPointer<dlgFilGmlOppsettSkjema> d = dialog_;
        plat::qt::postToUiThread([d, t = std::u16string(tekst)] {
            if (d)
                d->LeggTilRad(t);
        });
    }

private:
    QPointer<dlgFilGmlOppsettSkjema> dialog_;
};

} // namespace

// An empty starter is allowed and means that OnInitDialog starts the ordinary long job.
dlgFilGmlOppsettSkjema::dlgFilGmlOppsettSkjema(QWidget* forelder, SkjemaJobbStarter start)
    : cKovlaDialog(forelder), start_(std::move(start)), liste_(new CXListCtrlRunTime(this))
{
    setWindowTitle(QStringLiteral("Nedlasting av GML skjema"));
    auto* tekst = new QLabel(QStringLiteral("Nedlasting av GML skjema skjer automatisk første gang en GML-fil blir "
                                            "innlest, eller når skjemacache resettes i Fil | Oppsett | GML-oppsett"),
                             this);
    tekst->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    setItemId(liste_, 14052);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tekst);
    lay->addWidget(liste_, 1);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
    resize(540, 400);
}

dlgFilGmlOppsettSkjema::~dlgFilGmlOppsettSkjema() = default;

void dlgFilGmlOppsettSkjema::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The dialog ends itself through Ferdig, so the user is left with "Avbryt" only.
    if (QWidget* ok = item(plat::qt::dialog::Ok))
        ok->hide();
    liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste_->setShowGrid(true);
    liste_->SettKolonner({u"   Skjemafil", u"Status"});
    // Room for a vertical scroll bar is taken off first, so that its arrival does not cover the
    // columns. A remaining width of 480 gives columns of 320 and 120.
    const int w = liste_->viewport()->width() - liste_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    liste_->setColumnWidth(0, w / 3 * 2);
    liste_->setColumnWidth(1, w / 4);
    // The job gets a guarded pointer and not this. If the dialog is closed before the job starts,
    // the job receives null.
    QPointer<dlgFilGmlOppsettSkjema> selv = this;
    // A given starter replaces the long job altogether. It gets the dialog, so that it can add
    // rows and call Ferdig.
    if (start_) {
        start_(this);
        return;
    }
    StartLangJobb(u"Skjemacaching", LJ_VANLIG, VinduId{}, [selv] { OppdaterSkjemacacheJobb(selv.data()); }, 0);
}

// Each text adds a row with its bar at 50. A following text that begins with "Henter: " shows that
// the previous item is finished and moves that row's bar to 100; other texts leave it alone.
// rader_ is both the next row to insert and, less one, the previous row, so it is raised last.
void dlgFilGmlOppsettSkjema::LeggTilRad(const std::u16string& tekst)
{
    if (tekst.rfind(u"Henter: ", 0) == 0 && rader_ > 0)
        liste_->UpdateProgress(rader_ - 1, 1, 100);
    const int rad = liste_->InsertItem(rader_, tekst, 0x000000u, 0xFFFFFFu);
    liste_->scrollToItem(liste_->item(rad, 0));
    liste_->SetItemToolTipText(rad, 0, tekst);
    liste_->SetItemData(rad, -1);
    liste_->CreateProgress(rad, 1, u"%v");
    liste_->UpdateProgress(rad, 1, 50);
    ++rader_;
}

// Gives -1 for a row without a progress bar, which also covers a row that does not exist.
int dlgFilGmlOppsettSkjema::Fremdrift(int rad) const
{
    const auto* bar = qobject_cast<QProgressBar*>(liste_->cellWidget(rad, 1));
    return bar ? bar->value() : -1;
}

void dlgFilGmlOppsettSkjema::Ferdig()
{
    endDialog(plat::qt::dialog::Ok);
}

void dlgFilGmlOppsettSkjema::onCancel()
{
    // Only a long job started by this dialog is stopped. Work begun by a given starter is not
    // touched here.
    if (!start_)
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, true);
    cKovlaDialog::onCancel();
}

// Works with a null dialog as well: the cache is still refreshed, while the texts and the closing
// call are dropped by the QPointer tests.
void OppdaterSkjemacacheJobb(dlgFilGmlOppsettSkjema* dialog)
{
    QPointer<dlgFilGmlOppsettSkjema> d = dialog;
    if (InitierXerces()) {
        // The handler is given raw pointers to base and vindu. Both are declared before it and so
        // are destroyed after it; keep that order.
        std::unique_ptr<CTirbo> base = LagNyBase();
        cSkjemaVindu vindu(dialog);
        CTbSkjemaHandler skjema([] { return LJ_ErAvbrutt() != 0; }, base.get(), &vindu);
        // The subfolder names are joined on directly, so the log folder is taken to end with a
        // separator.
        const std::u16string logg = HentLoggKatalogSti();
        skjema.SetSkjemaKatalog(logg + u"Skjema");
        skjema.SetKodelisteKatalog(logg + u"Kodeliste");
        CTbSkjemaCache(&skjema).CacheSkjema();
        HL_StatusNormal(u"Skjemacache er oppdatert, OK");
    }
    // Posted outside the test, so the dialog also closes when Xerces could not be started. An Ok
    // result thus says that the job has ended, not that the cache was refreshed.
    plat::qt::postToUiThread([d] {
        if (d)
            d->Ferdig();
    });
}

// The settings object is borrowed, not owned: it must not be null and must outlive the dialog. The
// starter is kept and handed to each schema dialog opened from here.
dlgFilGmlOppsett::dlgFilGmlOppsett(cOppsett* oppsett, QWidget* forelder, SkjemaJobbStarter skjema)
    : cKovlaDialog(forelder), oppsett_(oppsett), skjema_(std::move(skjema)),
      settKoordsys_(new QCheckBox(QStringLiteral("Sett koordinatsystem ved ukjent EPSG:"), this)),
      dimensjon_(gmlListe(this, {{"2", 2}, {"3", 3}})), rekkefolge_(gmlListe(this, {{"NØ", 0}, {"ØN", 1}})),
      enhet_(gmlListe(this, {{"Meter", 0}, {"Grader", 1}})),
      dimTekst_(new QLabel(QStringLiteral("Dimensjon:"), this)),
      rekkeTekst_(new QLabel(QStringLiteral("Rekkefølge øst/nord:"), this)),
      enhetTekst_(new QLabel(QStringLiteral("Enhet:"), this)),
      fjernPrefiks_(new QCheckBox(QStringLiteral("Fjern navneromprefiks fra elementer"), this)),
      typenavn_(new QCheckBox(QStringLiteral("Fjern elementer som er typenavn"), this)),
      kopifil_(new QCheckBox(QStringLiteral("Lagre til [filnavn]_cpy.gml"), this)),
      heleid_(new QRadioButton(QStringLiteral("Heleid"), this)), delt_(new QRadioButton(QStringLiteral("Delt"), this)),
      lagring_(new QGroupBox(QStringLiteral("Lagring av GML-fil"), this)), status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("GML-oppsett"));
    auto* lastPaaNytt = new QPushButton(QStringLiteral("Last på nytt"), this);
    auto* tilbakestill = new QPushButton(QStringLiteral("Tilbakestill"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    bindCommand(settKoordsys_, kGmlSettKoordsys);
    bindCommand(lastPaaNytt, kGmlLastPaaNytt);
    bindCommand(tilbakestill, kGmlTilbakestill);
    bindCommand(ok, plat::qt::dialog::Ok);
    // This button has its own id and not the standard cancel id, so onCommand must pass it on to
    // onCancel.
    bindCommand(avbryt, kGmlAvbryt);
    setItemId(status_, 13965);
    setItemId(dimTekst_, 14045);
    setItemId(rekkeTekst_, 14046);
    setItemId(enhetTekst_, 14047);
    setItemId(lagring_, 14025);

    auto* lay = new QVBoxLayout(this);
    auto* koord = new QGroupBox(QStringLiteral("Koordinatsystem"), this);
    auto* kg = new QGridLayout(koord);
    kg->addWidget(settKoordsys_, 0, 0, 1, 2);
    kg->addWidget(dimTekst_, 1, 0);
    kg->addWidget(dimensjon_, 1, 1);
    kg->addWidget(rekkeTekst_, 2, 0);
    kg->addWidget(rekkefolge_, 2, 1);
    kg->addWidget(enhetTekst_, 3, 0);
    kg->addWidget(enhet_, 3, 1);
    lay->addWidget(koord);
    auto* lesing = new QGroupBox(QStringLiteral("Lesing av GML-fil"), this);
    auto* ll = new QVBoxLayout(lesing);
    ll->addWidget(fjernPrefiks_);
    ll->addWidget(typenavn_);
    lay->addWidget(lesing);
    // Adding the widgets to this layout makes them children of lagring_, so hiding the group hides
    // them all.
    auto* lg = new QGridLayout(lagring_);
    lg->addWidget(kopifil_, 0, 0, 1, 3);
    auto* geoTekst = new QLabel(QStringLiteral("Geometri på flater"), lagring_);
    setItemId(geoTekst, 14026);
    lg->addWidget(geoTekst, 1, 0);
    lg->addWidget(heleid_, 1, 1);
    lg->addWidget(delt_, 1, 2);
    lay->addWidget(lagring_);
    auto* cache = new QGroupBox(QStringLiteral("Lokal cache av .xsd-skjema"), this);
    auto* cl = new QHBoxLayout(cache);
    status_->setMinimumWidth(200);
    cl->addWidget(status_, 1);
    cl->addWidget(lastPaaNytt);
    lay->addWidget(cache);
    auto* kl = new QHBoxLayout;
    kl->addWidget(tilbakestill);
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
}

void dlgFilGmlOppsett::visVerdier()
{
    const cOppsett& o = *oppsett_;
    settKoordsys_->setChecked(o.SettKoordsys != 0);
    // Any stored value but 3 is shown as 2.
    dimensjon_->setCurrentIndex(o.Dimensjon == 3 ? 1 : 0);
    rekkefolge_->setCurrentIndex(gmlIndeks(o.Rekkefolge));
    enhet_->setCurrentIndex(gmlIndeks(o.Enhet));
    // Shown as checked whatever is stored, in line with onOk, which stores 1 for both.
    fjernPrefiks_->setChecked(true);
    typenavn_->setChecked(true);
    kopifil_->setChecked(o.LagreTilKopifil != 0);
    (o.HeleidGeometri != 0 ? heleid_ : delt_)->setChecked(true);
}

// The greyed controls keep their values, and onOk stores them even when the box is unchecked.
void dlgFilGmlOppsett::aktiver()
{
    const bool paa = settKoordsys_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dimTekst_, rekkeTekst_, enhetTekst_, dimensjon_,
                                                       rekkefolge_, enhet_})
        w->setEnabled(paa);
}

// Changes the controls only. The defaults reach the settings through OK, and "Avbryt" drops them.
void dlgFilGmlOppsett::tilbakestill()
{
    fjernPrefiks_->setChecked(true);
    typenavn_->setChecked(true);
    heleid_->setChecked(true);
    kopifil_->setChecked(false);
    dimensjon_->setCurrentIndex(0);
    rekkefolge_->setCurrentIndex(0);
    enhet_->setCurrentIndex(0);
    settKoordsys_->setChecked(false);
    aktiver();
}

void dlgFilGmlOppsett::SettStatus(const std::u16string& tekst)
{
    status_->setText(TilQString(tekst));
    // Draws the text at once, so that it is seen even if the caller keeps the UI thread busy
    // afterwards.
    status_->repaint();
}

void dlgFilGmlOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    visVerdier();
    Registrer(settKoordsys_, kGmlSettKoordsys, u"SettKoordsys");
    Registrer(dimensjon_, kGmlDimensjon, u"Dimensjon");
    Registrer(rekkefolge_, kGmlRekkefolge, u"Rekkefolge");
    Registrer(enhet_, kGmlEnhet, u"Enhet");
    Registrer(fjernPrefiks_, kGmlFjernPrefiks, u"FjernNRPrefiks");
    Registrer(typenavn_, kGmlTypenavn, u"VisTypenavn");
    Registrer(kopifil_, kGmlKopifil, u"LagreTilKopifil");
    Registrer(heleid_, kGmlHeleid, u"HeleidGeometri");
    Registrer(delt_, kGmlDelt, u"DeltGeometri");
    // Saving options the program no longer offers: kept, not shown.
    lagring_->hide();
    fjernPrefiks_->setEnabled(false);
    typenavn_->setEnabled(false);
    aktiver();
    SpillAvKontroller();
}

void dlgFilGmlOppsett::onOk()
{
    cOppsett& o = *oppsett_;
    o.DoSchema = 1;
    o.FjernNRPrefiks = 1;
    o.VisTypenavn = 1;
    // The group with these controls is hidden, but visVerdier filled them in. Reading them back
    // carries the stored choices through, as 0 or 1, unless "Tilbakestill" has changed them.
    o.LagreTilKopifil = kopifil_->isChecked() ? 1 : 0;
    o.HeleidGeometri = heleid_->isChecked() ? 1 : 0;
    o.Dimensjon = dimensjon_->currentIndex() == 1 ? 3 : 2;
    // currentIndex is -1 when nothing is chosen, and that must not be stored; it becomes 0, the
    // first item.
    o.Rekkefolge = std::max(0, rekkefolge_->currentIndex());
    o.Enhet = std::max(0, enhet_->currentIndex());
    o.SettKoordsys = settKoordsys_->isChecked() ? 1 : 0;
    // These two choices are also handed over outside cOppsett, so a change to either must go to
    // both places.
    SettGmlValg(u"HelGeo", o.HeleidGeometri != 0);
    SettGmlValg(u"Lagrekopi", o.LagreTilKopifil != 0);
    cKovlaDialog::onOk();
}

void dlgFilGmlOppsett::onCommand(int id, int varsel)
{
    switch (id) {
    case kGmlSettKoordsys: aktiver(); return;
    case kGmlTilbakestill: tilbakestill(); return;
    case kGmlLastPaaNytt: {
        // The dialog lives on the stack and is destroyed when this case returns, even if its job
        // is still running. That is why the job may hold it only through a QPointer.
        dlgFilGmlOppsettSkjema d(this, skjema_);
        plat::qt::execDialog(d);
        return;
    }
    case kGmlAvbryt: onCancel(); return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}
