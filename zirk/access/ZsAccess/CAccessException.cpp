/*
 * Keeps an error code and its own copy of the text; null becomes empty, and getText's pointer
 * holds until setText.
 */
#include "CAccessException.h"

CAccessExceptionImpl::CAccessExceptionImpl(int code, const char* text) : m_text(text ? text : ""), m_code(code) {}

const char* CAccessExceptionImpl::getText() const
{
    return m_text.c_str();
}

void CAccessExceptionImpl::setText(const char* text)
{
    m_text = text ? text : "";
}

int CAccessExceptionImpl::getCode() const
{
    return m_code;
}

void CAccessExceptionImpl::setCode(int code)
{
    m_code = code;
}
