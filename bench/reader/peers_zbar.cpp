// SPDX-License-Identifier: MIT
// ZBar apart from zxing-cpp: ZBar's C++ headers and zxing-cpp's do not build in one file.
#include <zbar.h>

#include "peers.h"

namespace velmora::bench {

std::string ZbarRead(const GreyImage& picture, PeerKind kind)
{
    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Order matters: the first call turns every kind off, the second turns the wanted one on
    // again. The other way round, nothing would be left enabled.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, kind == PeerKind::kItf ? zbar::ZBAR_I25 : zbar::ZBAR_CODE128,
                                        zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    // Y800 is plain 8-bit grey, one byte per pixel.
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, static_cast<unsigned>(picture.Width()),
                              static_cast<unsigned>(picture.Height()));
    // The null cleanup handler leaves the pixels with the picture, which ZBar must not free.
    zbar::zbar_image_set_data(image, picture.Row(0),
                              static_cast<unsigned long>(picture.Width()) * static_cast<unsigned long>(picture.Height()),
                              nullptr);
    std::string text;
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image);
        // The text belongs to the image's symbols, so it is copied into a string before the image
        // is destroyed.
        if (symbol)
            text = zbar::zbar_symbol_get_data(symbol);
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return text;
}

}  // namespace velmora::bench
