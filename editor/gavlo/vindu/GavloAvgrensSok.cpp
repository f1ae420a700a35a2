/*
 * Runs three search pages that limit an area around a found point: by place name, by street
 * address and by property number. A page reads its fields into members, turns the typed county or
 * municipality into a number, runs the search and lets the user pick a hit. BrukTreff stores the
 * point of the hit, and LagBuffer builds a circle or square around it for the pane. Members and
 * controls mirror each other, so methods call LesKontroller before using the members and
 * SkrivKontroller after changing them. Names are compared in upper case, and " I " plus a county
 * tells apart two municipalities that share a name.
 */
#include "GavloAvgrensSok.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "GavloFylkeKommune.h"
#include "GavloKortJobb.h"
#include "GavloOmraade.h"
#include "GavloQtHjelp.h"
#include "Notify.h"
#include "Portal.h"
#include "UiThread.h"
#include "cRegion.h"
#include "dlgFilGavloSSRAdrSokRes.h"

namespace {

// Guards g_asgValg, which SettGavloKommunevalg swaps and asgValg copies.
std::mutex g_asgValgLaas;
GavloKommunevalg g_asgValg;

void asgMelding(const char16_t* tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"KOVLA", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// The counties that the pages know by their suffix text, in the order they
// are looked for.
struct AsgFylke {
    const char16_t* tekst;
    int nummer;
};
// FinnKommunenummerITabell looks for these texts anywhere in an upper-case name and stops at the
// first hit, so they must be in capitals.
constexpr AsgFylke kAsgFylker[] = {{u"VIKEN", 30}, {u"INNLANDET", 34}, {u"MØRE OG ROMSDAL", 15}, {u"NORDLAND", 18}};

// The suffix a municipality number from the tree gets, or nullptr.
const char16_t* asgSuffiks(int nummer)
{
    // These are the municipalities with shared names. The suffix lets a picked name survive as
    // text: 1818 gives "... I NORDLAND", which the lookup later reads back as county 18. The
    // county part must therefore contain a text from kAsgFylker.
    switch (nummer) {
    case 1515:
        return u" I MØRE OG ROMSDAL";
    case 1818:
        return u" I NORDLAND";
    case 3018:
        return u" I VIKEN";
    case 3419:
        return u" I INNLANDET";
    default:
        return nullptr;
    }
}

// The two shared names and their counties.
struct AsgTvetydig {
    const char16_t* navn;
    const char16_t* fylke1;
    const char16_t* fylke2;
};
// The names are in capitals because they are compared with upper-cased input. The counties are
// shown in the choice dialog as written, and in capitals they must contain a text from kAsgFylker,
// or the choice would not narrow the lookup.
constexpr AsgTvetydig kAsgTvetydige[] = {{u"HERØY", u"Møre og Romsdal", u"Nordland"},
                                         {u"VÅLER", u"Innlandet", u"Viken"}};

// Needs the whole name in capitals. "HERØY I NORDLAND" gives nullptr, so a name that already
// carries its county raises no new question.
const AsgTvetydig* asgTvetydig(const QString& navn)
{
    for (const AsgTvetydig& t : kAsgTvetydige)
        if (navn == QString::fromUtf16(t.navn))
            return &t;
    return nullptr;
}

// The program's own choice dialogs, unless others were installed (tests).
int asgVelgFylke(QWidget* forelder, const QString& kommune, const QString& fylke1, const QString& fylke2, int valg,
                 QString& valgtFylke)
{
    dlgFilGavloFylkVelg d(GavloTilU(kommune), GavloTilU(fylke1), GavloTilU(fylke2), valg, forelder);
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
        return plat::qt::dialog::Cancel;
    valgtFylke = TilQString(d.HentValgtFylke());
    return plat::qt::dialog::Ok;
}

int asgVelgFylkeKommune(QWidget* forelder, const cFylkeKommuneListe& tabell, QString& navn, int& nummer)
{
    dlgFilGavloFylkKomm d(tabell, forelder);
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
        return plat::qt::dialog::Cancel;
    navn = TilQString(d.HentNavn());
    nummer = d.HentNummer();
    return plat::qt::dialog::Ok;
}

// Returns a copy, so the lock is released before a caller opens a dialog through it. A member that
// was not installed falls back to the program's own dialog.
GavloKommunevalg asgValg()
{
    std::lock_guard l(g_asgValgLaas);
    GavloKommunevalg v = g_asgValg;
    if (!v.velgFylke)
        v.velgFylke = asgVelgFylke;
    if (!v.velgFylkeKommune)
        v.velgFylkeKommune = asgVelgFylkeKommune;
    return v;
}

// An empty fylker list is what the callers take as having no table.
cFylkeKommuneListe asgHentTabell(QWidget* side)
{
    return GavloKortJobb(side, [] {
        cFylkeKommuneListe tabell;
        HentFylkerKommuner(tabell);
        return tabell;
    });
}

// Runs the result dialog over the hits; the chosen one, or nullptr.
template <class T>
const T* asgVelgTreff(QWidget* forelder, const std::vector<T>& treff)
{
    dlgFilGavloSSRAdrSokRes d(treff, forelder);
    if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
        return nullptr;
    // The index is checked because the dialog may close with Ok without a valid row. The pointer
    // refers into treff, so the caller must keep the answer alive while using it.
    const int i = d.ValgtTreff();
    return i >= 0 && i < static_cast<int>(treff.size()) ? &treff[static_cast<size_t>(i)] : nullptr;
}

int asgHeltall(double d)
{
    // Towards zero, and inside an int.
    const double t = std::trunc(d);
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // here instead of reaching the cast, which would be undefined. Example: -3.7 has become -3 and
    // passes both tests, while 3e9 gives INT_MAX.
    if (!(t > INT_MIN))
        return INT_MIN;
    if (!(t < INT_MAX))
        return INT_MAX;
    return static_cast<int>(t);
}

} // namespace

// Returns the previous set through the swapped parameter, so a caller can put it back afterwards.
GavloKommunevalg SettGavloKommunevalg(GavloKommunevalg valg)
{
    std::lock_guard l(g_asgValgLaas);
    std::swap(g_asgValg, valg);
    return valg;
}

// Expects post.navn in capitals. A true result means that there was a table to search, not that
// the name was found: without a match post.nummer keeps the value it came with, so callers start
// it at 0 and look at it afterwards.
bool FinnKommunenummerITabell(const cFylkeKommuneListe& tabell, d_FylkeKommune& post, bool bareKommuner)
{
    for (const AsgFylke& f : kAsgFylker)
        if (post.navn.contains(QString::fromUtf16(f.tekst))) {
            post.fylke = f.nummer;
            break;
        }
    // With "HERØY I NORDLAND" the county becomes 18 and the name is cut to "HERØY", the form the
    // table is compared with. "NORDLAND" alone also sets county 18, but has no " I " and stays
    // whole, so it can still match the county itself.
    if (post.fylke != 0) {
        const qsizetype i = post.navn.indexOf(QStringLiteral(" I "));
        if (i >= 0)
            post.navn.truncate(i);
    }
    if (tabell.fylker.empty())
        return false;
    // The first match wins. A county is tested before its municipalities, so a name that both
    // carry gives the county number unless bareKommuner is set.
    for (const cFylke& f : tabell.fylker) {
        if (post.fylke != 0 && f.fylkesnummer != post.fylke)
            continue;
        if (!bareKommuner && TilQString(f.fylkesnavn).toUpper() == post.navn) {
            post.nummer = f.fylkesnummer;
            return true;
        }
        for (const cKommune& k : f.kommuner)
            if (TilQString(k.kommunenavn).toUpper() == post.navn) {
                post.nummer = k.kommunenummer;
                return true;
            }
    }
    return true;
}

bool FinnKommunenummer(QWidget* side, d_FylkeKommune& post, bool bareKommuner)
{
    // Each resolution fetches its own table: the county suffix is cut even
    // when the fetch fails.
    return FinnKommunenummerITabell(asgHentTabell(side), post, bareKommuner);
}

// An empty answer covers both a missing table and a cancelled dialog; the callers cannot tell them
// apart.
QString VelgFylkeEllerKommune(QWidget* side)
{
    const cFylkeKommuneListe tabell = asgHentTabell(side);
    if (tabell.fylker.empty())
        return {};
    QString navn;
    int nummer = 0;
    if (asgValg().velgFylkeKommune(side, tabell, navn, nummer) != plat::qt::dialog::Ok)
        return {};
    if (const char16_t* s = asgSuffiks(nummer))
        navn += QString::fromUtf16(s);
    return navn;
}

// Keeps an empty field (-1) apart from a typed zero (0). Leading digits count, so "12a" gives 12,
// while "abc" and "00" give -1. At most nine digits are read, which always fits an int.
int GavloEnhetsnummer(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return -1;
    if (t == QStringLiteral("0"))
        return 0;
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && n < 9)
        ++n;
    const int v = n ? t.left(n).toInt() : 0;
    return v > 0 ? v : -1;
}

// ---------------------------------------------------------------------------

CDlgGAVLOAvgrensASG::CDlgGAVLOAvgrensASG(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensSide(panel, forelder)
{
}

int CDlgGAVLOAvgrensASG::px(double x) const
{
    // Sizes are given in units of a quarter of the average character width, so the layout follows
    // the font. Adding 0.5 rounds to the nearest pixel for positive values: with a width of 7, 10
    // units are 17.5 pixels and become 18.
    return static_cast<int>(x * QFontMetrics(font()).averageCharWidth() / 4.0 + 0.5);
}

int CDlgGAVLOAvgrensASG::py(double y) const
{
    // The vertical unit is an eighth of the font height: with a height of 20, 12 units become 30
    // pixels.
    return static_cast<int>(y * QFontMetrics(font()).height() / 8.0 + 0.5);
}

void CDlgGAVLOAvgrensASG::Registrer(QWidget* kontroll, int id)
{
    m_kontroller[id] = kontroll;
}

QWidget* CDlgGAVLOAvgrensASG::item(int id) const
{
    const auto it = m_kontroller.find(id);
    return it == m_kontroller.end() ? nullptr : it->second;
}

QLineEdit* CDlgGAVLOAvgrensASG::LagFelt(const QString& etikett, int x, int y, int etikettBredde, int bredde, int id,
                                        bool tall)
{
    auto* l = new QLabel(etikett, this);
    l->setGeometry(px(x), py(y + 2), px(etikettBredde), py(10));
    auto* e = new QLineEdit(this);
    e->setGeometry(px(x + etikettBredde), py(y), px(bredde), py(12));
    l->setBuddy(e);
    // The pattern accepts an empty text on purpose. QLineEdit sends editingFinished only for
    // acceptable input, and the pages use that signal to put "0" in an emptied field.
    if (tall) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), e));
        e->setMaxLength(5);
    }
    Registrer(e, id);
    return e;
}

// Called last in the page constructors, after the page's own fields exist, since it ends by
// writing the members to the controls. The rows follow from y: with y = 20 the municipality field
// is at 31, the system and buffer at 48, the point at 64, the shape buttons at 80, and the minimum
// height is 94 units.
void CDlgGAVLOAvgrensASG::ByggFelles(int y, const QString& kommuneEtikett)
{
    auto* etikett = new QLabel(kommuneEtikett, this);
    etikett->setGeometry(px(4), py(y), px(200), py(10));
    Registrer(etikett, IDC_KOMMUNE_ETIKETT);
    m_kommuneFelt = new QLineEdit(this);
    m_kommuneFelt->setGeometry(px(4), py(y + 11), px(150), py(12));
    etikett->setBuddy(m_kommuneFelt);
    Registrer(m_kommuneFelt, IDC_KOMMUNE);
    auto* velg = new QPushButton(QStringLiteral("..."), this);
    velg->setGeometry(px(156), py(y + 11), px(16), py(12));
    Registrer(velg, IDC_VELG);
    auto* sok = new QPushButton(QStringLiteral("Søk"), this);
    sok->setGeometry(px(176), py(y + 11), px(40), py(12));
    Registrer(sok, IDC_SOK);

    const int y2 = y + 28;
    m_koordsysFelt = LagFelt(QStringLiteral("Koordsys:"), 4, y2, 40, 34, IDC_KOORDSYS, false);
    m_koordsysFelt->setReadOnly(true);
    m_bufferFelt = LagFelt(QStringLiteral("Buffer:"), 110, y2, 28, 40, IDC_BUFFER, false);
    // Nine digits at most, so the value fits an int and matches what LesTall reads.
    m_bufferFelt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_bufferFelt));
    auto* enhet = new QLabel(QStringLiteral("m"), this);
    enhet->setGeometry(px(180), py(y2 + 2), px(10), py(10));
    Registrer(enhet, IDC_BUFFER_ENHET);
    const int y3 = y2 + 16;
    m_nordFelt = LagFelt(QStringLiteral("Nord:"), 4, y3, 34, 60, IDC_NORD, false);
    m_nordFelt->setReadOnly(true);
    m_ostFelt = LagFelt(QStringLiteral("Øst:"), 110, y3, 28, 60, IDC_OST, false);
    m_ostFelt->setReadOnly(true);
    const int y4 = y3 + 16;
    m_sirkel = new QRadioButton(QStringLiteral("Sirkelbuffer"), this);
    m_sirkel->setGeometry(px(4), py(y4), px(80), py(10));
    Registrer(m_sirkel, IDC_SIRKEL);
    m_firkant_ = new QRadioButton(QStringLiteral("Firkantbuffer"), this);
    m_firkant_->setGeometry(px(110), py(y4), px(80), py(10));
    Registrer(m_firkant_, IDC_FIRKANT);
    // The group is exclusive: checking one button clears the other, which is why SkrivKontroller
    // checks just the one that applies.
    auto* gruppe = new QButtonGroup(this);
    gruppe->addButton(m_sirkel, 0);
    gruppe->addButton(m_firkant_, 1);
    setMinimumSize(px(222), py(y4 + 14));

    QObject::connect(sok, &QPushButton::clicked, this, [this] { Sok(); });
    QObject::connect(velg, &QPushButton::clicked, this, [this] { VelgKommune(); });
    // textChanged also fires when the program sets the text. The m_skriver test stops
    // SkrivKontroller from triggering a rebuild while the controls are only partly written.
    QObject::connect(m_bufferFelt, &QLineEdit::textChanged, this, [this] {
        if (m_skriver)
            return;
        LagBuffer();
        panel_.AvgrensningEndret();
    });
    // clicked is not sent by setChecked, so these connections need no m_skriver test.
    QObject::connect(m_sirkel, &QRadioButton::clicked, this, [this] { LagBuffer(); });
    QObject::connect(m_firkant_, &QRadioButton::clicked, this, [this] { LagBuffer(); });
    SkrivKontroller();
}

// Reads the leading digits and gives 0 when there are none: "250" gives 250, "12a" gives 12 and an
// empty field 0. The limit of nine digits rules out overflow.
int CDlgGAVLOAvgrensASG::LesTall(const QLineEdit* felt)
{
    const QString t = felt->text().trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && n < 9)
        ++n;
    return t.left(n).toInt();
}

// Strips spaces, commas and semicolons from both ends and leaves inner ones: " ;OSLO, BERGEN, "
// becomes "OSLO, BERGEN". A comma that remains therefore separates two names, which the
// single-municipality searches rely on.
QString CDlgGAVLOAvgrensASG::Trim(const QString& tekst)
{
    qsizetype a = 0, b = tekst.size();
    auto skilletegn = [](QChar c) { return c == u' ' || c == u',' || c == u';'; };
    while (a < b && skilletegn(tekst[a]))
        ++a;
    while (b > a && skilletegn(tekst[b - 1]))
        --b;
    return tekst.mid(a, b - a);
}

void CDlgGAVLOAvgrensASG::LesKontroller()
{
    // The point's fields are read-only: the members are what they show.
    m_kommune = m_kommuneFelt->text();
    m_buffer = LesTall(m_bufferFelt);
    m_firkant = m_firkant_->isChecked() ? 1 : 0;
}

void CDlgGAVLOAvgrensASG::SkrivKontroller()
{
    // Held during the writes because setting the buffer text sends textChanged, whose handler
    // would read the shape button before it is updated and overwrite m_firkant with the old
    // choice.
    m_skriver = true;
    m_kommuneFelt->setText(m_kommune);
    m_koordsysFelt->setText(QString::number(m_koordsys));
    m_bufferFelt->setText(QString::number(m_buffer));
    m_nordFelt->setText(QString::number(m_nord));
    m_ostFelt->setText(QString::number(m_ost));
    (m_firkant == 1 ? m_firkant_ : m_sirkel)->setChecked(true);
    m_skriver = false;
}

// Reads the controls first, so the returned member reflects what the user has typed so far.
int CDlgGAVLOAvgrensASG::LesMedlem(int CDlgGAVLOAvgrensASG::*medlem)
{
    LesKontroller();
    return this->*medlem;
}

void CDlgGAVLOAvgrensASG::LagBuffer()
{
    LesKontroller();
    // Both coordinates at 0 mean that no hit has been chosen yet; a single 0 is accepted as a real
    // coordinate. On this return the pane is not called, so the area it already holds is left
    // alone.
    if (m_buffer <= 0 || (m_nord == 0 && m_ost == 0))
        return;
    cRegion region;
    region.koordsys = static_cast<int16_t>(m_koordsys);
    LagPunktbuffer(region, m_firkant == 1, m_nord, m_ost, m_koordsys, m_buffer);
    panel_.SettAvgrensning(region);
}

void CDlgGAVLOAvgrensASG::showEvent(QShowEvent* e)
{
    CDlgGAVLOAvgrensSide::showEvent(e);
    // The members are written before LagBuffer, which reads the controls back. A page that already
    // has a point and a buffer thus hands its area to the pane again when it is shown.
    SkrivKontroller();
    LagBuffer();
}

void CDlgGAVLOAvgrensASG::BrukTreff(int koordsys, double nord, double ost)
{
    // The portal leaves a hit it could not move into the working system in
    // its own; such a point cannot carry a buffer in metres, so it gets no
    // system, as without a working one.
    const int arbeid = panel_.HentArbeidsKoordsys();
    m_koordsys = koordsys == arbeid && arbeid > 0 ? arbeid : -9999;
    // Decimals are cut, not rounded: 6543210.9 is stored as 6543210.
    m_nord = asgHeltall(nord);
    m_ost = asgHeltall(ost);
    // The write is silent because of m_skriver, so the area is built by the explicit call after
    // it. The pane is told of the change even when the buffer is 0 and no area is made.
    SkrivKontroller();
    LagBuffer();
    panel_.AvgrensningEndret();
}

// ---------------------------------------------------------------------------

CDlgGAVLOAvgrensStedsnavn::CDlgGAVLOAvgrensStedsnavn(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensASG(panel, forelder)
{
    // Created before the shared controls, so it comes first in Qt's default tab order.
    m_navnFelt = LagFelt(QStringLiteral("Stedsnavn:"), 4, 4, 60, 150, IDC_STEDSNAVN, false);
    ByggFelles(20, QStringLiteral("Fylkes- eller kommunenavn:"));
}

void CDlgGAVLOAvgrensStedsnavn::LesKontroller()
{
    CDlgGAVLOAvgrensASG::LesKontroller();
    m_stedsnavn = m_navnFelt->text();
}

void CDlgGAVLOAvgrensStedsnavn::SkrivKontroller()
{
    // Setting this text needs no m_skriver, as nothing here listens to the field's changes.
    if (m_navnFelt)
        m_navnFelt->setText(m_stedsnavn);
    CDlgGAVLOAvgrensASG::SkrivKontroller();
}

void CDlgGAVLOAvgrensStedsnavn::HentParametre(QString& parameter1, QString& parameter2)
{
    LesKontroller();
    parameter1 = m_kommune;
    parameter2 = m_stedsnavn;
}

void CDlgGAVLOAvgrensStedsnavn::VelgKommune()
{
    LesKontroller();
    // This page accepts several names, so a pick is added to the list. Trailing separators are
    // replaced by one comma: "OSLO; " becomes "OSLO," before the new name. If nothing is picked
    // the comma stays, which is harmless because Sok drops empty parts.
    if (!m_kommune.isEmpty()) {
        qsizetype b = m_kommune.size();
        while (b > 0 && (m_kommune[b - 1] == u' ' || m_kommune[b - 1] == u',' || m_kommune[b - 1] == u';'))
            --b;
        m_kommune.truncate(b);
        m_kommune += u',';
    }
    m_kommune += VelgFylkeEllerKommune(this);
    SkrivKontroller();
}

void CDlgGAVLOAvgrensStedsnavn::Sok()
{
    LesKontroller();
    QString tekst = Trim(m_kommune).toUpper();
    m_liste.clear();
    QString nummerliste;
    if (!tekst.isEmpty()) {
        // Semicolons become commas, so the loop has one separator to split on.
        tekst.replace(u';', u',');
        QString rest = tekst;
        // rest is a work queue: each turn takes one name off the front, and an ambiguous name may
        // add another at the end.
        while (!rest.isEmpty()) {
            const qsizetype komma = rest.indexOf(u',');
            QString del = Trim(komma < 0 ? rest : rest.left(komma));
            rest = komma < 0 ? QString() : rest.mid(komma + 1);
            if (del.isEmpty())
                continue;
            // Compares with stored names, whose county suffix has been cut. A second plain "HERØY"
            // is dropped without a new question, while "HERØY I NORDLAND" differs from the stored
            // "HERØY" and gets through.
            if (std::any_of(m_liste.begin(), m_liste.end(), [&](const d_FylkeKommune& p) { return p.navn == del; }))
                continue;
            d_FylkeKommune post{del, 0, 0};
            // If the dialog is cancelled the name stays without a county, and the lookup takes the
            // first municipality of that name in the table.
            if (const AsgTvetydig* t = asgTvetydig(del)) {
                QString valgt;
                const QString f1 = QString::fromUtf16(t->fylke1), f2 = QString::fromUtf16(t->fylke2);
                if (asgValg().velgFylke(this, del, f1, f2, -1, valgt) == plat::qt::dialog::Ok) {
                    if (!valgt.isEmpty()) {
                        post.navn += QStringLiteral(" I ") + valgt.toUpper();
                    } else {
                        // No choice: both municipalities of the name.
                        post.navn += QStringLiteral(" I ") + f1.toUpper();
                        // The second municipality is queued with its county: for "HERØY", this
                        // turn handles Møre og Romsdal and a later one takes "HERØY I NORDLAND".
                        // Queued as plain "HERØY" it would be dropped as a duplicate or raise the
                        // question again.
                        if (!rest.isEmpty())
                            rest += u',';
                        rest += del + QStringLiteral(" I ") + f2.toUpper();
                    }
                }
            }
            // The number is tested too, because the lookup returns true for a name that is not in
            // the table.
            if (FinnKommunenummer(this, post) && post.nummer > 0)
                m_liste.push_back(post);
        }
        // County 3 is written as "03" and municipality 301 as "0301"; numbers 18 and 1818 already
        // have their width.
        for (const d_FylkeKommune& p : m_liste) {
            if (!nummerliste.isEmpty())
                nummerliste += u',';
            // A county number stays two digits, so that the search filters
            // by county; municipality numbers get at least four.
            nummerliste += p.nummer < 100 ? QStringLiteral("%1").arg(p.nummer, 2, 10, QChar(u'0'))
                                          : QStringLiteral("%1").arg(p.nummer, 4, 10, QChar(u'0'));
        }
    }
    const std::u16string navn = GavloTilU(m_stedsnavn), filter = GavloTilU(nummerliste);
    const cStedsnavnSvar svar = GavloKortJobb(this, [&] { return SokStedsnavn(navn, filter); });
    if (const cStedsnavnTreff* t = asgVelgTreff(this, svar.treff))
        BrukTreff(t->koordsys, t->nord, t->ost);
}

// ---------------------------------------------------------------------------

CDlgGAVLOAvgrensAdresse::CDlgGAVLOAvgrensAdresse(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensASG(panel, forelder)
{
    m_gateFelt = LagFelt(QStringLiteral("Gatenavn:"), 4, 4, 44, 110, IDC_GATENAVN, false);
    m_husnrFelt = LagFelt(QStringLiteral("Husnr:"), 162, 4, 26, 28, IDC_HUSNR, true);
    // Shows an emptied house number as the 0 that LesTall would read from it.
    QObject::connect(m_husnrFelt, &QLineEdit::editingFinished, this, [this] {
        if (m_husnrFelt->text().isEmpty())
            m_husnrFelt->setText(QStringLiteral("0"));
    });
    ByggFelles(20, QStringLiteral("Kommunenavn (bare ett):"));
}

void CDlgGAVLOAvgrensAdresse::LesKontroller()
{
    CDlgGAVLOAvgrensASG::LesKontroller();
    m_gatenavn = m_gateFelt->text();
    m_husnr = LesTall(m_husnrFelt);
}

void CDlgGAVLOAvgrensAdresse::SkrivKontroller()
{
    // The two fields are made together, so testing the first covers both.
    if (m_gateFelt) {
        m_gateFelt->setText(m_gatenavn);
        m_husnrFelt->setText(QString::number(m_husnr));
    }
    CDlgGAVLOAvgrensASG::SkrivKontroller();
}

void CDlgGAVLOAvgrensAdresse::HentParametre(QString& parameter1, QString& parameter2)
{
    LesKontroller();
    parameter1 = m_kommune;
    parameter2 = QStringLiteral("%1 %2").arg(m_gatenavn).arg(m_husnr);
}

void CDlgGAVLOAvgrensAdresse::VelgKommune()
{
    LesKontroller();
    // The search takes one municipality, so the pick replaces the text instead of being added to
    // it.
    m_kommune = VelgFylkeEllerKommune(this);
    SkrivKontroller();
}

void CDlgGAVLOAvgrensAdresse::Sok()
{
    LesKontroller();
    const QString tekst = Trim(m_kommune).toUpper();
    if (tekst.contains(u',')) {
        asgMelding(u"Adressesøk må begrenses til bare 1 kommune");
        return;
    }
    // The lookup skips county names here, so a number it finds is a municipality's. An empty field
    // leaves post.nummer at 0, and the search runs with that.
    d_FylkeKommune post{tekst, 0, 0};
    if (!FinnKommunenummer(this, post, true))
        return;
    const std::u16string gate = GavloTilU(m_gatenavn);
    const int husnr = m_husnr, kommunenr = post.nummer;
    const cAdresseSvar svar = GavloKortJobb(this, [&] { return SokAdresse(gate, husnr, kommunenr); });
    if (const cAdresseTreff* t = asgVelgTreff(this, svar.treff))
        BrukTreff(t->koordsys, t->nord, t->ost);
}

// ---------------------------------------------------------------------------

CDlgGAVLOAvgrensGID::CDlgGAVLOAvgrensGID(IGavloAvgrensMottaker& panel, QWidget* forelder)
    : CDlgGAVLOAvgrensASG(panel, forelder)
{
    m_gnrFelt = LagFelt(QStringLiteral("GNR:"), 4, 4, 20, 28, IDC_GNR, true);
    m_bnrFelt = LagFelt(QStringLiteral("BNR:"), 58, 4, 20, 28, IDC_BNR, true);
    m_fnrFelt = LagFelt(QStringLiteral("FNR:"), 112, 4, 20, 28, IDC_FNR, true);
    m_snrFelt = LagFelt(QStringLiteral("SNR:"), 166, 4, 20, 28, IDC_SNR, true);
    // FNR and SNR are left out because an empty field there means something else than 0;
    // GavloEnhetsnummer turns it into -1.
    for (QLineEdit* felt : {m_gnrFelt, m_bnrFelt})
        QObject::connect(felt, &QLineEdit::editingFinished, this, [felt] {
            if (felt->text().isEmpty())
                felt->setText(QStringLiteral("0"));
        });
    ByggFelles(20, QStringLiteral("Kommunenavn/-nr (bare ett):"));
}

void CDlgGAVLOAvgrensGID::LesKontroller()
{
    CDlgGAVLOAvgrensASG::LesKontroller();
    m_gnr = LesTall(m_gnrFelt);
    m_bnr = LesTall(m_bnrFelt);
    // Kept as text to preserve the difference between empty and "0", which an int from LesTall
    // would lose.
    m_fnr = m_fnrFelt->text();
    m_snr = m_snrFelt->text();
}

void CDlgGAVLOAvgrensGID::SkrivKontroller()
{
    if (m_gnrFelt) {
        m_gnrFelt->setText(QString::number(m_gnr));
        m_bnrFelt->setText(QString::number(m_bnr));
        m_fnrFelt->setText(m_fnr);
        m_snrFelt->setText(m_snr);
    }
    CDlgGAVLOAvgrensASG::SkrivKontroller();
}

void CDlgGAVLOAvgrensGID::HentParametre(QString& parameter1, QString& parameter2)
{
    LesKontroller();
    parameter1 = m_kommune;
    // Empty parts keep their place between the slashes: gnr 12 and bnr 5 alone give "12/5//".
    parameter2 = QStringLiteral("%1/%2/%3/%4").arg(m_gnr).arg(m_bnr).arg(m_fnr, m_snr);
}

void CDlgGAVLOAvgrensGID::VelgKommune()
{
    LesKontroller();
    m_kommune = VelgFylkeEllerKommune(this);
    SkrivKontroller();
}

void CDlgGAVLOAvgrensGID::Sok()
{
    LesKontroller();
    QString tekst = Trim(m_kommune).toUpper();
    if (tekst.contains(u',')) {
        asgMelding(u"GID-søk må begrenses til bare 1 kommune");
        return;
    }
    if (tekst.isEmpty()) {
        asgMelding(u"Ett kommunenavn/-nummer må gis inn");
        return;
    }
    int kommunenr = 0;
    // The empty text was turned away above, so there is a first character to test. A number is
    // used directly, without the table or the county question: "1515 HERØY" gives 1515.
    if (tekst[0].isDigit()) {
        qsizetype n = 0;
        while (n < tekst.size() && tekst[n].isDigit() && n < 9)
            ++n;
        kommunenr = tekst.left(n).toInt();
    } else {
        // Cancelling the county question ends the search here, unlike on the place-name page.
        if (const AsgTvetydig* t = asgTvetydig(tekst)) {
            QString valgt;
            if (asgValg().velgFylke(this, tekst, QString::fromUtf16(t->fylke1), QString::fromUtf16(t->fylke2), 0,
                                   valgt) != plat::qt::dialog::Ok)
                return;
            tekst += QStringLiteral(" I ") + valgt.toUpper();
        }
        d_FylkeKommune post{tekst, 0, 0};
        FinnKommunenummer(this, post, true);
        kommunenr = post.nummer;
    }
    // Copied to locals so that the job's lambda works on these values and not on the page's
    // members.
    const int fnr = GavloEnhetsnummer(m_fnr), snr = GavloEnhetsnummer(m_snr), gnr = m_gnr, bnr = m_bnr;
    const cEiendomSvar svar = GavloKortJobb(this, [&] { return SokEiendom(kommunenr, gnr, bnr, fnr, snr); });
    if (const cEiendomTreff* t = asgVelgTreff(this, svar.treff))
        BrukTreff(t->koordsys, t->nord, t->ost);
}
