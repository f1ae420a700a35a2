#pragma once
// What the draw-rule tests share: a GUI application on the offscreen
// platform, a recorder of message boxes that answers as told, and command
// files written to a private folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Notify.h"

// Records every box; questions get the answer set (Ok by default).
class BoksOpptak {
public:
    BoksOpptak();
    ~BoksOpptak();
    BoksOpptak(const BoksOpptak&) = delete;
    BoksOpptak& operator=(const BoksOpptak&) = delete;

    struct Boks {
        plat::NotifyKind type;
        std::u16string tittel;
        std::u16string tekst;
    };
    std::vector<Boks> bokser;
    std::vector<plat::NotifyAnswer> svar; // answers to questions, in turn; then Ok
    size_t AntallSporsmaal() const;
    // Whether some box's text holds the text.
    bool Har(std::u16string_view tekst) const;

private:
    plat::NotifyHook m_Forrige;
};

// A private folder of the test process.
const std::filesystem::path& TestMappe();
// Writes the text (UTF-8) to the file in the test folder and gives its path.
std::filesystem::path SkrivFil(const std::string& navn, const std::string& innhold);

// An open file that closes itself.
struct ApenFil {
    explicit ApenFil(const std::filesystem::path& sti);
    ~ApenFil();
    ApenFil(const ApenFil&) = delete;
    ApenFil& operator=(const ApenFil&) = delete;
    std::FILE* f = nullptr;
};

std::u16string U16(const std::filesystem::path& p);
