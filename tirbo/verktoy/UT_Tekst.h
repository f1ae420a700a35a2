#pragma once
// Text utilities of the file base. A text is a zero-terminated wide array; a
// string is a std::u16string. Sizes count characters including the
// terminator; positions are zero-based. Bounded copies never overrun their
// target and never read past a terminator.
//
// Case-insensitive functions use the file base's own capitalisation rule
// (UT_StorBokstav): a-z and the Norwegian and Sami small letters á ä å æ è ï
// ñ ö ø č đ ń ŋ š ŧ ž; every other character stays as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// White space: tab, line feed, vertical tab, form feed, carriage return,
// blank and the Unicode spaces other than the no-break ones.
bool UT_ErBlank(char16_t tegn);
// 1 for the bytes 9-13 and 32.
int UT_ErBlank8bit(unsigned char tegn);

// Copies the source; one that does not fit is cut to size - 1 characters and
// the result is non-zero.
int UT_KopierTekst(char16_t* mal, const char16_t* kilde, size_t malStorrelse);
// Appends the source; false when only a part of it fitted.
bool UT_TilfoyTekst(char16_t* mal, const char16_t* kilde, size_t malStorrelse);

char16_t* UT_FjernBlankeHoyre(char16_t* tekst);
char* UT_FjernBlankeHoyre8bit(char* tekst);
// Drops leading and trailing white space and turns inner runs into one blank.
char16_t* UT_KomprimerBlanke(char16_t* tekst);
// A tab separates the words of a ZOZO line as a blank does ("..ENHET<tab>0.01"
// is the name ..ENHET and its value): every tab outside double or single
// quotes of the line becomes a blank, so that a reader that splits a name
// from its value, or one word from the next, at a blank splits it there
// too. A quoted value keeps its tabs, and so does a comment (from a "!"
// that begins a word outside quotes to the end of the line).
void UT_TabSomBlank(char16_t* linje, size_t lengde);
void UT_TabSomBlank(std::string& linje);

// Inline: the case-insensitive look-ups fold one character after another.
inline char16_t UT_StorBokstav(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if (c < 225)
        return c;
    switch (c) {
    case 225: return 193; // á
    case 228: return 196; // ä
    case 229: return 197; // å
    case 230: return 198; // æ
    case 232: return 200; // è
    case 239: return 207; // ï
    case 241: return 209; // ñ
    case 246: return 214; // ö
    case 248: return 216; // ø
    case 269: return 268; // č
    case 273: return 272; // đ
    case 324: return 323; // ń
    case 331: return 330; // ŋ
    case 353: return 352; // š
    case 359: return 358; // ŧ
    case 382: return 381; // ž
    default: return c;
    }
}
char16_t* UT_StoreBokstaver(char16_t* tekst);
std::u16string UT_StoreBokstaverStreng(std::u16string_view tekst);
// Lower case by a fixed table of the Latin letters (never by the locale).
std::u16string UT_SmaaBokstaverStreng(std::u16string_view tekst);

// -1, 0, 1 comparing the capitalised texts unit by unit as unsigned numbers.
int UT_SammenlignI(std::u16string_view a, std::u16string_view b);
// True when the text begins with the name (capitalised) followed by the end
// of the text or a blank.
bool UT_SammenlignNavn(std::u16string_view tekst, std::u16string_view navn);
// First position of sought in text, -1 when absent or when the text is empty;
// an empty sought text is found at 0.
int32_t UT_FinnDelstreng(const char16_t* tekst, const char16_t* sokt);
// The same under the capitalisation rule.
int64_t UT_FinnI(std::u16string_view tekst, std::u16string_view sokt);

// Copies the characters from start to end (both included) into the target.
// Start -1: the first character that is not white space; end -1: the last
// one; an end beyond the text means its end.
void UT_DelStreng(const char16_t* tekst, int32_t start, int32_t slutt, char16_t* mal,
                  size_t malStorrelse);

std::u16string& UT_Trim(std::u16string& s, std::u16string_view sett);
std::u16string& UT_TrimVenstre(std::u16string& s, std::u16string_view sett);
std::u16string& UT_TrimHoyre(std::u16string& s, std::u16string_view sett);
// Appends the pieces between separators, empty ones included.
void UT_SplittStreng(std::vector<std::u16string>& liste, std::u16string_view s,
                     std::u16string_view skille);

// Puts the text in quotes (q is '"' or '\'') or removes them (q is 'F'), in a
// buffer of the given size. 0, or -1 (text unchanged) when it does not fit.
int UT_SettAnforsel(char16_t* tekst, char16_t q, size_t bufStorrelse);

// Reentrant tokenizer (the C run time's rules).
char16_t* UT_StrTok(char16_t* tekst, const char16_t* skille, char16_t** kontekst);
// The system's text for an error number, in the language of the process's
// messages locale (LC_MESSAGES, as the program took it from the user), as
// UTF-8 whatever its character set. 0, or ERANGE when the text was cut.
int UT_StrError(char16_t* mal, size_t malStorrelse, int feilnr);
std::u16string UT_StrError(int feilnr);

// Reads the next word from start: skips white space and one comma or
// semicolon; a word in double or single quotes runs to the closing quote.
// Stores at most maks - 1 characters. The end code is 0 at the end of the
// text, 34 or 39 for a quoted word, 44 or 59 when a comma or semicolon ended
// it, else 32.
int16_t UT_HentOrd(const char16_t* tekst, int16_t start, int16_t* neste, int16_t maks,
                   char16_t* mal);
int16_t UT_HentOrdStreng(std::u16string_view tekst, int64_t start, int64_t* neste,
                         std::u16string& mal);
// Reads the next field ended by a character of the set; end code 0 at the end
// of the text, 32 when the end or white space ended it, else the separator.
int16_t UT_HentFeltMedSkille(const char16_t* tekst, int16_t start, int16_t* neste,
                             const char16_t* skilleSett, int16_t maks, char16_t* mal);
// UT_HentFeltMedSkille with the separators blank, comma, tab and line ends.
int16_t UT_HentFelt(const char16_t* tekst, int16_t start, int16_t* neste, int16_t maks,
                    char16_t* mal);

// Justifies a text in a field of bredde - 1 characters (the buffer holds
// bredde). Modes: '/' right, unchanged inside; '<' left, white space and fill
// removed inside; '>' the same to the right; '`' left, unchanged inside.
void UT_Juster(char16_t modus, char16_t fyll, int16_t bredde, char16_t* tekst);
// Puts a text into a field of bredde - 1 characters, right-justified; a text
// too long keeps its last characters and the result is 0.
int UT_TilFelt(const char16_t* tekst, int16_t bredde, char16_t* mal);

// Length of a zero-terminated wide text.
size_t UT_Lengde(const char16_t* tekst);
