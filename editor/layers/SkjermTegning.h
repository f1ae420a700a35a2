#pragma once
// A layer's draw rules pointed at the map window's own engine for the
// object's lifetime, so that groups drawn by them land straight in the
// window's picture, over the map, until the window is next composed: the
// selection's highlight of the groups it takes in or lets go, and single
// groups drawn onto the screen (TegnGruppePaaSkjerm). The rules draw with
// the copy raster operation and get their own surface and engine back at
// the end, also after an exception. Nothing is drawn without a map window.
#include <cstdint>

class cTegneflate;
class cTegneregler;
class GH_Tegner;

class cSkjermTegning {
public:
    // utenUtvalgsfilter: the groups outside the selection drawn by the
    // active set-up too, for the drawing's lifetime (the highlight's
    // colours are the selection's own).
    explicit cSkjermTegning(cTegneregler& regler, bool utenUtvalgsfilter = true);
    ~cSkjermTegning();
    cSkjermTegning(const cSkjermTegning&) = delete;
    cSkjermTegning& operator=(const cSkjermTegning&) = delete;

    bool Klar() const { return motor_ != nullptr; }
    // The group in the buffer of the rules' base as TegnGruppe draws it
    // (hva: TR_TEGN_UTEN_FLATER, TR_TEGN_FLATER, TR_TEGN_ALT), in the colour,
    // from point forste to siste; under the window engine's lock, and the
    // window told.
    void TegnGruppe(int16_t hva, uint32_t farge, int32_t forste = 1, int32_t siste = INT32_MAX);

private:
    cTegneregler& regler_;
    cTegneflate* egenFlate_ = nullptr;
    GH_Tegner* egenMotor_ = nullptr;
    bool egetFilter_ = false;
    GH_Tegner* motor_ = nullptr;
};
