/*
 * Holds two dialogs about macro files: one chooses a macro to run, the other names the file a
 * recording goes to. Neither runs nor records anything; on OK they leave the path in cOppsett for
 * others to use. The first builds a tree of folders in which each macro line carries an index into
 * stier_, and both the info text and OK look the path up through it. The second combines a typed
 * name with one of two standard folders into a complete path.
 */
#include "dlgFilMakro.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>

#include "AppVerktoy.h"
#include "Makrokatalog.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "UiThread.h"
#include "cAapneFilDialog.h"
#include "cOppsett.h"

namespace fs = std::filesystem;

namespace {

// The length is passed along, so the view need not end in a null character.
QString fmQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int kFmMakroRolle = Qt::UserRole + 1;

} // namespace

dlgFilMakro::dlgFilMakro(cOppsett* oppsett, QWidget* forelder, InfoLeser info)
    : cKovlaDialog(forelder), oppsett_(oppsett), infoLeser_(std::move(info))
{
    setWindowTitle(QStringLiteral("Kjør makro"));
    tre_ = new QTreeWidget(this);
    tre_->setHeaderHidden(true);
    info_ = new QLabel(this);
    info_->setWordWrap(true);
    auto* knapper = LagOkAvbryt(false, &ok_);
    setItemId(tre_, 11183);
    setItemId(info_, 11208);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tre_, 1);
    lay->addWidget(info_);
    lay->addWidget(knapper);
    resize(480, 420);
    QObject::connect(tre_, &QTreeWidget::currentItemChanged, this, [this] { valgEndret(); });
}

// Adds a folder and what lies below it, and returns whether any macro was found. The folder's line
// is made first because the lines below need a parent, and is deleted again when the branch turns
// out to hold no macro. A folder at depth kMaksDybde still lists its own files but is not followed
// further down.
bool dlgFilMakro::leggTilGren(QTreeWidgetItem* forelder, const std::u16string& katalog, int dybde)
{
    std::vector<fs::path> kataloger, filer;
    if (!LesMakrokatalog(UT_TilPath(katalog), kataloger, filer))
        return false;
    QTreeWidgetItem* post = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre_);
    post->setText(0, forelder ? fmQ(UT_FraPath(UT_TilPath(katalog).filename())) : fmQ(katalog));
    post->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    bool under = false;
    // The recursive call stands first in the expression, so the remaining subfolders are read also
    // when one has already given a macro.
    if (dybde < kMaksDybde)
        for (const auto& k : kataloger)
            under = leggTilGren(post, UT_FraPath(k), dybde + 1) || under;
    for (const auto& f : filer) {
        stier_.push_back(UT_FraPath(f));
        auto* m = new QTreeWidgetItem(post);
        m->setText(0, fmQ(UT_FraPath(f.stem())));
        m->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        // The first macro found gets 0, the third 2. Folder lines never get this role, which is
        // how valgEndret and onOk tell them from macros.
        m->setData(0, kFmMakroRolle, static_cast<int>(stier_.size() - 1));
    }
    if (filer.empty() && !under) {
        delete post;
        return false;
    }
    if (!forelder)
        post->setExpanded(true);
    return true;
}

void dlgFilMakro::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    tre_->clear();
    // Emptied together with the tree: the lines hold positions in this list, so the one must not
    // be rebuilt without the other.
    stier_.clear();
    if (oppsett_) {
        leggTilGren(nullptr, oppsett_->KatalogArbeid, 0);
        if (!oppsett_->KatalogMko.empty())
            leggTilGren(nullptr, oppsett_->KatalogMko, 0);
    }
    const std::u16string program = HentProgramkatalog();
    if (!program.empty() && FinnesProffKatalog(program))
        leggTilGren(nullptr, UT_FraPath(UT_TilPath(program) / "Proff"), 0);
    ok_->setEnabled(false);
    info_->clear();
}

void dlgFilMakro::valgEndret()
{
    QTreeWidgetItem* p = tre_->currentItem();
    const QVariant v = p ? p->data(0, kFmMakroRolle) : QVariant();
    if (!v.isValid()) {
        ok_->setEnabled(false);
        info_->clear();
        return;
    }
    ok_->setEnabled(true);
    const std::u16string& sti = stier_[static_cast<size_t>(v.toInt())];
    info_->setText(fmQ(infoLeser_ ? infoLeser_(sti) : std::u16string(u"<Info mangler>")));
}

void dlgFilMakro::onOk()
{
    QTreeWidgetItem* p = tre_->currentItem();
    const QVariant v = p ? p->data(0, kFmMakroRolle) : QVariant();
    // A folder or nothing (F3 reaches OK also then): nothing happens.
    if (!v.isValid())
        return;
    if (oppsett_)
        oppsett_->KjoreMakro = stier_[static_cast<size_t>(v.toInt())];
    cKovlaDialog::onOk();
}

dlgFilMakroInnspilling::dlgFilMakroInnspilling(cOppsett* oppsett, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett)
{
    setWindowTitle(QStringLiteral("Makroinnspilling"));
    fil_ = new QLineEdit(this);
    auto* velg = new QPushButton(QStringLiteral("..."), this);
    velg->setFixedWidth(32);
    auto* gruppe = new QGroupBox(QStringLiteral("Standard filplassering"), this);
    arbeid_ = new QRadioButton(QStringLiteral("Arbeidskatalog:"), gruppe);
    makro_ = new QRadioButton(QStringLiteral("Makrokatalog:"), gruppe);
    auto* glay = new QVBoxLayout(gruppe);
    glay->addWidget(arbeid_);
    glay->addWidget(makro_);
    auto* knapper = new QDialogButtonBox(this);
    auto* start = knapper->addButton(QStringLiteral("Start"), QDialogButtonBox::AcceptRole);
    auto* avbryt = knapper->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    start->setDefault(true);
    bindCommand(start, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(velg, 13729);
    bindCommand(arbeid_, 13731);
    bindCommand(makro_, 13732);
    setItemId(fil_, 13728);
    auto* lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Makrofil (*.mko):"), this), 0, 0, 1, 2);
    lay->addWidget(fil_, 1, 0);
    lay->addWidget(velg, 1, 1);
    lay->addWidget(gruppe, 2, 0, 1, 2);
    lay->addWidget(knapper, 3, 0, 1, 2);
    resize(460, 200);
    if (oppsett_) {
        // Radio is 1 for the macro folder; any other value means the work folder. onOk writes the
        // same two values back.
        fil_->setText(fmQ(oppsett_->Makrofil));
        (oppsett_->Radio == 1 ? makro_ : arbeid_)->setChecked(true);
    } else {
        arbeid_->setChecked(true);
    }
}

void dlgFilMakroInnspilling::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const std::u16string arbeid = oppsett_ ? oppsett_->KatalogArbeid : std::u16string();
    const std::u16string makro = oppsett_ ? oppsett_->KatalogMko : std::u16string();
    arbeid_->setText(QStringLiteral("Arbeidskatalog: ") + fmQ(arbeid));
    // Without a macro folder the choice falls back to the work folder, even if the settings had
    // the macro folder chosen last time.
    if (makro.empty()) {
        makro_->setEnabled(false);
        arbeid_->setChecked(true);
    } else {
        makro_->setText(QStringLiteral("Makrokatalog: ") + fmQ(makro));
    }
}

// Replaces the folder in the field and keeps the file name: with "/a/tur" in the field and the
// macro folder "/m" it becomes "/m/tur.mko". A name that already has an extension keeps it.
void dlgFilMakroInnspilling::velgKatalog(bool makro)
{
    const std::u16string katalog = oppsett_ ? (makro ? oppsett_->KatalogMko : oppsett_->KatalogArbeid) : u"";
    fs::path navn = UT_TilPath(fil_->text().toStdU16String()).filename();
    if (!navn.empty() && !navn.has_extension())
        navn += ".mko";
    fil_->setText(fmQ(UT_FraPath(UT_TilPath(katalog) / navn)) +
                  (navn.empty() ? QStringLiteral("/") : QString()));
}

void dlgFilMakroInnspilling::onCommand(int id, int varsel)
{
    if (id == 13731 || id == 13732) {
        velgKatalog(id == 13732);
        return;
    }
    if (id == 13729) {
        const QString valgt = cAapneFilDialog::HentFilnavn(
            this, QStringLiteral("Finn makrofil"),
            oppsett_ ? fmQ(oppsett_->KatalogMko) : QString(),
            QStringLiteral("Makro-filer (*.mko *.MKO);;Alle filer (*)"));
        // An empty answer means that no file was chosen, and the field keeps its text.
        if (!valgt.isEmpty())
            fil_->setText(valgt);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

// Gives the complete path, or an empty string when the text has no file name, as with "" or "/m/".
// "tur" with the folder "/m" becomes "/m/tur.mko", and "../x/tur.txt" with "/m/a" becomes
// "/m/x/tur.txt". An absolute path is kept and the folder is then not used. The normalising works
// on the text alone and does not look at the disk.
std::u16string dlgFilMakroInnspilling::FullSti(std::u16string_view tekst, std::u16string_view katalog)
{
    fs::path p = UT_TilPath(tekst);
    if (p.filename().empty())
        return {};
    if (!p.has_extension())
        p.replace_extension(".mko");
    if (p.is_relative())
        p = UT_TilPath(katalog) / p;
    return UT_FraPath(p.lexically_normal());
}

void dlgFilMakroInnspilling::onOk()
{
    const bool makro = makro_->isChecked();
    const std::u16string katalog = oppsett_ ? (makro ? oppsett_->KatalogMko : oppsett_->KatalogArbeid) : u"";
    const std::u16string sti = FullSti(fil_->text().toStdU16String(), katalog);
    // The dialog stays open and the settings are untouched, so the user can fill in the name.
    if (sti.empty()) {
        plat::notify({plat::NotifyKind::Info, u"ZOZO-Skimra", u"Navn på makrofil er ikke angitt",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    if (oppsett_) {
        oppsett_->Radio = makro ? 1 : 0;
        // The complete path is stored, so next time the field starts with an absolute path. The
        // chosen folder then takes effect only when velgKatalog rewrites the field or the user
        // types a relative name.
        oppsett_->Makrofil = sti;
    }
    cKovlaDialog::onOk();
}
