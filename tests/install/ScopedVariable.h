#pragma once

#include <optional>
#include <string>

// Sets an environment variable (or removes it, given none) while the object lives, and puts back
// what was there before. The launcher learns where the board folder is from the environment.
class ScopedVariable {
public:
    ScopedVariable(std::string name, const std::optional<std::string>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};
