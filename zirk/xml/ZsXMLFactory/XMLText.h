#pragma once
// Texts and numbers of the model XML files, shared by every model's reader and writer.
#include <cstdint>
#include <string>
#include <string_view>

#include "ZsXMLFactory_export.h"

// The white space of the C locale: blank, tab, line feed, vertical tab, form feed, CR.
inline bool xmlIsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Element and attribute names compare without regard to the case of ASCII letters.
ZSXMLFACTORY_EXPORT bool xmlNamesEqual(std::string_view a, std::string_view b);

// A text value as the model XML files carry it: every byte as it is, '<', '>', '&', the
// apostrophe and line ends included, but the double quote, which would end the value,
// as "&quot;". A peer that writes its texts unchanged reads them so. A carriage return
// before a line feed is written twice, as a writer in text mode does: the readers take
// CR LF for a line feed.
ZSXMLFACTORY_EXPORT std::string xmlQuoteText(std::string_view text);

// The reverse of the quote: "&quot;" becomes the double quote; every other byte, an '&'
// that begins any other name included, stays as it is (the reading helper has made CR LF
// one line feed before). So a text that holds "&quot;" itself comes back as a double
// quote: the one text of this form that does not return.
ZSXMLFACTORY_EXPORT std::string xmlUnquoteText(std::string_view text);

// The texts of the geodata type elements, which escape more: '<', '>', '&', the
// apostrophe and the double quote as the entities "&lt;", "&gt;", "&amp;", "&apos;" and
// "&quot;", and a carriage return as "&#13;" (so that a reader that takes CR LF for a
// line end keeps it); every other byte as it is.
ZSXMLFACTORY_EXPORT std::string xmlEscapeText(std::string_view text);

// The reverse: the five entities and numeric character references of the values 1 to 255
// ("&#13;", "&#xD;") become their byte; one reference is decoded at each '&', and an '&'
// that begins none of them stays as it is.
ZSXMLFACTORY_EXPORT std::string xmlUnescapeText(std::string_view text);

// Fixed-point with six decimals ("2.500000", "-0.000000" for -1e-9); infinities and NaN as
// "inf", "-inf" and "nan".
ZSXMLFACTORY_EXPORT std::string xmlFormatDouble(double value);

// The whole text (white space around it allowed, a leading '+' too) as a number; false
// when it is no number of that kind or out of its range.
ZSXMLFACTORY_EXPORT bool xmlParseInt32(std::string_view text, std::int32_t& value);
ZSXMLFACTORY_EXPORT bool xmlParseInt64(std::string_view text, std::int64_t& value);
// Also "inf", "-inf" and "nan".
ZSXMLFACTORY_EXPORT bool xmlParseDouble(std::string_view text, double& value);
// "true" or "false" in any letter case.
ZSXMLFACTORY_EXPORT bool xmlParseBool(std::string_view text, bool& value);
// An identifier: "ID" and a decimal number (ID-1 for none).
ZSXMLFACTORY_EXPORT bool xmlParseID(std::string_view text, std::int32_t& id);
