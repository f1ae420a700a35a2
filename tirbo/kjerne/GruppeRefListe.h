#pragma once
// A small owning list of group references of one file-base object: the
// groups a mapping has made, handed on to the caller's list.
#include <cstddef>
#include <vector>

#include "LC_Typer.h"

class CTirbo;

class GruppeRefListe {
public:
    GruppeRefListe() = default;
    explicit GruppeRefListe(CTirbo* tirbo) { Init(tirbo); }

    // An empty list over that object.
    void Init(CTirbo* tirbo);
    CTirbo* Tirbo() const { return m_pTirbo; }
    void LeggTil(const LC_BGR& bgr);
    // Appends copies of all references of the other list.
    void LeggTilListe(const GruppeRefListe& annen);
    // The first item (the iterator set to it), or null when empty.
    const LC_BGR* Forste(size_t& it) const;
    // Moves the iterator on; the item there, or null past the end.
    const LC_BGR* Neste(size_t& it) const;
    // Appends a copy of every item to the other list.
    void KopierTil(GruppeRefListe& annen) const;
    void Tom();
    size_t Antall() const { return m_Liste.size(); }

private:
    CTirbo* m_pTirbo = nullptr;
    std::vector<LC_BGR> m_Liste;
};
