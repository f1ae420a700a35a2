#pragma once
// The schema handler of one GML/XML job: the schema and code-list
// folders, the link table kept in KoblingsFil.txt, the URLs tried in vain kept
// in ForsoktHentet.txt, the grammar file (.fml) of a data file, the stack of
// schemas being read, the lock shared with the other reading threads, the
// progress channel to a window or the file base, and the parse driver.
//
// A handler is used by one thread; the lock (not owned) is shared.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class Locator;
class SAX2XMLReader;
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

namespace plat {
class CriticalSection;
}
class CTbVindu;
class CTirbo;
struct GmlLesteBytes;

// One link: where a schema location was copied to.
struct SkjemaKobling {
    std::u16string lokalFil;
    std::u16string url;
    // Resolving a relative location against this schema failed; it is no
    // longer made the current schema.
    bool merke = false;
};

class CTbSkjemaHandler {
public:
    // True when the work in progress has been asked to stop.
    using AvbrytFunksjon = std::function<bool()>;

    CTbSkjemaHandler(AvbrytFunksjon avbryt, CTirbo* tirbo, CTbVindu* vindu);
    explicit CTbSkjemaHandler(CTirbo* tirbo);
    ~CTbSkjemaHandler();
    CTbSkjemaHandler(const CTbSkjemaHandler&) = delete;
    CTbSkjemaHandler& operator=(const CTbSkjemaHandler&) = delete;

    // Frees every link, empties the table, the stack, the set and the folders.
    void Tom();

    void SetLaas(plat::CriticalSection* laas) { laas_ = laas; }
    void SetSkjemaKatalog(std::u16string katalog);
    void SetKodelisteKatalog(std::u16string katalog);
    void SetLokator(const xercesc::Locator* lokator) { lokator_ = lokator; }

    std::u16string GetSkjemaKatalog() const { return skjemaKatalog_; }
    std::u16string GetKodelisteKatalog() const { return kodelisteKatalog_; }
    uint64_t GetPosisjon() const { return posisjon_; }
    // The bytes the last main reading took from its document, as it took
    // them (GmlLesekilde); none before one.
    GmlLesteBytes* LesteBytes() const { return lesteBytes_.get(); }
    const xercesc::Locator* GetLokator() const { return lokator_; }
    CTirbo* GetTirbo() const { return tirbo_; }
    CTbVindu* GetVindu() const { return vindu_; }

    // Enter and leave the shared lock; nothing without one.
    void Laas();
    void LaasOpp();

    // The cancel question: the file base's when a file-base object is set,
    // else the cancel function's, else never.
    bool ErAvbrutt() const;

    // Folder of the expanded path, with its trailing separator.
    static std::u16string HentKatalog(std::u16string_view sti);

    SkjemaKobling* FinnKobling(std::u16string_view lokasjon);
    // Enters the link; a location already linked keeps its record (the stack
    // may point to it), which takes the new values. Returns the stored record.
    SkjemaKobling* SettKobling(std::u16string_view lokasjon, std::unique_ptr<SkjemaKobling> kobling);
    const std::map<std::u16string, std::unique_ptr<SkjemaKobling>>& Koblinger() const
    {
        return koblinger_;
    }

    // Fetches every linked location again: 0 when cancelled, 1 when done.
    int HentAlleSkjema();

    bool ErForsoktHentet(std::u16string_view lokasjon) const;
    void LeggTilForsoktHentet(std::u16string_view lokasjon);
    const std::set<std::u16string>& ForsoktHentet() const { return forsoktHentet_; }

    // The stack of schemas being read (pointers into the link table).
    void LeggTilVentende(SkjemaKobling* kobling);
    SkjemaKobling* HentVentende() const;
    void FjernVentende();
    void TomVentende() { ventende_.clear(); }
    // The schema whose local copy is being read (as the parser names it)
    // becomes the current one: schemas above it on the stack are done; a
    // linked schema not on the stack is put there; anything else (the
    // document itself) leaves no current schema.
    void SettGjeldende(std::u16string_view lokalFil);

    // Link file of the folder: false when the folder is empty or the file
    // cannot be opened; with les, its lines are added to the table (the first
    // line of a location wins; a local file outside the cache is ignored).
    bool LesKoblingsfil(std::u16string_view katalog, bool les);
    bool SkrivKobling(std::u16string_view katalog, std::u16string_view lokasjon,
                      std::u16string_view fil);
    bool LesForsoktHentet(std::u16string_view katalog);
    bool SkrivForsoktHentet(std::u16string_view katalog);

    // Loads the data file's grammar file into the pool under the lock: true
    // when loaded. A missing grammar file is a miss (and the schema cache is
    // rebuilt when the schema folder has no link file either); a grammar file
    // that cannot be loaded is deleted and is a miss too.
    // Only the grammar file kept beside the data file: nothing is fetched or
    // cached. False when there is none or it cannot be loaded.
    bool LastLagretGrammatikk(std::u16string_view datafil, xercesc::XMLGrammarPool* pool);
    bool LastSkjemaGrammatikk(std::u16string_view datafil, xercesc::XMLGrammarPool* pool,
                              int fremdrift);
    // Writes the pool to the grammar file; throws CTirboUnntak on failure.
    void LagreSkjemaGrammatikk(std::u16string_view datafil, xercesc::XMLGrammarPool* pool);

    void VisTekst(std::u16string_view tekst);
    void MeldFerdig();
    int32_t RapporterAntallFeil(std::u16string_view sti, int32_t antall, bool meldIngen);
    static void SkrivLogg(std::u16string_view tekst);

    // The parse driver: 0 done, 1 pre-read problem (go on without schema
    // support), 2 cancelled, 3 failed and reported, 4 a format not read.
    int KjorParser(std::u16string_view sti, xercesc::SAX2XMLReader* leser, bool hovedlesing,
                   int fremdrift);

private:
    AvbrytFunksjon avbryt_;
    plat::CriticalSection* laas_ = nullptr;
    const xercesc::Locator* lokator_ = nullptr;
    CTbVindu* vindu_ = nullptr;
    CTirbo* tirbo_ = nullptr;
    std::map<std::u16string, std::unique_ptr<SkjemaKobling>> koblinger_;
    std::vector<SkjemaKobling*> ventende_;
    std::u16string skjemaKatalog_;
    std::u16string kodelisteKatalog_;
    std::set<std::u16string> forsoktHentet_;
    uint64_t posisjon_ = 0;
    std::shared_ptr<GmlLesteBytes> lesteBytes_;
};
