#include "DRGdmDebugExports.h"

#include "DRGdmDebug.h"

namespace DRGDM {

void debug(ZdiGeoObject* object, char const* caption, bool toDebugger)
{
    if (object == nullptr)
        return;
    DRGdmDebug worker;
    worker.debug(object, caption, toDebugger);
}

void debug(ZdiShape* shape, char const* caption, bool /*toDebugger*/)
{
    if (shape == nullptr)
        return;
    DRGdmDebug worker;
    worker.debugShape(shape, caption);
}

void debug(ZdiPredicate* predicate, char const* caption)
{
    // A null predicate still shows its "<NULL>" box: the developer asked to see it.
    DRGdmDebug worker;
    worker.debugPredicate(predicate, caption);
}

void show(ZdiGeoObject* object, std::string& text, bool withGeometry)
{
    if (object == nullptr)
        return;
    DRGdmDebug worker;
    worker.show(object, text, withGeometry);
}

} // namespace DRGDM
