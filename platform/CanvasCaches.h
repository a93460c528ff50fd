#pragma once
// The shapes and texts that image canvases keep between drawings.
//
// Canvases share one CanvasCaches rather than each keeping its own: a chart
// draws through several canvases (the page image, its clean copy, scratch
// ones), and the shapes and labels of one are those of the others, so the
// memory kept is bounded once, whatever the number of canvases. A canvas
// made without one draws with Shared(); a canvas given its own (a reference
// form, a test's isolated drawing) shares nothing with the rest.
//
// The caches are not locked: the canvases that share one draw on one thread
// at a time (the client draws on its GUI thread); a canvas drawn on another
// thread is given caches of its own.
#include "platform/KeptShapes.h"
#include "platform/KeptTexts.h"

#include <cstddef>

struct CanvasCaches {
    KeptShapes Shapes;
    KeptTexts Texts;

    // Lets go of the kept shapes and texts: the next drawing of each makes it
    // afresh, as on a first render.
    void Flush()
    {
        Shapes.Flush();
        Texts.Flush();
    }

    // The caches of every canvas made without caches of its own, for the
    // life of the program.
    static CanvasCaches& Shared();
};
