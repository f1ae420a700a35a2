#pragma once
// The main window's size and placement between runs, kept with the
// framework's workspace state ("\MfcApp\Workspace\WindowPlacement": the
// normal rectangle and whether the window was maximised). "/N" forgets it.
#include <cstdint>
#include <optional>

#include <QtCore/QRect>

class cRegister;
class cRegisterBatch;

struct cVindusplassering {
    QRect normal;        // the window's rectangle when not maximised
    bool maksimert = false;
};

std::optional<cVindusplassering> LesVindusplassering(const cRegister& reg);
void SkrivVindusplassering(cRegisterBatch& batch, const cVindusplassering& plassering);
// Forgets the stored workspace state.
void GlemArbeidsflate(const cRegister& reg);
// The rectangle moved and cut to lie inside the work area; nothing when too
// little of it is left to be a window.
std::optional<QRect> TilpassArbeidsflate(const QRect& rekt, const QRect& arbeidsflate);
