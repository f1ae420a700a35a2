#pragma once
// What the start-up reads of the command line, and the layout rule of the
// main window's status bar.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Show modes of the main window.
enum : int32_t { VIS_NORMAL = 1, VIS_MAKSIMERT = 3, VIS_MINIMERT = 7 };

struct cStartValg {
    int32_t visModus = VIS_MAKSIMERT;
    // "/M" or "/W" was given (else the window opens as it was left).
    bool visModusValgt = false;
    // "/N": the settings are not read from the registry.
    bool utenRegister = false;
    // Every argument that is not a switch, in double quotes, one blank
    // between them (the log's form).
    std::u16string filer;
    // The same arguments as they came, one each.
    std::vector<std::u16string> filListe;
};

// What the files of the command line ask for.
enum class Kommandolinjevalg {
    Ingen,
    Datafiler,      // opened into the foreground by the job "Kommandolinje"
    Makroer,        // macro and project files, run one after another
    Arbeidskatalog, // one name without extension: the work folder
    Ugyldig,        // macro or project files mixed with others: nothing runs
};
Kommandolinjevalg TolkKommandolinje(const std::vector<std::u16string>& filer);
// What the user is told of a command line that mixes macro or project files
// with others: why nothing ran, and which names were which.
std::u16string BlandetKommandolinjeTekst(const std::vector<std::u16string>& filer);

// The arguments after the program's name. "/M", "/W" and "/N" in any case; a
// later show switch wins. Every other argument is a file (absolute paths
// begin with '/').
cStartValg TolkStartargumenter(const std::vector<std::u16string>& argumenter);

// The names of a joined command-line text: quoted names (blanks inside
// kept) or blank-separated words.
std::vector<std::u16string> DelKommandolinje(std::u16string_view tekst);

// The widths of the five status panes from the average character width and
// the bar's width + 1.
std::array<int32_t, 5> BeregnStatusbredder(int32_t tegnbredde, int32_t bredde);
