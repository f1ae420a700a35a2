#pragma once
// Pruvik, the ZOZO quality-control library: plain C functions over one set of
// process-global state. Statuses are 16 bits: 0 success, -1 failure. Texts are
// zero-terminated UTF-16; a returned text lives in the library until the next
// call that changes it.
#include <cstdint>

#include "Pruvik_export.h"

extern "C" {

using DQC_Fremdrift = void (*)(void* data, const char16_t* tekst, int type, double prosent);

// Run, stop and progress.
PRUVIK_EXPORT int16_t DQC_Kontroll(const char16_t* fil);
PRUVIK_EXPORT void DQC_Stopp();
PRUVIK_EXPORT int16_t DQC_Aktiv();
PRUVIK_EXPORT int16_t DQC_setFremdrift(DQC_Fremdrift fremdrift, void* data);
PRUVIK_EXPORT const char16_t* DQC_getStatusTxt(int status);

// Control selection.
PRUVIK_EXPORT int16_t DQC_setKontrollbyKode(int kode);
PRUVIK_EXPORT int16_t DQC_setKontrollbyNavn(const char16_t* navn);
PRUVIK_EXPORT int16_t DQC_resetKontroll(int hoved);
PRUVIK_EXPORT const char16_t* DQC_getKontrollNavn(int hoved);
PRUVIK_EXPORT const char16_t* DQC_getSubKontrollNavn(int hoved, int sub);

// Options.
PRUVIK_EXPORT int16_t DQC_getOpsjon(int opsjon);
PRUVIK_EXPORT int16_t DQC_setOpsjon(int opsjon);
PRUVIK_EXPORT int16_t DQC_resetOpsjon(int opsjon);
PRUVIK_EXPORT const char16_t* DQC_getOpsjonNavn(int opsjon);
PRUVIK_EXPORT int16_t DQC_getDeaktiverKnutepunkt();
PRUVIK_EXPORT int16_t DQC_getDeaktiverBlindnode();
PRUVIK_EXPORT int16_t DQC_getKontrollerUtenHoyde();
PRUVIK_EXPORT int16_t DQC_getKontrollerUtenKP();
PRUVIK_EXPORT int16_t DQC_getBrukObjekttype();
PRUVIK_EXPORT int16_t DQC_getUtenAvgrenser();
PRUVIK_EXPORT int16_t DQC_setDeaktiverKnutepunkt(int verdi);
PRUVIK_EXPORT int16_t DQC_setDeaktiverBlindnode(int verdi);
PRUVIK_EXPORT int16_t DQC_setKontrollerUtenHoyde(int verdi);
PRUVIK_EXPORT int16_t DQC_setKontrollerUtenKP(int verdi);
PRUVIK_EXPORT int16_t DQC_setBrukObjekttype(int verdi);
PRUVIK_EXPORT int16_t DQC_setUtenAvgrenser(int verdi);

// Numeric settings.
PRUVIK_EXPORT double DQC_getSokeradiusKnutepktkontroll();
PRUVIK_EXPORT int16_t DQC_setSokeradiusKnutepktkontroll(double radius);
PRUVIK_EXPORT double DQC_getSokeradiusDblGeometri();
PRUVIK_EXPORT int16_t DQC_setSokeradiusDblGeometri(double radius);
PRUVIK_EXPORT int32_t DQC_getMakspkt();
PRUVIK_EXPORT int16_t DQC_setMakspkt(int32_t makspkt);
PRUVIK_EXPORT int DQC_getRkForKontroller();
PRUVIK_EXPORT void DQC_setRkForKontroller(int nivaa);

// Folders and files.
PRUVIK_EXPORT int16_t DQC_setZozoFil(const char16_t* fil);
PRUVIK_EXPORT const char16_t* DQC_getZozoFil();
PRUVIK_EXPORT int16_t DQC_setDefKatalog(const char16_t* katalog);
PRUVIK_EXPORT const char16_t* DQC_getDefKatalog();
PRUVIK_EXPORT int16_t DQC_setKxTellKatalog(const char16_t* katalog);
PRUVIK_EXPORT const char16_t* DQC_getKxTellKatalog();
PRUVIK_EXPORT int16_t DQC_setProduktKatalog(const char16_t* katalog);
PRUVIK_EXPORT const char16_t* DQC_getProduktKatalog();
PRUVIK_EXPORT int16_t DQC_setOppsettKatalog(const char16_t* katalog);
PRUVIK_EXPORT const char16_t* DQC_getOppsettKatalog();
PRUVIK_EXPORT int16_t DQC_setProduktgruppeFil(const char16_t* fil);
PRUVIK_EXPORT const char16_t* DQC_getProduktgruppeFil();
PRUVIK_EXPORT int16_t DQC_setDefinisjonsfil(const char16_t* fil);
PRUVIK_EXPORT const char16_t* DQC_getDefinisjonsfil();

// Product standard (PRODUKTSPEK) named in the file head.
PRUVIK_EXPORT int16_t DQC_getProduktspek();
PRUVIK_EXPORT int16_t DQC_resetProduktspek();
PRUVIK_EXPORT const char16_t* DQC_getProdspekTekst();

// Information.
PRUVIK_EXPORT const char16_t* DQC_getVer();
PRUVIK_EXPORT const char16_t* DQC_getSupportTlf();
PRUVIK_EXPORT const char16_t* DQC_getZOZOVersjon();

} // extern "C"

extern "C" {
// The set-up file of the last use.
PRUVIK_EXPORT int16_t DQC_createOppsettfil();
PRUVIK_EXPORT int16_t DQC_setOppsett();
PRUVIK_EXPORT int16_t DQC_getOppsett(int medZozoFil);
}

extern "C" {
// Products of the product-group file.
PRUVIK_EXPORT int16_t DQC_setProdukt(const char16_t* produkt);
PRUVIK_EXPORT const char16_t* DQC_getProdukt();
PRUVIK_EXPORT const char16_t* DQC_getProduktKortnavn(int linje);
// Allocated with malloc; the caller frees it with free().
PRUVIK_EXPORT char16_t* DQC_getProduktNavn(int linje);
PRUVIK_EXPORT int DQC_getProduktOgKontroller(const char16_t* navn, int forste);
PRUVIK_EXPORT int16_t DQC_isDefinisjonsfil(const char16_t* fil);
// The product that the file's head names, found among the product groups
// of the definition folder; the two-argument form sends its messages.
PRUVIK_EXPORT int16_t DQC_useProduktspek(const char16_t* fil, int bruk, int meldinger);
PRUVIK_EXPORT int16_t DQC_useProduktspek2(const char16_t* fil, int bruk);
}
