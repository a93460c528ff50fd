#include "frame/JpegPicture.h"

#include "frame/FrameResources.h"

#include <QFile>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg's own error_exit calls exit(); this one jumps back to the decoder.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
};

void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

void JpegSilent(j_common_ptr, int) {}
void JpegNoOutput(j_common_ptr) {}

// Pictures larger than this are not ours; refusing them bounds the allocation.
constexpr JDIMENSION kMaxSide = 4096;

} // namespace

QImage DecodeJpeg(const unsigned char* data, std::size_t length)
{
    if (data == nullptr || length == 0 || length > (1u << 26))
        return {};
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilent;
    err.mgr.output_message = JpegNoOutput;
    // Everything that must survive the longjmp lives outside the setjmp frame
    // or is a plain value; the image is rebuilt only after a clean finish.
    QImage* volatile image = nullptr;
    if (setjmp(err.back) != 0) {
        jpeg_destroy_decompress(&cinfo);
        delete image;
        return {};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0 || cinfo.output_width > kMaxSide
        || cinfo.output_height > kMaxSide || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return {};
    }
    image = new QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                       QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    QImage result = image->convertToFormat(QImage::Format_RGB32);
    delete image;
    return result;
}

QImage InstallPicture(int number)
{
    if (number < 1 || number > 4)
        return {};
    InitFrameResources();
    QFile file(QStringLiteral(":/frame/install%1.jpg").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()),
                      static_cast<std::size_t>(bytes.size()));
}
