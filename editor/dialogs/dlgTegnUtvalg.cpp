/*
 * Shows the foreground layer's draw layers and selections as a tree of check boxes and writes the
 * boxes back to the rule set's flags when the dialog closes. fyll keeps shared ownership of the
 * layer and its rules and hangs raw pointers to their objects on the tree items; lagre later
 * writes through those pointers. Storing happens only in onCancel, which the Ferdig button reaches
 * by sending Cancel.
 */
#include "dlgTegnUtvalg.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include "CLagAdmin.h"
#include "LC_Utvalg.h"
#include "cTegneregler.h"

namespace {

constexpr int kTuArt = Qt::UserRole + 1;
constexpr int kTuPeker = Qt::UserRole + 2;

// Names longer than maks are cut; fyll compares draw layer names after the same cut, so both sides
// must use the same limit.
QString tuQ(const std::u16string& s, size_t maks)
{
    const std::u16string t = s.substr(0, maks);
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The picture of each kind of item: the layer, a draw layer, a selection
// (the style's own pictures stand for the program's image strip).
QIcon tuIkon(int art)
{
    QStyle* stil = QApplication::style();
    if (!stil)
        return {};
    switch (art) {
    case dlgTegnUtvalg::kLag:
        return stil->standardIcon(QStyle::SP_DriveHDIcon);
    case dlgTegnUtvalg::kSjikt:
        return stil->standardIcon(QStyle::SP_DirIcon);
    case dlgTegnUtvalg::kUtvalg:
        return stil->standardIcon(QStyle::SP_FileIcon);
    default:
        return stil->standardIcon(QStyle::SP_MessageBoxQuestion);
    }
}

QTreeWidgetItem* tuPost(QTreeWidgetItem* forelder, QTreeWidget* tre, const QString& tekst, int art, void* peker,
                        bool paa)
{
    // With a parent the item goes under it, without one it becomes a top item of the tree, so one
    // of the two must be given. The tree owns the item either way.
    auto* p = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
    p->setText(0, tekst);
    p->setData(0, kTuArt, art);
    // The pointer is borrowed. It stays good only while regler_ and lag_ hold the objects it
    // points into.
    p->setData(0, kTuPeker, QVariant::fromValue(peker));
    p->setFlags(p->flags() | Qt::ItemIsUserCheckable);
    p->setCheckState(0, paa ? Qt::Checked : Qt::Unchecked);
    p->setIcon(0, tuIkon(art));
    return p;
}

} // namespace

dlgTegnUtvalg::dlgTegnUtvalg(CLagAdmin& admin, QWidget* forelder) : cKovlaDialog(forelder), admin_(admin)
{
    setWindowTitle(QStringLiteral("Lag, sjikt og utvalg"));
    tre_ = new QTreeWidget(this);
    tre_->setHeaderHidden(true);
    setItemId(tre_, 12830);
    auto* ferdig = new QPushButton(QStringLiteral("Ferdig"), this);
    bindCommand(ferdig, plat::qt::dialog::Cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tre_, 1);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(ferdig);
    lay->addLayout(knapper);
    resize(360, 440);
    // A click on an item's text or box also selects it.
    QObject::connect(tre_, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* p) { tre_->setCurrentItem(p); });
}

void dlgTegnUtvalg::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    fyll();
    SpillAvKontroller();
}

void dlgTegnUtvalg::fyll()
{
    // The items go before lag_ and regler_ are replaced, so none is left pointing into a rule set
    // that may be let go.
    tre_->clear();
    lag_ = admin_.Framgrunn();
    regler_ = lag_ ? lag_->Regler() : nullptr;
    LC_UTVALG_BLOKK* blokk = regler_ ? regler_->HentUtvalgBlokk() : nullptr;
    if (!lag_ || !blokk)
        return;
    QTreeWidgetItem* rot = tuPost(nullptr, tre_, tuQ(lag_->HentVisningsnavn(), 259), kLag, lag_.get(), true);
    std::vector<QTreeWidgetItem*> sjikt;
    for (const auto& s : blokk->Sjikt)
        sjikt.push_back(tuPost(rot, nullptr, tuQ(s->Navn, 99), kSjikt, s.get(), s->ucAktiv != 0));
    for (const auto& u : blokk->Gruppe.Utvalg) {
        // A selection that names no draw layer hangs directly under the layer. One that names two
        // draw layers gets two items with the same pointer, each with its own box.
        if (u->Sjikt.empty()) {
            tuPost(rot, nullptr, tuQ(u->Navn, 259), kUtvalg, u.get(), u->ucPaa != 0);
            continue;
        }
        // Under every draw layer it names (exactly); once under each.
        for (const LC_UTVALG_SJIKT* navn : u->Sjikt)
            for (QTreeWidgetItem* s : sjikt)
                if (navn && s->text(0) == tuQ(navn->Navn, 99))
                    tuPost(s, nullptr, tuQ(u->Navn, 259), kUtvalg, u.get(), u->ucPaa != 0);
    }
    tre_->expandAll();
}

void dlgTegnUtvalg::lagre(QTreeWidgetItem* post)
{
    const bool paa = post->checkState(0) == Qt::Checked;
    void* peker = post->data(0, kTuPeker).value<void*>();
    switch (post->data(0, kTuArt).toInt()) {
    case kSjikt:
        static_cast<LC_UTVALG_SJIKT*>(peker)->ucAktiv = paa ? 1 : 0;
        break;
    case kUtvalg:
        static_cast<LC_UTVALG*>(peker)->ucPaa = paa ? 1 : 0;
        break;
    // The layer's own item has no flag to store, but the walk still goes on to its children.
    default:
        break;
    }
    // Depth first, children before the next sibling: the last item of a
    // selection shown under several draw layers decides.
    for (int i = 0; i < post->childCount(); ++i)
        lagre(post->child(i));
}

void dlgTegnUtvalg::onCancel()
{
    // If the layer has got another rule set since fyll, the boxes describe the old one and nothing
    // is stored. Without a layer or rules the tree is empty as well.
    if (lag_ && regler_ && regler_ == lag_->Regler()) {
        // The flags are read by drawings of the layer: they change only
        // while none runs.
        auto stopp = lag_->AvbrytTegning();
        for (int i = 0; i < tre_->topLevelItemCount(); ++i)
            lagre(tre_->topLevelItem(i));
    }
    cKovlaDialog::onCancel();
}
