#include "dlgFilGavloNyttUt.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <system_error>

#include "GavloFylkeKommune.h"
#include "GavloQtHjelp.h"
#include "GavloOppgaver.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "NyttUttrekk.h"
#include "GavloTreBilder.h"

namespace {

constexpr int kNyNodeRolle = Qt::UserRole;      // node kind
constexpr int kNyTekstRolle = Qt::UserRole + 1;  // node text
constexpr int kNyOppgaveRolle = Qt::UserRole + 2; // ZdpSingleTask* of a task item

GavloMatrikkelInnlogging& nyMatrikkelInnlogging()
{
    static GavloMatrikkelInnlogging innlogging;
    return innlogging;
}


QTreeWidgetItem* nyNode(QTreeWidgetItem* forelder, QTreeWidget* tre, const QString& vist, std::u16string_view nodetekst,
                        int art)
{
    auto* i = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
    i->setText(0, vist);
    i->setData(0, kNyNodeRolle, art);
    i->setData(0, kNyTekstRolle, TilQString(nodetekst));
    i->setIcon(0, GavloInstallasjonBilde(art, GavloBildeskala(tre)));
    return i;
}

void nyFyllOppgaver(QTreeWidgetItem* forelder, QTreeWidget* tre, const std::vector<GavloOppgaveNode>& noder)
{
    for (const GavloOppgaveNode& n : noder) {
        auto* i = forelder ? new QTreeWidgetItem(forelder) : new QTreeWidgetItem(tre);
        i->setText(0, TilQString(n.tekst));
        if (n.bilde >= 0)
            i->setIcon(0, GavloOppgaveBilde(n.bilde, GavloBildeskala(tre)));
        i->setData(0, kNyOppgaveRolle, QVariant::fromValue(reinterpret_cast<quintptr>(n.oppgave)));
        i->setData(0, kNyNodeRolle, n.oppgave ? 2 : (n.barn.empty() ? 0 : 1));
        nyFyllOppgaver(i, tre, n.barn);
    }
}

} // namespace

void SettGavloMatrikkelInnlogging(GavloMatrikkelInnlogging innlogging)
{
    nyMatrikkelInnlogging() = std::move(innlogging);
}

dlgFilGavloNyttUt::dlgFilGavloNyttUt(std::u16string_view tittel, std::u16string_view basisnavn,
                                     std::filesystem::path rot, Portalkilde portaler, QWidget* parent)
    : plat::qt::Dialog(parent), m_rot(std::move(rot)), m_portalkilde(std::move(portaler))
{
    setWindowTitle(TilQString(tittel));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    setFixedSize(px(300, ex), px(232, ey));

    auto felt = [&](const QString& tekst, int y, int id, int etikettBredde) {
        auto* l = new QLabel(tekst, this);
        l->setGeometry(px(7, ex), px(y + 2, ey), px(etikettBredde, ex), px(10, ey));
        auto* e = new QLineEdit(this);
        e->setGeometry(px(7 + etikettBredde, ex), px(y, ey), px(286 - etikettBredde, ex), px(13, ey));
        l->setBuddy(e);
        setItemId(e, id);
        return e;
    };
    m_navn = felt(QStringLiteral("Navn:"), 7, IDC_NAVN, 40);
    m_navn->setMaxLength(63);
    m_prefiks = felt(QStringLiteral("Prefix til datafilnavn:"), 24, IDC_PREFIKS, 110);
    m_prefiks->setMaxLength(19);
    m_enhet = felt(QStringLiteral("Enhet ZOZO-fil (0=arkivets ZOZO enhet):"), 41, IDC_ENHET, 170);
    m_enhet->setText(QStringLiteral("0"));

    auto* it = new QLabel(QStringLiteral("Gavlo installasjon:"), this);
    it->setGeometry(px(7, ex), px(60, ey), px(140, ex), px(10, ey));
    m_install = new QTreeWidget(this);
    m_install->setHeaderHidden(true);
    GavloSettBildestorrelse(m_install);
    m_install->setGeometry(px(7, ex), px(72, ey), px(140, ex), px(130, ey));
    setItemId(m_install, IDC_INSTALLASJON);
    m_oppgavetekst = new QLabel(QStringLiteral("Oppgave:"), this);
    m_oppgavetekst->setGeometry(px(153, ex), px(60, ey), px(140, ex), px(10, ey));
    setItemId(m_oppgavetekst, IDC_OPPGAVETEKST);
    m_oppgaver = new QTreeWidget(this);
    m_oppgaver->setHeaderHidden(true);
    GavloSettBildestorrelse(m_oppgaver);
    m_oppgaver->setGeometry(px(153, ex), px(72, ey), px(140, ex), px(130, ey));
    setItemId(m_oppgaver, IDC_OPPGAVE);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(px(189, ex), px(211, ey), px(50, ex), px(14, ey));
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);
    setItemId(ok, plat::qt::dialog::Ok);
    auto* avbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    avbryt->setGeometry(px(243, ex), px(211, ey), px(50, ex), px(14, ey));
    bindCommand(avbryt, plat::qt::dialog::Cancel);

    // The installation tree, opened fully collapsed.
    auto* matr = nyNode(nullptr, m_install, QStringLiteral("Matrikkelen"), u"Matrikkelen", kNodeRot);
    auto* prod = nyNode(matr, m_install, QStringLiteral("Produksjon"), u"Matrikkelen_Produksjon", kNodeProduksjon);
    nyNode(prod, m_install, QStringLiteral("Omadressering"), u"Matrikkelen_Omadressering", kNodeOmadressering);
    auto* test = nyNode(matr, m_install, QStringLiteral("Test"), u"Matrikkelen_Test", kNodeTest);
    nyNode(test, m_install, QStringLiteral("Omadressering_test"), u"Matrikkelen_Omadressering_Test",
           kNodeOmadressering);
    m_zirk = nyNode(nullptr, m_install, QStringLiteral("Zirk"), u"", kNodeRot);
    m_zirk->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    nyNode(nullptr, m_install, QStringLiteral("WFS"), u"WFS", kNodeWfs);
    m_install->collapseAll();

    // Ut01 ... Ut99: the first free one.
    m_navn->setText(TilQString(StandardUttrekksnavn(m_rot, basisnavn)));
    enableItem(plat::qt::dialog::Ok, false);

    QObject::connect(m_install, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* i) {
        if (i == m_zirk && !m_zirkFylt) {
            GavloVent vent;
            m_install->setCurrentItem(m_zirk);
        }
    });
    QObject::connect(m_install, &QTreeWidget::currentItemChanged, this, [this] { InstallasjonValgt(); });
    QObject::connect(m_oppgaver, &QTreeWidget::currentItemChanged, this, [this] { OppgaveValgt(); });
    QObject::connect(m_oppgaver, &QTreeWidget::itemDoubleClicked, this, [this] { DialogGavloNytt(); });
}

dlgFilGavloNyttUt::~dlgFilGavloNyttUt()
{
    LoggAvGavlo();
}

QTreeWidgetItem* dlgFilGavloNyttUt::Node(std::u16string_view nodetekst) const
{
    const QString t = TilQString(nodetekst);
    for (QTreeWidgetItemIterator it(m_install); *it; ++it)
        if ((*it)->data(0, kNyTekstRolle).toString() == t || (nodetekst == u"Zirk" && *it == m_zirk))
            return *it;
    return nullptr;
}

void dlgFilGavloNyttUt::FyllZirk()
{
    m_zirkFylt = true;
    std::vector<Portal> portaler = m_portalkilde ? m_portalkilde() : std::vector<Portal>{};
    // The portals in name order, then the server-list files without one.
    std::stable_sort(portaler.begin(), portaler.end(), [](const Portal& a, const Portal& b) {
        if ((a.art == kNodeFil) != (b.art == kNodeFil))
            return b.art == kNodeFil;
        return a.art != kNodeFil && a.kortnavn < b.kortnavn;
    });
    for (const Portal& p : portaler)
        nyNode(m_zirk, m_install, TilQString(p.kortnavn), p.servernavn, p.art == kNodeFil ? kNodeFil : kNodePortal);
    m_zirk->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_zirk->setExpanded(true);
}

void dlgFilGavloNyttUt::InstallasjonValgt()
{
    GavloVent vent;
    LoggAvGavlo();
    m_demp = true;
    m_oppgaver->clear();
    m_demp = false;
    m_oppgavetype = 0;
    enableItem(plat::qt::dialog::Ok, false);
    QTreeWidgetItem* i = m_install->currentItem();
    if (!i)
        return;
    const int art = i->data(0, kNyNodeRolle).toInt();
    const std::u16string tekst = GavloTilU(i->data(0, kNyTekstRolle).toString());
    if (art == kNodeOmadressering) {
        // The counties and municipalities once the cadastre service took the
        // log-on.
        m_oppgavetekst->setText(QStringLiteral("Kommune:"));
        const GavloMatrikkelInnlogging& innlogging = nyMatrikkelInnlogging();
        if (innlogging && innlogging(this, tekst)) {
            m_demp = true;
            FyllFylkeKommuneTre(m_oppgaver);
            m_demp = false;
        }
    } else if (art == kNodeProduksjon || art == kNodeTest) {
        m_oppgavetekst->setText(QStringLiteral("Kommune:"));
    } else if (art == kNodeWfs) {
        m_oppgavetekst->setText(QStringLiteral("Oppgave:"));
    } else if (art == kNodePortal) {
        m_oppgavetekst->setText(QStringLiteral("Oppgave:"));
        if (LoggPaaGavloCPP(tekst) && HentTaskset()) {
            m_demp = true;
            nyFyllOppgaver(nullptr, m_oppgaver, FyllOppgavetre(Gavlo_Taskset()));
            m_demp = false;
        }
    } else if (i == m_zirk) {
        m_oppgavetekst->setText(QStringLiteral("Oppgave:"));
        if (!m_zirkFylt)
            FyllZirk();
    }
}

void dlgFilGavloNyttUt::OppgaveValgt()
{
    if (m_demp)
        return;
    const QTreeWidgetItem* n = m_install->currentItem();
    const QTreeWidgetItem* o = m_oppgaver->currentItem();
    const int art = n ? n->data(0, kNyNodeRolle).toInt() : 0;
    m_oppgavetype = o ? o->data(0, kNyNodeRolle).toInt() : 0;
    bool ok = false;
    if (art == kNodePortal)
        ok = m_oppgavetype == 2;
    else if (art == kNodeOmadressering) {
        m_oppgavetype = o && o->data(0, Qt::UserRole + 3).toInt() % 100 != 0 ? 4 : 3;
        ok = m_oppgavetype == 4;
    } else if (art == kNodeWfs)
        ok = o != nullptr;
    enableItem(plat::qt::dialog::Ok, ok);
}

void dlgFilGavloNyttUt::DialogGavloNytt()
{
    std::u16string navn = GavloTilU(m_navn->text());
    double enhet = 0;
    const bool navnOk = RensUttrekksnavn(navn);
    const bool enhetOk = LesUttrekksenhet(GavloTilU(m_enhet->text()), enhet);
    QTreeWidgetItem* o = m_oppgaver->currentItem();
    if (!o || !navnOk || !enhetOk) {
        HL_ModulMelding(u"KOVLA", 26, u"(DialogGavloNytt)", u"");
        return;
    }
    const QTreeWidgetItem* n = m_install->currentItem();
    const int art = n ? n->data(0, kNyNodeRolle).toInt() : 0;
    const bool godtas = (art == kNodePortal && m_oppgavetype == 2) || (art == kNodeOmadressering && m_oppgavetype == 4) ||
                        art == kNodeWfs;
    if (!godtas)
        return;
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(m_rot / std::filesystem::path(navn), ec))) {
        plat::notify({plat::NotifyKind::Error, u"KOVLA, Gavlo-uttrekk",
                      u"Et eksisterende uttrekk heter \"" + navn + u"\", kan ikke lage nytt utrekk med samme navn.",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    GavloNyttUttrekk& ny = HentNyttUttrekk();
    ny = {};
    ny.navn = navn;
    ny.prefiks = GavloTilU(m_prefiks->text());
    ny.enhet = enhet;
    const std::u16string nodetekst = GavloTilU(n->data(0, kNyTekstRolle).toString());
    if (art == kNodePortal) {
        ny.kilde = kNyttKildeOppgave;
        ny.portalnavn = Gavlo_Innlogging().portalnavn;
        ny.kildesti = ny.portalnavn;
    } else {
        ny.kilde = art == kNodeWfs ? kNyttKildeWfs : kNyttKildeMatrikkel;
        ny.kildesti = ny.portalnavn = nodetekst;
    }
    // The item's path up to the root, its description ("  (...)") cut.
    std::u16string sti;
    for (const QTreeWidgetItem* i = o; i; i = i->parent()) {
        std::u16string t = GavloTilU(i->text(0));
        const size_t p = t.find(u"  (");
        if (p != std::u16string::npos)
            t.resize(p);
        sti = sti.empty() ? t : t + u'\\' + sti;
    }
    ny.kildesti = (ny.kildesti + u'\\' + sti).substr(0, 127);
    if (art == kNodePortal) {
        auto* oppgave = reinterpret_cast<const ZdpTask*>(o->data(0, kNyOppgaveRolle).value<quintptr>());
        GavloVent vent;
        if (!SettAktivOppgave(oppgave))
            return;
    }
    FrigiOppgaveliste();
    endDialog(plat::qt::dialog::Ok);
}

void dlgFilGavloNyttUt::onOk()
{
    DialogGavloNytt();
}

void dlgFilGavloNyttUt::onCancel()
{
    FrigiOppgaveliste();
    endDialog(plat::qt::dialog::Cancel);
}
