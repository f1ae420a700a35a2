/*
 * Builds the About box, the statistics window, the exit question and a yes/no box, and gathers the
 * numbers the statistics show. TellBasestatistikk fills one cLagStatistikk per call from a base,
 * LagBasestatistikk turns a list of them into text with totals, and dlgAboutBase puts that text in
 * a read-only editor window. In the exit dialog one box governs the other: cleaning forces index
 * deletion, and the user's own choice is held aside until cleaning is unchecked.
 */
#include "dlgOmKovla.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <set>

#include "CTirbo.h"
#include "UT_Format.h"
#include "UiThread.h"
#include "cOppsett.h"

namespace {

QString okQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Thousands separated by a space, as the suite writes counts.
std::u16string okTall(int64_t n)
{
    // The sign is left out here and put back at the end, so it is not counted as a digit: -123
    // gives "-123", not "- 123".
    std::u16string s = UT_Fmt(u"%lld", static_cast<long long>(n < 0 ? -n : n));
    // Works from the right so that earlier insertions do not shift the later places: 1234567 gets
    // a space at 4, then at 1, and becomes "1 234 567". Three digits or fewer skip the loop.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), 1, u' ');
    return n < 0 ? u"-" + s : s;
}

QPushButton* okKnapp(cKovlaDialog* d, const QString& tekst, int id, QBoxLayout* lay)
{
    auto* b = new QPushButton(tekst, d);
    d->bindCommand(b, id);
    lay->addWidget(b);
    return b;
}

} // namespace

dlgAboutKovla::dlgAboutKovla(std::u16string versjon, std::u16string oppdatering,
                             std::vector<std::u16string> bibliotek, QWidget* forelder)
    : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Om ZOZO-Skimra"));
    auto* lay = new QVBoxLayout(this);
    auto* navn = new QLabel(QStringLiteral("ZOZO-Skimra"), this);
    QFont f = navn->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    navn->setFont(f);
    lay->addWidget(navn);
    lay->addWidget(new QLabel(okQ(versjon), this));
    lay->addWidget(new QLabel(QStringLiteral("Laget for kartprodusenter og landmålere"), this));
    lay->addWidget(new QLabel(QStringLiteral("som holder topografiske basisdata à jour."), this));
    lay->addWidget(new QLabel(QStringLiteral("Et program for visning av geodata på ZOZO-format."), this));
    // At most the first 19 characters are shown; a shorter text is taken whole.
    lay->addWidget(new QLabel(oppdatering.empty() ? QStringLiteral("Versjonsoppdatering: -")
                                                  : QStringLiteral("Versjonsoppdatering: ") +
                                                        okQ(std::u16string_view(oppdatering).substr(0, 19)),
                              this));
    lay->addWidget(new QLabel(QStringLiteral("Bibliotek-versjoner:"), this));
    liste_ = new QListWidget(this);
    for (const auto& l : bibliotek)
        liste_->addItem(okQ(l));
    lay->addWidget(liste_, 1);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    okKnapp(this, QStringLiteral("OK"), plat::qt::dialog::Ok, knapper)->setDefault(true);
    lay->addLayout(knapper);
    resize(460, 440);
}

void TellBasestatistikk(CTirbo& base, cLagStatistikk& l)
{
    // These two are set, while the counts further down are added to what l already holds, so l
    // should come in with zero counts and with forgrunn decided.
    l.filer = base.LC_AntallFiler();
    l.gavlo = base.LC_GetGavloModus() == 1;
    std::set<const LC_FILADM*> medValgte;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        // The heads are group 0.
        if (bgr.lNr <= 0)
            continue;
        ++l.grupper;
        LC_GR_PARA para;
        // A group whose parameters cannot be read still counts as a group, but adds no points.
        if (!base.LC_GetGrParaBgrRec(&bgr, &para))
            para = {};
        l.punkt += para.lAntPkt;
        if (!l.forgrunn)
            continue;
        if (base.LC_GetBt(&bgr, 1)) {
            ++l.valgteGrupper;
            l.valgtePunkt += para.lAntPkt;
            // A set of file pointers, so ten selected groups in one file count as one file.
            medValgte.insert(bgr.pFil);
        }
        // Both bits of 0x60 must be set; one alone does not count.
        if (l.gavlo && (para.usInfo & 0x60) == 0x60)
            ++l.slettet;
    }
    l.filerMedValgte = static_cast<int64_t>(medValgte.size());
}

std::u16string LagBasestatistikk(const std::vector<cLagStatistikk>& lag)
{
    std::u16string t;
    int64_t filer = 0, grupper = 0, punkt = 0;
    for (const auto& l : lag) {
        t += l.navn + u"\r\n";
        t += u"   Kommandofil: " + l.kommandofil + u"\r\n";
        t += u"   Antall filer: " + okTall(l.filer) + u"\r\n";
        t += u"   Antall datagrupper: " + okTall(l.grupper) + u"\r\n";
        t += u"   Antall punkt: " + okTall(l.punkt) + u"\r\n";
        if (l.forgrunn) {
            t += UT_Fmt(u"   Antall filer med valgte grupper: %d\r\n", static_cast<int>(l.filerMedValgte));
            t += u"   Antall datagrupper valgt: " + okTall(l.valgteGrupper) + u"\r\n";
            t += u"   Antall punkt i valgte grupper: " + okTall(l.valgtePunkt) + u"\r\n";
            if (l.gavlo)
                t += u"   Antall grupper merket som slettet: " + okTall(l.slettet) + u"\r\n";
        }
        t += u"\r\n";
        // Plain sums over the layers: a file that lies in two layers counts twice in the total.
        filer += l.filer;
        grupper += l.grupper;
        punkt += l.punkt;
    }
    // Written for an empty list too, which then gives just this section with zeros.
    t += u"----- Totalt:\r\n";
    t += u"   Antall datalag: " + okTall(static_cast<int64_t>(lag.size())) + u"\r\n";
    t += u"   Antall filer: " + okTall(filer) + u"\r\n";
    t += u"   Antall datagrupper: " + okTall(grupper) + u"\r\n";
    t += u"   Antall punkt: " + okTall(punkt) + u"\r\n";
    return t;
}

dlgAboutBase::dlgAboutBase(const std::vector<cLagStatistikk>& lag, QWidget* forelder) : dlgKovlaEditor(false, forelder)
{
    std::u16string t = LagBasestatistikk(lag);
    std::u16string lf;
    // The field gets bare line feeds, as the other texts in the editor window do.
    for (char16_t c : t)
        if (c != u'\r')
            lf += c;
    SettTekst(lf);
}

void dlgAboutBase::OnInitDialog()
{
    dlgKovlaEditor::OnInitDialog();
    // Set after the base class has run, replacing the title "Editor" from its constructor.
    setWindowTitle(QStringLiteral("Hjelp - Om basen"));
    for (int id : {12005, 12004, 2})
        if (QWidget* w = item(id))
            w->hide();
    SpillAvKontroller();
}

dlgAvslutt::dlgAvslutt(const cOppsett& oppsett, bool fyllLinjer, QWidget* forelder)
    : cKovlaDialog(forelder), fyllLinjer_(fyllLinjer)
{
    setWindowTitle(QStringLiteral("ZOZO-Skimra"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Avslutte ZOZO-Skimra ? "), this));
    slett_ = new QCheckBox(QStringLiteral("Slett indeksfiler"), this);
    rens_ = new QCheckBox(QStringLiteral("Rens ZOZO-filer"), this);
    slett_->setChecked(oppsett.SlettIndeks != 0);
    rens_->setChecked(oppsett.Rens != 0 && fyllLinjer);
    // Must be stored before lukkeregel first runs: with cleaning off, that method sets the index
    // box from lagretSlett_, and its initial false would wipe out the stored setting.
    lagretSlett_ = slett_->isChecked();
    lay->addWidget(slett_);
    lay->addWidget(rens_);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    okKnapp(this, QStringLiteral("OK"), plat::qt::dialog::Ok, knapper)->setDefault(true);
    okKnapp(this, QStringLiteral("Avbryt"), plat::qt::dialog::Cancel, knapper);
    lay->addLayout(knapper);
    Registrer(slett_, 11200, u"SlettIndeks");
    Registrer(rens_, 13504, u"Rens");
    // clicked comes from the user's click and not from setChecked, so lukkeregel can set boxes
    // without calling itself.
    QObject::connect(rens_, &QCheckBox::clicked, this, [this] { onCommand(13504, 0); });
}

bool dlgAvslutt::SlettIndeks() const
{
    return slett_->isChecked();
}

bool dlgAvslutt::Rens() const
{
    return rens_->isChecked();
}

void dlgAvslutt::lukkeregel()
{
    if (rens_->isChecked()) {
        // The box is disabled while its check is forced. Without this test a second call would
        // save the forced check as the user's choice. Example: index box off, cleaning clicked on
        // saves false and forces the check; cleaning clicked off brings false back.
        if (slett_->isEnabled())
            lagretSlett_ = slett_->isChecked();
        slett_->setChecked(true);
        slett_->setEnabled(false);
    } else {
        slett_->setChecked(lagretSlett_);
        slett_->setEnabled(true);
    }
}

void dlgAvslutt::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // The constructor's setChecked sends no clicked signal, so a cleaning box that starts checked
    // gets its effect on the index box here.
    lukkeregel();
    // Without filler lines in the files there is nothing to clean.
    rens_->setEnabled(fyllLinjer_);
    if (!fyllLinjer_)
        rens_->setToolTip(QStringLiteral("Filene har ingen utblanket tekst å rense bort."));
    SpillAvKontroller();
}

void dlgAvslutt::onCommand(int id, int varsel)
{
    if (id == 13504) {
        lukkeregel();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

dlgBekreft::dlgBekreft(std::u16string tekst, QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Bekreft"));
    auto* lay = new QVBoxLayout(this);
    auto* felt = new QPlainTextEdit(okQ(tekst), this);
    felt->setReadOnly(true);
    lay->addWidget(felt);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    okKnapp(this, QStringLiteral("&Ja"), kJa, knapper)->setDefault(true);
    okKnapp(this, QStringLiteral("&Nei"), kNei, knapper);
    lay->addLayout(knapper);
    // The box appears without taking the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(300, 150);
}

void dlgBekreft::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // In the lower right corner of the main window.
    if (QWidget* f = parentWidget() ? parentWidget()->window() : nullptr) {
        // QRect::right() is the last pixel inside, hence the + 1. With right 1023, bottom 767 and
        // a 300 by 150 box the corner lands at 724, 595, which leaves 23 pixels free below.
        // Without a parent the box is not moved.
        const QRect r = f->frameGeometry();
        move(r.right() - frameGeometry().width() + 1, r.bottom() - 23 - frameGeometry().height() + 1);
    }
}

bool dlgBekreft::Spor(std::u16string tekst, QWidget* forelder)
{
    // The dialog is created inside the call because Qt widgets must live in the UI thread, while
    // Spor may be called from a job. The captures are references, so they rely on runModal
    // returning only after the answer is there.
    const int svar = plat::qt::runModal([&] {
        dlgBekreft d(std::move(tekst), forelder);
        return plat::qt::execDialog(d);
    });
    return svar == kJa;
}

void dlgBekreft::onCommand(int id, int varsel)
{
    if ((id == kJa || id == kNei) && varsel == 0) {
        // The button's id becomes the dialog's result, which is what Spor compares with kJa.
        endDialog(id);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}
