#pragma once
// A notify hook for the tests of message boxes: it answers every box with the given
// answer, or with the box's default button when none is given, and keeps what it was
// shown (texts in UTF-8). The previous hook comes back when it goes.
#include <optional>
#include <string>
#include <vector>

#include "Notify.h"
#include "Utf.h"

namespace notifytest {

class Boxes {
public:
    struct Shown {
        plat::NotifyKind kind;
        std::string title;
        std::string text;
        plat::NotifyButtons buttons;
        plat::NotifyAnswer defaultAnswer;
    };

    explicit Boxes(std::optional<plat::NotifyAnswer> answer = std::nullopt)
    {
        previous_ = plat::setNotifyHook([this, answer](const plat::NotifyRequest& request) {
            shown.push_back({request.kind, plat::toUtf8(request.title), plat::toUtf8(request.text), request.buttons,
                             request.defaultAnswer});
            return answer.value_or(request.defaultAnswer);
        });
    }
    ~Boxes() { plat::setNotifyHook(previous_); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    std::vector<Shown> shown;

private:
    plat::NotifyHook previous_;
};

} // namespace notifytest
