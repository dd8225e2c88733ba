/*
 * Reads the whole file into memory and walks its 64-bit ELF section headers, collecting the names
 * of the defined global and weak symbols in every dynamic symbol section.
 */
#include "ElfSymbols.h"

#include <elf.h>

#include <fstream>
#include <iterator>
#include <vector>

std::set<std::string> ExportedSymbols(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file shorter than one ELF header yields an empty set, and so does a file that could not be
    // opened, since it reads as empty.
    if (data.size() < sizeof(Elf64_Ehdr))
        return names;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(data.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(data.data() + header->e_shoff);
    for (int s = 0; s < header->e_shnum; ++s)
    {
        if (sections[s].sh_type != SHT_DYNSYM)
            continue;
        // The sh_link of a dynamic symbol section names its string table, and each st_name is an
        // offset into that table.
        const Elf64_Shdr& strings = sections[sections[s].sh_link];
        const auto* symbols = reinterpret_cast<const Elf64_Sym*>(data.data() + sections[s].sh_offset);
        const size_t count = sections[s].sh_size / sizeof(Elf64_Sym);
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned bind = ELF64_ST_BIND(symbols[i].st_info);
            // Undefined entries are imports, and local binds are not visible outside the object,
            // so only defined global or weak symbols are kept.
            if (symbols[i].st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            names.insert(data.data() + strings.sh_offset + symbols[i].st_name);
        }
    }
    return names;
}
