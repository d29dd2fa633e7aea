#pragma once

#include "WinTypes.h"

#include <cstddef>
#include <string_view>

// An 8-bit string with value semantics. Text is stored as the bytes it was given (Windows-1251
// where it is Russian). Every change allocates its own buffer, so running out of memory shows up
// where the program changes a string, as a CMemoryException.
class CString {
public:
    CString() = default;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    CString(std::string_view text);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);
    CString& operator+=(const CString& other);

    int GetLength() const { return static_cast<int>(m_length); }
    bool IsEmpty() const { return m_length == 0; }
    void Empty();
    operator const char*() const { return c_str(); }
    const char* c_str() const { return m_data != nullptr ? m_data : ""; }
    std::string_view view() const { return {c_str(), m_length}; }

    // Loads a string resource of the program; FALSE and empty when there is none.
    BOOL LoadString(UINT nID);
    // Replaces every "%1" with the argument, as the framework formats its messages.
    CString FormatWithArgument(const CString& argument) const;

    friend bool operator==(const CString& a, const CString& b) { return a.view() == b.view(); }
    friend bool operator==(const CString& a, const char* b) { return a.view() == std::string_view(b); }
    friend CString operator+(const CString& a, const CString& b);

private:
    void assign(const char* pch, std::size_t length);

    char* m_data = nullptr;
    std::size_t m_length = 0;
};
