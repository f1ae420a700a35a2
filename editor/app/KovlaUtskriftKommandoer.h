#pragma once
// The print commands: "Fil/Skriv" (the print dialog and the print, a
// plotting job) and "Fil/SkrivZoom" (the print area dragged in the map).

void FilSkriv();
void FilSkrivZoom();
