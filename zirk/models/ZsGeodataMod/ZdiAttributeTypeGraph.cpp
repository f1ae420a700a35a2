#include "ZdiAttributeTypeGraph.h"

#include <unordered_map>

#include "ZdiAttributeType.h"

namespace {

// The types that values of type are made of, by index: exact class codes, as only these
// two classes link parts of their values.
std::vector<ZdiAttributeType*> linksOf(const ZdiAttributeType& type)
{
    if (type.type_code() == ZdiListAttributeType::classCode)
        return {static_cast<const ZdiListAttributeType&>(type).getAttributeType()};
    if (type.type_code() == ZdiStructAttributeType::classCode)
        return static_cast<const ZdiStructAttributeType&>(type).attribute_types();
    return {};
}

void appendPart(ZdiAttributeType& holder, std::uint32_t, ZdiAttributeType* part)
{
    if (holder.type_code() == ZdiStructAttributeType::classCode)
        static_cast<ZdiStructAttributeType&>(holder).addAttributeType(part);
    else if (holder.type_code() == ZdiListAttributeType::classCode)
        static_cast<ZdiListAttributeType&>(holder).setAttributeType(
            dynamic_cast<ZdiSingleAttributeType*>(part));
}

} // namespace

ZdiAttributeType* copyAttributeTypeGraph(const ZdiAttributeType* source,
                                         const ZdiAttributeTypeCopySteps& steps)
{
    if (source == nullptr)
        return nullptr;
    // The holders on the way down, each with the links still to take.
    struct Step {
        const ZdiAttributeType* source;
        ZdiAttributeType* copy;
        std::uint32_t index; // of the link that the holder below takes to it
        std::vector<ZdiAttributeType*> links;
        std::size_t next;
    };
    const auto link = steps.link ? steps.link : appendPart;
    std::vector<Step> path;
    // The copies under way by their sources; with copyOnce, what stands for every copy made.
    std::unordered_map<const ZdiAttributeType*, ZdiAttributeType*> copies;
    // Puts the copy of type on the path, or gives at once what stands for it: a type known
    // before, or null where type is left out.
    const auto begin = [&](const ZdiAttributeType& type, std::uint32_t index, ZdiAttributeType*& standIn) {
        standIn = steps.known ? steps.known(type) : nullptr;
        if (standIn != nullptr)
            return false;
        ZdiAttributeType* copy = steps.make(type);
        if (copy != nullptr || steps.copyOnce)
            copies.emplace(&type, copy);
        if (copy == nullptr)
            return false;
        path.push_back({&type, copy, index, linksOf(type), 0});
        return true;
    };

    ZdiAttributeType* result = nullptr;
    if (!begin(*source, 0, result))
        return result;
    while (!path.empty()) {
        Step& step = path.back();
        const std::size_t count = step.links.size();
        if (step.next == count) {
            const Step done = std::move(step);
            path.pop_back();
            ZdiAttributeType* standIn = steps.finish ? steps.finish(*done.source, *done.copy) : done.copy;
            if (steps.copyOnce)
                copies[done.source] = standIn;
            else
                copies.erase(done.source);
            if (path.empty())
                result = standIn;
            else
                link(*path.back().copy, done.index, standIn);
            continue;
        }
        const std::size_t at = steps.lastFirst ? count - 1 - step.next : step.next;
        ++step.next;
        const ZdiAttributeType* part = step.links[at];
        ZdiAttributeType* holder = step.copy;
        const auto index = static_cast<std::uint32_t>(at);
        ZdiAttributeType* standIn = nullptr;
        if (part == nullptr)
            link(*holder, index, nullptr);
        else if (const auto found = copies.find(part); found != copies.end())
            link(*holder, index, found->second);
        else if (!begin(*part, index, standIn))
            link(*holder, index, standIn);
    }
    return result;
}

std::vector<ZdiAttributeType*> attributeTypesBelow(ZdiAttributeType* type)
{
    std::vector<ZdiAttributeType*> found;
    ZdiAttributeTypeCopySteps steps;
    // The walk of a copy that copies nothing: each type stands for itself, so the const
    // it is handed is the caller's own non-const type.
    steps.make = [](const ZdiAttributeType& source) { return const_cast<ZdiAttributeType*>(&source); };
    steps.link = [](ZdiAttributeType&, std::uint32_t, ZdiAttributeType*) {};
    steps.finish = [&found](const ZdiAttributeType&, ZdiAttributeType& same) {
        found.push_back(&same);
        return &same;
    };
    steps.copyOnce = true;
    copyAttributeTypeGraph(type, steps);
    return found;
}
