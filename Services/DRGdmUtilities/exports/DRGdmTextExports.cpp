/*
 * Checks the arguments and hands the text work to a DRGdmAttribute worker made for the call. Null
 * objects give false before a worker exists; telling the kinds of object apart is left to the
 * worker.
 */
#include "DRGdmTextExports.h"

#include "DRGdmAttribute.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"

namespace DRGDM {

bool hasText(ZdiBase* object, int index)
{
    if (object == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.hasText(object, index);
}

bool getText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end, bool& shift, int index)
{
    // Cleared before the null test, so the caller reads a defined value even for a null object;
    // text, start and end are then left untouched.
    shift = false;
    if (object == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.getText(object, text, start, end, shift, index);
}

bool setText(ZdiBase* object, std::string& text, ZdiPosition* start, ZdiPosition* end, bool shift, int index)
{
    if (object == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.setText(object, text, start, end, shift, index);
}

bool setTextAttribute(ZdiFeature* feature, std::string const& text, ZdiConflictSet* conflicts, int index)
{
    if (feature == nullptr)
        return false;
    // Takes the worker's conflicts when the caller passes no set; they are dropped on return.
    ZdiConflictSet own;
    bool plain = false;
    DRGdmAttribute worker;
    return worker.setTextAttribute(feature, text, plain, nullptr, nullptr, 0, index,
                                   conflicts != nullptr ? conflicts : &own);
}

bool moveText(ZdiBase* object, ZdiPosition* position)
{
    return moveText(object, position, false);
}

bool moveText(ZdiBase* object, ZdiPosition* position, bool movePoints)
{
    if (object == nullptr || position == nullptr)
        return false;
    DRGdmAttribute worker;
    return worker.moveText(object, position, movePoints);
}

} // namespace DRGDM
