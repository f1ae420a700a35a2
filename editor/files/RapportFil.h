#pragma once
// Report files of the checks: one per data file, beside it, with the data
// file's name and the check's extension, UTF-8 with a byte-order mark.
#include <string>
#include <string_view>

class CTirbo;
struct LC_FILADM;

// An open report file for appending; closed when it goes.
class CRapportFil {
public:
    CRapportFil() = default;
    ~CRapportFil();
    CRapportFil(CRapportFil&& a) noexcept;
    CRapportFil& operator=(CRapportFil&& a) noexcept;
    CRapportFil(const CRapportFil&) = delete;
    CRapportFil& operator=(const CRapportFil&) = delete;

    bool Aapen() const { return m_fd >= 0; }
    // The data file it was opened for.
    const std::u16string& Datafil() const { return m_datafil; }
    void Skriv(std::u16string_view tekst);
    void Lukk();

private:
    friend CRapportFil AapneRapfil(std::u16string_view datafil, std::u16string_view ekstensjon);
    int m_fd = -1;
    std::u16string m_datafil;
    std::u16string m_rapport;
};

// The report file's path: the data file's with the extension replaced.
std::u16string RapportFilnavn(std::u16string_view datafil, std::u16string_view ekstensjon);
// Opens the existing report file of the data file for appending (writing
// the byte-order mark when it is empty); a file that is missing or cannot
// be opened is reported with message 53 and gives a closed object, as does
// a report name that is the data file itself.
CRapportFil AapneRapfil(std::u16string_view datafil, std::u16string_view ekstensjon);
// Creates the report file of one data file; with nullstill an existing one
// is emptied. False, reported with message 53, when it cannot be made or
// when its name is the data file's (which would be emptied).
bool LagRapportFil(std::u16string_view datafil, std::u16string_view ekstensjon, bool nullstill);
// Creates the report file of every data file of the base; with nullstill
// an existing one is emptied. Failures are reported and the next file is
// taken.
void LagRapportFiler(CTirbo& base, std::u16string_view ekstensjon, bool nullstill);

// Appends lines to the report file of each line's data file, opening the
// next file only when the data file changes (a file that cannot be opened
// is reported once and its lines are left out).
class CRapportSkriver {
public:
    CRapportSkriver(CTirbo& base, std::u16string_view ekstensjon) : m_base(base), m_ekstensjon(ekstensjon) {}
    // False when the data file's report is not open.
    bool Skriv(LC_FILADM* datafil, std::u16string_view linje);
    void Lukk() { m_rapport.Lukk(); }

private:
    CTirbo& m_base;
    std::u16string m_ekstensjon;
    LC_FILADM* m_fil = nullptr;
    CRapportFil m_rapport;
};
