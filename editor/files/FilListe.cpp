/*
 * Reads and writes the text lists that tie data and command files to layers. Reading goes line by
 * line: FilOpen hands each line to TolkFillisteLinje, which splits it with DelFillisteOrd and
 * resolves the path, and FinnFillisteLag turns the tag into a layer. Command files are dealt with
 * as they are met, while data files are gathered and handed on together after the reading. Writing
 * goes the other way: LagFillisteTekst builds the text from the layers, and SkrivFilHvisEndret
 * puts it on disk when the bytes differ.
 */
#include "FilListe.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "AppVerktoy.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "FilVerktoy.h"
#include "HL_Melding.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "dlgFilIndekserDatafiler.h"

namespace fs = std::filesystem;

namespace {

bool fillisteSkille(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u',' || c == u';' || c == u'\r' || c == u'\n';
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets a null file here.
struct FillisteFilLukker {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// A run of separators counts as one, so "a,;b" gives two words, while an empty pair of quotes
// gives an empty word that keeps its place. Example: "a b.sos";F has its quotes at 0 and 8, so the
// first word is the 7 characters between them; the scan goes on at 9, skips the semicolon and
// takes F.
std::vector<std::u16string> DelFillisteOrd(std::u16string_view linje)
{
    std::vector<std::u16string> ord;
    size_t i = 0;
    while (i < linje.size()) {
        while (i < linje.size() && fillisteSkille(linje[i]))
            ++i;
        if (i >= linje.size())
            break;
        if (linje[i] == u'"') {
            const size_t slutt = linje.find(u'"', i + 1);
            // A quote that is never closed takes the rest of the line as its word.
            const size_t stopp = slutt == std::u16string_view::npos ? linje.size() : slutt;
            ord.emplace_back(linje.substr(i + 1, stopp - i - 1));
            i = stopp == linje.size() ? stopp : stopp + 1;
        } else {
            size_t stopp = i;
            while (stopp < linje.size() && !fillisteSkille(linje[stopp]))
                ++stopp;
            ord.emplace_back(linje.substr(i, stopp - i));
            i = stopp;
        }
    }
    return ord;
}

std::optional<cFillisteLinje> TolkFillisteLinje(std::u16string_view linje, const fs::path& katalog,
                                                std::u16string* feilSti)
{
    if (feilSti)
        feilSti->clear();
    std::vector<std::u16string> ord = DelFillisteOrd(linje);
    if (ord.empty())
        return std::nullopt;
    std::u16string sti = ord[0];
    // Quoted words keep their outer blanks, so the path is trimmed here; one of blanks alone then
    // counts as no path, and feilSti stays empty.
    UT_Trim(sti, u" \t");
    if (sti.empty())
        return std::nullopt;
    cFillisteLinje l;
    // Lists written on other systems name their files in any letter case.
    if (ErRelativSti(sti)) {
        // "kart" becomes "kart.sos", but "kart.v2" already has an extension and stays as it is.
        if (!UT_TilPath(sti).has_extension())
            sti += u".sos";
        // Kept apart from the looked-up path, so that a failure reports the name the list gave.
        const std::u16string skrevet = UT_FraPath(katalog / UT_TilPath(sti));
        if (!LagKanoniskSti(UT_FraPath(katalog), UT_FinnUansettStorrelse(skrevet), l.sti)) {
            if (feilSti)
                *feilSti = skrevet;
            return std::nullopt;
        }
    } else {
        l.sti = UT_FinnUansettStorrelse(sti);
    }
    if (ord.size() > 1)
        l.merke = ord[1];
    // Asked of the resolved path, after the default extension and the lookup have settled the
    // name.
    l.kommandofil = ErKomFil(l.sti);
    return l;
}

std::u16string FillisteFeiltekst(std::u16string_view sti, std::u16string_view liste)
{
    const fs::path p = UT_TilPath(sti).lexically_normal();
    std::error_code ec;
    const bool finnes = fs::exists(p, ec);
    const std::u16string ren = UT_FraPath(p);
    const std::u16string hvor = u"\n(i fillisten " + std::u16string(liste) + u"; de andre filene åpnes)";
    if (!finnes)
        return u"Fant ikke " + ren + hvor;
    return u"Kan ikke åpne " + ren + u": " + UT_DekodLinje(std::generic_category().message(ec ? ec.value() : EACCES)) +
           hvor;
}

void MeldFillisteFeil(std::u16string_view sti, std::u16string_view liste)
{
    // As a file that opens with a warning: told, and the rest of the list
    // (of a previous base, a project) goes on. Those are macros, in which a
    // warning is only logged: the box names the file all the same, for a
    // file gone from the user's work is the user's to know of.
    HL_Nivaaomfang omfang;
    const std::u16string tekst = FillisteFeiltekst(sti, liste);
    HL_Melding(kFillisteMelding, u"FilTolkPar", tekst);
    if (MakroKjorer())
        plat::notify({plat::NotifyKind::Warning, u"KOVLA - advarsel", tekst, plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
    omfang.Tilgi();
}

LagPeker FinnFillisteLag(CLagAdmin& admin, std::u16string_view merke, const LagPeker& standard)
{
    if (merke.empty())
        return standard;
    if (UT_SammenlignI(merke, u"F") == 0 || UT_SammenlignI(merke, u"W") == 0)
        return admin.Framgrunn();
    if (UT_SammenlignI(merke, u"B") == 0 || UT_SammenlignI(merke, u"R") == 0)
        return admin.Bakgrunn();
    // Held over both the search and the creation, so that no other holder of this lock can add a
    // layer of the same name in between.
    std::lock_guard lock(admin.Laas());
    if (LagPeker l = admin.FinnLagMedVisningsnavn(merke))
        return l;
    constexpr std::u16string_view gavlo = u"Gavlo-område:";
    // The prefix only chooses the layer type; the new layer's name is the whole tag, prefix
    // included.
    const bool erGavlo = merke.size() >= gavlo.size() && UT_SammenlignI(merke.substr(0, gavlo.size()), gavlo) == 0;
    return admin.NyttLag(erGavlo ? LT_GAVLO_OMRAADE : LT_DATA, std::u16string(merke));
}

int16_t FilOpen(std::u16string_view sti, const LagPeker& standardLag, bool nyIndeks, CLagAdmin& admin,
                const cFillisteMottak& mottak)
{
    fs::path fil = UT_TilPath(sti);
    if (!fil.has_extension())
        fil += ".par";
    fil = UT_TilPath(UT_FinnUansettStorrelse(UT_FraPath(fil)));
    std::error_code ec;
    std::unique_ptr<std::FILE, FillisteFilLukker> f;
    // Rules out a folder first, since fopen can succeed on one when it is opened for reading.
    if (fs::is_regular_file(fil, ec))
        f.reset(std::fopen(fil.c_str(), "rb"));
    if (!f) {
        HL_ModulMelding(u"KOVLA", 53, u"(FilOpen)", UT_FraPath(fil));
        return 0;
    }
    // Relative paths in the list are resolved from the folder the list lies in, not from the
    // working directory, so the list's own path is made absolute first.
    const fs::path katalog = fs::absolute(fil, ec).parent_path();
    std::vector<std::pair<std::u16string, LagPeker>> filer;
    std::u16string linje;
    int kode = 0;
    // Zero means a line was read; a positive code just ends the loop, and a negative one is the
    // read error handled below it.
    while ((kode = UT_LesLinjePauseStreng(f.get(), linje)) == 0) {
        std::u16string feilSti;
        const std::optional<cFillisteLinje> l = TolkFillisteLinje(linje, katalog, &feilSti);
        // A line without a path gives neither a result nor a feilSti and is passed over silently;
        // an unresolved path is told, and the reading goes on.
        if (!feilSti.empty())
            MeldFillisteFeil(feilSti, UT_FraPath(fil));
        if (l) {
            LagPeker lag = FinnFillisteLag(admin, l->merke, standardLag);
            if (lag && l->kommandofil) {
                if (mottak.kommandofil)
                    mottak.kommandofil(l->sti, lag);
                else
                    lag->ByttKommandofil(l->sti);
            } else if (lag) {
                filer.emplace_back(l->sti, std::move(lag));
            }
        }
        if (LJ_ErAvbrutt())
            break;
    }
    // The gathered data files are dropped here, but command files from earlier lines have already
    // been handed on.
    if (kode < 0) {
        VisFilFeilmelding(f.get(), kode);
        return 0;
    }
    // A list of command files alone also ends here with 0, although those files have been dealt
    // with.
    if (filer.empty())
        return 0;
    if (mottak.indekser)
        mottak.indekser(std::move(filer), nyIndeks);
    else
        IndekserDatafiler(filer, nyIndeks);
    return 1;
}

std::u16string LagFillisteTekst(CLagAdmin& admin, const fs::path& katalog, bool relativ, bool medKommandofiler)
{
    const std::u16string k = UT_FraPath(katalog);
    std::u16string tekst;
    // Both fields are quoted because paths and layer names may hold blanks, commas or semicolons,
    // which DelFillisteOrd would otherwise split on.
    auto skriv = [&](std::u16string_view sti, std::u16string_view merke) {
        tekst += u'"';
        tekst += relativ ? LagRelativSti(k, sti) : std::u16string(sti);
        tekst += u"\" \"";
        tekst += merke;
        tekst += u"\"\r\n";
    };
    for (const LagPeker& lag : admin.AlleLag()) {
        std::u16string merke;
        switch (lag->Type()) {
        case LT_FRAMGRUNN:
            merke = u"F";
            break;
        case LT_BAKGRUNN:
            merke = u"B";
            break;
        case LT_DATA:
        case LT_GAVLO_OMRAADE:
            merke = lag->Navn();
            break;
        default:
            continue;
        }
        if (medKommandofiler && !lag->Komfil().empty())
            skriv(lag->Komfil(), merke);
        for (LC_FILADM* fil : DatalagFiler(lag->Base()))
            skriv(lag->Base().LC_GetFiNa(fil), merke);
    }
    return tekst;
}

bool SkrivFilliste(std::u16string_view sti, bool relativ, CLagAdmin& admin)
{
    fs::path fil = UT_TilPath(sti);
    if (!fil.has_extension())
        fil += ".par";
    std::error_code ec;
    // Made absolute before parent_path is taken, as that folder is the base of the relative paths
    // written.
    fil = fs::absolute(fil, ec);
    if (ec || SkrivFilHvisEndret(fil, UT_TilUtf8(LagFillisteTekst(admin, fil.parent_path(), relativ))) < 0) {
        HL_ModulMelding(u"KOVLA", 53, u"(EditFilListe)", UT_FraPath(fil));
        return false;
    }
    return true;
}

// The old content is compared byte for byte in binary mode, so line endings count too. A file that
// is missing or cannot be read goes on to be written. The inner block closes the reading stream
// before the target is replaced.
int SkrivFilHvisEndret(const fs::path& fil, std::string_view innhold)
{
    {
        std::ifstream inn(fil, std::ios::binary);
        if (inn) {
            const std::string gammel((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
            if (!inn.bad() && gammel == innhold)
                return 0;
        }
    }
    return ErstattFilInnhold(fil, innhold) ? 1 : -1;
}
