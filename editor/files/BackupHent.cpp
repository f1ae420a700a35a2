/*
 * Plans, checks and carries out the return of data files from backup copies. The three steps are
 * meant to run in order: LagGjenopprettPlan leaves one copy per data file, SjekkGjenopprettPlan
 * may stop the run while nothing is touched, and GjenopprettFraBackup then closes, keeps, replaces
 * and reopens file by file. A file that fails does not stop the others; it ends in the list of
 * files not restored. Selection and current group are carried across the reopening by serial
 * number and by file, because the old descriptor ends with the closing.
 */
#include "BackupHent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <climits>
#include <map>
#include <thread>
#include <vector>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "HL_Logg.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "cBackup.h"
#include "cDatalag.h"
#include "cOppsett.h"

namespace {

bool hentFinnes(const std::u16string& sti)
{
    return UT_FinnesStreng(sti);
}

// The bit of the groups in the selection (Utvalg).
constexpr int16_t kValgtBit = 1;

// The serial numbers of the file's groups in the selection: the file that
// comes back keeps them in it, so that the filter draws them as before.
std::vector<int32_t> valgteSerienumre(CTirbo& base, LC_FILADM* fil)
{
    // Serial numbers are kept rather than LC_BGR values, which refer to the open file's descriptor
    // and would not outlast its closing. This must therefore run before StengDatafil.
    std::vector<int32_t> snr;
    auto laas = LaasDatafilBaser();
    LC_SNRSOK sok;
    base.LC_SBSn(&sok, fil, 1, INT32_MAX);
    LC_BGR bgr;
    for (bool funnet = base.LC_FFSnBt(&sok, kValgtBit, &bgr, 1) != 0; funnet;
         funnet = base.LC_FNSnBt(&sok, kValgtBit, &bgr, 1) != 0)
        snr.push_back(sok.lAktSnr);
    return snr;
}

void merkValgte(CTirbo& base, LC_FILADM* fil, const std::vector<int32_t>& snr)
{
    auto laas = LaasDatafilBaser();
    // The restored copy may lack some of the groups; numbers that are not found are passed over.
    for (const int32_t n : snr) {
        LC_BGR bgr;
        if (base.LC_FiSn(fil, n, &bgr))
            base.LC_SetBt(&bgr, kValgtBit);
    }
}

} // namespace

// The data file's path is compared as exact text, so two spellings of one file would make two
// entries. With copies k1, k3 and k2 of one file, k3 is kept and the file is named once in
// flereValgt.
cGjenopprettPlan LagGjenopprettPlan(const std::vector<cBackupValg>& valg)
{
    std::map<std::u16string, std::u16string> etterFil;
    cGjenopprettPlan plan;
    for (const auto& v : valg) {
        auto [it, ny] = etterFil.try_emplace(v.datafil, v.kopi);
        if (ny)
            continue;
        if (std::find(plan.flereValgt.begin(), plan.flereValgt.end(), v.datafil) == plan.flereValgt.end())
            plan.flereValgt.push_back(v.datafil);
        // Later means greater as text, which relies on copy paths of one file sorting by their
        // time.
        it->second = std::max(it->second, v.kopi);
    }
    for (auto& [fil, kopi] : etterFil)
        plan.poster.push_back({fil, kopi});
    std::sort(plan.flereValgt.begin(), plan.flereValgt.end());
    return plan;
}

bool SjekkGjenopprettPlan(const cGjenopprettPlan& plan, CLagAdmin& admin, const cGjenopprettSpor& spor)
{
    // A file of another base stops all before the user is asked anything.
    const LagPeker fg = admin.Framgrunn();
    // One flag per entry, in the plan's order, so that the second pass can ask without looking the
    // files up again.
    std::vector<bool> iBase;
    for (const auto& p : plan.poster) {
        const LagPeker lag = admin.FinnBaseForFil(p.datafil);
        if (lag && lag != fg) {
            if (spor.feil)
                spor.feil(u"Filen er ikke i framgrunn:\n\n" + p.datafil + u"\n\nKan ikke gjenopprette fil fra backup.");
            return false;
        }
        iBase.push_back(lag != nullptr);
    }
    // The first no ends the check. Without an ikkeIBase callback the entries are accepted unasked.
    for (size_t i = 0; i < plan.poster.size(); ++i)
        if (!iBase[i] && spor.ikkeIBase &&
            !spor.ikkeIBase(u"Følgende fil er ikke i basen:\n\n" + plan.poster[i].datafil +
                            u"\n\nHvis filen hentes fra backup, vil originalfilen bli overskrevet."
                            u"\nDette anbefales kun dersom originalfil er blitt borte eller ødelagt.\nFortsette?"))
            return false;
    return true;
}

cGjenopprettResultat GjenopprettFraBackup(const cGjenopprettPlan& plan, CLagAdmin& admin, cBackup& motor,
                                          const cBackupOppsett& oppsett)
{
    cGjenopprettResultat res;
    // The replaced files are kept as copies of this run, with a log of their
    // own so that the restore list shows them.
    bool medLogg = motor.LagLoggnavn();
    // A copy taken in this same second has the name this run's copy of the
    // replaced file would get: the run moves on to the next second.
    const auto kolliderer = [&] {
        return std::any_of(plan.poster.begin(), plan.poster.end(), [&](const cBackupValg& p) {
            const std::u16string behold =
                cBackup::BackupFilnavn(oppsett.Backupkatalog, motor.Dato(), motor.Tid(), p.datafil);
            return UT_SammenlignSti(behold.c_str(), p.kopi.c_str()) == 0;
        });
    };
    if (medLogg && kolliderer()) {
        motor.SlettLogg(motor.Loggfil());
        // More than a full second, so that a time counted in seconds is certain to have changed
        // when the log name is made again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        medLogg = motor.LagLoggnavn();
    }
    // Made only after the possible second log name, so that the log carries the same date and time
    // as the names of the kept copies.
    cBackupLogg logg{motor.Dato(), motor.Tid(), UT_Fmt(u"%d", oppsett.DagerLagre),
                     u"Før henting fra backup", oppsett.Backupkatalog, {}};
    const cDatafilMiljo miljo = HentDatafilMiljo();
    for (const auto& p : plan.poster) {
        const LagPeker fg = admin.Framgrunn();
        LC_FILADM* aapen = fg ? fg->Base().LC_FinnAapenFil(p.datafil) : nullptr;
        const bool varAkt = aapen && miljo.aktGruppeFil && miljo.aktGruppeFil() == aapen;
        // Must be read while the file is open. From the closing on, aapen only tells that the file
        // was open and must not be followed.
        const std::vector<int32_t> valgte = aapen ? valgteSerienumre(fg->Base(), aapen) : std::vector<int32_t>();
        if (aapen)
            StengDatafil(admin, p.datafil, 0);

        bool ok = hentFinnes(p.kopi);
        // A data file that is gone has nothing to keep and is restored directly. An existing one
        // needs a log name, a target other than the backup itself, a folder and a completed copy;
        // if one of these fails, the file is left as it is.
        if (ok && hentFinnes(p.datafil)) {
            const std::u16string behold =
                medLogg ? cBackup::BackupFilnavn(oppsett.Backupkatalog, motor.Dato(), motor.Tid(), p.datafil)
                        : std::u16string();
            // Without a place of its own for the current file nothing is replaced.
            ok = !behold.empty() && UT_SammenlignSti(behold.c_str(), p.kopi.c_str()) != 0 &&
                 UT_CreateDirStreng(behold.substr(0, behold.find_last_of(u'/'))) == 0 &&
                 UT_KopierFilTrygt(p.datafil.c_str(), behold.c_str()) == 1;
            if (ok)
                logg.filer.push_back(p.datafil);
        }
        if (ok)
            ok = UT_KopierFilTrygt(p.kopi.c_str(), p.datafil.c_str()) == 1;
        if (!ok) {
            std::u16string grunn;
            UT_Utf8TilUnicode(std::strerror(errno), grunn);
            HL_SkrivLoggLinje(u"\nFeil ved kopiering av backupfil " + p.kopi + u" til " + p.datafil + u": " + grunn);
            res.ikkeHentet.push_back(p.datafil);
        }
        // The file comes back (restored or as it was) with new indexes.
        LC_FILADM* ny = nullptr;
        // A file that was open is opened again even when its restore failed, and a restored file
        // is opened in the foreground even if it was not open before.
        if ((aapen || ok) && fg && OpenDatafil(p.datafil, fg, true))
            ny = fg->Base().LC_FinnAapenFil(p.datafil);
        if (ny)
            merkValgte(fg->Base(), ny, valgte);
        // The current group belonged to the closed descriptor, so it is moved to the new one, or
        // to none when the file did not open again.
        if (varAkt && miljo.aktGruppeSett && miljo.aktGruppeNullstill) {
            miljo.aktGruppeSett(ny, ny ? &fg->Base() : nullptr);
            miljo.aktGruppeNullstill();
        }
        if (ok)
            res.hentet.push_back(p.datafil);
    }
    // The log names the files that got a kept copy, also those whose restore failed afterwards.
    // Without such a file the log is removed, and loggfil stays empty.
    if (medLogg) {
        if (!logg.filer.empty() && cBackup::SkrivLogg(motor.Loggfil(), logg))
            res.loggfil = motor.Loggfil();
        else
            motor.SlettLogg(motor.Loggfil());
    }
    return res;
}

// An empty list still gives the heading, so the caller has to test the list before showing the
// text.
std::u16string GjenopprettFlereValgtTekst(const std::vector<std::u16string>& filer)
{
    std::u16string t = u"Flere versjoner av samme fil er valgt.\nKun siste versjon av følgende fil(er) blir hentet fra "
                       u"backup:\n\n";
    for (const auto& f : filer)
        t += f + u"\n";
    return t;
}

std::u16string GjenopprettIkkeHentetTekst(const std::vector<std::u16string>& filer)
{
    std::u16string t = u"Følgende fil(er) ble ikke hentet fra backup (se loggfil):\n\n";
    for (const auto& f : filer)
        t += f + u"\n";
    return t;
}
