/*
 * Loads the whole library into memory, finds its dynamic symbol table through the section headers,
 * and gathers the names of the symbols it defines itself. A file that cannot be opened reads as
 * empty and fails at the first header.
 */
#include "ElfSymboler.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace rvt::test {

std::set<std::string> eksporterteSymboler(const std::filesystem::path& bibliotek)
{
    std::ifstream inn(bibliotek, std::ios::binary);
    const std::vector<char> fil((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    // Copies a structure out of the bytes, since an offset in the file need not be aligned for the
    // type, and throws when it would end past the file.
    auto hent = [&](std::size_t offset, auto& ut) {
        if (offset + sizeof ut > fil.size())
            throw std::runtime_error("not an ELF file: " + bibliotek.string());
        std::memcpy(&ut, fil.data() + offset, sizeof ut);
    };
    Elf64_Ehdr hode;
    hent(0, hode);
    if (std::memcmp(hode.e_ident, ELFMAG, SELFMAG) != 0 || hode.e_ident[EI_CLASS] != ELFCLASS64)
        throw std::runtime_error("not a 64-bit ELF file: " + bibliotek.string());
    std::vector<Elf64_Shdr> seksjoner(hode.e_shnum);
    for (std::size_t i = 0; i < seksjoner.size(); ++i)
        hent(hode.e_shoff + i * hode.e_shentsize, seksjoner[i]);

    std::set<std::string> navn;
    for (const Elf64_Shdr& s : seksjoner) {
        if (s.sh_type != SHT_DYNSYM)
            continue;
        // For a symbol table, sh_link is the index of the section that holds its names.
        const Elf64_Shdr& tekster = seksjoner.at(s.sh_link);
        for (std::size_t off = s.sh_offset; off + sizeof(Elf64_Sym) <= s.sh_offset + s.sh_size; off += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            hent(off, sym);
            const unsigned binding = ELF64_ST_BIND(sym.st_info);
            // An undefined symbol is an import, and a local one cannot be linked to from outside.
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK))
                continue;
            const std::size_t start = tekster.sh_offset + sym.st_name;
            if (start >= fil.size())
                throw std::runtime_error("bad symbol name");
            // The name runs to its zero byte; a set keeps one copy when a name occurs more than
            // once.
            navn.insert(std::string(fil.data() + start));
        }
    }
    return navn;
}

} // namespace rvt::test
