/*
 * Passes the document's objects from one holder to the next by emptying the source: XMLReadObject
 * is a bare pair of pointers with no destructor, so a plain copy would leave two holders that both
 * destroy the object.
 */
#include "XMLReadDocument.h"

#include <utility>

XMLReadDocument::XMLReadDocument() = default;

XMLReadDocument::XMLReadDocument(XMLReadDocument&& other) noexcept
    : top_(std::exchange(other.top_, XMLReadObject{})), unheld_(std::move(other.unheld_)),
      errors_(std::move(other.errors_))
{
    other.unheld_.clear();
}

XMLReadDocument& XMLReadDocument::operator=(XMLReadDocument&& other) noexcept
{
    if (this != &other) {
        // Overwriting the pointers would leak the objects held so far; the self check keeps this
        // from destroying what is being moved.
        clear();
        top_ = std::exchange(other.top_, XMLReadObject{});
        unheld_ = std::move(other.unheld_);
        other.unheld_.clear();
        errors_ = std::move(other.errors_);
    }
    return *this;
}

XMLReadDocument::~XMLReadDocument()
{
    clear();
}

XMLReadObject XMLReadDocument::releaseTop()
{
    return std::exchange(top_, XMLReadObject{});
}

std::vector<XMLReadObject> XMLReadDocument::releaseUnheldObjects()
{
    return std::exchange(unheld_, {});
}

void XMLReadDocument::clear()
{
    top_.destroy();
    for (XMLReadObject& object : unheld_)
        object.destroy();
    unheld_.clear();
}
