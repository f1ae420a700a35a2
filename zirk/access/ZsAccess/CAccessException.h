#pragma once
// The exception of the access library, thrown by value (CAccessExceptionImpl)
// and caught by reference to either class. taskQuery and profileQuery throw it
// with code 1; the access manager's selectServer with the kind of manager (1
// object catalog, 2 archive, 3 portal).
#include <string>

#include "ZsAccess_export.h"

class ZSACCESS_EXPORT CAccessException {
public:
    virtual const char* getText() const = 0;
    virtual void setText(const char* text) = 0;
    virtual int getCode() const = 0;
    virtual void setCode(int code) = 0;

protected:
    // No destructor slot: an exception object is destroyed as the class thrown.
    ~CAccessException() = default;
};

class ZSACCESS_EXPORT CAccessExceptionImpl : public CAccessException {
public:
    CAccessExceptionImpl() = default;
    // A null text is the empty text.
    CAccessExceptionImpl(int code, const char* text);
    CAccessExceptionImpl(const CAccessExceptionImpl&) = default;
    CAccessExceptionImpl& operator=(const CAccessExceptionImpl&) = default;
    ~CAccessExceptionImpl() = default;

    const char* getText() const override;
    void setText(const char* text) override;
    int getCode() const override;
    void setCode(int code) override;

private:
    std::string m_text;
    int m_code = 0;
};
