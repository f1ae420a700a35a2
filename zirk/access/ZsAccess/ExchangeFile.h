#pragma once
// The files of the exchanges with the model servers: every request and every
// answer travels as a file. They live in one private folder of this process
// (made with mkdtemp under $TMPDIR on first use); each file is made with
// mkstemp (mode 0600) and deleted when its object ends, unless a file that
// failed to read is kept for diagnosis (Diagnostics switch
// "ZsAccess_KeepFailedFiles" = "TRUE").
#include <filesystem>
#include <string>

class ZdaPrivateArchive;
class ZdiActionSequence;
class ZdiRequest;

namespace zsaccess {

class ExchangeFile {
public:
    ExchangeFile() = default;
    ~ExchangeFile();
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;

    // Makes a new empty file; false with the reason when none can be made.
    bool create(std::string& why);
    const std::filesystem::path& path() const { return m_path; }
    // The path as the 8-bit text the communication layer takes.
    std::string name() const { return m_path.string(); }
    // Deletes the file now.
    void remove() noexcept;
    // After a failure: keeps the file when the Diagnostics switch asks for it;
    // true when it is kept.
    bool keepForDiagnosis();
    // The same, as the end of a failure text: " Temporary file kept for
    // debugging: " and the file's name when it is kept, else nothing.
    std::string keepForDiagnosisNote();

private:
    std::filesystem::path m_path;
    bool m_keep = false;
};

// Writes the object stream of a request into the file; throws
// ProtobufZirkException when the object cannot be serialized.
void writeObject(const ExchangeFile& file, const ZdiRequest* request);
void writeObject(const ExchangeFile& file, const ZdiActionSequence* sequence);
void writeObject(const ExchangeFile& file, const ZdaPrivateArchive* archive);

// The private folder, made on first use; throws std::system_error when it
// cannot be made. The folder is removed at the end of the process when empty.
std::filesystem::path exchangeFolder();

}  // namespace zsaccess
