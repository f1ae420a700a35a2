/*
 * Shows the settings dialog for the tool bar, the dockable panes and two hidden menu rows, and
 * carries the choices back. The constructor asks each pane window for its record and builds one
 * row of three boxes from it. OnInitDialog then loads the boxes from those records and from
 * oppsett_. Bruk runs the other way: it sends the records back to the panes, stores the rest in
 * oppsett_ and posts messages to the main window. The vectors paneler_, status_ and rader_ are
 * tied together by index alone, so their order must stay the same.
 */
#include "dlgVisVerktoyOppsett.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "KovlaUi.h"
#include "cTegneflate.h"
#include "cOppsett.h"

namespace pq = plat::qt;

namespace {

QString voQ(std::u16string_view s)
{
    // The length is passed along, so the view need not end in a zero character.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Control id of the first pane's first box; pane i, column k gets 1124 + 3 * i + k, so pane 2,
// column 1 is 1131.
constexpr int kVoForsteRad = 1124;

} // namespace

dlgVisVerktoyOppsett::dlgVisVerktoyOppsett(cOppsett* oppsett, std::vector<pq::WindowId> paneler,
                                           bool standardVises, pq::WindowId hoved, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), paneler_(std::move(paneler)), hoved_(hoved),
      standardVar_(standardVises)
{
    setWindowTitle(QStringLiteral("Oppsett for verktøylinjer og vindu"));
    // Each pane fills its own record.
    for (pq::WindowId p : paneler_) {
        PanelStatus s;
        // The address of a local goes with the message and the record is copied on the next line,
        // so this must be a send that returns after the pane has answered, not a post.
        pq::sendMessage(p, kmsg::WM_USER + 10, reinterpret_cast<uintptr_t>(&s), 0);
        status_.push_back(s);
    }
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QGroupBox(QStringLiteral("Verktøylinje:"), this);
    auto* bl = new QGridLayout(bar);
    bl->addWidget(new QLabel(QStringLiteral("Standard"), bar), 0, 0);
    standard_ = new QCheckBox(QStringLiteral("Vis"), bar);
    standard_->setChecked(standardVises);
    bl->addWidget(standard_, 0, 1);
    storeIkoner_ = new QCheckBox(QStringLiteral("Store ikoner"), bar);
    // Hidden, yet still loaded in OnInitDialog and written back in Bruk, so the stored choice
    // survives an apply.
    storeIkoner_->setVisible(false);
    bl->addWidget(storeIkoner_, 0, 2);
    bl->setColumnStretch(3, 1);
    lay->addWidget(bar);

    vinduer_ = new QGroupBox(QStringLiteral("Menyer og flyttbare vindu"), this);
    auto* vl = new QGridLayout(vinduer_);
    vl->addWidget(new QLabel(QStringLiteral("Vindusnavn:"), vinduer_), 0, 0);
    const char* kolonner[] = {"Vis", "Husk status ved avslutning", "Vis alltid ved oppstart"};
    for (int k = 0; k < 3; ++k) {
        auto* l = new QLabel(QString::fromUtf8(kolonner[k]), vinduer_);
        l->setAlignment(Qt::AlignCenter);
        vl->addWidget(l, 0, k + 1);
    }
    // One window per row step (24 pixels at 96 dpi); the titles in the
    // tool-bar group's font.
    vl->setVerticalSpacing(0);
    const int steg = SkalerForDpi(logicalDpiY(), 24);
    // Row 0 holds the headings, so pane i sits in grid row i + 1.
    for (size_t i = 0; i < status_.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        auto* tittel = new QLabel(voQ(status_[i].navn), vinduer_);
        tittel->setFont(bar->font());
        tittel->setFixedHeight(steg);
        vl->addWidget(tittel, r, 0);
        vl->setRowMinimumHeight(r, steg);
        for (int k = 0; k < 3; ++k) {
            auto* c = new QCheckBox(vinduer_);
            c->setFixedHeight(steg);
            rader_.push_back(c);
            vl->addWidget(c, r, k + 1, Qt::AlignCenter);
        }
        QCheckBox* husk = rader_[i * 3 + 1];
        QCheckBox* oppstart = rader_[i * 3 + 2];
        // Starting as it was left makes "always show" meaningless.
        QObject::connect(husk, &QCheckBox::toggled, oppstart, [oppstart](bool paa) { oppstart->setEnabled(!paa); });
    }
    // The fixed rows of the cadastre and road-network menus: kept, not shown.
    const int fast = static_cast<int>(status_.size()) + 1;
    // With 4 panes fast is 5, so k = 4 lands in row 6, column 2: the second menu's "husk" box.
    for (int k = 0; k < 6; ++k) {
        auto* c = new QCheckBox(vinduer_);
        c->setVisible(false);
        faste_.push_back(c);
        vl->addWidget(c, fast + k / 3, k % 3 + 1);
    }
    for (int k : {0, 3}) {
        // Remember and always-show exclude each other on the fixed rows.
        QCheckBox* husk = faste_[static_cast<size_t>(k + 1)];
        QCheckBox* opp = faste_[static_cast<size_t>(k + 2)];
        // Only switching on clears the partner. The partner's own signal then carries false and
        // does nothing, so the two don't loop, and both may be off.
        QObject::connect(husk, &QCheckBox::toggled, opp, [opp](bool p) { if (p) opp->setChecked(false); });
        QObject::connect(opp, &QCheckBox::toggled, husk, [husk](bool p) { if (p) husk->setChecked(false); });
    }
    vl->setColumnStretch(0, 1);
    lay->addWidget(vinduer_);
    tilbakestill_ = new QCheckBox(QStringLiteral("Tilbakestill alle vindu"), this);
    lay->addWidget(tilbakestill_);

    auto* knapper = LagOkAvbryt(false);
    auto* bruk = knapper->addButton(QStringLiteral("Bruk"), QDialogButtonBox::ApplyRole);
    setItemId(bruk, 3);
    QObject::connect(bruk, &QPushButton::clicked, this, [this] { Bruk(); });
    lay->addWidget(knapper);
}

QCheckBox* dlgVisVerktoyOppsett::Rad(int i, int kolonne) const
{
    // Boxes lie row by row, three to a pane, so kolonne must be 0 to 2. A row past the end gives
    // nullptr, as does a negative index, which turns into a huge size_t.
    const size_t n = static_cast<size_t>(i * 3 + kolonne);
    return n < rader_.size() ? rader_[n] : nullptr;
}

void dlgVisVerktoyOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    const char16_t* kolonne[] = {u"Vis", u"Husk", u"Oppstart"};
    for (size_t i = 0; i < status_.size(); ++i) {
        const PanelStatus& s = status_[i];
        rader_[i * 3]->setChecked(s.synlig != 0);
        rader_[i * 3 + 1]->setChecked(s.husk != 0);
        rader_[i * 3 + 2]->setChecked(s.oppstart != 0);
        // Set outright, since toggled fires only when a box changes state.
        rader_[i * 3 + 2]->setEnabled(s.husk == 0);
        for (int k = 0; k < 3; ++k)
            Registrer(rader_[i * 3 + static_cast<size_t>(k)], kVoForsteRad + static_cast<int>(i) * 3 + k,
                      s.navn + kolonne[k]);
    }
    if (oppsett_) {
        const int32_t v[] = {oppsett_->MatrikkelVis, oppsett_->MatrikkelHusk, oppsett_->MatrikkelOppstart,
                             oppsett_->VbaseVis,     oppsett_->VbaseHusk,     oppsett_->VbaseOppstart};
        // The order matters through the mutual exclusion: if both MatrikkelHusk and
        // MatrikkelOppstart are stored as non-zero, checking box 2 clears box 1, and the next Bruk
        // stores husk as 0.
        for (size_t k = 0; k < 6; ++k)
            faste_[k]->setChecked(v[k] != 0);
        storeIkoner_->setChecked(oppsett_->StoreIkoner != 0);
    }
    // Same order as faste_ and the values above: show, remember, start, first for Matrikkel and
    // then for Vbase.
    const int ider[] = {13473, 13474, 13475, 11181, 11182, 11183};
    const char16_t* navn[] = {u"Matrikkel", u"MatrikkelHusk", u"MatrikkelOppstart", u"Vbase", u"VbaseHusk",
                              u"VbaseOppstart"};
    for (size_t k = 0; k < 6; ++k)
        Registrer(faste_[k], ider[k], navn[k]);
    Registrer(storeIkoner_, 13114, u"TbStoreIkon");
    Registrer(standard_, 13403, u"TbStandard");
    Registrer(tilbakestill_, 14048, u"Tilbakestill");
    SpillAvKontroller();
}

void dlgVisVerktoyOppsett::Bruk()
{
    for (size_t i = 0; i < status_.size(); ++i) {
        PanelStatus& s = status_[i];
        s.synlig = rader_[i * 3]->isChecked() ? 1 : 0;
        s.husk = rader_[i * 3 + 1]->isChecked() ? 1 : 0;
        // A greyed-out box keeps its check mark, so a pane can get husk and oppstart both as 1,
        // unlike the fixed rows.
        s.oppstart = rader_[i * 3 + 2]->isChecked() ? 1 : 0;
        pq::sendMessage(paneler_[i], kmsg::WM_USER + 11, reinterpret_cast<uintptr_t>(&s), 0);
    }
    bool endret = false;
    if (oppsett_) {
        const int32_t ny[] = {faste_[0]->isChecked(), faste_[1]->isChecked(), faste_[2]->isChecked(),
                              faste_[3]->isChecked(), faste_[4]->isChecked(), faste_[5]->isChecked()};
        // Compared before the assignments below overwrite the old values. A change in only the
        // remember or start boxes is stored but does not count here.
        endret = standard_->isChecked() != standardVar_ || (storeIkoner_->isChecked() ? 1 : 0) != oppsett_->StoreIkoner ||
                 ny[0] != oppsett_->MatrikkelVis || ny[3] != oppsett_->VbaseVis;
        oppsett_->StoreIkoner = storeIkoner_->isChecked() ? 1 : 0;
        oppsett_->MatrikkelVis = ny[0];
        oppsett_->MatrikkelHusk = ny[1];
        oppsett_->MatrikkelOppstart = ny[2];
        oppsett_->VbaseVis = ny[3];
        oppsett_->VbaseHusk = ny[4];
        oppsett_->VbaseOppstart = ny[5];
        oppsett_->AktiverVisning();
    }
    if (tilbakestill_->isChecked())
        pq::postMessage(hoved_, kmsg::WM_USER + 55, 0, 0);
    if (endret) {
        pq::postMessage(hoved_, kmsg::WM_USER + 20, standard_->isChecked() ? 1 : 0, 0);
        // The new baseline: OK after "Bruk" runs this method again and must not see the same tool
        // bar change twice.
        standardVar_ = standard_->isChecked();
    }
}

void dlgVisVerktoyOppsett::onOk()
{
    Bruk();
    cKovlaDialog::onOk();
}
