#pragma once
// The editor's application object: fixes the order in which the program
// starts and ends, and owns what lives for the whole run (the document, the
// main frame with the child frame and the map view).
#include <memory>
#include <string>
#include <vector>

#include "KovlaOppstart.h"

class CKovlaDoc;
class CKovlaView;
class CMainFrame;

class CKovlaApp {
public:
    CKovlaApp();
    ~CKovlaApp();
    CKovlaApp(const CKovlaApp&) = delete;
    CKovlaApp& operator=(const CKovlaApp&) = delete;

    // The start-up with the arguments after the program's name; false ends
    // the program (ExitInstance still runs). Needs the QApplication.
    bool InitInstance(const std::vector<std::u16string>& argumenter);
    // The exit; the process's exit code.
    int ExitInstance();

    // The exit job's close step: asks (with spor) and closes all files.
    bool BekreftAvslutning(bool spor);

    CKovlaDoc* Dokument() const { return doc_.get(); }
    CMainFrame* Hovedvindu() const { return frame_.get(); }
    CKovlaView* View() const;
    const cStartValg& Startvalg() const { return valg_; }

private:
    std::unique_ptr<CKovlaDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    cStartValg valg_;
    bool jobberStartet_ = false;
};

// The running application (one per process).
CKovlaApp& KovlaApp();
