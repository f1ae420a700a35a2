#pragma once
// The object catalogue of an extract as a tree: per archive its type
// registry's feature-type groups, feature types with their attribute types
// (list elements, struct members, code-list codes) and geometry types. The
// tree is plain data, so the window only shows it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZdiTypeRegistry;
class ZdvGeodataXMLDocument;

// Pictures of the tree items.
enum KatalogBilde : int {
    KB_Arkiv = 0,
    KB_Gruppe = 1,
    KB_Objekttype = 2,
    KB_Egenskap = 3,
    KB_Kode = 4,
    KB_Geometri = 5,
    KB_Struktur = 6,
    KB_Liste = 7,
};

struct KatalogNode {
    std::u16string tekst;
    int bilde = KB_Arkiv;
    // Items that show a type carry its description as tip ("<info mangler>"
    // when it is empty); groups, "Geometri" and codes carry none.
    std::optional<std::u16string> tips;
    std::vector<KatalogNode> barn;
};

// The kind name of a model class code; "Ukjent_type" for any other.
const char16_t* TypeKodeNavn(int64_t kode);

// Adds the archive's tree to the roots; nothing unless the registry is a
// composed registry with a feature-type registry and a top group.
void LeggTilTypeRegister(std::vector<KatalogNode>& rot, std::u16string_view arkiv, const ZdiTypeRegistry* reg);

// One archive's catalogue as read from its "<archive>.XML": the read
// document owns the registry.
struct KatalogOppforing {
    std::u16string arkiv;
    std::unique_ptr<ZdvGeodataXMLDocument> dokument;
    const ZdiTypeRegistry* Register() const;

    KatalogOppforing();
    KatalogOppforing(KatalogOppforing&&) noexcept;
    KatalogOppforing& operator=(KatalogOppforing&&) noexcept;
    ~KatalogOppforing();
};

// The type registry of an XML file; an empty entry (no registry) when the
// file cannot be read or holds no type registry.
KatalogOppforing LesKatalogFil(const std::filesystem::path& fil, std::u16string arkiv);

// The catalogues of the extract folder's "*.XML" files that name an archive
// of the extract's task; nothing when the task cannot be read ("Oppgave.xml").
// The task is read into the current task and deleted again.
std::optional<std::vector<KatalogOppforing>> ObjektkatalogForUttrekk(const std::filesystem::path& mappe);

// The whole tree of the entries, in order.
std::vector<KatalogNode> ByggObjektkatalog(const std::vector<KatalogOppforing>& liste);
