#pragma once
// Files of the tests: a private folder per test program, texts written and read whole,
// and the independent check of a written file with xmllint.
#include <filesystem>
#include <string>

// A fresh file name in the program's private folder.
std::string testFile(const std::string& name);
std::string readText(const std::string& fileName);
void writeText(const std::string& fileName, const std::string& text);
// xmllint's verdict on the file after converting it from the suite's 8-bit character set
// (ISO 8859-10) to UTF-8: "" when it is well-formed, else its messages. The texts of the
// format stand as they are, so a '<' or a lone '&' in an attribute value is escaped in
// the copy that xmllint reads: it checks the elements and attributes around them.
std::string xmllintProblems(const std::string& fileName);
