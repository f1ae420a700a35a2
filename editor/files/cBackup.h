#pragma once
// The backup engine: one object per run. A run writes one log per run in the
// program's backup-log folder and copies each chosen open data file that
// changed since its newest copy (the file base's LC_Backup); the restore
// dialog reads the logs back. Also the helpers that delete copies and logs
// only where they must be, and the timed backup.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct cBackupOppsett;
class CTirbo;

// One log as read or written: the values of its keyword lines and its files.
struct cBackupLogg {
    std::u16string dato, tid, lagres, kommentar, katalog;
    std::vector<std::u16string> filer;
};

class cBackup {
public:
    // The log folder is the program's log folder followed by "/Backup" unless
    // one is given (tests). The folder is created; a failure is logged.
    explicit cBackup(cBackupOppsett* oppsett, std::u16string loggkatalog = {});

    // One run over the settings' files; false when the time or the log could
    // not be had or written, or a copy failed.
    bool TaBackup();
    // The settings' files become every data file open in the foreground base.
    bool TaBackupAvBasen();

    bool SettTidspunkt();
    // Sets the time and reserves a log name of its own (a second run in the
    // same second gets "-1", "-2" ... after the process id).
    bool LagLoggnavn();

    static bool SkrivLogg(const std::u16string& sti, const cBackupLogg& logg);
    static bool LesLogg(const std::u16string& sti, cBackupLogg& logg);
    bool FinnLogger(std::vector<std::u16string>& logger) const;
    void FjernFilFraLogg(const std::u16string& logg, const std::u16string& datafil) const;
    static std::u16string BackupFilnavn(std::u16string_view katalog, std::u16string_view dato,
                                        std::u16string_view tid, std::u16string_view datafil);
    static bool SlettBackupFil(const std::u16string& sti);
    void SlettLogg(const std::u16string& sti) const;

    const std::u16string& Dato() const { return dato_; }
    const std::u16string& Tid() const { return tid_; }
    const std::u16string& Loggfil() const { return loggfil_; }
    const std::u16string& Loggkatalog() const { return loggkatalog_; }

    // The clock of the runs (tests set their own; empty: the system's).
    static void SettKlokke(std::function<std::chrono::system_clock::time_point()> klokke);

private:
    cBackupOppsett* oppsett_;
    std::u16string dato_, tid_, prosessId_, loggfil_, loggkatalog_;
};

// The texts the status bar shows after a run.
inline constexpr char16_t kBackupUtfort[] = u"Backup utført...";
inline constexpr char16_t kBackupMislyktes[] = u"Backup mislyktes, se loggfil...";
inline constexpr char16_t kBackupTar[] = u"Tar backup av filer...";

// The run of a backup job on the long-job thread: status texts around
// TaBackupAvBasen or TaBackup by the settings.
bool KjorBackup(cBackup& backup, const cBackupOppsett& oppsett);
