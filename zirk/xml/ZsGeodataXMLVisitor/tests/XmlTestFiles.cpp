#include "XmlTestFiles.h"

#include <cstdlib>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

#include "Process.h"

namespace {

// The test files' folder, removed at the end of the process (unless asked to
// keep it). The path and its removal are one static object: a separate
// cleanup object made before the path would run after the path was gone.
const std::filesystem::path& folder()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            const char* tmp = std::getenv("TMPDIR");
            std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/zsxmlXXXXXX";
            std::vector<char> buffer(pattern.begin(), pattern.end());
            buffer.push_back('\0');
            if (mkdtemp(buffer.data()) == nullptr)
                throw std::runtime_error("cannot make a test folder");
            path = buffer.data();
        }
        ~Folder()
        {
            if (std::getenv("ZS_KEEP_TEST_FILES") != nullptr)
                return;
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder dir;
    return dir.path;
}

std::string latin6ToUtf8(const std::string& text)
{
    iconv_t cd = iconv_open("UTF-8", "ISO-8859-10");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv knows no ISO-8859-10");
    std::string out(text.size() * 3 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* op = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &op, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv failed");
    out.resize(out.size() - outLeft);
    return out;
}

// True when the text at i begins an entity or character reference that XML knows.
bool beginsReference(const std::string& text, std::size_t i)
{
    const std::size_t end = text.find(';', i);
    if (end == std::string::npos || end - i > 12)
        return false;
    const std::string name = text.substr(i + 1, end - i - 1);
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
        return true;
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x';
    if (hex && name.size() < 3)
        return false;
    for (std::size_t k = hex ? 2 : 1; k < name.size(); ++k) {
        const char c = name[k];
        const bool digit = c >= '0' && c <= '9';
        const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && hexLetter))
            return false;
    }
    return true;
}

// The model XML format writes texts as they are, which XML would not take: a '<' or an
// '&' that begins no reference inside an attribute value, and a character value that is
// the double quote itself, are escaped in the copy that xmllint reads, so that it checks
// the elements and attributes around the texts.
std::string valuesAsXml(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    bool inValue = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inValue) {
            if (c == '"')
                inValue = false;
            if (c == '<') {
                out += "&lt;";
                continue;
            }
            if (c == '&' && !beginsReference(text, i)) {
                out += "&amp;";
                continue;
            }
        } else if (inTag) {
            if (c == '"' && text.compare(i, 3, "\"\"\"") == 0) {
                // A character value that is the double quote, as a peer writes it.
                out += "\"&quot;\"";
                i += 2;
                continue;
            }
            if (c == '"')
                inValue = true;
            else if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        }
        out.push_back(c);
    }
    return out;
}

} // namespace

std::string testFile(const std::string& name)
{
    static int counter = 0;
    return (folder() / (std::to_string(++counter) + "-" + name)).string();
}

std::string readText(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& fileName, const std::string& text)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string xmllintProblems(const std::string& fileName)
{
    const std::string utf8 = fileName + ".utf8.xml";
    writeText(utf8, latin6ToUtf8(valuesAsXml(readText(fileName))));
    plat::SpawnOptions options;
    options.searchPath = true;
    options.stdoutFile = fileName + ".lint.out";
    options.stderrFile = fileName + ".lint.err";
    std::string error;
    auto process = plat::Process::spawn({"xmllint", "--noout", "--nonet", utf8}, options, &error);
    if (!process)
        return "xmllint did not start: " + error;
    const auto code = process->wait();
    if (code && *code == 0)
        return {};
    return "xmllint: " + readText(options.stderrFile.string());
}
