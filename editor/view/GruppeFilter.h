#pragma once
// Whether a group counts for the tools that work on what the user sees: not
// deleted or read-only, in the foreground base, drawn in the last drawing
// (while the drawn-only switch is on) and selected (while a selection is
// active). The searches over a geographical search result that skip the
// groups that do not count, counts over the foreground base, and the linear
// interpolation of heights along a line or an arc.
//
// The two switches are atomics: jobs on the worker and commands on the UI
// thread change them. A job that must see every group switches the drawn-only
// filter off with cBareUtvalgAv, which restores it on every way out.
#include <cstdint>

#include "LC_Typer.h"

class CTirbo;

inline constexpr double kIngenHoyde = -99999.0;
inline constexpr int32_t kIngenSekvens = 999999;

// The foreground layer's base (null without one).
CTirbo* GF_Framgrunnsbase();

bool GruppeErMed(CTirbo* base, const LC_BGR* bgr);
bool GruppeErIUtvalg(CTirbo* base, const LC_BGR* bgr);
// GruppeErMed for a group the user has made current: one without points,
// which is never drawn, is judged by the selection alone, not held out by
// the drawn-only switch.
bool AktuellGruppeErMed(CTirbo* base, const LC_BGR* bgr);
// Sets the drawn-only switch; returns the previous value.
bool SettBareUtvalg(bool paa);
bool HentBareUtvalg();
// The selection switch (non-zero while a selection is active).
void SettUtvalgAktivt(int32_t aktivt);
int32_t UtvalgAktivt();

// The drawn-only switch off for the guard's lifetime, restored afterwards.
class cBareUtvalgAv {
public:
    cBareUtvalgAv() : forrige_(SettBareUtvalg(false)) {}
    ~cBareUtvalgAv() { SettBareUtvalg(forrige_); }
    cBareUtvalgAv(const cBareUtvalgAv&) = delete;
    cBareUtvalgAv& operator=(const cBareUtvalgAv&) = delete;

private:
    bool forrige_;
};

// Searches over a geographical search that the caller has started on the
// base (LC_SokOmr); true and the reference when a group was found.
bool ForsteGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr);
bool NesteGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr);
bool ForsteMerkedeGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr);
bool NesteMerkedeGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr);
bool ForsteTegnedeGruppe(CTirbo* base, LC_GEOSOK* sok, LC_BGR* bgr);
bool NesteTegnedeGruppe(CTirbo* base, LC_GEOSOK* sok, LC_BGR* bgr);
bool ForsteMerkedeTegnedeGruppe(CTirbo* base, LC_GEOSOK* sok, LC_BGR* bgr);
bool NesteMerkedeTegnedeGruppe(CTirbo* base, LC_GEOSOK* sok, LC_BGR* bgr);

// Counts over the foreground base.
void AntallGrupperGrov(int32_t* antall);
void AntallGrupper(int32_t* totalt, int32_t* gyldige);
void AntallValgte(int32_t* totalt, int32_t* valgte, int32_t* filer);
void BaseStatistikk(int32_t* valgte, int32_t* slettetEndret, int64_t* punktsum, int32_t* filer);
int32_t AntallGyldigeFlater();

// Height and sequence value at (x, y) along the line from point 1 to point 2
// (extrapolated beyond the ends); false (-99999, 999999) when it cannot be
// given.
bool InterpolerHoyde(double x1, double y1, double h1, int32_t s1, double x2, double y2, double h2, int32_t s2,
                     double x, double y, double* h, int32_t* s);
// The same along an arc (centre, start angle and signed sweep in radians);
// false for a point outside the sweep.
bool InterpolerHoydeMedAvstand(double cx, double cy, double start, double sveip, double h1, int32_t s1, double h2,
                               int32_t s2, double x, double y, double* h, int32_t* s);
