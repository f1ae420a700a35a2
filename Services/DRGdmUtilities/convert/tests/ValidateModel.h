#pragma once
// Helpers of the validation runner's tests: features with a type, an id and attributes,
// the findings of a conflict set as rows, and a notify hook that answers the boxes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Notify.h"
#include "TestModel.h"
#include "Utf.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"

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

// Latin-1 from a UTF-8 literal.
inline std::string L(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return out;
}

// Answers every box with the given answer, or with its default button when none is
// given, and keeps what it was shown.
class Boxes {
public:
    struct Shown {
        plat::NotifyKind kind;
        std::string title;
        std::string text;
        plat::NotifyButtons buttons;
        plat::NotifyAnswer defaultAnswer;
    };

    explicit Boxes(const plat::NotifyAnswer* answer = nullptr)
    {
        const bool fixed = answer != nullptr;
        const plat::NotifyAnswer given = fixed ? *answer : plat::NotifyAnswer::Ok;
        previous_ = plat::setNotifyHook([this, fixed, given](const plat::NotifyRequest& request) {
            shown.push_back({request.kind, plat::toUtf8(request.title), plat::toUtf8(request.text), request.buttons,
                             request.defaultAnswer});
            return fixed ? given : request.defaultAnswer;
        });
    }
    ~Boxes() { plat::setNotifyHook(previous_); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    std::vector<Shown> shown;

private:
    plat::NotifyHook previous_;
};

} // namespace validatetest
