#pragma once
// The base of the update and restore runs: the program folder, where the
// progress lines go, and where a package's installed files lie.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct PakkeInfo;
namespace oppdatering {
class Bytte;
}

// An error that stops a run from being built; what() is UTF-8.
class OppdateringsFeil : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a run reports: the dialog's list of progress lines and the end of
// the run. A dialog forwards these to its thread; tests keep them.
class Fremdrift {
public:
    virtual ~Fremdrift();
    // Adds a line at the end and shows it; returns after it was added.
    virtual void LeggTilLinje(std::u16string_view linje) = 0;
    virtual int AntallLinjer() = 0;
    // Removes the line with this index (may return before it is done).
    virtual void FjernLinje(int indeks) = 0;
    // The run has ended (1 updated, 0 restored, -1 failed).
    virtual void Ferdig(int resultat) = 0;
};

class cOppdateringBase {
public:
    // Throws OppdateringsFeil("Kovla-katalogen ugyldig") when the folder is
    // no program folder.
    cOppdateringBase(std::filesystem::path programKatalog, Fremdrift* vindu);
    virtual ~cOppdateringBase();

    void Melding(std::u16string_view tekst);
    Fremdrift* VinduHandle() const { return vindu_; }
    const std::filesystem::path& ProgramKatalog() const { return programKatalog_; }
    std::filesystem::path Arkivprogram() const;
    // The folder a package is installed in.
    std::filesystem::path PakkeKatalog(const PakkeInfo& pakke) const;

    // Whether the package's name and folder are safe to work on: below the
    // program folder, outside the updater's folder, and reached through
    // folders only, never through a link; grunn says why not.
    bool SjekkPakkeKatalog(const PakkeInfo& pakke, std::string& grunn) const;

    // Plans in the switch that the package's installed files go (innhold
    // empty) or are replaced by innhold: the main package's top level is
    // merged, another package's folder replaced whole; feil says why not.
    bool PlanleggPakke(oppdatering::Bytte& bytte, const PakkeInfo& pakke, const std::filesystem::path& innhold,
                       std::string& feil) const;

protected:
    std::filesystem::path programKatalog_;
    Fremdrift* vindu_;
    std::u16string statusfilNavn_ = u"Oppdatering.tmp";
};
