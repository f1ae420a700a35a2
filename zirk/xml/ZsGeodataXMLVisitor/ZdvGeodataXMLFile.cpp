/*
 * Reads or writes one whole geodata XML file per call. A read makes the object of the top element,
 * binds the references still waiting, and then moves the objects and problems into a document
 * before the visitor is deleted. A write sends the object through the write visitor and counts as
 * done when the visitor refused nothing and the helper is still good. Both delete their visitor
 * before they return, so that the next call for the same name does not meet a used one.
 */
#include "ZdvGeodataXMLFile.h"

#include <utility>

#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "ZdiBase.h"
#include "ZdiConstraintNode.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLWriteVisitor.h"

ZdvGeodataXMLDocument::ZdvGeodataXMLDocument() = default;

// Takes the raw pointers over and leaves the source empty, because both destructors call clear()
// and a pointer left in two documents would be deleted twice.
ZdvGeodataXMLDocument::ZdvGeodataXMLDocument(ZdvGeodataXMLDocument&& other) noexcept
    : top_(std::exchange(other.top_, GeodataXMLObject{})), unheld_(std::move(other.unheld_)),
      errors_(std::move(other.errors_))
{
    other.unheld_.clear();
}

ZdvGeodataXMLDocument& ZdvGeodataXMLDocument::operator=(ZdvGeodataXMLDocument&& other) noexcept
{
    // Without this test a self-assignment would destroy the objects in clear() and then keep
    // nothing.
    if (this != &other) {
        clear();
        top_ = std::exchange(other.top_, GeodataXMLObject{});
        unheld_ = std::move(other.unheld_);
        other.unheld_.clear();
        errors_ = std::move(other.errors_);
    }
    return *this;
}

ZdvGeodataXMLDocument::~ZdvGeodataXMLDocument()
{
    clear();
}

// Leaves an empty object behind, so the destructor no longer deletes the released one and ok()
// turns false.
GeodataXMLObject ZdvGeodataXMLDocument::releaseTop()
{
    return std::exchange(top_, GeodataXMLObject{});
}

std::vector<GeodataXMLObject> ZdvGeodataXMLDocument::releaseUnheldObjects()
{
    return std::exchange(unheld_, {});
}

void ZdvGeodataXMLDocument::clear()
{
    top_.destroy();
    for (GeodataXMLObject& object : unheld_)
        object.destroy();
    unheld_.clear();
}

ZdvGeodataXMLDocument readGeodataXMLFile(const std::string& fileName)
{
    ZdvGeodataXMLDocument document;
    ZdvGeodataXMLReadVisitor* visitor = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(fileName);
    // A result of 0 means the stream did not open. The visitor is deleted here too, as it was
    // registered by the getter.
    if (visitor->helper->openStream() == 0) {
        document.errors_.push_back(fileName + ": cannot be opened for reading");
        delete visitor;
        return document;
    }
    visitor->idTable->clearTable();
    const std::string tag = visitor->getStartOrEndTag();
    // The line is taken before makeObject moves the reader on, so the message below can point at
    // the top tag.
    const std::int64_t tagLine = visitor->helper->lineNumber();
    void* top = visitor->makeObject(tag);
    if (top != nullptr && !visitor->getStartOrEndTag().empty())
        visitor->idTable->addError("the file goes on after the end of its top element; the rest "
                                   "is not read");
    // Has to come before takeUnheldObjects: a binding performed here can give an object its
    // holder, which takes it off the unheld list.
    visitor->performMethods();
    document.top_ = visitor->madeObject(top);
    document.unheld_ = visitor->takeUnheldObjects();
    // The strings are copied, since they belong to the identifier table and the visitor is deleted
    // below.
    for (const std::string& error : visitor->errors())
        document.errors_.push_back(fileName + ": " + error);
    // The count can exceed maxErrors; with three problems over the limit the last line reads "3
    // more problems".
    if (visitor->idTable->numErrors() > XMLRead_IDTable::maxErrors) {
        document.errors_.push_back(fileName + ": " +
                                   std::to_string(visitor->idTable->numErrors() -
                                                  XMLRead_IDTable::maxErrors) +
                                   " more problems");
    }
    if (!document.top_) {
        document.errors_.push_back(fileName + (tag.empty() ? ": holds no element"
                                                           : ": line " + std::to_string(tagLine) + ": " +
                                                                 tag + " is no geodata element"));
    }
    visitor->helper->closeStream();
    delete visitor;
    return document;
}

bool writeGeodataXMLFile(const std::string& fileName, const GeodataXMLObject& object,
                         std::string* error)
{
    if (!object) {
        if (error != nullptr)
            *error = "no object to write to " + fileName;
        return false;
    }
    ZdvGeodataXMLWriteVisitor* visitor = ZdvGeodataXMLFactory::getGeodataXMLWriteVisitor(fileName);
    visitor->idTable->clearTable();
    bool written = false;
    std::string reason;
    if (visitor->helper->openStream() != 0) {
        auto* file = dynamic_cast<FileWriteHelper*>(visitor->helper);
        // Set before accept, so the write visitor knows the top object from the first visit on.
        visitor->topObject = object.get();
        try {
            if (object.base != nullptr)
                object.base->accept(visitor);
            else
                object.node->accept(visitor);
        } catch (...) {
            // The file stays as it was, and its name is free for the next write.
            if (file != nullptr)
                file->discardStream();
            delete visitor;
            throw;
        }
        if (!visitor->refusal().empty()) {
            // What was written is no document: the file stays as it was.
            if (file != nullptr)
                file->discardStream();
            reason = fileName + ": " + visitor->refusal();
        }
        visitor->helper->closeStream();
        // A refusal makes the write fail even when the stream itself is good.
        written = visitor->helper->isGood() && visitor->refusal().empty();
    }
    // A refusal keeps its own reason. Otherwise the file helper's text is preferred, with a
    // general message as the last resort.
    if (!written && reason.empty()) {
        const auto* file = dynamic_cast<const FileWriteHelper*>(visitor->helper);
        reason = file != nullptr && !file->errorText().empty() ? file->errorText()
                                                               : "cannot write " + fileName;
    }
    delete visitor;
    // Also assigned on success, where the reason is empty, so an old message in *error does not
    // survive.
    if (error != nullptr)
        *error = reason;
    return written;
}

// The wrapper carries the pointer for the call and does not take it over; the caller still owns
// the object.
bool writeGeodataXMLFile(const std::string& fileName, ZdiBase* object, std::string* error)
{
    GeodataXMLObject top;
    top.base = object;
    return writeGeodataXMLFile(fileName, top, error);
}

bool writeGeodataXMLFile(const std::string& fileName, ZdiConstraintNode* object,
                         std::string* error)
{
    GeodataXMLObject top;
    top.node = object;
    return writeGeodataXMLFile(fileName, top, error);
}
