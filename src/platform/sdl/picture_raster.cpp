// Rasterizing an SVG takes time in proportion to its pixels, so a picture is cut into bands of
// rows, each rasterized on its own (on its own thread, or in its own slice of idle time) from the
// same document aimed at that band.
//
// The rasterizer steps each edge down from the first row it draws it on, in fixed point rounded
// down, so a slanted edge drifts a little at every row (more than half a pixel over 640 rows of
// a gentle slope), and a band starts the edges that cross its top afresh: where a picture is cut
// changes its pixels along long edges. So the bands of a picture are fixed by the picture alone,
// the same for every caller and every way of spreading the work, and each is always rasterized
// on its own: a picture comes out the same, bit for bit, however and wherever it is made.
#include "platform/sdl/picture_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/sdl/svg_parts.h"
#include "platform/sdl/svg_view.h"

namespace kenali::sdl {
namespace {

constexpr unsigned kMostThreads = 8;
// Each band reads the document again, though only the shapes that reach it are flattened: a
// band has at least one pixel for each byte of the document, and a few rows, which keeps that
// reading to a small share of the work on our pictures, and a band short.
constexpr long long kBandPixelsPerDocumentByte = 1;
constexpr int kFewestRowsPerBand = 16;
constexpr int kRowsAround = 2;
constexpr std::uintmax_t kLargestPicture = 16u << 20;

struct Source {
  std::string svg;
  std::optional<ViewBox> view;
  std::filesystem::path other;  // a picture SDL_image loads as it is
  int width = 0;                // the size it is rasterized at
  int height = 0;
  std::string error;
  std::shared_ptr<const SvgParts> parts;  // for its bands
};

struct Band {
  std::size_t picture;
  int first_row;
  int end_row;
  SDL_Surface* surface = nullptr;  // a picture of one band only
  bool done = false;
  bool opaque = false;
  std::string error;
};

Source read_source(const std::filesystem::path& folder, const RasterRequest& request) {
  Source source;
  const std::filesystem::path svg = folder / (request.name + ".svg");
  std::error_code error;
  if (!std::filesystem::exists(svg, error)) {
    const std::filesystem::path png = folder / (request.name + ".png");
    if (std::filesystem::exists(png, error)) {
      source.other = png;
    } else {
      source.error = "no file " + svg.string();
    }
    return source;
  }
  const auto size = std::filesystem::file_size(svg, error);
  std::ifstream in(svg, std::ios::binary);
  if (error || size > kLargestPicture || !in) {
    source.error = "cannot read " + svg.string();
    return source;
  }
  source.svg.assign(std::istreambuf_iterator<char>(in), {});
  // A document cut short still parses, as far as it goes; it is refused rather than half drawn.
  if (source.svg.find("</svg>") == std::string::npos) {
    source.error = "the file is cut short (no </svg>)";
    return source;
  }
  source.view = view_box(source.svg);
  source.width = request.width;
  source.height = request.height;
  if (source.view) {
    source.parts = std::make_shared<const SvgParts>(source.svg);
    // Covering the box while keeping the picture's own shape.
    const double aspect = source.view->width / source.view->height;
    if (aspect > static_cast<double>(request.width) / request.height) {
      source.width = std::max(1, static_cast<int>(std::lround(request.height * aspect)));
    } else {
      source.height = std::max(1, static_cast<int>(std::lround(request.width / aspect)));
    }
  }
  return source;
}

bool made_in_bands(const Source& source) { return source.view && !source.svg.empty(); }

// The rows of each of the picture's bands (the last may have fewer).
int band_rows(const Source& source) {
  const long long width = std::max(1, source.width);
  const long long pixels = kBandPixelsPerDocumentByte * static_cast<long long>(source.svg.size());
  const long long rows = std::max<long long>(kFewestRowsPerBand, (pixels + width - 1) / width);
  return static_cast<int>(std::min<long long>(rows, std::max(1, source.height)));
}

SDL_Surface* load_svg(const std::string& text, int width, int height) {
  SDL_RWops* in = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!in) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, width, height);
  SDL_RWclose(in);
  return surface;
}

// Puts surface's pixels into picture's rows from first_row on, in the screen's channel order.
bool copy_rows(SDL_Surface* surface, SDL_Surface* picture, int first_row) {
  const int rows = std::min(surface->h, picture->h - first_row);
  if (surface->w != picture->w || rows < 1) return false;
  return SDL_ConvertPixels(picture->w, rows, surface->format->format, surface->pixels,
                           surface->pitch, picture->format->format,
                           static_cast<Uint8*>(picture->pixels) + first_row * picture->pitch,
                           picture->pitch) == 0;
}

bool rows_opaque(SDL_Surface* picture, int first_row, int end_row) {
  for (int row = first_row; row < end_row; ++row) {
    const auto* pixel = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                        row * picture->pitch);
    for (int column = 0; column < picture->w; ++column) {
      if ((pixel[column] & 0xFF000000u) != 0xFF000000u) return false;
    }
  }
  return true;
}

SDL_Surface* in_screen_order(SDL_Surface* surface) {
  if (!surface || surface->format->format == kScreenOrder) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kScreenOrder, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// Rasterizes one band (or a whole picture that is not made in bands) and, for a band, puts it
// straight into its picture, so that the bands of a picture never all exist at once.
void rasterize_band(const Source& source, Band& band, SDL_Surface* picture) {
  SDL_Surface* surface = nullptr;
  if (!source.other.empty()) {
    surface = IMG_Load(source.other.string().c_str());
  } else if (!picture) {
    surface = load_svg(source.svg, source.width, source.height);
  } else {
    // Only the shapes that reach the band, and a row around it, are read for it.
    const double row = source.view->height / source.height;
    const std::string text =
        band_of(source.parts->within(source.view->y + (band.first_row - kRowsAround) * row,
                                     source.view->y + (band.end_row + kRowsAround) * row),
                *source.view, source.width, source.height, band.first_row, band.end_row);
    surface = load_svg(text, source.width, band.end_row - band.first_row);
  }
  if (surface && (surface->w < 1 || surface->h < 1)) {
    SDL_FreeSurface(surface);
    surface = nullptr;
    SDL_SetError("empty picture");
  }
  if (surface && picture) {
    const bool copied = copy_rows(surface, picture, band.first_row);
    SDL_FreeSurface(surface);
    if (!copied) {
      band.error = "a band came out at the wrong size";
      return;
    }
    band.done = true;
    band.opaque = rows_opaque(picture, band.first_row, band.end_row);
    return;
  }
  surface = in_screen_order(surface);
  if (!surface) {
    band.error = SDL_GetError();
    return;
  }
  band.surface = surface;
  band.done = true;
  band.opaque = rows_opaque(surface, 0, surface->h);
}

void run_in_parallel(std::size_t count, const std::function<void(std::size_t)>& job) {
  const unsigned threads =
      std::min<unsigned>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()),
                          static_cast<unsigned>(count)});
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) job(i);
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
}

class BandedPicture final : public PictureWork {
 public:
  BandedPicture(const std::filesystem::path& folder, RasterRequest request)
      : request_(std::move(request)), source_(read_source(folder, request_)) {
    if (!source_.error.empty()) return;
    if (!made_in_bands(source_)) {
      rows_ = 1;  // loaded whole
      band_rows_ = 1;
      return;
    }
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, source_.width, source_.height, 32, kScreenOrder);
    if (!surface_) {
      source_.error = SDL_GetError();
      return;
    }
    rows_ = source_.height;
    band_rows_ = band_rows(source_);
  }
  ~BandedPicture() override { SDL_FreeSurface(surface_); }

  int width() const override { return source_.error.empty() ? source_.width : 0; }
  int height() const override { return source_.error.empty() ? source_.height : 0; }
  int rows_left() const override { return source_.error.empty() ? rows_ - done_ : 0; }

  void rasterize(int rows) override {
    for (int bands = std::max(1, rows / band_rows_); bands > 0 && rows_left() > 0; --bands) {
      Band band{0, done_, std::min(rows_, done_ + band_rows_), nullptr, false, false, {}};
      rasterize_band(source_, band, surface_);
      done_ = band.end_row;
      if (!band.done) {
        source_.error = band.error.empty() ? "cannot rasterize" : band.error;
        break;
      }
      opaque_ = opaque_ && band.opaque;
      if (band.surface) {  // made whole
        surface_ = band.surface;
        source_.width = surface_->w;
        source_.height = surface_->h;
      }
    }
  }

  Raster take() override {
    Raster raster;
    raster.request = request_;
    raster.error = source_.error;
    if (raster.error.empty() && rows_left() == 0 && surface_) {
      raster.surface = std::exchange(surface_, nullptr);
      raster.opaque = opaque_;
    } else if (raster.error.empty()) {
      raster.error = "not finished";
    }
    return raster;
  }

 private:
  RasterRequest request_;
  Source source_;
  SDL_Surface* surface_ = nullptr;
  int rows_ = 0;
  int band_rows_ = 1;
  int done_ = 0;
  bool opaque_ = true;
};

}  // namespace

std::unique_ptr<PictureWork> start_picture(const std::filesystem::path& folder,
                                           RasterRequest request) {
  return std::make_unique<BandedPicture>(folder, std::move(request));
}

std::vector<Raster> rasterize_all(const std::filesystem::path& folder,
                                  std::vector<RasterRequest> requests) {
  std::vector<Source> sources;
  std::vector<SDL_Surface*> banded(requests.size(), nullptr);  // pictures made of bands
  std::vector<Band> bands;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    sources.push_back(read_source(folder, requests[i]));
    const Source& source = sources.back();
    if (!source.error.empty()) continue;
    if (!made_in_bands(source)) {
      bands.push_back({i, 0, 1, nullptr, false, false, {}});
      continue;
    }
    banded[i] = SDL_CreateRGBSurfaceWithFormat(0, source.width, source.height, 32, kScreenOrder);
    if (!banded[i]) {
      sources[i].error = SDL_GetError();
      continue;
    }
    const int rows = band_rows(source);
    for (int first = 0; first < source.height; first += rows) {
      bands.push_back({i, first, std::min(source.height, first + rows), nullptr, false, false, {}});
    }
  }
  // The largest bands first, so that the slowest does not start last.
  std::stable_sort(bands.begin(), bands.end(), [&](const Band& a, const Band& b) {
    const auto pixels = [&](const Band& band) {
      return static_cast<long long>(sources[band.picture].width) * (band.end_row - band.first_row);
    };
    return pixels(a) > pixels(b);
  });
  run_in_parallel(bands.size(), [&](std::size_t i) {
    rasterize_band(sources[bands[i].picture], bands[i], banded[bands[i].picture]);
  });

  std::vector<Raster> results(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    results[i].error = sources[i].error;
    results[i].surface = banded[i];
    results[i].opaque = true;
  }
  for (Band& band : bands) {
    Raster& result = results[band.picture];
    if (!band.done && result.error.empty()) result.error = band.error;
    if (band.surface) result.surface = band.surface;
    result.opaque = result.opaque && band.opaque;
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    Raster& result = results[i];
    if (!result.error.empty() && result.surface) {
      SDL_FreeSurface(result.surface);
      result.surface = nullptr;
    }
    if (!result.surface) result.opaque = false;
    result.request = std::move(requests[i]);
  }
  return results;
}

}  // namespace kenali::sdl
