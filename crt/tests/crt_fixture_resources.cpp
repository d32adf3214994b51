// The resources both fixture displays carry: the background picture 4096 with its colour strip
// and the icon's two start-up pictures.
#include "crt/crt_surface.h"
#include "crt_fixture_pictures.h"
#include "runtime/module_resources.h"

#include <vector>

namespace {

const std::vector<unsigned char> background_picture = crt_fixture::background_dib();
const std::vector<unsigned char> startup_picture = crt_fixture::startup_dib();

} // namespace

const platform::resource_entry module_resources[] = {
    {"BITMAP", CRT_BACKGROUND_PICTURE, background_picture.data(), background_picture.size()},
    {"BITMAP", CRT_ICON_PICTURE, startup_picture.data(), startup_picture.size()},
    {"BITMAP", CRT_ICON_PICTURE + 3, startup_picture.data(), startup_picture.size()},
};
const std::size_t module_resource_count = 3;
