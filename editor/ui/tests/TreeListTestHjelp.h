#pragma once
// What the tree-list tests that drive the control by its handle share.
#include <cstdint>
#include <string>

#include "TreeListMeldinger.h"
#include "UiThread.h"
#include "Window.h"

// A message to the control; -99 when the handle answers nothing.
inline intptr_t send(plat::qt::WindowId h, uint32_t m, uintptr_t w = 0, intptr_t l = 0)
{
    return plat::qt::sendMessage(h, m, w, l).value_or(-99);
}

// An item inserted by message, with its image, selected image and lParam.
inline kovla::ui::TlItem meldingRad(plat::qt::WindowId h, const std::u16string& tekst,
                                    intptr_t forelder = kovla::ui::tl::Root, int bilde = kovla::ui::tl::NoImage,
                                    int valgtBilde = kovla::ui::tl::NoImage, int64_t lParam = 0)
{
    kovla::ui::TlInsert ins;
    ins.parent = forelder;
    ins.text = tekst;
    ins.image = bilde;
    ins.selectedImage = valgtBilde;
    ins.lParam = lParam;
    return static_cast<kovla::ui::TlItem>(send(h, kovla::ui::tlm::InsertItem, 0, reinterpret_cast<intptr_t>(&ins)));
}
