/*
 * Copies the open data files of the foreground layer and keeps a small text log of each run.
 * TaBackup reserves a log name, writes the log, then has the layer copy each file under a prefix
 * with the same date and time; TaBackupAvBasen first fills the file list with all the foreground's
 * files. The other methods go the opposite way: they find and read the logs, work out a copy's
 * path from a log's fields, and delete copies and logs. KjorBackup chooses between the two kinds
 * of run and shows the outcome in the status line.
 */
#include "cBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "DurableFile.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "cDatalag.h"
#include "cOppsett.h"

namespace fs = std::filesystem;

namespace {

std::mutex backupKlokkeLaas;
// One clock for all cBackup objects, guarded by backupKlokkeLaas; while it is empty the system
// clock is used.
std::function<std::chrono::system_clock::time_point()> backupKlokke;

std::chrono::system_clock::time_point backupNaa()
{
    std::lock_guard l(backupKlokkeLaas);
    // The clock is called with the lock held, so it must not itself call SettKlokke: the mutex is
    // not recursive.
    return backupKlokke ? backupKlokke() : std::chrono::system_clock::now();
}

// The folder of a path (before the last separator, trailing separators gone)
// and its name.
std::u16string backupMappe(std::u16string_view sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    if (p == std::u16string_view::npos)
        return {};
    std::u16string_view m = sti.substr(0, p);
    // "/kart//vei.sos" leaves "/kart/" after the cut and "/kart" after this loop. A single
    // character is left alone, so the root stays "/".
    while (m.size() > 1 && (m.back() == u'/' || m.back() == u'\\'))
        m.remove_suffix(1);
    return std::u16string(m);
}

std::u16string backupNavn(std::u16string_view sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    return std::u16string(p == std::u16string_view::npos ? sti : sti.substr(p + 1));
}

// The whole text durably: a reader sees the old log or the new one.
bool backupSkrivAtomisk(const std::u16string& sti, const std::string& data)
{
    // writeFileDurably returns an error code, which is false on success, hence the negation.
    return !plat::writeFileDurably(UT_TilPath(sti), data, 0644);
}

std::string backupLoggTekst(const cBackupLogg& l)
{
    std::string ut = "\xEF\xBB\xBF";
    const auto linje = [&ut](std::u16string_view t) {
        ut += UT_TilUtf8(t);
        ut += "\r\n";
    };
    linje(u"[DATO]");
    linje(l.dato);
    linje(u"[TID]");
    linje(l.tid);
    linje(u"[LAGRES]");
    linje(l.lagres);
    linje(u"[KOMMENTAR]");
    linje(l.kommentar);
    linje(u"[KAT]");
    linje(l.katalog);
    // The file list must come last: LesLogg takes every line after this tag as a file name.
    linje(u"[FIL]");
    for (const auto& f : l.filer)
        linje(f);
    return ut;
}

} // namespace

void cBackup::SettKlokke(std::function<std::chrono::system_clock::time_point()> klokke)
{
    std::lock_guard l(backupKlokkeLaas);
    backupKlokke = std::move(klokke);
}

cBackup::cBackup(cBackupOppsett* oppsett, std::u16string loggkatalog)
    : oppsett_(oppsett), loggkatalog_(std::move(loggkatalog))
{
    if (loggkatalog_.empty()) {
        HL_HentLoggKatalog(loggkatalog_);
        // "/var/log//" becomes "/var/log/Backup". SlettLogg compares this text exactly with the
        // folder of the log it is given.
        while (!loggkatalog_.empty() && (loggkatalog_.back() == u'/' || loggkatalog_.back() == u'\\'))
            loggkatalog_.pop_back();
        loggkatalog_ += u"/Backup";
    }
    std::error_code ec;
    fs::create_directories(UT_TilPath(loggkatalog_), ec);
    // A folder that cannot be made is only noted; the constructor does not fail, but LagLoggnavn
    // then finds no place for its file.
    if (ec)
        HL_SkrivLoggLinje(u"\nBackup: Klarte ikke å lage katalog for backup-parameterfiler");
}

bool cBackup::SettTidspunkt()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(backupNaa());
    std::tm lokal{};
    if (t == static_cast<std::time_t>(-1) || !::localtime_r(&t, &lokal))
        return false;
    // Local time in fixed width with leading zeros, so 7:08:09 becomes "070809" and the names sort
    // by time.
    dato_ = UT_Fmt(u"%04d%02d%02d", lokal.tm_year + 1900, lokal.tm_mon + 1, lokal.tm_mday);
    tid_ = UT_Fmt(u"%02d%02d%02d", lokal.tm_hour, lokal.tm_min, lokal.tm_sec);
    prosessId_ = UT_Fmt(u"%d", static_cast<int>(::getpid()));
    return true;
}

bool cBackup::LagLoggnavn()
{
    if (!SettTidspunkt())
        return false;
    // The first try has no number; when the name is taken "-1" to "-999" are tried. Another error
    // than an existing file ends the search at once, since a new number would not help.
    for (int nr = 0; nr < 1000; ++nr) {
        std::u16string navn = dato_ + u"-" + tid_ + u"-" + prosessId_;
        if (nr > 0)
            navn += UT_Fmt(u"-%d", nr);
        const std::u16string sti = loggkatalog_ + u"/" + navn + u".par";
        // O_EXCL makes the test and the creation one step, so two runs cannot get the same name.
        // The empty file left behind holds the name until SkrivLogg fills it, and TaBackup deletes
        // it when that fails.
        const int fd = ::open(UT_TilPath(sti).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            loggfil_ = sti;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool cBackup::SkrivLogg(const std::u16string& sti, const cBackupLogg& logg)
{
    return backupSkrivAtomisk(sti, backupLoggTekst(logg));
}

bool cBackup::LesLogg(const std::u16string& sti, cBackupLogg& logg)
{
    std::FILE* f = std::fopen(UT_TilPath(sti).c_str(), "rb");
    if (!f)
        return false;
    std::string alt;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        alt.append(buf, n);
    std::fclose(f);
    if (alt.compare(0, 3, "\xEF\xBB\xBF") == 0)
        alt.erase(0, 3);
    // Lines end at CR, LF or CR LF.
    std::vector<std::u16string> linjer;
    size_t start = 0;
    while (start < alt.size()) {
        const size_t slutt = alt.find_first_of("\r\n", start);
        std::u16string l;
        UT_Utf8TilUnicode(std::string_view(alt).substr(start, slutt == std::string::npos ? std::string::npos
                                                                                           : slutt - start),
                          l);
        linjer.push_back(std::move(l));
        if (slutt == std::string::npos)
            break;
        start = slutt + (alt[slutt] == '\r' && slutt + 1 < alt.size() && alt[slutt + 1] == '\n' ? 2 : 1);
    }
    // Only the first line is trimmed, so a "[DATO]" with blanks around it is still recognised;
    // later tags must match exactly.
    if (!linjer.empty()) {
        auto& l = linjer.front();
        const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
        while (!l.empty() && blank(l.back()))
            l.pop_back();
        while (!l.empty() && blank(l.front()))
            l.erase(0, 1);
    }
    for (size_t i = 0; i < linjer.size(); ++i) {
        const std::u16string& l = linjer[i];
        std::u16string* verdi = l == u"[DATO]"        ? &logg.dato
                                : l == u"[TID]"       ? &logg.tid
                                : l == u"[LAGRES]"    ? &logg.lagres
                                : l == u"[KOMMENTAR]" ? &logg.kommentar
                                : l == u"[KAT]"       ? &logg.katalog
                                                      : nullptr;
        if (verdi) {
            // The line after a tag is taken as its value whatever it holds, so a comment that
            // reads "[FIL]" stays a comment. A tag on the last line leaves its field as it was.
            if (i + 1 < linjer.size())
                *verdi = linjer[++i];
        } else if (l == u"[FIL]") {
            // The names are added to what logg.filer already holds, so callers pass a fresh
            // record. Empty lines in this part become empty names.
            logg.filer.insert(logg.filer.end(), linjer.begin() + static_cast<std::ptrdiff_t>(i) + 1, linjer.end());
            break;
        }
    }
    // True says that the file could be opened, not that tags were found: an empty file gives true
    // and an untouched record.
    return true;
}

bool cBackup::FinnLogger(std::vector<std::u16string>& logger) const
{
    logger.clear();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UT_TilPath(loggkatalog_), ec))
        if (e.path().extension() == ".par" && e.is_regular_file(ec))
            logger.push_back(loggkatalog_ + u"/" + UT_FraPath(e.path().filename()));
    // A log folder that does not exist counts as having no logs and gives an empty list, not a
    // failure.
    if (ec && ec != std::errc::no_such_file_or_directory)
        return false;
    // The names begin with date and time in fixed width, so text order puts the oldest log first.
    std::sort(logger.begin(), logger.end());
    return true;
}

void cBackup::FjernFilFraLogg(const std::u16string& logg, const std::u16string& datafil) const
{
    cBackupLogg l;
    if (!LesLogg(logg, l))
        return;
    // The path must be spelled exactly as in the log; the first match goes. When it was the last
    // name the log itself is deleted, so no log is left with an empty list.
    const auto it = std::find(l.filer.begin(), l.filer.end(), datafil);
    if (it == l.filer.end())
        return;
    l.filer.erase(it);
    if (l.filer.empty())
        SlettLogg(logg);
    else
        SkrivLogg(logg, l);
}

std::u16string cBackup::BackupFilnavn(std::u16string_view katalog, std::u16string_view dato, std::u16string_view tid,
                                      std::u16string_view datafil)
{
    // Builds the same "bkp.", date, time pattern as the prefix in TaBackup; the two must be
    // changed together. With an empty folder, time 070809 and the file "/kart/vei.sos" the result
    // lies in "/kart/Backup" and its name ends in "-070809-vei.sos".
    std::u16string mappe(katalog);
    if (mappe.empty())
        mappe = backupMappe(datafil) + u"/Backup";
    while (mappe.size() > 1 && (mappe.back() == u'/' || mappe.back() == u'\\'))
        mappe.pop_back();
    return mappe + u"/bkp." + std::u16string(dato) + u"-" + std::u16string(tid) + u"-" + backupNavn(datafil);
}

bool cBackup::SlettBackupFil(const std::u16string& sti)
{
    // Only names that start with "bkp." are deleted, so the path of a data file passed by mistake
    // gives false and the file stays.
    if (backupNavn(sti).rfind(u"bkp.", 0) != 0)
        return false;
    return UT_DeleteFile(sti.c_str()) == 0;
}

void cBackup::SlettLogg(const std::u16string& sti) const
{
    const std::u16string navn = backupNavn(sti);
    // Deletes only ".par" files directly in the log folder; other paths are ignored without a
    // message.
    if (backupMappe(sti) != loggkatalog_ || navn.size() < 4 || navn.compare(navn.size() - 4, 4, u".par") != 0)
        return;
    UT_DeleteFile(sti.c_str());
}

bool cBackup::TaBackup()
{
    if (!oppsett_ || !LagLoggnavn())
        return false;
    cBackupLogg logg{dato_, tid_, UT_Fmt(u"%d", oppsett_->DagerLagre), oppsett_->Kommentar,
                     oppsett_->Backupkatalog, oppsett_->Filer};
    // The log is written before the first copy, so a run that is cut short still leaves a record
    // of what it was to copy.
    if (!SkrivLogg(loggfil_, logg)) {
        UT_DeleteFile(loggfil_.c_str());
        HL_SkrivLoggLinje(u"\nBackup: Klarte ikke å skrive backup-logg " + loggfil_);
        return false;
    }
    const std::u16string prefiks = u"bkp." + dato_ + u"-" + tid_ + u"-";
    CLagAdmin* admin = HentLagAdmin();
    const LagPeker lag = admin ? admin->Framgrunn() : LagPeker{};
    int kopiert = 0;
    bool ok = true;
    for (const auto& sti : oppsett_->Filer) {
        if (!lag)
            break;
        LC_FILADM* fil = lag->Base().LC_FinnAapenFil(sti);
        // A listed file that is not open in the foreground is passed over and does not count as a
        // failure.
        if (!fil)
            continue;
        // The number of copies is held within 1 to 100, so 0 gives 1 and 500 gives 100, and the
        // cast to int16_t cannot overflow.
        const int16_t r = lag->Base().LC_Backup(fil, oppsett_->Backupkatalog, prefiks.c_str(),
                                                static_cast<int16_t>(std::clamp(oppsett_->AntallKopier, 1, 100)),
                                                oppsett_->IkkeSlettEldsteKopi ? 1 : 0);
        // Above 0 counts as a copy and below 0 as a failure; 0 is neither. After a failure the
        // remaining files are still tried.
        if (r > 0) {
            ++kopiert;
        } else if (r < 0) {
            ok = false;
            HL_SkrivLoggLinje(u"\nBackup: Klarte ikke å ta kopi av " + sti);
        }
    }
    // A run without a single copy leaves no log. It still returns true when nothing failed, for
    // instance with no foreground layer, so true does not mean that something was copied.
    if (kopiert == 0)
        SlettLogg(loggfil_);
    return ok;
}

bool cBackup::TaBackupAvBasen()
{
    if (!oppsett_)
        return false;
    // This overwrites the list in the set-up the object points to, so its owner sees the new list
    // after the call. Without a foreground layer it ends up empty.
    oppsett_->Filer.clear();
    CLagAdmin* admin = HentLagAdmin();
    if (const LagPeker lag = admin ? admin->Framgrunn() : LagPeker{})
        for (LC_FILADM* f : DatalagFiler(lag->Base()))
            oppsett_->Filer.push_back(f->Navn);
    return TaBackup();
}

bool KjorBackup(cBackup& backup, const cBackupOppsett& oppsett)
{
    HL_StatusNormal(kBackupTar);
    // Only HeleBasen is read from oppsett; the files and the folder come from the set-up that
    // backup was constructed with, so the two must agree.
    const bool ok = oppsett.HeleBasen ? backup.TaBackupAvBasen() : backup.TaBackup();
    HL_StatusFeil(ok ? kBackupUtfort : kBackupMislyktes, false);
    return ok;
}
