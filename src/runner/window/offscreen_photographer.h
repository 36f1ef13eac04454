// Screenshots without a window: the world drawn by SDL's software renderer into a PNG.
#pragma once

#include <filesystem>
#include <memory>

#include "runner/photographer.h"

namespace kenali::window {

// nullptr, with one message on standard error, when drawing is not possible here.
std::unique_ptr<runner::Photographer> make_offscreen_photographer(
    const std::filesystem::path& assets, int display_width, int display_height);

}  // namespace kenali::window
