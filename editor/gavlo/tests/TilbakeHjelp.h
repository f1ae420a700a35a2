#pragma once
// What the write-back tests share: a portion written into an extract file and
// edited through the file base, the update pass of the write-back thread over
// it, and the comparison of the features it gives with the originals.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GavloTestHjelp.h"

class ZdiActionSequence;
class ZdiFeature;
class ZdiGeodataSet;
class ZdiSpatialObject;
class ZdiTypeRegistry;

namespace gavlotest {

// What one write-back of a file gave.
struct Resultat {
    ZdiGeodataSet* sett = nullptr;
    std::vector<ZdiActionSequence*> sekvenser;
    std::vector<bool> svar;  // the results of nextActionPortion
    int32_t ny = 0, endret = 0, indirekte = 0, slettet = 0;
    bool feil = false;
    Resultat() = default;
    ~Resultat();
    Resultat(const Resultat&) = delete;
    Resultat& operator=(const Resultat&) = delete;
};

// The update pass of the write-back thread over one file: the changes and
// checks prepared, then mode 0 and mode 1, a sequence sent whenever full.
// With laasISettet the set owns the lock-key feature meta as a meta object,
// as the set the thread sends to the access library does.
void Oppdater(Base& b, const std::u16string& fil, ZdiTypeRegistry* register_, ZdiSpatialObject* meta, Resultat& r,
              int porsjon = 0, bool laasISettet = false);

// Closes the edited file and writes it back against the portion received.
void Lagre(Base& b, LC_FILADM* f, const std::u16string& fil, ZdiGeodataSet* mottatt, Resultat& r);

// Changes a group through the file base as the editor does (the flag's V
// becomes E): the OBJTYPE line written again as it was.
void Endre(CTirbo& t, const Gruppe& g);
void Slett(CTirbo& t, const Gruppe& g);
LC_FILADM* Aapne(CTirbo& t, const std::u16string& fil);

// A portion received written into the extract file fil, which is then open
// for editing, with its groups. The portion stays the caller's.
struct Redigering {
    ZdiGeodataSet* mottatt = nullptr;
    std::u16string fil;
    LC_FILADM* f = nullptr;
    std::vector<Gruppe> grupper;
    Redigering(Base& b, std::u16string uttrekk, ZdiGeodataSet* portion);
    // The portion as the model server sends it ("porsjon.gz"), into "Arkiv.sos".
    Redigering(Base& b, const Katalog& k, const ZdiGeodataSet& sendt);
};

// Identities that ZOZO does not carry (curve directions, the points of a
// swarm) are made alike before a comparison.
void UtenRetningsId(ZdiFeature* f);
std::map<int64_t, ZdiFeature*> EtterId(const ZdiGeodataSet* sett);

// The feature equals the original: the model's equal, then every attribute's
// value (the feature level compares attributes by class, name and type). The
// object stream of an update carries no meta objects: without them the
// identity, the attributes and every spatial are compared.
void ForventLik(ZdiFeature* original, ZdiFeature* kopi, bool medMeta = true);

} // namespace gavlotest
