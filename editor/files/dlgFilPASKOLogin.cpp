#include "dlgFilPASKOLogin.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "HL_Logg.h"
#include "Notify.h"
#include "Passord.h"
#include "QtTekst.h"
#include "UT_Sti.h"
#include "cOppsett.h"

namespace {
constexpr int kPaskoTest = 14290;
} // namespace

dlgFilPASKOLogin::dlgFilPASKOLogin(cOppsett* oppsett, std::u16string listekatalog, QWidget* forelder,
                                   Bestilling bestill)
    : cKovlaDialog(forelder), oppsett_(oppsett), listekatalog_(std::move(listekatalog)), bestill_(std::move(bestill)),
      bruker_(new QLineEdit(this)), passord_(new QLineEdit(this)), status_(new QLineEdit(this)),
      visBillett_(new QCheckBox(QStringLiteral("Vis PASKO ticket/token"), this)), tjenester_(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Sett PASKO bruker"));
    if (!bestill_)
        bestill_ = [](const std::u16string& id, const std::u16string& b, const std::u16string& p) {
            return BestillPaskoBillett(PaskoBillettjeneste(), id, b, p);
        };
    passord_->setEchoMode(QLineEdit::Password);
    status_->setReadOnly(true);
    setItemId(bruker_, 13275);
    setItemId(passord_, 13276);
    setItemId(status_, 14291);
    setItemId(visBillett_, 14300);
    setItemId(tjenester_, 14292);
    auto* test = new QPushButton(QStringLiteral("Utfør test"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    bindCommand(test, kPaskoTest);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);

    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Brukernavn:"), this), 0, 0);
    g->addWidget(bruker_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Passord:"), this), 1, 0);
    g->addWidget(passord_, 1, 1);
    lay->addLayout(g);
    auto* boks = new QGroupBox(QStringLiteral("Test forbindelse til PASKO"), this);
    auto* bg = new QGridLayout(boks);
    bg->addWidget(new QLabel(QStringLiteral("Tjeneste:"), boks), 0, 0);
    bg->addWidget(tjenester_, 0, 1, 1, 2);
    bg->addWidget(test, 1, 2);
    bg->addWidget(visBillett_, 1, 0, 1, 2);
    bg->addWidget(new QLabel(QStringLiteral("Status:"), boks), 2, 0);
    bg->addWidget(status_, 2, 1, 1, 2);
    bg->setColumnStretch(1, 1);
    lay->addWidget(boks);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(ok);
    kl->addWidget(avbryt);
    lay->addLayout(kl);
    resize(420, 240);
}

void dlgFilPASKOLogin::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    bruker_->setText(TilQString(DekrypterPassord(oppsett_->PaskoBruker)));
    passord_->setText(TilQString(DekrypterPassord(oppsett_->PaskoPassord)));
    const bool kart = LesTjenesteInfo(UT_TilPath(listekatalog_ + u"TjenesterKartbilde.lst"), tjenesteliste_, true);
    const bool vektor = LesTjenesteInfo(UT_TilPath(listekatalog_ + u"TjenesterVektor.lst"), tjenesteliste_, false);
    if (kart || vektor) {
        tjenester_->clear();
        tjenester_->addItem(QStringLiteral(" --- Velg tjeneste ---"), -1);
        for (size_t i = 0; i < tjenesteliste_.size(); ++i)
            if (ErPaskoTestbar(tjenesteliste_[i]))
                tjenester_->addItem(TilQString(tjenesteliste_[i].Title + u" (Lukket)"), static_cast<int>(i));
        tjenester_->setCurrentIndex(0);
    }
}

void dlgFilPASKOLogin::Test()
{
    status_->setText(QStringLiteral("???"));
    const int i = tjenester_->currentIndex() > 0 ? tjenester_->currentData().toInt() : -1;
    if (i < 0 || static_cast<size_t>(i) >= tjenesteliste_.size())
        return;
    const std::u16string id = PaskoTjenesteId(tjenesteliste_[static_cast<size_t>(i)].GetCapabilitiesUrl);
    if (id.empty())
        return;
    const cPaskoBillett b =
        bestill_(id, bruker_->text().toStdU16String(), passord_->text().toStdU16String());
    switch (b.svar) {
    case PaskoSvar::Billett:
        status_->setText(visBillett_->isChecked() ? TilQString(b.billett) : QStringLiteral("OK"));
        break;
    case PaskoSvar::Avvist: status_->setText(QStringLiteral("UGYLDIG")); break;
    case PaskoSvar::Feilet: status_->clear(); break;
    }
}

void dlgFilPASKOLogin::onOk()
{
    cOppsett& o = *oppsett_;
    o.PaskoBruker = KrypterPassord(bruker_->text().toStdU16String());
    o.PaskoPassord = KrypterPassord(passord_->text().toStdU16String());
    std::u16string feil;
    if (!o.SkrivPaskoInnlogging(&feil))
        plat::notify({plat::NotifyKind::Error, u"Sett PASKO bruker",
                      u"Brukeren kunne ikke lagres i registeret:\n" + feil, plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
    cKovlaDialog::onOk();
}

void dlgFilPASKOLogin::onCommand(int id, int varsel)
{
    if (id == kPaskoTest && varsel == 0) {
        Test();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}
