/*
 * Assigns a command or a macro file to each of the five user buttons and stores the choice in
 * cOppsett. OnInitDialog fills every list with the same entries, sorted commands first and then
 * the macros found by SkannMakrofiler, and remembers each macro's path under its entry text. That
 * text is the key throughout: onOk stores the text of the chosen entry and looks up its path with
 * MakroFor, so two macros must not share a text.
 */
#include "dlgVisBrukerknapper.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Makrokatalog.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cOppsett.h"

namespace {

namespace fs = std::filesystem;

QString bkQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Adds one folder's macros to ut and then calls itself for the sub-folders. The set brukt is
// shared by the whole scan, so a text is recognised as taken even when it came from another start
// folder.
void bkSkann(const fs::path& katalog, int dybde, int maks, std::set<std::u16string>& brukt,
             std::vector<MakroOppforing>& ut)
{
    std::vector<fs::path> filer, kataloger;
    // A folder that cannot be read is passed over, and the scan goes on with the others.
    if (!LesMakrokatalog(katalog, kataloger, filer))
        return;
    std::vector<MakroOppforing> egne;
    for (const fs::path& f : filer)
        egne.push_back({u"Makro: " + f.stem().u16string(), UT_FraPath(f)});
    // The order goes by character code, so capital letters come before small ones.
    std::sort(egne.begin(), egne.end(), [](const auto& a, const auto& b) { return a.tekst < b.tekst; });
    for (MakroOppforing& m : egne) {
        // The insert is both test and reservation. If folders A and B both hold a macro named
        // rens, the first found is "Makro: rens" and the next one becomes "Makro: rens (B)", with
        // the folder's full path as given.
        if (!brukt.insert(m.tekst).second) {
            // The same name found before: this one shows its folder.
            m.tekst += u" (" + UT_FraPath(katalog) + u")";
            brukt.insert(m.tekst);
        }
        ut.push_back(std::move(m));
    }
    // The start folder has depth 0, so a maks of 0 reads that folder alone and 1 adds its direct
    // sub-folders.
    if (dybde >= maks)
        return;
    for (const fs::path& k : kataloger)
        bkSkann(k, dybde + 1, maks, brukt, ut);
}

} // namespace

std::vector<MakroOppforing> SkannMakrofiler(const std::vector<std::u16string>& kataloger, int maksDybde)
{
    std::vector<MakroOppforing> ut;
    std::set<std::u16string> brukt;
    for (const std::u16string& k : kataloger)
        if (!k.empty())
            bkSkann(UT_TilPath(k), 0, maksDybde, brukt, ut);
    return ut;
}

dlgVisBrukerknapper::dlgVisBrukerknapper(cOppsett* oppsett, std::vector<std::u16string> kommandonavn,
                                         std::vector<std::u16string> kataloger, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), kommandoer_(std::move(kommandonavn)),
      kataloger_(std::move(kataloger))
{
    setWindowTitle(QStringLiteral("Tilordne kommando/makro til brukerdefinerte knapper"));
    auto* lay = new QGridLayout(this);
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QStringLiteral("Brukerknapp %1 :").arg(i + 1), this);
        auto* c = new QComboBox(this);
        c->setMinimumWidth(360);
        c->setMaxVisibleItems(25);
        lister_[static_cast<size_t>(i)] = c;
        lay->addWidget(l, i, 0);
        lay->addWidget(c, i, 1);
    }
    varig_ = new QCheckBox(QStringLiteral("Husk brukerdefinerte knapper varig."), this);
    lay->addWidget(varig_, 5, 0, 1, 2);
    auto* knapper = LagOkAvbryt(false);
    lay->addWidget(knapper, 6, 0, 1, 2);
}

void dlgVisBrukerknapper::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    for (int i = 0; i < 5; ++i)
        Registrer(lister_[static_cast<size_t>(i)], 11254 + i, u"Brukerknapp" + std::u16string(1, u'1' + i));
    Registrer(varig_, 13336, u"BrukerknappVarig");
    // The map is rebuilt together with the lists, so no path from an earlier filling remains.
    makroer_.clear();
    std::vector<std::u16string> navn = kommandoer_;
    std::sort(navn.begin(), navn.end());
    const std::vector<MakroOppforing> makro = SkannMakrofiler(kataloger_);
    for (const MakroOppforing& m : makro)
        makroer_.emplace(m.tekst, m.sti);
    for (QComboBox* c : lister_) {
        for (const std::u16string& n : navn)
            c->addItem(bkQ(n));
        for (const MakroOppforing& m : makro) {
            c->addItem(bkQ(m.tekst));
            // The entry just added is the last one, and its tooltip shows the full path of the
            // macro.
            c->setItemData(c->count() - 1, bkQ(m.sti), Qt::ToolTipRole);
        }
    }
    if (oppsett_) {
        // Without a cOppsett there is nothing to restore, and the lists keep the choice Qt gave
        // them when they were filled.
        varig_->setChecked(oppsett_->KnappVarig != 0);
        for (size_t i = 0; i < 5; ++i) {
            QComboBox* c = lister_[i];
            const QString tekst = bkQ(oppsett_->Knapp[i]);
            // MatchFixedString ignores case, so a name stored in other letters is still found, and
            // OK then stores it as the list spells it.
            int n = c->findText(tekst, Qt::MatchFixedString);
            if (n < 0 && !tekst.isEmpty()) {
                // A stored entry the lists no longer hold stays with its path.
                c->addItem(tekst);
                n = c->count() - 1;
                makroer_.emplace(oppsett_->Knapp[i], oppsett_->MakroKnapp[i]);
            }
            // An empty stored text that matches no entry gives -1, which clears the choice Qt
            // makes when a list gets its first entry. Such a button is stored empty again on OK.
            c->setCurrentIndex(n);
        }
    }
    SpillAvKontroller();
}

// The text must match exactly, case included. Finding nothing is the normal answer for a command
// and is no error.
std::u16string dlgVisBrukerknapper::MakroFor(const std::u16string& tekst) const
{
    const auto it = makroer_.find(tekst);
    return it == makroer_.end() ? std::u16string() : it->second;
}

void dlgVisBrukerknapper::onOk()
{
    if (oppsett_) {
        oppsett_->KnappVarig = varig_->isChecked() ? 1 : 0;
        for (size_t i = 0; i < 5; ++i) {
            const std::u16string t = lister_[i]->currentText().toStdU16String();
            oppsett_->Knapp[i] = t;
            // Written for every button, so changing from a macro to a command also clears the old
            // path.
            oppsett_->MakroKnapp[i] = MakroFor(t);
        }
    }
    cKovlaDialog::onOk();
}
