// A 1024 x 768 JPEG and PNG loaded into a 32-bit surface, against the plain
// library decode into RGBA rows (libjpeg-turbo's RGBA output; libpng's
// simplified API). The pictures are encoded at start-up: smooth shading
// with fine detail, like painted game art. Needs SDL video (Xvfb).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>  // jpeglib.h needs FILE first
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "bench/BenchPair.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"

// The PNG benchmark sets this from its argument at 556 and puts the old value back at 565.
extern BYTE g_bLoadPngAlphaMasks;

namespace {

const int kW = 1024, kH = 768;

// The seed is fixed, so every run encodes the same picture; n is a 0 to 15 noise term from bits 16
// to 19 of the generator. Red ramps across (x = 512 gives 127 plus noise), green ramps down with
// an XOR texture, blue forms diagonal bands; alpha alternates 64-pixel squares of opaque and of a
// ramp of x * 4.
std::vector<BYTE> Picture(int nChannels) {
  std::vector<BYTE> px(size_t(kW) * kH * nChannels);
  unsigned seed = 12345;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      seed = seed * 1103515245u + 12345u;
      BYTE* p = &px[(size_t(y) * kW + x) * nChannels];
      int n = int((seed >> 16) & 15);
      p[0] = BYTE((x * 255 / kW + n) & 255);
      p[1] = BYTE((y * 255 / kH + ((x ^ y) & 31)) & 255);
      p[2] = BYTE(((x + y) / 7 + n) & 255);
      if (nChannels == 4) p[3] = BYTE(((x / 64 + y / 64) & 1) ? 255 : (x * 4) & 255);
    }
  return px;
}

// Quality 90 into a memory destination; libjpeg allocates the output with malloc, so it is copied
// into the vector and released with free after the compressor is destroyed.
std::vector<BYTE> EncodeJpeg() {
  std::vector<BYTE> rgb = Picture(3);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* pOut = nullptr;
  unsigned long nOut = 0;
  jpeg_mem_dest(&c, &pOut, &nOut);
  c.image_width = kW;
  c.image_height = kH;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[size_t(c.next_scanline) * kW * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<BYTE> out(pOut, pOut + nOut);
  jpeg_destroy_compress(&c);
  free(pOut);
  return out;
}

std::vector<BYTE> EncodePng() {
  std::vector<BYTE> rgba = Picture(4);
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  img.width = kW;
  img.height = kH;
  img.format = PNG_FORMAT_RGBA;
  png_alloc_size_t n = 0;
  // The first call, with no buffer, only reports the size needed; the second writes, and the
  // vector is trimmed to the size actually written.
  png_image_write_to_memory(&img, nullptr, &n, 0, rgba.data(), 0, nullptr);
  std::vector<BYTE> out(n);
  png_image_write_to_memory(&img, out.data(), &n, 0, rgba.data(), 0, nullptr);
  out.resize(n);
  return out;
}

// The peer: libjpeg-turbo decoding straight into RGBA rows of a new buffer.
void PlainJpeg(const std::vector<BYTE>& data) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data.data(), (unsigned long)data.size());
  jpeg_read_header(&d, TRUE);
  // libjpeg-turbo's RGBA extension gives four bytes a pixel, the layout of the 32-bit surface.
  d.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&d);
  std::unique_ptr<BYTE[]> px(new BYTE[size_t(d.output_width) * d.output_height * 4]);
  while (d.output_scanline < d.output_height) {
    JSAMPROW rows[8];
    for (int i = 0; i < 8; i++) rows[i] = px.get() + size_t(d.output_scanline + i) * d.output_width * 4;
    // Up to eight rows are asked for a call, the count clipped to the rows left; 768 rows take 96
    // calls.
    jpeg_read_scanlines(&d, rows, JDIMENSION(std::min<unsigned>(8, d.output_height - d.output_scanline)));
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  benchmark::DoNotOptimize(px.get());
}

// The peer: libpng's simplified API into RGBA rows of a new buffer.
void PlainPng(const std::vector<BYTE>& data) {
  png_image img;
  std::memset(&img, 0, sizeof(img));
  img.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&img, data.data(), data.size());
  // The format is set after the header read fills width and height and before PNG_IMAGE_SIZE,
  // which depends on both.
  img.format = PNG_FORMAT_RGBA;
  std::unique_ptr<BYTE[]> px(new BYTE[PNG_IMAGE_SIZE(img)]);
  png_image_finish_read(&img, nullptr, px.get(), 0, nullptr);
  benchmark::DoNotOptimize(px.get());
}

struct Display {
  CDirectDrawMgr mgr;
  bool bOk = false;
  // The manager is initialised only when video came up; bOk is false if either step fails.
  Display() { bOk = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && mgr.Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL); }
};

void BM_Load_Jpeg1024x768(benchmark::State& state) {
  Display d;
  if (!d.bOk) return state.SkipWithError("no display");
  const std::vector<BYTE> data = EncodeJpeg();
  // Each load is ANDed in, so a refusal in any round, the warm-up included, marks the run.
  bool bLoaded = true;
  gwbench::RunPair(
      state, 15,
      [&] {
        CDirectSurf s;
        bLoaded = s.InitJpg(&d.mgr, data.data(), DWORD(data.size()), 0, 0) && bLoaded;
      },
      [&] { PlainJpeg(data); });
  if (!bLoaded) state.SkipWithError("the surface refused the JPEG");
  state.counters["file_kb"] = double(data.size()) / 1024;
}
BENCHMARK(BM_Load_Jpeg1024x768)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Load_PngRgba1024x768(benchmark::State& state) {
  Display d;
  if (!d.bOk) return state.SkipWithError("no display");
  const std::vector<BYTE> data = EncodePng();
  // Alpha into the pixels, as the game's sprites load.
  BYTE nOld = g_bLoadPngAlphaMasks;
  // The argument is 1 or 0, one run each, from the Arg list at 569.
  g_bLoadPngAlphaMasks = BYTE(state.range(0));
  bool bLoaded = true;
  gwbench::RunPair(
      state, 9,
      [&] {
        CDirectSurf s;
        bLoaded = s.InitPng(&d.mgr, data.data(), DWORD(data.size()), 0, 0) && bLoaded;
      },
      [&] { PlainPng(data); });
  // Restored before the skip check, so later benchmarks load with the earlier setting.
  g_bLoadPngAlphaMasks = nOld;
  if (!bLoaded) state.SkipWithError("the surface refused the PNG");
  state.counters["file_kb"] = double(data.size()) / 1024;
}
BENCHMARK(BM_Load_PngRgba1024x768)->Arg(1)->Arg(0)->ArgName("alpha")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
