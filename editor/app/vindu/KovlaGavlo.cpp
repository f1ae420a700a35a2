#include "KovlaGavlo.h"

void InitGavloCPP() {}

std::u16string LesGavloObjdefSti()
{
    return {};
}

void AvsluttGavloCPP() {}
