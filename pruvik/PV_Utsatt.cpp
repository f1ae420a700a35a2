/*
 * Records a stage's output as a list of events and later plays it back in the same order through
 * the ordinary report, registration and host calls. The current list is found through one
 * process-wide pointer, which MedUtsatt sets and restores. Playback empties the list, so each
 * event is carried out at most once.
 */
#include "PV_Utsatt.h"

#include "PV_Kjoring.h"
#include "PV_Register.h"

namespace pruvik {

// Returns the pointer itself by reference, so that MedUtsatt can replace it; it starts as null.
Utsatt*& utsatt() {
    static Utsatt* u = nullptr;
    return u;
}

void Utsatt::rapport(std::u16string_view tekst) {
    // Report text follows report text: one entry takes it all.
    if (!hendelser_.empty() && hendelser_.back().art == Art::Rapport)
        hendelser_.back().tekst += tekst;
    else
        hendelser_.push_back({.art = Art::Rapport, .tekst = std::u16string(tekst)});
}

void Utsatt::registrer(int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                       int16_t gruppetype, int16_t kontroll) {
    // typeEllerFil carries the group type here but the file number in registrerUtenPost; art tells
    // utfor which one it is.
    hendelser_.push_back({.art = Art::Registrering, .kode = kode, .kontroll = kontroll, .typeEllerFil = gruppetype,
                          .serienr = serienr, .punkt = punkt, .tekst = std::u16string(tekst)});
}

void Utsatt::registrerUtenPost(int16_t kode, int16_t filnr, int32_t serienr, int32_t punkt,
                               std::u16string_view tekst, int16_t kontroll) {
    hendelser_.push_back({.art = Art::UtenPost, .kode = kode, .kontroll = kontroll, .typeEllerFil = filnr,
                          .serienr = serienr, .punkt = punkt, .tekst = std::u16string(tekst)});
}

void Utsatt::melding(std::u16string_view tekst, int type, double prosent) {
    hendelser_.push_back({.art = Art::Melding, .type = type, .prosent = prosent, .tekst = std::u16string(tekst)});
}

void Utsatt::status(int status) { hendelser_.push_back({.art = Art::Status, .type = status, .tekst = {}}); }

int16_t Utsatt::utfor(bool medStopp) {
    // With no current list, the calls below take effect at once instead of being recorded again;
    // the earlier pointer returns on every way out.
    MedUtsatt naa(nullptr);
    std::vector<Hendelse> liste;
    // Taking the events out first leaves the member empty, so the loop walks a list that nothing
    // else can add to. After an early return the remaining events are dropped.
    liste.swap(hendelser_);
    for (const auto& h : liste) {
        switch (h.art) {
        case Art::Rapport:
            skrivRapport(h.tekst);
            break;
        case Art::Registrering:
            qc_registrer(h.kode, h.tekst, h.serienr, h.punkt, h.typeEllerFil, h.kontroll);
            break;
        case Art::UtenPost:
            qc_registrerUtenPost(h.kode, h.typeEllerFil, h.serienr, h.punkt, h.tekst, h.kontroll);
            break;
        case Art::Melding:
            // Progress answered with a stop ends the walk it tells of, as a
            // stage's own walk ends there.
            if (sendMelding(h.tekst, h.type, h.prosent) < 0 && h.type == MT_FREMDRIFT && !medStopp)
                return -1;
            break;
        case Art::Status:
            // With medStopp a negative answer is passed over: given Status, Rapport, the report is
            // still written after the status is refused, and -1 comes only at the end.
            if (sendStatus(h.type) < 0 && !medStopp)
                return -1;
            break;
        }
    }
    return medStopp ? -1 : 0;
}

} // namespace pruvik
