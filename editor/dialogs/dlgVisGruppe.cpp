/*
 * Lets the user change the current file or choose a group to go to, by serial number, by direction
 * or by group information. Opening a dialog fills its controls from the current file, cParamDoc or
 * cOppsett, registers them under macro keys and then lets a macro play over them. OK reads the
 * controls back; a refused number or text keeps the dialog open with nothing stored. The two
 * dialogs that offer files share one list builder and one matcher, and the row in the control is
 * the index into filer_. A new file is set through AktGruppe(), while the group choice stays in
 * members for the caller to read.
 */
#include "dlgVisGruppe.h"

#include <QtCore/QEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Gruppebla.h"
#include "HL_Status.h"
#include "Notify.h"
#include "UT_Tekst.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"

namespace {

// The length is passed on, so the view needs no terminating zero.
QString vgQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
std::u16string vgU(const QString& s) { return s.toStdU16String(); }

// A control that a macro can play uses its id twice, in setItemId when it is built and in
// Registrer at opening, and both must take the same constant. Ids differ within a dialog but may
// recur between dialogs: 11036 is the file list in one and the second value field in another.
constexpr int kVgFil = 14321, kVgSnr = 11636, kVgMinste = 11135, kVgForrige = 11136, kVgNeste = 11633,
              kVgStorste = 11634, kVgZoom = 11635, kVgMstk = 11141;
constexpr int kVbSti = 11032, kVbListe = 11036;
constexpr int kVjNavn = 11069, kVjVerdi[3] = {11019, 11036, 11021}, kVjZoom = 11134, kVjMstk = 11637;

void vgIngenFil()
{
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Ingen aktuell fil", plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
}

// Accepts a whole decimal number with blanks around it: " 500 " gives 500, while an empty text,
// "1:500" and "12.5" return false. On false ut keeps its old value.
bool vgHeltall(const QString& t, int32_t& ut)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (ok)
        ut = v;
    return ok;
}

// The returned layout has no parent yet; the caller must put it into the dialog's layout, which
// then owns it. The buttons belong to the dialog.
QHBoxLayout* vgKnapper(cKovlaDialog* d)
{
    auto* k = new QHBoxLayout;
    k->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), d);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->Varsle(1, 0); });
    QObject::connect(avbryt, &QPushButton::clicked, d, [d] { d->Varsle(2, 0); });
    k->addWidget(ok);
    k->addWidget(avbryt);
    return k;
}

// The layer name of the base that holds the current file, and its file name.
void vgAktuell(LC_FILADM* fil, std::u16string& lag, std::u16string& navn)
{
    // Both texts are emptied first, so an early return leaves a pair that says "no file". The
    // layer comes from the current group's base but the name from the argument, so fil must be the
    // current file for the two to belong together.
    lag.clear();
    navn.clear();
    CLagAdmin* admin = HentLagAdmin();
    CTirbo* base = AktGruppe().HentFilBase();
    if (!admin || !fil || !base)
        return;
    if (LagPeker l = admin->FinnLagForBase(base))
        lag = l->Navn();
    navn = fil->Navn;
}

} // namespace

// The entries hold bare pointers to files owned elsewhere, so a list is good only as long as those
// files exist. Without a layer administrator the list is empty.
std::vector<VisFilOppforing> VisFilListe()
{
    std::vector<VisFilOppforing> liste;
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return liste;
    for (const LagPeker& l : admin->AlleLag()) {
        const int32_t t = l->Type();
        // Kinds 5, 6 and 8, and those outside 1 to 9, are left out.
        if (!((t >= 1 && t <= 4) || t == 7 || t == 9))
            continue;
        for (LC_FILADM* f : DatalagFiler(l->Base()))
            liste.push_back({HL_LagFilTekst(l->Navn(), f->Navn), f});
    }
    return liste;
}

int VisFinnOppforing(const std::vector<VisFilOppforing>& liste, std::u16string_view lagnavn,
                     std::u16string_view filnavn)
{
    // With a single file there is nothing to choose between, so it is taken even when the names
    // differ.
    if (liste.size() == 1)
        return 0;
    const std::u16string sokt = HL_LagFilTekst(lagnavn, filnavn);
    for (size_t i = 0; i < liste.size(); ++i)
        if (UT_SammenlignI(liste[i].tekst, sokt) == 0)
            return static_cast<int>(i);
    return -1;
}

int32_t VisSerienummer(std::u16string_view tekst)
{
    int64_t v = 0;
    size_t i = 0;
    while (i < tekst.size() && (tekst[i] == u' ' || tekst[i] == u'\t'))
        ++i;
    // The value is held at INT32_MAX after each digit, so the next step still fits in 64 bits
    // however long the text is. "  12a" gives 12, "99999999999" gives 2147483647, and "-5" gives 0
    // because the sign is not a digit.
    for (; i < tekst.size() && tekst[i] >= u'0' && tekst[i] <= u'9'; ++i)
        v = std::min<int64_t>(v * 10 + (tekst[i] - u'0'), INT32_MAX);
    return static_cast<int32_t>(v);
}

// ---------------------------------------------------------------- dlgVisByttFil

dlgVisByttFil::dlgVisByttFil(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Velg aktuell datafil"));
    aktFil_ = AktGruppe().HentFil();
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Aktuell fil:"), this));
    sti_ = new QLineEdit(this);
    sti_->setReadOnly(true);
    lay->addWidget(sti_);
    liste_ = new QListWidget(this);
    lay->addWidget(liste_, 1);
    lay->addLayout(vgKnapper(this));
    setItemId(sti_, kVbSti);
    setItemId(liste_, kVbListe);
    resize(420, 300);
}

void dlgVisByttFil::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(liste_, kVbListe, u"Blafil");
    // Without a current file the user is warned and the dialog still opens, with an empty list, so
    // OK then changes nothing.
    if (!aktFil_) {
        vgIngenFil();
    } else {
        sti_->setText(vgQ(aktFil_->Navn));
        filer_ = VisFilListe();
        // Items are added in the order of filer_ and must stay so: onOk uses the row number as the
        // index into filer_.
        for (const VisFilOppforing& o : filer_)
            liste_->addItem(vgQ(o.tekst));
        std::u16string lag, navn;
        vgAktuell(aktFil_, lag, navn);
        const int i = VisFinnOppforing(filer_, lag, navn);
        if (i >= 0)
            liste_->setCurrentRow(i);
    }
    // The controls hold the opening values before a macro plays its own.
    SpillAvKontroller();
}

void dlgVisByttFil::onOk()
{
    const int i = liste_->currentRow();
    // With no row selected the current file stands and Valgt() returns null.
    if (i >= 0 && static_cast<size_t>(i) < filer_.size()) {
        valgt_ = filer_[static_cast<size_t>(i)].fil;
        AktGruppe().Sett(valgt_, nullptr);
    }
    cKovlaDialog::onOk();
}

// ---------------------------------------------------------------- dlgVisGruppe

dlgVisGruppe::dlgVisGruppe(cOppsett* oppsett, cParamDoc* param, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), param_(param)
{
    setWindowTitle(QStringLiteral("Flytt til gruppe med gitt serienummer"));
    // Either pointer may be null. The member defaults then stand (no direction, zoom on, scale
    // 500), and OK skips the storing for that pointer.
    if (param_) {
        snrTekst_ = param_->VisGruppeNr;
        modus_ = param_->VisGruppeType;
    }
    if (oppsett_) {
        zoomPaa_ = oppsett_->Zoom;
        zoomMstk_ = oppsett_->ZoomMstk;
    }
    aktFil_ = AktGruppe().HentFil();
    auto* lay = new QGridLayout(this);
    fil_ = new QComboBox(this);
    snr_ = new QLineEdit(this);
    retning_ = new QButtonGroup(this);
    // An exclusive group would not let its last checked button be cleared, yet all four must be
    // off when a serial number is used. skrivKontroller keeps at most one checked instead.
    retning_->setExclusive(false);
    zoom_ = new QCheckBox(QStringLiteral("Zoom inn på valgt gruppe"), this);
    mstk_ = new QLineEdit(this);
    lay->addWidget(new QLabel(QStringLiteral("Fil:"), this), 0, 0);
    lay->addWidget(fil_, 0, 1, 1, 3);
    lay->addWidget(new QLabel(QStringLiteral("Serienr:"), this), 1, 0);
    lay->addWidget(snr_, 1, 1);
    const std::pair<int, const char*> knapper[] = {
        {kVgMinste, "Minste"}, {kVgForrige, "Forrige"}, {kVgNeste, "Neste"}, {kVgStorste, "Største"}};
    int k = 0;
    for (const auto& [id, tekst] : knapper) {
        auto* r = new QRadioButton(QString::fromUtf8(tekst), this);
        retning_->addButton(r, k);
        setItemId(r, id);
        lay->addWidget(r, 2, k++);
    }
    lay->addWidget(zoom_, 3, 0, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Største målestokk:"), this), 4, 0);
    lay->addWidget(mstk_, 4, 1);
    lay->addLayout(vgKnapper(this), 5, 0, 1, 4);
    setItemId(fil_, kVgFil);
    setItemId(snr_, kVgSnr);
    setItemId(zoom_, kVgZoom);
    setItemId(mstk_, kVgMstk);
    // The controls are read first so that the file and zoom chosen so far survive the rewrite. The
    // mode must be set after that reading: if "Største" was on and "Minste" is clicked, both are
    // checked for a moment and the reading gives 3, which the clicked id 0 then replaces.
    // idClicked is not sent by setChecked, so the rewrite does not call this again.
    QObject::connect(retning_, &QButtonGroup::idClicked, this, [this](int id) {
        lesKontroller();
        modus_ = id;
        snrTekst_.clear();
        skrivKontroller(false);
    });
    snr_->installEventFilter(this);
}

// Entering the serial number field means going by number, so the direction buttons are cleared
// while the text, file and zoom are kept. The event is passed on, so the field still gets its
// focus.
bool dlgVisGruppe::eventFilter(QObject* o, QEvent* e)
{
    if (o == snr_ && e->type() == QEvent::FocusIn) {
        lesKontroller();
        modus_ = -1;
        skrivKontroller(false);
    }
    return cKovlaDialog::eventFilter(o, e);
}

// Brings the members in step with the controls, except the scale, which lesMaalestokk reads
// because it can be refused. With no button checked the mode becomes -1, also when 4 was loaded
// from the stored settings.
void dlgVisGruppe::lesKontroller()
{
    snrTekst_ = vgU(snr_->text());
    zoomPaa_ = zoom_->isChecked() ? 1 : 0;
    valgtFil_ = fil_->currentIndex();
    modus_ = -1;
    for (int i = 0; i < 4; ++i)
        if (retning_->button(i)->isChecked())
            modus_ = i;
}

// On a refused text zoomMstk_ is unchanged and the focus goes to the field, so the user can
// correct it and press OK again.
bool dlgVisGruppe::lesMaalestokk()
{
    int32_t m = 0;
    if (!vgHeltall(mstk_->text(), m)) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Skriv inn et heltall.", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        mstk_->setFocus();
        return false;
    }
    zoomMstk_ = m;
    return true;
}

void dlgVisGruppe::skrivKontroller(bool maalestokk)
{
    const QSignalBlocker blokk(snr_);
    snr_->setText(vgQ(snrTekst_));
    // Compares with the mode for all four buttons, so -1 and the stored 4 both clear them all.
    for (int i = 0; i < 4; ++i)
        retning_->button(i)->setChecked(i == modus_);
    zoom_->setChecked(zoomPaa_ != 0);
    if (maalestokk)
        mstk_->setText(QString::number(zoomMstk_));
    // An index of -1, as when the current file is not in the list, leaves the box as it is.
    if (valgtFil_ >= 0 && valgtFil_ < fil_->count())
        fil_->setCurrentIndex(valgtFil_);
}

void dlgVisGruppe::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(fil_, kVgFil, u"Blafil");
    Registrer(snr_, kVgSnr, u"SNr");
    Registrer(retning_->button(0), kVgMinste, u"Minste");
    Registrer(retning_->button(1), kVgForrige, u"Forrige");
    Registrer(retning_->button(2), kVgNeste, u"Neste");
    Registrer(retning_->button(3), kVgStorste, u"Største");
    Registrer(zoom_, kVgZoom, u"Zoom");
    Registrer(mstk_, kVgMstk, u"MaksMålestokk");
    if (!aktFil_) {
        vgIngenFil();
    } else {
        if (CLagAdmin* admin = HentLagAdmin(); admin && admin->AntallLag() > 0) {
            filer_ = VisFilListe();
            for (const VisFilOppforing& o : filer_)
                fil_->addItem(vgQ(o.tekst));
        }
        std::u16string lag, navn;
        vgAktuell(aktFil_, lag, navn);
        valgtFil_ = VisFinnOppforing(filer_, lag, navn);
    }
    // The working values go in first, so that a playing macro's stand.
    skrivKontroller();
    SpillAvKontroller();
}

void dlgVisGruppe::onOk()
{
    lesKontroller();
    // The check comes before the first store, so a refused scale leaves both settings objects and
    // the current file untouched.
    if (!lesMaalestokk())
        return;
    if (param_) {
        param_->VisGruppeNr = snrTekst_;
        // Having no direction is -1 in the dialog but 4 in the stored settings.
        param_->VisGruppeType = modus_ == -1 ? 4 : modus_;
    }
    if (oppsett_) {
        oppsett_->Zoom = zoomPaa_;
        oppsett_->ZoomMstk = zoomMstk_;
        oppsett_->AktiverVisning();
    }
    // The file is set only when another one was chosen; confirming the same file leaves the
    // current group alone.
    if (valgtFil_ >= 0 && static_cast<size_t>(valgtFil_) < filer_.size() &&
        filer_[static_cast<size_t>(valgtFil_)].fil != aktFil_)
        AktGruppe().Sett(filer_[static_cast<size_t>(valgtFil_)].fil, nullptr);
    cKovlaDialog::onOk();
}

// Both -1 and a loaded 4 come out as VI_GR_SNR.
int32_t dlgVisGruppe::Modus() const { return modus_ >= 0 && modus_ <= 3 ? modus_ : VI_GR_SNR; }
// The text is kept as typed and turned into a number here. After a click on a direction it is
// empty, which gives 0.
int32_t dlgVisGruppe::Serienummer() const { return VisSerienummer(snrTekst_); }

// ---------------------------------------------------------------- dlgVisJump

dlgVisJump::dlgVisJump(cOppsett* oppsett, cParamDoc* param, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), param_(param)
{
    setWindowTitle(QStringLiteral("Hopp til gruppe v.h.a. Gruppeinformasjon"));
    auto* lay = new QGridLayout(this);
    navnFelt_ = new QLineEdit(this);
    lay->addWidget(new QLabel(QStringLiteral("Egenskapsnavn"), this), 0, 0);
    lay->addWidget(navnFelt_, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("(..GID)"), this), 0, 2);
    const char* etikett[3] = {"-verdi 1", "-verdi 2", "-verdi 3"};
    const char* hint[3] = {"(68 )", "(53 )", ""};
    for (int i = 0; i < 3; ++i) {
        verdiFelt_[i] = new QLineEdit(this);
        lay->addWidget(new QLabel(QString::fromUtf8(etikett[i]), this), i + 1, 0);
        lay->addWidget(verdiFelt_[i], i + 1, 1);
        lay->addWidget(new QLabel(QString::fromUtf8(hint[i]), this), i + 1, 2);
        setItemId(verdiFelt_[i], kVjVerdi[i]);
    }
    zoom_ = new QCheckBox(QStringLiteral("Zoom inn på valgt gruppe"), this);
    mstk_ = new QLineEdit(this);
    lay->addWidget(zoom_, 4, 0, 1, 2);
    lay->addWidget(new QLabel(QStringLiteral("Min Zoommålestokk:"), this), 5, 0);
    lay->addWidget(mstk_, 5, 1);
    lay->addLayout(vgKnapper(this), 6, 0, 1, 3);
    setItemId(navnFelt_, kVjNavn);
    setItemId(zoom_, kVjZoom);
    setItemId(mstk_, kVjMstk);
    // The first search text is the property name and the next three are the values, hence the
    // index i + 1; onOk stores them in the same order.
    if (param_) {
        navnFelt_->setText(vgQ(param_->Soketekster[0]));
        for (int i = 0; i < 3; ++i)
            verdiFelt_[i]->setText(vgQ(param_->Soketekster[static_cast<size_t>(i) + 1]));
    }
    // Without settings the zoom is on and the scale is 500, as in dlgVisGruppe. The fields are
    // filled already here, so they hold their opening values when OnInitDialog lets a macro play.
    zoom_->setChecked(!oppsett_ || oppsett_->Zoom != 0);
    mstk_->setText(QString::number(oppsett_ ? oppsett_->ZoomMstk : 500));
}

void dlgVisJump::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(navnFelt_, kVjNavn, u"Egenskapsnavn");
    Registrer(verdiFelt_[0], kVjVerdi[0], u"Egenskapsverdi1");
    Registrer(verdiFelt_[1], kVjVerdi[1], u"Egenskapsverdi2");
    Registrer(verdiFelt_[2], kVjVerdi[2], u"Egenskapsverdi3");
    Registrer(zoom_, kVjZoom, u"Zoom");
    Registrer(mstk_, kVjMstk, u"MaksMålestokk");
    SpillAvKontroller();
}

void dlgVisJump::onOk()
{
    // The scale is kept in a local until the texts have passed too, so neither refusal leaves half
    // of the input stored.
    int32_t m = 0;
    if (!vgHeltall(mstk_->text(), m)) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", u"Skriv inn et heltall.", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        return;
    }
    ViHoppPost p{vgU(navnFelt_->text()), vgU(verdiFelt_[0]->text()), vgU(verdiFelt_[1]->text()),
                 vgU(verdiFelt_[2]->text())};
    // What a selection line cannot hold is refused here, never cut.
    std::u16string linjer[3];
    int antall = 0;
    // The lines are built here only as a test of the input; what is kept for the caller is the
    // name and values themselves.
    if (!ViHoppLinjer(p, linjer, &antall)) {
        plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra",
                      u"Egenskapsnavnet eller en verdi kan ikke brukes i et utvalg (navn med blanke eller "
                      u"anførselstegn, eller en verdi med både \" og ').",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    navn_ = p.navn;
    verdi_[0] = p.verdi1, verdi_[1] = p.verdi2, verdi_[2] = p.verdi3;
    if (param_) {
        param_->Soketekster[0] = navn_;
        for (size_t i = 0; i < 3; ++i)
            param_->Soketekster[i + 1] = verdi_[i];
    }
    if (oppsett_) {
        oppsett_->Zoom = zoom_->isChecked() ? 1 : 0;
        oppsett_->ZoomMstk = m;
        oppsett_->AktiverVisning();
    }
    cKovlaDialog::onOk();
}
