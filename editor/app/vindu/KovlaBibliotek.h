#pragma once
// The versions of the libraries the program is built with, as the About box
// lists them.
#include <string>
#include <vector>

std::vector<std::u16string> KovlaBibliotekVersjoner();
