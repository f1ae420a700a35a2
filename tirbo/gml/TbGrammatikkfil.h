#pragma once
// Grammar files (.fml): the XML parser's serialised grammar pool behind a
// small header: the tag "ZSFML001", the length of the serialisation and its
// FNV-1a hash (64-bit, little-endian). The parser's reader of serialised
// grammars trusts what it reads, so a damaged file is recognised by the
// header and never handed to it.
#include <filesystem>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

// Writes the pool to the file through a temporary file that takes the file's
// place when it is whole. False on failure (the old file stays).
bool TbSkrivGrammatikkfil(const std::filesystem::path& fil, xercesc::XMLGrammarPool* pool);
// Loads the file into the (empty) pool: false when it is missing, damaged or
// not loaded; the pool is then emptied again.
bool TbLesGrammatikkfil(const std::filesystem::path& fil, xercesc::XMLGrammarPool* pool);
