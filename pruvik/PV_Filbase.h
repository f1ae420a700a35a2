#pragma once
// The file base inside the library: made for the checks that need the
// indexed file, with the library's own message routine, the open file of
// the run and the group reader over it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <atomic>
#include <optional>
#include <vector>

class CTirbo;
struct LC_FILADM;

namespace pruvik {

CTirbo* filbase();
void lagFilbase();
void slettFilbase();
// Back to the load state: the open file closed, the file base deleted.
void nullstillFilbase();
LC_FILADM* filbaseFil();

// One part of the work underveis: the room for every group, what it finds
// in a group read into the reader's buffer (the reader, the group's number,
// type, information lines and points; the buffer left as it was), and the
// groups told done.
struct Underveisdel {
    std::function<void(int32_t)> rom;
    std::function<void(CTirbo&, int32_t, int16_t, int16_t, int32_t)> finn;
    std::function<void(int32_t)> ferdig;
};

// Opens the run's ZOZO file in the file base; 0, or -1 after a fatal error.
int16_t aapneIFilbase();
// Begins that opening on a thread of its own, while the text stages read
// the file, which nothing else may use the file base for meanwhile; the
// file base's messages are kept. aapneIFilbase takes it over (its check,
// messages and result as though it were done then); otherwise it is closed
// with the file. The work given is done on that thread after the opening,
// on the opened file; glem undoes it when the file base spoke meanwhile.
// The work etter follows on a reader of the file, on the same thread, while
// the run reads the base that it has taken over (on the base, before it is
// handed over, when no reader can be had); glemEtter undoes it likewise,
// and must not wait for the thread. The work underveis is done only on such
// a reader, before etter, while the run walks the base: it keeps what it
// found where the run may take it as it goes (none without a reader); its
// messages and failures are its own to deal with. The work sist is of that
// kind too, after etter, for what the run needs late in its walk; its walk
// is given up when the run waits for the thread.
struct Forarbeid {
    std::function<void(CTirbo&, LC_FILADM&)> gjor;
    std::function<void()> glem;
    std::function<void(CTirbo&, LC_FILADM&)> etter;
    std::function<void()> glemEtter;
    std::vector<Underveisdel> underveis;
    std::vector<Underveisdel> sist;
};
void aapneIFilbaseForut(Forarbeid arbeid = {});
// For the work underveis: what it finds for each group, by group number,
// for the run to take as it comes to the group; the groups before klar are
// done, and a group without a finding holds none.
template <class Funn>
struct Underveis {
    std::vector<std::optional<Funn>> funn;
    std::atomic<int32_t> klar{0};
    // The finding of group nr, when the reader has come past it.
    std::optional<Funn>* ved(int32_t nr) {
        if (nr < 0 || nr >= klar.load(std::memory_order_acquire))
            return nullptr;
        auto& f = funn[static_cast<size_t>(nr)];
        return f ? &f : nullptr;
    }
};
// Walks the file's groups on the reader in order, once for all the parts:
// each group read into its buffer and given to each part. Whatever the
// reader says is only noted, and ends the walk before that group: the run
// reads the groups left and says it at its turn. The room for every group
// is made before the first is told done. The walk ends too when the run
// waits for the thread.
void qc_gaaUnderveis(CTirbo& leser, LC_FILADM& fil, const std::vector<Underveisdel>& deler);
// The part whose finding u keeps, by finn (the reader, the finding, type,
// information lines and points); u lives as long as the part.
template <class Funn, class Finn>
Underveisdel underveisdel(std::shared_ptr<Underveis<Funn>> u, Finn finn) {
    Underveis<Funn>* p = u.get();
    return {[u](int32_t antall) { u->funn.resize(static_cast<size_t>(antall)); },
            [p, finn = std::move(finn)](CTirbo& leser, int32_t nr, int16_t navn, int16_t antGi,
                                        int32_t antPkt) mutable {
                finn(leser, p->funn[static_cast<size_t>(nr)], navn, antGi, antPkt);
            },
            [p](int32_t n) { p->klar.store(n, std::memory_order_release); }};
}
// The findings of one part kept for the run, each of a file (its member
// fil): a group's finding is taken once, and counted, when the reader found
// it for the file that the run reads.
template <class Funn>
struct Forutfunn {
    std::shared_ptr<Underveis<Funn>> u;
    int32_t brukt = 0;
    // The part that finds them afresh, by finn as for underveisdel.
    template <class Finn>
    Underveisdel del(Finn finn) {
        u = std::make_shared<Underveis<Funn>>();
        brukt = 0;
        return underveisdel(u, std::move(finn));
    }
    std::optional<Funn> ta(int32_t nr, const LC_FILADM* fil) {
        auto* f = u ? u->ved(nr) : nullptr;
        if (!f || (*f)->fil != fil)
            return std::nullopt;
        ++brukt;
        std::optional<Funn> ut = std::move(*f);
        f->reset();
        return ut;
    }
};
// Waits for the work after the opening; what it made may be used then.
void ventFilbaseEtterarbeid();
// Whether that work may have a reader (on by default; tests compare the
// two ways).
void qc_settLeserForut(bool paa);
// Whether the run lets that reader finish all its work before it walks (off
// by default; tests that its findings are taken, whatever the load).
void qc_settLeserForutFoerst(bool paa);
// Closes it, keeping its index files when asked.
void lukkIFilbase(bool lagreIndekser);

// The next group through the file base; 0 (the end flag set at the end).
int16_t qc_lesGruppeBase();
// The current group read again into the base's buffer.
void qc_gjenopprettGruppe();
int32_t qc_antallGrupperBase();

// The quality of a point from its information, completed from the group's
// (itself completed from the head's); unspecified without information.
struct Kvalitet;
void qc_punktKvalitetArvet(Kvalitet& k, int32_t punkt);
// The theme value of a point's ...PTEMA, empty when none.
std::u16string qc_punktTema(int32_t punkt);

// The file base's message routine (number, location label, text).
void filbaseMelding(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);

} // namespace pruvik
