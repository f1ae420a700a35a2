#pragma once
// The captions the menus show. The command registry names commands by their
// menu paths ("Fil/ÅpneDatafiler"), which macros use; a menu shows a
// readable caption instead ("Åpne datafiler...").
#include <cstdint>
#include <string>
#include <string_view>

// The caption of the command's item; ledd is the last part of its menu path.
std::u16string Menytekst(uint32_t id, std::u16string_view ledd);
// The caption of a submenu from its part of the menu path.
std::u16string Undermenytekst(std::u16string_view ledd);
// A path part split into words: "ÅpneDatafiler" gives "Åpne datafiler",
// "LASoppsett" stays one word, "Brukerknapp1" gives "Brukerknapp 1".
std::u16string DelIOrd(std::u16string_view ledd);
