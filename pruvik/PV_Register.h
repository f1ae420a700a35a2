#pragma once
// The register of what the checks find: a record file per ZOZO file that the
// report sections read check by check, and two in-memory lists over the whole
// call from which the message file ".kov" is written.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pruvik {

inline constexpr int ANT_KONTROLLINDEKSER = 40;
inline constexpr int32_t MAKS_MELDINGER = 50000;
inline constexpr size_t MELDINGSPOST_STORRELSE = 132;

// One record of the record file.
struct MeldingPost {
    int32_t serienr = 0;
    int16_t gruppetype = 0;
    int16_t kontroll = 0;
    int16_t kode = 0;
    std::u16string tekst;   // at most 59 characters
};

int16_t qc_aapneFeilfil();
// Back to the load state: files closed, lists emptied.
void nullstillRegister();
void qc_lukkFeilfil();

int32_t qc_registrer(int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                     int16_t gruppetype, int16_t kontroll);
int32_t qc_registrerFeil(int16_t kode, std::u16string_view tekst, int16_t kontroll);
int32_t qc_registrerPunktFeil(int16_t kode, std::u16string_view tekst, int16_t kontroll,
                              int32_t punkt);
int32_t qc_registrerForGruppe(int32_t serienr, int16_t kode, std::u16string_view tekst,
                              int16_t kontroll, int32_t punkt);
int32_t qc_registrerUtenPost(int16_t kode, int16_t filnr, int32_t serienr, int32_t punkt,
                             std::u16string_view tekst, int16_t kontroll);

// What the run registered for the message file: errors, then warnings.
struct RegistrertMelding {
    int16_t kode = 0;
    int32_t kontroll = 0, serienr = 0, punkt = 0;
    std::u16string tekst;
};
std::vector<RegistrertMelding> qc_registrerteMeldinger();

int32_t qc_antallFeil(int kontroll);
int32_t qc_tellFeil(int kontroll);

void qc_spolTilbake();
int16_t qc_lesFeilpost(MeldingPost& post);
void qc_tilbakeEnPost();
int16_t qc_skrivGruppeMeldinger(std::u16string_view prefiks, int32_t serienr, int16_t kontroll);

int16_t qc_leggTilFil(std::u16string_view sti);
int16_t qc_filNummer();

// The message file of a run; a file that cannot be made is said (kind 4) and
// gives -1.
int16_t qc_aapneMeldingsfil(std::u16string_view sti, std::u16string_view endelse);
bool qc_meldingsfilAapen();
// A run that did not finish: the message file gets, after what was
// registered, a "Fatal" line with serial number -1 and this text.
void qc_merkUfullstendig(std::u16string_view tekst);
// The lines of what was registered so far made for the message file on a
// thread of their own while the run goes on.
void qc_meldingslinjerForut();
// Writes what was registered and closes the file; -1 when a write failed.
int16_t qc_skrivMeldingsfil();
// A record of the file's run could not be written: the run ends with -1.
bool qc_skrivefeil();

} // namespace pruvik
