// Reference lines of the buffer group (..REF and the older ".."): telling
// them, removing them, counting, reading and writing them as arrays of
// signed serial numbers, and the serial numbers they name.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "LC_RefTekst.h"
#include "UT_Tekst.h"

namespace {

bool refStarterMed(std::u16string_view s, std::u16string_view p)
{
    return s.substr(0, p.size()) == p;
}

// The references of a text; with oyer, those inside islands go there.
struct RefLeser {
    // Kept between calls of Les, so an island opened on one line may be closed on a later one.
    bool iOy = false;
    std::vector<LC_REF_DEL> deler;
    void Les(std::u16string_view t, std::vector<int32_t>& ytre, std::vector<int32_t>* oyer)
    {
        LC_DelRefTekst(t, deler);
        for (const LC_REF_DEL& d : deler) {
            if (d.type == LC_REF_DEL::START) {
                iOy = true;
            } else if (d.type == LC_REF_DEL::SLUTT) {
                iOy = false;
            } else if (d.harTall) {
                // The sign is put back here: ":-12" arrives as minus with snr 12 and is stored as
                // -12.
                const int32_t snr = d.minus ? -d.snr : d.snr;
                if (!iOy)
                    ytre.push_back(snr);
                else if (oyer)
                    oyer->push_back(snr);
            }
        }
    }
};

// The GINFO lines of a group's record, without touching the buffer.
std::vector<std::u16string> lesGinfo(CTirbo& t, LC_FILADM* pFil, int32_t nr)
{
    std::vector<std::u16string> linjer;
    const LC_GRTAB_LINJE* g = t.LI_GetGrt(pFil, nr);
    if (g->sAntGi == 0 || g->n64RbPos < 0)
        return linjer;
    const int32_t n = std::max(g->lAntPkt, 0);
    std::vector<char16_t> gi(g->ulAntTegnGi + 1u);
    std::vector<double> ost(static_cast<size_t>(n) + 1), nord(static_cast<size_t>(n) + 1);
    std::vector<LC_PUNKT> pkt(static_cast<size_t>(n) + 1);
    std::vector<char16_t> pi(static_cast<size_t>(std::max(g->lAntTegnPi, 0)) + 1);
    t.LI_ReadRb(pFil, static_cast<uint64_t>(g->n64RbPos), gi.data(), g->ulAntTegnGi, ost.data(), nord.data(),
                pkt.data(), n, pi.data(), g->lAntTegnPi, g->sAntGi);
    size_t pos = 0;
    for (int16_t l = 0; l < g->sAntGi && pos < g->ulAntTegnGi; ++l) {
        const std::u16string_view s(&gi[pos]);
        linjer.emplace_back(s);
        // The lines lie end to end, each closed by a zero: "..REF :1" is 8 long, so the next one
        // starts 9 further on.
        pos += s.size() + 1;
    }
    return linjer;
}

// The references of a list of GINFO lines (line 1 is the name line).
void lesRef(const std::vector<std::u16string>& linjer, std::vector<int32_t>& ytre, std::vector<int32_t>* oyer)
{
    RefLeser r;
    bool forrige = false;
    for (size_t l = 1; l < linjer.size(); ++l) {
        const bool ref = CTirbo::LC_ErRefLinje(linjer[l], forrige);
        if (ref)
            r.Les(linjer[l], ytre, oyer);
        forrige = ref;
    }
}

} // namespace

// A line opens a reference block when it is ".." or "..REF", alone or followed by a blank, so
// "..REFX" does not match. Otherwise it counts only as a continuation: after "..REF :1" the line
// ":2 :3" is one, while an empty line or another line with a leading dot ends the block. Callers
// that walk the lines pass the last answer on.
bool CTirbo::LC_ErRefLinje(std::u16string_view linje, bool forrigeVarRef)
{
    if (refStarterMed(linje, u".. ") || refStarterMed(linje, u"..REF ") || linje == u".." || linje == u"..REF")
        return true;
    return forrigeVarRef && !linje.empty() && linje[0] != u'.';
}

int16_t CTirbo::LC_DelRef()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0;
    int16_t l = 2;
    while (l <= LC_AntGi()) {
        if (!LC_ErRefLinje(LC_GetGiPeker(l), false)) {
            ++l;
            continue;
        }
        // m runs past continuation lines and reference blocks that follow directly, up to the next
        // dotted line of another kind. An empty line in between does not stop it and goes too.
        int16_t m = static_cast<int16_t>(l + 1);
        while (m <= LC_AntGi()) {
            const char16_t* t = LC_GetGiPeker(m);
            if (t[0] == u'.' && !LC_ErRefLinje(t, false))
                break;
            ++m;
        }
        LC_DelGiL(l, static_cast<int16_t>(m - l));
    }
    m_pAktGrt->usInfo &= static_cast<uint16_t>(~(GI_REF | GI_OY_REF));
    return LC_AntGi();
}

// The outer references come first and then, with medOyer, those of the islands; without it island
// references are dropped. With no group in the buffer the list is empty.
void CTirbo::LesRefSnr(std::vector<int32_t>& snr, bool medOyer)
{
    snr.clear();
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    const std::vector<std::u16string> linjer = BufferGinfolinjer();
    std::vector<int32_t> oyer;
    lesRef(linjer, snr, medOyer ? &oyer : nullptr);
    LC_FILADM* pFil = m_AktBgr.pFil;
    for (int32_t s : oyer) {
        // A surface in an island stands for its outer boundary.
        const int32_t nr = LI_GetSnr(pFil, std::abs(s));
        if (nr >= 0 && nr < pFil->lAntGr && LI_GetGrt(pFil, nr)->sGrNavn == L_FLATE) {
            // The nullptr leaves out the islands of that surface itself, so the lookup goes one
            // level down and no further.
            std::vector<int32_t> ytre;
            lesRef(lesGinfo(*this, pFil, nr), ytre, nullptr);
            snr.insert(snr.end(), ytre.begin(), ytre.end());
        } else {
            snr.push_back(s);
        }
    }
}

void LC_MeldRefFeil(CTirbo& t, LC_FILADM* pFil, std::u16string_view tekst)
{
    // Set before the returns below, so the file is marked even when the message is held back or
    // already given.
    pFil->sLeseFlagg |= LES_ULOVLIG_REF;
    // Held back on a thread that reads ahead: it is told where it counts.
    if (HL_Demper::Demp())
        return;
    // Once a file by the text alone: a drawing, which may not have the
    // file's text open, tells no line.
    if (!pFil->RefFeilMeldt.emplace(tekst).second)
        return;
    if (tekst.ends_with(u'\n'))
        tekst.remove_suffix(1);
    const std::u16string linje = std::u16string(tekst) + t.LC_GruppeLinjested();
    LC_BGR bgr;
    // ForsteRefFeil is set only by the first group noted for the file: a later group makes the set
    // larger than one, and a repeat in the same group fails the insert.
    if (t.LC_GetCurBgr(&bgr) && bgr.pFil == pFil && pFil->RefFeilGrupper.insert(bgr.lNr).second &&
        pFil->RefFeilGrupper.size() == 1)
        pFil->ForsteRefFeil = linje;
    HL_Logg(linje + u"\n");
}

std::u16string CTirbo::LC_GruppeLinjested()
{
    LC_BASEBLOKK* b = m_pBase.get();
    // n64SosPos is a position in the text of the group's own file, so the loaded text is used only
    // when that file owns it; otherwise the place is left empty.
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->n64SosPos < 0 || !b || b->pDataEier != m_AktBgr.pFil ||
        !b->Data)
        return {};
    return LB_Linjested(b->Data.get(), &b->Leser, m_pAktGrt->n64SosPos);
}

// Splits a line into brackets and ":" references, in order, passing over all other characters. pos
// counts from the start of the line even when fra is above 0, so LC_GetRef can hand it back as
// fra.
void LC_DelRefTekst(std::u16string_view t, std::vector<LC_REF_DEL>& deler, size_t fra)
{
    deler.clear();
    t = t.substr(0, LC_REF_MAKS_LINJE);
    for (size_t i = fra; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c == u'(' || c == u')') {
            LC_REF_DEL d;
            d.type = c == u'(' ? LC_REF_DEL::START : LC_REF_DEL::SLUTT;
            d.pos = i;
            deler.push_back(d);
        } else if (c == u':') {
            LC_REF_DEL d;
            d.pos = i;
            size_t j = i + 1;
            if (j < t.size() && t[j] == u'-') {
                d.minus = true;
                ++j;
            }
            int64_t v = 0;
            while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') {
                d.harTall = true;
                // Held at INT32_MAX digit by digit: v * 10 then cannot overflow 64 bits, and both
                // the number and its negative fit in 32.
                v = std::min<int64_t>(v * 10 + (t[j] - u'0'), INT32_MAX);
                ++j;
            }
            d.snr = static_cast<int32_t>(v);
            deler.push_back(d);
            i = j - 1;
        }
    }
}

namespace {

constexpr char16_t ULOVLIG_REF[] = u"Ulovlig referanse \"%s\" i gruppe \"%s : %s\"\n";

} // namespace

// Counts the entries LC_GetRef delivers, brackets included: "..REF :1 (:2 :3)" gives 5. A ":" with
// neither digit nor minus is reported and not counted.
int32_t CTirbo::LC_AntallRef()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0;
    int32_t antall = 0;
    bool forrige = false;
    std::vector<LC_REF_DEL> deler;
    for (int16_t l = 2; l <= LC_AntGi(); ++l) {
        const std::u16string_view linje = LC_GetGiPeker(l);
        forrige = LC_ErRefLinje(linje, forrige);
        if (!forrige)
            continue;
        LC_DelRefTekst(linje, deler);
        for (const LC_REF_DEL& d : deler) {
            if (d.type != LC_REF_DEL::REF || d.harTall || d.minus) {
                ++antall;
            } else {
                LC_MeldRefFeil(*this, m_AktBgr.pFil, UT_Fmt(ULOVLIG_REF, linje, m_AktBgr.pFil->Navn, LC_GetGiPeker(1)));
            }
        }
    }
    return antall;
}

int32_t CTirbo::LC_GetRef(int32_t* ref, int32_t maks, int16_t* linje, int16_t* pos)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || *linje > LC_AntGi())
        return 0;
    const int16_t fra = std::max<int16_t>(*linje, 2);
    // Whether the line before the first one continues a reference block.
    bool forrige = false;
    // Needed when going on inside a block: a continuation line is known only from the lines before
    // it.
    for (int16_t l = 2; l < fra; ++l)
        forrige = LC_ErRefLinje(LC_GetGiPeker(l), forrige);
    int32_t antall = 0;
    std::vector<LC_REF_DEL> deler;
    for (int16_t l = fra; l <= LC_AntGi(); ++l) {
        const std::u16string_view tekst = LC_GetGiPeker(l);
        forrige = LC_ErRefLinje(tekst, forrige);
        if (!forrige)
            continue;
        const size_t start = l == *linje && *pos > 0 ? static_cast<size_t>(*pos) : 0;
        LC_DelRefTekst(tekst, deler, start);
        for (const LC_REF_DEL& d : deler) {
            const bool tall = d.type == LC_REF_DEL::REF && (d.harTall || d.minus);
            if (d.type == LC_REF_DEL::REF && !tall) {
                LC_MeldRefFeil(*this, m_AktBgr.pFil, UT_Fmt(ULOVLIG_REF, tekst, m_AktBgr.pFil->Navn, LC_GetGiPeker(1)));
                continue;
            }
            // The part that did not fit is where the next call starts. With maks 2, "..REF :1 :2
            // :3" gives 1 and 2 and leaves pos at 12, the colon of ":3".
            if (antall >= maks) {
                *linje = l;
                *pos = static_cast<int16_t>(d.pos);
                return antall;
            }
            if (d.type == LC_REF_DEL::START)
                ref[antall++] = LC_REF_START;
            else if (d.type == LC_REF_DEL::SLUTT)
                ref[antall++] = LC_REF_SLUTT;
            else
                ref[antall++] = d.minus ? -d.snr : d.snr;
        }
    }
    *linje = static_cast<int16_t>(LC_AntGi() + 1);
    *pos = 0;
    // linje now lies past the last line, so a further call with it returns 0 and ends the caller's
    // loop.
    return antall;
}

// Replaces the group's references with those of ref, in the layout LC_GetRef delivers; an antall
// of 0 or less only removes them. In the newer form 1, LC_REF_START, -2, 3, LC_REF_SLUTT becomes
// "..REF :1 (:-2 :3)".
int16_t CTirbo::LC_PutRef(const int32_t* ref, int32_t antall)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return 0;
    LC_DelRef();
    if (antall <= 0)
        return LC_AntGi();
    LC_FILADM* pFil = m_AktBgr.pFil;
    pFil->sZozoNivaBehov = std::max<int16_t>(pFil->sZozoNivaBehov, 4);
    // From 220 on, the following lines carry no prefix and are known by the line before them;
    // older files get ".. " on each line.
    const bool ny = pFil->sZozoVersjon >= 220;
    const std::u16string fortsett = ny ? u"" : u".. ";
    std::u16string t = ny ? u"..REF " : u".. ";
    auto skriv = [&]() {
        const int16_t foer = LC_AntGi();
        const int16_t l = LC_AppGiL();
        // An unchanged count means no line was added, and writing would then replace the last
        // existing one.
        if (l != foer)
            LC_PutGi(l, t.substr(0, LC_REF_MAKS_LINJE));
    };
    auto blankSist = [&]() { return !t.empty() && UT_ErBlank(t.back()); };
    for (int32_t i = 0; i < antall; ++i) {
        const int32_t r = ref[i];
        // A closing bracket stays on the current line whatever its length; other parts start a new
        // line once 66 characters are passed.
        if (r != LC_REF_SLUTT && t.size() > 66) {
            skriv();
            t = fortsett;
        }
        if (r == LC_REF_START) {
            if (!t.empty() && !blankSist())
                t += u' ';
            t += u'(';
        } else if (r == LC_REF_SLUTT) {
            if (!t.empty() && t.back() == u'.')
                t += u' ';
            t += u')';
        } else {
            if (!t.empty() && !blankSist() && t.back() != u'(')
                t += u' ';
            t += UT_Fmt(u":%ld", r);
        }
    }
    skriv();
    return LC_AntGi();
}
