// Date and time texts as comparable numbers.
#include "DRGdmCalculate.h"

#include "DRGdmText.h"

#include <climits>
#include <string_view>

namespace {

// Compares characters directly, so the locale has no influence and negative char values do no
// harm.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an optionally signed decimal integer after blanks, as the standard formatted
// extraction does: at the end of the text nothing is read and the value stays; a field
// that is no number stores 0 and stops the reading; an overflow stores the nearest limit
// and stops it.
class Fields {
public:
    explicit Fields(std::string_view text) : text_(text) {}

    // Once a read has failed, all later reads return at once and their variables keep the defaults
    // set by the caller.
    void read(int& value)
    {
        if (failed_)
            return;
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size()) {
            failed_ = true;
            return;
        }
        bool negative = false;
        std::size_t p = pos_;
        if (text_[p] == '+' || text_[p] == '-')
            negative = text_[p++] == '-';
        if (p >= text_.size() || !isDigit(text_[p])) {
            value = 0;
            failed_ = true;
            return;
        }
        long long v = 0;
        bool overflow = false;
        for (; p < text_.size() && isDigit(text_[p]); ++p) {
            v = v * 10 + (text_[p] - '0');
            // Capping here keeps v from overflowing however many digits follow. The cap is one
            // above INT_MAX because that magnitude is still valid with a minus sign.
            if (v > static_cast<long long>(INT_MAX) + 1)
                overflow = true, v = static_cast<long long>(INT_MAX) + 1;
        }
        pos_ = p;
        if (negative)
            v = -v;
        if (overflow || v > INT_MAX || v < INT_MIN) {
            value = v < 0 ? INT_MIN : INT_MAX;
            failed_ = true;
            return;
        }
        value = static_cast<int>(v);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

} // namespace

// Turns a text into a number of the form YYYYMMDDhhmmss, or -1 if it is no date. Text with
// separators is read as day, month, year and time; text without them is taken as digits already in
// that order.
std::int64_t DRGdmCalculate::getDateTimeValue(std::string text)
{
    static constexpr std::string_view separators = " .,/-:;\\";
    if (text.find_first_of(separators) != std::string::npos) {
        // The minus sign is among the separators, so it is blanked and never reaches Fields as a
        // sign.
        for (char& c : text)
            if (c != ' ' && separators.find(c) != std::string_view::npos)
                c = ' ';
        // A missing day or month keeps 99 and fails the range check, while missing time parts stay
        // in the result: "5.3.2021" gives 20210305999999.
        int day = 99;
        int month = 99;
        int year = 0;
        int hour = 99;
        int minute = 99;
        int second = 99;
        Fields fields(text);
        for (int* field : {&day, &month, &year, &hour, &minute, &second})
            fields.read(*field);
        // Short years split at 20: 19 becomes 2019 and 20 becomes 1920. A year moved by the first
        // step is too large for the second.
        if (year >= 0 && year <= 19)
            year += 2000;
        if (year >= 10 && year <= 99)
            year += 1900;
        if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1000 || year > 2099)
            return -1;
        const std::int64_t date = std::int64_t{year} * 10000 + month * 100 + day;
        // The first of January 1000 counts as no date, although it passes the range check.
        if (date == 10000101)
            return -1;
        return date * 1000000 + std::int64_t{hour} * 10000 + std::int64_t{minute} * 100 + second;
    }
    if (text.size() < 4)
        return -1;
    // Filling with nines makes an incomplete text compare no lower than any full one with the same
    // beginning: "2021" becomes 20219999999999.
    if (text.size() < 14)
        text.append(14 - text.size(), '9');
    else
        text.resize(14);
    return DRGdmText::leadingInt64(text);
}
