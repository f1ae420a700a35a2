/*
 * Looks up the stored object-definition path in the registry; the start and exit functions have
 * empty bodies.
 */
#include "KovlaGavlo.h"

#include "RegStore.h"
#include "UT_Tegnsett.h"

void InitGavloCPP() {}

std::u16string LesGavloObjdefSti()
{
    // Written by the settings dialog's OK.
    const auto v = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser,
                                                       u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
    if (!v)
        return {};
    if (const auto* s = std::get_if<std::u16string>(&v->data))
        return *s;
    // A narrow string is decoded to UTF-16; other value types give an empty path.
    if (const auto* b = std::get_if<std::string>(&v->data))
        return UT_DekodLinje(*b);
    return {};
}

void AvsluttGavloCPP() {}
