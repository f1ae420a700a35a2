#pragma once
// Helpers of the central-database tests: a private folder, a file base, the
// catalogue of a test archive (every attribute kind and every geometry type)
// and the features of a portion as the model server sends them.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CTirbo.h"

class FeatureMapper;
class ZdiAttributeType;
class ZdiComposedTypeRegistry;
class ZdiFeature;
class ZdiFeatureType;
class ZdiGeodataSet;
class ZdiSpatialPropertyType;
class ZdiSpatialObject;

namespace gavlotest {

// A folder of its own, removed afterwards.
class Katalog {
public:
    Katalog();
    ~Katalog();
    Katalog(const Katalog&) = delete;
    Katalog& operator=(const Katalog&) = delete;
    std::filesystem::path Sti(const std::string& navn) const { return m_sti / navn; }
    std::u16string U(const std::string& navn) const;

private:
    std::filesystem::path m_sti;
};

std::string LesFil(const std::filesystem::path& p);
// The lines of a file without their line ends.
std::vector<std::string> Linjer(const std::filesystem::path& p);

// The catalogue of the test archive. Every attribute type is on the feature
// type "Alt", which also has every geometry type; "Bygg" has points only.
struct Register {
    Register();
    ~Register();
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    ZdiComposedTypeRegistry* composed = nullptr;  // owned
    ZdiFeatureType* alt = nullptr;
    ZdiFeatureType* bygg = nullptr;
    std::map<std::string, ZdiAttributeType*> a;        // by name
    std::map<std::string, ZdiSpatialPropertyType*> g;  // by name
};

// The position k * 0.01, what a file of resolution 0.01 gives back exactly.
inline double ko(long k)
{
    return static_cast<double>(k) * 0.01;
}

// The features of one portion for update (lock key 7 in a meta feature that
// every feature and the set refer to): every attribute kind and every kind of
// geometry, with two surfaces that share a curve and one with an island.
// The set refers to the registry; the caller frees both.
ZdiGeodataSet* LagPorsjon(const Register& r);
// Gives surface feature 202 of the portion and its objects 19-digit ids
// (9000000000000000000 plus the old id).
void GiStoreIder(ZdiFeature* flate);
// Frees a set and (when asked) the registry it refers to.
void FrigiSett(ZdiGeodataSet* sett, bool medRegister);
// The meta feature with the lock key.
ZdiSpatialObject* Laasenokkel(const ZdiGeodataSet* sett);

// Serialized and read back as the model server sends a portion (object
// stream in a gzip file); the copy has a registry of its own.
ZdiGeodataSet* SomFraTjener(const ZdiGeodataSet& sett, const std::filesystem::path& fil);

// A file base with the reports of the mapper collected.
struct Base {
    Base();
    CTirbo t;
    std::vector<std::u16string> meldinger;
    std::vector<std::u16string> gruppefeil;  // "<snr>: <text>"
    void Koble(FeatureMapper& m);
    bool HarMelding(std::u16string_view del) const;
    bool HarGruppefeil(std::u16string_view del) const;
};

// The live groups of a file after its head: name line and GINFO lines.
struct Gruppe {
    LC_BGR bgr;
    std::vector<std::u16string> gi;
    int32_t antPkt = 0;
    std::u16string Flagg() const;
    std::u16string Verdi(std::u16string_view navn) const;  // "" when none
};
std::vector<Gruppe> Grupper(CTirbo& t, LC_FILADM* fil);
// The group whose flag carries the token (such as "F101").
const Gruppe* MedToken(const std::vector<Gruppe>& g, const std::u16string& token);

std::string Utf8(std::u16string_view t);

// Writes a portion into a new extract file as the mapper thread does (change-
// flag mode 2, head, portion, read-only marks) and closes it.
void SkrivUttrekk(Base& b, const std::u16string& fil, const ZdiGeodataSet* sett, std::u16string_view arkiv = u"Arkiv",
                  bool fullFlagg = true);

// Writes a UTF-8 ZOZO file of the groups (unit 0.01, system 22, layer
// "Arkiv", ZOZO 3.2) and gives its path.
std::u16string SkrivZozo(const Katalog& k, const std::string& navn, const std::vector<std::string>& grupper);

// Runs a program (argv, no shell) with its output into a file; true when it
// ended with exit code 0.
bool Kjor(const std::vector<std::string>& argv, const std::filesystem::path& ut);

} // namespace gavlotest
