#pragma once
// The editor's application object: fixes the order in which the program
// starts and ends, and owns what lives for the whole run (the registry
// object, the temporary folder, the display settings, the three settings
// records, the object-definition catalogue, the document, the main frame
// with the child frame and the map view).
#include <memory>
#include <string>
#include <vector>

#include "KovlaOppstart.h"

class CKovlaDoc;
class CKovlaView;
class CMainFrame;
class CZozoObjDef;
class TempFiler;
struct cApenFil;
class cOppsett;
class cParamDoc;
class cParamView;
class cRegister;
class cVis;

class CKovlaApp {
public:
    CKovlaApp();
    ~CKovlaApp();
    CKovlaApp(const CKovlaApp&) = delete;
    CKovlaApp& operator=(const CKovlaApp&) = delete;

    // The start-up with the arguments after the program's name; false ends
    // the program (ExitInstance still runs). Needs the QApplication.
    bool InitInstance(const std::vector<std::u16string>& argumenter);
    // The exit; the process's exit code: 0, or 1 when the settings could
    // not be written (the rest of the exit runs all the same).
    int ExitInstance();

    // The exit job's close step: asks (with spor) and closes all files.
    bool BekreftAvslutning(bool spor);
    // The files of the command line: data files opened, macro and project
    // files run, or the one folder made the work folder.
    void FilKommandolinje(const cStartValg& valg);

    CKovlaDoc* Dokument() const { return doc_.get(); }
    CMainFrame* Hovedvindu() const { return frame_.get(); }
    CKovlaView* View() const;
    const cStartValg& Startvalg() const { return valg_; }
    cRegister* Register() const { return register_.get(); }
    TempFiler* Tempfiler() const { return temp_.get(); }
    const std::u16string& Maskinnavn() const { return maskinnavn_; }
    const std::u16string& Startstempel() const { return startstempel_; }
    // The object-definition file in use and the switch to another: a new
    // catalogue, read from the file when it is named (message 86 when it
    // cannot be; the empty catalogue is used then). The switch is the UI
    // thread's and takes no base lock: the path and the catalogue it returns
    // are the program's at once, and the bases get the catalogue from
    // GiBaseneObjDef. Old catalogues stay alive: a job may still read one.
    const std::u16string& ObjdefSti() const { return objdefSti_; }
    CZozoObjDef* ByttObjDef(const std::u16string& sti);
    // The catalogue to every base and to those made from now on. It waits
    // for the base lock: a job's work once the program runs.
    void GiBaseneObjDef(CZozoObjDef* objDef);

private:
    std::unique_ptr<cRegister> register_;
    std::unique_ptr<CKovlaDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<TempFiler> temp_;
    std::unique_ptr<cVis> vis_;
    std::unique_ptr<cOppsett> oppsett_;
    std::unique_ptr<cParamDoc> paramDoc_;
    std::unique_ptr<cParamView> paramView_;
    std::unique_ptr<CZozoObjDef> objDef_;
    // Catalogues replaced while the program runs: a job may still read one.
    std::vector<std::unique_ptr<CZozoObjDef>> gamleObjDef_;
    std::u16string objdefSti_;
    cStartValg valg_;
    std::u16string maskinnavn_;
    std::u16string startstempel_;
    // Cleared when the program settings could not be read: they are then
    // not written back.
    bool innstillingerLest_ = true;
    bool jobberStartet_ = false;
    bool avsluttet_ = false;
    int kode_ = 0;
    // The exit deletes the index folders this run made.
    bool slettIndeksKataloger_ = false;
};

// The running application (one per process).
CKovlaApp& KovlaApp();

// For tasks posted to the UI thread, which may run after the application
// has ended or where there is none: nullptr then.
CKovlaApp* KovlaAppHvisFinnes();
CKovlaView* KovlaViewHvisFinnes();

// After the exit with "Rens ZOZO-filer": the foreground's closed ZOZO files
// are cleaned, each reported in the log.
void RensLukkedeFiler(const std::vector<cApenFil>& filer);

// The first of the map view's two numbers (which the view itself does not
// read).
void NullstillKartvinduFlagg(int32_t verdi);

// The program's way out after a level-4 message's box: the log flushed and
// closed (merged at the next start), then the process ended at once with
// the code.
[[noreturn]] void AvsluttEtterAlvorligFeil(int kode);
