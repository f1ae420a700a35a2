// The exported entries of the library.
#include "CZsAccess.h"
#include "CZsAccessImpl.h"
#include "CZsAccessManagerImpl.h"
#include "Notify.h"

namespace {

// Versions are compared for equality, so a newer number is refused like an older one.
constexpr int kAccessInterfaceVersion = 2;
constexpr int kManagerInterfaceVersion = 1;

}  // namespace

extern "C" CZsAccess* getZsAccessInstance(int interfaceVersion)
{
    // A mismatch is shown to the user in an error box and answered with null, so callers must test
    // the result.
    if (interfaceVersion != kAccessInterfaceVersion) {
        plat::NotifyRequest box;
        box.kind = plat::NotifyKind::Error;
        box.title = u"- FATAL ERROR! -";
        box.text = u"FATAL ERROR:\nIllegal version of ZsAccess is in use.\nAccess to Molvin GAVLO is denied";
        plat::notify(box);
        return nullptr;
    }
    return new CZsAccessImpl();
}

extern "C" CZsAccessManager* getZsAccessManagerInstance(int interfaceVersion)
{
    // Here a mismatch gives null without a message.
    if (interfaceVersion != kManagerInterfaceVersion)
        return nullptr;
    return new CZsAccessManagerImpl();
}
