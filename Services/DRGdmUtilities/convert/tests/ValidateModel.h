#pragma once
// Helpers of the validation runner's tests: features with a type, an id and attributes,
// and the findings of a conflict set as rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "NotifyBoxes.h"
#include "TestModel.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

// The 8-bit text of a UTF-8 literal (attributes/tests/TestModel.cpp).
namespace t {
std::string L(std::string_view utf8);
}

namespace validatetest {

using namespace calctest;

inline std::unique_ptr<ZdiFeature> typedFeature(ZdiFeatureType* type, std::int64_t id,
                                                std::initializer_list<ZdiSpatialPropertyObject*> spatials,
                                                std::initializer_list<ZdiAttribute*> attributes = {})
{
    auto f = std::make_unique<ZdiFeature>(type);
    f->setPersistentID(id);
    for (ZdiSpatialPropertyObject* s : spatials)
        f->addSpatial(s);
    for (ZdiAttribute* a : attributes)
        f->addAttribute(a);
    return f;
}

inline std::unique_ptr<ZdiFeature> idFeature(std::int64_t id, std::initializer_list<ZdiSpatialPropertyObject*> spatials,
                                             std::initializer_list<ZdiAttribute*> attributes = {})
{
    return typedFeature(nullptr, id, spatials, attributes);
}

inline ZdiBoolAttribute* flag(const std::string& name, bool value)
{
    return new ZdiBoolAttribute(name, nullptr, value);
}

// A finding as the tests compare it: text, level and feature id.
using Row = std::tuple<std::string, int, std::int64_t>;

inline std::vector<Row> rows(const ZdiConflictSet& set)
{
    std::vector<Row> out;
    for (int i = 0; i < set.numConflicts(); ++i) {
        const ZdiConflict* c = set.getConflict(static_cast<std::uint32_t>(i));
        out.emplace_back(c->getDescription(), c->getLevel(), c->getFeatureId());
    }
    return out;
}

using notifytest::Boxes;
using t::L;

} // namespace validatetest
