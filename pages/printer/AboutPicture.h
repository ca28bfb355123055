// The picture of the Info page (bitmap resource 140), drawn by code: a
// laser printer with a printed sheet coming out of it.
#pragma once

#include <memory>

#include "platform/ui/Window.h"

namespace pages {

constexpr int kAboutPictureId = 140;

// The picture; drawn once and shared.
std::shared_ptr<const platform::ui::Bitmap> AboutPicture();

}  // namespace pages
