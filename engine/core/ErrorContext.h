#pragma once

#include <string>

namespace engine {

// While one lives, every error box names the file being read as well, so that an error met in a
// file named by another (a texture named by an animation) says which file named it. It lives with
// ErrorBox, which adds the line.
class ErrorContext {
public:
    explicit ErrorContext(std::string file);
    ~ErrorContext();
    ErrorContext(const ErrorContext&) = delete;
    ErrorContext& operator=(const ErrorContext&) = delete;

    // The text that ends every box while a context lives, or nothing.
    static std::string Line();

private:
    std::string previous_;
};

} // namespace engine
