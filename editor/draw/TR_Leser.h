#pragma once
// The line reader and the element-line interpreter shared by the rule reader
// and the legend reader.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "TegneTolk.h"

#include "Tegneregel.h"

class cTegneregler;

class TR_Leser {
public:
    // Legend elements read fewer keywords and report under other tags.
    enum class Modus { Regel, Tegnforklaring };

    TR_Leser(cTegneregler& regler, std::FILE* fil, std::u16string_view kommandofil);

    // The next significant line into Linje: 0, 1 at end of file, else the
    // line reader's error code.
    int Neste();
    // Leading dots of the line's first word and the keyword after them
    // (capitals); Ord is placed after the keyword.
    int Prikker() const { return m_iPrikker; }
    const std::u16string& Nokkel() const { return m_Nokkel; }

    // Reads the whole file (the rule reader).
    int16_t LesAlt();

    // Interprets one element line of the element; false for a keyword the
    // element does not take.
    bool TolkElementlinje(Tegneregel& e, Modus modus);
    // Counts an error of the read and shows its message.
    void Feil(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);
    // The message 12 of an unknown line of the element or rule.
    void UkjentLinje(std::u16string_view regelnavn, std::u16string_view etikett);
    int32_t Lengde(double mm) const;
    int16_t KortLengde(double mm) const;

    std::u16string Linje;
    int32_t Linjenr = 0;
    TR_Ordleser Ord{u""};
    double Enhet = 1.0;

    // Whether the reading was stopped (by the user or the job).
    bool Stoppet() const;
    // The question after every fifth error; Cancel stops the running job.
    void Sporsmaal();

private:
    void Analyser();
    int LesRegel();
    int LesElement(int16_t type, const std::u16string& regelnavn);
    int HoppOverElementlinjer();
    int LesMaske();
    void InkluderPalett();
    void InkluderBds();
    void InkluderFont();
    void InkluderBmp();
    bool LesFarge(uint32_t& farge, int32_t& cmyk, int16_t* palettNr, std::u16string* palettNavn);
    bool LesSymbol(int16_t& type, int16_t& sett, int16_t& nr, std::u16string_view etikett);

    cTegneregler& m_Regler;
    std::FILE* m_pFil;
    std::u16string m_Kommandofil;
    std::vector<int64_t> m_Linjestart;
    int m_iPrikker = 0;
    std::u16string m_Nokkel;
    bool m_bStoppet = false;

    // Running values of the rule being read.
    uint32_t m_ulFarge = 0;
    int32_t m_lCmyk = 0;
    TR_Cmyk m_Cmyk;
    // The figures of the last colour line read in CMYK.
    TR_Cmyk m_SistCmyk;
    std::u16string m_Maske;
    int32_t m_lMin = -1;
    int32_t m_lMaks = -1;
};
