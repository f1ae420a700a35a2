#include "dlgFilSteng.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "CViewTree.h"
#include "QtTekst.h"
#include "CTirbo.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "cOppsett.h"

namespace {

constexpr int kStFramgrunn = 12574;
constexpr int kStBakgrunn = 12575;
constexpr int kStAlle = 12576;
constexpr int kStTre = 14188;
constexpr int kStSlettIndeks = 12578;
constexpr int kStRens = 13503;

std::u16string stFraQt(const QVariant& v)
{
    return v.toString().toStdU16String();
}

} // namespace

dlgFilSteng::dlgFilSteng(CLagAdmin& admin, LagPeker lag, std::u16string fil, QWidget* forelder)
    : cKovlaDialog(forelder), admin_(admin), lag_(std::move(lag)), fil_(std::move(fil)), tre_(new CViewTree(this)),
      framgrunn_(new QCheckBox(QStringLiteral("Framgrunn"), this)),
      bakgrunn_(new QCheckBox(QStringLiteral("Bakgrunn"), this)), alle_(new QCheckBox(QStringLiteral("Alle"), this)),
      slettIndeks_(new QCheckBox(QStringLiteral("Slett indeksfiler"), this)),
      rens_(new QCheckBox(QStringLiteral("Rens utelatte filer"), this))
{
    setWindowTitle(QStringLiteral("Utelat"));
    const cOppsett* o = HentOppsett();
    husketSlett_ = o && o->SlettIndeks != 0;
    slettIndeks_->setChecked(husketSlett_);
    rens_->setChecked(o && o->Rens != 0);
    tre_->setHeaderHidden(true);
    tre_->setSelectionMode(QAbstractItemView::NoSelection);
    auto* knapper = LagOkAvbryt(true);
    bindCommand(framgrunn_, kStFramgrunn);
    bindCommand(bakgrunn_, kStBakgrunn);
    bindCommand(alle_, kStAlle);
    setItemId(tre_, kStTre);
    setItemId(rens_, kStRens);
    auto* lay = new QGridLayout(this);
    lay->addWidget(framgrunn_, 0, 0);
    lay->addWidget(bakgrunn_, 0, 1);
    lay->addWidget(alle_, 0, 2);
    lay->addWidget(tre_, 1, 0, 1, 3);
    lay->addWidget(slettIndeks_, 2, 0, 1, 3);
    lay->addWidget(rens_, 3, 0, 1, 3);
    lay->addWidget(knapper, 4, 0, 1, 3);
    resize(440, 420);
    QObject::connect(tre_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) {
        // A layer's check goes to all its children.
        if (fyller_ || i->parent())
            return;
        fyller_ = true;
        for (int k = 0; k < i->childCount(); ++k)
            i->child(k)->setCheckState(0, i->checkState(0));
        fyller_ = false;
    });
}

void dlgFilSteng::fyllTre()
{
    fyller_ = true;
    tre_->clear();
    for (const LagPeker& l : admin_.AlleLag()) {
        auto* lagPost = new QTreeWidgetItem(tre_, {TilQString(l->HentVisningsnavn())});
        lagPost->setData(0, Qt::UserRole, TilQString(l->Id()));
        CViewTree::MerkLag(lagPost, l->Navn(), l->HentVisningsnavn());
        lagPost->setFlags(lagPost->flags() | Qt::ItemIsUserCheckable);
        const bool valgtLag = lag_ && l == lag_ && fil_.empty();
        lagPost->setCheckState(0, valgtLag ? Qt::Checked : Qt::Unchecked);
        std::vector<std::u16string> barn;
        if (!l->Komfil().empty())
            barn.push_back(l->Komfil());
        // A web layer's files are its own answers, closed with the layer.
        if (l->BasePeker() && !l->ErWebLag())
            for (LC_FILADM* f : DatalagFiler(l->Base()))
                barn.push_back(f->Navn);
        for (const std::u16string& b : barn) {
            // Named as the layer tree names files (no folder, no extension),
            // which is also how a macro names them.
            auto* post = new QTreeWidgetItem(lagPost, {TilQString(UT_FraPath(UT_TilPath(b).stem()))});
            post->setToolTip(0, TilQString(b));
            post->setData(0, Qt::UserRole, TilQString(b));
            post->setFlags(post->flags() | Qt::ItemIsUserCheckable);
            const bool valgt = valgtLag || (lag_ && l == lag_ && b == fil_);
            post->setCheckState(0, valgt ? Qt::Checked : Qt::Unchecked);
        }
        lagPost->setExpanded(true);
    }
    fyller_ = false;
}

void dlgFilSteng::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    fyllTre();
    if (rens_->isChecked()) {
        husketSlett_ = slettIndeks_->isChecked();
        slettIndeks_->setChecked(true);
        slettIndeks_->setEnabled(false);
    } else {
        slettIndeks_->setEnabled(true);
        slettIndeks_->setChecked(husketSlett_);
    }
    Registrer(framgrunn_, kStFramgrunn, u"AlleFramgrunn");
    Registrer(bakgrunn_, kStBakgrunn, u"AlleBakgrunn");
    Registrer(alle_, kStAlle, u"AlleLag");
    Registrer(tre_, kStTre, u"Lagliste");
    Registrer(slettIndeks_, kStSlettIndeks, u"SlettIndeks");
    rens_->setEnabled(false);
    const LagPeker fg = admin_.Framgrunn();
    const LagPeker bg = admin_.Bakgrunn();
    framgrunn_->setEnabled(fg && fg->AntallFiler() > 0);
    bakgrunn_->setEnabled(bg && bg->AntallFiler() > 0);
    alle_->setEnabled(tre_->topLevelItemCount() > 0);
    SpillAvKontroller();
}

Qt::CheckState dlgFilSteng::klikketTilstand(QCheckBox* boks)
{
    if (boks->checkState() == Qt::PartiallyChecked)
        boks->setCheckState(Qt::Unchecked);
    return boks->checkState();
}

void dlgFilSteng::settLag(const cDatalag* lag, Qt::CheckState s)
{
    for (int i = 0; i < tre_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* post = tre_->topLevelItem(i);
        const LagPeker l = admin_.FinnLagMedNavn(stFraQt(post->data(0, Qt::UserRole)));
        if (!l || (lag && l.get() != lag))
            continue;
        post->setCheckState(0, s);
        for (int k = 0; k < post->childCount(); ++k)
            post->child(k)->setCheckState(0, s);
        if (lag)
            return;
    }
}

void dlgFilSteng::onCommand(int id, int varsel)
{
    if (id == kStFramgrunn || id == kStBakgrunn) {
        QCheckBox* boks = id == kStFramgrunn ? framgrunn_ : bakgrunn_;
        const Qt::CheckState s = klikketTilstand(boks);
        const LagPeker l = id == kStFramgrunn ? admin_.Framgrunn() : admin_.Bakgrunn();
        settLag(l.get(), s);
        if (s == Qt::Unchecked)
            alle_->setCheckState(Qt::Unchecked);
        return;
    }
    if (id == kStAlle) {
        const Qt::CheckState s = klikketTilstand(alle_);
        framgrunn_->setCheckState(s);
        bakgrunn_->setCheckState(s);
        settLag(nullptr, s);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgFilSteng::onOk()
{
    std::vector<cStengValg> valg;
    for (int i = 0; i < tre_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* post = tre_->topLevelItem(i);
        cStengValg v;
        v.lag = admin_.FinnLagMedNavn(stFraQt(post->data(0, Qt::UserRole)));
        v.lagValgt = post->checkState(0) == Qt::Checked;
        for (int k = 0; k < post->childCount(); ++k)
            if (post->child(k)->checkState(0) == Qt::Checked)
                v.valgte.push_back(stFraQt(post->child(k)->data(0, Qt::UserRole)));
        valg.push_back(std::move(v));
    }
    cKovlaUi& ui = HentKovlaUi();
    const VinduId kart = HentKartvinduHandle();
    ui.PostMelding(kart, kmsg::WM_USER + 10, 32514, 0);
    endret_ = StengValgte(admin_, valg, slettIndeks_->isChecked());
    ui.PostMelding(kart, kmsg::WM_USER + 10, 0, 0);
    cKovlaDialog::onOk();
}
