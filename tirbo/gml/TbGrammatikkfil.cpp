#include "TbGrammatikkfil.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <xercesc/framework/BinOutputStream.hpp>
#include <xercesc/framework/XMLGrammarPool.hpp>
#include <xercesc/util/BinMemInputStream.hpp>

#include "GmlSidefil.h"
#include "LC_Typer.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMerke[8] = {'Z', 'S', 'F', 'M', 'L', '0', '0', '1'};
constexpr size_t kHode = 24;
// The parser writes whole blocks of this size.
constexpr uint64_t kBlokk = 8192;
// Far above any schema set; a larger file is damaged.
constexpr uint64_t kMaks = uint64_t{1} << 30;

uint64_t fnv1a(const std::string& data)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

void skriv64(char* ut, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        ut[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t les64(const char* inn)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(inn[i])) << (8 * i);
    return v;
}

class MinneUt : public xercesc::BinOutputStream {
public:
    XMLFilePos curPos() const override { return data.size(); }
    void writeBytes(const XMLByte* const toGo, const XMLSize_t maxToWrite) override
    {
        data.append(reinterpret_cast<const char*>(toGo), maxToWrite);
    }
    std::string data;
};

void tom(xercesc::XMLGrammarPool* pool)
{
    try {
        pool->unlockPool();
        pool->clear();
    } catch (...) {
    }
}

} // namespace

bool TbSkrivGrammatikkfil(const fs::path& fil, xercesc::XMLGrammarPool* pool)
{
    MinneUt ut;
    try {
        pool->serializeGrammars(&ut);
    } catch (...) {
        return false;
    }
    std::array<char, kHode> hode{};
    std::memcpy(hode.data(), kMerke, sizeof kMerke);
    skriv64(hode.data() + 8, ut.data.size());
    skriv64(hode.data() + 16, fnv1a(ut.data));

    // In the work folder, beside its place: never through a link.
    GmlNySidefil ny(UT_FraPath(fil));
    std::FILE* f = ny.Strom();
    return f && std::fwrite(hode.data(), 1, hode.size(), f) == hode.size() &&
           std::fwrite(ut.data.data(), 1, ut.data.size(), f) == ut.data.size() && ny.Fullfor();
}

bool TbLesGrammatikkfil(const fs::path& fil, xercesc::XMLGrammarPool* pool)
{
    // A link at its name is not read.
    LC_Strom f(UT_AapneSidestrom(UT_FraPath(fil), 1, UT_SIDEFIL::Les, nullptr));
    struct stat st {};
    if (!f || ::fstat(fileno(f.get()), &st) != 0)
        return false;
    const uint64_t storrelse = static_cast<uint64_t>(st.st_size);
    if (storrelse < kHode || storrelse > kMaks)
        return false;
    std::string innhold(storrelse, '\0');
    const bool lest = std::fread(innhold.data(), 1, innhold.size(), f.get()) == innhold.size();
    if (!lest || std::memcmp(innhold.data(), kMerke, sizeof kMerke) != 0)
        return false;
    const uint64_t lengde = les64(innhold.data() + 8);
    const uint64_t hash = les64(innhold.data() + 16);
    const std::string data = innhold.substr(kHode);
    if (lengde != data.size() || lengde == 0 || lengde % kBlokk != 0 || fnv1a(data) != hash)
        return false;
    try {
        xercesc::BinMemInputStream inn(reinterpret_cast<const XMLByte*>(data.data()), data.size(),
                                       xercesc::BinMemInputStream::BufOpt_Reference);
        pool->deserializeGrammars(&inn);
        return true;
    } catch (...) {
    }
    tom(pool);
    return false;
}
