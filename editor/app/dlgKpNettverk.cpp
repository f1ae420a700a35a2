/*
 * Lets the user choose between a work list of networks and a count per attribute value, and writes
 * the choice to the caller's KpNettverkVerdier on OK. The constructor fills the controls from the
 * stored values, OnInitDialog registers them by id and sets which are enabled, and onCommand keeps
 * that in step when a radio button is used. onOk checks first and stores last, so a refused OK
 * leaves the caller's values as they were.
 */
#include "dlgKpNettverk.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "UT_Sti.h"
#include "dlgKpFelles.h"

namespace {
// The labels have ids too, since enableItem reaches them by id just as it does the fields.
constexpr int kNvListe = 13924;
constexpr int kNvNullstill = 14068;
constexpr int kNvGruppert = 13879;
constexpr int kNvEgenskapEtikett = 13989;
constexpr int kNvEgenskap = 13988;
constexpr int kNvKatalogEtikett = 13990;
constexpr int kNvKatalog = 11227;
constexpr int kNvResultatEtikett = 13986;
constexpr int kNvResultat = 13985;
constexpr int kNvBla = 13984;
constexpr int kNvMerknad = 13987;

QString nvQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* nvEtikett(cKovlaDialog* d, const char* tekst, int id)
{
    auto* l = new QLabel(QString::fromUtf8(tekst), d);
    d->setItemId(l, id);
    return l;
}
} // namespace

// The verdier pointer is kept and read at once, so it must not be null and must live until the
// dialog is done. Type 1 selects the count; any other value selects the work list.
dlgKpNettverk::dlgKpNettverk(KpNettverkVerdier* verdier, std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), verdier_(verdier), arbeidskatalog_(std::move(arbeidskatalog)),
      liste_(new QRadioButton(QStringLiteral("Lag arbeidsliste av nettverk"), this)),
      gruppert_(new QRadioButton(QStringLiteral("Tell antall nettverk for hver verdikombinasjon"), this)),
      nullstill_(new QCheckBox(QStringLiteral("Nullstill arbeisliste"), this)), egenskap_(new QLineEdit(this)),
      resultat_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Nettverkskontroll"));
    (verdier_->Type == 1 ? gruppert_ : liste_)->setChecked(true);
    nullstill_->setChecked(verdier_->NullstillArbeidsliste != 0);
    egenskap_->setText(nvQ(verdier_->Egenskap));
    resultat_->setText(nvQ(verdier_->Filnavn));
    auto* bla = new QPushButton(QStringLiteral(" . . ."), this);

    auto* g = new QGridLayout(this);
    g->addWidget(liste_, 0, 0, 1, 2);
    g->addWidget(nullstill_, 1, 1);
    g->addWidget(gruppert_, 2, 0, 1, 3);
    g->addWidget(nvEtikett(this, "Egenskapsnavn:", kNvEgenskapEtikett), 3, 0);
    g->addWidget(egenskap_, 3, 1);
    g->addWidget(nvEtikett(this, "Arbeidskatalog:", kNvKatalogEtikett), 4, 0);
    auto* katalog = new QLabel(arbeidskatalog_.empty() ? QStringLiteral("Katalog") : nvQ(arbeidskatalog_), this);
    setItemId(katalog, kNvKatalog);
    g->addWidget(katalog, 4, 1, 1, 2);
    g->addWidget(nvEtikett(this, "Resultatfil (*.CSV):", kNvResultatEtikett), 5, 0);
    g->addWidget(resultat_, 5, 1);
    g->addWidget(bla, 5, 2);
    g->addWidget(nvEtikett(this, "(Hvis ikke oppgitt får du resultatet i editor)", kNvMerknad), 6, 1, 1, 2);
    g->setColumnMinimumWidth(1, 300);
    g->addLayout(KpKnapperad(*this, QStringLiteral("OK"), QStringLiteral("Avbryt")), 7, 0, 1, 3);
    // These three act at once through onCommand; the text fields and the check box are read on OK.
    bindCommand(liste_, kNvListe);
    bindCommand(gruppert_, kNvGruppert);
    bindCommand(bla, kNvBla);
}

void dlgKpNettverk::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(liste_, kNvListe, u"Arbeidsliste");
    Registrer(nullstill_, kNvNullstill, u"NullstillArbeidsliste");
    Registrer(gruppert_, kNvGruppert, u"Gruppert");
    Registrer(egenskap_, kNvEgenskap, u"Egenskapsnavn");
    Registrer(resultat_, kNvResultat, u"Resultatfil", 66, kNvBla);
    // Must follow the registration: enableItem goes by id, and Registrer is where this class ties
    // the fields to their ids.
    oppdaterAktivering();
    SpillAvKontroller();
}

// The work list leaves kNvNullstill enabled, while the count enables the attribute, folder and
// result controls instead. Disabling a control does not clear it, so switching back and forth
// loses no text.
void dlgKpNettverk::oppdaterAktivering()
{
    const bool gruppert = gruppert_->isChecked();
    enableItem(kNvNullstill, !gruppert);
    for (int id : {kNvEgenskapEtikett, kNvEgenskap, kNvResultatEtikett, kNvMerknad, kNvResultat, kNvBla,
                   kNvKatalogEtikett, kNvKatalog})
        enableItem(id, gruppert);
}

void dlgKpNettverk::onCommand(int id, int varsel)
{
    if (id == kNvListe || id == kNvGruppert) {
        oppdaterAktivering();
        return;
    }
    if (id == kNvBla) {
        QString start = resultat_->text();
        // An empty path counts as relative, so an empty field starts in the work folder itself.
        // With the folder /kart and the text ut.csv the dialog starts at /kart/ut.csv; an absolute
        // name is used as it stands.
        if (!arbeidskatalog_.empty() && UT_TilPath(start.toStdU16String()).is_relative())
            start = nvQ(arbeidskatalog_) + (start.isEmpty() ? QString() : QStringLiteral("/") + start);
        QFileDialog dlg(this, QStringLiteral("Finn CSV-fil"), start,
                        QStringLiteral("CSV-filer (*.csv);;Alle filer (*)"));
        // In open mode Qt asks nothing about overwriting, and its default file mode also accepts a
        // name that does not exist yet.
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setOption(QFileDialog::ReadOnly, false);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            resultat_->setText(dlg.selectedFiles().front());
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgKpNettverk::onOk()
{
    const int32_t type = gruppert_->isChecked() ? 1 : 0;
    std::u16string egenskap = egenskap_->text().toStdU16String();
    std::u16string fil = resultat_->text().toStdU16String();
    // For the count the texts are trimmed, so a field of blanks counts as empty. One of the two is
    // enough: an attribute without a file passes, and Filnavn is then stored empty. For the work
    // list both texts are stored just as typed, without these checks.
    if (type == 1) {
        egenskap = egenskap_->text().trimmed().toStdU16String();
        fil = resultat_->text().trimmed().toStdU16String();
        if (fil.empty() && egenskap.empty())
            return;  // stays open without a word
        // A relative name against the work folder shown.
        if (!fil.empty() && !arbeidskatalog_.empty() && UT_TilPath(fil).is_relative())
            fil = UT_FraPath(UT_TilPath(arbeidskatalog_) / UT_TilPath(fil));
        // Runs on the completed path, not on the text still shown in the field.
        if (!fil.empty() && !SjekkFelt(kNvResultat, fil, u"csv"))
            return;
    }
    verdier_->Type = type;
    verdier_->Egenskap = egenskap;
    verdier_->Filnavn = fil;
    verdier_->NullstillArbeidsliste = nullstill_->isChecked();
    cKovlaDialog::onOk();
}
