#include "ReceivedObjects.h"

#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdiTypeRegistry.h"

namespace zsaccess {

void GeodataSetDeleter::operator()(ZdiGeodataSet* set) const noexcept
{
    if (set == nullptr)
        return;
    ZdiTypeRegistry* registry = set->getTypeRegistry();
    set->setTypeRegistry(nullptr);
    delete set;
    delete registry;
}

void ReceivedDeleter::operator()(ZdiQueryBase* object) const noexcept
{
    if (auto* geodata = dynamic_cast<ZdiGeodataResult*>(object)) {
        GeodataSetPtr set(geodata->getGeodataSet());
        geodata->setGeodataSet(nullptr);
    } else if (auto* types = dynamic_cast<ZdiTypeRegistryResult*>(object)) {
        ZdiTypeRegistry* registry = types->getTypeRegistry();
        types->setTypeRegistry(nullptr);
        delete registry;
    }
    delete object;
}

void TransactionDeleter::operator()(ZdiSingleTransaction* transaction) const noexcept
{
    if (transaction == nullptr)
        return;
    if (auto* geodata = dynamic_cast<ZdiGeodataResult*>(transaction->getResult())) {
        GeodataSetPtr set(geodata->getGeodataSet());
        geodata->setGeodataSet(nullptr);
    }
    delete transaction;
}

bool joinGeodataSets(ZdiGeodataSet& target, std::vector<GeodataSetPtr>& sets)
{
    ZdiTypeRegistry* registry = target.getTypeRegistry();
    for (const GeodataSetPtr& set : sets) {
        ZdiTypeRegistry* own = set->getTypeRegistry();
        if (own == nullptr || own == registry)
            continue;
        if (registry != nullptr)
            return false;
        registry = own;
    }
    target.setTypeRegistry(registry);
    for (GeodataSetPtr& set : sets) {
        // The raw lists hand the objects over with the references they hold.
        for (ZdiGeoObject* composite : set->composites())
            target.composite_push(composite);
        set->composites_clear();
        for (ZdiSpatialObject* meta : set->meta_objects())
            target.meta_object_push(meta);
        set->meta_objects_clear();
        set->setTypeRegistry(nullptr);  // now the target's, or none
        set.reset();
    }
    sets.clear();
    return true;
}

ZdiConflictSet* conflictSetWith(const std::string& text, int level)
{
    auto* set = new ZdiConflictSet();
    set->addConflict(new ZdiConflict(text, level));
    return set;
}

void moveConflicts(ZdiConflictSet& target, ZdiConflictSet& source)
{
    for (ZdiConflict* conflict : source.conflicts())
        target.conflict_push(conflict);
    source.conflicts_clear();
}

}  // namespace zsaccess
