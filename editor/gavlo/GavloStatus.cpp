/*
 * Carries progress from the worker threads to the one published status view. The per-archive
 * setters choose a column, turn numbers into text and go through statusCelle, which takes its own
 * reference under g_statusLaas and calls the view after the lock is released. Publishing a view
 * also connects the count callback to the same route.
 */
#include "GavloStatus.h"

#include <atomic>
#include <mutex>

#include "ArkivLogg.h"
#include "GavloFlagg.h"

namespace {

std::mutex g_statusLaas;
std::shared_ptr<GavloStatusVisning> g_status;
std::atomic<bool> g_statusTilbake{false};

std::u16string statusTall(int n)
{
    const std::string s = std::to_string(n);
    // The digits and the minus sign are ASCII, so widening char by char gives valid UTF-16.
    return std::u16string(s.begin(), s.end());
}

void statusCelle(std::u16string_view arkiv, GavloKolonne k, std::u16string_view tekst)
{
    // The reference v lives through the call, so a dialog that closes meanwhile cannot destroy the
    // view under it.
    if (auto v = Gavlo_HentStatus())
        v->Celle(arkiv, k, tekst);
}

} // namespace

void Gavlo_PubliserStatus(std::shared_ptr<GavloStatusVisning> visning)
{
    // Declared ahead of the locked block to outlive it: a view destructor that asked for the
    // status would otherwise lock the same non-recursive mutex twice.
    std::shared_ptr<GavloStatusVisning> gammel;
    {
        const std::lock_guard laas(g_statusLaas);
        gammel = std::move(g_status);
        g_status = std::move(visning);
    }
    // The earlier view is released outside the lock; the count callback
    // writes through whichever view is open.
    Gavlo_SettTellerVisning([](std::u16string_view arkiv, int antall) {
            statusCelle(arkiv, GavloKolonne::TilZozo, statusTall(antall));
        });
}

std::shared_ptr<GavloStatusVisning> Gavlo_HentStatus()
{
    const std::lock_guard laas(g_statusLaas);
    return g_status;
}

void Gavlo_SettStatusErTilbake(bool tilbake)
{
    g_statusTilbake = tilbake;
}

void Gavlo_Melding(std::u16string_view tekst)
{
    if (auto v = Gavlo_HentStatus())
        v->Melding(tekst);
}

void Gavlo_SettArkivstatus(std::u16string_view arkiv, int art)
{
    switch (art) {
    case 0:
        statusCelle(arkiv, GavloKolonne::LoggPaa, u"***");
        break;
    case 1:
        statusCelle(arkiv, GavloKolonne::Base, u"Start");
        break;
    case 2:
        Gavlo_SettFeil(true);
        statusCelle(arkiv, GavloKolonne::Base, u"Feil");
        break;
    case 3:
        statusCelle(arkiv, GavloKolonne::Base, u"OK");
        break;
    case 4:
        statusCelle(arkiv, GavloKolonne::BaseUt, u"Start");
        break;
    case 5:
        statusCelle(arkiv, GavloKolonne::BaseUt, u"Feil");
        break;
    case 6:
        statusCelle(arkiv, GavloKolonne::BaseUt, u"OK");
        // TomHvis empties the cell only on an exact match, so this wording must equal the text
        // that was set; other messages stay.
        if (auto v = Gavlo_HentStatus())
            v->TomHvis(arkiv, GavloKolonne::Melding, u"IKKE AVBRYT, siste porsjon behandles.");
        break;
    default:
        break;
    }
}

void Gavlo_SettFerdig(std::u16string_view arkiv, std::u16string_view tekst)
{
    statusCelle(arkiv, GavloKolonne::Ferdig, tekst);
}

void Gavlo_SettKontroll(std::u16string_view arkiv, int prosent)
{
    statusCelle(arkiv, GavloKolonne::Kontroll, statusTall(prosent) + u" %");
}

void Gavlo_SettOverfort(std::u16string_view arkiv, int prosent)
{
    // The flag is read at each call, so it must be set before the first percentage arrives; 45 is
    // written as "45 %".
    statusCelle(arkiv, g_statusTilbake ? GavloKolonne::SosUt : GavloKolonne::Overfort, statusTall(prosent) + u" %");
}

void Gavlo_SettAntall(std::u16string_view arkiv, int ny, int endret, int slettet)
{
    statusCelle(arkiv, GavloKolonne::Ny, statusTall(ny));
    statusCelle(arkiv, GavloKolonne::Endret, statusTall(endret));
    statusCelle(arkiv, GavloKolonne::Slettet, statusTall(slettet));
}

void Gavlo_SettMelding(std::u16string_view arkiv, std::u16string_view tekst)
{
    statusCelle(arkiv, GavloKolonne::Melding, tekst);
}
