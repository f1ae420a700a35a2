#include "ExchangeFile.h"

#include <mutex>
#include <optional>
#include <system_error>

#include "Folders.h"
#include "ProtobufZirk.h"
#include "ZqRegQuery.h"
#include "ZsAccessTexts.h"

namespace zsaccess {

namespace {

constexpr char kKeepSwitch[] = "ZsAccess_KeepFailedFiles";

// Owns the folder for the life of the process.
class FolderHolder {
public:
    ~FolderHolder()
    {
        if (m_folder) {
            std::error_code ignored;
            std::filesystem::remove(*m_folder, ignored);  // only when empty
        }
    }
    std::filesystem::path get()
    {
        std::lock_guard lock(m_lock);
        if (!m_folder || !std::filesystem::is_directory(*m_folder))
            m_folder = plat::makeTempFolder("ZsAccess-");
        return *m_folder;
    }

private:
    std::mutex m_lock;
    std::optional<std::filesystem::path> m_folder;
};

FolderHolder& holder()
{
    static FolderHolder folder;
    return folder;
}

template <class T>
void write(const ExchangeFile& file, const T* object)
{
    ProtobufZirk::serialize_context context(file.path());
    ProtobufZirk::serialize(object, context);
}

}  // namespace

std::filesystem::path exchangeFolder()
{
    return holder().get();
}

void writeObject(const ExchangeFile& file, const ZdiRequest* request)
{
    write(file, request);
}

void writeObject(const ExchangeFile& file, const ZdiActionSequence* sequence)
{
    write(file, sequence);
}

void writeObject(const ExchangeFile& file, const ZdaPrivateArchive* archive)
{
    write(file, archive);
}

ExchangeFile::~ExchangeFile()
{
    if (!m_keep)
        remove();
}

bool ExchangeFile::create(std::string& why)
{
    remove();
    m_keep = false;
    try {
        m_path = plat::makeTempFile(exchangeFolder(), "Zirk");
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}

void ExchangeFile::remove() noexcept
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    m_path.clear();
}

bool ExchangeFile::keepForDiagnosis()
{
    if (m_path.empty())
        return false;
    std::string value;
    m_keep = ZqRegQuery(true).GetMolvinDiagnostics(kKeepSwitch, value, false) && value == "TRUE";
    return m_keep;
}

std::string ExchangeFile::keepForDiagnosisNote()
{
    if (!keepForDiagnosis())
        return {};
    return text::kKeptForDebugging + name();
}

}  // namespace zsaccess
