/*
 * Hands every caller the same lazily built cache set.
 */
#include "platform/CanvasCaches.h"

CanvasCaches& CanvasCaches::Shared()
{
    // Built on first call, so static initialisation order cannot matter.
    static CanvasCaches caches;
    return caches;
}
