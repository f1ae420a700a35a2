#pragma once
// Small shared helpers of the quality-control windows: texts between the
// library's UTF-16 and Qt, and placing controls by dialog units.
#include <string>

#include <QtCore/QString>

class QWidget;

inline QString kvQ(const std::u16string& t)
{
    return QString::fromStdU16String(t);
}
inline std::u16string kvU(const QString& t)
{
    return t.toStdU16String();
}
inline std::u16string kvLib(const char16_t* t)
{
    return t ? std::u16string(t) : std::u16string();
}

// Places a control of a template laid out in dialog units (x from a quarter
// of the average character width, y from an eighth of the line height of
// the window's font).
class KvPlassering {
public:
    explicit KvPlassering(const QWidget* vindu);
    void operator()(QWidget* w, int x, int y, int b, int h) const;
    int X(int x) const;
    int Y(int y) const;

private:
    double kx_, ky_;
};
