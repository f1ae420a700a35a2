/*
 * Turns conflict sets and error results into log lines, .fnk report lines, message lists and
 * dialog texts, and works out and keeps the cause of a failure. The conflict functions walk their
 * set through forHverKonflikt and differ mainly in which conflicts they filter out. Two pieces of
 * state are shared between threads, the installed display function and the stored cause, each
 * behind its own mutex. Gavlo_NullstillAarsak has to come before a new operation, since
 * Gavlo_SettAarsak does not replace a cause already held. The display functions return at once
 * while a macro runs.
 */
#include "GavloRapport.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <mutex>

#include "MakroTilstand.h"
#include "Notify.h"
#include "RapportFil.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiResult.h"

namespace {

// The position is the error code, so the order must not change: a name put in the middle shifts
// all codes after it. Code 32, for instance, is "UnableToLockFeature". Raise the size along with
// the list; a size too large leaves null pointers at the end.
constexpr std::array<const char16_t*, 61> kKoder = {
    u"Information", u"UnknownError", u"ClockInformation", u"OracleErrorCode", u"DatabaseConnectionNotOpen",
    u"IllegalParameter", u"BadParameterToOpen", u"DatabasenameToLong", u"UnableToConnect",
    u"UnknownSpatialQueryType", u"ErrorInChildFunction", u"NoAttributes", u"ValueExceedsLength",
    u"ValueTruncatedToFieldLength", u"ErrorCursorExecute", u"IllegalAction", u"UnknownTypeCode",
    u"CalculationNotImplemented", u"FaildWhenConvertingOracleData", u"UnknownAttribute", u"QueryNotSupported",
    u"EmptyDataset", u"UpdatedPersistentID", u"NoPointerToTypeRegistry", u"PositionWstructAttsNotSupported",
    u"PositionWstructAttsIllegalFieldName", u"PositionWstructAttWithoutTypeDef", u"NoDefaultAttributeType",
    u"FeatureTypeIsReferenced", u"AttributeTypeIsReferencedBySpatialType", u"IllegalPointerToTypeRegistry",
    u"CanNotConvertGeometryToOracleFormat", u"UnableToLockFeature", u"BadUnLockKey",
    u"CanNotLocateTransformationRow", u"ReceivedUpdateActionWithNegativeFeatureID", u"AttributeTypeIsUsed",
    u"NegativePersistentID", u"FeatureTypeNameAlreadyUsed", u"ActionSequenceWasCommited",
    u"ActionSequenceWasRollbacked", u"FailedToLockOracleSequence_Z_Sequence", u"ShutdownAbort",
    u"ReceivedUpdateActionWithNegativeUnlockKey", u"UnableToDeleteRelations", u"UnableToUpdateFeatureRefBitFlag",
    u"GotAnReplaceActionWithoutGeodataset", u"GotAnReplaceActionWithoutMetaFeatures", u"UnableToUpdateGeometry",
    u"UnableToLockGeometry", u"ActionSequenceIsEmpty", u"ReceivedUpdateActionWithNegativePersistentID",
    u"ReceivedCreateActionWithPositivePersistentID", u"TransformationFailed", u"MissingMandatoryAttribute",
    u"AttributeTypeNotOnCurrentFeatureType", u"MultipleUseOfAttributeType", u"SpatialMissingType",
    u"MismatchBetweenSpatialDimsAndDataFormatArray", u"IllegalArc", u"EqualPersistentIds"};

constexpr int kClockInformation = 2;

// Calls gjor in index order; a null set counts as empty and null conflicts are passed over. The
// callback cannot stop the walk, so callers that want the first hit test their own result at the
// start of each call.
template <class F>
void forHverKonflikt(const ZdiConflictSet* sett, F&& gjor)
{
    if (!sett)
        return;
    for (int i = 0; i < sett->numConflicts(); ++i)
        if (const ZdiConflict* k = sett->getConflict(static_cast<uint32_t>(i)))
            gjor(*k);
}

// Level 0 and lost-connection conflicts do not count, so a set holding nothing else gives false.
// Once one is found, the text comparison is skipped for the rest.
bool harAlvorlig(const ZdiConflictSet* sett)
{
    bool funnet = false;
    forHverKonflikt(sett,
                    [&](const ZdiConflict& k) { funnet = funnet || (k.getLevel() != 0 && !Gavlo_ErForbindelseskonflikt(k)); });
    return funnet;
}

std::mutex g_visningLaas;
GavloKonfliktVisning g_visning;

void visLinjer(const std::vector<std::u16string>& linjer)
{
    // The function is copied under the lock but called outside it. It may wait for the user, and a
    // call from it to Gavlo_SettKonfliktVisning would otherwise lock the same mutex twice.
    GavloKonfliktVisning v;
    {
        std::lock_guard<std::mutex> laas(g_visningLaas);
        v = g_visning;
    }
    if (v)
        v(linjer);
}

} // namespace

const char16_t* Gavlo_NivaaNavn(int nivaa)
{
    switch (nivaa) {
    case 0:
        return u"Level_Information";
    case 1:
        return u"Level_RequestProblem";
    case 2:
        return u"Level_RequestRejected";
    case 20:
        return u"Level_Aborted";
    case 21:
        return u"Level_RequestAborted";
    case 22:
        return u"Level_ActionAborted";
    default:
        return u"Ukjent";
    }
}

const char16_t* Gavlo_KonfliktkodeNavn(int kode)
{
    if (kode == -1)
        return u"UnknownConflict";
    // The upper limit follows the table, so a longer table needs no change here.
    if (kode >= 0 && kode < static_cast<int>(kKoder.size()))
        return kKoder[static_cast<size_t>(kode)];
    return u"Ukjent";
}

std::u16string Gavlo_KonfliktTekst(const ZdiConflict& konflikt, bool medPosisjon)
{
    std::u16string tekst = UT_TegnsettTilWString(konflikt.getDescription());
    const ZdiAttribute* a = konflikt.getAttribute();
    // The type code must be checked before the cast below, which does no check of its own. In
    // every case but the full match, the description alone is returned.
    if (!medPosisjon || !a || a->type_code() != ZdiStructAttribute::classCode || a->getName() != "KOORDINAT")
        return tekst;
    const auto* s = static_cast<const ZdiStructAttribute*>(a);
    // A coordinate that is missing, or is not a real attribute, is printed as 0.00.
    double nord = 0.0, ost = 0.0;
    for (int i = 0; i < s->numAttributes(); ++i) {
        const ZdiAttribute* m = s->getAttribute(static_cast<uint32_t>(i));
        if (!m || m->type_code() != ZdiRealAttribute::classCode)
            continue;
        const double v = static_cast<const ZdiRealAttribute*>(m)->getValue();
        const std::string navn = m->getName();
        // Attribute names are 8-bit text, so Ø is compared as the single byte D8 (Latin-1).
        if (navn == "NORD" || navn == "Nord")
            nord = v;
        else if (navn == "\xD8ST" || navn == "\xD8st")
            ost = v;
    }
    // With 6643010.5 and 250000 this adds "  ( N: 6643010.50  Ø: 250000.00 )".
    tekst += UT_Fmt(u"  ( N: %.2f  Ø: %.2f )", nord, ost);
    return tekst;
}

void Gavlo_LoggFeilresultat(std::FILE* logg, const ZdiErrorResult* feil, std::u16string_view tekst,
                            std::u16string_view aarsak)
{
    if (!logg)
        return;
    UT_SkrivLinje(logg, tekst);
    // Only a cause that names the connection replaces the result's own text; any other cause is
    // ignored here. With no result either, the line ends after the dash.
    UT_SkrivFormatert(logg, u"-  %s\r\n",
                      Gavlo_AarsakErForbindelse(aarsak) ? std::u16string(aarsak)
                      : feil                           ? UT_TegnsettTilWString(feil->getErrorMsg())
                                                       : std::u16string());
}

void Gavlo_LoggKonflikter(std::FILE* logg, const ZdiConflictSet* sett, std::u16string_view kilde)
{
    if (!logg || !sett)
        return;
    bool hode = false;
    forHverKonflikt(sett, [&](const ZdiConflict& k) {
        // Other level 0 conflicts are logged, unlike in the .fnk report, the message list and the
        // dialog, which leave out the whole level.
        if ((k.getLevel() == 0 && k.getECode() == kClockInformation) || Gavlo_ErForbindelseskonflikt(k))
            return;
        // The heading waits for the first conflict that passes the filter, so a set with nothing
        // to log leaves the log untouched.
        if (!hode) {
            // The write-back's own transaction set comes without a source.
            UT_SkrivFormatert(logg, u"\r\nKonflikter fra: %s\r\n", kilde.empty() ? u"transaksjonen" : kilde);
            hode = true;
        }
        const std::u16string tekst = Gavlo_KonfliktTekst(k);
        int32_t snr = 0;
        // Runs once per logged conflict, and each call reads the whole .SNR file again. Without a
        // number the line is still written, just without Snr.
        if (Gavlo_FinnSnr(kilde, k.getFeatureId(), &snr))
            UT_SkrivFormatert(logg, u" > %s :  Level=%d (%s), ECode=%d (%s), Id=%lld, Snr=%ld\r\n", tekst,
                              k.getLevel(), Gavlo_NivaaNavn(k.getLevel()), k.getECode(),
                              Gavlo_KonfliktkodeNavn(k.getECode()), static_cast<long long>(k.getFeatureId()), snr);
        else
            UT_SkrivFormatert(logg, u" > %s :  Level=%d (%s), ECode=%d (%s), Id=%lld\r\n", tekst, k.getLevel(),
                              Gavlo_NivaaNavn(k.getLevel()), k.getECode(), Gavlo_KonfliktkodeNavn(k.getECode()),
                              static_cast<long long>(k.getFeatureId()));
    });
}

void Gavlo_NullstillFnk(std::u16string_view datafil)
{
    if (datafil.empty())
        return;
    LagRapportFil(datafil, u".fnk", true);
}

void Gavlo_SkrivFnk(const ZdiConflictSet* sett, std::u16string_view datafil, std::u16string_view kilde)
{
    // Tested before opening, so a set without serious conflicts does not touch the report.
    if (datafil.empty() || !harAlvorlig(sett))
        return;
    CRapportFil fil = AapneRapfil(datafil, u".fnk");
    if (!fil.Aapen())
        return;
    forHverKonflikt(sett, [&](const ZdiConflict& k) {
        int32_t snr = 0;
        // A line is keyed by serial number, as in "a.zoz"(12) : text, so a conflict whose feature
        // has no number in the .SNR file is left out.
        if (k.getLevel() != 0 && Gavlo_FinnSnr(kilde, k.getFeatureId(), &snr))
            fil.Skriv(UT_Fmt(u"\"%s\"(%d) : %s\r\n", datafil, snr, Gavlo_KonfliktTekst(k)));
    });
}

void Gavlo_SkrivFnkLinje(std::u16string_view datafil, int32_t snr, std::u16string_view tekst)
{
    if (datafil.empty())
        return;
    CRapportFil fil = AapneRapfil(datafil, u".fnk");
    fil.Skriv(UT_Fmt(u"\"%s\"(%d) : %s\r\n", datafil, snr, tekst));
}

// With the contents "17 3 42 5" and id 42, the pair 17 3 is read and passed over, then 42 5
// matches and *snr becomes 5. On false, *snr is left as it was.
bool Gavlo_FinnSnr(std::u16string_view kilde, int64_t objektId, int32_t* snr)
{
    if (kilde.empty())
        return false;
    std::ifstream fil(UT_TilPath(std::u16string(kilde) + u".SNR"), std::ios::binary);
    if (!fil)
        return false;
    const std::string innhold((std::istreambuf_iterator<char>(fil)), std::istreambuf_iterator<char>());
    const char* p = innhold.data();
    const char* slutt = p + innhold.size();
    // Reads the next number into either integer type. std::from_chars accepts no leading blanks,
    // so they are skipped first; p moves past a number only when it was read.
    auto ord = [&](auto& verdi) {
        while (p < slutt && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        const auto r = std::from_chars(p, slutt, verdi);
        if (r.ec != std::errc())
            return false;
        p = r.ptr;
        return true;
    };
    for (;;) {
        long long id = 0;
        long nr = 0;
        // End of file, half a pair and text that is no number all end the search the same way.
        if (!ord(id) || !ord(nr))
            return false;
        if (id == objektId) {
            *snr = static_cast<int32_t>(nr);
            return true;
        }
    }
}

void Gavlo_MeldingFraFeilresultat(std::u16string_view tekst, const ZdiErrorResult* feil, GavloMeldingsliste& liste)
{
    liste.push_back(UT_Fmt(u"%s %s", tekst, feil ? UT_TegnsettTilWString(feil->getErrorMsg()) : std::u16string()));
}

void Gavlo_MeldingerFraKonflikter(const ZdiConflictSet* sett, GavloMeldingsliste& liste)
{
    forHverKonflikt(sett, [&](const ZdiConflict& k) {
        // The same filter as in harAlvorlig; a change to one belongs in the other and in
        // Gavlo_KonfliktDialogLinjer too.
        if (k.getLevel() != 0 && !Gavlo_ErForbindelseskonflikt(k))
            liste.push_back(UT_Fmt(u"%s :  Level=%d (%s), ECode=%d (%s), Id=%lld", Gavlo_KonfliktTekst(k, false),
                                   k.getLevel(), Gavlo_NivaaNavn(k.getLevel()), k.getECode(),
                                   Gavlo_KonfliktkodeNavn(k.getECode()), static_cast<long long>(k.getFeatureId())));
    });
}

std::vector<std::u16string> Gavlo_KonfliktDialogLinjer(const ZdiConflictSet* sett)
{
    // No set at all gives this one line, while an empty set gives no lines.
    if (!sett)
        return {u"Har ikke mottatt noe konfliktsett!"};
    std::vector<std::u16string> linjer;
    forHverKonflikt(sett, [&](const ZdiConflict& k) {
        if (k.getLevel() != 0 && !Gavlo_ErForbindelseskonflikt(k))
            linjer.push_back(UT_Fmt(u"%s  :  Level=%d ,  ECode=%d ,  Id=%lld", Gavlo_KonfliktTekst(k, false),
                                    k.getLevel(), k.getECode(), static_cast<long long>(k.getFeatureId())));
    });
    return linjer;
}

std::vector<std::u16string> Gavlo_MeldingDialogLinjer(const GavloMeldingsliste* liste)
{
    if (!liste)
        return {u"Ingen meldinger!"};
    return *liste;
}

// Hands back the function that was installed, so the caller can restore it later. An empty
// function turns the dialog off.
GavloKonfliktVisning Gavlo_SettKonfliktVisning(GavloKonfliktVisning visning)
{
    std::lock_guard<std::mutex> laas(g_visningLaas);
    GavloKonfliktVisning forrige = std::move(g_visning);
    g_visning = std::move(visning);
    return forrige;
}

void Gavlo_VisKonflikter(const ZdiConflictSet* sett)
{
    // harAlvorlig uses the dialog's own filter, so the dialog never opens without a line. It is
    // also false for a null set.
    if (MakroKjorer() || !harAlvorlig(sett))
        return;
    visLinjer(Gavlo_KonfliktDialogLinjer(sett));
}

void Gavlo_VisMeldinger(const GavloMeldingsliste& liste)
{
    if (MakroKjorer() || liste.empty())
        return;
    visLinjer(Gavlo_MeldingDialogLinjer(&liste));
}

void Gavlo_VisServerfeil(const ZdiErrorResult* feil, std::u16string_view tittel)
{
    if (MakroKjorer())
        return;
    // Without a result the box still appears, with the heading and nothing below it.
    const std::u16string tekst =
        UT_Fmt(u"Følgende feilmelding er mottatt fra server:\n\n%s", feil ? UT_TegnsettTilWString(feil->getErrorMsg()) : std::u16string());
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Error;
    r.title = tittel;
    r.text = tekst;
    plat::notify(r);
}

bool Gavlo_HarAvbruddskonflikt(const ZdiConflictSet* sett)
{
    bool avbrutt = false;
    // Levels 0 and 1 do not count; 2, 20 and 22 do. Lost-connection conflicts are not filtered out
    // here, so one of such a level also means aborted.
    forHverKonflikt(sett, [&](const ZdiConflict& k) { avbrutt = avbrutt || k.getLevel() >= 20 || k.getLevel() == 2; });
    return avbrutt;
}

bool Gavlo_ErAvbrutt(const ZdiConflictSet* sett)
{
    return Gavlo_HarAvbruddskonflikt(sett);
}

// ---- The cause of a failure ----

namespace {

std::mutex g_aarsakLaas;
std::u16string g_aarsak;

bool inneholder(std::u16string_view tekst, std::u16string_view del)
{
    // A hit at the very start is position 0, hence the comparison with >= and not >.
    return UT_FinnI(tekst, del) >= 0;
}

} // namespace

void Gavlo_NullstillAarsak()
{
    const std::lock_guard laas(g_aarsakLaas);
    g_aarsak.clear();
}

void Gavlo_SettAarsak(std::u16string_view aarsak)
{
    const std::lock_guard laas(g_aarsakLaas);
    // An empty cause passed in leaves the store empty, so a later call can still set the first
    // real one.
    if (g_aarsak.empty())
        g_aarsak = aarsak;
}

std::u16string Gavlo_SisteAarsak()
{
    const std::lock_guard laas(g_aarsakLaas);
    // The copy is made while the lock is held, so the caller's text is not affected by a later
    // reset.
    return g_aarsak;
}

std::u16string Gavlo_SisteAarsakLinje()
{
    const std::u16string a = Gavlo_SisteAarsak();
    return a.empty() ? std::u16string() : u"\nÅrsak: " + a;
}

namespace {
// These two texts double as identifiers: Gavlo_AarsakErForbindelse compares whole strings with
// them. Return the constants themselves, since a reworded copy would no longer be recognised as a
// connection failure.
constexpr char16_t kAarsakIkkeNaas[] = u"Modelltjeneren kjører ikke eller kan ikke nås.";
constexpr char16_t kAarsakBrutt[] = u"Forbindelsen til modelltjeneren ble brutt.";
} // namespace

bool Gavlo_AarsakErForbindelse(std::u16string_view aarsak)
{
    return aarsak == kAarsakIkkeNaas || aarsak == kAarsakBrutt;
}

bool Gavlo_ErForbindelseskonflikt(const ZdiConflict& k)
{
    // The number tests come first, so the text is converted only for likely candidates. Level 20,
    // code 0, feature 0 with "Connection refused" qualifies; the same text with code 5 does not.
    return k.getLevel() != 0 && k.getECode() == 0 && k.getFeatureId() == 0 &&
           Gavlo_AarsakErForbindelse(Gavlo_AarsakFraTekst(UT_TegnsettTilWString(k.getDescription())));
}

std::u16string Gavlo_AarsakFraTekst(std::u16string_view t)
{
    // The texts of the access library (its language file and its own
    // errors) and of the server's conflicts.
    if (inneholder(t, u"is not running") || inneholder(t, u"ingen forbindelse") ||
        inneholder(t, u"Navnetjenesten kan ikke") || inneholder(t, u"kjenner ingen adresse") ||
        inneholder(t, u"Connection refused"))
        return kAarsakIkkeNaas;
    // The first group that matches decides. "connection" is a broad word and therefore stands
    // after the narrower texts above: "connection: server is not running" gives the not-reachable
    // cause. A text caught here never gets to the log-on and lock tests below.
    if (inneholder(t, u"modelltjeneren feilet") || inneholder(t, u"lukket forbindelsen") ||
        inneholder(t, u"could not be read") || inneholder(t, u"Portion") || inneholder(t, u"connection"))
        return kAarsakBrutt;
    if (inneholder(t, u"user_name_or_password") || inneholder(t, u"user name or password") ||
        inneholder(t, u"Logon failed") || inneholder(t, u"Not_logged_on") || inneholder(t, u"Påloggingen ble"))
        return u"Påloggingen ble avvist (brukernavn eller passord).";
    if (inneholder(t, u"Not_locked") || inneholder(t, u"not locked") || inneholder(t, u"locked by"))
        return u"Data er låst av en annen bruker.";
    if (inneholder(t, u"Unknown_lock") || inneholder(t, u"unlock key"))
        return u"Låsen finnes ikke lenger på tjeneren.";
    return {};
}

std::u16string Gavlo_AarsakFraKonflikter(const ZdiConflictSet* sett)
{
    std::u16string aarsak;
    forHverKonflikt(sett, [&](const ZdiConflict& k) {
        // The first conflict that yields a cause wins. One whose text is not recognised leaves
        // aarsak empty, so the next is tried.
        if (!aarsak.empty() || k.getLevel() == 0)
            return;
        // Codes 32 and 33 are "UnableToLockFeature" and "BadUnLockKey" in kKoder and settle the
        // cause without the text.
        if (k.getECode() == 32)
            aarsak = u"Data er låst av en annen bruker.";
        else if (k.getECode() == 33)
            aarsak = u"Låsen finnes ikke lenger på tjeneren.";
        else
            aarsak = Gavlo_AarsakFraTekst(UT_TegnsettTilWString(k.getDescription()));
    });
    return aarsak;
}

std::u16string Gavlo_AarsakFraFeil(const ZdiErrorResult* feil)
{
    if (!feil)
        return {};
    // The result's own text goes first; its conflicts are asked only when that text names no known
    // cause.
    std::u16string a = Gavlo_AarsakFraTekst(UT_TegnsettTilWString(feil->getErrorMsg()));
    return a.empty() ? Gavlo_AarsakFraKonflikter(feil->getConflictSet()) : a;
}
