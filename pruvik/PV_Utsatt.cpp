#include "PV_Utsatt.h"

#include "PV_Kjoring.h"
#include "PV_Register.h"

namespace pruvik {

Utsatt*& utsatt() {
    static Utsatt* u = nullptr;
    return u;
}

void Utsatt::rapport(std::u16string_view tekst) {
    // Report text follows report text: one entry takes it all.
    if (!hendelser_.empty() && hendelser_.back().art == Art::Rapport) {
        hendelser_.back().tekst += tekst;
        return;
    }
    Hendelse h;
    h.art = Art::Rapport;
    h.tekst = tekst;
    hendelser_.push_back(std::move(h));
}

void Utsatt::registrer(int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                       int16_t gruppetype, int16_t kontroll) {
    registrering(Art::Registrering, kode, tekst, serienr, punkt, gruppetype, kontroll);
}

void Utsatt::registrerUtenPost(int16_t kode, int16_t filnr, int32_t serienr, int32_t punkt,
                               std::u16string_view tekst, int16_t kontroll) {
    registrering(Art::UtenPost, kode, tekst, serienr, punkt, filnr, kontroll);
}

void Utsatt::registrering(Art art, int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                          int16_t typeEllerFil, int16_t kontroll) {
    Hendelse h;
    h.art = art;
    h.kode = kode;
    h.tekst = tekst;
    h.serienr = serienr;
    h.punkt = punkt;
    h.typeEllerFil = typeEllerFil;
    h.kontroll = kontroll;
    hendelser_.push_back(std::move(h));
}

void Utsatt::melding(std::u16string_view tekst, int type, double prosent) {
    Hendelse h;
    h.art = Art::Melding;
    h.tekst = tekst;
    h.type = type;
    h.prosent = prosent;
    hendelser_.push_back(std::move(h));
}

void Utsatt::status(int status) {
    Hendelse h;
    h.art = Art::Status;
    h.type = status;
    hendelser_.push_back(std::move(h));
}

int16_t Utsatt::utfor(bool medStopp) {
    MedUtsatt naa(nullptr);
    std::vector<Hendelse> liste;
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
            sendMelding(h.tekst, h.type, h.prosent);
            break;
        case Art::Status:
            if (sendStatus(h.type) < 0 && !medStopp)
                return -1;
            break;
        }
    }
    return medStopp ? -1 : 0;
}

} // namespace pruvik
