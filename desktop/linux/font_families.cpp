#include "desktop/font_families.h"

namespace font_families {

QStringList Preferred() {
  return {"Liberation Sans Narrow"};
}

}  // namespace font_families
