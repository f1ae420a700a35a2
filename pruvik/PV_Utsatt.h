#pragma once
// What a stage does while one walk of the file base feeds it ahead of its
// turn: its report text, its registrations and its messages to the host,
// kept in the order it did them and done at its turn, so that the report,
// the record file and the host see the stages one after the other.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pruvik {

class Utsatt {
public:
    void rapport(std::u16string_view tekst);
    void registrer(int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                   int16_t gruppetype, int16_t kontroll);
    void registrerUtenPost(int16_t kode, int16_t filnr, int32_t serienr, int32_t punkt,
                           std::u16string_view tekst, int16_t kontroll);
    void melding(std::u16string_view tekst, int type, double prosent);
    void status(int status);

    // Done in order. A status or progress that answers with a stop ends it
    // with -1, as the stage would have ended there, unless the stop came
    // later (medStopp: everything is done and -1 returned).
    int16_t utfor(bool medStopp = false);

private:
    enum class Art : uint8_t { Rapport, Registrering, UtenPost, Melding, Status };
    struct Hendelse {
        Art art = Art::Rapport;
        int16_t kode = 0, kontroll = 0;
        int16_t typeEllerFil = 0;   // the group type, or without a record the file number
        int32_t serienr = 0, punkt = 0;
        int type = 0;
        double prosent = 0;
        std::u16string tekst;
    };
    std::vector<Hendelse> hendelser_;
};

// Where the stage that runs now puts what it does; none: done at once.
Utsatt*& utsatt();

// Sets the stage's list for as long as it lives.
class MedUtsatt {
public:
    explicit MedUtsatt(Utsatt* u) : forrige_(utsatt()) { utsatt() = u; }
    ~MedUtsatt() { utsatt() = forrige_; }
    MedUtsatt(const MedUtsatt&) = delete;
    MedUtsatt& operator=(const MedUtsatt&) = delete;

private:
    Utsatt* forrige_;
};

} // namespace pruvik
