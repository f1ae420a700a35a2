#pragma once
// The group selections each group of a layer's files met, kept from one
// drawing to the next: a redraw then finds a group's rules without reading
// its GINFO again. What is known of a file holds while none of its
// ring-buffer records is written (LC_FILADM::ulRbStempel); the layer's
// rules forget it all when their selection block changes. The layer's
// thread readies the files before a drawing; the drawing's threads then
// look up and note groups of their own shares side by side.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LC_Typer.h"
#include "LC_Utvalg.h"

class CTirbo;

class TR_Treffminne {
public:
    TR_Treffminne();
    TR_Treffminne(const TR_Treffminne&) = delete;
    TR_Treffminne& operator=(const TR_Treffminne&) = delete;

    // Before a drawing, on the layer's thread: the base's files as they are
    // now and the block's group selections as text; what is known of a file
    // that changed, or is gone, is dropped, and all of it when the
    // selections were edited since.
    void Forbered(CTirbo& base, const std::u16string& utvalg);

    // The selections the group met, null when not known.
    const std::vector<LC_UtvalgTreff>* Finn(const LC_BGR& bgr) const
    {
        const Fil* f = fil(bgr);
        if (!f || static_cast<size_t>(bgr.lNr) >= f->nr.size())
            return nullptr;
        const uint16_t k = f->nr[static_cast<size_t>(bgr.lNr)].load(std::memory_order_relaxed);
        return k == 0 ? nullptr : m_Lister[k].load(std::memory_order_acquire);
    }
    // Asks the cache for the group's entry, for a group a little ahead.
    void Varm(const LC_BGR& bgr) const
    {
        const Fil* f = fil(bgr);
        if (f && static_cast<size_t>(bgr.lNr) < f->nr.size())
            __builtin_prefetch(&f->nr[static_cast<size_t>(bgr.lNr)]);
    }
    // Notes them (a group of the caller's share). Each caller keeps the
    // lists it gave before with their numbers (husket), so that the common
    // table, under its lock, is looked in only for a list new to it.
    using Husket = std::vector<std::pair<std::vector<LC_UtvalgTreff>, uint16_t>>;
    void Husk(const LC_BGR& bgr, const std::vector<LC_UtvalgTreff>& treff, Husket& husket);

private:
    struct Fil {
        LC_FILADM* fil;
        uint64_t stempel;
        // 0: not known. A group drawn at several priorities may fall in
        // two shares, one noting it while the other looks it up.
        std::vector<std::atomic<uint16_t>> nr;
    };
    const Fil* fil(const LC_BGR& bgr) const
    {
        for (const Fil& f : m_Filer)
            if (f.fil == bgr.pFil)
                return f.stempel == bgr.pFil->ulRbStempel && bgr.lNr >= 0 ? &f : nullptr;
        return nullptr;
    }
    uint16_t nummer(const std::vector<LC_UtvalgTreff>& treff);

    std::vector<Fil> m_Filer;
    std::u16string m_Utvalg;
    // The different lists, 1 up (0 is none); a list once given stays.
    static constexpr size_t MAKS_LISTER = 4096;
    std::unique_ptr<std::atomic<const std::vector<LC_UtvalgTreff>*>[]> m_Lister;
    std::mutex m_Laas;
    std::vector<std::unique_ptr<std::vector<LC_UtvalgTreff>>> m_Eide;
};
