#pragma once
// FeatureMapper: the translator between the geodata model of the model server
// (features, spatial objects, shapes and attributes) and the ZOZO groups of
// one data file of an extract folder, in the file base it is given. One
// instance serves one file and is used by one thread at a time.
//
// Extract: every portion (geodata set) becomes groups, each tied to its model
// object by the change flag ..GAVLO-FLAGG (letter, layer, F/P/R/B identifier
// tokens). Write-back: the groups the user created, changed or deleted
// (letters N, E, S) become create, replace and erase actions in sequences of
// at most the portion size, after the checks of the file (unique LOKALID,
// closed rings, no deleted references).
//
// Reports go to the log file and the message callback; per-group errors also
// to the group-error callback (the conflict report), and errors set
// errorFlag, which tells the caller not to send anything.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CEgenskap.h"
#include "LC_Typer.h"

class CTirbo;
class CTirboGeometriMultiFlate;
class CTirboGeometriRing;
class CTirboGeometriTrase;
class CZozoObjDef;
class ZdiActionSequence;
class ZdiArc;
class ZdiAttribute;
class ZdiAttributeType;
class ZdiAttributeTypeRegistry;
class ZdiBoundary;
class ZdiCreate;
class ZdiCurveSegment;
class ZdiDateAttribute;
class ZdiDateTimeAttribute;
class ZdiErase;
class ZdiFeature;
class ZdiFeatureSet;
class ZdiFeatureTypeRegistry;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiGeometrySurface;
class ZdiPath;
class ZdiPolyline;
class ZdiPosition;
class ZdiReplace;
class ZdiSingleAttribute;
class ZdiSpatialObject;
class ZdiSpatialObjectType;
class ZdiSpatialPropertyObject;
class ZdiSpatialPropertyType;
class ZdiSpatialPropertyTypeRegistry;
class ZdiSpatialReferenceSystem;
class ZdiStructAttributeType;
class ZdiTimeAttribute;
class ZdiTypeRegistry;

// Rebuilt and erased groups by kind.
struct GeometryCounts {
    int punkt = 0;
    int sverm = 0;
    int bue = 0;
    int buep = 0;
    int sirkel = 0;
    int sirkelp = 0;
    int kurve = 0;
    int linje = 0;
    int tekst = 0;
    int symbol = 0;
    int flate = 0;
};

class FeatureMapper {
public:
    using ProgressCallback = std::function<void(std::u16string_view tekst, int prosent)>;
    using CountCallback = std::function<void(std::u16string_view arkiv, int antall)>;
    using MessageCallback = std::function<void(std::u16string_view linje)>;
    using GroupErrorCallback = std::function<void(std::u16string_view fil, int32_t snr, std::u16string_view tekst)>;

    // Groups per action portion unless the head says otherwise.
    static constexpr int kPortionSize = 2000;
    // Modes of nextActionPortion: all groups but paths and surfaces, only
    // paths and surfaces, all groups (the check pass).
    enum : int { kModusVanlige = 0, kModusFlater = 1, kModusAlle = 2 };

    explicit FeatureMapper(CTirbo& base);
    ~FeatureMapper();
    FeatureMapper(const FeatureMapper&) = delete;
    FeatureMapper& operator=(const FeatureMapper&) = delete;

    // Set by the caller.
    int portionsExpected = 0;
    int portionsMapped = 0;
    bool lockWarningGiven = false;
    // Set by every error reported; never cleared by the mapper.
    bool errorFlag = false;

    // ---- Set-up (before the file is opened) ----
    void setLogFile(std::FILE* logg) { m_logg = logg; }
    void setFileName(std::u16string_view sti);
    void setObjectDefinitions(const CZozoObjDef* objdef) { m_objdef = objdef; }
    void setWriteFlag(bool paa) { m_writeFlag = paa; }
    void setFullFlag(bool paa) { m_fullFlag = paa; }
    void setOmitUndefined(bool paa) { m_omitUndefined = paa; }
    void setProgramComment(std::u16string_view tekst) { m_programComment = tekst; }
    void setServerComment(std::u16string_view tekst) { m_serverComment = tekst; }
    void setProgressCallback(ProgressCallback f) { m_progress = std::move(f); }
    void setCountCallback(CountCallback f) { m_count = std::move(f); }
    void setMessageCallback(MessageCallback f) { m_message = std::move(f); }
    // The steps the mapper takes ("Kontroll, unik LOKALID."), for a status
    // list; without one they go to the message callback with the findings.
    void setStepCallback(MessageCallback f) { m_steg = std::move(f); }
    void setGroupErrorCallback(GroupErrorCallback f) { m_groupError = std::move(f); }
    // The default of omitUndefined that later mappers take.
    static void setOmitUndefinedDefault(bool paa);

    const std::u16string& getFileName() const { return m_filnavn; }
    int16_t getCoordinateSystem() const { return m_koordsys; }
    void setCoordinateSystem(int16_t koordsys) { m_koordsys = koordsys; }
    int getPortionSize() const { return m_portionSize; }
    void setPortionSize(int antall) { m_portionSize = antall > 0 ? antall : kPortionSize; }
    CTirbo& base() const { return m_base; }

    // ---- Extract direction ----
    bool createDataFile(double opplosning, int16_t koordsys, double minOst, double minNord, double maxOst,
                        double maxNord);
    bool writeHead(std::u16string_view arkiv, const ZdiGeodataSet* sett, std::u16string_view historikkdato,
                   int32_t porsjonsstorrelse, double databaseOpplosning);
    bool mapGeodataSet(std::u16string_view arkiv, const ZdiGeodataSet* sett);
    void propagateReadOnly();
    LC_FILADM* getDataFile() const { return m_fil; }
    // tilbake: write the buffer group back and keep the index.
    void closeDataFile(bool tilbake);

    // ---- Other operations ----
    bool openDataFile(int16_t* feilkode);
    // False when the file base refused the group.
    bool newGroup(std::u16string_view gruppenavn);
    bool MapSpatial(ZdiSpatialPropertyObject* objekt);
    void writeArea();
    // The extent of an archive-log entry: a .KURVE and a .FLATE group; the
    // surface's serial number (0 when the first two corners are all zero).
    void writeArchiveLogGroups(std::u16string_view bruker, std::u16string_view dato, std::u16string_view tid,
                               std::u16string_view oppgave, std::u16string_view omraade, const double ost[5],
                               const double nord[5], std::u16string_view antallNy, std::u16string_view antallEndret,
                               std::u16string_view antallSlettet, std::u16string_view kommentar, int32_t* snr);

    // ---- Write-back ----
    void openSnrFile(std::u16string_view sti);
    // What the fetch wrote (serial number -> fingerprint of the group, see
    // GavloAvtrykk.h). With it a group whose content differs from the fetch
    // is a change whatever its flag says; a read-only group that differs and
    // a fetched group that is gone are errors. Set before countChangeFlags.
    void setFetchedState(std::map<int32_t, uint64_t> avtrykk);
    bool countChangeFlags(int32_t* antNy, int32_t* antEndret, int32_t* antSlettet);
    void prepareWriteBack(std::u16string_view tekst, bool snuRinger);
    void restartGroupCursor();
    // One portion of actions into *sekvens (made when null); true when the
    // sequence is full and more may follow, false when the pass is done.
    bool nextActionPortion(std::u16string_view tekst, int modus, ZdiGeodataSet* sett, ZdiSpatialObject* metaobjekt,
                           ZdiSpatialReferenceSystem* srs, ZdiActionSequence** sekvens, int32_t* antNy,
                           int32_t* antEndret, int32_t* antIndirekte, int32_t* antSlettet, GeometryCounts* antall);

    // ---- Checks before a write-back ----
    void checkUniqueLokalId();
    void checkRingGaps(const CTirboGeometriMultiFlate& flater, std::u16string_view navnelinje);
    void checkIslandGaps(const CTirboGeometriRing& ring, std::u16string_view navnelinje);
    void checkDeletedReferences(const CTirboGeometriMultiFlate& flater, std::u16string_view navnelinje);

    // ---- Attribute values ----
    void handleAttribute(const ZdiAttribute* attributt, int16_t niva, CEgenskapListe& liste);
    std::unique_ptr<CEgenskap> handleSingleAttribute(const ZdiSingleAttribute* attributt, int16_t niva);
    static std::u16string dateAttributeText(const ZdiDateAttribute* dato);
    static std::u16string timeAttributeText(const ZdiTimeAttribute* tid);
    static std::u16string dateTimeAttributeText(const ZdiDateTimeAttribute* datotid);
    // A new model attribute, owned by the caller; null when left out or wrong.
    ZdiAttribute* makeAttribute(const CEgenskap& egenskap, ZdiSpatialObject* objekt, ZdiAttributeType* forelder);
    void readGroupAttributes(ZdiSpatialObject* objekt);
    void reportAttributeError(std::u16string_view tekst, const CEgenskap& egenskap);
    ZdiAttributeType* findAttributeTypeByZozoName(const ZdiSpatialObjectType* type, std::u16string_view navn) const;
    static ZdiAttributeType* findStructMemberType(const ZdiStructAttributeType* type, std::u16string_view navn);
    ZdiAttributeType* findDefaultAttributeType(std::u16string_view navn) const;
    static ZdiAttribute* findAttributeByName(const ZdiGeoObject* objekt, std::u16string_view navn);

    // The portion's type registry (the write-back sets it from its set).
    void setTypeRegistry(ZdiTypeRegistry* registry);

private:
    // ---- Reports ----
    void melding(std::u16string_view tekst);
    // A step taken (not a finding): to the step callback, else as a message
    // without the log.
    void steg(std::u16string_view tekst);
    void feil(std::u16string_view tekst);
    // An error of the buffer group: the first text to the log and the message
    // list, the second to the conflict report; sets errorFlag.
    void gruppefeil(std::u16string_view loggtekst, std::u16string_view rapporttekst);
    // "(<name line>) Feil: <text>" and "<text>".
    void feilIGruppe(std::u16string_view tekst);
    // A warning of the group to the same places; sets nothing.
    void gruppeadvarsel(std::u16string_view tekst);
    std::u16string basisnavn() const;

    // ---- Groups of the data file ----
    template <class F>
    void forHverGruppe(F&& gjor);
    std::u16string navnelinje();
    bool lesGruppe(const LC_BGR& bgr);
    // Updates the flag's info bits, marks the buffer group changed and writes it.
    void skrivGruppe();
    bool harFlagg();
    std::u16string flaggVerdi();
    void skrivFlagg(std::u16string_view verdi);
    // "<letter> "<layer>" <token><id>".
    std::u16string lagFlagg(char16_t bokstav, char16_t token, int64_t id) const;
    int64_t flagNumber(char16_t bokstav);
    std::vector<int64_t> flagNumbers(char16_t bokstav);
    void mergeChangeFlags();
    void appendIdToFlag(const ZdiSpatialObject* objekt);
    // Appends " <token><id>" to the buffer group's flag; nothing without one.
    void leggTilFlaggToken(char16_t token, int64_t id);
    void markIndirectReadOnly(const LC_BGR& bgr, std::u16string_view navnelinje);
    // Makes the buffer group read only, naming what the group could not carry.
    void merkSkrivebeskyttet(std::u16string_view grunn);
    void brukVentendeGrunn();
    void settVentendeGrunn(std::u16string_view grunn);
    void tomSpatialCache();
    void omraadeFraGrupper();
    // Appends a GINFO line to the buffer group.
    void leggTilLinje(const std::u16string& linje);

    // ---- Extract direction ----
    std::unique_ptr<CEgenskap> flaggEgenskap(const ZdiSpatialObject* objekt, char16_t token);
    bool mapFeature(const ZdiFeature* objekt);
    bool mapBareSpatial(ZdiSpatialPropertyObject* objekt);
    void settNavn(std::u16string_view navn);
    void mapCurveSegment(ZdiCurveSegment* segment);
    void writeBuep(const ZdiArc* bue);
    void mapBoundary(ZdiBoundary* grense, std::vector<int32_t>& liste);
    void mapPath(ZdiPath* trase, std::vector<int32_t>& liste);
    void mapGeometrySurface(ZdiGeometrySurface* flate, std::vector<int32_t>& liste);
    void mapFlateGruppe(ZdiSpatialPropertyObject* objekt);
    void writePosition(int32_t pnr, const ZdiPosition* posisjon);
    void writePolyline(const ZdiPolyline* linje);
    int32_t nyKurvegruppe(const ZdiSpatialObject* objekt, char16_t bokstav, char16_t token, bool bareNavnelinje);
    // A curve of a boundary or path in a new group of its own; its serial number.
    int32_t skrivKurve(ZdiCurveSegment* kurve, char16_t bokstav, bool bareNavnelinje);

    // ---- Write-back ----
    ZdiFeature* createFeatureForGroup();
    ZdiSpatialPropertyObject* makeSpatial(ZdiFeature* objekt, GeometryCounts* antall);
    ZdiSpatialPropertyObject* makeFlate(ZdiFeature* objekt, ZdiSpatialPropertyType* type);
    // The curves of a ring of references, each rebuilt from its group, into the
    // boundary or path; false when none was made.
    bool makeRing(const CTirboGeometriTrase& ring, ZdiSpatialPropertyObject* mal);
    ZdiPosition* makePosition(int32_t pnr);
    ZdiSpatialPropertyType* findSpatialType(ZdiFeature* objekt, int16_t gruppenavn);
    void setSpatialId(ZdiSpatialPropertyObject* objekt, int64_t kjentId);
    void writeSnrLine(int64_t id);
    struct Porsjon;
    void addErase(Porsjon& p, int16_t gruppenavn);
    void tellGruppe(int16_t gruppenavn, GeometryCounts* antall);

    // ---- Attribute values ----
    std::u16string formatert(std::u16string_view format, char16_t art, const std::u16string& verdi,
                             int64_t heltall, double tall, bool& ok) const;
    std::u16string undefinertTekst(const ZdiSingleAttribute* attributt, int16_t niva) const;
    void checkDateValue(const CEgenskap& egenskap);

    CTirbo& m_base;
    std::FILE* m_logg = nullptr;
    std::FILE* m_snr = nullptr;
    bool m_writeFlag = true;
    bool m_fullFlag = true;
    std::u16string m_filnavn;
    LC_FILADM* m_fil = nullptr;
    LC_BGR m_groupCursor;
    const ZdiFeature* m_feature = nullptr;
    std::map<int64_t, int32_t> m_writtenSpatials;
    std::map<int32_t, ZdiSpatialPropertyObject*> m_spatialCache;
    std::map<int32_t, int64_t> m_snrToId;
    const CZozoObjDef* m_objdef = nullptr;
    int16_t m_koordsys = 0;
    bool m_omitUndefined = false;
    std::u16string m_programComment;
    std::u16string m_serverComment;
    int32_t m_groupsInFile = 0;
    int32_t m_groupsVisited = 0;
    int32_t m_groupsTaken = 0;
    int32_t m_groupsInPortion = 0;
    int m_portionSize = kPortionSize;
    ZdiTypeRegistry* m_registry = nullptr;
    ZdiFeatureTypeRegistry* m_featureTypes = nullptr;
    ZdiAttributeTypeRegistry* m_attributeTypes = nullptr;
    ZdiSpatialPropertyTypeRegistry* m_spatialTypes = nullptr;
    ProgressCallback m_progress;
    CountCallback m_count;
    MessageCallback m_message;
    MessageCallback m_steg;
    GroupErrorCallback m_groupError;
    // Why the group being written is made read only (what it could not carry).
    std::u16string m_ventendeGrunn;
    // The fetched state and the editable groups whose content left it.
    std::map<int32_t, uint64_t> m_hentet;
    bool m_harHentet = false;
    std::set<int32_t> m_endretEtterHenting;
};

// Portion metadata: attributes of the set's meta objects, by exact name.
bool readPortionCount(const ZdiGeodataSet* sett, int32_t* antall);
bool readPortionSize(std::FILE* logg, const ZdiSpatialObject* objekt, int32_t* storrelse);
bool readRealMetadata(std::FILE* logg, const ZdiSpatialObject* objekt, double* verdi, const std::string& navn);
void readTransformationInfo(const ZdiGeodataSet* sett, std::u16string* bibliotek, double* versjon, int32_t* fra,
                            int32_t* til);
bool readLockInfo(const ZdiSpatialObject* objekt, int64_t* nokkel, std::u16string* bruker, int32_t* antall,
                  std::u16string* datoTid);
bool readVerticalDatum(std::FILE* logg, const ZdiGeodataSet* sett, std::u16string* tekst);
bool readOracleArea(const ZdiSpatialObject* objekt, int32_t* koordsys, double ost[5], double nord[5]);
bool hasCompositeSpatial(const ZdiFeature* objekt);

// Date texts of the form YYYYMMDDhhmmss.
void setDateTimeFromText(std::u16string_view tekst, ZdiDateTimeAttribute* datotid);
std::u16string formatDateText(std::u16string_view tekst);
