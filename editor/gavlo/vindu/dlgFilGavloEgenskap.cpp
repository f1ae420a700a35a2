/*
 * Runs the modal dialog that precedes a write-back and keeps its choices in the extract's folder.
 * The constructor reads the stored choices into m_valg, copies them to the controls and lists the
 * undefined attributes. onOk goes the other way: controls to m_valg, then the checks, then the
 * file, and last the base class that closes the dialog. The work-list command and Cancel both
 * leave through onCancel, which stores nothing, so VisLagreEgenskaper returns true for OK alone.
 */
#include "dlgFilGavloEgenskap.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "AppVerktoy.h"
#include "GavloStatus.h"
#include "Notify.h"
#include "UT_Tekst.h"
#include "UiThread.h"

namespace fs = std::filesystem;

namespace {

// Passes the length explicitly because a view need not end in a null character; the key parts cut
// out in the constructor do not.
QString egenskapQ(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The three parts of the key compared without regard to case; "Antall"
// compares every pair as equal.
class EgenskapRad final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Qt calls this while sorting. An item outside a tree has no sort column and falls back to
    // column 0. For column 3 both a < b and b < a are false, which is how a sort sees two rows as
    // equal.
    bool operator<(const QTreeWidgetItem& annen) const override
    {
        const int k = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (k > 2)
            return false;
        return UT_SammenlignI(text(k).toStdU16String(), annen.text(k).toStdU16String()) < 0;
    }
};

void egenskapAdvarsel(const std::u16string& tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"Lagre tilbake", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

} // namespace

dlgFilGavloEgenskap::dlgFilGavloEgenskap(fs::path mappe, std::u16string uttrekk,
                                         const GavloUdefinerteEgenskaper* udefinerte,
                                         std::function<void()> arbeidsliste, QWidget* parent)
    : plat::qt::Dialog(parent), m_mappe(std::move(mappe)), m_udefinerte(udefinerte),
      m_arbeidsliste(std::move(arbeidsliste))
{
    setWindowTitle(egenskapQ(u"Lagre tilbake \"" + uttrekk + u"\""));
    const QFontMetrics fm(font());
    // Positions are given in dialog units: a quarter of the average character width across and an
    // eighth of the font height down. With a character width of 8 and a height of 16 both factors
    // are 2, so 423 by 360 units become 846 by 720 pixels. px adds 0.5 before truncating, which
    // rounds to the nearest pixel: 7 units at 1.75 give 12.25 and end as 12.
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    auto sett = [&](QWidget* w, int x, int y, int b, int h) { w->setGeometry(px(x, ex), px(y, ey), px(b, ex), px(h, ey)); };
    resize(px(423, ex), px(360, ey));

    sett(new QLabel(QStringLiteral("Kommentar:"), this), 7, 7, 200, 9);
    m_kommentar = new QPlainTextEdit(this);
    sett(m_kommentar, 7, 17, 318, 88);
    setItemId(m_kommentar, IDC_KOMMENTAR);
    struct Knapp {
        int id;
        const char* tekst;
        int y;
    };
    // The id decides where a click ends up: onCommand handles IDC_ARBEIDSLISTE itself and leaves
    // the two standard ids to the base class. The same id is what enableItem uses later to find
    // the button, so both bindCommand and setItemId are needed.
    for (const Knapp& k : {Knapp{plat::qt::dialog::Ok, "Start lagring", 17},
                           Knapp{IDC_ARBEIDSLISTE, "Lag arbeidsliste", 35},
                           Knapp{plat::qt::dialog::Cancel, "Avbryt", 53}}) {
        auto* b = new QPushButton(QString::fromUtf8(k.tekst), this);
        sett(b, 335, k.y, 81, 14);
        bindCommand(b, k.id);
        setItemId(b, k.id);
        if (k.id == plat::qt::dialog::Ok)
            b->setDefault(true);
    }

    m_kos = new QGroupBox(QStringLiteral("KOS"), this);
    sett(m_kos, 7, 110, 409, 92);
    setItemId(m_kos, IDC_KOS);
    // Children of the group box are placed relative to its corner, so they call setGeometry
    // directly instead of sett with dialog positions. Disabling the group also disables each of
    // them.
    m_aktivitetslogg = new QCheckBox(QStringLiteral("Lagre til aktivitetslogg"), m_kos);
    m_aktivitetslogg->setGeometry(px(7, ex), px(12, ey), px(150, ex), px(10, ey));
    setItemId(m_aktivitetslogg, IDC_AKTIVITETSLOGG);
    auto* lType = new QLabel(QStringLiteral("Velg aktivitetstype:"), m_kos);
    lType->setGeometry(px(7, ex), px(28, ey), px(80, ex), px(9, ey));
    m_aktivitetstype = new QComboBox(m_kos);
    m_aktivitetstype->setGeometry(px(90, ex), px(26, ey), px(110, ex), px(12, ey));
    setItemId(m_aktivitetstype, IDC_AKTIVITETSTYPE);
    auto* lSett = new QLabel(QStringLiteral("Velg datasett:"), m_kos);
    lSett->setGeometry(px(7, ex), px(45, ey), px(80, ex), px(9, ey));
    m_datasett = new QComboBox(m_kos);
    m_datasett->setGeometry(px(90, ex), px(43, ey), px(110, ex), px(12, ey));
    setItemId(m_datasett, IDC_DATASETT);
    m_flagg = new QCheckBox(QStringLiteral("Flagg"), m_kos);
    m_flagg->setGeometry(px(7, ex), px(62, ey), px(80, ex), px(10, ey));
    setItemId(m_flagg, IDC_FLAGG);
    auto* lKom = new QLabel(QStringLiteral("Velg berørte kommuner:"), m_kos);
    lKom->setGeometry(px(215, ex), px(12, ey), px(180, ex), px(9, ey));
    m_kommuner = new QListWidget(m_kos);
    m_kommuner->setSelectionMode(QAbstractItemView::MultiSelection);
    m_kommuner->setGeometry(px(215, ex), px(22, ey), px(185, ex), px(64, ey));
    setItemId(m_kommuner, IDC_KOMMUNER);

    auto* udef = new QGroupBox(QStringLiteral("Egenskaper som ikke er definert i objektkatalogen"), this);
    sett(udef, 7, 206, 409, 148);
    m_lagreUdefinerte = new QCheckBox(QStringLiteral("Lagre udefinerte egenskaper"), udef);
    m_lagreUdefinerte->setGeometry(px(7, ex), px(12, ey), px(200, ex), px(10, ey));
    setItemId(m_lagreUdefinerte, IDC_LAGRE_UDEFINERTE);
    m_liste = new QTreeWidget(udef);
    m_liste->setGeometry(px(7, ex), px(26, ey), px(395, ex), px(116, ey));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemId(m_liste, IDC_UDEFINERTE);

    // The choices of the last write-back of this extract.
    Gavlo_LesKommentar(m_mappe, m_valg);
    // The flags are integers in m_valg: a nonzero value ticks its box, and onOk turns the box back
    // into 1 or 0.
    m_kommentar->setPlainText(egenskapQ(m_valg.kommentar));
    m_lagreUdefinerte->setChecked(m_valg.lagreUdefinerte != 0);
    m_aktivitetslogg->setChecked(m_valg.aktivitetslogg != 0);
    m_flagg->setChecked(m_valg.flagg != 0);

    // Nothing fills the KOS lists, so they stay off; without the settings'
    // "PROFF" folder the whole group is off.
    m_aktivitetstype->setEnabled(false);
    m_datasett->setEnabled(false);
    m_kommuner->setEnabled(false);
    if (!FinnesProffKatalog(HentArbeidskatalog())) {
        m_kos->setEnabled(false);
    }

    m_liste->setHeaderLabels({QStringLiteral("  Arkiv"), QStringLiteral("Objekttype"), QStringLiteral("Egenskap"),
                              QStringLiteral("Antall")});
    m_liste->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The widths are shares of the space inside the frame. With b = 600 the columns ask for 150,
    // 150, 150 and 100, in total 550, so they fit without scrolling sideways.
    const int b = m_liste->width() - 2 * m_liste->frameWidth();
    for (int i = 0; i < 3; ++i)
        m_liste->setColumnWidth(i, b / 4);
    m_liste->setColumnWidth(3, b / 6);
    // A null map counts as an empty one. The placeholder is a plain item, and the sorting below is
    // not connected for it.
    if (!m_udefinerte || m_udefinerte->empty()) {
        auto* it = new QTreeWidgetItem(m_liste);
        it->setText(0, QStringLiteral("Ingen udefinerte egenskaper."));
    } else {
        for (const auto& [nokkel, antall] : *m_udefinerte) {
            // Giving the list as parent adds the row at once and hands its ownership to the list.
            // The rows start in the order of the map's keys.
            auto* it = new EgenskapRad(m_liste);
            size_t fra = 0;
            // Cuts the key at its first two separators. For "A|VEG|navn" til is 1, then 5, and the
            // third part runs to the end. Further separators stay in the third part, so "a|b|c|d"
            // shows "c|d" there. A key with too few separators leaves the remaining columns blank.
            for (int k = 0; k < 3; ++k) {
                const size_t til = k < 2 ? nokkel.find(u'|', fra) : std::u16string::npos;
                it->setText(k, egenskapQ(std::u16string_view(nokkel).substr(fra, til == std::u16string::npos
                                                                                      ? std::u16string::npos
                                                                                      : til - fra)));
                if (til == std::u16string::npos)
                    break;
                fra = til + 1;
            }
            it->setText(3, QString::number(antall));
            it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Each click sorts ascending, so a second click on the same header does not reverse the
        // order. sortItems makes the clicked column the sort column, which EgenskapRad reads when
        // it compares.
        m_liste->header()->setSectionsClickable(true);
        connect(m_liste->header(), &QHeaderView::sectionClicked, this,
                [this](int k) { m_liste->sortItems(k, Qt::AscendingOrder); });
    }
    // The box got its stored state before this connection existed, so no signal has set the
    // buttons yet; the direct call below does it.
    connect(m_lagreUdefinerte, &QCheckBox::toggled, this, [this] { OppdaterKnapper(); });
    OppdaterKnapper();
}

// Lets the write-back start only when the fate of the undefined attributes is settled. Without
// such attributes OK is on and the work list off. With some, the work list is on, and OK follows
// the check box: the user must agree to write them back, or leave by the work list or Cancel. It
// must run again whenever the box changes.
void dlgFilGavloEgenskap::OppdaterKnapper()
{
    const bool tom = !m_udefinerte || m_udefinerte->empty();
    enableItem(plat::qt::dialog::Ok, tom || m_lagreUdefinerte->isChecked());
    enableItem(IDC_ARBEIDSLISTE, !tom);
}

// The work list replaces the write-back: after the callback, which may be empty, the dialog ends
// as cancelled, so the caller does not go on and the choices are not written to the folder.
void dlgFilGavloEgenskap::onCommand(int id, int notification)
{
    if (id == IDC_ARBEIDSLISTE) {
        if (m_arbeidsliste)
            m_arbeidsliste();
        Gavlo_Melding(u"Arbeidsliste opprettet (Hentes med Vis/Arbeidsliste).");
        onCancel();
        return;
    }
    plat::qt::Dialog::onCommand(id, notification);
}

// Fills m_valg first and checks it afterwards. A failed check shows its warning and returns
// without reaching the base class, so the dialog stays open with nothing written, and the next OK
// reads the controls afresh. Only the first failing check is reported.
void dlgFilGavloEgenskap::onOk()
{
    m_valg.lagreUdefinerte = m_lagreUdefinerte->isChecked() ? 1 : 0;
    m_valg.kommentar = m_kommentar->toPlainText().toStdU16String();
    m_valg.aktivitetslogg = m_aktivitetslogg->isChecked() ? 1 : 0;
    m_valg.aktivitetstype = m_aktivitetstype->currentText().toStdU16String();
    m_valg.datasett = m_datasett->currentText().toStdU16String();
    m_valg.flagg = m_flagg->isChecked() ? 1 : 0;
    if (m_valg.aktivitetslogg) {
        if (m_valg.aktivitetstype.empty())
            return egenskapAdvarsel(u"Aktivitetstype er ikke valgt");
        if (m_valg.datasett.empty())
            return egenskapAdvarsel(u"Datasett er ikke valgt");
        // The selection is only tested here; the chosen municipalities are not copied into m_valg.
        if (m_kommuner->selectedItems().isEmpty())
            return egenskapAdvarsel(u"Kommuner som er berørt av uttrekket er ikke valgt");
    }
    // A file that cannot be written does not stop the write-back.
    Gavlo_SkrivKommentar(m_mappe, m_valg);
    plat::qt::Dialog::onOk();
}

// Shared by Cancel and the work-list command, so the message about the aborted write-back follows
// both.
void dlgFilGavloEgenskap::onCancel()
{
    Gavlo_Melding(u"Tilbakelagring avbrutt.");
    plat::qt::Dialog::onCancel();
}

// The output pointers may be null, and they are written only after OK; on any other ending the
// caller's values stay as they were.
bool VisLagreEgenskaper(QWidget* eier, const fs::path& mappe, const std::u16string& uttrekk,
                        const GavloUdefinerteEgenskaper& udefinerte, const std::function<void()>& arbeidsliste,
                        int32_t* lagreUdefinerte, std::u16string* kommentar)
{
    int32_t flagg = 0;
    std::u16string tekst;
    const int svar = plat::qt::runModal([&] {
        dlgFilGavloEgenskap d(mappe, uttrekk, &udefinerte, arbeidsliste, eier);
        const int r = plat::qt::execDialog(d);
        // The dialog dies with this lambda, so its results are copied to the outer locals first.
        // The comment comes from Kommentar(), which passes m_valg through GavloKommentarTilLagring
        // instead of giving the raw text of the field.
        flagg = d.LagreUdefinerte();
        tekst = d.Kommentar();
        return r;
    });
    if (svar != plat::qt::dialog::Ok)
        return false;
    if (lagreUdefinerte)
        *lagreUdefinerte = flagg;
    if (kommentar)
        *kommentar = std::move(tekst);
    return true;
}
