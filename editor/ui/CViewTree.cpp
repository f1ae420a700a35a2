/*
 * Turns the ticks of a layer tree into macro values and back again. MerkLag stores a layer's two
 * names as item data, and both directions find layers through that data rather than the visible
 * text. MakroLinjeverdier walks the top-level items and writes the values; SettMakroVerdi takes
 * one value at a time and ticks or adds what it names. Ticking and reading ticks go through
 * virtual methods, so a derived tree can change what they mean.
 */
#include "CViewTree.h"

#include "DialogMakro.h"
#include "HL_Logg.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

constexpr int kVtNavnRolle = Qt::UserRole + 40;
constexpr int kVtVisningsnavnRolle = Qt::UserRole + 41;

QString vtQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string vtTekst(const QTreeWidgetItem* post)
{
    return post->text(0).trimmed().toStdU16String();
}

bool vtLik(std::u16string_view a, std::u16string_view b)
{
    return UT_SammenlignI(a, b) == 0;
}

} // namespace

CViewTree::CViewTree(QWidget* forelder) : QTreeWidget(forelder) {}

void CViewTree::MerkLag(QTreeWidgetItem* post, std::u16string_view navn, std::u16string_view visningsnavn)
{
    post->setData(0, kVtNavnRolle, vtQ(navn));
    post->setData(0, kVtVisningsnavnRolle, vtQ(visningsnavn));
}

// An item that MerkLag hasn't marked has no data under the role and gives an empty name, which the
// macro methods take as "no layer".
std::u16string CViewTree::LagNavnFor(const QTreeWidgetItem* post)
{
    return post ? post->data(0, kVtNavnRolle).toString().toStdU16String() : std::u16string();
}

std::u16string CViewTree::LagVisningsnavnFor(const QTreeWidgetItem* post)
{
    return post ? post->data(0, kVtVisningsnavnRolle).toString().toStdU16String() : std::u16string();
}

void CViewTree::SettSjekk(QTreeWidgetItem* post, bool sjekket)
{
    post->setFlags(post->flags() | Qt::ItemIsUserCheckable);
    post->setCheckState(0, sjekket ? Qt::Checked : Qt::Unchecked);
}

bool CViewTree::ErSjekket(const QTreeWidgetItem* post) const
{
    // A partly checked box counts as not ticked.
    return post && post->checkState(0) == Qt::Checked;
}

std::vector<std::u16string> CViewTree::MakroLinjeverdier() const
{
    std::vector<std::u16string> ut;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* lag = topLevelItem(i);
        const std::u16string navn = LagNavnFor(lag);
        if (navn.empty())
            continue;
        if (!HarSjekkbokser()) {
            ut.push_back(SiterVerdi(navn, false));
            continue;
        }
        // With children a and b under layer K, all three ticked give K alone. If b is unticked,
        // the only value is K\a, and the tick on K itself isn't recorded.
        bool alle = ErSjekket(lag);
        for (int k = 0; alle && k < lag->childCount(); ++k)
            alle = ErSjekket(lag->child(k));
        if (alle) {
            ut.push_back(SiterVerdi(navn, false));
            continue;
        }
        for (int k = 0; k < lag->childCount(); ++k)
            if (ErSjekket(lag->child(k)))
                ut.push_back(SiterVerdi(navn + u"\\" + vtTekst(lag->child(k)), false));
    }
    return ut;
}

// Adds ticks without clearing others, so playing back several values gathers them.
bool CViewTree::SettMakroVerdi(std::u16string_view verdi)
{
    const std::u16string ord = HentOrd(verdi, 1);
    const size_t skille = ord.find(u'\\');
    // Without a backslash, skille is npos and substr takes the whole word. "K\a" splits into K and
    // a.
    const std::u16string navn = ord.substr(0, skille);
    const std::u16string barn = skille == std::u16string::npos ? std::u16string() : ord.substr(skille + 1);
    if (BareLag()) {
        if (!LeggTilLagMedNavn(navn))
            HL_SkrivLogg("Laget \"" + plat::toUtf8(navn) + "\" er ikke opprettet\n");
        // A layer that couldn't be added is logged but still counts as handled.
        return true;
    }
    if (!HarSjekkbokser())
        return true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* lag = topLevelItem(i);
        const std::u16string lagNavn = LagNavnFor(lag);
        if (lagNavn.empty() || !(vtLik(lagNavn, navn) || vtLik(LagVisningsnavnFor(lag), navn)))
            continue;
        if (barn.empty()) {
            SettSjekk(lag, true);
            for (int k = 0; k < lag->childCount(); ++k)
                SettSjekk(lag->child(k), true);
            return true;
        }
        // If this layer lacks the child, the search goes on to later layers that match the name.
        for (int k = 0; k < lag->childCount(); ++k)
            if (vtLik(vtTekst(lag->child(k)), barn)) {
                SettSjekk(lag->child(k), true);
                return true;
            }
    }
    return false;
}
