/*
 * Builds conflicts from numbered or ready-made texts. addMessage looks the text up by id, fills in
 * the arguments and passes the result to addPlain, which creates the conflict and hands it to the
 * set. A text given straight to addPlain is not scanned, so a percent sign in it stays as it is.
 */
#include "DRGdmCalcMessages.h"

#include "ZdiConflict.h"

#include <string_view>
#include <utility>

namespace drgdm::calc {

// In a literal, a \x escape swallows every hex digit after it, so a new text with a digit or a
// letter from a to f right behind one must be split into two literals.
std::string messageText(int id)
{
    switch (id) {
    case 3:
        return "Feil punktindeks.";
    case 7:
        return "Objektet har ingen punkter.";
    case 11:
        return "Punktindeks er for stor.";
    case 14:
        return "Interpolering av h\xF8yde er ikke mulig.";
    case 48:
        return "Denne typen objekt st\xF8ttes ikke : %s";
    case 49:
        return "Feil antall punkter (%ld).";
    case 50:
        return "Feil ved beregning av punkt.";
    case 78:
        return "Objektet skj\xE6rer seg sj\xF8l";
    default:
        return {};
    }
}

namespace {

// Replaces each printf directive ("%s", "%ld", "%d" ...) by the next argument; "%%"
// stays a single "%". Directives without an argument are dropped.
std::string fill(const std::string& format, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // For "(%ld)." and the argument "1", j skips the l and stops at d, "1" is written, and the
        // loop goes on at the bracket: "(1).". Surplus arguments are ignored.
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0123456789.lhz").find(format[j]) !=
                                        std::string_view::npos)
            ++j;
        if (next != args.end())
            out += *next++;
        i = j; // the conversion letter
    }
    return out;
}

} // namespace

bool addMessage(ZdiConflictSet* conflicts, int id, int level, int code, std::int64_t featureId,
                ZdiAttribute* attribute, std::initializer_list<std::string> args)
{
    if (conflicts == nullptr)
        return false;
    const std::string text = messageText(id);
    // Checked before a conflict exists, so an unknown id leaves the attribute untouched.
    if (text.empty())
        return false;
    return addPlain(conflicts, fill(text, args), level, code, featureId, attribute);
}

bool addPlain(ZdiConflictSet* conflicts, std::string text, int level, int code,
              std::int64_t featureId, ZdiAttribute* attribute)
{
    if (conflicts == nullptr)
        return false;
    conflicts->addConflict(new ZdiConflict(std::move(text), level, code, featureId, attribute));
    return true;
}

} // namespace drgdm::calc
