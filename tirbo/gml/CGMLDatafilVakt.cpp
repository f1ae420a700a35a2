// What another program may do to a document while the base has it open:
// touch it, change its rights or owner, link it, copy another document
// over it, move one into its place, edit it in place with its time put
// back, or remove it. The write-back takes the change only into the
// document it read, or into the same bytes under a status that moved; what
// another program made of it is never written over: the changes are set
// aside beside it, and the message says where.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "CGMLDatafil.h"
#include "CTirbo.h"
#include "GmlKildekart.h"
#include "LC_Endringsmerke.h"
#include "UT_Filvakt.h"
#include "UT_Format.h"
#include "UT_Journal.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

bool CGMLDatafil::DokumentSomLest(const GmlKildekart* kart, Dokument& dok)
{
    const int fd = ::open(UT_TilPath(UT_UtvidSti(filnavn)).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    UT_FILSTAT naa;
    bool ok = ::fstat(fd, &st) == 0 && UT_LesFilstat(fd, &naa);
    // The bytes are asked only when the status says the file may not be
    // the one read: a write leaves its status change time moved.
    if (ok && dok.fil.storrelse >= 0 && !UT_UendretFil(dok.fil, naa))
        ok = kart && naa.dev == dok.fil.dev && naa.ino == dok.fil.ino && GmlSammeBytes(fd, *kart, &naa);
    ::close(fd);
    if (!ok)
        return false;
    dok.fil = naa;
    dok.modus = st.st_mode & 07777;
    dok.eier = st.st_uid;
    dok.gruppe = st.st_gid;
    return true;
}

void CGMLDatafil::EgenKopi(Dokument& dok)
{
    UT_FILSTAT naa;
    if (UT_LesFilstat(UT_UtvidSti(filnavn).c_str(), &naa) && UT_SammeFil(dok.fil, naa))
        dok.fil = naa;
}

void CGMLDatafil::Erstatter(int fd, const Dokument& dok)
{
    if (!datafil || !tirbo)
        return;
    const std::u16string zozo = tirbo->LC_GetZozoNavn(datafil);
    LC_ENDRINGSMERKE m;
    if (LC_LesEndringsmerke(zozo, &m) && LC_SammeTilstand(m.dokument, datafil->GmlLagret) &&
        UT_LesFilstat(fd, &m.skrevet)) {
        m.dokument = dok.fil;
        // One that cannot be written leaves the mark as it was: a close
        // cut short then sets the changes aside, and nothing is lost.
        (void)LC_SkrivEndringsmerke(zozo, m);
    }
    datafil->GmlLagret = dok.fil;
}

bool CGMLDatafil::BeholdRettigheter(int fd, const Dokument& dok)
{
    return dok.fil.storrelse < 0 || UT_GiRettigheter(fd, dok.modus, dok.eier, dok.gruppe);
}

GmlSkriving CGMLDatafil::LeggTilSide()
{
    const std::u16string dokument = UT_UtvidSti(filnavn);
    const std::u16string zozo = datafil && tirbo ? tirbo->LC_GetZozoNavn(datafil) : std::u16string();
    int feil = 0;
    const std::u16string til = !zozo.empty() && LC_HarEndringer(zozo) ? LC_LeggArbeidsfilTilSide(zozo, dokument, &feil)
                                                                      : std::u16string();
    if (til.empty()) {
        // The changes stay in the work file; the caller says so.
        Problem(5, dokument + u" er endret av et annet program mens det var åpent, og skrives ikke over" +
                       (feil ? u" (arbeidsfilen kan ikke legges til side: " + UT_StrError(feil) + u")" : u""));
        Oppsummer(true);
        return GmlSkriving::Feilet;
    }
    lagtTilSide = UT_Fmt(u"%s er endret av et annet program mens det var åpent, og er ikke skrevet over. "
                         u"Arbeidsfilen med endringene som ikke er skrevet til dokumentet, er lagt til side som %s.",
                         dokument, til);
    Oppsummer(false);
    return GmlSkriving::LagtTilSide;
}

GmlSkriving CGMLDatafil::ErstattDokument(const std::filesystem::path& arbeid, const std::filesystem::path& maal,
                                        int nyFd, Dokument& dok, const GmlKildekart& kart)
{
    // What another program does to the document from here on, as the kernel
    // tells it in order: the base's own swap of the names ends what counts.
    UT_Filvakt vakt(UT_Filvakt::VedNavn{}, maal);
    const Dokument foer = dok;
    if (!DokumentSomLest(&kart, dok))
        return LeggTilSide();
    if ((dok.modus != foer.modus || dok.eier != foer.eier || dok.gruppe != foer.gruppe) &&
        (!BeholdRettigheter(nyFd, dok) || ::fsync(nyFd) != 0)) {
        Problem(5, u"Kan ikke gi " + UT_FraPath(arbeid) + u" rettighetene til " + UT_FraPath(maal));
        Oppsummer(true);
        return GmlSkriving::Feilet;
    }
    // The document's owner holds the one that takes its place as well.
    UT_FILLAAS laas;
    if (datafil->Dokumentlaas.Holdes())
        (void)laas.Ta(UT_FraPath(arbeid).c_str());
    const auto ikkeErstattet = [&](int e) {
        Problem(5, u"Kan ikke erstatte " + UT_FraPath(maal) + u": " + UT_StrError(e));
        Oppsummer(true);
        return GmlSkriving::Feilet;
    };
    if (const int e = UT_NavnSteg())
        return ikkeErstattet(e);
    // The file that was the document, as its state and the watch tell it
    // now: the one checked, with at most its status moved.
    const auto somSjekket = [&](int fd, struct stat& st) {
        UT_FILSTAT naa;
        if (::fstat(fd, &st) != 0 || !UT_LesFilstat(fd, &naa) || naa.dev != dok.fil.dev || naa.ino != dok.fil.ino ||
            naa.storrelse != dok.fil.storrelse)
            return false;
        // Its bytes written or cut before the swap, its removal, or lost
        // events of the kernel's: changed.
        if (vakt.Blikk(false, false) & UT_Filvakt::UT_VAKT_TEKSTEN_ANDRES)
            return false;
        // A time moved with no write seen is a touch; without a watch only
        // the bytes tell.
        return naa.mtidNs == dok.fil.mtidNs || vakt.Virker() || GmlSammeBytes(fd, kart, &naa);
    };
    // A change of rights or owner made meanwhile stays.
    const auto taStatus = [&](const struct stat& st) {
        if ((st.st_mode & 07777) == dok.modus && st.st_uid == dok.eier && st.st_gid == dok.gruppe)
            return;
        dok.modus = st.st_mode & 07777;
        dok.eier = st.st_uid;
        dok.gruppe = st.st_gid;
        if (BeholdRettigheter(nyFd, dok))
            (void)::fsync(nyFd);
    };
    const auto sjekk = [&](const std::filesystem::path& sti, struct stat& st) {
        const int fd = ::open(sti.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool ok = fd >= 0 && somSjekket(fd, st);
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // The file written, at the name given (another program may have put
    // another at the new version's name).
    const auto vaarVed = [nyFd](const std::filesystem::path& sti) {
        struct stat vaar {};
        return ::fstat(nyFd, &vaar) == 0 && UT_NavnetEr(sti, vaar.st_dev, vaar.st_ino);
    };
    struct stat st {};
    if (const int e = UT_ByttNavn(arbeid, maal); e == ENOTSUP) {
        // A file system that cannot swap: checked once more just before a
        // plain rename, which leaves only the moment between the two.
        if (!sjekk(maal, st))
            return LeggTilSide();
        if (!vaarVed(arbeid))
            return ArbeidsfilByttetUt(arbeid, maal);
        taStatus(st);
        if (::rename(arbeid.c_str(), maal.c_str()) != 0)
            return ikkeErstattet(errno);
    } else if (e == ENOENT) {
        // Removed meanwhile: it is not made again.
        if (!vaarVed(arbeid))
            return ArbeidsfilByttetUt(arbeid, maal);
        return LeggTilSide();
    } else if (e != 0) {
        return ikkeErstattet(e);
    } else if (!vaarVed(maal)) {
        // Another's file at the new version's name went in: back with it.
        (void)UT_ByttNavn(arbeid, maal);
        return ArbeidsfilByttetUt(arbeid, maal);
    } else if (!sjekk(arbeid, st)) {
        // The file written has the document's name, and the one that had
        // it the new version's: swapped back while the name still has the
        // file written, the other program's file keeps the name.
        if (vaarVed(maal))
            (void)UT_ByttNavn(arbeid, maal);
        return LeggTilSide();
    } else {
        taStatus(st);
        // Only the file looked at goes: another put at the name since stays.
        UT_FjernHvisNavnetEr(arbeid, st.st_dev, st.st_ino);
    }
    if (laas.Holdes())
        datafil->Dokumentlaas = std::move(laas);
    return GmlSkriving::Skrevet;
}

GmlSkriving CGMLDatafil::ArbeidsfilByttetUt(const std::filesystem::path& arbeid, const std::filesystem::path& maal)
{
    Problem(5, u"Arbeidsfilen " + UT_FraPath(arbeid) + u" er byttet ut av et annet program; " + UT_FraPath(maal) +
                   u" er ikke erstattet");
    Oppsummer(true);
    return GmlSkriving::Feilet;
}
