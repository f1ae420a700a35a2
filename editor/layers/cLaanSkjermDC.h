#pragma once
// Lends the map window's device to a draw-rules object's engine for the
// guard's lifetime: the highlight of the current group and single groups
// drawn straight into the window instead of into a layer's picture. Every
// drawing call of the borrowing engine then takes the window engine's lock,
// the lock the window's own drawing and the composing run under.
class cTegneflate;
class cTegneregler;
class GH_Tegner;

class cLaanSkjermDC {
public:
    // Nothing is lent without a draw-rules object, its engine, the program's
    // layer administration or its window surface.
    explicit cLaanSkjermDC(cTegneregler* regler);
    ~cLaanSkjermDC();
    cLaanSkjermDC(const cLaanSkjermDC&) = delete;
    cLaanSkjermDC& operator=(const cLaanSkjermDC&) = delete;

    bool Laant() const { return motor_ != nullptr; }

private:
    GH_Tegner* motor_ = nullptr;
    // The window surface lent from: it keeps its device while lent.
    cTegneflate* flate_ = nullptr;
};
