// The picture of an item, the same on its explore, automatic and quiz screens.
#pragma once

#include <string>

#include "app/layout.h"
#include "content/catalogue.h"
#include "core/picture.h"

namespace kenali {

inline Picture item_picture(const content::Item& item) {
  return {"items/" + std::string(item.key), app::kItemSize, app::kItemSize};
}

}  // namespace kenali
