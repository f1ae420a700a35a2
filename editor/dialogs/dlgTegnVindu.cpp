/*
 * Lists the saved windows by name and lets the user choose one, remove one, or exchange the whole
 * list with a file. vinduer_ holds the windows and the list box is only a view of it, so each
 * change to vinduer_ is followed by FyllListe. The choice is put in valgt_ by onOk, which closes
 * the dialog only when a name is selected.
 */
#include "dlgTegnVindu.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>

#include "LagDialogFelles.h"
#include "LagredeVinduer.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "dlgKovlaEditor.h"

namespace {

constexpr int kTvListe = 14054, kTvFjern = 14056, kTvLes = 14057, kTvSkriv = 14058;

// The screen-window file last named in this run.
std::u16string& tvSisteFil()
{
    // Lives as long as the program, so the next dialog proposes the same file. It is empty until a
    // file has been named.
    static std::u16string sti;
    return sti;
}

} // namespace

dlgTegnVindu::dlgTegnVindu(cVindusliste& liste, QWidget* forelder)
    : cKovlaDialog(forelder), vinduer_(liste), liste_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Tegn vindu"));
    liste_->setSortingEnabled(true);
    auto* hoved = new QHBoxLayout(this);
    auto* venstre = new QVBoxLayout;
    venstre->addWidget(new QLabel(QStringLiteral("Lagrede vinduer:"), this));
    venstre->addWidget(liste_);
    hoved->addLayout(venstre);
    auto* hoyre = new QVBoxLayout;
    auto knapp = [&](const char* tekst, int id) {
        auto* k = new QPushButton(QString::fromUtf8(tekst), this);
        setItemId(k, id);
        bindCommand(k, id);
        hoyre->addWidget(k);
        return k;
    };
    knapp("OK", plat::qt::dialog::Ok)->setDefault(true);
    knapp("Avbryt", plat::qt::dialog::Cancel);
    hoyre->addSpacing(12);
    knapp("Fjern valgt", kTvFjern);
    knapp("Les fra fil...", kTvLes);
    knapp("Skriv til fil...", kTvSkriv);
    hoyre->addStretch();
    hoved->addLayout(hoyre);
    setItemId(liste_, kTvListe);
    QObject::connect(liste_, &QListWidget::itemDoubleClicked, this, [this] { onOk(); });
    // Filled here too, so that Liste() has its names before OnInitDialog runs.
    FyllListe();
    resize(420, 300);
}

void dlgTegnVindu::FyllListe()
{
    liste_->clear();
    // The name is what stands before the first semicolon: "Sentrum;10;20" is listed as "Sentrum".
    // A line without a semicolon is listed whole.
    for (const std::u16string& l : vinduer_.Hent())
        liste_->addItem(QString::fromStdU16String(l.substr(0, l.find(u';'))));
    if (liste_->count() > 0)
        liste_->setCurrentRow(0);
}

std::u16string dlgTegnVindu::valgtNavn() const
{
    const QListWidgetItem* i = liste_->currentItem();
    // An item can be current without being selected; that counts as no choice and gives an empty
    // name.
    return i && i->isSelected() ? i->text().toStdU16String() : std::u16string();
}

void dlgTegnVindu::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    FyllListe();
    liste_->setFocus();
    LeggTilDialogKontroll(kTvListe, u"Vindusliste");
    LeggTilDialogKontroll(kTvLes, u"LesFil");
    LeggTilDialogKontroll(kTvSkriv, u"SkrivFil");
    SpillAvKontroller();
}

bool dlgTegnVindu::LesFil(std::u16string_view fil)
{
    // A failed read keeps the list (message 53 said why).
    const bool ok = vinduer_.LesErstatt(fil);
    FyllListe();
    return ok;
}

bool dlgTegnVindu::SkrivFil(std::u16string_view fil, bool overskriv)
{
    std::error_code ec;
    // With overskriv set nothing is asked; otherwise an existing file needs a yes. If exists
    // itself fails it answers false, so the write is tried without a question.
    if (!overskriv && std::filesystem::exists(UT_TilPath(fil), ec) &&
        !LagBekreftJaNei(u"Vil du erstatte " + std::u16string(fil) + u" ?"))
        return false;
    return vinduer_.Skriv(fil);
}

void dlgTegnVindu::onCommand(int id, int varsel)
{
    if (id == kTvFjern) {
        const std::u16string navn = valgtNavn();
        if (!navn.empty())
            vinduer_.Slett(navn);
        FyllListe();
        return;
    }
    if (id == kTvLes || id == kTvSkriv) {
        const bool les = id == kTvLes;
        std::u16string fil = tvSisteFil();
        dlgEditorFilnavn d(les, u"Arbeidskatalog:", u"SDV", &fil, this);
        if (plat::qt::execDialog(d) != plat::qt::dialog::Ok || fil.empty())
            return;
        // Kept only after OK with a name given; fil is a copy, so leaving the file dialog does not
        // disturb the remembered name.
        tvSisteFil() = fil;
        if (les)
            LesFil(fil);
        else
            SkrivFil(fil, d.Overskriv());
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgTegnVindu::onOk()
{
    valgt_ = valgtNavn();
    // OK or a double click with nothing selected leaves the dialog open, with valgt_ empty.
    if (valgt_.empty())
        return;
    cKovlaDialog::onOk();
}
