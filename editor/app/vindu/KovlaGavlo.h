#pragma once
// What the start and the exit ask of the central-database front-end: the
// access object made (no logon yet), the path of its object-definition file
// (as the settings dialog stored it),
// and the session closed. Until the front-end is built they do nothing and
// there is no such file.
#include <string>

void InitGavloCPP();
std::u16string LesGavloObjdefSti();
void AvsluttGavloCPP();
