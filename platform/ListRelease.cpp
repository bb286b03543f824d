#include "platform/ListRelease.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace karven {

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace karven
