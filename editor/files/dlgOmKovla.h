#pragma once
// Small dialogs of the help menu and of the exit: the About box with the
// versions of the libraries, the statistics of the loaded data, the exit
// question with how the files are closed, and a yes/no confirmation in the
// corner of the main window.
#include <cstdint>
#include <string>
#include <vector>

#include "cKovlaDialog.h"
#include "dlgKovlaEditor.h"

class QCheckBox;
class QLabel;
class QListWidget;
class CTirbo;
class cOppsett;

class dlgAboutKovla : public cKovlaDialog {
public:
    // versjon: the program's version text; oppdatering: the version of the
    // package waiting in the update folder (empty: none); bibliotek: the
    // lines of the library list, in order.
    dlgAboutKovla(std::u16string versjon, std::u16string oppdatering, std::vector<std::u16string> bibliotek,
                  QWidget* forelder);
    QListWidget* Bibliotek() const { return liste_; }

private:
    QListWidget* liste_;
};

// The numbers of one layer (until layers exist: one per base).
struct cLagStatistikk {
    std::u16string navn;
    std::u16string kommandofil;
    int64_t filer = 0;
    int64_t grupper = 0;
    int64_t punkt = 0;
    bool forgrunn = false;
    int64_t filerMedValgte = 0;
    int64_t valgteGrupper = 0;
    int64_t valgtePunkt = 0;
    bool gavlo = false;
    int64_t slettet = 0;
};
// Counts the files, groups and points of a base into l; for the
// foreground (l.forgrunn set) also the selected groups (user bit 1) and, in
// central-database mode, the groups marked deleted. The caller holds the
// base's lock.
void TellBasestatistikk(CTirbo& base, cLagStatistikk& l);
// The statistics text, CR LF between the lines.
std::u16string LagBasestatistikk(const std::vector<cLagStatistikk>& lag);

class dlgAboutBase : public dlgKovlaEditor {
public:
    dlgAboutBase(const std::vector<cLagStatistikk>& lag, QWidget* forelder);

protected:
    void OnInitDialog() override;
};

class dlgAvslutt : public cKovlaDialog {
public:
    // "Rens ZOZO-filer" is offered only when the files hold filler lines
    // (fyllLinjer); it starts with the stored choice.
    dlgAvslutt(const cOppsett& oppsett, bool fyllLinjer, QWidget* forelder);
    bool SlettIndeks() const;
    bool Rens() const;
    QCheckBox* SlettIndeksBoks() const { return slett_; }
    QCheckBox* RensBoks() const { return rens_; }

protected:
    void OnInitDialog() override;
    void onCommand(int id, int varsel) override;

private:
    void lukkeregel();
    QCheckBox* slett_;
    QCheckBox* rens_;
    bool lagretSlett_ = false;
    bool fyllLinjer_ = false;
};

class dlgBekreft : public cKovlaDialog {
public:
    dlgBekreft(std::u16string tekst, QWidget* forelder);
    static constexpr int kJa = 6;
    static constexpr int kNei = 7;
    // The question in the corner of the main window, from any thread (a
    // job's asks through the UI thread): true for "&Ja"; "&Nei", closing
    // the window and a refused show are no.
    static bool Spor(std::u16string tekst, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onCommand(int id, int varsel) override;
};
