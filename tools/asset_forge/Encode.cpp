/*
 * Encodes pixels as PNG and samples as WAV into a string in memory, then puts that string on disk.
 * writePng lets libpng push its output through appendToString, while writeWav lays out the header
 * by hand. Both end in writeIfChanged, so nothing reaches the target until the whole encoding has
 * succeeded.
 */
#include "Encode.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace forge {

namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

}  // namespace

void writeIfChanged(const std::filesystem::path& file, const std::string& bytes) {
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return;
        }
    }
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // Written beside the target and renamed over it, so a failed write throws with the old file
    // still whole. The inner block closes the stream before the rename.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, file);
}

void writePng(const std::filesystem::path& file, const std::vector<unsigned char>& rgba, int w, int h) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: out of memory");
    }
    // libpng reports errors by jumping back here, so this must be set before the calls below; the
    // structs are freed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + file.string());
    }
    png_set_write_fn(png, &bytes, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    // Rows point straight into rgba, which must hold w * h * 4 bytes; with w = 256, row 2 starts
    // at byte 2048.
    for (int y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w * 4);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    writeIfChanged(file, bytes);
}

void writeWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
    std::string b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](std::uint16_t v) { b += static_cast<char>(v & 0xFF); b += static_cast<char>(v >> 8); };
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes less 8 is 36. For
    // 1000 samples dataBytes is 2000 and this field 2036.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    b += "data";
    u32(dataBytes);
    for (float s : samples) {
        // Clamping before scaling keeps the value within 16 bits: 1.5 becomes 32767 and -1 becomes
        // -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    writeIfChanged(file, b);
}

}  // namespace forge
