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

void mergeFreedBlocks(bool merge)
{
#ifdef __GLIBC__
    // 0: no fast bins; 64 * sizeof(size_t) / 4 is the C library's own default.
    mallopt(M_MXFAST, merge ? 0 : int(64 * sizeof(size_t) / 4));
#else
    Q_UNUSED(merge);
#endif
}

} // namespace karven
