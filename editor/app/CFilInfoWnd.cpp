/*
 * Shows the values of one open data file in a list of groups and properties. A request clears the
 * list, remembers the path and starts a job; the job reads the values under the base lock and
 * sends them back as a message, which fills the list or clears it. The remembered path ties the
 * answer to the request, so an answer for another file is not shown. The names in the first column
 * are also the keys for setting and reading values, and must be spelt alike everywhere.
 */
#include "CFilInfoWnd.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "LangJobb.h"
#include "Number.h"
#include "SorterStrengTabell.h"
#include "KovlaUi.h"
#include "UT_Sti.h"
#include "Window.h"
#include "CKovlaToolBar.h"

namespace pq = plat::qt;

namespace {

// Carries the read job's answer: w is 1 when the file was found, l points to the values.
constexpr uint32_t kFilInfoFyll = pq::msg::User + 66;

QString fiQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QString fiTall(double v)
{
    return QString::fromStdString(plat::formatFixed(v, 2));
}

} // namespace

// The code is compared as a whole, not bit by bit: 3 gives "UKJENT", not a mix of 1 and 2.
std::u16string FilInfoTegnsett(int32_t kode)
{
    switch (kode) {
    case 1: return u"DOSN8";
    case 2: return u"ND7";
    case 4: return u"DECM8";
    case 8: return u"DECN7";
    case 16: return u"ISO8859";
    case 32: return u"UTF-8";
    default: return u"UKJENT";
    }
}

// 450 becomes 4.5 and then "4.50". Copying char by char is enough because digits and the point are
// ASCII.
std::u16string FilInfoZozoVersjon(int32_t hundredeler)
{
    const std::string b = plat::formatFixed(hundredeler / 100.0, 2);
    return std::u16string(b.begin(), b.end());
}

CFilInfoWnd::CFilInfoWnd(QWidget* forelder) : CKovlaDockablePane(forelder)
{
    setWindowTitle(QStringLiteral("FilInfo"));
    setObjectName(QStringLiteral("FilInfo"));
    auto* innhold = new QWidget(this);
    auto* l = new QVBoxLayout(innhold);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    bar_ = new CKovlaToolBar(QString(), innhold);
    bar_->setIconSize(QSize(16, 16));
    // The lambda reads liste_ when the button is pressed, so it may be connected before the list
    // is made.
    bar_->addAction(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton), QStringLiteral("Utvid alle"),
                    this, [this] { liste_->expandAll(); });
    alfabetisk_ = bar_->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QStringLiteral("Alfabetisk"));
    alfabetisk_->setCheckable(true);
    QObject::connect(alfabetisk_, &QAction::toggled, this, [this](bool paa) { sorter(paa); });
    liste_ = new QTreeWidget(innhold);
    liste_->setColumnCount(2);
    liste_->setHeaderHidden(true);
    liste_->setRootIsDecorated(true);
    liste_->setAlternatingRowColors(true);
    liste_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    beskrivelse_ = new QLabel(innhold);
    beskrivelse_->setFrameShape(QFrame::StyledPanel);
    beskrivelse_->setWordWrap(true);
    beskrivelse_->setMinimumHeight(beskrivelse_->fontMetrics().height() * 2 + 6);
    l->addWidget(bar_);
    l->addWidget(liste_, 1);
    l->addWidget(beskrivelse_);
    setWidget(innhold);
    // A group has no parent and shows its name alone; a property also shows its description, taken
    // from the tool tip. No current item empties the line.
    QObject::connect(liste_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* i) {
        beskrivelse_->setText(i ? (i->parent() ? QStringLiteral("<b>%1</b><br>%2").arg(i->text(0), i->toolTip(0))
                                               : QStringLiteral("<b>%1</b>").arg(i->text(0)))
                                : QString());
    });

    const auto gruppe = [this](const QString& navn) {
        auto* g = new QTreeWidgetItem(liste_, {navn});
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        g->setFirstColumnSpanned(true);
        return g;
    };
    // This group must be made first, with its three properties: VisFilInfo takes the group of the
    // first entry in poster_ for its waiting text.
    QTreeWidgetItem* g = gruppe(QStringLiteral("Filnavn"));
    egenskap(g, QStringLiteral("Navn"), QStringLiteral("Filnavn uten sti og type"));
    egenskap(g, QStringLiteral("Type"), QStringLiteral("Filtype"));
    egenskap(g, QStringLiteral("Sti"), QStringLiteral("Fullt navn"));
    g = gruppe(QStringLiteral("Område (base)"));
    egenskap(g, QStringLiteral("MinNord"), QStringLiteral("Min Nord"));
    egenskap(g, QStringLiteral("MinAust"), QStringLiteral("Min Øst"));
    egenskap(g, QStringLiteral("MaxNord"), QStringLiteral("Max Nord"));
    egenskap(g, QStringLiteral("MaxØst"), QStringLiteral("Max Øst"));
    g = gruppe(QStringLiteral("Filadm."));
    egenskap(g, QStringLiteral("Ant. gr."), QStringLiteral("Antall grupper i filen"))->setText(1, QStringLiteral("777"));
    egenskap(g, QStringLiteral("ZOZO-versjon"), QStringLiteral("ZOZO-versjon"));
    egenskap(g, QStringLiteral("ZOZO-nivå"), QStringLiteral("ZOZO-nivå"))->setText(1, QStringLiteral("86"));
    egenskap(g, QStringLiteral("Baseversjon"), QStringLiteral("Baseversjon"));
    egenskap(g, QStringLiteral("Indeksfil-versjon"), QStringLiteral("Indeksfil-versjon"));
    egenskap(g, QStringLiteral("Tegnsett"), QStringLiteral("Tegnsett"));
    g = gruppe(QStringLiteral("Diverse"));
    egenskap(g, QStringLiteral("Utfil"), QStringLiteral("Angir om filen er satt som Utfil"));
    liste_->expandAll();
    LeggTilFontvindu(liste_);
    // Comes last because it hides the groups through poster_, which must be filled by then.
    Tom();
}

// Makes a property under its group and records both in poster_. The group is stored beside the
// item because the alphabetic view takes the item out of it, and parent() can then no longer tell
// where it belongs.
QTreeWidgetItem* CFilInfoWnd::egenskap(QTreeWidgetItem* gruppe, const QString& navn, const QString& beskrivelse)
{
    auto* i = new QTreeWidgetItem(gruppe, {navn, QStringLiteral("Verdi")});
    i->setData(0, Qt::UserRole, static_cast<int>(poster_.size()));
    i->setToolTip(0, beskrivelse);
    i->setToolTip(1, beskrivelse);
    poster_.push_back({i, gruppe});
    return i;
}

void CFilInfoWnd::sorter(bool alfabetisk)
{
    // Alphabetic: every property in one list without the groups; grouped:
    // each back in its group in the order they were made in.
    alfabetiskVist_ = alfabetisk;
    // Only this copy is sorted; poster_ keeps the order of creation, which the grouped view is
    // rebuilt from.
    std::vector<Post> poster = poster_;
    // Each item is taken out of its present place first, since Qt does not insert an item that
    // still belongs to a tree or a parent.
    for (const Post& p : poster) {
        if (QTreeWidgetItem* f = p.verdi->parent())
            f->removeChild(p.verdi);
        else
            liste_->takeTopLevelItem(liste_->indexOfTopLevelItem(p.verdi));
    }
    if (alfabetisk) {
        // Our own Norwegian order: the process locale must not decide it.
        std::stable_sort(poster.begin(), poster.end(), [](const Post& a, const Post& b) {
            return NorskSammenlign(a.verdi->text(0).toStdU16String(), b.verdi->text(0).toStdU16String()) < 0;
        });
        for (const Post& p : poster)
            liste_->addTopLevelItem(p.verdi);
    } else {
        for (const Post& p : poster)
            p.gruppe->addChild(p.verdi);
    }
    // What is hidden differs between the two views, so it is worked out again after the move.
    oppdaterSynlighet();
    liste_->expandAll();
}

// Only stores the flag on the group; nothing changes on screen until oppdaterSynlighet has run.
void CFilInfoWnd::settGruppeSynlig(QTreeWidgetItem* gruppe, bool synlig)
{
    gruppe->setData(0, Qt::UserRole + 1, synlig);
}

// In the grouped view an unflagged group is hidden with all below it. In the alphabetic view the
// groups are empty and always hidden, so each property follows its group's flag instead.
void CFilInfoWnd::oppdaterSynlighet()
{
    for (const Post& p : poster_) {
        const bool synlig = p.gruppe->data(0, Qt::UserRole + 1).toBool();
        p.gruppe->setHidden(alfabetiskVist_ || !synlig);
        p.verdi->setHidden(alfabetiskVist_ && !synlig);
    }
}

// Hides the groups but leaves the old texts in the cells. Clearing vistFil_ also makes
// PanelMelding ignore an answer still on its way.
void CFilInfoWnd::Tom()
{
    for (const Post& p : poster_)
        settGruppeSynlig(p.gruppe, false);
    oppdaterSynlighet();
    vistFil_.clear();
    beskrivelse_->clear();
}

// Goes by the group flags, not the texts, so the pane counts as filled while it still shows
// "Oppdaterer...".
bool CFilInfoWnd::ErTom() const
{
    for (const Post& p : poster_)
        if (p.gruppe->data(0, Qt::UserRole + 1).toBool())
            return false;
    return true;
}

// Gives the cell's text whether or not its group is shown; an unknown name gives an empty string.
QString CFilInfoWnd::Verdi(const QString& egenskap) const
{
    for (const Post& p : poster_)
        if (p.verdi->text(0) == egenskap)
            return p.verdi->text(1);
    return {};
}

void CFilInfoWnd::VisFilInfo(const std::u16string& sti)
{
    if (sti.empty()) {
        Tom();
        return;
    }
    Tom();
    // The first group's three names until the values come.
    if (!poster_.empty()) {
        QTreeWidgetItem* forste = poster_.front().gruppe;
        settGruppeSynlig(forste, true);
        int n = 0;
        // The counter moves only for items of the first group, as the left side of && is tested
        // first.
        for (const Post& p : poster_)
            if (p.gruppe == forste && n++ < 3)
                p.verdi->setText(1, QStringLiteral("Oppdaterer..."));
        oppdaterSynlighet();
    }
    if (!ErSynlig())
        ShowPane(true);
    // Stored after Tom and ShowPane: Tom clears the path, and PanelVist calls Tom when the pane is
    // visible.
    vistFil_ = sti;
    // The values are read when the running file or drawing job is done.
    // Read on the worker, where the base lock may be waited for; shown on
    // the UI thread (1090).
    const pq::WindowId meg = Handle();
    if (!LJ_KanStarteJobb(u"VisFilInfo", 0))
        return;
    // The job holds the window id and a copy of the path, not the pane. The values live on the
    // job's stack, so the receiver must not keep the pointer.
    StartLangJobb(u"VisFilInfo", LJ_VISNING, kIngenVindu, [meg, sti] {
        FilInfoVerdier v;
        const bool funnet = LesFilInfo(sti, v);
        pq::sendMessage(meg, kFilInfoFyll, funnet ? 1 : 0, reinterpret_cast<intptr_t>(&v));
    }, 0);
}

// Gives false without a document, for an empty path or for a file that is not found, and then
// leaves v untouched.
bool LesFilInfo(const std::u16string& sti, FilInfoVerdier& v)
{
    CKovlaDoc* doc = KovlaApp().Dokument();
    if (!doc || sti.empty())
        return false;
    // Taken before the lookup and held to the end, because fil points to data in the base that is
    // read field by field below.
    auto laas = doc->LaasBaser();
    CLagAdmin& admin = doc->LagAdmin();
    LC_FILADM* fil = nullptr;
    CTirbo* base = admin.FinnFil(sti, &fil);
    if (!base || !fil || !base->LC_ErFilpeker(fil))
        return false;
    // "/data/vei.zoz" gives the name "vei" and the type ".zoz", with the dot.
    const std::filesystem::path p = UT_TilPath(fil->Navn);
    v.sti = fil->Navn;
    v.navn = p.stem().u16string();
    v.type = p.extension().u16string();
    base->LC_GetFiOmr(fil, &v.minA, &v.minN, &v.maxA, &v.maxN);
    v.baseversjon = fil->szVersjon;
    v.indeksversjon = fil->szIdxVersjon;
    v.antallGrupper = fil->lAntGr;
    v.zozoVersjon = fil->sZozoVersjon;
    v.zozoNiva = fil->sZozoNiva;
    v.tegnsett = fil->sTegnsett;
    v.utfil = admin.DigitaliseringsFil() == fil;
    return true;
}

// Flags every group as shown, then writes each value into the cell with the matching name. It does
// not touch vistFil_; that belongs to VisFilInfo and Tom.
void CFilInfoWnd::Fyll(const FilInfoVerdier& v)
{
    for (const Post& p : poster_)
        settGruppeSynlig(p.gruppe, true);
    oppdaterSynlighet();
    // A name that matches no property changes nothing and gives no error, so a renamed property
    // must be renamed here too.
    const auto sett = [this](const QString& e, const QString& verdi) {
        for (const Post& p : poster_)
            if (p.verdi->text(0) == e)
                p.verdi->setText(1, verdi);
    };
    sett(QStringLiteral("Navn"), fiQ(v.navn));
    sett(QStringLiteral("Sti"), fiQ(v.sti));
    sett(QStringLiteral("Type"), fiQ(v.type));
    sett(QStringLiteral("MinNord"), fiTall(v.minN));
    sett(QStringLiteral("MinAust"), fiTall(v.minA));
    sett(QStringLiteral("MaxNord"), fiTall(v.maxN));
    // The key is "MaxØst" although its counterpart is "MinAust"; both must stay as the constructor
    // spells them.
    sett(QStringLiteral("MaxØst"), fiTall(v.maxA));
    sett(QStringLiteral("Baseversjon"), fiQ(v.baseversjon));
    sett(QStringLiteral("Indeksfil-versjon"), fiQ(v.indeksversjon));
    sett(QStringLiteral("Ant. gr."), QString::number(v.antallGrupper));
    sett(QStringLiteral("ZOZO-versjon"), fiQ(FilInfoZozoVersjon(v.zozoVersjon)));
    sett(QStringLiteral("ZOZO-nivå"), QString::number(v.zozoNiva));
    sett(QStringLiteral("Tegnsett"), fiQ(FilInfoTegnsett(v.tegnsett)));
    sett(QStringLiteral("Utfil"), v.utfil ? QStringLiteral("Ja") : QStringLiteral("Nei"));
    liste_->resizeColumnToContents(0);
}

void CFilInfoWnd::SjekkFilInfo()
{
    if (vistFil_.empty())
        return;
    // From the document's list of open files (the UI thread does not wait
    // for the base lock).
    CKovlaDoc* doc = KovlaApp().Dokument();
    bool finnes = false;
    // The paths are compared character by character, so another spelling of the same file counts
    // as closed.
    if (doc)
        for (const cApenFil& f : doc->Filer())
            finnes = finnes || f.navn == vistFil_;
    if (!finnes)
        Tom();
}

intptr_t CFilInfoWnd::PanelMelding(uint32_t m, uintptr_t w, intptr_t l)
{
    // An empty vistFil_ means the pane was cleared after the request, and the answer is dropped.
    if (m != kFilInfoFyll || vistFil_.empty())
        return 0;
    // Valid only during this call; Fyll copies what it needs into the cells.
    const auto* v = reinterpret_cast<const FilInfoVerdier*>(l);
    // A file closed before the read, or another file asked for since.
    if (w == 0 || !v || v->sti != vistFil_)
        Tom();
    else
        Fyll(*v);
    return 0;
}

void CFilInfoWnd::PanelVist()
{
    if (ErSynlig())
        Tom();
}
