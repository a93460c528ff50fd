#pragma once
// JPEG pictures of the forms, decoded with libjpeg. A damaged picture gives a
// null image; it never ends the process.
#include <QImage>
#include <cstddef>

QImage DecodeJpeg(const unsigned char* data, std::size_t length);
// One of the first-run wizard's pictures, 1 to 4; null for any other number.
QImage InstallPicture(int number);
