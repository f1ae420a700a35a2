#pragma once
// What an opening of a ZOZO file watches while it reads the file. Another
// program may change the file meanwhile (a cp over it, which empties it and
// writes it anew): the reading would then take part of one text and part of
// another, or stop where the text it began no longer goes on. And a damaged
// text stops the reader with a fatal message. Both refuse that file with the
// reason, never the program: the fatal messages of the file base while the
// opening lasts are held here, not told, and the opening looks at its file
// once it has read it (and at a stop) against the file as it took it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UT_Fil.h"

class CTirbo;
class CTirboMsgHandler;
class UT_Filvakt;
struct LC_FILADM;

class LC_Aapningsvakt {
public:
    // Installed on the base while it lives (an opening inside another, a
    // GML document's work file, has its own).
    explicit LC_Aapningsvakt(CTirbo& t);
    ~LC_Aapningsvakt();
    LC_Aapningsvakt(const LC_Aapningsvakt&) = delete;
    LC_Aapningsvakt& operator=(const LC_Aapningsvakt&) = delete;

    // The file as the opening took it: fd is open on it, pFil its record.
    // From here on a change by another program is seen.
    void Start(int fd, LC_FILADM* pFil);
    bool Startet() const { return m_pFil != nullptr; }
    // The record (which the opening may have let go since) and the file's name.
    LC_FILADM* Fil() const { return m_pFil; }
    const std::u16string& Sti() const { return m_Sti; }
    // Whether another program changed the file since Start: its bytes
    // written or cut (or, where the system gives no watch, any change of
    // its state), or its name given to another file.
    bool Endret();

    // A fatal message of the file base (a stop of its reader, a failed
    // write of its index): held, not told, once the opening has its file,
    // and true; otherwise false, and it is told. One the base's own code
    // gets over (an index not taken, built anew) is told once the opening
    // is done.
    bool Hold(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);
    // From here the opening reads the text: its first stop is the reason.
    void Lesing() { m_LesingFra = m_Holdt.size(); }
    bool Holdt() const { return !m_Holdt.empty(); }
    // The opening was stopped (a stop reached it): the file is refused.
    void MerkStopp() { m_bStoppet = true; }
    bool Stoppet() const { return m_bStoppet; }
    // The stops that refused the file, in words (each one's text, what it
    // names and where): those of the reading, else all held.
    std::u16string Grunn() const;
    // The stops held told as they would have been.
    void Fortell();

private:
    CTirbo& m_t;
    LC_Aapningsvakt* m_pForrige;
    LC_FILADM* m_pFil = nullptr;
    int m_Fd = -1;
    std::u16string m_Sti;
    UT_FILSTAT m_Start;
    std::unique_ptr<UT_Filvakt> m_Vakt;
    // The messages go where they went when the opening began: one its own
    // code takes (holding them itself) is not held here.
    const CTirboMsgHandler* m_pHandler = nullptr;
    struct Stopp {
        int16_t nr;
        std::u16string etikett, tekst;
    };
    std::vector<Stopp> m_Holdt;
    size_t m_LesingFra = 0;
    bool m_bStoppet = false;
};
