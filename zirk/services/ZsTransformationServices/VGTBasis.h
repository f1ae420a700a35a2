#pragma once
// The back end of the transformation loader: one position at a time.
#include <string>

class VGTBasis {
public:
    virtual ~VGTBasis();
    // A line for diagnostics: the library, its version and the two systems.
    virtual std::string Describe() const = 0;
    // Transforms the position in place; 0 or a status.
    virtual int TransformPoint(double& north, double& east, double& height) = 0;
};
