#pragma once
// A layer's draw rules pointed at the map window's own engine for the
// object's lifetime, so that groups drawn by them land straight in the
// window's picture, over the map, until the window is next composed: the
// selection's highlight of the groups it takes in or lets go. The rules
// draw with the copy raster operation and without the selection filter,
// and get their own surface, engine and filter back at the end. Nothing is
// drawn without a map window.
#include <cstdint>

class cTegneflate;
class cTegneregler;
class GH_Tegner;

class cSkjermTegning {
public:
    explicit cSkjermTegning(cTegneregler& regler);
    ~cSkjermTegning();
    cSkjermTegning(const cSkjermTegning&) = delete;
    cSkjermTegning& operator=(const cSkjermTegning&) = delete;

    bool Klar() const { return motor_ != nullptr; }
    // The group in the buffer of the rules' base as TegnGruppe draws it
    // (hva: TR_TEGN_UTEN_FLATER, TR_TEGN_FLATER, TR_TEGN_ALT), in the colour,
    // every point; under the window engine's lock, and the window told.
    void TegnGruppe(int16_t hva, uint32_t farge);

private:
    cTegneregler& regler_;
    cTegneflate* egenFlate_ = nullptr;
    GH_Tegner* egenMotor_ = nullptr;
    bool egetFilter_ = false;
    GH_Tegner* motor_ = nullptr;
};
