#pragma once
// The library's modal message boxes. A box is described by the style word of the suite's
// message boxes (buttons in the low bits, the icon at 0x10-0x40, the default button at
// 0x100-0x200) and answered with the numbers its callers compare: OK 1, Cancel 2,
// Retry 4, Yes 6, No 7. The box goes through plat::notify, so a program with a user
// interface shows it on its UI thread and a program without one gets the default button.
// Texts are in the library's 8-bit character set.
#include <string>

namespace drgdm {

enum BoxStyle : unsigned {
    boxOk = 0x0,
    boxOkCancel = 0x1,
    boxAbortRetryIgnore = 0x2,
    boxYesNoCancel = 0x3,
    boxYesNo = 0x4,
    boxRetryCancel = 0x5,
    boxIconError = 0x10,
    boxIconQuestion = 0x20,
    boxIconWarning = 0x30,
    boxIconInformation = 0x40,
    boxDefaultButton2 = 0x100,
    boxDefaultButton3 = 0x200,
    boxTaskModal = 0x2000,
};

enum BoxAnswer : int {
    answerOk = 1,
    answerCancel = 2,
    answerRetry = 4,
    answerYes = 6,
    answerNo = 7,
};

int messageBox(unsigned style, const std::string& caption, const std::string& text);

} // namespace drgdm
