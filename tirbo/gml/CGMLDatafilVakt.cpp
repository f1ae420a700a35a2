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
#include "UT_Format.h"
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
