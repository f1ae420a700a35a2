#pragma once
// The small 16 by 16 pictures of the front-end's lists: a coloured shape
// with a letter or sign on it.
class QColor;
class QIcon;

enum class GavloIkonForm { Ball, Side, Brikke };
QIcon GavloMerkeIkon(GavloIkonForm form, const QColor& farge, const char* merke);
