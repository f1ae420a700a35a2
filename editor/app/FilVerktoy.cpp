/*
 * Shows messages for file reading errors, finds the page of a help topic, splits text into lines,
 * compares strings by a written operator, and removes folders and measures free disk space. The
 * functions do not call one another and keep no state between calls. HentHjelpeside answers true
 * on success, while UT_FjernKatalog and UT_DiskLedig answer 0.
 */
#include "FilVerktoy.h"

#include <cerrno>
#include <filesystem>

#include "HL_Melding.h"
#include "LangJobb.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

void VisFilFeilmelding(std::FILE* fil, int32_t kode)
{
    if (!fil)
        return;
    constexpr char16_t kEtikett[] = u"VisFilFeilmelding";
    switch (kode) {
    case -4:
        HL_Melding(622, kEtikett,
                   u"Kommet til slutten av filen og antall #START_PAUSE_LES er større enn 0. (Ikke avsluttet)");
        break;
    case -3:
        HL_Melding(622, kEtikett, u"Det kommer #SLUTT_PAUSE_LES i feil rekkefølge");
        break;
    case -2:
        HL_Melding(622, kEtikett, u"Funnet #SLUTT_PAUSE_LES og antall #START_PAUSE_LES er 0");
        break;
    case -1:
        // errno is read here, so call this before anything else can change it.
        HL_Melding(621, kEtikett, UT_StrError(errno));
        break;
    default:
        break;
    }
}

bool HentHjelpeside(std::u16string_view sti, std::u16string_view emne, std::u16string& side)
{
    std::u16string monster = u"<param name=\"Name\" value=\"";
    monster += emne;
    monster += u"\">";
    monster = UT_StoreBokstaverStreng(monster);

    fs::path p = UT_TilPath(sti);
    // The contents file is sought beside the given one: hjelp.chm becomes hjelp.hhc.
    p.replace_extension(".hhc");
    const std::u16string innhold = UT_FraPath(p);
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(innhold.c_str(), u"", 0, 1, &feil);
    if (!f)
        return false;

    constexpr char16_t kBlanke[] = u" \t\r\n";
    std::u16string linje;
    bool funnet = false;
    while (UT_LesLinjeStreng(f, linje) == 0 && !LJ_AktivJobbAvbrutt()) {
        UT_Trim(linje, kBlanke);
        // Both sides are in capitals, so case does not matter, but the whole trimmed line must
        // match.
        if (UT_StoreBokstaverStreng(linje) == monster) {
            funnet = true;
            break;
        }
    }
    bool ok = false;
    // The page is taken from the line straight after the topic's.
    if (funnet && UT_LesLinjeStreng(f, linje) == 0) {
        UT_Trim(linje, kBlanke);
        // After the 27 characters of <param name="Local" value=" and without
        // the closing quote and bracket.
        constexpr size_t kHode = 27;
        std::u16string verdi = linje.size() > kHode ? linje.substr(kHode) : std::u16string();
        // From value="a.htm"> the cut at 27 leaves a.htm"> and this leaves a.htm. A shorter line
        // gives an empty page.
        verdi.resize(verdi.size() >= 2 ? verdi.size() - 2 : 0);
        side = verdi;
        ok = true;
    }
    std::fclose(f);
    return ok;
}

void DelTekstILinjer(std::u16string_view tekst, std::vector<std::u16string>& liste, bool hoppOverKommentar)
{
    liste.clear();
    size_t start = 0;
    // Start may equal the size, which ends the text after a last newline; the next step goes past
    // it.
    while (start <= tekst.size()) {
        size_t slutt = tekst.find(u'\n', start);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        std::u16string del(tekst.substr(start, slutt - start));
        UT_Trim(del, u" \t\r");
        // Tested after trimming, so an indented ! also marks a comment.
        if (!del.empty() && !(hoppOverKommentar && del.front() == u'!'))
            liste.push_back(std::move(del));
        start = slutt + 1;
    }
}

bool SammenlignMedOperator(std::u16string_view a, std::u16string_view op, std::u16string_view b)
{
    const int s = UT_SammenlignI(a, b);
    if (op == u"<")
        return s < 0;
    if (op == u"<=")
        return s <= 0;
    if (op == u"=")
        return s == 0;
    if (op == u">=")
        return s >= 0;
    if (op == u">")
        return s > 0;
    // An unknown operator counts as fulfilled.
    return true;
}

int32_t HentFilbeskrivelse(std::u16string_view, std::u16string& beskrivelse)
{
    beskrivelse.clear();
    return 0;
}

int32_t UT_FjernKatalog(std::u16string_view katalog)
{
    std::error_code ec;
    const fs::path p = UT_TilPath(katalog);
    if (!fs::is_directory(p, ec))
        return -1;
    // remove() takes only an empty folder; one with contents gives -1.
    return fs::remove(p, ec) && !ec ? 0 : -1;
}

int32_t UT_DiskLedig(std::u16string_view sti, uint32_t* ledig)
{
    const std::u16string s(sti);
    uint64_t bytes = 0;
    if (UT_LedigPlass(s.c_str(), &bytes) != 0)
        return 1;
    // Capped at 32 bits: 5 GB free is reported as 4294967295.
    if (ledig)
        *ledig = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
    return 0;
}
