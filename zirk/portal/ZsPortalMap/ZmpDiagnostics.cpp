/*
 * Writes optional XML copies of geodata, actions and portals to a diagnostics folder and shows an
 * action sequence in the tree viewer. A cached switch, read from the folder by refresh, decides
 * whether the dump functions do anything. Around geodata and action output, HiddenPasswords
 * empties the password attributes in the live features and puts them back when it goes out of
 * scope.
 */
#include "ZmpDiagnostics.h"

#include <atomic>
#include <memory>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "Folders.h"
#include "ZdiActionBase.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialObjectType.h"
#include "ZdpPortalBase.h"
#include "ZdvActionXMLFile.h"
#include "ZdvGeodataXMLFile.h"
#include "ZdvPortalXMLFile.h"
#include "ZmpFeatureBuild.h"
#include "ZmpPortalMap.h"
#include "ZsTreeViewer.h"

namespace {

// Atomic, so enabled can read it without taking folderMutex.
std::atomic<bool> dumpEnabled{false};
// Guards diagnosticsFolder and folderSet, which must change together.
std::mutex folderMutex;
std::filesystem::path diagnosticsFolder;
// Separate from the path, so that a path set to empty still counts as set and does not bring back
// the default.
bool folderSet = false;

// Returns a copy made under the lock, so callers can go on using the path after another thread
// sets a new one.
std::filesystem::path folder()
{
    std::lock_guard<std::mutex> lock(folderMutex);
    if (!folderSet)
        return plat::dataFolder() / "diagnostics";
    return diagnosticsFolder;
}

std::string pathOf(const std::string& fileName)
{
    return (folder() / fileName).string();
}

// The password attributes of single-user features, emptied while a dump is written.
class HiddenPasswords {
public:
    // Expects a set that is not null; the callers test for it. It changes the features themselves,
    // so nothing else should read these passwords while the object lives.
    explicit HiddenPasswords(ZdiGeodataSet* set)
    {
        for (int i = 0; i < set->numComposites(); ++i) {
            auto* feature = dynamic_cast<ZdiFeature*>(set->getComposite(static_cast<std::uint32_t>(i)));
            if (feature == nullptr || feature->getSpatialObjectType() == nullptr ||
                feature->getSpatialObjectType()->getPersistentID() != zmp_build::SingleUserType)
                continue;
            for (int j = 0; j < feature->numAttributes(); ++j) {
                auto* attribute = dynamic_cast<ZdiStringAttribute*>(feature->getAttribute(static_cast<std::uint32_t>(j)));
                if (attribute != nullptr && attribute->getAttributeType() != nullptr &&
                    attribute->getAttributeType()->getPersistentID() == zmp_build::PasswordAttr) {
                    // The value must be saved before it is emptied, or the destructor would have
                    // nothing to restore.
                    hidden_.emplace_back(attribute, attribute->getValue());
                    attribute->setValue(std::string());
                }
            }
        }
    }
    // Restoring here covers the case of a writer that throws. The attributes must still exist,
    // since plain pointers to them are kept.
    ~HiddenPasswords()
    {
        for (auto& entry : hidden_)
            entry.first->setValue(std::move(entry.second));
    }
    // A copy would write the passwords back a second time, possibly while they should still be
    // hidden.
    HiddenPasswords(const HiddenPasswords&) = delete;
    HiddenPasswords& operator=(const HiddenPasswords&) = delete;

private:
    std::vector<std::pair<ZdiStringAttribute*, std::string>> hidden_;
};

} // namespace

// Takes effect at once for file paths, but the cached switch keeps its value until the next
// refresh.
void ZmpPortalMap::setDiagnosticsFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(folderMutex);
    diagnosticsFolder = path;
    folderSet = true;
}

std::string ZmpPortalMap::getDiagnosticsFolder()
{
    return folder().string();
}

namespace zmp_diagnostics {

void refresh()
{
    std::error_code error;
    // symlink_status does not follow links, so a link with a missing target still turns dumps on.
    // The error argument keeps a failed lookup from throwing.
    dumpEnabled = std::filesystem::exists(std::filesystem::symlink_status(folder() / "printxml.txt", error));
}

bool enabled()
{
    return dumpEnabled;
}

void dumpGeodata(const std::string& fileName, ZdiGeodataSet* set)
{
    if (!enabled() || set == nullptr)
        return;
    HiddenPasswords hidden(set);
    writeGeodataXMLFile(pathOf(fileName), set);
}

void dumpAction(const std::string& fileName, ZdiActionBase* object, ZdiGeodataSet* features)
{
    if (!enabled() || object == nullptr)
        return;
    // Held by pointer because hiding is conditional yet must last until the writer has returned.
    std::unique_ptr<HiddenPasswords> hidden;
    if (features != nullptr)
        hidden = std::make_unique<HiddenPasswords>(features);
    writeActionXMLFile(pathOf(fileName), object);
}

void dumpPortal(const std::string& fileName, ZdpPortalBase* object)
{
    // The portal writer writes passwords empty.
    if (enabled() && object != nullptr)
        writePortalXMLFile(pathOf(fileName), object);
}

// Does not consult enabled, so the file switch for dumps has no influence here.
void showInDialog(ZdiActionSequence* sequence, ZdiGeodataSet* features)
{
    if (sequence == nullptr)
        return;
    std::unique_ptr<HiddenPasswords> hidden;
    if (features != nullptr)
        hidden = std::make_unique<HiddenPasswords>(features);
    ShowInDialog(static_cast<const ZdiActionSequence*>(sequence), "PortalMap: PortalMod --> Geodata",
                 "PortalMap2Geodata", false);
}

} // namespace zmp_diagnostics
