/*
 * Turns a style word and two 8-bit texts into a plat::NotifyRequest, shows it through plat::notify
 * and turns the answer back into the number callers compare. The style is split into buttons, icon
 * and default button, each mapped on its own.
 */
#include "DRGdmMessageBox.h"

#include "DRGdmEncoding.h"
#include "Notify.h"
#include "Utf.h"

namespace drgdm {

namespace {

std::u16string wide(const std::string& text)
{
    // Goes by way of UTF-8: the library's character set is converted first, then widened to
    // UTF-16.
    return plat::fromUtf8(DRGdmEncoding::convertString(text));
}

int answerOf(plat::NotifyAnswer answer)
{
    switch (answer) {
    case plat::NotifyAnswer::Ok: return answerOk;
    case plat::NotifyAnswer::Cancel: return answerCancel;
    case plat::NotifyAnswer::Yes: return answerYes;
    case plat::NotifyAnswer::No: return answerNo;
    case plat::NotifyAnswer::Retry: return answerRetry;
    }
    // Reached only by a value outside the enumerators, which then counts as Cancel.
    return answerCancel;
}

} // namespace

int messageBox(unsigned style, const std::string& caption, const std::string& text)
{
    // Example: boxYesNo | boxIconWarning | boxDefaultButton2 is 0x134, which splits into buttons
    // 0x4, icon 0x30 and default button 1, so No is the default. Bits outside the three masks,
    // such as boxTaskModal, have no effect.
    const unsigned buttons = style & 0xF;
    const unsigned icon = style & 0xF0;
    const unsigned defaultButton = (style & 0xF00) / 0x100; // 0 the first, 1 the second ...

    plat::NotifyRequest request;
    switch (buttons) {
    case boxOkCancel:
        request.buttons = plat::NotifyButtons::OkCancel;
        // With >= a default button beyond the last one falls on the last, here and in the other
        // two-button boxes.
        request.defaultAnswer = defaultButton >= 1 ? plat::NotifyAnswer::Cancel : plat::NotifyAnswer::Ok;
        break;
    case boxYesNoCancel:
        request.buttons = plat::NotifyButtons::YesNoCancel;
        request.defaultAnswer = defaultButton >= 2   ? plat::NotifyAnswer::Cancel
                                : defaultButton == 1 ? plat::NotifyAnswer::No
                                                     : plat::NotifyAnswer::Yes;
        break;
    case boxYesNo:
        request.buttons = plat::NotifyButtons::YesNo;
        request.defaultAnswer = defaultButton >= 1 ? plat::NotifyAnswer::No : plat::NotifyAnswer::Yes;
        break;
    // Abort, Retry, Ignore is shown as Retry and Cancel, so its callers get answerRetry or
    // answerCancel.
    case boxAbortRetryIgnore:
    case boxRetryCancel:
        request.buttons = plat::NotifyButtons::RetryCancel;
        request.defaultAnswer = defaultButton >= 1 ? plat::NotifyAnswer::Cancel : plat::NotifyAnswer::Retry;
        break;
    default:
        request.buttons = plat::NotifyButtons::Ok;
        request.defaultAnswer = plat::NotifyAnswer::Ok;
        break;
    }
    switch (icon) {
    case boxIconError: request.kind = plat::NotifyKind::Error; break;
    case boxIconQuestion: request.kind = plat::NotifyKind::Question; break;
    case boxIconWarning: request.kind = plat::NotifyKind::Warning; break;
    case boxIconInformation: request.kind = plat::NotifyKind::Info; break;
    default:
        // Without a known icon the kind follows the buttons, so the switch on buttons must come
        // first.
        request.kind = request.buttons == plat::NotifyButtons::YesNo ||
                               request.buttons == plat::NotifyButtons::YesNoCancel
                           ? plat::NotifyKind::Question
                           : plat::NotifyKind::Info;
        break;
    }
    const std::u16string title = wide(caption);
    const std::u16string body = wide(text);
    request.title = title;
    request.text = body;
    return answerOf(plat::notify(request));
}

} // namespace drgdm
