/*
 * Keeps one job's schema links in koblinger_, read from lines of the form "location;local file",
 * and the set of URLs tried in vain beside them. ventende_ points to records owned by koblinger_,
 * so a record is changed in place and emptying the table empties the stack too. The folders must
 * be set before LesKoblingsfil, which checks local paths against them. Links are appended to their
 * file one at a time, while the tried list is rewritten whole. The grammar methods take the shared
 * lock themselves; the table methods do not, so CacheSkjema holds it around them.
 */
#include "CTbSkjemaHandler.h"

#include <cstdio>
#include <filesystem>
#include <system_error>


#include "CTbSkjemaCache.h"
#include "CTbVindu.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "CWebClient.h"
#include "Folders.h"
#include "Notify.h"
#include "Sync.h"
#include "TbGrammatikkfil.h"
#include "TbXmlTirbo.h"
#include "GmlSidefil.h"
#include "UT_Fil.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "VisXmlMelding.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kLinjelengde = 1024;


// Closes the file on every return. Code that closes it itself, to see the result of fclose, must
// set f to null or it would be closed twice.
struct Filvakt {
    std::FILE* f;
    ~Filvakt()
    {
        if (f)
            std::fclose(f);
    }
};

// "C:/Skjema" gets a slash, "C:/Skjema/" is kept. An empty folder would become "/", the root, so
// the two reading methods turn it away first.
std::u16string medSkille(std::u16string_view katalog)
{
    std::u16string s(katalog);
    if (s.empty() || s.back() != u'/')
        s += u'/';
    return s;
}

} // namespace

CTbSkjemaHandler::CTbSkjemaHandler(AvbrytFunksjon avbryt, CTirbo* tirbo, CTbVindu* vindu)
    : avbryt_(std::move(avbryt)), vindu_(vindu), tirbo_(tirbo)
{
}

CTbSkjemaHandler::CTbSkjemaHandler(CTirbo* tirbo) : tirbo_(tirbo) {}

CTbSkjemaHandler::~CTbSkjemaHandler() = default;

// The stack goes before the table whose records it points to. The lock, locator, window and file
// base stay set.
void CTbSkjemaHandler::Tom()
{
    ventende_.clear();
    koblinger_.clear();
    forsoktHentet_.clear();
    skjemaKatalog_.clear();
    kodelisteKatalog_.clear();
}

void CTbSkjemaHandler::SetSkjemaKatalog(std::u16string katalog)
{
    skjemaKatalog_ = std::move(katalog);
}

void CTbSkjemaHandler::SetKodelisteKatalog(std::u16string katalog)
{
    kodelisteKatalog_ = std::move(katalog);
}

void CTbSkjemaHandler::Laas()
{
    if (laas_)
        laas_->enter();
}

void CTbSkjemaHandler::LaasOpp()
{
    if (laas_)
        laas_->leave();
}

bool CTbSkjemaHandler::ErAvbrutt() const
{
    if (tirbo_)
        return TbXml_Cancel(tirbo_) != 0;
    return avbryt_ && avbryt_();
}

// An expanded path "C:/a/b.xsd" gives "C:/a/"; one with no slash gives an empty string.
std::u16string CTbSkjemaHandler::HentKatalog(std::u16string_view sti)
{
    const std::u16string full = UT_UtvidSti(sti);
    const size_t p = full.rfind(u'/');
    return p == std::u16string::npos ? std::u16string() : full.substr(0, p + 1);
}

SkjemaKobling* CTbSkjemaHandler::FinnKobling(std::u16string_view lokasjon)
{
    auto it = koblinger_.find(std::u16string(lokasjon));
    return it == koblinger_.end() ? nullptr : it->second.get();
}

SkjemaKobling* CTbSkjemaHandler::SettKobling(std::u16string_view lokasjon,
                                             std::unique_ptr<SkjemaKobling> kobling)
{
    auto& plass = koblinger_[std::u16string(lokasjon)];
    // The slot is empty for a new location. For a known one the values, merke included, are moved
    // into the old record, so its address and any pointer on the stack stay good; kobling must
    // then not be null.
    if (plass)
        *plass = std::move(*kobling);
    else
        plass = std::move(kobling);
    return plass.get();
}

// Asks about cancelling before each link. What HentTilCache returns is not looked at, so one
// failed location does not stop the others.
int CTbSkjemaHandler::HentAlleSkjema()
{
    CTbSkjemaCache cache(this);
    for (const auto& [url, kobling] : koblinger_) {
        if (ErAvbrutt())
            return 0;
        VisTekst(u"Henter: " + url);
        std::unique_ptr<WebResultat> resultat;
        bool erXml = false;
        cache.HentTilCache(url, kobling->lokalFil, true, resultat, erXml);
    }
    return 1;
}

bool CTbSkjemaHandler::ErForsoktHentet(std::u16string_view lokasjon) const
{
    return forsoktHentet_.count(std::u16string(lokasjon)) > 0;
}

void CTbSkjemaHandler::LeggTilForsoktHentet(std::u16string_view lokasjon)
{
    forsoktHentet_.insert(std::u16string(lokasjon));
}

void CTbSkjemaHandler::LeggTilVentende(SkjemaKobling* kobling)
{
    ventende_.push_back(kobling);
}

SkjemaKobling* CTbSkjemaHandler::HentVentende() const
{
    return ventende_.empty() ? nullptr : ventende_.back();
}

void CTbSkjemaHandler::FjernVentende()
{
    if (!ventende_.empty())
        ventende_.pop_back();
}

namespace {

// When the names differ, "C:/a/../b.xsd" and "C:/b.xsd" still count as the same. The comparison
// works on the text alone and does not resolve links on disk.
bool sammeFil(std::u16string_view a, std::u16string_view b)
{
    return a == b || UT_TilPath(a).lexically_normal() == UT_TilPath(b).lexically_normal();
}

} // namespace

void CTbSkjemaHandler::SettGjeldende(std::u16string_view lokalFil)
{
    // Searched from the top: with A, B, C on the stack and B's file given, C is dropped and B
    // becomes current. The test i-- > 0 stops at zero, as i is unsigned.
    for (size_t i = ventende_.size(); i-- > 0;) {
        if (sammeFil(ventende_[i]->lokalFil, lokalFil)) {
            ventende_.resize(i + 1);
            return;
        }
    }
    ventende_.clear();
    for (const auto& [url, kobling] : koblinger_) {
        if (sammeFil(kobling->lokalFil, lokalFil)) {
            // A marked link is recognised but not made current, so the stack is left empty.
            if (!kobling->merke)
                ventende_.push_back(kobling.get());
            return;
        }
    }
}

// Lines are added to what the table holds; nothing is cleared. True means the file could be
// opened, even if no line was accepted.
bool CTbSkjemaHandler::LesKoblingsfil(std::u16string_view katalog, bool les)
{
    if (katalog.empty())
        return false;
    const std::u16string sti = medSkille(katalog) + u"KoblingsFil.txt";
    int16_t feil = 0;
    Filvakt f{UT_OpenFile(sti.c_str(), u"", 0, 1, &feil)};
    if (!f.f)
        return false;
    if (!les)
        return true;
    std::u16string linje;
    while (UT_LesLinjeUtenSlutt(f.f, kLinjelengde + 1, linje)) {
        // "u;C:\Data\a.xsd" is split at the first semicolon into "u" and, after the slashes are
        // turned, "C:/Data/a.xsd". A line without a semicolon is skipped.
        const size_t p = linje.find(u';');
        if (p == std::u16string::npos)
            continue;
        std::u16string url = linje.substr(0, p);
        std::u16string lokal = linje.substr(p + 1);
        for (char16_t& c : lokal)
            if (c == u'\\')
                c = u'/';
        // A link may only point into the cache.
        if (!CTbSkjemaCache::LiggerUnder(lokal, skjemaKatalog_) &&
            !CTbSkjemaCache::LiggerUnder(lokal, kodelisteKatalog_))
            continue;
        if (koblinger_.count(url))
            continue;
        auto kobling = std::make_unique<SkjemaKobling>();
        kobling->lokalFil = std::move(lokal);
        kobling->url = url;
        koblinger_.emplace(std::move(url), std::move(kobling));
    }
    return true;
}

// Appends one line in the form LesKoblingsfil splits. The table in memory is not touched;
// SettKobling does that.
bool CTbSkjemaHandler::SkrivKobling(std::u16string_view katalog, std::u16string_view lokasjon,
                                    std::u16string_view fil)
{
    const std::u16string sti = medSkille(katalog) + u"KoblingsFil.txt";
    // Added to, or made; a link at its name is not followed.
    int16_t feil = 0;
    Filvakt f{UT_AapneSidestrom(sti, 0, UT_SIDEFIL::Oppdater, &feil)};
    bool ok = f.f != nullptr && std::fseek(f.f, 0, SEEK_END) == 0;
    if (ok) {
        std::u16string linje(lokasjon);
        linje += u';';
        linje += fil;
        ok = UT_SkrivLinje(f.f, linje) == 0;
        // Closed by hand because a write error may show only when the buffer is flushed; the guard
        // then has nothing left to close.
        ok = std::fclose(f.f) == 0 && ok;
        f.f = nullptr;
    }
    if (!ok)
        plat::notify({plat::NotifyKind::Error, u"Koblingsfil", u"Klarte ikke å skrive til koblingsfil"});
    return ok;
}

bool CTbSkjemaHandler::LesForsoktHentet(std::u16string_view katalog)
{
    if (katalog.empty())
        return false;
    const std::u16string sti = medSkille(katalog) + u"ForsoktHentet.txt";
    int16_t feil = 0;
    Filvakt f{UT_OpenFile(sti.c_str(), u"", 0, 1, &feil)};
    if (!f.f)
        return false;
    // Cleared only once the file is open, so a missing file leaves the set as it was.
    forsoktHentet_.clear();
    std::u16string linje;
    while (UT_LesLinjeUtenSlutt(f.f, kLinjelengde + 1, linje))
        if (!linje.empty())
            forsoktHentet_.insert(linje);
    return true;
}

bool CTbSkjemaHandler::SkrivForsoktHentet(std::u16string_view katalog)
{
    const std::u16string sti = medSkille(katalog) + u"ForsoktHentet.txt";
    // Written anew beside it: never through a link.
    GmlNySidefil ny(sti, 0);
    bool ok = ny.Strom() && UT_SkrivBom(ny.Strom()) == 0;
    if (ok)
        for (const auto& url : forsoktHentet_)
            if (UT_SkrivLinje(ny.Strom(), url) != 0)
                ok = false;
    // Fullfor is reached only when the byte order mark and every URL were written.
    ok = ok && ny.Fullfor();
    if (!ok)
        plat::notify({plat::NotifyKind::Error, u"ForsøktHentet-fil",
                      u"Klarte ikke å skrive til ForsøktHentet-fil"});
    return ok;
}

// The test for the file, the load and the deletion all happen under the lock, so a thread using
// the same lock does not meet a half-done step.
bool CTbSkjemaHandler::LastSkjemaGrammatikk(std::u16string_view datafil,
                                            xercesc::XMLGrammarPool* pool, int fremdrift)
{
    if (tirbo_ && fremdrift == 1)
        TbXml_StartMess(tirbo_, datafil);
    const fs::path fml = TbXml_GrammatikkFil(tirbo_, UT_TilPath(UT_UtvidSti(datafil)));

    Laas();
    struct Opp {
        CTbSkjemaHandler* h;
        ~Opp() { h->LaasOpp(); }
    } opp{this};

    // Without a grammar file the document's own schemas are read (and kept
    // in the cache) by the pre-read. The whole cache is rebuilt only when
    // the user asks for it: an open never waits for schemas it does not
    // name, nor fails when they cannot be had.
    std::error_code ec;
    if (!fs::is_regular_file(fml, ec))
        return false;
    if (TbLesGrammatikkfil(fml, pool))
        return true;
    // A grammar file that cannot be loaded is a cache miss: it goes, and the
    // schemas are read again.
    UT_FjernSidefil(UT_FraPath(fml), 1);
    SkrivLogg(u"Kunne ikke lese serialisert skjemagrammatikk fra skjemacachekatalog, " +
              UT_FraPath(fml) + u" er slettet");
    return false;
}

// Unlike LastSkjemaGrammatikk it leaves a grammar file that fails to load in place, and writes no
// log line about it.
bool CTbSkjemaHandler::LastLagretGrammatikk(std::u16string_view datafil, xercesc::XMLGrammarPool* pool)
{
    const fs::path fml = TbXml_GrammatikkFil(tirbo_, UT_TilPath(UT_UtvidSti(datafil)));
    Laas();
    struct Opp {
        CTbSkjemaHandler* h;
        ~Opp() { h->LaasOpp(); }
    } opp{this};
    std::error_code ec;
    return fs::is_regular_file(fml, ec) && TbLesGrammatikkfil(fml, pool);
}

// Makes the file's folder first, then writes the pool. Either failure throws the same text, and
// Opp gives the lock back as the exception leaves.
void CTbSkjemaHandler::LagreSkjemaGrammatikk(std::u16string_view datafil,
                                             xercesc::XMLGrammarPool* pool)
{
    const fs::path fml = TbXml_GrammatikkFil(tirbo_, UT_TilPath(UT_UtvidSti(datafil)));
    constexpr std::u16string_view feiltekst =
        u"Kunne ikke skrive serialisert skjemagrammatikk til indekskatalog...\n";

    Laas();
    struct Opp {
        CTbSkjemaHandler* h;
        ~Opp() { h->LaasOpp(); }
    } opp{this};

    // The work folder is the base's own: a link in its place is not gone
    // through.
    if (UT_LagSidekatalog(UT_FraPath(fml.parent_path()), 1) != 0)
        throw CTirboUnntak(feiltekst);
    if (!TbSkrivGrammatikkfil(fml, pool))
        throw CTirboUnntak(feiltekst);
}

void CTbSkjemaHandler::VisTekst(std::u16string_view tekst)
{
    if (tekst.empty())
        return;
    if (vindu_)
        vindu_->SendMelding(CTbVindu::Tekst, tekst);
    else
        TbXml_ShowText(tirbo_, tekst);
}

// Goes to the window only; without one nothing is sent, whereas VisTekst falls back to the file
// base.
void CTbSkjemaHandler::MeldFerdig()
{
    if (vindu_)
        vindu_->SendMelding(CTbVindu::Ferdig, {});
}

// With 3 errors it shows "3" and returns 0. With 0 errors it shows the no-errors message if
// meldIngen is set, else it returns antall with no message.
int32_t CTbSkjemaHandler::RapporterAntallFeil(std::u16string_view sti, int32_t antall,
                                              bool meldIngen)
{
    if (antall > 0) {
        const std::string tall = std::to_string(antall);
        HL_VisMelding(MELD_XML_ANTALL_FEIL, sti, std::u16string(tall.begin(), tall.end()));
        return 0;
    }
    if (meldIngen) {
        HL_VisMelding(MELD_XML_INGEN_FEIL, sti, u"");
        return 0;
    }
    return antall;
}

void CTbSkjemaHandler::SkrivLogg(std::u16string_view tekst)
{
    std::u16string linje = u"\n";
    linje += tekst;
    linje += u"\n";
    HL_Logg(linje);
}
