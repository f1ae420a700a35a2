#pragma once
// The head of the ZOZO file under control: its character set, version, level,
// TRANSPAR, area and product, and the head's own checks and report texts.
#include <cstdint>
#include <string>
#include <string_view>

#include "PV_TekstStrom.h"

namespace pruvik {

struct HodeInfo {
    int16_t tegnsett = 5;
    int16_t tegnsettOppgitt = 0;
    std::u16string versjon;   // at most 19 characters
    int32_t nivaa = 0;
    int32_t koordsys = 0, geosys = 0;
    double origoNord = 0, origoOst = 0, enhet = 0;
    int16_t transparOk = 0;
    double minNord = 0, minOst = 0, maxNord = 0, maxOst = 0;
    int16_t omraadeOk = 0;
    std::u16string produkt;       // at most 50 characters
    std::u16string produktVersjon;  // at most 20 characters
    std::u16string produktTekst;  // at most 454 characters
};
HodeInfo& hodeInfo();

// Reads the head from the current group; -1 without ..ZOZO-VERSJON.
int16_t qc_lesHode();
// The table of the character set that the file's first group names.
const Tegntabell* qc_hodeTegnsettTabell(TekstStrom& s);
int16_t qc_tegnsettKode(std::u16string_view navn);
const char16_t* qc_tegnsettNavn(int16_t kode);
void qc_setZozoVersjon(std::u16string_view versjon);
// The head's ZOZO version as a number; 0 when it is none.
double qc_zozoVersjonTall();
double qc_enhet(int type);
int16_t qc_sjekkHodeElementer();
std::u16string qc_kxTellFilTekst();
std::u16string qc_filDato(const std::u16string& fil);
std::u16string qc_filTid(const std::u16string& fil);
// 2 when the file's first token is the head, 1 when a head comes later, 0
// when there is none, -1 when the stream cannot be started.
int16_t qc_hodeForst(TekstStrom& s);

} // namespace pruvik
