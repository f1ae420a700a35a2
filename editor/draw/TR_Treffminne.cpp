/*
 * Stores for each group a small number that stands for the list of selections it met, so that
 * equal lists are kept once. Forbered rebuilds the file table without a lock and must be finished
 * before threads call Husk. Husk finds the number in the caller's own lists or through nummer,
 * which alone takes the lock.
 */
#include "TR_Treffminne.h"

#include <algorithm>

#include "CTirbo.h"

TR_Treffminne::TR_Treffminne() : m_Lister(std::make_unique<std::atomic<const std::vector<LC_UtvalgTreff>*>[]>(MAKS_LISTER))
{
    for (size_t i = 0; i < MAKS_LISTER; ++i)
        m_Lister[i].store(nullptr, std::memory_order_relaxed);
}

namespace {

bool lik(const std::vector<LC_UtvalgTreff>& a, const std::vector<LC_UtvalgTreff>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.nr == y.nr && x.naar == y.naar; });
}

} // namespace

void TR_Treffminne::Forbered(CTirbo& base, const std::u16string& utvalg)
{
    if (utvalg != m_Utvalg) {
        // Only the groups' numbers are forgotten; the lists stay, so numbers held by callers
        // remain valid.
        m_Filer.clear();
        m_Utvalg = utvalg;
    }
    std::vector<Fil> filer;
    LC_FILADM* f = nullptr;
    base.LC_InitNextFil(&f);
    while (base.LC_NextFil(&f, false)) {
        const auto kjent = std::find_if(m_Filer.begin(), m_Filer.end(), [&](const Fil& k) { return k.fil == f; });
        const size_t ant = static_cast<size_t>(std::max(f->lAntGr, 0));
        // Pointer, stamp and group count must all agree; otherwise the file starts again with
        // zeros, meaning not known.
        if (kjent != m_Filer.end() && kjent->stempel == f->ulRbStempel && kjent->nr.size() == ant) {
            filer.push_back(std::move(*kjent));
        } else {
            filer.push_back(Fil{f, f->ulRbStempel, std::vector<std::atomic<uint16_t>>(ant)});
        }
    }
    m_Filer = std::move(filer);
}

void TR_Treffminne::Husk(const LC_BGR& bgr, const std::vector<LC_UtvalgTreff>& treff, Husket& husket)
{
    const Fil* f = fil(bgr);
    if (!f || static_cast<size_t>(bgr.lNr) >= f->nr.size())
        return;
    uint16_t k = 0;
    for (const auto& [liste, nr] : husket)
        if (lik(liste, treff)) {
            k = nr;
            break;
        }
    if (k == 0) {
        k = nummer(treff);
        // With the table full the group stays unknown. An empty list gets a number of its own, so
        // "met none" differs from "not known".
        if (k == 0)
            return;
        // A caller's lists are few (those of its block's answers).
        if (husket.size() < 64)
            husket.emplace_back(treff, k);
    }
    const_cast<Fil*>(f)->nr[static_cast<size_t>(bgr.lNr)].store(k, std::memory_order_relaxed);
}

uint16_t TR_Treffminne::nummer(const std::vector<LC_UtvalgTreff>& treff)
{
    std::lock_guard laas(m_Laas);
    for (size_t i = 0; i < m_Eide.size(); ++i)
        if (lik(*m_Eide[i], treff))
            return static_cast<uint16_t>(i + 1);
    if (m_Eide.size() + 1 >= MAKS_LISTER)
        return 0;
    m_Eide.push_back(std::make_unique<std::vector<LC_UtvalgTreff>>(treff));
    // The list is complete before its pointer is released to readers. Number 1 goes in slot 1,
    // leaving slot 0 null.
    m_Lister[m_Eide.size()].store(m_Eide.back().get(), std::memory_order_release);
    return static_cast<uint16_t>(m_Eide.size());
}
