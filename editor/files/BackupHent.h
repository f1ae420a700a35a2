#pragma once
// Bringing data files back from backup copies. The dialog only gives the
// chosen rows; this builds a plan from them, checks every entry before any
// file is touched, and then restores entry by entry: the current file is
// first kept as a copy of this run (with its own log), the backup is written
// beside the data file and renamed over it, and the file is opened again
// with new indexes.
#include <functional>
#include <string>
#include <vector>

class CLagAdmin;
class cBackup;
struct cBackupOppsett;

// One chosen row: the data file and the copy to bring back.
struct cBackupValg {
    std::u16string datafil;
    std::u16string kopi;
};

struct cGjenopprettPlan {
    // By data file, ascending; of several copies of one file the one that
    // sorts last (the later run).
    std::vector<cBackupValg> poster;
    // The data files chosen more than once.
    std::vector<std::u16string> flereValgt;
};

cGjenopprettPlan LagGjenopprettPlan(const std::vector<cBackupValg>& valg);

// How the checks talk to the user (tests answer themselves).
struct cGjenopprettSpor {
    // A file that lies in a base other than the foreground: shown, then all stops.
    std::function<void(const std::u16string& tekst)> feil;
    // A file not open in any base: true to go on.
    std::function<bool(const std::u16string& tekst)> ikkeIBase;
};

// Every entry checked before anything is copied; false stops all.
bool SjekkGjenopprettPlan(const cGjenopprettPlan& plan, CLagAdmin& admin, const cGjenopprettSpor& spor);

struct cGjenopprettResultat {
    std::vector<std::u16string> hentet;
    std::vector<std::u16string> ikkeHentet;
    // The log of the copies of the replaced files (empty: none was made).
    std::u16string loggfil;
};

// Restores the checked plan. The engine gives this run's time and log name;
// the settings give the backup folder of the kept copies.
cGjenopprettResultat GjenopprettFraBackup(const cGjenopprettPlan& plan, CLagAdmin& admin, cBackup& motor,
                                          const cBackupOppsett& oppsett);

// The message texts of the checks and of the outcome.
std::u16string GjenopprettFlereValgtTekst(const std::vector<std::u16string>& filer);
std::u16string GjenopprettIkkeHentetTekst(const std::vector<std::u16string>& filer);
