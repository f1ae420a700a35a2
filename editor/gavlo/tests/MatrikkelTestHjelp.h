#pragma once
// The cadastre tests' side: a status view that records what the threads
// write (and can raise the abort flag when a given cell is set, to abort at
// that step), the boxes shown, and an extract folder with its record.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "GavloTestHjelp.h"
#include "Matrikkel.h"
#include "Notify.h"
#include "Passord.h"
#include "Uttrekksmappe.h"

namespace matrtest {

class Visning final : public MassivVisning {
public:
    std::vector<std::u16string> rader;
    std::vector<std::tuple<int, int, std::u16string>> celler;
    std::vector<std::u16string> meldinger;
    std::vector<intptr_t> ferdig;
    // Abort when this cell (row name, kind, text) is written.
    std::u16string avbrytNavn;
    int avbrytArt = 0;
    std::u16string avbrytTekst;

    void LeggTilRad(std::u16string_view navn) override { rader.emplace_back(navn); }
    void Celle(int rad, int kolonne, std::u16string_view tekst) override
    {
        celler.emplace_back(rad, kolonne, std::u16string(tekst));
        if (!avbrytNavn.empty() && rad < static_cast<int>(rader.size()) && rader[static_cast<size_t>(rad)] == avbrytNavn &&
            kolonne == avbrytArt && tekst == avbrytTekst)
            Massiv_SettAvbrutt(true);
    }
    void Melding(std::u16string_view tekst) override { meldinger.emplace_back(tekst); }
    void Ferdig(intptr_t kode) override { ferdig.push_back(kode); }

    // The last text of the row's cell of a kind (columns = kinds here).
    std::u16string Siste(std::u16string_view navn, int art) const
    {
        std::u16string t;
        for (const auto& [r, k, tekst] : celler)
            if (r < static_cast<int>(rader.size()) && rader[static_cast<size_t>(r)] == navn && k == art)
                t = tekst;
        return t;
    }
};

// The boxes shown while it lives.
class Bokser {
public:
    Bokser()
    {
        m_forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            const std::lock_guard laas(m_laas);
            tekster.emplace_back(r.text);
            return r.defaultAnswer;
        });
    }
    ~Bokser() { plat::setNotifyHook(m_forrige); }
    bool Har(std::u16string_view del) const
    {
        for (const auto& t : tekster)
            if (t.find(del) != std::u16string::npos)
                return true;
        return false;
    }
    std::vector<std::u16string> tekster;

private:
    std::mutex m_laas;
    plat::NotifyHook m_forrige;
};

// The columns equal the kinds, so a cell's column names its kind.
inline void KolonnerLikArt()
{
    for (int art = 1; art <= 8; ++art)
        Massiv_SettKolonne(art, art);
}

// A run's start: the service credentials "ola"/"hemmelig" (kind 16), the
// default datasets, columns equal to kinds, the view published, the flags
// cleared.
inline void StartKjoring(const std::shared_ptr<Visning>& vis)
{
    MatrikkelOppsett o;
    o.tilgang.art = 16;
    o.tilgang.bruker = KrypterPassordBruker(u"ola");
    o.tilgang.passord = KrypterPassordBruker(u"hemmelig");
    Matrikkel_SettOppsett(o);
    KolonnerLikArt();
    Massiv_PubliserVisning(vis);
    Massiv_SettAvbrutt(false);
    Massiv_SettLagreFeilet(false);
}

} // namespace matrtest
