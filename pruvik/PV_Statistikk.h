#pragma once
// Stage 6, the statistics: per group observations keyed by the product's
// classification and quality, the tally of quality codes, and the sections.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PV_Gruppe.h"

class CTirbo;
struct LC_FILADM;

namespace pruvik {

struct StatistikkPost {
    std::u16string nokkel1;
    std::u16string nokkel2;
    bool harNokkel2 = false;
    Kvalitet kvalitet;
    int32_t antall = 0;
    int32_t heltall = 0;
    double sum2 = 0, maks = 0, min = 0, verdisum = 0, kvadratsum = 0;
};

int qc_sammenlignKvalitet(const Kvalitet& a, const Kvalitet& b);
int sammenlignStatistikk(const StatistikkPost& a, const StatistikkPost& b);
void qc_leggTilStatistikk(std::vector<StatistikkPost>& tabell, const StatistikkPost& obs);
// Whether the walk's tables try the post that the last key went to before
// they look for it (on by default; tests compare looking each time).
void qc_settSistePost(bool paa);
void qc_sorterStatistikk(std::vector<StatistikkPost>& tabell);
double qc_standardavvik(double sum, double kvadratsum, int32_t n);

int16_t statistikk();

// The lengths of the lines and curves, found on a reader of the file base
// while the walk goes on, for the walk to take as it comes to them: the work
// for it, made afresh for each file; its undoing, once the reader is done;
// and how many lengths the last walk took from it.
struct Underveisdel;
Underveisdel qc_lengderUnderveis();
void qc_glemLengderUnderveis();
int32_t qc_lengderUnderveisBrukt();

} // namespace pruvik
