#pragma once
// The Fil menu's handlers for command files, file lists, projects and the
// previous base, the job bodies behind them, and "Lag/FlyttFil".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AapneDatafiler.h"
#include "CLagAdmin.h"

// After an open: all data (zoomAlt) or the window as it is drawn when files
// came in, the data panes refreshed, and an abort noted. On the worker.
void TegnEtterAapning(bool tegn, bool zoomAlt);

// After "Fil/ÅpneDatafiler" or "Fil/Datafil": the map drawn as the open's
// result says, the data panes refreshed, and an abort noted. On the worker.
void TegnEtterAapning(const cAapningsresultat& r);

// "Åpne WFS" and "WMS-bakgrunn" with no data open: the temporary folder's
// overview map into the foreground layer, no current group, all data shown;
// an abort only noted. On the worker.
void AapneOversiktskart();

// The value lines a set-up dialog records for the command when it is made
// without showing and confirmed (the project writer's dialog blocks); empty
// for a command whose dialog is not in this build.
std::vector<std::u16string> ProsjektDialogverdierFor(std::u16string_view kommando, const LagPeker& lag);

// Writes the project and its file list; false when the project could not
// be written.
bool SkrivProsjekt(std::u16string_view sti);
// At exit (unless a macro plays): with data files open, the open base as
// "ForrigeBase.pro" in the log folder; with none the last one stays.
void SkrivForrigeBase();
// Runs "ForrigeBase.pro" of the log folder when there is one.
void AapneForrigeBase();

// The open files whose present coordinate system differs from the one an
// opening now gives them: the working system (kode) when bruk is set, else
// the system of a base that transforms, else the one in the file's head (a
// file without a system keeps none); and with ogTransformerte (the
// transformation changed) the files transformed into another. With their
// layers, in layer and base order.
std::vector<std::pair<std::u16string, LagPeker>> FilerMedAnnetKoordsys(CLagAdmin& admin, bool bruk, int16_t kode,
                                                                       bool ogTransformerte = false);

// Bodies of the jobs.
void AapneDatafilerJobb();
void AapneDatafilJobb();
void LJ_OpenKommOgTegn(const std::u16string& sti, const LagPeker& lag);
void AapneFillisteJobb();
void EditFilListe();
void LagreProsjektJobb();
void StengFilerJobb(const std::u16string& lagNavn, const std::u16string& filNavn);
void EndreLagJobb();
// After "Fil/Oppsett": the files in another coordinate system than the
// target (and, when the transformation changed, those transformed) are
// closed and opened again with new indexes.
void TilpassArbeidskoordsysJobb(bool transformasjonEndret = false);
// Queues it (the settings dialog's OK, once the frame has re-read its
// transformation).
void StartTilpassArbeidskoordsys(bool transformasjonEndret = false);

// The handlers.
void FilAapneDatafiler();
void FilDatafil();
// A file dropped on the window: opened as if chosen in "Fil/ÅpneDatafiler"
// with none of its choices.
void AapneSluppetFil(std::u16string sti);
void FilKommandofil();
void FilFillisteAapne();
void FilFillisteLagre();
void FilProsjektAapne();
void FilProsjektLagre();
void FilUtelat();
void FilForrigeBase();
void FilForrigeOppsett();
void FilForrigeBaseOgOppsett();
void LagFlyttFil();
