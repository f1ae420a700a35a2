#pragma once
// While an opening reads its file, the base's messages of writes that
// failed (its index's tables and ring buffer, and the low-disk warning) are
// held: where the disk had no room for them the opening says so in one
// message of its own, naming the folder and the room left, in place of the
// writes' own numbers; otherwise they are given as they came.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTirbo;

class LC_SkrivefeilVakt {
public:
    // Holds nothing where the program takes the base's errors itself (a
    // handler with its error switch on) or a guard holds them already.
    explicit LC_SkrivefeilVakt(CTirbo& t);
    // Gives what it holds, unless dropped.
    ~LC_SkrivefeilVakt();
    LC_SkrivefeilVakt(const LC_SkrivefeilVakt&) = delete;
    LC_SkrivefeilVakt& operator=(const LC_SkrivefeilVakt&) = delete;

    // Takes message nr when it is one it holds; feil: the system's error
    // number when it was reported.
    bool Hold(int16_t nr, std::u16string_view etikett, std::u16string_view tekst, int feil);
    // A write failed (the low-disk warning alone is none).
    bool HarFeil() const;
    // A write failed for want of room on the disk of the folder: the system
    // said so, or the disk has less left than one write of the index takes.
    bool UtenPlass(const std::u16string& katalog) const;
    void Forkast();
    void Slipp();

private:
    struct Melding {
        int16_t nr;
        std::u16string etikett, tekst;
        int feil;
    };
    CTirbo& m_t;
    bool m_bAktiv = false;
    std::vector<Melding> m_Holdt;
};

// " (disken der <hva> ligger har N KB ledig)" of the folder's disk, empty
// where its room cannot be asked.
std::u16string LC_LedigPlassTekst(const std::u16string& katalog, std::u16string_view hva);
// Whether a message's text ends with the system's reason for a disk that
// had no room (the base's texts of failed writes end with it).
bool LC_GrunnErFullDisk(std::u16string_view tekst);
