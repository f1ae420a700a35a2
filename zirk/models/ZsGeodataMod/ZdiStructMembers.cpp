/*
 * Walks nested struct members with an explicit stack instead of recursion, and builds a search by
 * persistent ID on that walk by passing it a lambda that collects the holders.
 */
#include "ZdiStructMembers.h"

#include <set>

#include "ZdiAttributeType.h"

void forEachPrimitiveMember(
    ZdiStructAttributeType* structType,
    const std::function<void(ZdiStructAttributeType* holder, ZdiAttributeType* member)>& visit)
{
    if (structType == nullptr)
        return;
    // The structs on the way down, each with the index of its next member.
    struct Step {
        ZdiStructAttributeType* type;
        int next;
    };
    std::vector<Step> path{{structType, 0}};
    std::set<const ZdiStructAttributeType*> onPath{structType};
    while (!path.empty()) {
        ZdiStructAttributeType* current = path.back().type;
        // Counted up before the member is handled, so the struct goes on with its next member once
        // an inner one is popped.
        const int index = path.back().next++;
        if (index >= current->numAttributeTypes()) {
            // Off the path again, so a struct type used by two sibling members is walked twice.
            onPath.erase(current);
            path.pop_back();
            continue;
        }
        ZdiAttributeType* member = current->getAttributeType(static_cast<std::uint32_t>(index));
        if (member == nullptr)
            continue;
        if (dynamic_cast<const ZdiPrimitiveAttributeType*>(member) != nullptr) {
            visit(current, member);
        } else if (member->type_code() == ZdiStructAttributeType::classCode) {
            auto* inner = static_cast<ZdiStructAttributeType*>(member);
            // If A holds B and B holds A, a walk from A enters B, the insert of A fails, and B
            // goes on with its next member.
            if (onPath.insert(inner).second)
                path.push_back({inner, 0});
        }
    }
}

void appendStructTypesHolding(std::int64_t id, ZdiStructAttributeType* structType,
                              std::vector<ZdiType*>& out)
{
    forEachPrimitiveMember(structType, [id, &out](ZdiStructAttributeType* holder, ZdiAttributeType* member) {
        if (member->getPersistentID() == id)
            out.push_back(holder);
    });
}
