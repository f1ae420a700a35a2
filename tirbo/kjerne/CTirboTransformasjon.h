#pragma once
// The program's coordinate-transformation holder as the file base sees it.
// The program owns it and hands it to each file base; the file base calls only
// TransZozo2D, which the holder serialises under its own lock.
#include <cstdint>
#include <mutex>

class CTirboTransformasjon {
public:
    virtual ~CTirboTransformasjon();
    // Transforms one north/east pair from one KOORDSYS into another. An error
    // above 0 means the pair was not transformed. Without a transformation
    // routine nothing is done: outputs and error are left as they were.
    virtual void TransZozo2D(int16_t fraKoordsys, double nord, double ost, int16_t* tilKoordsys,
                             double* utNord, double* utOst, int16_t* feil) = 0;
};

// The national transformation library's "__ZozoTrans" entry: from system,
// north, east, height, to system, north out, east out, height out, status out,
// all by reference; a status below 1 is success.
using ZozoTransFunk = void (*)(int16_t* fraSys, double* nord, double* ost, double* hoyde,
                               int16_t* tilSys, double* utNord, double* utOst, double* utHoyde,
                               int16_t* status);

// The holder's mechanics over that entry: one recursive lock around every call
// into the library. The program's loader sets the entry (and takes the lock
// around its own calls into the library).
class CZozoTransHolder : public CTirboTransformasjon {
public:
    ~CZozoTransHolder() override;

    void SettZozoTrans(ZozoTransFunk funk);
    bool HarZozoTrans();
    std::recursive_mutex& Laas() { return laas_; }

    void TransZozo2D(int16_t fraKoordsys, double nord, double ost, int16_t* tilKoordsys,
                     double* utNord, double* utOst, int16_t* feil) override;

private:
    std::recursive_mutex laas_;
    ZozoTransFunk zozoTrans_ = nullptr;
};
