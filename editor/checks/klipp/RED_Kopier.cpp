/*
 * Copies marked groups into a target file in two rounds over the source files. The first round
 * marks with bit 4 what is to be copied and keeps the same marks in bit 5, since bit 4 is cleared
 * group by group as the copies are written. Between the rounds the target's identities and level
 * are read, so that the copies can be fitted to them. The copy step works through the base's group
 * buffer, so the order of its reads and writes matters.
 */
#include "RED_Kopier.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "UT_Prosess.h"

namespace {

constexpr int16_t kopBitKopier = 4;
constexpr int16_t kopBitKopiAv4 = 5;
constexpr int16_t kopBitKantkurve = 17;

// The value of the buffer group's ...LOKALID line from line 3 on; 0 when none.
int16_t kopLokalidLinje(CTirbo& t, std::u16string& verdi)
{
    for (int16_t l = 3; l <= t.LC_AntGi(); ++l) {
        const std::u16string linje = t.LC_GetGi(l);
        if (linje.starts_with(u"...LOKALID ")) {
            verdi = linje.substr(11);
            while (!verdi.empty() && verdi.front() == u' ')
                verdi.erase(0, 1);
            return l;
        }
    }
    return 0;
}

bool kopErFlate(int16_t navn)
{
    return navn == L_FLATE || navn == L_MULTIFLATE;
}

// State of one run. The identities hold for the whole run, since all copies land in the same
// target, while the serial number map is valid for one source file and is emptied by the caller
// between files.
struct KopKjoring {
    CTirbo& t;
    const RED_KOPI& kopi;
    std::unordered_set<std::u16string> lokalid;
    std::unordered_map<int32_t, int32_t> snrKart;
    int32_t nivaa = 2;
    int32_t antall = 0;

    // Copies one group; its copy's serial number, or 0.
    int32_t kopier(const LC_BGR& kilde)
    {
        LC_GR_PARA para;
        if (!t.LC_RxGrRec(&kilde, LC_LES_RB, &para) || para.sGrNavn < 0 || para.sGrNavn == L_HODE ||
            para.sAntGi == 0)
            return 0;
        // Read from the source here and set on the copy once it is written. Bits 4 and 5 are left
        // out because they steer the run itself.
        const uint32_t bits = [&] {
            uint32_t b = 0;
            for (int16_t bit = 1; bit <= 26; ++bit)
                if (bit != kopBitKopiAv4 && bit != kopBitKopier && t.LC_GetBt(&kilde, bit))
                    b |= 1u << bit;
            return b;
        }();
        LC_BGR ny;
        int32_t snr = 0;
        if (t.LC_NyGr(kopi.mal, u".LINJE", &ny, &snr) < 0)
            return 0;
        int16_t antGi;
        int32_t antPkt;
        uint16_t info;
        // The change flag comes along, so that a write-protected group stays so.
        t.LC_CopyGr(&t, &kilde, true, true, &antGi, &antPkt, &info);
        // The mark is taken from the source, as the copy does not carry it yet. Only the first
        // ..KVALITET line goes; the loop ends there because the deletion shifts the line numbers.
        if (kopi.fjernKvalitet && (bits & (1u << kopBitKantkurve))) {
            for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
                if (t.LC_GetGi(l).starts_with(u"..KVALITET")) {
                    t.LC_DelGiL(l, 1);
                    break;
                }
        }
        if (kilde.pFil && kilde.pFil->ulFilType == LC_FILTYPE_GML && kopi.mal->ulFilType == LC_FILTYPE_ZOZO)
            RED_KortInnElementhoder(t);
        std::u16string id;
        // insert both tests and records. If A is free in the target, the first copy with A keeps
        // it and a second source with A gets a new UUID; a group without the line is left without
        // one.
        if (const int16_t l = kopLokalidLinje(t, id); l > 0 && !lokalid.insert(id).second) {
            std::u16string uuid = UT_NyUuid();
            while (!lokalid.insert(uuid).second)
                uuid = UT_NyUuid();
            t.LC_PutGi(l, u"...LOKALID \"" + uuid + u"\"");
        }
        if (kopErFlate(para.sGrNavn) && (info & GI_REF)) {
            const int32_t ant = t.LC_AntallRef();
            std::vector<int32_t> ref(static_cast<size_t>(std::max(ant, 1)));
            int16_t linje = 1, pos = 0;
            const int32_t lest = t.LC_GetRef(ref.data(), ant, &linje, &pos);
            // A reference can be negative, so the map is asked for the absolute value and the sign
            // is put back: with 12 copied as 40, -12 becomes -40. The start and end marks are not
            // serial numbers and pass through.
            for (int32_t k = 0; k < lest; ++k) {
                if (ref[k] == LC_REF_START || ref[k] == LC_REF_SLUTT)
                    continue;
                // A reference with no copy stays as it is.
                if (const auto it = snrKart.find(ref[k] < 0 ? -ref[k] : ref[k]); it != snrKart.end())
                    ref[k] = ref[k] < 0 ? -it->second : it->second;
            }
            t.LC_PutRef(ref.data(), lest);
        }
        t.LC_WxGr(LC_SKRIV_VENT);
        // Taken while the copy is still in the buffer; the drawing below may leave another group
        // there, which is also why the copy is read again after it.
        const int32_t nySnr = t.LC_GetSn();
        for (int16_t bit = 1; bit <= 26; ++bit)
            if (bits & (1u << bit))
                t.LC_SetBt(&ny, bit);
        t.LC_ClrBt(&kilde, kopBitKopier);
        if (kopi.tegn) {
            kopi.tegn(t, ny);
            t.LC_RxGr(&ny, LC_LES_RB, nullptr, nullptr, nullptr);
        }
        // Surfaces need level 4 and groups with nodes level 3; max keeps the highest need seen, so
        // a later plain group cannot lower it.
        if (kopErFlate(para.sGrNavn))
            nivaa = std::max(nivaa, 4);
        else if (info & GI_KP)
            nivaa = std::max(nivaa, 3);
        ++antall;
        return nySnr;
    }
};

} // namespace

int32_t RED_KopierGrupper(CTirbo& t, const RED_KOPI& kopi)
{
    if (!kopi.mal)
        return 0;
    t.LC_ClrBtAlle(kopBitKopier, kopBitKopiAv4);
    // 1. What to copy: the marked groups, and what marked surfaces refer to.
    const bool merkRef = t.MerkRefGrupper;
    // Switched on so that LC_SetBtGrRef below marks the referenced groups too; the caller's value
    // is put back after the loop.
    t.MerkRefGrupper = true;
    LC_FILADM* fil = nullptr;
    t.LC_InitNextFil(&fil);
    while (t.LC_NextFil(&fil, false)) {
        if (fil == kopi.mal)
            continue;
        for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
            const LC_BGR b{fil, n};
            if (!t.LC_GetBt(&b, kopi.utvalgBit) || t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            t.LC_SetBtGrRef(kopBitKopier, 1);
        }
    }
    t.MerkRefGrupper = merkRef;
    t.LC_KombinerBt(kopBitKopier, kopBitKopiAv4, 2);

    KopKjoring k{t, kopi, {}, {}, 2, 0};
    // 2. The identities the target holds already.
    for (int32_t n = 1; n <= t.LC_FiLastGr(kopi.mal); ++n) {
        const LC_BGR b{kopi.mal, n};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        std::u16string id;
        if (kopLokalidLinje(t, id) > 0)
            k.lokalid.insert(id);
    }
    // 3. The target's level.
    const LC_BGR hode{kopi.mal, 0};
    int16_t nivaaLinje = 0;
    if (t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
            const std::u16string linje = t.LC_GetGi(l);
            if (linje.starts_with(u"..ZOZO-NIV\u00C5 ")) {
                nivaaLinje = l;
                int32_t v = 0;
                // The number starts at index 12, after the name and its space. Stopping at 100
                // keeps a long row of digits from overflowing; no digits give 0, which max lifts
                // to 2.
                for (size_t i = 12; i < linje.size() && linje[i] >= u'0' && linje[i] <= u'9' && v < 100; ++i)
                    v = v * 10 + (linje[i] - u'0');
                k.nivaa = std::max(2, v);
                break;
            }
        }
    }
    const int32_t startNivaa = k.nivaa;

    bool avbrutt = false;
    // Mode 1: write-protected groups are read and their copies written.
    const int16_t gavloModus = t.LC_GetGavloModus();
    t.LC_SetGavloModus(1);
    {
        CTirboMasseEndring serie(t);
        t.LC_InitNextFil(&fil);
        while (!avbrutt && t.LC_NextFil(&fil, false)) {
            if (fil == kopi.mal)
                continue;
            // Serial numbers belong to one file, so an entry left from the previous file could
            // lead a reference to the wrong copy.
            k.snrKart.clear();
            for (int pass = 0; pass < 2 && !avbrutt; ++pass) {
                for (int32_t n = 1; n <= t.LC_FiLastGr(fil); ++n) {
                    if (LJ_ErAvbrutt()) {
                        avbrutt = true;
                        break;
                    }
                    const LC_BGR b{fil, n};
                    if (!t.LC_GetBt(&b, kopBitKopier))
                        continue;
                    LC_GR_PARA para;
                    if (!t.LC_GetGrParaBgrRec(&b, &para) || kopErFlate(para.sGrNavn) != (pass == 1))
                        continue;
                    t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                    // Must be read before kopier, which leaves the buffer on another group.
                    const int32_t gammel = t.LC_GetSn();
                    if (const int32_t ny = k.kopier(b); ny > 0)
                        k.snrKart[gammel] = ny;
                }
            }
        }
        // The head gets the level the copies need, also after an abort.
        if (k.nivaa > startNivaa && t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
            // One digit is enough: a raise comes only from kopier, which goes no higher than 4.
            const std::u16string linje = u"..ZOZO-NIV\u00C5 " + std::u16string(1, static_cast<char16_t>(u'0' + k.nivaa));
            if (nivaaLinje > 0) {
                t.LC_PutGi(nivaaLinje, linje);
            } else {
                const int16_t l = t.LC_AppGiL();
                t.LC_PutGi(l, linje);
            }
            t.LC_WxGr(LC_SKRIV_VENT);
        }
    }
    t.LC_SetGavloModus(gavloModus);
    // The copied sources carry bits 4 and 5 again.
    t.LC_KombinerBt(kopBitKopiAv4, kopBitKopier, 2);
    return k.antall;
}

int16_t RED_KortInnElementhoder(CTirbo& t)
{
    int16_t antall = 0;
    const auto niva = [](std::u16string_view l) {
        size_t n = 0;
        while (n < l.size() && l[n] == u'.')
            ++n;
        return n;
    };
    for (int16_t l = 2; l < t.LC_AntGi(); ++l) {
        const std::u16string linje = t.LC_GetGi(l);
        const size_t n = niva(linje);
        // Example: ..IDENT abc followed by ...LOKALID x is level 2 before level 3 and becomes
        // ..IDENT; followed by another line with two dots it stays whole. Lines without leading
        // dots are skipped, and the last line has no next one to compare with.
        if (n == 0 || n >= niva(t.LC_GetGi(static_cast<int16_t>(l + 1))))
            continue;
        const size_t slutt = linje.find_first_of(u" \t", n);
        if (slutt == std::u16string::npos)
            continue;
        t.LC_PutGi(l, linje.substr(0, slutt));
        ++antall;
    }
    return antall;
}
