/*
 * Runs the window that lists the extracts of a Gavlo folder and starts commands on them.
 * LesUttrekk fills m_elementer and the list, whose rows carry an index into it, and the selection
 * decides through OppdaterKnapper which buttons are on. Undo, store, delete and control go through
 * KjorJobb, which works on copies of the chosen extracts, keeps the buttons off meanwhile and
 * reads the folder again afterwards. The other commands work directly on the elements. Records are
 * read again with SjekkUttrekk before most commands use them, since the files may have changed
 * since the list was filled.
 */
#include "dlgFilGavlo.h"

#include "GavloKontroll.h"
#include "GavloLagre.h"

#include <algorithm>

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QTreeWidget>
#include <QtCore/QPointer>

#include "GavloLagre.h"
#include "GavloRapport.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "CTirboTjenester.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "GavloIkon.h"
#include "TypeRegisterBla.h"
#include "UiThread.h"
#include "dlgFilGavloArkivlogg.h"
#include "dlgFilGavloUttrekkStatus.h"

namespace fs = std::filesystem;

namespace {

QString listeQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// Held in column 0: the row's index into m_elementer. The next role is held in column 2: the size
// as a number, for sorting.
constexpr int kListeElement = Qt::UserRole;
constexpr int kListeStorrelse = Qt::UserRole + 1;

// Name, date and task compared without regard to case, size as a number.
class ListeRad final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& annen) const override
    {
        // An item that is not in a tree yet has no sort column and compares by name.
        const int k = treeWidget() ? treeWidget()->sortColumn() : 0;
        // As text, 1000 KB would come before 900 KB.
        if (k == 2)
            return data(2, kListeStorrelse).toLongLong() < annen.data(2, kListeStorrelse).toLongLong();
        // Dates are compared as text too, which follows time only as long as they are written with
        // the year first.
        return text(k).compare(annen.text(k), Qt::CaseInsensitive) < 0;
    }
};

// Ties a button's command id and UTF-8 label to the bit that OppdaterKnapper tests for it. The
// order of the table is the order of the buttons from top to bottom.
struct ListeKnapp {
    int id;
    const char* tekst;
    uint32_t bit;
};
constexpr ListeKnapp kListeKnapper[] = {
    {dlgFilGavlo::IDC_NYTT, "&Nytt uttrekk...", UK_Nytt},
    {dlgFilGavlo::IDC_AAPNE, "&Åpne", UK_Aapne},
    {dlgFilGavlo::IDC_HENT, "Hent", UK_Hent},
    {dlgFilGavlo::IDC_KONTROLL, "ZOZO-&kontroll...", UK_Kontroll},
    {dlgFilGavlo::IDC_LAGRE, "&Lagre tilbake...", UK_Lagre},
    {dlgFilGavlo::IDC_ANGRE, "&Angre...", UK_Angre},
    {dlgFilGavlo::IDC_SLETT, "&Slett...", UK_Slett},
    {dlgFilGavlo::IDC_STATUS, "Rediger status...", UK_RedigerStatus},
    {dlgFilGavlo::IDC_KATALOG, "&Objektkatalog...", UK_Objektkatalog},
    {dlgFilGavlo::IDC_LOGG_UT, "&Logg fra uttrekk...", UK_LoggUttrekk},
    {dlgFilGavlo::IDC_LOGG_INN, "Lo&gg fra lagring...", UK_LoggLagring},
    {dlgFilGavlo::IDC_AVSLUTT, "&Avslutt", UK_Avslutt},
};

void listeInfo(const std::u16string& tittel, const std::u16string& tekst,
               plat::NotifyKind type = plat::NotifyKind::Info)
{
    plat::notify({type, tittel, tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// The one selected extract of a command that takes one; nullptr after the
// box for none or several.
UttrekkElement* listeEttValgt(const std::vector<UttrekkElement*>& valgte, const std::u16string& tittel,
                              const char16_t* ingen, const char16_t* flere)
{
    if (valgte.size() != 1) {
        listeInfo(tittel, valgte.empty() ? ingen : flere);
        return nullptr;
    }
    return valgte.front();
}

// Whether the command may work on the extract: its record read again from
// its folder (GAVLO 12 when it cannot be) and nothing in its state against
// it (the command's refusal).
bool listeKanTas(UttrekkElement& e, const char16_t* etikett, int (*nekt)(const cUttrekksfil&))
{
    // The reading comes first because nekt judges e.post, which must be the record as it is on
    // disk now. nekt returns 0 when the command may go on, otherwise the number of the GAVLO
    // message to show.
    if (!SjekkUttrekk(e)) {
        HL_ModulMelding(u"GAVLO", 12, etikett, e.post.navn);
        return false;
    }
    if (const int n = nekt(e.post)) {
        HL_ModulMelding(u"GAVLO", n, etikett, e.post.navn);
        return false;
    }
    return true;
}

// The default answer is No, so only a definite Yes lets the caller go on.
bool listeJa(const std::u16string& tittel, const std::u16string& tekst)
{
    return plat::notify({plat::NotifyKind::Warning, tittel, tekst, plat::NotifyButtons::YesNo,
                         plat::NotifyAnswer::No}) == plat::NotifyAnswer::Yes;
}

// "Bekreft sletting av uttrekk.": Ja, Ja til alle, Nei, Avbryt.
int listeBekreft(QWidget* eier, const std::u16string& sporsmaal)
{
    // Asked from the delete job: the box is the UI thread's.
    if (!plat::qt::isUiThread())
        return plat::qt::runModal([&] { return listeBekreft(eier, sporsmaal); });
    QMessageBox boks(QMessageBox::Question, QStringLiteral("Bekreft sletting av uttrekk."), listeQ(sporsmaal),
                     QMessageBox::NoButton, eier);
    QPushButton* ja = boks.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* alle = boks.addButton(QStringLiteral("Ja til alle"), QMessageBox::YesRole);
    QPushButton* nei = boks.addButton(QStringLiteral("Nei"), QMessageBox::NoRole);
    QPushButton* avbryt = boks.addButton(QStringLiteral("Avbryt"), QMessageBox::RejectRole);
    boks.setDefaultButton(ja);
    // Escape and the window's close button count as Avbryt. Anything but the three buttons tested
    // below ends as kSlettAvbryt.
    boks.setEscapeButton(avbryt);
    boks.exec();
    if (boks.clickedButton() == ja)
        return kSlettJa;
    if (boks.clickedButton() == alle)
        return kSlettJaTilAlle;
    if (boks.clickedButton() == nei)
        return kSlettNei;
    return kSlettAvbryt;
}

} // namespace

QIcon UttrekkIkon(int indeks)
{
    // Page colour and mark of each image; 0 is a ball.
    struct Bilde {
        QColor farge;
        const char* merke;
    };
    static const Bilde bilder[15] = {
        {QColor(0, 170, 0), "?"},      {Qt::white, "="},           {Qt::white, "U"},
        {Qt::white, "?"},              {QColor(255, 230, 0), "="}, {QColor(255, 230, 0), "U"},
        {QColor(220, 0, 220), "#"},    {QColor(255, 230, 0), "L"}, {QColor(0, 190, 0), "L"},
        {QColor(0, 190, 0), "X"},      {QColor(230, 0, 0), "?"},   {QColor(230, 0, 0), "F"},
        {QColor(160, 160, 160), ">"}, {Qt::white, "i"},           {QColor(220, 0, 220), "i"},
    };
    // An index outside 0 to 14 takes the colour and mark of the first entry.
    const Bilde& b = bilder[indeks >= 0 && indeks < 15 ? indeks : 0];
    return GavloMerkeIkon(indeks == 0 ? GavloIkonForm::Ball : GavloIkonForm::Side, b.farge, b.merke);
}

dlgFilGavlo::dlgFilGavlo(fs::path rot, Handlinger h, QWidget* parent)
    : plat::qt::Dialog(parent), m_rot(std::move(rot)), m_h(std::move(h))
{
    std::error_code ec;
    // Made absolute so that a later change of the current directory does not point the window at
    // another folder.
    m_rot = fs::absolute(m_rot, ec);
    setWindowTitle(listeQ(UT_Fmt(u"Uttrekk fra Gavlo (Gavlo-katalog: %s )", m_rot.u16string())));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    // Dialog units to whole pixels, rounded to nearest: 7 units at a scale of 1.75 are 12.25 and
    // give 12.
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    resize(px(503, ex), px(341, ey));

    m_liste = new QTreeWidget(this);
    m_liste->setGeometry(px(7, ex), px(7, ey), px(400, ex), px(327, ey));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setHeaderLabels({QStringLiteral("   Navn"), QStringLiteral("Dato"), QStringLiteral("Størrelse"),
                              QStringLiteral("Kilde")});
    m_liste->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    const int b = m_liste->width();
    const double andel[4] = {0.27, 0.16, 0.12, 0.76};
    for (int i = 0; i < 4; ++i)
        m_liste->setColumnWidth(i, static_cast<int>(b * andel[i]));
    // The date whole, also with a wide font.
    m_liste->setColumnWidth(1, std::max(m_liste->columnWidth(1),
                                        fm.horizontalAdvance(QStringLiteral("0000-00-00 00:00")) + fm.height()));
    m_liste->header()->setSectionsClickable(true);
    // Every click sorts ascending.
    connect(m_liste->header(), &QHeaderView::sectionClicked, this,
            [this](int k) { m_liste->sortItems(k, Qt::AscendingOrder); });
    // Fires during the filling and clearing of the list as well as on a click, so OppdaterKnapper
    // has to cope with an empty selection.
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, [this] { OppdaterKnapper(true); });
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this] { Aapne(); });
    // The Delete key on the list deletes as "&Slett..." does.
    m_liste->installEventFilter(this);
    setItemId(m_liste, IDC_LISTE);

    int y = 7;
    for (const ListeKnapp& k : kListeKnapper) {
        auto* knapp = new QPushButton(QString::fromUtf8(k.tekst), this);
        knapp->setGeometry(px(414, ex), px(y, ey), px(82, ex), px(14, ey));
        bindCommand(knapp, k.id);
        // Buttons are 14 units high and 18 apart. The larger step after IDC_LOGG_INN sets the exit
        // button apart: that one stands at 187 and the exit button at 227. A hidden button still
        // uses up its place.
        y += k.id == IDC_LOGG_INN ? 40 : 18;
        if (k.id == IDC_STATUS)
            knapp->hide();  // a written-back extract must not be made writable again
    }
    // The question put for a deletion, kept in a member that Slett copies into its job. It uses
    // this window as the owner of the box, so the window must live as long as the job may ask.
    bekreftSletting = [this](const std::u16string& s) { return listeBekreft(this, s); };
    LesUttrekk();
    OppdaterKnapper(true);
}

dlgFilGavlo::~dlgFilGavlo() = default;

// Finds the extract of a row through the index stored in the item, because sorting moves the rows
// but not m_elementer. Gives nullptr for a row that does not exist or an index out of range. The
// pointer is good until the next LesUttrekk.
UttrekkElement* dlgFilGavlo::Element(int rad) const
{
    QTreeWidgetItem* it = m_liste->topLevelItem(rad);
    if (!it)
        return nullptr;
    const auto i = it->data(0, kListeElement).toULongLong();
    return i < m_elementer.size() ? m_elementer[i].get() : nullptr;
}

int dlgFilGavlo::RadBilde(const UttrekkElement& e)
{
    // The box comes each time the icon is computed: at every fill and
    // every refresh of the icons.
    const UttrekkBildeValg v = UttrekkBilde(e.post);
    // Zero means that there is nothing to report; any other value picks the text of the box.
    if (v.melding != 0)
        listeInfo(u"Ufullstendig dataoverføring fra Gavlo", UttrekkUfullstendigTekst(v.melding, e.post.navn),
                  plat::NotifyKind::Error);
    return v.bilde;
}

// Throws away the list and its elements and builds both from the folder. Pointers from Element or
// Valgte are dead after this, and the selection is lost.
void dlgFilGavlo::LesUttrekk()
{
    // The rows go before the elements, so that no row is left with an index to an element that is
    // gone.
    m_liste->clear();
    m_elementer.clear();
    // The free function reads the folder; without the :: the name would mean this method. The
    // elements are held by pointer, so they keep their addresses when the vector grows.
    for (UttrekkElement& e : ::LesUttrekk(m_rot))
        m_elementer.push_back(std::make_unique<UttrekkElement>(std::move(e)));
    for (size_t i = 0; i < m_elementer.size(); ++i) {
        const UttrekkElement& e = *m_elementer[i];
        auto* it = new ListeRad();
        it->setText(0, listeQ(e.post.navn));
        it->setText(1, listeQ(e.post.uttrekksdato));
        char16_t tall[40] = {};
        UT_TallMedSkille(tall, 40, e.storrelse);
        it->setText(2, listeQ(std::u16string(tall) + u" KB"));
        // The bare number beside the formatted text, for ListeRad's comparison.
        it->setData(2, kListeStorrelse, static_cast<qlonglong>(e.storrelse));
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        it->setText(3, listeQ(e.post.oppgave));
        it->setData(0, kListeElement, static_cast<qulonglong>(i));
        it->setIcon(0, UttrekkIkon(RadBilde(e)));
        m_liste->addTopLevelItem(it);
    }
    // Sorted once all rows are in. A reload therefore always returns to name order, whatever
    // column was clicked before.
    m_liste->sortItems(0, Qt::AscendingOrder);
}

// Renews the icons alone: rows, selection and element pointers stay, unlike after LesUttrekk.
void dlgFilGavlo::OppdaterBilder()
{
    for (int r = 0; r < m_liste->topLevelItemCount(); ++r)
        if (UttrekkElement* e = Element(r))
            m_liste->topLevelItem(r)->setIcon(0, UttrekkIkon(RadBilde(*e)));
}

// The selected extracts in the order shown. The pointers lead into m_elementer, so a change to a
// record through them is a change to the window's own copy.
std::vector<UttrekkElement*> dlgFilGavlo::Valgte() const
{
    std::vector<UttrekkElement*> v;
    for (int r = 0; r < m_liste->topLevelItemCount(); ++r)
        if (m_liste->topLevelItem(r)->isSelected())
            if (UttrekkElement* e = Element(r))
                v.push_back(e);
    return v;
}

// Copies for a job, which may run on another thread while the window's own elements are still in
// use.
std::vector<UttrekkElement> dlgFilGavlo::ValgteKopier() const
{
    std::vector<UttrekkElement> v;
    for (const UttrekkElement* e : Valgte())
        v.push_back(*e);
    return v;
}

// Carries out a command: buttons off, files of the chosen folders closed, kropp run on the job's
// own copies, then etter, a reload and the buttons back. With a job runner the call returns before
// the work is done, so kropp must not rely on locals of the caller by reference.
void dlgFilGavlo::KjorJobb(const std::u16string& navn, const std::vector<UttrekkElement>& valgte,
                           std::function<void(std::vector<UttrekkElement>&)> kropp, std::function<void()> etter)
{
    // Set before anything else, so that a change of selection cannot turn the buttons on again
    // while the work runs.
    m_jobbKjorer = true;
    OppdaterKnapper(false);
    auto arbeid = [valgte = std::vector<UttrekkElement>(valgte), kropp = std::move(kropp),
                   stengFiler = m_h.stengFiler]() mutable {
        // Done inside the job, just before the body, so that the files are closed when the body
        // starts on the folders.
        if (stengFiler) {
            std::vector<fs::path> mapper;
            for (const UttrekkElement& e : valgte)
                mapper.push_back(e.mappe);
            stengFiler(mapper);
        }
        kropp(valgte);
    };
    auto slutt = [this, etter = std::move(etter)] {
        // Cleared first: OppdaterKnapper would otherwise keep the buttons off. The reload comes
        // after etter, and the buttons last, since they depend on the new list.
        m_jobbKjorer = false;
        if (etter)
            etter();
        LesUttrekk();
        OppdaterKnapper(true);
    };
    // With no job runner the work and its ending run here, and the command is finished when this
    // returns.
    if (!m_h.jobb) {
        arbeid();
        slutt();
        return;
    }
    // The window may be gone when the job ends.
    QPointer<dlgFilGavlo> vakt(this);
    m_h.jobb(navn, [arbeid = std::move(arbeid), slutt = std::move(slutt), vakt]() mutable {
        arbeid();
        // The ending touches widgets and so belongs to the UI thread. The window is tested there
        // too, right before use, and not on the job's thread where it could vanish in between.
        plat::qt::postToUiThread([slutt = std::move(slutt), vakt] {
            if (vakt)
                slutt();
        });
    });
}

void dlgFilGavlo::OppdaterKnapper(bool paa)
{
    // A selection changed under a job leaves the buttons off.
    if (m_jobbKjorer)
        paa = false;
    // With no bits set every button in the table goes off, the exit button included.
    uint32_t bits = 0;
    if (paa) {
        std::vector<const cUttrekksfil*> poster;
        for (UttrekkElement* e : Valgte())
            poster.push_back(SjekkUttrekk(*e) ? &e->post : nullptr);
        bits = UttrekkKnapper(poster);
    }
    for (const ListeKnapp& k : kListeKnapper)
        enableItem(k.id, (bits & k.bit) != 0);
}

// Opens the one selected extract. The checks run from doubtful to impossible: a failed transfer or
// an old state can be accepted by the user, while an extract whose data is not fetched stops the
// command.
void dlgFilGavlo::Aapne()
{
    UttrekkElement* valgt = listeEttValgt(Valgte(), u"KOVLA, åpne uttrekk.", u"Du må velge hvilket uttrekk som skal åpnes.",
                                          u"Du kan velge bare et uttrekk som skal åpnes.");
    if (!valgt)
        return;
    UttrekkElement& e = *valgt;
    const std::u16string t2 = u"KOVLA, åpne Gavlo-uttrekk";
    if (!SjekkUttrekk(e)) {
        HL_ModulMelding(u"GAVLO", 12, u"KOVLA, åpne Gavlo-uttrekk", e.post.navn);
        return;
    }
    const int s = e.post.Tilstand();
    // State 5 with transfer status 3 is a transfer that reported an error; a No leaves the window
    // as it was.
    if (s == 5 && e.post.overforingsstatus == 3 &&
        !listeJa(t2, UT_Fmt(u"%s \"%s\" %s\n%s", std::u16string(u"Uttrekket"), e.post.navn,
                            std::u16string(u"ga feilmelding under henting, og kan være ufullstendig."),
                            std::u16string(u"Ønsker du likevel å åpne uttrekket?"))))
        return;
    // State 3 is already written back and state 4 is undone. Both can still be opened, but only
    // after a Yes.
    if ((s == 3 || s == 4) &&
        !listeJa(t2, UT_Fmt(u"%s \"%s\" %s\n%s\n%s", std::u16string(u"Uttrekket"), e.post.navn,
                            std::u16string(s == 3 ? u"er allerede skrevet tilbake til Gavlo." : u"er angret."),
                            std::u16string(u"Hvis du skal oppdatere Gavlo må du lage et nytt uttrekk for oppdatering."),
                            std::u16string(u"Ønsker du likevel å åpne det gamle uttrekket?"))))
        return;
    // The archive log for this extract replaces one that is already showing, and comes up before
    // the extract is opened.
    if (s == 5) {
        LukkArkivloggDialog();
        VisArkivloggForValgte();
    }
    // Ordered but not fetched: there is nothing to open, so this is a message and not a question.
    if (s == 1 && e.post.overforingsstatus == 5) {
        listeInfo(t2,
                  UT_Fmt(u"%s \"%s\" %s\n%s", std::u16string(u"Uttrekket"), e.post.navn,
                         std::u16string(u"er bestilt, men data er ikke hentet."),
                         std::u16string(u"Data må hentes før du kan bruke data i KOVLA.")),
                  plat::NotifyKind::Warning);
        return;
    }
    // The window closes only when the handler reports success; otherwise the user stays in the
    // list and can choose again.
    if (m_h.aapne && m_h.aapne(e))
        endDialog(plat::qt::dialog::Ok);
}

// Does not fetch anything itself. It leaves the folder in m_hentMappe and ends the window with
// Cancel, so a Cancel result alone does not mean that nothing was chosen.
void dlgFilGavlo::Hent()
{
    const std::u16string tittel = u"KOVLA, hente uttrekk.";
    const UttrekkElement* e = listeEttValgt(Valgte(), tittel, u"Du må velge hvilket uttrekk som skal hentes.",
                                            u"Du kan velge bare et uttrekk som skal hentes.");
    if (!e)
        return;
    // Status 5 is the ordered, not yet fetched extract that Aapne turns away.
    if (e->post.overforingsstatus != 5)
        return listeInfo(tittel, u"Du kan bare hente bestilte Matrikkel-uttrekk.");
    m_hentMappe = e->mappe;
    endDialog(plat::qt::dialog::Cancel);
}

// Undoes the selected extracts one by one in a job. A refused extract or a No skips to the next;
// an undo that is not carried out ends the whole run.
void dlgFilGavlo::Angre()
{
    const auto valgte = ValgteKopier();
    if (valgte.empty())
        return listeInfo(u"KOVLA, angre Gavlo-uttrekk", u"Du må velge uttrekk før angring");
    KjorJobb(u"GAVLO", valgte, [](std::vector<UttrekkElement>& liste) {
        for (UttrekkElement& e : liste) {
            // An interruption is noticed between extracts, before the next one is begun.
            if (LJ_ErAvbrutt())
                break;
            if (!listeKanTas(e, u"N_AngreUttrekkJobb", &UttrekkAngreNekt))
                continue;
            // The upper four bits hold the type: 0x13 and 0x15 both give 0x10, the cadastre,
            // whatever the state in the lower bits. The type only decides which consequence the
            // question names.
            const bool matrikkel = (e.post.typeOgTilstand & 0xf0) == 0x10;
            const std::u16string grunn =
                matrikkel ? u"Hvis du angrer uttrekket, blir ikke Matrikkelen oppdatert."
                          : u"Hvis du angrer uttrekket, blir ikke Zirk oppdatert.\nGruppene i Zirk blir låst opp for "
                            u"senere bruk.";
            if (!listeJa(u"KOVLA, angre uttrekk",
                         UT_Fmt(u"%s \"%s\" %s\n%s", std::u16string(u"Ønsker du å angre uttrekket "), e.post.navn,
                                std::u16string(u" ?"), grunn)))
                continue;
            // 0 means not carried out and stops the run, 1 means complete. Any other value means
            // that the data was only partly unlocked; that is reported and the next extract is
            // taken.
            const int status = N_AngreUttrekk(e);
            if (status == 0) {
                listeInfo(u"KOVLA, Gavlo-uttrekk", u"Angring ikke utført." + Gavlo_SisteAarsakLinje(),
                          plat::NotifyKind::Error);
                break;
            }
            if (status != 1)
                listeInfo(u"KOVLA, Gavlo-uttrekk", u"Data er opplåst ufullstendig - (avbrutt pga. datafeil).",
                          plat::NotifyKind::Error);
        }
        HL_StatusInfo(u" ");
    });
}

// Stores the selected extracts back, one at a time. The job takes a copy of the handlers and never
// touches the window, which may be closed by other means before the job ends.
void dlgFilGavlo::Lagre()
{
    const auto valgte = ValgteKopier();
    if (valgte.empty())
        return listeInfo(u"KOVLA, lagre tilbake Gavlo-uttrekk", u"Du må velge uttrekk før tilbakelagring");
    KjorJobb(u"GAVLO", valgte, [h = m_h](std::vector<UttrekkElement>& liste) {
        for (UttrekkElement& e : liste) {
            if (LJ_ErAvbrutt())
                break;
            if (!listeKanTas(e, u"N_LagreUttrekkJobb", &UttrekkLagreNekt))
                continue;
            if ((e.post.typeOgTilstand & 0xf0) == 0x10) {
                // The cadastre store, under its own dialog.
                if (h.lagreMatrikkel)
                    h.lagreMatrikkel(e);
                else
                    HL_StatusFeil(u"Kommandoen er ikke med i denne utgaven.", true);
                continue;
            }
            // The rules are asked for anew for each extract; without a handler an empty text is
            // passed.
            const int status =
                N_LagreUttrekk(e, h.kompaktifiseringsregler ? h.kompaktifiseringsregler() : std::u16string());
            // A negative status gives no message here, and the run goes on with the next extract.
            if (status < 0)
                continue;
            // Fetched once, straight after the storing it belongs to, and used for both the
            // message number and its text.
            const std::u16string aarsak = Gavlo_SisteAarsak();
            const int melding = Gavlo_LagreMelding(status, aarsak);
            // Message 18 is shown under the macro job's name, the others under the ordinary one.
            HL_ModulMelding(u"GAVLO", melding, melding == 18 ? u"N_LagreUttrekkMakroJobb" : u"N_LagreUttrekkJobb",
                            Gavlo_LagreMeldingstekst(e.post.navn, status, aarsak, Gavlo_LagreUtfall()));
            // A refused password ends the command.
            if (status == 5)
                break;
        }
    });
}

// Deletes the selected extracts in a job. The folder, the question and the title are copied into
// it, so it does not read the window's members while it runs.
void dlgFilGavlo::Slett()
{
    const std::u16string tittel = u"KOVLA, slette Gavlo-uttrekk";
    const auto valgte = ValgteKopier();
    if (valgte.empty())
        return listeInfo(tittel, u"Du må velge uttrekk for sletting");
    KjorJobb(u"Gavlo, slett uttrekk", valgte, [rot = m_rot, bekreft = bekreftSletting, tittel](
                                                   std::vector<UttrekkElement>& liste) {
        // N_SlettUttrekk takes pointers. They lead into the job's own list, which must not grow or
        // shrink until the call is over.
        std::vector<UttrekkElement*> pekere;
        for (UttrekkElement& e : liste)
            pekere.push_back(&e);
        const bool fullfort = N_SlettUttrekk(rot, pekere, bekreft, [&](const std::u16string& t) {
            listeInfo(tittel, t, plat::NotifyKind::Error);
        });
        if (fullfort)
            HL_StatusInfo(u" ");
        else
            HL_StatusFeil(u"Sletting avbrutt!", false);
    });
}

// Shows a log for each selected extract: type 1 is the log of the extraction, any other type a log
// of the storing back. An extract that fails a check is reported and skipped, and the rest are
// still shown.
void dlgFilGavlo::VisLoggfil(int type)
{
    const auto valgte = Valgte();
    if (valgte.empty())
        return listeInfo(u"KOVLA, vis logg fra lagring.", u"Du må velge hvilket uttrekk som skal vises.");
    for (UttrekkElement* e : valgte) {
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, vis Gavlo logg-fil", e->post.navn);
            continue;
        }
        fs::path fil;
        if (type == 1) {
            fil = e->mappe / "DBAUT.LOG";
        } else {
            const std::vector<std::u16string> logger = GavloInnLogger(e->mappe);
            if (logger.empty()) {
                listeInfo(u"KOVLA, vis logg fra lagring til Gavlo.",
                          UT_Fmt(u"Uttrekket \"%s\" er ikke skrevet tilbake til Gavlo.", e->post.navn));
                continue;
            }
            std::u16string valgt = logger.front();
            // A single log is shown at once. With several, a menu at the mouse pointer lets the
            // user choose, and closing it without a choice moves on to the next extract.
            if (logger.size() > 1) {
                QMenu meny(this);
                for (const std::u16string& l : logger)
                    meny.addAction(listeQ(l));
                QAction* a = meny.exec(QCursor::pos());
                if (!a)
                    continue;
                valgt = a->text().toStdU16String();
            }
            fil = e->mappe / fs::path(valgt);
        }
        if (m_h.visLogg)
            m_h.visLogg(fil);
    }
}

// Runs the quality control on the selected extracts with the window hidden. An empty selection
// must be caught before the hiding, since only the job's ending shows the window again.
void dlgFilGavlo::Kontroller()
{
    const auto valgte = ValgteKopier();
    if (valgte.empty())
        return listeInfo(u"KOVLA, kontrollere Gavlo-uttrekk", u"Du må velge uttrekk før kontroll");
    // The quality-control dialog takes the window's place meanwhile.
    hide();
    KjorJobb(u"GAVLO", valgte,
             [kontroll = m_h.kontroll](std::vector<UttrekkElement>& liste) {
                 // The same extracts in two forms: the folders for the handler, if there is one,
                 // and the elements for the built-in control.
                 std::vector<fs::path> mapper;
                 std::vector<UttrekkElement*> pekere;
                 for (UttrekkElement& e : liste) {
                     mapper.push_back(e.mappe);
                     pekere.push_back(&e);
                 }
                 if (kontroll)
                     kontroll(mapper);
                 else
                     N_KontrollerUttrekk(pekere);
             },
             [this] {
                 // Runs on the UI thread before KjorJobb reloads the list, so the window is back
                 // on screen when the new rows come.
                 show();
                 m_liste->clearSelection();
             });
}

// Shows the catalogue of each selected extract in turn, the next one when the dialog before it is
// closed.
void dlgFilGavlo::VisObjektkatalog()
{
    const auto valgte = Valgte();
    if (valgte.empty())
        return listeInfo(u"KOVLA, vis objektkatalog.", u"Du må velge hvilket uttrekk som skal vises.");
    HL_StatusInfo(u"Viser objektkatalog...");
    // Override cursors are stacked, so every set needs its restore. The loop starts and ends a
    // round with one set, also when a round is skipped, and the restore after the loop takes that
    // last one away.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (UttrekkElement* e : valgte) {
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, vis Gavlo objektkatalog", e->post.navn);
            continue;
        }
        // Only version 7 can be shown; both lower and higher numbers are turned away.
        if (e->post.version != 7) {
            listeInfo(u"KOVLA, vis objektkatalog",
                      UT_Fmt(u"%s \"%s\"%s", std::u16string(u"Kan ikke vise objektkatalog for uttrekket"), e->post.navn,
                             std::u16string(u".\nXML-filen er lagret med gammel versjon av KOVLA.")),
                      plat::NotifyKind::Error);
            continue;
        }
        // The normal cursor is needed while the modal dialog is up; the wait cursor returns for
        // the next round.
        QApplication::restoreOverrideCursor();
        VisObjektkatalogForUttrekk(this, e->mappe);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    HL_StatusInfo(u" ");
    // SjekkUttrekk has read the records again, so the buttons may no longer match them.
    OppdaterKnapper(true);
}

// Shows the archive log of each selected extract. Called from Aapne as well, while an extract in
// state 5 is being opened.
void dlgFilGavlo::VisArkivloggForValgte()
{
    const auto valgte = Valgte();
    if (valgte.empty())
        return listeInfo(u"KOVLA, vis arkivlogg.", u"Du må velge hvilket uttrekk som skal vises.");
    HL_StatusInfo(u"Viser arkivlogg...");
    for (UttrekkElement* e : valgte) {
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, vis Gavlo arkivlogg", e->post.navn);
            continue;
        }
        // The log gets this window's parent as its owner and not the window itself, which ends
        // when the extract has been opened.
        VisArkivlogg(e->mappe, gaaTilGruppe, parentWidget());
    }
    HL_StatusInfo(u" ");
}

// Lets the user edit the status fields of each selected record. The record is changed in memory
// and logged only after the file has been written, so a refusal or a failed write leaves the list
// in step with the disk.
void dlgFilGavlo::RedigerStatus()
{
    const auto valgte = Valgte();
    if (valgte.empty())
        return listeInfo(u"KOVLA, rediger status for uttrekk.", u"Du må velge uttrekk.");
    HL_StatusInfo(u"Endrer status...");
    for (UttrekkElement* e : valgte) {
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, rediger Gavlo status", e->post.navn);
            continue;
        }
        dlgFilGavloUttrekkStatus d(this);
        d.FraPost(e->post);
        if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
            continue;
        // The dialog writes into a copy, so the old values are still there to compare with and to
        // name in the question. A record that comes back unchanged is neither asked about nor
        // written.
        cUttrekksfil ny = e->post;
        d.TilPost(ny);
        if (ny == e->post)
            continue;
        // A written-back extract made writable again could send its changes
        // twice: every change is confirmed and logged.
        const std::u16string endring =
            UT_Fmt(u"Uttrekk \"%s\": type og tilstand 0x%02x -> 0x%02x, status fra uttrekk %d -> %d, "
                   u"status fra lagring %d -> %d, versjon %d -> %d",
                   e->post.navn, e->post.typeOgTilstand, ny.typeOgTilstand, e->post.overforingsstatus,
                   ny.overforingsstatus, e->post.tilbakestatus, ny.tilbakestatus, e->post.version, ny.version);
        if (!listeJa(u"KOVLA, rediger status for uttrekk.", endring + u"\n\nSkal endringen lagres?"))
            continue;
        if (N_SkrivUttrekksfil(e->mappe, ny)) {
            e->post = ny;
            HL_Logg(endring);
        }
    }
    // Icons only, as the rows show none of the edited fields in text; the selection survives.
    OppdaterBilder();
    HL_StatusInfo(u" ");
}

// Takes the Delete key from the list before the list sees it. The key is swallowed during a job
// too, when no new deletion may be started. Other events go to the base class.
bool dlgFilGavlo::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == m_liste && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        if (!m_jobbKjorer)
            Slett();
        return true;
    }
    return plat::qt::Dialog::eventFilter(objekt, e);
}

void dlgFilGavlo::onCancel()
{
    // The job works on the extracts of this window: it ends first.
    if (m_jobbKjorer)
        return;
    plat::qt::Dialog::onCancel();
}

// Sends a button's command id to its method. Ids without a case, such as the exit button's, are
// left to the base class.
void dlgFilGavlo::onCommand(int id, int notification)
{
    switch (id) {
    case IDC_NYTT:
        if (m_h.nytt)
            m_h.nytt();
        // A new extract always ends the window, with result 0, whether or not there is a handler.
        endDialog(0);
        return;
    case IDC_AAPNE:
        return Aapne();
    case IDC_KONTROLL:
        return Kontroller();
    case IDC_ANGRE:
        return Angre();
    case IDC_SLETT:
        return Slett();
    case IDC_LOGG_UT:
        return VisLoggfil(1);
    case IDC_LOGG_INN:
        return VisLoggfil(2);
    case IDC_KATALOG:
        return VisObjektkatalog();
    case IDC_STATUS:
        return RedigerStatus();
    case IDC_LAGRE:
        return Lagre();
    case IDC_HENT:
        return Hent();
    default:
        plat::qt::Dialog::onCommand(id, notification);
    }
}

