#pragma once
// XMLReadDocument: what reading a model XML file gives, whatever its models: the object
// of the top element, the objects that nothing in the file holds (what the top object
// only refers to, and elements that no reference names), and the problems met. The
// document owns the objects and destroys them with itself, unless they are released;
// objects may refer to each other, so the top object and the unheld ones are best kept,
// or destroyed, together (the unheld ones after the top object).
#include <string>
#include <vector>

#include "XMLReadLedger.h"
#include "ZsXMLFactory_export.h"

class ZSXMLFACTORY_EXPORT XMLReadDocument {
public:
    XMLReadDocument();
    XMLReadDocument(XMLReadDocument&& other) noexcept;
    XMLReadDocument& operator=(XMLReadDocument&& other) noexcept;
    XMLReadDocument(const XMLReadDocument&) = delete;
    XMLReadDocument& operator=(const XMLReadDocument&) = delete;
    ~XMLReadDocument();

    // The file was read without a problem.
    bool ok() const { return static_cast<bool>(top_) && errors_.empty(); }
    const XMLReadObject& top() const { return top_; }
    // The top object as T, or null.
    template <class T>
    T* topAs() const
    {
        return top_.template as<T>();
    }
    const std::vector<XMLReadObject>& unheldObjects() const { return unheld_; }
    // "file: line N: ..." for each problem.
    const std::vector<std::string>& errors() const { return errors_; }

    // The caller takes the objects over.
    XMLReadObject releaseTop();
    std::vector<XMLReadObject> releaseUnheldObjects();
    // Destroys the objects still held: the top object first.
    void clear();

    // For the readers that fill it.
    void setTop(XMLReadObject top) { top_ = top; }
    void setUnheld(std::vector<XMLReadObject> unheld) { unheld_ = std::move(unheld); }
    void addError(std::string error) { errors_.push_back(std::move(error)); }

private:
    XMLReadObject top_;
    std::vector<XMLReadObject> unheld_;
    std::vector<std::string> errors_;
};
