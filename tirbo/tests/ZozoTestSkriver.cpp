// A generator of large ZOZO files for the tests and benchmarks of opening.
#include "ZozoTestSkriver.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

namespace tirbotest {

// Writes the head, then groups numbered from 1 to antall, whose kind follows from the last digit
// of the number, and finally the end mark. With antall 0 the file has only head and end mark.
// Throws if the file cannot be opened for writing.
void lagZozoFil(const std::filesystem::path& sti, int64_t antall)
{
    std::FILE* f = std::fopen(sti.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + sti.string());
    // Starts with the UTF-8 byte order mark. The literal is split before "DE" because D and E are
    // hex digits and would otherwise be read as part of the \x85 escape.
    std::fputs("\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
               "...ORIGO-N\xC3\x98 0 0\r\n...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n"
               "...MIN-N\xC3\x98 6600000 500000\r\n...MAX-N\xC3\x98 6700000 600000\r\n"
               "..ZOZO-VERSJON 4.60\r\n",
               f);
    // The fixed seed makes the output repeatable, as the standard defines the sequence of mt19937.
    // Adding, removing or moving a draw changes the random values that follow.
    std::mt19937 tilf(7);
    for (int64_t g = 1; g <= antall; ++g) {
        // Coordinates are whole numbers in the head's unit of 0.01: 660000000 stands for 6600000
        // north, the minimum in the head. The largest start value, 668999999, is 6689999.99 and
        // stays below the maximum of 6700000.
        const long n0 = 660000000 + static_cast<long>(tilf() % 9000000);
        const long e0 = 50000000 + static_cast<long>(tilf() % 9000000);
        switch (g % 10) {
        case 0:
            std::fprintf(f, ".PUNKT %lld:\r\n..OBJTYPE Terrengpunkt\r\n..N\xC3\x98H\r\n%ld %ld %ld\r\n",
                         static_cast<long long>(g), n0, e0, static_cast<long>(tilf() % 200000));
            break;
        case 6:
            // The references go to the three groups just before, which are curves from the default
            // case. Group 16 gives ":15 :-14 (:13)", with the island in parentheses. The first
            // surface is group 6, so no reference falls below 3.
            std::fprintf(f, ".FLATE %lld:\r\n..OBJTYPE Bygning\r\n..REF :%lld :-%lld (:%lld)\r\n..N\xC3\x98\r\n%ld %ld\r\n",
                         static_cast<long long>(g), static_cast<long long>(g - 1), static_cast<long long>(g - 2),
                         static_cast<long long>(g - 3), n0, e0);
            break;
        case 7:
            std::fprintf(f, ".TEKST %lld:\r\n..OBJTYPE Stedsnavn\r\n..STRENG \"\xC3\x86r\xC3\xB8 %lld\"\r\n..N\xC3\x98\r\n"
                            "%ld %ld\r\n",
                         static_cast<long long>(g), static_cast<long long>(g), n0, e0);
            break;
        case 8:
            std::fprintf(f, ".LINJE %lld:\r\n..OBJTYPE Gjerde\r\n..N\xC3\x98H\r\n", static_cast<long long>(g));
            for (int p = 0; p < 8; ++p)
                std::fprintf(f, "%ld %ld %d\r\n", n0 + p * 37, e0 + p * 11, 1000 + p);
            break;
        case 9:
            // The last twelve hex digits are the group number, so identities differ even if the
            // random first part repeats: group 19 ends in 000000000013.
            std::fprintf(f, ".KURVE %lld:\r\n..OBJTYPE Vegkant\r\n..IDENT\r\n...LOKALID \"%08x-0000-4000-8000-%012llx\"\r\n"
                            "...NAVNEROM \"urn:zozoskimra:lokalid\"\r\n..N\xC3\x98\r\n",
                         static_cast<long long>(g), static_cast<unsigned>(tilf()), static_cast<long long>(g));
            for (int p = 0; p < 6; ++p)
                std::fprintf(f, "%ld %ld\r\n", n0 + p * 100, e0 - p * 70);
            break;
        // Last digits 1 to 5, so half of the groups in each full ten are curves of this kind.
        default:
            std::fprintf(f, ".KURVE %lld:\r\n..OBJTYPE Veglenke\r\n..NAVN \"S\xC3\xB8rkedalsveien %lld\"\r\n"
                            "..KVALITET 82 10\r\n..N\xC3\x98\r\n",
                         static_cast<long long>(g), static_cast<long long>(g));
            for (int p = 0; p < 12; ++p) {
                // The sixth point carries point information on its line, so the coordinate heading
                // is written again before the remaining six points.
                if (p == 5)
                    std::fprintf(f, "%ld %ld ...KP 1 ...VINKEL 12\r\n..N\xC3\x98\r\n", n0 + p * 50, e0 + p * 7);
                else
                    std::fprintf(f, "%ld %ld\r\n", n0 + p * 50, e0 + p * 7);
            }
            break;
        }
    }
    std::fputs(".SLUTT\r\n", f);
    std::fclose(f);
}

// Counts newline bytes, so CRLF counts once and a last line without a newline is not counted. An
// empty file gives 0, just like one that cannot be opened.
size_t lesOgTellLinjer(const std::filesystem::path& sti)
{
    std::vector<char> buf(1 << 20);
    std::FILE* f = std::fopen(sti.c_str(), "rb");
    if (!f)
        return 0;
    size_t linjer = 0, lest;
    // A line that crosses two blocks needs no special care, since only its newline is counted, in
    // whichever block it falls.
    while ((lest = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        const char* p = buf.data();
        const char* slutt = p + lest;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(slutt - p)))) != nullptr) {
            ++linjer;
            // Steps past the newline just found; without it the search would find the same byte
            // forever. After a newline at the block's end the remaining length is 0 and memchr
            // returns null.
            ++p;
        }
    }
    std::fclose(f);
    return linjer;
}

} // namespace tirbotest
