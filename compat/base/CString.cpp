/*
 * Owns the string's buffer. Copies and changes go through assign, while moves hand the buffer over
 * and leave the source empty. An empty string holds no buffer at all, and c_str supplies the ""
 * that readers see.
 */
#include "CString.h"

#include "CException.h"
#include "Resources.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

CString::CString(const char* psz) { assign(psz, psz != nullptr ? std::strlen(psz) : 0); }
CString::CString(const char* pch, int nLength) { assign(pch, nLength > 0 ? std::size_t(nLength) : 0); }
CString::CString(std::string_view text) { assign(text.data(), text.size()); }
CString::CString(const CString& other) { assign(other.m_data, other.m_length); }
CString::CString(CString&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_length(std::exchange(other.m_length, 0)) {}
CString::~CString() { delete[] m_data; }

CString& CString::operator=(const CString& other) {
    if (this != &other)
        assign(other.m_data, other.m_length);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    // Moving a string onto itself must do nothing, or the buffer would be deleted and then kept as
    // a dangling pointer.
    if (this != &other) {
        delete[] m_data;
        m_data = std::exchange(other.m_data, nullptr);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    assign(psz, psz != nullptr ? std::strlen(psz) : 0);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    std::string joined(view());
    joined += other.view();
    assign(joined.data(), joined.size());
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

void CString::Empty() {
    delete[] m_data;
    m_data = nullptr;
    m_length = 0;
}

// The new buffer is complete before the old one goes, so a failed allocation leaves the string
// as it was.
void CString::assign(const char* pch, std::size_t length) {
    // Returning here also keeps a null source, which arrives with length 0, away from memcpy.
    if (length == 0) {
        Empty();
        return;
    }
    char* fresh = nullptr;
    try {
        fresh = new char[length + 1];
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // The old buffer is still alive during the copy, so the source may point into this very
    // string, as in s = s.c_str() + 1.
    std::memcpy(fresh, pch, length);
    fresh[length] = '\0';
    delete[] m_data;
    m_data = fresh;
    m_length = length;
}

BOOL CString::LoadString(UINT nID) {
    const char* text = AfxFindString(nID);
    if (text == nullptr) {
        Empty();
        return FALSE;
    }
    *this = text;
    // A resource that exists but has empty text also reports FALSE.
    return !IsEmpty();
}

CString CString::FormatWithArgument(const CString& argument) const {
    std::string out;
    const std::string_view text = view();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // One pass over the pattern alone, so a "%1" inside the argument is not expanded again. A
        // '%' at the very end is copied as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            out += argument.view();
            ++i;
        } else {
            out += text[i];
        }
    }
    return CString(std::string_view(out));
}
