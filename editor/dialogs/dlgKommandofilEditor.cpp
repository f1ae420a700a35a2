/*
 * Shows the rules, selections and legend of a layer's command file in a tree and edits them on
 * stacked pages. A tree item carries a kind and the address of a live record; choosing it picks
 * the page and hands the record over, so edits land directly in the layer's rules. Cancel
 * therefore rests on copies taken when a layer is first chosen, which are written back to the same
 * addresses. Every change of item, view, scope or file first asks the page shown to let go, and
 * the tree is rebuilt with bygger_ set, so that its own signals choose nothing.
 */
#include "dlgKommandofilEditor.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <map>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "KomfilSkriver.h"
#include "LC_Utvalg.h"
#include "KomfilJobber.h"
#include "LagDialogFelles.h"
#include "LesTegneregler.h"
#include "Notify.h"
#include "SorterStrengTabell.h"
#include "UT_Sti.h"
#include "cDatalag.h"
#include "cTegneregler.h"
#include "dlgTegnTegneregel.h"

namespace {

// Roles of a tree item: the kind, which is either a rule type or one of the KE_ values, and the
// address of the record. The kind decides what the address may be cast to.
constexpr int kKeArt = Qt::UserRole;
constexpr int kKePeker = Qt::UserRole + 1;

QString keeQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

const char16_t* keTypetekst(int16_t type)
{
    switch (type) {
    case TR_STREK: return u"TEGN-STREK";
    case TR_PUNKT: return u"TEGN-PUNKT";
    case TR_TEKST: return u"TEGN-TEKST";
    case TR_FLATE: return u"TEGN-FLATE";
    case 4: return u"TEGN-RUTENETT";
    case TR_RASTER: return u"TEGN-RASTER";
    default: return u"UKJENT-REGEL";
    }
}

// Rule types and KE_ kinds share one range of numbers here, since both are stored in the same
// role. 0 means that the kind has no page, as for a grid part, and the choice then leaves the page
// alone.
int32_t keSideFor(int art)
{
    switch (art) {
    case TR_STREK: return KE_SIDE_STREK;
    case TR_PUNKT: return KE_SIDE_PUNKT;
    case TR_TEKST: return KE_SIDE_TEKST;
    case TR_FLATE: return KE_SIDE_FLATE;
    case TR_RASTER: return KE_SIDE_RASTER;
    case KE_GRUPPEUTVALG:
    case KE_PUNKTUTVALG: return KE_SIDE_UTVALG;
    case KE_ROT:
    case KE_UTVALGSREGLER:
    case KE_OVERSKRIFT:
    case KE_TEGNFORKLARING: return KE_SIDE_BLANK;
    default: return 0;
    }
}

// Appends last under the parent, or at the top level of the tree when the parent is null. The Qt
// parent owns the item; the record at p is only pointed to.
QTreeWidgetItem* kePost(QTreeWidgetItem* forelder, QTreeWidget* tre, const QString& tekst, int art, const void* p)
{
    auto* i = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
    i->setText(0, tekst);
    i->setData(0, kKeArt, art);
    i->setData(0, kKePeker, QVariant::fromValue(reinterpret_cast<quintptr>(p)));
    return i;
}

std::u16string keJoin(const std::vector<std::u16string>& l)
{
    std::u16string t;
    for (const auto& s : l)
        t += (t.empty() ? u"" : u"\n") + s;
    return t;
}

} // namespace

// A layer's records as they were before the editor showed them.
struct dlgKommandofilEditor::Kopi {
    // The live selection and copies of the fields to put back. The element list is a deep copy,
    // because the live elements are replaced when it is restored.
    struct Utvalg {
        LC_UTVALG* u;
        std::vector<std::unique_ptr<LC_UTVALG_ELEMENT>> element;
        int16_t prioritet;
        std::u16string regel;
        uint32_t redigering;
    };
    // Each live rule part with its value from before editing. The part is written back in place,
    // so the addresses held by tree items and pages stay good; the rules object must keep the
    // parts alive as long as the copy.
    std::vector<std::pair<Tegneregel*, Tegneregel>> regler;
    std::vector<Utvalg> utvalg;
};

dlgKommandofilEditor::dlgKommandofilEditor(CLagAdmin& admin, const KE_AktGruppe* akt, int omfang, int modus,
                                           QWidget* forelder)
    : TStackedDialog(forelder), admin_(admin), omfang_(omfang), modus_(modus)
{
    if (akt) {
        akt_ = *akt;
        // A group without a base counts as no current group at all.
        harAkt_ = akt->base != nullptr;
    }
    visAlle_ = omfang_ != 0;
    setWindowTitle(QStringLiteral("Redigere kommandofil"));
    // The questions and the error message go through replaceable functions; these are the
    // defaults.
    SporJaNei = [](std::u16string_view t) { return LagBekreftJaNei(t); };
    SporLagre = [](std::u16string_view t) {
        plat::NotifyRequest r;
        r.kind = plat::NotifyKind::Question;
        r.title = u"Redigere kommandofil";
        r.text = t;
        r.buttons = plat::NotifyButtons::YesNoCancel;
        r.defaultAnswer = plat::NotifyAnswer::Yes;
        const auto s = plat::notify(r);
        // 1 is yes, 0 is no, and -1 covers Cancel and any other answer. Callers take a negative
        // value as "stay in the dialog".
        return s == plat::NotifyAnswer::Yes ? 1 : s == plat::NotifyAnswer::No ? 0 : -1;
    };
    VisFeil = [](std::u16string_view t) { KE_Advarsel(u"Redigere kommandofil", t); };

    auto* hoved = new QVBoxLayout(this);
    auto* topp = new QHBoxLayout;
    topp->addWidget(new QLabel(QStringLiteral("Kommandofil:"), this));
    filer_ = new QComboBox(this);
    filer_->setMinimumContentsLength(40);
    setItemId(filer_, 12690);
    topp->addWidget(filer_, 1);
    hoved->addLayout(topp);

    auto* midt = new QHBoxLayout;
    auto* venstre = new QVBoxLayout;
    omfangBoks_ = new QGroupBox(QStringLiteral("Vise regler for:"), this);
    setItemId(omfangBoks_, 12874);
    auto* ol = new QHBoxLayout(omfangBoks_);
    omfangValg_ = new QButtonGroup(this);
    // The place in the table becomes the button's id in the group and is the value of omfang_: 0
    // the current group, 1 the whole file. The item numbers are only for looking the controls up.
    const std::pair<int, const char*> omf[] = {{12852, "Aktuell gruppe"}, {12853, "Hele komfila"}};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(omf[i].second), omfangBoks_);
        setItemId(r, omf[i].first);
        omfangValg_->addButton(r, i);
        ol->addWidget(r);
    }
    venstre->addWidget(omfangBoks_);
    tre_ = new QTreeWidget(this);
    tre_->setHeaderHidden(true);
    tre_->setMinimumWidth(280);
    setItemId(tre_, 12688);
    venstre->addWidget(tre_, 1);
    auto* modusBoks = new QGroupBox(QStringLiteral("Visningsmodus:"), this);
    auto* ml = new QVBoxLayout(modusBoks);
    modusValg_ = new QButtonGroup(this);
    // Here too the order is the value: modus_ is 0 for priorities, 1 for rules and 2 for the
    // legend.
    const std::pair<int, const char*> mod[] = {
        {12868, "Vise prioriteter"}, {12869, "Vise regler"}, {13924, "Vise tegnforklaring"}};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(mod[i].second), modusBoks);
        setItemId(r, mod[i].first);
        modusValg_->addButton(r, i);
        ml->addWidget(r);
    }
    venstre->addWidget(modusBoks);
    midt->addLayout(venstre);
    auto* plass = new QWidget(this);
    setItemId(plass, 12689);
    midt->addWidget(plass, 1);
    hoved->addLayout(midt, 1);
    auto* knapper = LagOkAvbryt(true);
    hoved->addWidget(knapper);
    SettPlassholder(plass);
    setMinimumSize(1240, 680);

    // Clearing the tree or moving its current item from code also sends this signal; bygger_ keeps
    // those from changing the page.
    QObject::connect(tre_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ny, QTreeWidgetItem*) {
        if (!bygger_)
            Velg(ny);
    });
    // These signals come from the user's own choices only. Setting the index or checking a button
    // from code does not send them, so a refused choice can be put back without starting a new
    // change.
    QObject::connect(filer_, &QComboBox::activated, this, [this](int i) { byttFil(i); });
    QObject::connect(omfangValg_, &QButtonGroup::idClicked, this, [this](int i) { omfangEndret(i); });
    QObject::connect(modusValg_, &QButtonGroup::idClicked, this, [this](int i) { modusEndret(i); });
}

// Defined here, where Kopi is a complete type.
dlgKommandofilEditor::~dlgKommandofilEditor() = default;

cTegneregler* dlgKommandofilEditor::Regler() const
{
    return lag_ ? lag_->Regler().get() : nullptr;
}

LC_UTVALG_BLOKK* dlgKommandofilEditor::Blokk() const
{
    cTegneregler* r = Regler();
    return r ? r->HentUtvalgBlokk() : nullptr;
}

CTirbo* dlgKommandofilEditor::Base() const
{
    return lag_ ? lag_->BasePeker() : nullptr;
}

// Held while the layer's records are changed, as the restore and the save do. Without a layer the
// lock is empty and owns nothing.
std::unique_lock<std::mutex> dlgKommandofilEditor::Skrivelaas()
{
    return lag_ ? lag_->AvbrytTegning() : std::unique_lock<std::mutex>();
}

QRadioButton* dlgKommandofilEditor::Radio(int id) const
{
    return qobject_cast<QRadioButton*>(item(id));
}

// A layer without rules counts as unchanged, so it is never asked about.
bool dlgKommandofilEditor::lagEndret(cDatalag* lag) const
{
    if (!lag || !lag->Regler())
        return false;
    return KS_NoeErEndret(*lag->Regler(), lag->Regler()->HentUtvalgBlokk());
}

bool dlgKommandofilEditor::KomfilEndret() const
{
    return lagEndret(lag_.get());
}

void dlgKommandofilEditor::OnInitDialog()
{
    TStackedDialog::OnInitDialog();
    // The current group's layer, when it draws with a command file.
    if (harAkt_) {
        LagPeker l = admin_.FinnLagForBase(akt_.base);
        if (l && !l->Komfil().empty())
            aktLag_ = l;
    }
    aktGruppeHarUtvalg_ = false;
    if (aktLag_) {
        // Must be set before Blokk(), which looks in lag_.
        lag_ = aktLag_;
        if (LC_UTVALG_BLOKK* b = Blokk()) {
            CTirbo& t = aktLag_->Base();
            // The selection tests are not told which group to test: it has to be the base's
            // current group, so it is read first. The point selections get the point number as
            // well.
            t.LC_RxGr(&akt_.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            for (const auto& u : b->Gruppe.Utvalg)
                aktGruppeHarUtvalg_ = aktGruppeHarUtvalg_ || t.LU_TestUtvalg(b, u.get()) != 0;
            for (const auto& u : b->Punkt.Utvalg)
                aktGruppeHarUtvalg_ = aktGruppeHarUtvalg_ || t.LC_TestPktUtvalg(u.get(), akt_.pnr) != 0;
        }
    }
    // When no selection takes the current group, its view would be empty, so the whole file is
    // shown instead. onsketAktGruppe_ remembers the wish, for a later return to this layer from
    // another file.
    if (aktGruppeHarUtvalg_) {
        onsketAktGruppe_ = !visAlle_;
    } else {
        visAlle_ = true;
        omfang_ = 1;
        onsketAktGruppe_ = false;
    }
    fyllKommandofilListe();
    // The list may have chosen a layer and copied it already; the second copy is then dropped.
    if (lag_)
        taKopi();
    lagSider();
    // A legend view without a legend shows the rules.
    if (modus_ == 2 && (!Regler() || Regler()->HentTegnforklaringGrupper().empty()))
        modus_ = 1;
    byggTre();
    oppdaterKontroller();
    visBlank();
}

void dlgKommandofilEditor::oppdaterKontroller()
{
    if (QAbstractButton* b = omfangValg_->button(omfang_))
        b->setChecked(true);
    if (QAbstractButton* b = modusValg_->button(modus_))
        b->setChecked(true);
    // The current group can be chosen only in the rules view, and only while the file shown is
    // that of its own layer.
    enableItem(12852, aktGruppeHarUtvalg_ && lag_ == aktLag_ && modus_ == 1);
    enableItem(12853, modus_ == 1);
    enableItem(12874, modus_ == 1);
}

void dlgKommandofilEditor::fyllKommandofilListe()
{
    filer_->clear();
    lagListe_.clear();
    std::vector<LagPeker> alle;
    // Foreground and background go first, since the first layer with a given path is the one the
    // list keeps.
    for (const LagPeker& l : {admin_.Framgrunn(), admin_.Bakgrunn()})
        if (l)
            alle.push_back(l);
    for (const LagPeker& l : admin_.AlleLag())
        if (l && std::find(alle.begin(), alle.end(), l) == alle.end())
            alle.push_back(l);
    // One entry for each path, sorted by path; emplace leaves an entry that is there already
    // untouched. lagListe_ is filled in step with the box, so an index in one is valid in the
    // other.
    std::map<std::u16string, LagPeker> etterSti;
    for (const LagPeker& l : alle)
        if (!l->Komfil().empty())
            etterSti.emplace(l->Komfil(), l);
    int valgt = -1;
    for (const auto& [sti, l] : etterSti) {
        filer_->addItem(keeQ(sti), keeQ(l->Id()));
        lagListe_.push_back(l);
        if (lag_ && l == lag_)
            valgt = filer_->count() - 1;
    }
    // No listed layer was chosen beforehand, so the first becomes current. With an empty list the
    // index stays -1 and lag_ is left as it was.
    if (valgt < 0 && !lagListe_.empty()) {
        valgt = 0;
        velgLag(lagListe_.front());
    }
    filer_->setCurrentIndex(valgt);
}

void dlgKommandofilEditor::velgLag(const std::shared_ptr<cDatalag>& lag)
{
    lag_ = lag;
    if (lag_)
        taKopi();
}

void dlgKommandofilEditor::taKopi()
{
    cTegneregler* r = Regler();
    if (!r)
        return;
    auto k = std::make_unique<Kopi>();
    std::vector<std::u16string> navn;
    // Collects each name once. Comparing with the last name only works because entries of the same
    // name stand next to each other.
    for (const auto& [n, e] : r->Regler())
        if (navn.empty() || navn.back() != n)
            navn.push_back(n);
    // A name can cover several parts, and every part is copied, since each can be edited by
    // itself.
    for (const auto& n : navn)
        for (Tegneregel* e : r->ReglerForEndring(n))
            k->regler.emplace_back(e, *e);
    if (LC_UTVALG_BLOKK* b = r->HentUtvalgBlokk())
        for (LC_UTVALG_LISTE* liste : {&b->Gruppe, &b->Punkt})
            for (auto& u : liste->Utvalg) {
                Kopi::Utvalg ku{u.get(), {}, u->sOrgPrioritet, u->Regel, u->ulRedigering};
                for (const auto& e : u->Element)
                    ku.element.push_back(CTirbo::LC_KopierUtvalgElement(*e));
                k->utvalg.push_back(std::move(ku));
            }
    // The first copy of a layer holds; a save takes a new one.
    kopier_.try_emplace(lag_.get(), std::move(k));
}

// Puts a layer back as its copy has it; a layer without a copy is left alone.
void dlgKommandofilEditor::gjenopprett(cDatalag* lag)
{
    const auto it = kopier_.find(lag);
    if (it == kopier_.end())
        return;
    auto laas = lag->AvbrytTegning();
    for (auto& [e, kopi] : it->second->regler)
        *e = kopi;
    for (auto& ku : it->second->utvalg) {
        ku.u->Element.clear();
        // Copied once more rather than moved, so that the copy stays whole and can be used again.
        for (const auto& e : ku.element)
            ku.u->Element.push_back(CTirbo::LC_KopierUtvalgElement(*e));
        ku.u->sOrgPrioritet = ku.prioritet;
        ku.u->Regel = ku.regel;
        ku.u->ulRedigering = ku.redigering;
    }
}

bool dlgKommandofilEditor::lagre(cDatalag* lag)
{
    // Nothing to save counts as success, so callers can go on.
    if (!lag || !lag->Regler())
        return true;
    std::u16string feil;
    bool ok = false;
    {
        // The lock ends with this block, so that the error message below is not shown while it is
        // held.
        auto laas = lag->AvbrytTegning();
        ok = LagreKommandofil(lag->Komfil(), *lag->Regler(), lag->Regler()->HentUtvalgBlokk(), &feil);
    }
    if (!ok) {
        VisFeil(u"Kommandofila ble ikke lagret.\n" + feil);
        return false;
    }
    // What is saved is what Cancel keeps.
    kopier_.erase(lag);
    // taKopi works on lag_, so the saved layer is put there for the moment and the chosen one set
    // back afterwards.
    for (const LagPeker& l : lagListe_)
        if (l.get() == lag) {
            const auto husk = lag_;
            lag_ = l;
            taKopi();
            lag_ = husk;
        }
    return true;
}

void dlgKommandofilEditor::lagSider()
{
    for (int32_t id : {KE_SIDE_UTVALG, KE_SIDE_BLANK, KE_SIDE_FLATE, KE_SIDE_PUNKT, KE_SIDE_STREK, KE_SIDE_TEKST,
                       KE_SIDE_RASTER})
        LeggTilSide(id);
}

TStackedPage* dlgKommandofilEditor::LagSide(int32_t sideId)
{
    TStackedPage* s = nullptr;
    switch (sideId) {
    case KE_SIDE_TEKST: s = new dlgTegnTegneregelTekst(*this); break;
    case KE_SIDE_STREK: s = new dlgTegnTegneregelStrek(*this); break;
    case KE_SIDE_RASTER: s = new dlgTegnTegneregelRaster(*this); break;
    case KE_SIDE_PUNKT: s = new dlgTegnTegneregelPunkt(*this); break;
    case KE_SIDE_FLATE: s = new dlgTegnTegneregelFlate(*this); break;
    case KE_SIDE_BLANK: s = new dlgTegnKomfilEditorBlankside(*this); break;
    case KE_SIDE_UTVALG: s = new dlgTegnKomfilEditorUtvalg(*this); break;
    default: return nullptr;
    }
    return s;
}

// Null when no page is shown; callers test for it through their dynamic_cast.
TStackedPage* dlgKommandofilEditor::VistSide() const
{
    for (int32_t id : {KE_SIDE_UTVALG, KE_SIDE_BLANK, KE_SIDE_FLATE, KE_SIDE_PUNKT, KE_SIDE_STREK, KE_SIDE_TEKST,
                       KE_SIDE_RASTER})
        if (SideInfo* s = FinnSide(id); s && s->Vist)
            return s->Side;
    return nullptr;
}

// Gives the page being shown the record of the current tree item, so the item must be current
// before the page is shown. The old pointers are cleared first: the page must not keep a record of
// an earlier item.
void dlgKommandofilEditor::SideEndret(int32_t, bool vist, SideInfo* side)
{
    if (!vist || !side)
        return;
    QTreeWidgetItem* i = tre_->currentItem();
    side->Data = nullptr;
    side->Data2 = nullptr;
    if (i) {
        const int art = i->data(0, kKeArt).toInt();
        void* p = reinterpret_cast<void*>(i->data(0, kKePeker).value<quintptr>());
        if (art == KE_GRUPPEUTVALG || art == KE_PUNKTUTVALG) {
            side->Data = p;
            // The address alone does not tell a group selection from a point selection, so the
            // kind goes along in Data2.
            side->Data2 = reinterpret_cast<void*>(static_cast<intptr_t>(art));
        } else if (art != KE_ROT && art != KE_UTVALGSREGLER) {
            side->Data = p;
        }
    }
    // The item that belongs to the page now shown; a refused choice goes back to it.
    forrige_ = i;
}

// True when the page may be replaced, also when none is loaded. Messages are shown in both cases:
// ok alone says whether they were refusals or warnings.
bool dlgKommandofilEditor::forlatSide()
{
    auto* s = dynamic_cast<dlgKomfilSide*>(VistSide());
    if (!s || !s->ErLastet())
        return true;
    std::vector<std::u16string> meldinger;
    const bool ok = s->Forlat(meldinger);
    // Refusals keep the page; warnings are shown as it is left.
    if (!meldinger.empty())
        VisFeil(keJoin(meldinger));
    return ok;
}

void dlgKommandofilEditor::visBlank()
{
    VisSide(KE_SIDE_BLANK, true);
}

bool dlgKommandofilEditor::Velg(QTreeWidgetItem* post)
{
    if (!post)
        return true;
    const int32_t side = keSideFor(post->data(0, kKeArt).toInt());
    if (side == 0) {
        // A grid part or an unknown kind: the page shown stays.
        return true;
    }
    if (!forlatSide()) {
        // The page keeps what was typed and stays shown.
        const bool b = bygger_;
        // The old value is kept instead of setting false at the end, since the call may come while
        // a build has the flag set.
        bygger_ = true;
        tre_->setCurrentItem(forrige_);
        bygger_ = b;
        return false;
    }
    // Called from code, the item need not be the current one. It is made so before the page is
    // shown, because the page takes its record from the current item.
    if (tre_->currentItem() != post) {
        const bool b = bygger_;
        bygger_ = true;
        tre_->setCurrentItem(post);
        bygger_ = b;
    }
    VisSide(side, true);
    return true;
}

void dlgKommandofilEditor::byggTre()
{
    bygger_ = true;
    tre_->clear();
    // The clearing has deleted the item it pointed to.
    forrige_ = nullptr;
    if (modus_ == 0)
        visPrioriteter();
    else if (modus_ == 2)
        visTegnforklaring();
    else
        visRegler();
    tre_->expandToDepth(0);
    bygger_ = false;
}

// Inserts the selection in name order, equal names after those already there: "Skog" among "Elv"
// and "Vei" gets position 1. The shown name is cut at 99 characters, and the cut name is what is
// compared.
void dlgKommandofilEditor::settInnUtvalg(QTreeWidgetItem* rot, LC_UTVALG* u, int art)
{
    const QString navn = keeQ(u->Navn.substr(0, 99));
    int pos = 0;
    // Our own Norwegian order: the process locale must not decide it.
    while (pos < rot->childCount() &&
           NorskSammenlign(rot->child(pos)->text(0).toStdU16String(), navn.toStdU16String()) <= 0)
        ++pos;
    // Made without a parent, so that it can go in at a position; kePost could only append it.
    auto* i = new QTreeWidgetItem;
    i->setText(0, navn);
    i->setData(0, kKeArt, art);
    i->setData(0, kKePeker, QVariant::fromValue(reinterpret_cast<quintptr>(u)));
    rot->insertChild(pos, i);
    // The priorities view lists the selections only.
    if (modus_ == 0)
        return;
    // A second item of the same name holds the rule parts. Choosing it shows the blank page, while
    // its children open the pages of their own types.
    auto* holder = kePost(i, nullptr, navn, KE_UTVALGSREGLER, u);
    if (cTegneregler* r = Regler(); r && !u->Regel.empty())
        for (Tegneregel* e : r->ReglerForEndring(u->Regel))
            kePost(holder, nullptr, keeQ(keTypetekst(e->sType)), e->sType, e);
}

void dlgKommandofilEditor::visRegler()
{
    LC_UTVALG_BLOKK* b = Blokk();
    if (!Regler() || !b || b->Gruppe.Utvalg.empty())
        return;
    auto* rot = kePost(nullptr, tre_, keeQ(lag_->HentVisningsnavn().substr(0, 259)), KE_ROT, nullptr);
    const bool akt = !visAlle_ && lag_ == aktLag_;
    CTirbo* t = Base();
    // The listing uses the block's mark itself: 0 until the first group selection is listed, 1
    // from then on, also while the point selections are tested. The value from before is put back
    // at the end.
    const uint8_t treff = b->ucValgt;
    b->ucValgt = 0;
    if (akt && t)
        t->LC_RxGr(&akt_.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    for (auto& u : b->Gruppe.Utvalg)
        if (!akt || (t && t->LU_TestUtvalg(b, u.get()))) {
            b->ucValgt = 1;
            settInnUtvalg(rot, u.get(), KE_GRUPPEUTVALG);
        }
    for (auto& u : b->Punkt.Utvalg)
        if (!akt || (t && t->LC_TestPktUtvalg(u.get(), akt_.pnr)))
            settInnUtvalg(rot, u.get(), KE_PUNKTUTVALG);
    b->ucValgt = treff;
}

void dlgKommandofilEditor::visPrioriteter()
{
    LC_UTVALG_BLOKK* b = Blokk();
    if (!b)
        return;
    auto* rot = kePost(nullptr, tre_, keeQ(lag_->HentVisningsnavn().substr(0, 259)), KE_ROT, nullptr);
    // Goes through the internal priorities in rising order, while the heading shows the original
    // number of the first selection found: sPrioritet 2 with sOrgPrioritet 50 reads "Prioritet
    // 50". Headings are made at the first hit, so unused priorities and empty kinds leave no item.
    for (int16_t n = 0; n <= b->sMaxPrioritet; ++n) {
        QTreeWidgetItem* overskrift = nullptr;
        for (int liste = 0; liste < 2; ++liste) {
            QTreeWidgetItem* gruppe = nullptr;
            for (auto& u : (liste == 0 ? b->Gruppe : b->Punkt).Utvalg) {
                if (u->sPrioritet != n)
                    continue;
                if (!overskrift)
                    overskrift = kePost(rot, nullptr, QStringLiteral("Prioritet %1").arg(u->sOrgPrioritet),
                                        KE_OVERSKRIFT, nullptr);
                if (!gruppe)
                    gruppe = kePost(overskrift, nullptr,
                                    liste == 0 ? QStringLiteral("Gruppeutvalg") : QStringLiteral("Punktutvalg"),
                                    KE_OVERSKRIFT, nullptr);
                settInnUtvalg(gruppe, u.get(), liste == 0 ? KE_GRUPPEUTVALG : KE_PUNKTUTVALG);
            }
        }
    }
}

void dlgKommandofilEditor::visTegnforklaring()
{
    cTegneregler* r = Regler();
    if (!r)
        return;
    auto* rot = kePost(nullptr, tre_, QString(), KE_ROT, nullptr);
    // The legend's own named rules come first. A name without rules is passed over, and of a rule
    // with several parts only the first is listed, here as for the elements below.
    for (int16_t i = 0; i < 6; ++i) {
        const std::u16string& navn = r->TegnforklaringNavn(i);
        auto deler = r->ReglerForEndring(navn);
        if (deler.empty())
            continue;
        auto* p = kePost(rot, nullptr, keeQ(navn), KE_TEGNFORKLARING, nullptr);
        kePost(p, nullptr, keeQ(keTypetekst(deler.front()->sType)), deler.front()->sType, deler.front());
    }
    for (const auto& g : r->HentTegnforklaringGrupper()) {
        auto* gp = kePost(rot, nullptr, keeQ(g.Navn), KE_TEGNFORKLARING, nullptr);
        for (const auto& e : g.Element) {
            auto* ep = kePost(gp, nullptr, keeQ(e.Forklaring), KE_TEGNFORKLARING, nullptr);
            for (const auto& regel : e.Regler) {
                auto deler = r->ReglerForEndring(regel);
                if (!deler.empty())
                    kePost(ep, nullptr, keeQ(keTypetekst(deler.front()->sType)), deler.front()->sType,
                           deler.front());
            }
        }
    }
}

void dlgKommandofilEditor::omfangEndret(int omfang)
{
    // Nothing to do when the click asks for the scope already shown.
    if ((omfang == 0) == !visAlle_)
        return;
    if (omfang == 0 && !aktGruppeHarUtvalg_)
        return;
    if (!forlatSide()) {
        // The click has already moved the button; this moves it back to the scope still in force.
        oppdaterKontroller();
        return;
    }
    // The blank page replaces the editing page before the tree is rebuilt, so that no page stays
    // on a record whose item is gone.
    visBlank();
    visAlle_ = omfang != 0;
    omfang_ = omfang;
    onsketAktGruppe_ = !visAlle_;
    byggTre();
    visBlank();
}

void dlgKommandofilEditor::modusEndret(int modus)
{
    if (modus == modus_)
        return;
    if (!forlatSide()) {
        oppdaterKontroller();
        return;
    }
    visBlank();
    modus_ = modus;
    // The view is changed before the question. Answering no leaves the legend view with an empty
    // tree, and another view can then be chosen.
    if (modus_ == 2 && Regler() && Regler()->HentTegnforklaringGrupper().empty()) {
        bygger_ = true;
        tre_->clear();
        bygger_ = false;
        oppdaterKontroller();
        if (!SporJaNei(u"Vil du opprette en tegnforklaringsdel i kommandofila?"))
            return;
        if (KomfilEndret() &&
            SporJaNei(u"Lagre endringer til kommandofil før tegnforklaring lages?\nEllers blir endringene borte..."))
            if (!lagre(lag_.get()))
                return;
        // Only the foreground layer's command file gets one.
        std::u16string feil;
        // For a layer other than the foreground the file is not touched, feil stays empty and the
        // message has no second line.
        if (lag_ != admin_.Framgrunn() || !LagTegnforklaringsdel(lag_->Komfil(), &feil)) {
            VisFeil(feil.empty() ? std::u16string(u"Kommandofil i framgrunn lot seg ikke åpne!")
                                 : u"Kommandofil i framgrunn lot seg ikke åpne!\n" + feil);
            return;
        }
        // From here on closing the dialog has to deal with the new part: Cancel takes it out
        // again, and OK asks about it.
        nyTegnforklaring_ = true;
        if (std::FILE* f = std::fopen(UT_TilPath(lag_->Komfil()).c_str(), "rb")) {
            // The rules in memory get the new definition from the file, under the layer's lock. No
            // layout is asked for, hence the null.
            auto laas = lag_->AvbrytTegning();
            LesTegnforklaringDef(*Regler(), f, nullptr);
            std::fclose(f);
        }
    }
    byggTre();
    oppdaterKontroller();
    visBlank();
}

void dlgKommandofilEditor::byttFil(int indeks)
{
    if (indeks < 0 || indeks >= static_cast<int>(lagListe_.size()))
        return;
    const LagPeker ny = lagListe_[static_cast<size_t>(indeks)];
    if (!ny || ny == lag_)
        return;
    // The box already shows the new file when this runs; it goes back to the layer still in use.
    const auto tilbake = [this] {
        for (size_t i = 0; i < lagListe_.size(); ++i)
            if (lagListe_[i] == lag_)
                filer_->setCurrentIndex(static_cast<int>(i));
    };
    if (!forlatSide()) {
        tilbake();
        return;
    }
    visBlank();
    // Cancel, or a save that fails, stays with the old file. No puts the old records back before
    // the layer is left, and yes goes on only once the file is written.
    if (KomfilEndret()) {
        const int svar = SporLagre(u"Lagre endringer til kommandofil?\n" + lag_->Komfil());
        if (svar < 0 || (svar == 1 && !lagre(lag_.get()))) {
            tilbake();
            return;
        }
        if (svar == 0)
            gjenopprett(lag_.get());
    }
    velgLag(ny);
    // The current group has a meaning in its own layer only, so other files are shown whole.
    // Coming back to that layer brings the limited view back if it was wished for.
    if (lag_ != aktLag_) {
        visAlle_ = true;
        omfang_ = 1;
    } else if (onsketAktGruppe_ && aktGruppeHarUtvalg_) {
        visAlle_ = false;
        omfang_ = 0;
    }
    modus_ = 1;
    // The items point to records of the layer just left, so they go before the pages are made
    // again.
    bygger_ = true;
    tre_->clear();
    bygger_ = false;
    // The editing pages anew, for the new layer's lists.
    for (int32_t id : {KE_SIDE_UTVALG, KE_SIDE_FLATE, KE_SIDE_PUNKT, KE_SIDE_STREK, KE_SIDE_TEKST, KE_SIDE_RASTER}) {
        FjernSide(FinnSide(id));
        LeggTilSide(id);
    }
    byggTre();
    oppdaterKontroller();
    visBlank();
}

bool dlgKommandofilEditor::avslutt(bool ok)
{
    if (!ok) {
        // The page is let go first, with its answer and messages ignored, so that whatever it
        // still writes to the records is undone by the restore below.
        if (auto* s = dynamic_cast<dlgKomfilSide*>(VistSide()); s && s->ErLastet()) {
            std::vector<std::u16string> m;
            s->Forlat(m);
        }
        visBlank();
        // The legend part is taken out of the file as well as out of the rules in memory; a
        // failure with the file is reported but does not stop the closing.
        if (nyTegnforklaring_ && lag_) {
            std::u16string feil;
            if (!GjenopprettKommandofil(lag_->Komfil(), &feil))
                VisFeil(feil);
            auto laas = lag_->AvbrytTegning();
            SlettTegnforklaring(*Regler());
        }
        // Covers each layer that was chosen in the dialog, not only the current one. A layer saved
        // on the way has a newer copy, so its saved state is what comes back.
        for (auto& [lag, kopi] : kopier_)
            gjenopprett(lag);
        return true;
    }
    if (!forlatSide())
        return false;
    visBlank();
    // Asked before the layers are gone through, so that a part the user does not want is removed
    // before any save. If the file cannot be put back, the dialog stays open.
    if (nyTegnforklaring_ && lag_ && !SporJaNei(u"Lagre den nye tegnforklaringsdelen?")) {
        std::u16string feil;
        if (!GjenopprettKommandofil(lag_->Komfil(), &feil)) {
            VisFeil(feil);
            return false;
        }
        auto laas = lag_->AvbrytTegning();
        SlettTegnforklaring(*Regler());
        // Cleared so that the question does not come again when a later answer keeps the dialog
        // open and OK is pressed once more.
        nyTegnforklaring_ = false;
    }
    // Each changed layer gets its own question. Layers already answered for stay saved or restored
    // when a later one is answered with Cancel.
    for (const LagPeker& l : lagListe_) {
        if (!lagEndret(l.get()))
            continue;
        const int svar = SporLagre(u"Lagre endringer til kommandofil?\n" + l->Komfil());
        if (svar < 0)
            return false;
        if (svar == 0)
            gjenopprett(l.get());
        else if (!lagre(l.get()))
            return false;
    }
    return true;
}

void dlgKommandofilEditor::onOk()
{
    if (avslutt(true))
        endDialog(plat::qt::dialog::Ok);
}

void dlgKommandofilEditor::onCancel()
{
    // The result is not needed: the Cancel path has no way of refusing.
    avslutt(false);
    endDialog(plat::qt::dialog::Cancel);
}
