// The client's numbered message texts as conflicts and error results.
#include <new>

#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZqStringConvert.h"
#include "ZsClientState.h"
#include "ZsClientUI.h"

namespace {

// The text of message id in the suite's character set, from the language file
// of this call.
std::string messageText(unsigned id)
{
    zsui::ClientResourceScope scope;
    if (scope.library().status() != 0)
        return "INTERNAL MOLVIN GAVLO ERROR. Client resource file not found.";
    const ZsStringTable* texts = zsCurrentTexts();
    const std::string* text = texts != nullptr ? texts->find(id) : nullptr;
    if (text == nullptr)
        return "INTERNAL MOLVIN GAVLO ERROR. String #" + std::to_string(id) + " not found in the client resource file";
    return convert_string_from_UTF8(*text);
}

} // namespace

ZdiConflict* UI_CreateConflict(unsigned int id, int level)
{
    std::string text = messageText(id);
    try {
        return new ZdiConflict(std::move(text), level);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

ZdiErrorResult* UI_CreateErrorResult(unsigned int id)
{
    std::string text = messageText(id);
    try {
        return new ZdiErrorResult(nullptr, std::move(text));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
