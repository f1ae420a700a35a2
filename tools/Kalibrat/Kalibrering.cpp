/*
 * Converts one common-point file into a ZOZO file through a CTirbo object that the caller owns.
 * Kalibrer() first reads and checks the whole input, so a bad line ends the run before any output
 * is begun. It then finds the area of the points, writes the head and the point groups under the
 * temporary name that TryggUtfil gives, and completes that file only after the writer has closed.
 * Messages from the base are caught by Meldinger and become part of the reason in the result.
 */
#include "Kalibrering.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "FellesPunktFil.h"
#include "TryggUtfil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "ZozoPunktSkriver.h"

namespace fs = std::filesystem;

namespace {

constexpr int16_t kKoordsys = 84;
constexpr double kEnhet = 1e-13;
// The progress assumes records of 96 bytes.
constexpr double kPostBytes = 96.0;

// The base's messages during a run: none is shown, the last one tells why
// the base failed.
class Meldinger : public CTirboMsgHandler {
public:
    Meldinger()
    {
        m_ucError = 1;
        m_ucCancel = 1;
    }
    void Error(int16_t nr, std::u16string_view, std::u16string_view tekst) override
    {
        const char16_t* t = nullptr;
        LC_GetFeilmelding(static_cast<int16_t>(nr - LC_MELDING_BASE), &t);
        // When t is still null only the additional text below is kept. Each call replaces the
        // message before it.
        siste = t ? t : u"";
        if (!tekst.empty()) {
            siste += u' ';
            siste += tekst;
        }
        UT_KomprimerBlanke(siste.data());
        // Squeezing the blanks shortens the text in place but not the string's own length, which
        // is cut here to the new terminator.
        siste.resize(std::char_traits<char16_t>::length(siste.c_str()));
    }
    int16_t Cancel() override { return 0; }
    std::u16string siste;
};

// Installs the handler on the base for its lifetime.
class Installert {
public:
    // The previous handler is read before the new one is set, and the destructor puts it back on
    // every way out of Kalibrer(). The handler given must outlive this object.
    Installert(CTirbo& t, CTirboMsgHandler& m) : t_(t), forrige_(t.LC_GetMsgHandler()) { t.LC_SetMsgHandler(&m); }
    ~Installert() { t_.LC_SetMsgHandler(forrige_); }

private:
    CTirbo& t_;
    CTirboMsgHandler* forrige_;
};

std::u16string sitert(const fs::path& p) { return u"\"" + UT_FraPath(p) + u"\""; }

std::u16string systemfeil(int nr) { return UT_StrError(nr); }

} // namespace

fs::path KalibratUtfil(const fs::path& innfil, std::u16string_view versjon)
{
    std::u16string v(versjon);
    // A separator in the version would move the output to another folder. Kalibrer() has already
    // refused such versions, so this matters to other callers. An input /data/punkt.bin with
    // version V2 gives /data/punkt_V2.SOS.
    for (char16_t& c : v)
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            c = u'_';
    return innfil.parent_path() / UT_TilPath(UT_FraPath(innfil.stem()) + u"_" + v + u".SOS");
}

KalibratResultat Kalibrer(CTirbo& tirbo, const fs::path& inn, const KalibratVarsel& varsel)
{
    KalibratResultat res;
    // Every failure ends through here. res.utfil is left as it is, so a failure after the name is
    // settled still carries it.
    auto feil = [&](std::u16string grunn) {
        res.ok = false;
        res.feil = std::move(grunn);
        return res;
    };
    auto fremdrift = [&](int prosent) {
        if (varsel.fremdrift)
            varsel.fremdrift(std::clamp(prosent, 0, 100));
    };

    std::error_code ec;
    fs::path innfil = fs::absolute(inn, ec);
    if (ec)
        innfil = inn;

    // The input: the version, then the points.
    FellesPunktInnhold innhold;
    uint64_t storrelse = 0;
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> fil(std::fopen(innfil.c_str(), "rb"), &std::fclose);
        if (!fil)
            return feil(u"Kan ikke åpne innfilen " + sitert(innfil) + u": " + systemfeil(errno));
        auto ingenFellespunktfil = [&](const std::u16string& grunn) {
            return feil(u"Innfilen " + sitert(innfil) + u" er ingen fellespunkt-fil: " + grunn + u".");
        };
        // Size 0 stands for unknown: the limit below then lets the file through and no progress is
        // reported during the points.
        storrelse = fs::file_size(innfil, ec);
        if (ec)
            storrelse = 0;
        if (storrelse > kMaksFilBytes)
            return ingenFellespunktfil(u"den er større enn " + UT_TegnsettTilWString(std::to_string(kMaksFilBytes)) +
                                       u" byte");
        FellesPunktLeser leser(fil.get());
        std::string linje;
        if (!leser.LesLinje(kVersjonTegn, linje)) {
            if (leser.feil())
                return feil(u"Kan ikke lese innfilen " + sitert(innfil) + u": " + systemfeil(leser.feil().value()));
            return feil(u"Innfilen " + sitert(innfil) + u" er tom.");
        }
        // The version names the output: checked before it is used.
        innhold.versjon = TolkVersjon(linje);
        if (const std::u16string grunn = VersjonFeil(innhold.versjon); !grunn.empty())
            return ingenFellespunktfil(grunn);
        innhold.versjon = TrimmetVersjon(innhold.versjon);
        FellesPunkt p;
        for (size_t nr = 2; leser.LesLinje(kPostTegn, linje); ++nr) {
            if (!TolkFellesPunkt(linje, p))
                continue;
            if (const std::u16string grunn = PostFeil(linje); !grunn.empty())
                return ingenFellespunktfil(u"linje " + UT_TegnsettTilWString(std::to_string(nr)) + u" " + grunn);
            if (innhold.punkter.size() == kMaksPunkter)
                return ingenFellespunktfil(u"den har flere enn " +
                                           UT_TegnsettTilWString(std::to_string(kMaksPunkter)) + u" punkter");
            innhold.punkter.push_back(p);
        }
        res.utfil = KalibratUtfil(innfil, innhold.versjon);
        if (varsel.utfil)
            varsel.utfil(res.utfil);
        // LesLinje() ends the loop in the same way for a read error as for the end of the file, so
        // the difference is asked for here; otherwise a half-read input would be converted.
        if (leser.feil())
            return feil(u"Kan ikke lese innfilen " + sitert(innfil) + u": " + systemfeil(leser.feil().value()));
    }

    // The area of the points, in seconds of arc (0 0 0 0 without points).
    double omr[4] = {0.0, 0.0, 0.0, 0.0};
    // The order is west, south, east, north. The first point sets all four, since starting from
    // the zeros would stretch the area to 0, 0. Longitude 10.5 and latitude 60 give 37800 and
    // 216000.
    for (size_t i = 0; i < innhold.punkter.size(); ++i) {
        const double ost = innhold.punkter[i].lengde * 3600.0, nord = innhold.punkter[i].bredde * 3600.0;
        if (i == 0) {
            omr[0] = omr[2] = ost;
            omr[1] = omr[3] = nord;
        } else {
            omr[0] = std::min(omr[0], ost);
            omr[1] = std::min(omr[1], nord);
            omr[2] = std::max(omr[2], ost);
            omr[3] = std::max(omr[3], nord);
        }
    }

    TryggUtfil ut;
    if (!ut.Start(res.utfil, ec)) {
        if (ec == std::errc::device_or_resource_busy)
            return feil(u"ZOZO-filen " + sitert(res.utfil) + u" er i bruk av et annet program.");
        return feil(u"Kan ikke lage ZOZO-filen " + sitert(res.utfil) + u": " + systemfeil(ec.value()));
    }

    Meldinger meldinger;
    // Declared after meldinger, so it is destroyed first and the base is not left with a pointer
    // to a dead handler.
    Installert installert(tirbo, meldinger);
    auto baseFeil = [&](const char16_t* hva) {
        return feil(std::u16string(hva) + sitert(res.utfil) +
                    (meldinger.siste.empty() ? u"." : u": " + meldinger.siste));
    };
    try {
        ZozoPunktSkriver zozo(tirbo);
        // The provisional area of the new head is replaced before it is written.
        if (!zozo.Ny(ut.Midlertidig(), kKoordsys, kEnhet, -151000.0, -151000.0, 151000.0, 1000.0))
            return baseFeil(u"Kan ikke lage ZOZO-filen ");
        zozo.LeggTilHodelinje(u"..FELLESPUNKT-VERSJON " + innhold.versjon);
        if (innhold.punkter.empty())
            zozo.SettTomtOmraade();
        else
            zozo.SettOmraade(omr[0], omr[1], omr[2], omr[3]);
        zozo.SkrivHode();
        // The points reach the file in a few writes, not one each.
        CTirboJobbSkriving skriving(tirbo);
        std::vector<std::u16string> ginfo(3);
        ginfo[0] = u"..PTEMA 1000";
        for (size_t i = 0; i < innhold.punkter.size(); ++i) {
            // i counts the points already written: in a file of 9600 bytes, i = 50 gives 50 * 96 /
            // 9600 * 100 = 50. Lines shorter than 96 bytes can take the value past 100, where
            // fremdrift() holds it.
            if (storrelse > 0)
                fremdrift(static_cast<int>(static_cast<double>(i) * kPostBytes / static_cast<double>(storrelse) * 100.0));
            const FellesPunkt& p = innhold.punkter[i];
            ginfo[1] = u"..NAVN " + p.navn;
            ginfo[2] = u"..TYPE " + p.type;
            zozo.SkrivPunktGruppe(u".PUNKT", ginfo, p.lengde * 3600.0, p.bredde * 3600.0);
        }
        skriving.Fullfor();
        zozo.Lukk();
    } catch (const CTirboFilFeil&) {
        // The base's own reason is in meldinger, which still lives here because it is declared
        // outside the try.
        return baseFeil(u"Kan ikke skrive ZOZO-filen ");
    } catch (const std::system_error& e) {
        return feil(u"Kan ikke skrive ZOZO-filen " + sitert(res.utfil) + u": " + systemfeil(e.code().value()));
    } catch (const std::exception& e) {
        std::u16string hva;
        UT_Utf8TilUnicode(e.what(), hva);
        return feil(u"Kan ikke skrive ZOZO-filen " + sitert(res.utfil) + u": " + hva);
    }
    // Reached only when the writes and the close went through without an exception; the returns
    // above leave without completing the output.
    if (!ut.Fullfor(ec))
        return feil(u"Kan ikke skrive ZOZO-filen " + sitert(res.utfil) + u": " + systemfeil(ec.value()));
    fremdrift(100);
    res.ok = true;
    res.antallPunkter = innhold.punkter.size();
    return res;
}
