#include "engine/log/Assert.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

void AssertionFailed(std::string_view message, const char* file, int line) {
    // Straight to stderr in one write: the log's console may be switched off, and this is the last word.
    std::string text = "[assert] ";
    text.append(message);
    text += " (" + std::string(file) + ":" + std::to_string(line) + ")\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::abort();
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace engine
