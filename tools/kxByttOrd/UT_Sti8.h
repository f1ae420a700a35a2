#pragma once
// Paths given on the command line, as bytes: the file names are passed on to
// the system unchanged, whatever character set they are in.
#include <string>
#include <string_view>

// Replaces an environment variable's name written in parentheses
// ("(HOME)/a.txt"; the name as written, else in capitals) by its value without
// trailing blanks, reads '\' as '/', and makes the path absolute against the
// current folder. The path as given when the current folder is unknown.
std::string UT_UtvidSti(std::string_view sti);
