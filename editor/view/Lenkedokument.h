#pragma once
// The documents linked from a group's information ("..LINK" by default):
// the values of the current group, and the check before one is opened. Data
// files come from others, so a value opens only when it is an http or https
// address or an existing regular file that is neither executable nor a
// desktop entry; a relative path is taken from the data file's folder. The
// target is shown for confirmation before it opens.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ViLenkemaal {
    bool ok = false;
    bool nett = false;     // an address (else a file)
    std::u16string maal;   // the address or the file's full path
    std::u16string grunn;  // why it is refused
};
ViLenkemaal ViTolkLenke(std::u16string_view verdi, const std::filesystem::path& datamappe);

// The values of the property in the current group's information, in the
// group's order (empty without a current group), and the folder of its
// data file.
std::vector<std::u16string> ViHentLenkeverdier(std::u16string_view egenskap, std::filesystem::path* datamappe);

// Checks the value, asks the user with the target shown, and opens it.
// A refusal or a failure shows an error box and gives false; the user's no
// gives true (nothing failed).
bool ViAapneLenkedokument(std::u16string_view verdi, const std::filesystem::path& datamappe);
// The question before opening (default: a yes/no box). Tests answer it.
void ViSettLenkeBekreftelse(std::function<bool(std::u16string_view maal)> spor);
