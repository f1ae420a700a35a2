#pragma once
// The form a document gives its ids of one kind (its huts, the points of
// its huts): a prefix they all share and a running number ("h1", "h2";
// "Hytte.1"; "b007"), so that a feature added to the document gets the
// next number in that form rather than one of the writer's own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class GmlIdMonster {
public:
    // Takes one of the document's ids of the kind.
    void Ta(std::u16string_view id);
    // Whether the ids taken share one form: one prefix, each with a number
    // after it. A single id counts only where its prefix holds no digit, so
    // that a lone id of random characters (a UUID) sets no form.
    bool Har() const;
    // The next id in the form, past the highest number taken, that tatt
    // does not call taken; empty where the document has no form or the
    // numbers run out.
    std::u16string Neste(const std::function<bool(std::u16string_view)>& tatt);

private:
    std::u16string prefiks_;
    uint64_t hoyest_ = 0;
    // The number of digits of every number taken, while they have the same
    // (0 once they differ); zeros are put in front only where one of them
    // has a leading zero.
    size_t siffer_ = 0;
    bool nuller_ = false;
    size_t antall_ = 0;
    bool brutt_ = false;
};
