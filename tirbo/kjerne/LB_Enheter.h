#pragma once
// A coordinate of a group's text is a number of units from the file's
// origin, and a height a number of height units. Every reader of the text
// (the group reader and the opening's fast reader) and the rounding of a
// group before it is written take the same double for the same number by
// these, so that a point read through the index and one read from the text
// are the same to the last bit.
#include "UT_Tall.h"

// The value of the number tall of the text.
inline double LB_FraEnheter(double tall, double enhet, double origo)
{
    return tall * enhet + origo;
}

// The number of whole units the text holds for the value (halves upwards,
// as the writer writes it).
inline double LB_TilEnheter(double verdi, double enhet, double origo)
{
    return UT_Gulv((verdi - origo) / enhet + 0.5);
}

// The same for a height (no origin; halves away from zero, as the writer
// writes it).
inline double LB_HoydeFraEnheter(double tall, double enhet)
{
    return tall * enhet;
}
inline double LB_HoydeTilEnheter(double hoyde, double enhet)
{
    return UT_RoundDD(hoyde / enhet);
}
