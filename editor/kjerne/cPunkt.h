#pragma once
// Small value classes of points and rectangles (first and second coordinate
// in the data's unit).

class cPunkt {
public:
    cPunkt() = default;
    cPunkt(double forste, double andre) : x(forste), y(andre) {}
    cPunkt(const cPunkt&) = default;
    cPunkt& operator=(const cPunkt&) = default;
    virtual ~cPunkt();
    bool operator==(const cPunkt& a) const { return x == a.x && y == a.y; }

    double x = 0.0;
    double y = 0.0;
};

class cPunkt3D : public cPunkt {
public:
    cPunkt3D() = default;
    cPunkt3D(double forste, double andre, double hoyde) : cPunkt(forste, andre), z(hoyde) {}
    ~cPunkt3D() override;
    double HentHoyde() const { return z; }

    double z = 0.0;
};

// A rectangle as four corners. From two opposite corners (a, b) and (c, d)
// the corners are (a, d), (c, d), (c, b) and (a, b).
class cRekt4 {
public:
    cRekt4() = default;
    cRekt4(double a, double b, double c, double d) : p{cPunkt(a, d), cPunkt(c, d), cPunkt(c, b), cPunkt(a, b)} {}
    virtual ~cRekt4();

    cPunkt p[4];
};
