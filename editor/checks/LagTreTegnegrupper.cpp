/*
 * Turns the selection block of a layer's rules into checkable tree items, and writes a check back
 * into that block. Filling stores kind, name and list number on each item; SettTegnegruppeAktiv
 * uses them to search the layer's current block again. The two functions therefore share no state
 * but the item data, and must agree on the roles and on typeRolle.
 */
#include "LagTreTegnegrupper.h"

#include <algorithm>
#include <vector>

#include "LC_Utvalg.h"
#include "cDatalag.h"
#include "cTegneregler.h"

namespace {

QString tgQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

LC_UTVALG_BLOKK* tgBlokk(const cDatalag& lag)
{
    // Null both when the layer has no rules and when the rules have no block; the callers treat
    // the two alike.
    const auto regler = lag.Regler();
    return regler ? regler->HentUtvalgBlokk() : nullptr;
}

QTreeWidgetItem* tgPost(QTreeWidgetItem* forelder, const std::u16string& navn, int typeRolle, int type, bool paa)
{
    auto* p = new QTreeWidgetItem(forelder, {tgQ(navn)});
    p->setData(0, typeRolle, type);
    p->setData(0, kLagTreNavnRolle, tgQ(navn));
    p->setFlags((p->flags() | Qt::ItemIsUserCheckable) & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    p->setCheckState(0, paa ? Qt::Checked : Qt::Unchecked);
    return p;
}

template <class T>
std::vector<T*> tgSortert(const std::vector<std::unique_ptr<T>>& liste)
{
    std::vector<T*> v;
    for (const auto& e : liste)
        v.push_back(e.get());
    // Names compare by UTF-16 value, so "Vei" sorts before "bro". Equal names keep their order in
    // the block.
    std::stable_sort(v.begin(), v.end(), [](const T* a, const T* b) { return a->Navn < b->Navn; });
    return v;
}

} // namespace

int LeggTilTegnegrupper(QTreeWidgetItem* komfilPost, const cDatalag& lag, int typeRolle)
{
    LC_UTVALG_BLOKK* blokk = komfilPost ? tgBlokk(lag) : nullptr;
    if (!blokk)
        return 0;
    // The position in this array is stored as the list role, and SettTegnegruppeAktiv reads 1 as
    // Punkt, so the order must not change.
    const std::vector<LC_UTVALG*> lister[] = {tgSortert(blokk->Gruppe.Utvalg), tgSortert(blokk->Punkt.Utvalg)};
    int antall = 0;
    for (LC_UTVALG_SJIKT* g : tgSortert(blokk->Sjikt)) {
        QTreeWidgetItem* gp = tgPost(komfilPost, g->Navn, typeRolle, kLagTreTegnegruppe, g->ucAktiv != 0);
        ++antall;
        // An object that belongs to two groups gets an item under each of them.
        for (int l = 0; l < 2; ++l)
            for (const LC_UTVALG* u : lister[l])
                if (std::find(u->Sjikt.begin(), u->Sjikt.end(), g) != u->Sjikt.end())
                    tgPost(gp, u->Navn, typeRolle, kLagTreTegneobjekt, g->ucAktiv != 0)->setData(0, kLagTreListeRolle, l);
    }
    return antall;
}

bool SettTegnegruppeAktiv(const QTreeWidgetItem* post, cDatalag& lag, int typeRolle, bool aktiv)
{
    LC_UTVALG_BLOKK* blokk = post ? tgBlokk(lag) : nullptr;
    if (!blokk)
        return false;
    const std::u16string navn = post->data(0, kLagTreNavnRolle).toString().toStdU16String();
    const int type = post->data(0, typeRolle).toInt();
    if (type == kLagTreTegnegruppe) {
        for (const auto& g : blokk->Sjikt)
            if (g->Navn == navn) {
                g->ucAktiv = aktiv ? 1 : 0;
                return true;
            }
    } else if (type == kLagTreTegneobjekt) {
        // Equal names can occur in both lists, so the stored list number decides which one is
        // searched.
        LC_UTVALG_LISTE& liste = post->data(0, kLagTreListeRolle).toInt() == 1 ? blokk->Punkt : blokk->Gruppe;
        for (const auto& u : liste.Utvalg)
            if (u->Navn == navn) {
                u->ucPaa = aktiv ? 1 : 0;
                return true;
            }
    }
    return false;
}
