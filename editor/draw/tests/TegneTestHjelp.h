#pragma once
// What the draw-rule tests share: a GUI application on the offscreen
// platform, a recorder of message boxes that answers as told, and command
// files written to a private folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "KovlaUi.h"
#include "Notify.h"

// Records every box and every notice; questions get the answers set (Ok when
// none is left).
class BoksOpptak : private cKovlaUi {
public:
    BoksOpptak();
    ~BoksOpptak() override;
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
    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return false; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override
    {
        return std::nullopt;
    }
    void VisNotis(VinduId, std::u16string_view tekst) override;
    void Pip(PipType) override {}
    bool AapneDokument(std::u16string_view) override { return false; }

    plat::NotifyHook m_Forrige;
    cKovlaUi* m_pForrigeUi = nullptr;
};

// Ends the tests' GUI application now: for a test whose process ends by
// exit(), which destroys Qt's own objects before the application.
void AvsluttTestQt();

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
