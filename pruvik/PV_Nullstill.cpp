/*
 * Puts the state of a run back to its defaults; the object check goes first because it hands its
 * selection block back through the file base, which is reset two steps later.
 */
#include "PV_Definisjon.h"
#include "PV_DobbelGeometri.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Objektkontroll.h"
#include "PV_Register.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"

namespace pruvik {

void qc_nullstillAlt() {
    nullstillObjektkontroll();
    nullstillDobbelGeometri();
    nullstillFilbase();
    nullstillIndekser();
    lukkDefinisjonsfiler();
    definisjonsfiler() = Definisjonsfiler{};
    nullstillGruppe();
    nullstillRegister();
    nullstillKjoring();
    nullstillProdukt();
    hodeInfo() = HodeInfo{};
    tilstand() = KontrollTilstand{};
}

} // namespace pruvik
