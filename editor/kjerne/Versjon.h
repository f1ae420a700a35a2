#pragma once
// The editor's version ("L1.00") and build date; every place that shows or
// writes the version takes them from here.
#include <string>

// "Versjon L1.00, 2022-05-04".
std::u16string HentVersjonstekst();
// "L1.00".
std::u16string HentVersjon();
// "2022-05-04", for the places that write the date apart from the version.
std::u16string HentVersjonsdato();
