#pragma once
// Method, ConcreteMethod: a link that cannot be made yet because the counterpart of the
// linked object does not exist. It records "call member M on object O with the
// counterpart of the object whose persistent ID is N" and is performed when the walk is
// over. The counterpart is a geodata feature (mapping to geodata) or an archive or
// portal object (mapping from geodata); perform has one overload per model root.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "ZdaArchiveBase.h"
#include "ZdiFeature.h"
#include "ZdpPortalBase.h"
#include "ZsPortalMap_export.h"

class ZSPORTALMAP_EXPORT Method {
public:
    Method() = default;
    Method(const Method&) = delete;
    Method& operator=(const Method&) = delete;
    virtual ~Method();

    // Makes the recorded call with the counterpart found (null when there is none).
    virtual void perform(ZdiFeature* target);
    virtual void perform(ZdaArchiveBase* target);
    virtual void perform(ZdpPortalBase* target);

    virtual void setTargetID(std::int64_t id) = 0;
    virtual std::int64_t getTargetID() const = 0;
};

namespace zmp_detail {
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T, class D>
struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};

// The target seen as E, or null when it is of another class or another model.
template <class E, class T>
E* targetAs(T* target)
{
    if constexpr (std::is_base_of_v<T, E>)
        return dynamic_cast<E*>(target);
    else
        return nullptr;
}
} // namespace zmp_detail

// Member is a pointer to a member function of Class taking one Arg; its result is not
// used. Arg is a plain pointer to a model class, bool (whether a counterpart exists) or
// an owning unique pointer (the member receives its own copy of the counterpart, since
// the counterpart stays with the sets and links that hold it already).
template <class Class, class Member, class Arg>
class ConcreteMethod final : public Method {
public:
    ConcreteMethod(Class* object, Member member, std::int64_t targetID)
        : object_(object), member_(member), targetID_(targetID)
    {
    }

    void perform(ZdiFeature* target) override { performWith(target); }
    void perform(ZdaArchiveBase* target) override { performWith(target); }
    void perform(ZdpPortalBase* target) override { performWith(target); }

    void setTargetID(std::int64_t id) override { targetID_ = id; }
    std::int64_t getTargetID() const override { return targetID_; }

    // The value passed at the last perform (empty again after an owning one).
    const Arg& getArgument() const { return argument_; }

private:
    template <class T>
    void performWith(T* target)
    {
        if constexpr (std::is_same_v<Arg, bool>) {
            argument_ = target != nullptr;
            (object_->*member_)(argument_);
        } else if constexpr (zmp_detail::IsUniquePtr<Arg>::value) {
            using E = typename Arg::element_type;
            E* found = zmp_detail::targetAs<E>(target);
            argument_.reset(found != nullptr ? static_cast<E*>(found->clone()) : nullptr);
            (object_->*member_)(std::move(argument_));
        } else {
            using E = std::remove_pointer_t<Arg>;
            argument_ = zmp_detail::targetAs<E>(target);
            (object_->*member_)(argument_);
        }
    }

    Class* object_;
    Member member_;
    Arg argument_{};
    std::int64_t targetID_;
};

// Builds a ConcreteMethod from the member pointer, its argument type deduced.
template <class Class, class Result, class Base, class Arg>
std::unique_ptr<Method> makeMethod(Class* object, Result (Base::*member)(Arg),
                                   std::int64_t targetID)
{
    using Decayed = std::decay_t<Arg>;
    return std::make_unique<ConcreteMethod<Class, Result (Base::*)(Arg), Decayed>>(
        object, member, targetID);
}

// A deferred link held as a closure: the call decides itself what the linking member
// receives (a copy where the target has an owner already). A target of another class is
// not linked.
template <class Target>
class LinkMethod final : public Method {
public:
    LinkMethod(std::function<void(Target*)> call, std::int64_t targetID)
        : call_(std::move(call)), targetID_(targetID)
    {
    }

    void perform(ZdiFeature* target) override { performWith(target); }
    void perform(ZdaArchiveBase* target) override { performWith(target); }
    void perform(ZdpPortalBase* target) override { performWith(target); }

    void setTargetID(std::int64_t id) override { targetID_ = id; }
    std::int64_t getTargetID() const override { return targetID_; }

private:
    template <class T>
    void performWith(T* target)
    {
        if (Target* found = zmp_detail::targetAs<Target>(target))
            call_(found);
    }

    std::function<void(Target*)> call_;
    std::int64_t targetID_;
};
