/*
 * Keeps the program's folders, the help path, the last file-dialog folder and the parts of a new
 * file base in one process-wide record behind a mutex, and answers the rest of the editor from it.
 * The settings fill it through SettAppKataloger; getters such as HentProgramkatalog take a copy
 * through HentAppKataloger and build their paths from that. Until the settings arrive, the current
 * folder and the program's own folder stand in. The other functions work on paths and files and
 * tell of failure by their return value, some also with an error box or message.
 */
#include "AppVerktoy.h"

#include <filesystem>
#include <mutex>
#include <vector>

#include "CTirbo.h"
#include "Folders.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Kommandoregister.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cPunkt.h"

namespace fs = std::filesystem;

cPunkt::~cPunkt() = default;
cPunkt3D::~cPunkt3D() = default;
cRekt4::~cRekt4() = default;

namespace {

// The mutex guards the other fields. The three pointers are borrowed: nothing here deletes them,
// so whoever sets them must keep the objects alive while new bases can be made.
struct Tilstand {
    std::mutex laas;
    bool satt = false;
    AppKataloger kataloger;
    CTirboMsgHandler* meldinger = nullptr;
    CZozoObjDef* objDef = nullptr;
    CTirboTransformasjon* trans = nullptr;
    std::u16string hjelpesti;
    std::u16string filDialogMappe; // the folder last chosen in a file dialog
};

Tilstand& tilstand()
{
    // Made on first use and never deleted, so that code running late in the program's exit, such
    // as destructors of static objects, can still ask for a folder.
    static auto* t = new Tilstand();
    return *t;
}

std::u16string utenSkilleSist(std::u16string s)
{
    // The size test keeps a lone "/" whole, since cutting it would turn the root into an empty
    // path. "/opt/prog//" becomes "/opt/prog".
    while (s.size() > 1 && (s.back() == u'/' || s.back() == u'\\'))
        s.pop_back();
    return s;
}

std::u16string medSkille(std::u16string s)
{
    // An empty text also gets the separator and becomes "/", so a caller with a possibly empty
    // folder must deal with that first.
    if (s.empty() || (s.back() != u'/' && s.back() != u'\\'))
        s += u'/';
    return s;
}

void feilboks(std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = u"KOVLA";
    r.text = tekst;
    plat::notify(r);
}

} // namespace

void SettAppKataloger(const AppKataloger& kataloger)
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    // Compared before the new folders are stored, as the old work folder is gone afterwards.
    // Handing over the same work folder again keeps the remembered dialog folder.
    if (kataloger.arbeid != t.kataloger.arbeid)
        t.filDialogMappe.clear();
    t.kataloger = kataloger;
    // Trimmed here so that callers can append "/..." without getting a double separator.
    t.kataloger.program = utenSkilleSist(t.kataloger.program);
    t.satt = true;
}

AppKataloger HentAppKataloger()
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    if (!t.satt) {
        AppKataloger k;
        std::error_code ec;
        k.arbeid = UT_FraPath(fs::current_path(ec));
        k.program = UT_FraPath(plat::programFolder());
        return k;
    }
    return t.kataloger;
}

std::u16string HentArbeidskatalog()
{
    return HentAppKataloger().arbeid;
}

std::u16string FilDialogMappe(std::u16string_view foreslatt)
{
    std::u16string sist;
    {
        // Copied in a short block so that the lock is released before the disk is asked; a slow or
        // lost network folder then does not hold up other threads.
        auto& t = tilstand();
        std::lock_guard lock(t.laas);
        sist = t.filDialogMappe;
    }
    std::error_code ec;
    if (sist.empty() || !fs::is_directory(UT_TilPath(sist), ec))
        return std::u16string(foreslatt);
    return sist;
}

void HuskFilDialogValg(std::u16string_view valgt)
{
    if (valgt.empty())
        return;
    const fs::path p = UT_TilPath(valgt);
    std::error_code ec;
    // A chosen folder stands for itself, anything else for its parent, so a file about to be saved
    // need not exist yet: "/data/kart/ny.kom" gives "/data/kart". A bare file name has no parent
    // and leaves the remembered folder as it was.
    const fs::path mappe = fs::is_directory(p, ec) ? p : p.parent_path();
    if (mappe.empty())
        return;
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    t.filDialogMappe = UT_FraPath(mappe);
}

void GlemFilDialogValg()
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    t.filDialogMappe.clear();
}

std::u16string HentProgramkatalog()
{
    return HentAppKataloger().program;
}

std::u16string HentProgramkatalogSti()
{
    return medSkille(HentProgramkatalog());
}

std::u16string HentKontrollDefKatalog()
{
    return HentProgramkatalog() + u"/ZOZO-Pruvik/def";
}

std::u16string HentLoggKatalogSti()
{
    std::u16string katalog;
    // Tried in order: the log folder, the private temporary folder, and last the root for
    // temporary files, which needs no lookup that can fail by return value.
    if (HL_HentLoggKatalog(katalog))
        return medSkille(katalog);
    if (HL_HentTempMappe(katalog))
        return medSkille(katalog);
    return medSkille(UT_FraPath(plat::tempRoot()));
}

std::u16string HentUttrekkKatalogSti()
{
    // Unset, the root would become "/" (extracts at the top of the file
    // system); the user's data folder holds them instead.
    std::u16string rot = HentAppKataloger().uttrekk;
    if (rot.empty())
        rot = UT_FraPath(plat::dataFolder() / "Gavlo");
    return medSkille(rot);
}

std::u16string HentOversiktKatalog()
{
    return HentAppKataloger().oppstart[0];
}

std::u16string HentTjenesteKatalog()
{
    return HentAppKataloger().oppstart[2];
}

std::u16string HentKartTjenesterKatalog()
{
    return HentProgramkatalogSti() + u"KartTjenester/";
}

std::u16string HentTjenesteParamkatalog()
{
    return HentAppKataloger().oppstart[6];
}

std::u16string HentSkjemaKatalog()
{
    return HentAppKataloger().oppstart[9];
}

std::u16string HentTempKatalog()
{
    std::u16string katalog;
    if (HL_HentTempMappe(katalog))
        return medSkille(katalog);
    return medSkille(UT_FraPath(plat::tempRoot()));
}

void SettHjelpesti(std::u16string sti)
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    t.hjelpesti = std::move(sti);
}

std::u16string HentHjelpesti()
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    return t.hjelpesti;
}

std::u16string ErstattKatalogMakro(std::u16string_view sti)
{
    std::u16string ut(sti);
    const std::u16string program = utenSkilleSist(HentProgramkatalog());
    for (const char16_t* makro : {u"*PROGRAM-KATALOG*", u"*KOVLA-KATALOG*", u"*ZOZO-SKIMRA-KATALOG*"}) {
        const std::u16string_view m(makro);
        for (size_t p = ut.find(m); p != std::u16string::npos; p = ut.find(m, p + program.size()))
            ut.replace(p, m.size(), program);
    }
    return ut;
}

namespace {

// Opening a program or a desktop entry would run it: a file with an execute
// bit, a desktop entry, or a program of another system.
bool erProgram(std::u16string_view sti)
{
    std::u16string_view lokal = sti;
    if (lokal.rfind(u"file://", 0) == 0)
        lokal.remove_prefix(7);
    else if (lokal.find(u"://") != std::u16string_view::npos)
        return false;
    const fs::path p = UT_TilPath(lokal);
    const std::u16string endelse = UT_FraPath(p.extension());
    // The ending is tested before the disk is asked, so these names are refused whether or not the
    // file exists or has an execute bit.
    for (const char16_t* e : {u".desktop", u".exe", u".msi", u".bat", u".cmd", u".com", u".appimage", u".jar"})
        if (UT_SammenlignI(endelse, e) == 0)
            return true;
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    // Folders normally carry execute bits too, so without the test for a regular file no folder
    // could be opened. A path that cannot be examined counts as no program and is left to the
    // desktop.
    if (ec || !fs::is_regular_file(st))
        return false;
    using fs::perms;
    return (st.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none;
}

} // namespace

bool AapneDokument(std::u16string_view sti)
{
    if (erProgram(sti)) {
        feilboks(UT_Fmt(u"Feil ved åpning av dokument: \"%s\".\n\n%s", sti,
                        u"Programmer og skrivebordsfiler startes ikke herfra."));
        return false;
    }
    if (HentKovlaUi().AapneDokument(sti))
        return true;
    feilboks(UT_Fmt(u"Feil ved åpning av dokument: \"%s\".\n\n%s", sti,
                    u"Fant ikke noe program som kan åpne det."));
    return false;
}

bool KopierFil(std::u16string_view fra, std::u16string_view til, bool overskriv)
{
    const fs::path mal = UT_TilPath(til);
    std::error_code ec;
    // Only existence is tested here; the content of the target is not compared with the source.
    if (!overskriv && fs::exists(mal, ec))
        return true;
    fs::copy_file(UT_TilPath(fra), mal, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        return true;
    std::u16string tekst = UT_Fmt(u"Feil ved kopiering av fil.\r\nKlarer ikke å kopiere \"%s\" til \"%s\".\r\n\r\n"
                                  u"Feilmelding: %s",
                                  fra, til, UT_StrError(ec.value()));
    // Two long paths can make the message very long; the box gets at most 1023 UTF-16 units.
    if (tekst.size() > 1023)
        tekst.resize(1023);
    feilboks(tekst);
    return false;
}

bool KopierFilHvisMangler(std::u16string_view fra, std::u16string_view til)
{
    std::error_code ec;
    if (!fs::exists(UT_TilPath(fra), ec) || fs::exists(UT_TilPath(til), ec))
        return false;
    // Without the overwrite option copy_file fails on an existing target, so a file that appears
    // between the test and the copy is kept and the answer is false.
    fs::copy_file(UT_TilPath(fra), UT_TilPath(til), ec);
    return !ec;
}

void VisLoggINotisblokk(bool hele)
{
    std::u16string fil;
    // Without a log file name there is nothing to open, and the function returns without a
    // message.
    if (!HL_HentLoggfilnavn(fil, HentAppKataloger().logg, hele))
        return;
    // The desktop's program for text files shows it.
    if (!HentKovlaUi().AapneDokument(fil))
        HL_ModulMelding(u"KOVLA", 24, u"(KommFilLogHele)", u"xdg-open");
}

bool ErKomFil(std::u16string_view sti)
{
    // The length is tested first because size() - 4 is unsigned and would wrap round for a shorter
    // path.
    return sti.size() >= 4 && UT_SammenlignI(sti.substr(sti.size() - 4), u".kom") == 0;
}

bool ErRelativSti(std::u16string_view sti)
{
    return !UT_TilPath(sti).is_absolute();
}

bool LagKanoniskSti(std::u16string_view base, std::u16string_view navn, std::u16string& ut)
{
    ut.clear();
    std::error_code ec;
    // canonical resolves symbolic links and ".." on disk and fails if any part is missing. When
    // the name is itself absolute, joining the paths drops the base.
    const fs::path p = fs::canonical(UT_TilPath(base) / UT_TilPath(navn), ec);
    if (ec)
        return false;
    ut = UT_FraPath(p);
    return true;
}

std::u16string LagRelativSti(std::u16string_view base, std::u16string_view sti)
{
    const fs::path b = UT_TilPath(base), s = UT_TilPath(sti);
    if (!b.is_absolute() || !s.is_absolute())
        return std::u16string(sti);
    // Worked out from the text alone, so neither path need exist and symbolic links are not
    // followed. From "/a/b" the path "/a/c/d" becomes "../c/d", and a path equal to the base
    // becomes ".".
    const fs::path r = s.lexically_normal().lexically_relative(b.lexically_normal());
    return r.empty() ? std::u16string(sti) : UT_FraPath(r);
}

bool FinnesProffKatalog(std::u16string_view katalog)
{
    std::u16string k(katalog);
    // Blanks and separators are cut in any mixture: "/data/kart/ " is looked up as
    // "/data/kart/PROFF".
    while (!k.empty() && (k.back() == u' ' || k.back() == u'/' || k.back() == u'\\'))
        k.pop_back();
    k += u"/PROFF";
    std::error_code ec;
    return fs::exists(UT_TilPath(k), ec);
}

bool SjekkUtfil()
{
    if (HentKommandoTilstand().UtfilErAapen())
        return true;
    HL_ModulMelding(u"KOVLA", 4, u"", u"");
    return false;
}

void SettBaseOppsett(CTirboMsgHandler* meldinger, CZozoObjDef* objDef, CTirboTransformasjon* trans)
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    t.meldinger = meldinger;
    t.objDef = objDef;
    t.trans = trans;
}

CTirboTransformasjon* HentBaseTransformasjon()
{
    auto& t = tilstand();
    std::lock_guard lock(t.laas);
    return t.trans;
}

std::unique_ptr<CTirbo> LagNyBase()
{
    CTirboMsgHandler* meldinger;
    CZozoObjDef* objDef;
    // The three pointers are taken under one lock so that they come from the same SettBaseOppsett
    // call. The lock is released before the base is built, because the mutex is not recursive and
    // would block if that work called back into these functions.
    CTirboTransformasjon* trans;
    {
        auto& t = tilstand();
        std::lock_guard lock(t.laas);
        meldinger = t.meldinger;
        objDef = t.objDef;
        trans = t.trans;
    }
    auto base = std::make_unique<CTirbo>();
    base->LC_SetMsgHandler(meldinger);
    base->LC_SetObjDef(objDef);
    // Unlike the other two, the transformation is handed on only when there is one.
    if (trans)
        base->LC_SetTransformasjon(trans);
    return base;
}
