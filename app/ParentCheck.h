#pragma once

#include <cstdlib>

#include <unistd.h>

namespace karven {

// Whether this reader process was left to another parent: a program that died before the reader asked for its own
// death with it gives the reader away too late. The program names itself in the environment variable, and any other
// parent ends the reader.
inline bool orphanedFrom(const char* parentVariable)
{
    const char* parent = std::getenv(parentVariable);
    if (!parent)
        return false;
    char* end = nullptr;
    const long long pid = std::strtoll(parent, &end, 10);
    return end == parent || *end != '\0' || pid != static_cast<long long>(getppid());
}

} // namespace karven
