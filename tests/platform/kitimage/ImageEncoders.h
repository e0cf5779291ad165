// Small encoders for the image tests: they make PNG, JPEG and JPEG 2000
// files in memory with the same libraries the decoders use, so fixtures are
// built inside the tests. Pixels are given top row first.
#pragma once

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace imgtest {

using Bytes = std::vector<uint8_t>;

// libpng calls this with each chunk of output and the vector passed to png_set_write_fn as its I/O
// pointer. The chunk is appended to that vector.
inline void PngWriteToVector(png_structp png, png_bytep data, png_size_t n) {
  Bytes* out = (Bytes*)png_get_io_ptr(png);
  out->insert(out->end(), data, data + n);
}
// Output goes to memory, so there is nothing to flush.
inline void PngFlushNothing(png_structp) {}

// colorType/bitDepth as libpng names them; rows packed as the format needs.
inline Bytes EncodePng(int w, int h, int colorType, int bitDepth, const Bytes& pixels,
                       const std::vector<png_color>& palette = {}, const Bytes& trns = {}) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by long-jumping back here. The structs are freed and an empty vector
  // signals the failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Bytes();
  }
  png_set_write_fn(png, &out, PngWriteToVector, PngFlushNothing);
  png_set_IHDR(png, info, w, h, bitDepth, colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A palette is written only when one is given, and palette colour types need it.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), (int)palette.size());
  // The tRNS bytes are passed as per-entry alpha with no transparent colour.
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), (int)trns.size(), nullptr);
  png_write_info(png, info);
  // libpng derives the row size from width, depth and colour type. pixels must hold h rows of
  // exactly that size with no padding: for example 3 pixels at depth 4 make 2 bytes per row.
  size_t rowBytes = png_get_rowbytes(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, (png_bytep)pixels.data() + y * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// components 1 (grey) or 3 (RGB).
inline Bytes EncodeJpeg(int w, int h, int components, const Bytes& pixels, int quality = 100) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // With the standard error manager, libjpeg errors end the process instead of returning here.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // libjpeg allocates mem and sets size when compression finishes. mem is released with free
  // below.
  jpeg_mem_dest(&cinfo, &mem, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  // The colour space is set before jpeg_set_defaults because the defaults are chosen from it.
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows are packed w × components bytes apart, top row first.
    JSAMPROW row = (JSAMPROW)pixels.data() + cinfo.next_scanline * w * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The bytes are copied out before the compressor and its memory are released.
  Bytes out(mem, mem + size);
  jpeg_destroy_compress(&cinfo);
  free(mem);
  return out;
}

// A growable byte buffer with a cursor. Seeks may move the cursor backwards so that later writes
// overwrite bytes already written.
struct OpjOut {
  Bytes data;
  size_t pos = 0;
};
// The buffer grows to cover pos + n and then the bytes are copied at the cursor. The full count is
// always reported as written.
inline OPJ_SIZE_T OpjWrite(void* buf, OPJ_SIZE_T n, void* user) {
  OpjOut* o = (OpjOut*)user;
  if (o->data.size() < o->pos + n) o->data.resize(o->pos + n);
  memcpy(o->data.data() + o->pos, buf, n);
  o->pos += n;
  return n;
}
// A skip forward past the end extends the buffer with zero bytes.
inline OPJ_OFF_T OpjSkip(OPJ_OFF_T n, void* user) {
  OpjOut* o = (OpjOut*)user;
  o->pos += n;
  if (o->data.size() < o->pos) o->data.resize(o->pos);
  return n;
}
// The cursor is set to an absolute position, and a position past the end zero-fills the gap.
inline OPJ_BOOL OpjSeek(OPJ_OFF_T p, void* user) {
  OpjOut* o = (OpjOut*)user;
  o->pos = (size_t)p;
  if (o->data.size() < o->pos) o->data.resize(o->pos);
  return OPJ_TRUE;
}

// Lossless JPEG 2000; components interleaved top row first (1..4 of them).
// alphaLast marks the last component as alpha (JP2 writes a cdef box for it).
inline Bytes EncodeJp2(int w, int h, int components, const Bytes& pixels, bool jp2File,
                       bool alphaLast) {
  std::vector<opj_image_cmptparm_t> parms(components);
  for (auto& p : parms) {
    memset(&p, 0, sizeof(p));
    // No subsampling, and unsigned 8-bit samples for every component.
    p.dx = p.dy = 1;
    p.w = w;
    p.h = h;
    p.prec = 8;
    p.sgnd = 0;
  }
  opj_image_t* image = opj_image_create(components, parms.data(),
                                        components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
  image->x0 = image->y0 = 0;
  image->x1 = w;
  image->y1 = h;
  for (int c = 0; c < components; ++c)
    for (int i = 0; i < w * h; ++i) image->comps[c].data[i] = pixels[i * components + c];
  if (alphaLast) image->comps[components - 1].alpha = 1;
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  // One resolution and one layer, with rate 0 under distortion allocation, make the encoding
  // lossless.
  params.numresolution = 1;
  params.tcp_numlayers = 1;
  params.tcp_rates[0] = 0;
  params.cp_disto_alloc = 1;
  // The component transform is used only when there are three or more components.
  params.tcp_mct = components >= 3 ? 1 : 0;
  opj_codec_t* codec = opj_create_compress(jp2File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_setup_encoder(codec, &params, image);
  OpjOut out;
  // OPJ_FALSE makes this an output stream.
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
  // No free function is given because out lives on the stack.
  opj_stream_set_user_data(stream, &out, nullptr);
  opj_stream_set_write_function(stream, OpjWrite);
  opj_stream_set_skip_function(stream, OpjSkip);
  opj_stream_set_seek_function(stream, OpjSeek);
  // The three steps short-circuit on the first failure. The stream, codec and image are destroyed
  // either way, and an empty vector signals failure.
  bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
            opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  return ok ? out.data : Bytes();
}

// A TGA header; the caller appends id, map and pixels.
inline Bytes TgaHeader(int type, int w, int h, int bits, int descriptor, int mapType = 0,
                       int mapFirst = 0, int mapLength = 0, int mapBits = 0, int idLength = 0) {
  // 18 bytes with 16-bit fields stored low byte first. Bytes 8 to 11 are left zero.
  Bytes b(18, 0);
  b[0] = (uint8_t)idLength;
  b[1] = (uint8_t)mapType;
  b[2] = (uint8_t)type;
  b[3] = (uint8_t)mapFirst;
  b[4] = (uint8_t)(mapFirst >> 8);
  b[5] = (uint8_t)mapLength;
  b[6] = (uint8_t)(mapLength >> 8);
  b[7] = (uint8_t)mapBits;
  b[12] = (uint8_t)w;
  b[13] = (uint8_t)(w >> 8);
  b[14] = (uint8_t)h;
  b[15] = (uint8_t)(h >> 8);
  b[16] = (uint8_t)bits;
  b[17] = (uint8_t)descriptor;
  return b;
}

// a is taken by value, so the caller's vector is untouched and the joined copy is returned.
inline Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace imgtest
