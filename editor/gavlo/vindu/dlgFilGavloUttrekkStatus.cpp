/*
 * Builds the status form from two tables and carries one extract record's values between the
 * record, the dialog's public fields and the controls. FraPost loads the fields, showEvent copies
 * them to the controls, onOk reads the editable part back, and TilPost writes the result to a
 * record. The fields must therefore be set before the dialog is shown. The controls never touch
 * the record directly, and a cancelled dialog leaves the fields as they were.
 */
#include "dlgFilGavloUttrekkStatus.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QIntValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

QString statusDlgQ(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

// The position of a text in valg becomes its button id and thereby the code stored in the record:
// the third text is code 2. Reordering or inserting texts changes the meaning of saved records.
struct StatusDlgGruppe {
    int id;
    int tallId;  // the read-only number beside it, 0 none
    const char* tittel;
    std::initializer_list<const char*> valg;
};

// The order of the rows is shared with m_grupper and with the verdier arrays in TilKontroller and
// onOk: type, tilstand, overforing, tilbake. Change all of them together.
const StatusDlgGruppe kStatusDlgGrupper[4] = {
    {dlgFilGavloUttrekkStatus::IDC_TYPE, dlgFilGavloUttrekkStatus::IDC_TYPE_TALL, "Servertype:",
     {"Matrikkel rapport", "Matrikkel massivoppdatering", "SSR", "LAS", "Zirk"}},
    {dlgFilGavloUttrekkStatus::IDC_TILSTAND, 0, "Uttrekkstype:",
     {"Tomt", "Les", "Skriv", "Tilbakelagret", "Angret", "Info om administrator", "Les med objektutvalg",
      "Skriv med objektutvalg"}},
    {dlgFilGavloUttrekkStatus::IDC_OVERFORING, dlgFilGavloUttrekkStatus::IDC_OVERFORING_TALL, "Status fra uttrekk",
     {"Ikke utført", "Utrekk OK", "Avbrutt fordi data er utsjekket av annen bruker (VG)",
      "Feil i uttak, sjekk loggfil", "Avbrutt pga. datafeil, ufullstendig",
      "Uttrekk er bestilt, men data er ikke hentet"}},
    {dlgFilGavloUttrekkStatus::IDC_TILBAKE, dlgFilGavloUttrekkStatus::IDC_TILBAKE_TALL, "Status fra lagring",
     {"Ikke utført", "Lagret OK", "Avbrutt pga. feil, basen er ikke oppdatert",
      "Avbrutt pga. datafeil, basen er delevis oppdatert", "Mulig feil i lagring, sjekk loggfil",
      "Feil passord, ikke utført lagring (VG)"}},
};

struct StatusDlgFelt {
    int id;
    const char* ledetekst;
};
constexpr StatusDlgFelt kStatusDlgFelter[] = {
    {dlgFilGavloUttrekkStatus::IDC_NAVN, "Uttrekknavn:"},
    {dlgFilGavloUttrekkStatus::IDC_ADMIN, "Administrator:"},
    {dlgFilGavloUttrekkStatus::IDC_ADM_LOGISK, "Adm. logisk navn:"},
    {dlgFilGavloUttrekkStatus::IDC_UTTREKKSDATO, "Tidspunkt for uttr.:"},
    {dlgFilGavloUttrekkStatus::IDC_ANGREDATO, "Tidspunkt for lagr.:"},
    {dlgFilGavloUttrekkStatus::IDC_VERSJON, "Versjon:"},
};

} // namespace

dlgFilGavloUttrekkStatus::dlgFilGavloUttrekkStatus(QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Endre status for uttrekk"));
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    // Adding 0.5 before the cast rounds positive sizes to the nearest pixel: 7 units at 1.75
    // pixels is 12.25 and becomes 12.
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    resize(px(341, ex), px(438, ey));
    int y = 7;
    for (const StatusDlgFelt& f : kStatusDlgFelter) {
        auto* l = new QLabel(QString::fromUtf8(f.ledetekst), this);
        l->setGeometry(px(7, ex), px(y + 2, ey), px(80, ex), px(9, ey));
        auto* e = new QLineEdit(this);
        e->setGeometry(px(90, ex), px(y, ey), px(f.id == IDC_VERSJON ? 40 : 160, ex), px(12, ey));
        if (f.id == IDC_NAVN)
            e->setMaxLength(63);
        if (f.id == IDC_VERSJON)
            e->setValidator(new QIntValidator(e));
        setItemId(e, f.id);
        y += 15;
    }
    // Six rows of 15 units from y = 7 end at 97, so the first group starts at 100.
    y += 3;
    for (size_t g = 0; g < 4; ++g) {
        const StatusDlgGruppe& d = kStatusDlgGrupper[g];
        // Five choices give 14 + 50 = 64 units; the last button then covers 51 to 61 inside the
        // box.
        const int hoyde = 14 + 10 * static_cast<int>(d.valg.size());
        auto* boks = new QGroupBox(QString::fromUtf8(d.tittel), this);
        boks->setGeometry(px(7, ex), px(y, ey), px(327, ex), px(hoyde, ey));
        setItemId(boks, d.id);
        m_grupper[g] = new QButtonGroup(this);
        int n = 0;
        for (const char* v : d.valg) {
            auto* r = new QRadioButton(QString::fromUtf8(v), boks);
            r->setGeometry(px(8, ex), px(11 + 10 * n, ey), px(240, ex), px(10, ey));
            // Ids count from 0 in table order, which lets checkedId() be used directly as the
            // record's code.
            m_grupper[g]->addButton(r, n++);
        }
        if (d.tallId) {
            auto* tall = new QLineEdit(boks);
            tall->setReadOnly(true);
            tall->setGeometry(px(270, ex), px(11, ey), px(45, ex), px(12, ey));
            setItemId(tall, d.tallId);
        }
        y += hoyde + 4;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(px(230, ex), px(y, ey), px(50, ex), px(14, ey));
    bindCommand(ok, plat::qt::dialog::Ok);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    avbryt->setGeometry(px(284, ex), px(y, ey), px(50, ex), px(14, ey));
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    // With the present tables the buttons land at y = 422, so 442 units are needed, more than the
    // 438 set at the start. Without this the bottom margin would shrink.
    resize(width(), std::max(height(), px(y + 20, ey)));
}

QButtonGroup* dlgFilGavloUttrekkStatus::Gruppe(int id) const
{
    for (size_t g = 0; g < 4; ++g)
        if (kStatusDlgGrupper[g].id == id)
            return m_grupper[g];
    return nullptr;
}

// Gives null when the id belongs to another kind of widget, such as a group box.
QLineEdit* dlgFilGavloUttrekkStatus::Felt(int id) const { return qobject_cast<QLineEdit*>(item(id)); }

void dlgFilGavloUttrekkStatus::FraPost(const cUttrekksfil& post)
{
    navn = post.navn;
    // These two are not filled from the record; clearing them keeps texts of an earlier record out
    // of a reused dialog.
    administrator.clear();
    admLogiskNavn.clear();
    uttrekksdato = post.uttrekksdato;
    angredato = post.angredato;
    versjon = post.version;
    typeOgTilstand = post.typeOgTilstand;
    // The upper four bits hold the kind and the lower four the state: 0x23 (35) gives type 2 and
    // tilstand 3.
    type = (post.typeOgTilstand >> 4) & 0x0f;
    tilstand = post.typeOgTilstand & 0x0f;
    overforing = post.overforingsstatus;
    tilbake = post.tilbakestatus;
}

void dlgFilGavloUttrekkStatus::TilPost(cUttrekksfil& post) const
{
    post.navn = navn.substr(0, 63);
    post.version = versjon;
    // A group left without a selection keeps the record's value.
    const int gType = type >= 0 ? type : (post.typeOgTilstand >> 4) & 0x0f;
    const int gTilstand = tilstand >= 0 ? tilstand : post.typeOgTilstand & 0x0f;
    // Both halves were computed from the old value before it is overwritten here. A record of 0x25
    // with no type chosen and tilstand 3 becomes 2 * 16 + 3 = 35.
    post.typeOgTilstand = gType * 16 + gTilstand;
    if (overforing >= 0)
        post.overforingsstatus = overforing;
    if (tilbake >= 0)
        post.tilbakestatus = tilbake;
}

void dlgFilGavloUttrekkStatus::TilKontroller()
{
    const std::pair<int, const std::u16string*> tekster[] = {
        {IDC_NAVN, &navn},           {IDC_ADMIN, &administrator}, {IDC_ADM_LOGISK, &admLogiskNavn},
        {IDC_UTTREKKSDATO, &uttrekksdato}, {IDC_ANGREDATO, &angredato},
    };
    for (const auto& [id, t] : tekster)
        Felt(id)->setText(statusDlgQ(*t));
    Felt(IDC_VERSJON)->setText(QString::number(versjon));
    const int verdier[4] = {type, tilstand, overforing, tilbake};
    for (size_t g = 0; g < 4; ++g) {
        // -1 (or a value the group has no button for) shows no selection.
        QAbstractButton* b = m_grupper[g]->button(verdier[g]);
        // Qt refuses to uncheck the selected button of an exclusive group, so exclusivity is
        // lifted while clearing. A state of 9 has no button: nothing is selected, onOk then reads
        // -1, and TilPost keeps the 9.
        m_grupper[g]->setExclusive(false);
        for (QAbstractButton* a : m_grupper[g]->buttons())
            a->setChecked(a == b);
        m_grupper[g]->setExclusive(true);
    }
    // The number boxes show the raw codes, the first one the whole packed value. They are set here
    // and do not follow the user's clicks.
    Felt(IDC_TYPE_TALL)->setText(QString::number(typeOgTilstand));
    Felt(IDC_OVERFORING_TALL)->setText(QString::number(overforing));
    Felt(IDC_TILBAKE_TALL)->setText(QString::number(tilbake));
}

void dlgFilGavloUttrekkStatus::showEvent(QShowEvent* e)
{
    TilKontroller();
    plat::qt::Dialog::showEvent(e);
}

void dlgFilGavloUttrekkStatus::onOk()
{
    // Administrator, logical name and the dates are not read back. This must happen before the
    // base class handles OK, so that the caller finds the new values once the dialog ends.
    navn = Felt(IDC_NAVN)->text().toStdU16String();
    // toInt gives 0 when the text is empty or not a number.
    versjon = Felt(IDC_VERSJON)->text().toInt();
    int* verdier[4] = {&type, &tilstand, &overforing, &tilbake};
    for (size_t g = 0; g < 4; ++g)
        *verdier[g] = m_grupper[g]->checkedId();
    plat::qt::Dialog::onOk();
}
