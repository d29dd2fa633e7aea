/*
 * Changes this process's environment, which children started later normally inherit, and keeps an
 * unset variable distinct from an empty one.
 */
#include "ScopedVariable.h"

#include <cstdlib>

namespace {

void Assign(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

} // namespace

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : m_name(std::move(name)) {
    // Copied before Assign, which may invalidate the pointer.
    if (const char* previous = std::getenv(m_name.c_str()))
        m_previous = previous;
    Assign(m_name, value);
}

ScopedVariable::~ScopedVariable() {
    Assign(m_name, m_previous);
}
