// The FeatureMapper itself: set-up, the data file and its head, the portions
// of an extract, features and their change flags, the read-only marks, the
// area of the head and the groups of an archive-log entry.
#include "FeatureMapper.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CZozoObjDef.h"
#include "FeatureMapperIntern.h"
#include "GavloFlagg.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTypeRegistry.h"

namespace {

// Default for the whole program, read once by the constructor. A change affects mappers built
// afterwards, not existing ones.
std::atomic<bool> g_omitUndefinedDefault{false};

std::tm lokalTid()
{
    const std::time_t naa = std::time(nullptr);
    std::tm tid{};
    // localtime_r fills the caller's own structure, so threads do not share a result buffer.
    localtime_r(&naa, &tid);
    return tid;
}

// The words of a change-flag value: letter, layer and tokens. A quoted word
// keeps its quotes, so that it is written back as it was read; a parenthesis
// that holds blanks stays one word.
std::vector<std::u16string> flaggOrd(std::u16string_view verdi)
{
    // Example: V "12" F345 (a b) gives the four words V, "12", F345 and (a b), with quotes and
    // parentheses kept.
    std::vector<std::u16string> ord;
    size_t p = 0;
    while (p < verdi.size()) {
        while (p < verdi.size() && UT_ErBlank(verdi[p]))
            ++p;
        if (p >= verdi.size())
            break;
        size_t slutt = p;
        if (verdi[p] == u'"') {
            slutt = verdi.find(u'"', p + 1);
            // Without a closing quote the rest of the value becomes one word. The end therefore
            // lies beyond p in each branch, and the loop moves forward.
            slutt = slutt == std::u16string_view::npos ? verdi.size() : slutt + 1;
        } else if (verdi[p] == u'(') {
            slutt = verdi.find(u')', p);
            slutt = slutt == std::u16string_view::npos ? verdi.size() : slutt + 1;
        } else {
            while (slutt < verdi.size() && !UT_ErBlank(verdi[slutt]))
                ++slutt;
        }
        ord.emplace_back(verdi.substr(p, slutt - p));
        p = slutt;
    }
    return ord;
}

} // namespace

namespace gavlo {

std::u16string vid(const std::string& tekst)
{
    return UT_TegnsettTilWString(tekst);
}

std::string smal(std::u16string_view tekst)
{
    return UT_Til8bit(tekst);
}

std::u16string typenavn(const ZdiSpatialObjectType* type)
{
    return type ? vid(type->getName()) : std::u16string();
}

} // namespace gavlo

using gavlo::erKlasse;
using gavlo::erSpatial;
using gavlo::forHvertElement;
using gavlo::smal;
using gavlo::typenavn;
using gavlo::vid;

FeatureMapper::FeatureMapper(CTirbo& base) : m_base(base), m_omitUndefined(g_omitUndefinedDefault.load())
{
    // No file and group -1 mean that the cursor stands nowhere; closeDataFile returns it to this
    // state.
    m_groupCursor.pFil = nullptr;
    m_groupCursor.lNr = -1;
}

FeatureMapper::~FeatureMapper()
{
    m_writtenSpatials.clear();
    tomSpatialCache();
    m_snrToId.clear();
    // The caches are emptied before the file is closed. The close is skipped if closeDataFile has
    // already run, since that sets m_fil to null.
    if (m_fil)
        closeDataFile(true);
    if (m_snr)
        std::fclose(m_snr);
}

void FeatureMapper::setOmitUndefinedDefault(bool paa)
{
    g_omitUndefinedDefault.store(paa);
}

void FeatureMapper::setFileName(std::u16string_view sti)
{
    m_filnavn = sti;
}

void FeatureMapper::setTypeRegistry(ZdiTypeRegistry* registry)
{
    m_registry = registry;
    // The three parts are cleared first, so a null registry or one of another class leaves no
    // pointers into the former one. The registries are borrowed, not deleted here.
    m_featureTypes = nullptr;
    m_attributeTypes = nullptr;
    m_spatialTypes = nullptr;
    if (erKlasse(registry, ZdiComposedTypeRegistry::classCode)) {
        auto* r = static_cast<ZdiComposedTypeRegistry*>(registry);
        m_featureTypes = r->getFeatureTypeRegistry();
        m_attributeTypes = r->getAttributeTypeRegistry();
        m_spatialTypes = r->getSpatialPropertyTypeRegistry();
    }
}

// ---- Reports ----

void FeatureMapper::melding(std::u16string_view tekst)
{
    // Log file and callback are independent: either, both or neither may be set.
    if (m_logg)
        UT_SkrivLinje(m_logg, tekst);
    if (m_message)
        m_message(tekst);
}

void FeatureMapper::steg(std::u16string_view tekst)
{
    // Progress goes to one receiver, with m_message as the fallback, and is not written to the log
    // file.
    if (m_steg)
        m_steg(tekst);
    else if (m_message)
        m_message(tekst);
}

void FeatureMapper::feil(std::u16string_view tekst)
{
    melding(tekst);
    // The flag is set and stays set, so one error marks the run even when later groups succeed.
    errorFlag = true;
}

// Takes two texts: the log text can name the group, while the report gets file name and serial
// number separately. The number is that of the current group, so call this before another group is
// read.
void FeatureMapper::gruppefeil(std::u16string_view loggtekst, std::u16string_view rapporttekst)
{
    feil(loggtekst);
    if (m_groupError)
        m_groupError(m_filnavn, m_base.LC_GetSn(), rapporttekst);
}

void FeatureMapper::feilIGruppe(std::u16string_view tekst)
{
    gruppefeil(UT_Fmt(u"(%s) Feil: %s", navnelinje(), tekst), tekst);
}

void FeatureMapper::gruppeadvarsel(std::u16string_view tekst)
{
    // Reports like feilIGruppe but goes through melding, so errorFlag is left alone.
    melding(UT_Fmt(u"(%s) %s", navnelinje(), tekst));
    if (m_groupError)
        m_groupError(m_filnavn, m_base.LC_GetSn(), tekst);
}

std::u16string FeatureMapper::basisnavn() const
{
    // Folder, extension and everything from "__temp" on are removed: "X/ABC__temp1.sos" gives
    // "ABC".
    std::u16string navn = UT_FraPath(UT_TilPath(m_filnavn).stem());
    const size_t temp = navn.find(u"__temp");
    if (temp != std::u16string::npos)
        navn.resize(temp);
    return navn;
}

// ---- Groups of the data file ----

std::u16string FeatureMapper::navnelinje()
{
    return m_base.LC_GetGi(1);
}

bool FeatureMapper::lesGruppe(const LC_BGR& bgr)
{
    // On success the group becomes the current one, which the line and flag methods below work on.
    // Reading another group replaces it, so changes must be written first.
    return m_base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0;
}

void FeatureMapper::skrivGruppe()
{
    // The flag and the changed mark are set on the current group before it is written. Ordinary
    // groups go out with LC_SKRIV_VENT, while the head is written with LC_SKRIV_NAA.
    m_base.LC_SetGavloFlagg(LC_FLAGG_LEST);
    m_base.LC_SetEndret(1);
    m_base.LC_WxGr(LC_SKRIV_VENT);
}

std::u16string FeatureMapper::flaggVerdi()
{
    int16_t linje = 2;
    const char16_t* v = m_base.LC_GetGP(u"..GAVLO-FLAGG", &linje, m_base.LC_AntGi());
    return v ? std::u16string(v) : std::u16string();
}

bool FeatureMapper::harFlagg()
{
    int16_t linje = 2;
    return m_base.LC_GetGP(u"..GAVLO-FLAGG", &linje, m_base.LC_AntGi()) != nullptr;
}

void FeatureMapper::skrivFlagg(std::u16string_view verdi)
{
    // Never cut: the identifier tokens tie the group to its model objects.
    int16_t linje = 2;
    if (m_base.LC_GetGP(u"..GAVLO-FLAGG", &linje, m_base.LC_AntGi())) {
        // LC_GetGP has moved linje to the line it found, so the new value replaces that line
        // instead of adding a second one.
        m_base.LC_PutGi(linje, std::u16string(u"..GAVLO-FLAGG ") + std::u16string(verdi));
    } else {
        const int16_t foer = m_base.LC_AntGi();
        const int16_t l = m_base.LC_AppGiL();
        // Without this test a failed append would overwrite a line that is already in the group.
        if (l > foer)
            m_base.LC_PutGi(l, std::u16string(u"..GAVLO-FLAGG ") + std::u16string(verdi));
    }
}

// Collects the numbers of the tokens that start with the given letter, in the order they stand.
// For V "12" F5 P30 P31 the letter P gives 30 and 31.
std::vector<int64_t> FeatureMapper::flagNumbers(char16_t bokstav)
{
    std::vector<int64_t> tall;
    const std::vector<std::u16string> ord = flaggOrd(flaggVerdi());
    // The letter and the layer come first.
    for (size_t i = 2; i < ord.size(); ++i) {
        const std::u16string& o = ord[i];
        if (o.size() < 2 || o[0] != bokstav)
            continue;
        int64_t v = 0;
        int16_t neste = 0;
        const std::u16string rest = o.substr(1);
        UT_LesHeltall64(rest.c_str(), 0, &neste, &v);
        tall.push_back(v);
    }
    return tall;
}

int64_t FeatureMapper::flagNumber(char16_t bokstav)
{
    // 0 stands for "no such token".
    const std::vector<int64_t> tall = flagNumbers(bokstav);
    return tall.empty() ? 0 : tall.front();
}

std::u16string FeatureMapper::lagFlagg(char16_t bokstav, char16_t token, int64_t id) const
{
    // Letter V, token F and id 345 in a file with layer 12 give V "12" F345. Without an open file
    // the layer is empty, but its quotes remain, so the words keep their places.
    return UT_Fmt(u"%c \"%s\" %c%lld", bokstav, m_fil ? m_fil->szGavloLag : u"", token, static_cast<long long>(id));
}

// Joins two flag lines of the current group into one. Example: V "12" F5 followed by R "12" P9
// becomes R "12" F5 P9, with letter and layer from the later line and tokens from both. With fewer
// than two lines nothing changes.
void FeatureMapper::mergeChangeFlags()
{
    std::vector<int16_t> linjer;
    for (int16_t l = 2; l <= m_base.LC_AntGi() && linjer.size() < 2; ++l) {
        int16_t funnet = l;
        if (!m_base.LC_GetGP(u"..GAVLO-FLAGG", &funnet, m_base.LC_AntGi()))
            break;
        linjer.push_back(funnet);
        // Setting l to the line found makes the next search begin just after it; otherwise the
        // same line would be found again.
        l = funnet;
    }
    if (linjer.size() < 2)
        return;
    std::u16string bokstav, lag;
    // F, P, R, B and the parenthesis, each from the later line that has one.
    std::map<char16_t, std::u16string> tokens;
    for (int16_t l : linjer) {
        std::u16string tekst = m_base.LC_GetGi(l);
        const size_t p = tekst.find(u' ');
        // Everything after the first blank is the value; a line without a blank gives no words and
        // contributes nothing.
        const std::vector<std::u16string> ord = flaggOrd(p == std::u16string::npos ? u"" : tekst.substr(p + 1));
        if (!ord.empty())
            bokstav = ord[0];
        if (ord.size() > 1)
            lag = ord[1];
        for (size_t i = 2; i < ord.size(); ++i) {
            const char16_t c = ord[i][0];
            if (c == u'F' || c == u'P' || c == u'R' || c == u'B' || c == u'(')
                tokens[c] = ord[i];
        }
    }
    // Restores the quotes around a layer that was read without them; an empty layer stays empty.
    if (!lag.empty() && lag.front() != u'"')
        lag = u'"' + lag + u'"';
    std::u16string verdi = bokstav + u' ' + lag;
    // The order is fixed here because the map sorts by character code, which would put the
    // parenthesis first.
    for (char16_t c : {u'F', u'P', u'R', u'B', u'('}) {
        const auto it = tokens.find(c);
        if (it != tokens.end())
            verdi += u' ' + it->second;
    }
    m_base.LC_PutGi(linjer[0], u"..GAVLO-FLAGG " + verdi);
    // The second line lies below the first, so deleting it does not shift the line just written.
    m_base.LC_DelGiL(linjer[1], 1);
}

// Adds the object's identifier to the current group's flag: R for a path or complex surface, B for
// a boundary, P for everything else. A group without a flag line stays without one.
void FeatureMapper::appendIdToFlag(const ZdiSpatialObject* objekt)
{
    if (!objekt || !harFlagg())
        return;
    const int64_t kode = objekt->type_code();
    const char16_t token = (kode == ZdiPath::classCode || kode == ZdiComplexSurface::classCode) ? u'R'
                           : kode == ZdiBoundary::classCode                                    ? u'B'
                                                                                               : u'P';
    leggTilFlaggToken(token, objekt->getPersistentID());
}

void FeatureMapper::leggTilFlaggToken(char16_t token, int64_t id)
{
    // With the value V "12" F5, token R and id 77 the line becomes V "12" F5 R77. The test matters
    // because a token alone would end up where the letter belongs.
    if (harFlagg())
        skrivFlagg(UT_Fmt(u"%s %c%lld", flaggVerdi(), token, static_cast<long long>(id)));
}

// Turns the current group's flag into a read-only one with a reason: V "12" F5 becomes R "12" F5
// "(ikke handtert: ...)". The quotes hold the reason together as one word for flaggOrd. The change
// is made in the current group, which the caller still has to write.
void FeatureMapper::merkSkrivebeskyttet(std::u16string_view grunn)
{
    if (!harFlagg())
        return;
    std::u16string verdi = flaggVerdi();
    // An empty value has no first character to replace.
    if (verdi.empty())
        return;
    verdi[0] = u'R';
    verdi += UT_Fmt(u" \"(ikke handtert: %s)\"", grunn);
    skrivFlagg(verdi);
    m_base.LC_SetGavloFlagg(LC_FLAGG_LEST);
}

void FeatureMapper::brukVentendeGrunn()
{
    if (m_ventendeGrunn.empty())
        return;
    merkSkrivebeskyttet(m_ventendeGrunn);
    // Cleared after use, because the text is passed as a view and is still being read during the
    // call. Clearing also keeps the reason from reaching the next group.
    m_ventendeGrunn.clear();
}

void FeatureMapper::settVentendeGrunn(std::u16string_view grunn)
{
    // The first reason wins until brukVentendeGrunn has used it up.
    if (m_ventendeGrunn.empty())
        m_ventendeGrunn = grunn;
}

// Starts a group in the data file and makes it the current one, ready for leggTilLinje. False
// means that no file is open or the group could not be made.
bool FeatureMapper::newGroup(std::u16string_view gruppenavn)
{
    if (!m_fil)
        return false;
    LC_BGR bgr;
    int32_t snr = 0;
    if (m_base.LC_NyGr(m_fil, gruppenavn, &bgr, &snr) < 0)
        return false;
    if (m_base.LC_AntGi() > 1)
        m_base.LC_DelGiL(2, static_cast<int16_t>(m_base.LC_AntGi() - 1));
    return true;
}

void FeatureMapper::leggTilLinje(const std::u16string& linje)
{
    const int16_t foer = m_base.LC_AntGi();
    const int16_t l = m_base.LC_AppGiL();
    // If no line was added, the text is dropped rather than written over the last line.
    if (l > foer)
        m_base.LC_PutGi(l, linje);
}

// ---- The data file and its head ----

bool FeatureMapper::createDataFile(double opplosning, int16_t koordsys, double minOst, double minNord,
                                   double maxOst, double maxNord)
{
    // A mapper holds one data file at a time; close the former one before creating or opening
    // another.
    if (m_fil || m_filnavn.empty())
        return false;
    if (!m_base.HO_New(m_filnavn, koordsys, 0.0, 0.0, opplosning, opplosning, opplosning, minOst, minNord, maxOst,
                       maxNord))
        return false;
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    if (!m_base.LC_OpenSos(m_filnavn, LC_IDX_BYGG, 0, &fil, &status) || !fil)
        return false;
    // Set before the head is read, so if a later step returns false the file stays open in the
    // mapper until closeDataFile or the destructor closes it.
    m_fil = fil;
    m_koordsys = koordsys;
    // Group 0 is the head of the file.
    const LC_BGR hode{m_fil, 0};
    if (!lesGruppe(hode))
        return false;
    m_base.LC_PutGP(u"..ZOZO-NIVÅ", u"2", nullptr);
    return m_base.LC_WxGr(LC_SKRIV_NAA) != 0;
}

bool FeatureMapper::openDataFile(int16_t* feilkode)
{
    if (m_fil)
        return false;
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    const int16_t ok = m_base.LC_OpenSos(m_filnavn, LC_IDX_GJENBRUK, 0, &fil, &status);
    // The status is passed on before the result is tested, so the caller also gets it when opening
    // fails.
    if (feilkode)
        *feilkode = status;
    if (ok != 1 || !fil)
        return false;
    m_fil = fil;
    // Defaults for a head that lacks these lines. They are reset on each opening so that values of
    // a former file do not linger.
    m_koordsys = 0;
    m_portionSize = kPortionSize;
    const LC_BGR hode{m_fil, 0};
    if (lesGruppe(hode) && m_base.LC_AntGi() > 1) {
        int16_t koordsys = 0;
        double o1 = 0, o2 = 0, e1 = 0, e2 = 0, e3 = 0;
        if (m_base.LC_GetTrans(&koordsys, &o1, &o2, &e1, &e2, &e3))
            m_koordsys = koordsys;
        int16_t linje = 2;
        // The portion size that writeHead stored: a line "..GAVLO-PORSJON 500" gives 500.
        if (const char16_t* v = m_base.LC_GetGP(u"..GAVLO-PORSJON", &linje, m_base.LC_AntGi())) {
            int32_t antall = 0;
            int16_t neste = 0;
            UT_LesLong(v, 0, &neste, &antall);
            m_portionSize = antall;
        }
    }
    m_groupCursor = hode;
    return true;
}

void FeatureMapper::closeDataFile(bool tilbake)
{
    if (!m_fil)
        return;
    m_base.LC_CloseDatafil(m_fil, LC_IDX_LAGRE, tilbake ? 1 : 0);
    m_fil = nullptr;
    // The cursor held a pointer to the closed file, so it is reset together with m_fil. A second
    // call returns at once.
    m_groupCursor = LC_BGR{nullptr, -1};
}

// Fills the head with coordinate system, archive data, catalogue version, transformation history
// and comment lines, then writes it once at the end. With no open file there is nothing to do, and
// that counts as success.
bool FeatureMapper::writeHead(std::u16string_view arkiv, const ZdiGeodataSet* sett, std::u16string_view historikkdato,
                              int32_t porsjonsstorrelse, double databaseOpplosning)
{
    if (!m_fil)
        return true;
    const std::tm tid = lokalTid();
    const LC_BGR hode{m_fil, 0};
    // Makes the head current; the lines appended below go to whichever group is current.
    lesGruppe(hode);

    const ZdiSpatialReferenceSystem* srs = sett ? sett->getSpatialReferenceSystem() : nullptr;
    if (erKlasse(srs, ZdiCoordinateReferenceSystem::classCode)) {
        m_koordsys = static_cast<int16_t>(static_cast<const ZdiCoordinateReferenceSystem*>(srs)->getCoordsys());
        uint16_t maske = LC_TR_ALT;
        LC_TRANSPAR trans;
        // The existing parameters are fetched first and put back with the new system, so the other
        // values survive.
        m_base.LC_GetTransEx(&maske, &trans);
        trans.Koordsys = m_koordsys;
        // The texts for datum and projection belong to the former system and would contradict the
        // new number.
        std::fill(std::begin(trans.KoordsysDatum), std::end(trans.KoordsysDatum), u'\0');
        std::fill(std::begin(trans.KoordsysProjek), std::end(trans.KoordsysProjek), u'\0');
        uint16_t skriv = static_cast<uint16_t>(maske | LC_TR_KOORDSYS);
        std::u16string vert;
        if (readVerticalDatum(m_logg, sett, &vert)) {
            std::fill(std::begin(trans.VertDatum1), std::end(trans.VertDatum1), u'\0');
            // At most six characters are copied, and the field is zeroed first so that a shorter
            // name leaves no remains of the old one.
            std::copy_n(vert.begin(), std::min<size_t>(vert.size(), 6), trans.VertDatum1);
            skriv |= LC_TR_VERT_DATUM;
        }
        m_base.LC_PutTrans(skriv, &trans);
    } else {
        melding(u"  Advarsel: Koordinatsystem mangler i datasettet!");
    }

    if (m_writeFlag) {
        // Without m_fullFlag the layer is written as "0" instead of the archive's name.
        leggTilLinje(m_fullFlag ? UT_Fmt(u"..GAVLO-LAG \"%s\"", arkiv) : std::u16string(u"..GAVLO-LAG \"0\""));
        leggTilLinje(UT_Fmt(u"..GAVLO-PORSJON %ld", porsjonsstorrelse));
        leggTilLinje(UT_Fmt(u"..GAVLO-DATABASE-OPPLØSNING %f", databaseOpplosning));
    }
    leggTilLinje(UT_Fmt(u"..GAVLO-ARKIV \"%s\"", arkiv));

    // Used when the data set has no type registry. Being at least 40, it selects the newer form of
    // the history line below.
    int versjon = 46;
    if (const ZdiTypeRegistry* r = sett ? sett->getTypeRegistry() : nullptr) {
        int major = r->getMajor();
        int minor = r->getMinor();
        // Major versions 3 to 5 with a minor of at most 50 are accepted. A catalogue 6.1, for
        // instance, gives a warning and is written as 4.5.
        if ((major < 3 || major > 5) || minor > 50) {
            melding(UT_Fmt(u"  Advarsel: \"%s\" - Objektkatalogens versjonsnummer (%d.%d) kan ikke brukes som "
                           u"ZOZO-VERSJON, bruker ZOZO-VERSJON 4.5 !",
                           arkiv, major, minor));
            major = 4;
            minor = 5;
        }
        // Version 4.5 becomes 45, the form compared with 40 further down.
        versjon = major * 10 + minor;
        m_base.LC_PutGP(u"..ZOZO-VERSJON", UT_Fmt(u"%d.%d", major, minor), nullptr);
        // Version 4.5 names the catalogue version in OBJEKTKATALOG, while 4.0 names the product
        // under INNHOLD, provided the registry has a name.
        if (major > 4 || minor > 4) {
            if (erKlasse(r, ZdiComposedTypeRegistry::classCode))
                leggTilLinje(UT_Fmt(u"..OBJEKTKATALOG %s", vid(static_cast<const ZdiComposedTypeRegistry*>(r)->getVersion())));
        } else if (!r->getName().empty()) {
            leggTilLinje(u"..INNHOLD");
            leggTilLinje(UT_Fmt(u"...PRODUKTSPEK %s", vid(r->getName())));
        }
    }

    std::u16string bibliotek;
    double bibVersjon = 0.0;
    int32_t fra = 0, til = 0;
    readTransformationInfo(sett, &bibliotek, &bibVersjon, &fra, &til);
    // Both start at 0, so when no transformation is found, or source and target are the same, no
    // history line is written.
    if (fra != til) {
        const int aar = tid.tm_year + 1900, mnd = tid.tm_mon + 1, dag = tid.tm_mday;
        // From version 4.0 on the history is a line of its own at two dots; before that it is a
        // three-dot line that must follow its parent OVERORD_KVALITET.
        if (versjon >= 40) {
            leggTilLinje(UT_Fmt(u"..PROSESS_HISTORIE \"%4d%02d%03d - Trans (%s %.2f): fra %2d til %d\"", aar, mnd, dag,
                           bibliotek, bibVersjon, fra, til));
        } else {
            leggTilLinje(u"..OVERORD_KVALITET");
            leggTilLinje(UT_Fmt(u"...PROSESS_HISTORIE \"%4d%02d%03d - Trans (%s %.2f): fra %2d til %d\"", aar, mnd, dag,
                           bibliotek, bibVersjon, fra, til));
        }
    }

    if (!m_programComment.empty())
        leggTilLinje(UT_Fmt(u"! %s", m_programComment));
    if (!m_serverComment.empty())
        leggTilLinje(UT_Fmt(u"! %s", m_serverComment));
    leggTilLinje(UT_Fmt(u"! Uttrekk fra GAVLO arkiv: %s", basisnavn()));
    leggTilLinje(UT_Fmt(u"! Tidspunkt for uttrekk: %4d-%02d-%02d %02d:%02d:%02d", tid.tm_year + 1900, tid.tm_mon + 1,
                   tid.tm_mday, tid.tm_hour, tid.tm_min, tid.tm_sec));
    // A text of three characters or fewer counts as no history date.
    if (historikkdato.size() > 3)
        leggTilLinje(UT_Fmt(u"! Historiske data fra: %s", formatDateText(historikkdato)));
    m_base.LC_WxGr(LC_SKRIV_NAA);
    return true;
}

// Sets the head's area to the smallest rectangle around the windows of the groups. Windows
// (10,20)-(30,40) and (5,25)-(28,60) give (5,20)-(30,60). The callback returns true throughout, so
// the whole file is visited.
void FeatureMapper::omraadeFraGrupper()
{
    double omr[4] = {0, 0, 0, 0};
    bool funnet = false;
    forHverGruppe([&](const LC_BGR& bgr) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = m_base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
        // The head, definition groups and groups without lines have no place in the area.
        if (navn == L_HODE || navn == L_DEF || antGi == 0)
            return true;
        double g[4];
        // A window whose minimum lies above its maximum holds no usable extent and would distort
        // the result.
        if (!m_base.LC_GetGrWin(&bgr, &g[0], &g[1], &g[2], &g[3]) || g[0] > g[2] || g[1] > g[3])
            return true;
        // The first window is copied rather than compared with the zeros in omr, which would
        // stretch the area to the origin.
        if (!funnet) {
            std::copy(g, g + 4, omr);
            funnet = true;
        } else {
            omr[0] = std::min(omr[0], g[0]);
            omr[1] = std::min(omr[1], g[1]);
            omr[2] = std::max(omr[2], g[2]);
            omr[3] = std::max(omr[3], g[3]);
        }
        return true;
    });
    // With no usable window the head keeps the area it has.
    if (!funnet)
        return;
    const LC_BGR hode{m_fil, 0};
    // The head must be made current after the walk, since LC_PutOmr changes the current group.
    if (!lesGruppe(hode))
        return;
    m_base.LC_PutOmr(omr[0], omr[1], omr[2], omr[3]);
    m_base.LC_WxGr(LC_SKRIV_NAA);
}

void FeatureMapper::writeArea()
{
    if (m_fil)
        omraadeFraGrupper();
}

// ---- Portions ----

std::unique_ptr<CEgenskap> FeatureMapper::flaggEgenskap(const ZdiSpatialObject* objekt, char16_t token)
{
    // No flag line at all when m_writeFlag is off. Without m_fullFlag, the plain letter R is
    // written with no layer or identifier.
    if (!m_writeFlag)
        return nullptr;
    if (!m_fullFlag)
        return std::make_unique<CEgenskap>(2, u"GAVLO-FLAGG", u"R");
    // The first meta object that readLockInfo accepts decides the flag; an object without one gets
    // no flag.
    for (int i = 0; i < objekt->numMetaObjects(); ++i) {
        int64_t nokkel = 0;
        std::u16string bruker, datoTid;
        int32_t antall = 0;
        if (!readLockInfo(objekt->getMetaObject(static_cast<uint32_t>(i)), &nokkel, &bruker, &antall, &datoTid))
            continue;
        std::u16string verdi;
        // A key of 1 or more gives V, -1 gives H, and other values give R followed by the user in
        // parentheses. For a feature 345 on layer 12, key 7 gives V "12" F345 and key 0 gives R
        // "12" F345 (user).
        if (nokkel >= 1)
            verdi = lagFlagg(u'V', token, objekt->getPersistentID());
        else if (nokkel == -1)
            verdi = lagFlagg(u'H', token, objekt->getPersistentID());
        else
            verdi = lagFlagg(u'R', token, objekt->getPersistentID()) + UT_Fmt(u" (%s)", bruker);
        return std::make_unique<CEgenskap>(2, u"GAVLO-FLAGG", verdi);
    }
    return nullptr;
}

// Maps one portion in two passes: bare geometry and features without composite geometry first,
// features with composite geometry afterwards, so that the simple groups are already in the file.
// A failure ends both passes and gives false; a cancel also ends them but leaves the result as it
// was.
bool FeatureMapper::mapGeodataSet(std::u16string_view arkiv, const ZdiGeodataSet* sett)
{
    if (!m_fil || !sett)
        return false;
    bool resultat = true;
    {
        CTirboMasseEndring serie(m_base);
        auto telling = [&]() {
            // The head is a group too, so it is subtracted from the count.
            if (m_count)
                m_count(arkiv, m_fil->lAntGr - 1);
        };
        // Reports 0 before the first group, so that the display starts at once.
        if (m_fil->lAntGr <= 1)
            telling();
        const int antall = sett->numComposites();
        for (int i = 0; i < antall && resultat && !Gavlo_AvbruddSatt(); ++i) {
            ZdiGeoObject* k = sett->getComposite(static_cast<uint32_t>(i));
            if (erKlasse(k, ZdiFeature::classCode)) {
                const auto* f = static_cast<const ZdiFeature*>(k);
                if (hasCompositeSpatial(f))
                    continue;
                // The count is reported when a feature begins and the number of groups is a
                // multiple of 500, for example with lAntGr at 1001.
                if ((m_fil->lAntGr - 1) % 500 == 0)
                    telling();
                resultat = mapFeature(f);
            } else if (erSpatial(k)) {
                resultat = mapBareSpatial(static_cast<ZdiSpatialPropertyObject*>(k));
            }
        }
        for (int i = 0; i < antall && resultat && !Gavlo_AvbruddSatt(); ++i) {
            ZdiGeoObject* k = sett->getComposite(static_cast<uint32_t>(i));
            // The opposite of the test in the first pass, so a feature is mapped in exactly one of
            // the two.
            if (!erKlasse(k, ZdiFeature::classCode) || !hasCompositeSpatial(static_cast<const ZdiFeature*>(k)))
                continue;
            if ((m_fil->lAntGr - 1) % 500 == 0)
                telling();
            resultat = mapFeature(static_cast<const ZdiFeature*>(k));
        }
        // The series of changes ends before the area is worked out, which reads the groups and
        // writes the head.
        serie.Avslutt();
    }
    // The area needs the whole file, so it waits for the last portion. portionsMapped is not
    // advanced here; it must already include this portion.
    if (portionsExpected == portionsMapped)
        omraadeFraGrupper();
    // Gives the final number, which usually falls between two multiples of 500.
    if (m_count)
        m_count(arkiv, m_fil->lAntGr - 1);
    if (m_logg)
        UT_Flush(m_logg);
    return resultat;
}

bool FeatureMapper::mapBareSpatial(ZdiSpatialPropertyObject* objekt)
{
    if (!newGroup(u".PUNKT"))
        return false;
    // The flag line goes in before the geometry, because appendIdToFlag does nothing in a group
    // that has none.
    if (std::unique_ptr<CEgenskap> flagg = flaggEgenskap(objekt, u'P'))
        flagg->LeggTilGruppe(m_base);
    const bool ok = MapSpatial(objekt);
    // The group is written even when the geometry failed; the failure shows in the return value.
    skrivGruppe();
    writeSnrLine(objekt->getPersistentID());
    return ok;
}

// Writes a feature as one group: flag, object type and attributes first, then its geometry. A
// feature with a negative identifier goes into the group already written for its first geometry,
// if that can be found and read; otherwise a new group is started.
bool FeatureMapper::mapFeature(const ZdiFeature* objekt)
{
    m_feature = objekt;
    bool gjenbrukt = false;
    if (objekt->getPersistentID() < 0 && objekt->numSpatials() > 0) {
        // m_writtenSpatials leads from a geometry's identifier to the serial number of its group.
        const auto it = m_writtenSpatials.find(objekt->getSpatial(0)->getPersistentID());
        LC_BGR bgr;
        if (it != m_writtenSpatials.end() && m_base.LC_FiSn(m_fil, it->second, &bgr) && lesGruppe(bgr))
            gjenbrukt = true;
    }
    if (!gjenbrukt && !newGroup(u".PUNKT"))
        return false;

    CEgenskapListe liste;
    if (std::unique_ptr<CEgenskap> flagg = flaggEgenskap(objekt, u'F'))
        liste.push_back(std::move(flagg));
    if (const ZdiSpatialObjectType* type = objekt->getSpatialObjectType())
        liste.push_back(std::make_unique<CEgenskap>(2, u"OBJTYPE", typenavn(type)));
    for (int i = 0; i < objekt->numAttributes(); ++i)
        handleAttribute(objekt->getAttribute(static_cast<uint32_t>(i)), 2, liste);
    // Compaction works on the complete list, so it has to come after the last attribute and before
    // the lines are added to the group.
    if (m_objdef)
        m_objdef->KompaktifiserListe(liste);
    for (auto& e : liste)
        e->LeggTilGruppe(m_base);
    // Must follow the loop above: the reason is attached to the flag line, which is not in the
    // group until then.
    brukVentendeGrunn();

    bool resultat = true;
    for (int i = 0; i < objekt->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* s = objekt->getSpatial(static_cast<uint32_t>(i));
        // Geometry already in the file is not written again. A failure is remembered, but the
        // remaining geometries are still tried.
        if (s && !m_writtenSpatials.contains(s->getPersistentID()) && !MapSpatial(s))
            resultat = false;
    }
    // A reused group may now hold two flag lines, the one of the geometry and the one of the
    // feature, and they are joined before the group is written.
    if (gjenbrukt)
        mergeChangeFlags();
    skrivGruppe();
    writeSnrLine(objekt->getPersistentID());
    return resultat;
}

// ---- Read-only marks ----

void FeatureMapper::propagateReadOnly()
{
    if (!m_fil)
        return;
    // The mode applies to the whole CTirbo object, so the former one is kept and put back at the
    // end.
    const int16_t forrige = m_base.LC_SetGavloModus(2);
    // The surfaces are gathered first, because the second loop reads and rewrites groups and
    // should not do so in the middle of the walk.
    std::vector<LC_BGR> flater;
    forHverGruppe([&](const LC_BGR& bgr) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = m_base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
        if (navn == L_FLATE || navn == L_MULTIFLATE)
            flater.push_back(bgr);
        return true;
    });
    for (const LC_BGR& flate : flater) {
        // Only surfaces whose own flag begins with R pass the mark on.
        if (!lesGruppe(flate) || !flaggVerdi().starts_with(u'R'))
            continue;
        // Taken while the surface is current; after the first call to markIndirectReadOnly another
        // group is.
        const std::u16string navn = navnelinje();
        CTirboGeometriMultiFlate geometri(&m_base);
        geometri.Les();
        std::vector<LC_BGR> refererte;
        // The references are copied out before marking, for the same reason: marking changes the
        // current group.
        forHvertElement(geometri, [&](const CTirboGeometriElement& el) { refererte.push_back(el.Bgr); });
        for (const LC_BGR& r : refererte)
            markIndirectReadOnly(r, navn);
        lesGruppe(flate);
    }
    m_base.LC_SetGavloModus(forrige);
}

void FeatureMapper::markIndirectReadOnly(const LC_BGR& bgr, std::u16string_view navn)
{
    if (!lesGruppe(bgr))
        return;
    std::u16string verdi = flaggVerdi();
    // Groups with R, H or no flag stay as they are. A curve shared by two read-only surfaces
    // therefore gets one reason, from the first of them.
    if (!verdi.starts_with(u'V'))
        return;
    verdi[0] = u'R';
    // V "12" P9 becomes R "12" P9 "(indirekte fra: ...)", with the surface's name line inside the
    // quotes.
    verdi += UT_Fmt(u" \"(indirekte fra: %s)\"", navn);
    skrivFlagg(verdi);
    skrivGruppe();
}

// ---- The archive log ----

void FeatureMapper::writeArchiveLogGroups(std::u16string_view bruker, std::u16string_view dato,
                                          std::u16string_view tid, std::u16string_view oppgave,
                                          std::u16string_view omraade, const double ost[5], const double nord[5],
                                          std::u16string_view antallNy, std::u16string_view antallEndret,
                                          std::u16string_view antallSlettet, std::u16string_view kommentar,
                                          int32_t* snr)
{
    *snr = 0;
    // An entry without an area gives no groups, and the caller sees the serial number 0.
    if (!m_fil || (ost[0] == 0.0 && nord[0] == 0.0 && ost[1] == 0.0 && nord[1] == 0.0))
        return;
    // The boundary curve comes first, because the surface refers to it by serial number.
    newGroup(u".KURVE");
    const int32_t kurve = m_base.LC_GetSn();
    leggTilLinje(u"..OBJTYPE UttrekkGrense");
    // Room for the five ring points, which are numbered from 1 while the arrays start at 0.
    m_base.LC_AppKoL(5);
    for (int32_t i = 0; i < 5; ++i)
        m_base.LC_PutTK(i + 1, ost[i], nord[i]);
    // Points 1 and 5 are the same corner, where the ring closes, so both ends get the mark.
    m_base.LC_PutKp(1, 1);
    m_base.LC_PutKp(5, 1);
    skrivGruppe();

    newGroup(u".FLATE");
    leggTilLinje(UT_Fmt(u"..REF :%d", kurve));
    m_base.LC_AppKoL(1);
    // The surface's own point is the middle of the ring: east from corners 0 and 1, north from
    // corners 0 and 3. East 100 to 300 and north 50 to 150 give (200, 100).
    m_base.LC_PutTK(1, (ost[0] + ost[1]) / 2.0, (nord[0] + nord[3]) / 2.0);
    leggTilLinje(u"..OBJTYPE Tilbakelagring");
    leggTilLinje(std::u16string(u"..BRUKER ") + std::u16string(bruker));
    // Date and time are joined without a separator; SkrivArkivlogg passes an empty time, so the
    // date stands alone there.
    leggTilLinje(std::u16string(u"..OPPDATERINGSDATO ") + std::u16string(dato) + std::u16string(tid));
    leggTilLinje(std::u16string(u"..OPPGAVE ") + std::u16string(oppgave));
    leggTilLinje(std::u16string(u"..OMRÅDE ") + std::u16string(omraade));
    leggTilLinje(std::u16string(u"..ANTALL-NY ") + std::u16string(antallNy));
    leggTilLinje(std::u16string(u"..ANTALL-ENDRET ") + std::u16string(antallEndret));
    leggTilLinje(std::u16string(u"..ANTALL-SLETTET ") + std::u16string(antallSlettet));
    std::vector<std::u16string> linjer;
    // A comment of several lines becomes several KOMMENTAR lines, since a line break inside one
    // would split it.
    UT_SplittStreng(linjer, kommentar, u"\n");
    for (std::u16string& l : linjer) {
        // Splitting at the line feed leaves the carriage return of a CR LF pair behind.
        if (!l.empty() && l.back() == u'\r')
            l.pop_back();
        if (l.empty())
            continue;
        // A double quote inside the text would end the quoted value early, so it becomes a single
        // one: a "b" c is written as "a 'b' c".
        std::replace(l.begin(), l.end(), u'"', u'\'');
        leggTilLinje(UT_Fmt(u"..KOMMENTAR \"%s\"", l));
    }
    *snr = m_base.LC_GetSn();
    skrivGruppe();
}
