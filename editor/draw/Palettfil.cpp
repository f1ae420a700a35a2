/*
 * Turns lines of a palette text into colours and back, keeping the original lines so that saving
 * rewrites only what was edited. Les fills Linjer with the file's lines and Farger with the
 * colours found in them, each holding the index of its line. The editing calls only set a state on
 * a colour or append one, and Lagre merges those states with the kept lines. It then reads the
 * file again, so states and line indices start afresh and indices held by callers no longer count.
 * Every change to a figure recomputes the other colour model, so RGB and CMYK stay in step.
 */
#include "Palettfil.h"

#include <algorithm>
#include <filesystem>

#include "KomfilTekst.h"
#include "TegneFarger.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "cTegneregler.h"

namespace {

// maks must not be negative, since std::clamp needs its lower bound to be no greater than its
// upper one.
int16_t palKlem(int v, int maks)
{
    return static_cast<int16_t>(std::clamp(v, 0, maks));
}

// Reads an optional sign and the digits after it, and stops at the first other character: "12x"
// gives 12, and a word without leading digits gives 0.
int16_t palTall(std::u16string_view ord)
{
    size_t i = 0;
    bool neg = false;
    if (i < ord.size() && (ord[i] == u'-' || ord[i] == u'+'))
        neg = ord[i++] == u'-';
    int64_t v = 0;
    // Held at 100000 after each digit, so a long row of digits cannot overflow v; the last clamp
    // then brings it into int16_t.
    while (i < ord.size() && ord[i] >= u'0' && ord[i] <= u'9')
        v = std::min<int64_t>(v * 10 + (ord[i++] - u'0'), 100000);
    return static_cast<int16_t>(std::clamp<int64_t>(neg ? -v : v, INT16_MIN, INT16_MAX));
}

std::u16string palTallTekst(int v)
{
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

void palRgbFraCmyk(PalettFarge& f)
{
    CmykTilRgb(f.C, f.M, f.Y, f.K, &f.R, &f.G, &f.B);
}

void palCmykFraRgb(PalettFarge& f)
{
    RgbTilCmyk(f.R, f.G, f.B, &f.C, &f.M, &f.Y, &f.K);
}

} // namespace

uint32_t PalettFarge::Farge() const
{
    return static_cast<uint32_t>(R) | (static_cast<uint32_t>(G) << 8) | (static_cast<uint32_t>(B) << 16);
}

void PalettFarge::SettFigur(int hvilken, int verdi)
{
    switch (hvilken) {
    case 0: R = palKlem(verdi, 255); palCmykFraRgb(*this); return;
    case 1: G = palKlem(verdi, 255); palCmykFraRgb(*this); return;
    case 2: B = palKlem(verdi, 255); palCmykFraRgb(*this); return;
    // The limit depends on the current K, so no ink and K together exceed 100: with K at 40, a C
    // of 80 becomes 60. With K at its default of 100, C, M and Y stay 0 until K is lowered.
    case 3: C = palKlem(verdi, 100 - K); break;
    case 4: M = palKlem(verdi, 100 - K); break;
    case 5: Y = palKlem(verdi, 100 - K); break;
    case 6: K = palKlem(verdi, 100 - std::max({C, M, Y})); break;
    default: return;
    }
    palRgbFraCmyk(*this);
}

void PalettFarge::SettFarge(uint32_t farge)
{
    R = static_cast<int16_t>(farge & 0xFF);
    G = static_cast<int16_t>((farge >> 8) & 0xFF);
    B = static_cast<int16_t>((farge >> 16) & 0xFF);
    palCmykFraRgb(*this);
}

bool cPalettfil::TolkLinje(std::u16string_view linje, PalettFarge& f)
{
    std::vector<std::u16string> ord;
    int64_t pos = 0;
    std::u16string o;
    // At most six words are needed: name, model and four figures. Later words are ignored when
    // parsing, but survive in Linjer while the colour is unchanged.
    while (ord.size() < 6 && UT_HentOrdStreng(linje, pos, &pos, o) != 0)
        ord.push_back(o);
    if (ord.size() < 2 || ord[0].empty())
        return false;
    const std::u16string modell = UT_StoreBokstaverStreng(ord[1]);
    if (modell != u"RGB" && modell != u"CMYK")
        return false;
    // A figure missing from the line counts as 0.
    const auto tall = [&](size_t i) { return i < ord.size() ? palTall(ord[i]) : int16_t{0}; };
    f = PalettFarge{};
    f.Navn = ord[0];
    f.Cmyk = modell == u"CMYK";
    if (f.Cmyk) {
        // Held where the reader of the draw rules holds them.
        f.K = palKlem(tall(5), 100);
        f.C = palKlem(tall(2), 100 - f.K);
        f.M = palKlem(tall(3), 100 - f.K);
        f.Y = palKlem(tall(4), 100 - f.K);
        palRgbFraCmyk(f);
    } else {
        f.R = palKlem(tall(2), 255);
        f.G = palKlem(tall(3), 255);
        f.B = palKlem(tall(4), 255);
        palCmykFraRgb(f);
    }
    return true;
}

// Writes only the figures of the model in Cmyk; those of the other model are computed anew when
// the line is read.
std::u16string cPalettfil::Fargelinje(const PalettFarge& f)
{
    if (f.Cmyk)
        return f.Navn + u" CMYK " + palTallTekst(f.C) + u" " + palTallTekst(f.M) + u" " + palTallTekst(f.Y) + u" " +
               palTallTekst(f.K);
    return f.Navn + u" RGB " + palTallTekst(f.R) + u" " + palTallTekst(f.G) + u" " + palTallTekst(f.B);
}

bool cPalettfil::GyldigNavn(std::u16string_view navn)
{
    return !navn.empty() && navn.find_first_of(u" \t,;\"'") == std::u16string_view::npos;
}

bool cPalettfil::Les(std::u16string_view sti, std::u16string* feil)
{
    Farger.clear();
    Linjer.clear();
    Endret = false;
    if (!KF_LesLinjer(sti, Linjer, feil))
        return false;
    // Lines inside pause blocks are no colours.
    int pause = 0;
    for (size_t i = 0; i < Linjer.size(); ++i) {
        std::u16string navn;
        const int m = UT_PauseMerke(Linjer[i], navn);
        if (m == 1)
            ++pause;
        else if (m == 2 && pause > 0)
            --pause;
        PalettFarge f;
        if (m == 0 && pause == 0 && TolkLinje(Linjer[i], f)) {
            f.Linje = i;
            Farger.push_back(std::move(f));
        }
    }
    return true;
}

bool cPalettfil::Lagre(std::u16string_view sti, std::u16string* feil)
{
    std::vector<std::u16string> ut;
    // Points into Farger, which must not change until the merge is done. New colours have no valid
    // line index and are left out here.
    std::vector<const PalettFarge*> paaLinje(Linjer.size(), nullptr);
    for (const auto& f : Farger)
        if (f.Linje < Linjer.size())
            paaLinje[f.Linje] = &f;
    for (size_t i = 0; i < Linjer.size(); ++i) {
        const PalettFarge* f = paaLinje[i];
        if (f && f->Tilstand == PF_SLETTET)
            continue;
        ut.push_back(f && f->Tilstand == PF_ENDRET ? Fargelinje(*f) : Linjer[i]);
    }
    // Colours added and then deleted have state PF_SLETTET and no line, so neither loop writes
    // them.
    for (const auto& f : Farger)
        if (f.Tilstand == PF_NY)
            ut.push_back(Fargelinje(f));
    // The previous version stays beside the file as "KovlaPal.tmp"; a file
    // made anew has no byte-order mark.
    const std::filesystem::path fil = UT_TilPath(sti);
    std::error_code ec;
    const bool finnes = std::filesystem::is_regular_file(fil, ec);
    // The copy must succeed before the file is replaced; if it fails, the save stops with the old
    // file untouched.
    if (finnes && !KF_KopierFil(sti, UT_FraPath(fil.parent_path() / "KovlaPal.tmp"), feil))
        return false;
    if (!KF_LagreAtomisk(sti, KF_TilUtf8(ut, finnes), feil))
        return false;
    return Les(sti, nullptr);
}

int cPalettfil::Finn(std::u16string_view navn) const
{
    for (size_t i = 0; i < Farger.size(); ++i)
        if (Farger[i].Tilstand != PF_SLETTET && UT_SammenlignI(Farger[i].Navn, navn) == 0)
            return static_cast<int>(i);
    return -1;
}

// The line index is cleared so that a copy of a colour read from the file does not lay claim to
// the original's line.
size_t cPalettfil::LeggTil(const PalettFarge& farge)
{
    PalettFarge f = farge;
    f.Tilstand = PF_NY;
    f.Linje = static_cast<size_t>(-1);
    Farger.push_back(std::move(f));
    Endret = true;
    return Farger.size() - 1;
}

void cPalettfil::Slett(size_t nr)
{
    if (nr >= Farger.size())
        return;
    // Only marked, never erased: the indices of the other colours stay valid, and Lagre needs the
    // entry to know which line to drop.
    Farger[nr].Tilstand = PF_SLETTET;
    Endret = true;
}

void cPalettfil::Endre(size_t nr)
{
    if (nr >= Farger.size())
        return;
    // A new colour stays PF_NY, or it would have no line to replace and would be lost on saving. A
    // deleted one stays deleted.
    if (Farger[nr].Tilstand == PF_LEST)
        Farger[nr].Tilstand = PF_ENDRET;
    Endret = true;
}
