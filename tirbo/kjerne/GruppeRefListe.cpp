/*
 * Keeps copies of group references in a vector and walks them by index, with the index held by the
 * caller.
 */
#include "GruppeRefListe.h"

void GruppeRefListe::Init(CTirbo* tirbo)
{
    m_pTirbo = tirbo;
    m_Liste.clear();
}

void GruppeRefListe::LeggTil(const LC_BGR& bgr)
{
    m_Liste.push_back(bgr);
}

void GruppeRefListe::LeggTilListe(const GruppeRefListe& annen)
{
    if (&annen == this) {
        // A vector must not insert a range of itself, since growing can move the elements being
        // read, so the items are copied out first.
        const std::vector<LC_BGR> kopi = m_Liste;
        m_Liste.insert(m_Liste.end(), kopi.begin(), kopi.end());
        return;
    }
    m_Liste.insert(m_Liste.end(), annen.m_Liste.begin(), annen.m_Liste.end());
}

const LC_BGR* GruppeRefListe::Forste(size_t& it) const
{
    it = 0;
    return m_Liste.empty() ? nullptr : &m_Liste[0];
}

const LC_BGR* GruppeRefListe::Neste(size_t& it) const
{
    if (it < m_Liste.size())
        ++it;
    return it < m_Liste.size() ? &m_Liste[it] : nullptr;
}

void GruppeRefListe::KopierTil(GruppeRefListe& annen) const
{
    annen.LeggTilListe(*this);
}

void GruppeRefListe::Tom()
{
    m_Liste.clear();
    m_Liste.shrink_to_fit();
}
