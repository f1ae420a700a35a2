/*
 * Runs one dialog whose wording and control ids come from a table row chosen by the
 * KartkontrollType value. The constructor fills the fields from the group, passing both selections
 * through KartkontrollStartTekst. OnInitDialog then registers the fields under the ids of the same
 * row. On OK the radius is parsed first, and only then are the texts normalised and written back
 * to the group, which the dialog holds as a plain pointer.
 */
#include "dlgListKartkontroll.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "cEditTall.h"

namespace {

struct KkMal {
    const char* tittel;
    int maaltId;
    int datasettId;
    const char* datasettTekst;
};

// Indexed by the numeric value of KartkontrollType, so the rows must stay in the order of that
// enum. In the first two rows the measured field has the lower of the two ids, in the last two the
// higher.
constexpr KkMal kkMaler[] = {
    {"Kartkontroll      PUNKT mot PUNKT", 12963, 12964, "Utvalg på .PUNKT i datasett:"},
    {"Kartkontroll      PUNKT mot LINJE", 12963, 12964, "Utvalg på .LINJE i datasett:"},
    {"Kartkontroll      PUNKT mot KURVE", 12968, 12967, "Utvalg på .KURVE i datasett:"},
    {"Kartkontroll høydekurver", 12968, 12967, "Utvalg på høydekurver i datasett:"},
};
constexpr int kkRadius = 12965;

std::u16string_view kkTrim(std::u16string_view s)
{
    const size_t a = s.find_first_not_of(u" \t\r\n");
    if (a == s.npos)
        return {};
    return s.substr(a, s.find_last_not_of(u" \t\r\n") - a + 1);
}

QString kkQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::u16string KartkontrollNormaliser(std::u16string_view tekst)
{
    // The added line feed closes the last line, so the loop needs no separate step for a tail. For
    // example "a\n\n b " is trimmed to "a\n\n b" and comes out as "a\r\nb\r\n".
    const std::u16string t = std::u16string(kkTrim(tekst)) + u'\n';
    std::u16string ut;
    size_t start = 0;
    for (size_t lf = t.find(u'\n'); lf != t.npos; start = lf + 1, lf = t.find(u'\n', start)) {
        // Trimming also takes the CR of a CR LF pair, so such input does not get a doubled CR when
        // the line end is added again.
        const std::u16string_view linje = kkTrim(std::u16string_view(t).substr(start, lf - start));
        if (!linje.empty())
            ut += std::u16string(linje) + u"\r\n";
    }
    // An emptied field is stored as one line end.
    return ut.empty() ? u"\r\n" : ut;
}

std::u16string KartkontrollStartTekst(const std::u16string& lagret)
{
    // The limit fits what KartkontrollNormaliser stores: an emptied field is "\r\n", 2 units, and
    // opens as "VELG ", while "VELG\r\n" is exactly 6 and opens as stored.
    return lagret.size() < 6 ? u"VELG " : lagret;
}

dlgListKartkontroll::dlgListKartkontroll(KartkontrollType type, cKartkontroll* gruppe, QWidget* forelder)
    : cKovlaDialog(forelder), type_(type), gruppe_(gruppe), maalt_(new QPlainTextEdit(this)),
      datasett_(new QPlainTextEdit(this)), radius_(new QLineEdit(this))
{
    const KkMal& m = kkMaler[static_cast<int>(type)];
    setWindowTitle(QString::fromUtf8(m.tittel));
    maalt_->setPlainText(kkQ(KartkontrollStartTekst(gruppe->EgenskapMaalt)));
    datasett_->setPlainText(kkQ(KartkontrollStartTekst(gruppe->EgenskapKonstruert)));
    radius_->setText(QString::number(gruppe->Sokeradius, 'f', 1));
    radius_->setAlignment(Qt::AlignRight);
    for (QPlainTextEdit* e : {maalt_, datasett_}) {
        e->setMinimumSize(330, 60);
        // Tab moves on to the next field instead of putting a tab character into the selection
        // text.
        e->setTabChangesFocus(true);
    }
    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QString::fromUtf8("Utvalg på målt kontrollpunkt:"), this), 0, 0, Qt::AlignTop);
    g->addWidget(maalt_, 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8(m.datasettTekst), this), 1, 0, Qt::AlignTop);
    g->addWidget(datasett_, 1, 1);
    auto* r = new QHBoxLayout;
    r->addWidget(radius_);
    r->addWidget(new QLabel(QStringLiteral("m"), this));
    r->addStretch();
    g->addWidget(new QLabel(QString::fromUtf8("Søkeradius:"), this), 2, 0);
    g->addLayout(r, 2, 1);
    lay->addLayout(g);
    lay->addWidget(new QLabel(QString::fromUtf8(
        "Målte kontrollpunkt må være i framgrunn og datasettet det kontrollres mot i bakgrunn."), this));
    lay->addWidget(LagOkAvbryt(true));
}

void dlgListKartkontroll::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const KkMal& m = kkMaler[static_cast<int>(type_)];
    Registrer(radius_, kkRadius, u"Søketoleranse");
    Registrer(maalt_, m.maaltId, u"UtvalgKontrollpunkt");
    Registrer(datasett_, m.datasettId, u"UtvalgDatasett");
    SpillAvKontroller();
}

void dlgListKartkontroll::onOk()
{
    double r = 0.0;
    // The number is read into a local before anything is stored, so a radius that cannot be read
    // leaves all three group values untouched and the dialog open.
    if (!LesFeltDesimal(radius_->text(), r)) {
        Tallfeil(radius_);
        return;
    }
    gruppe_->EgenskapMaalt = KartkontrollNormaliser(maalt_->toPlainText().toStdU16String());
    gruppe_->EgenskapKonstruert = KartkontrollNormaliser(datasett_->toPlainText().toStdU16String());
    gruppe_->Sokeradius = r;
    cKovlaDialog::onOk();
}
