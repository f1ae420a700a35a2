#pragma once
// The messages of the comparison, the map control and the geometry matching
// (modules "KONTROLL" and "MRED"), added to the message table once.
void KontrollMeldinger();
