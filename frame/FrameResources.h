#pragma once
// The frame's compiled-in files (agreement texts, wizard pictures).
#include <QString>

// Registers the resources of the static frame library; safe to call often.
void InitFrameResources();
// A UTF-8 text resource with its line breaks (CR LF or LF) as '\n'.
QString FrameTextResource(const QString& path);
