/*
 * Draws a translucent picture with cairo, has the baker write it to a PNG, reads that file back
 * through cairo and compares the pixels row by row with cairo's own PNG of the same picture and
 * with the surface in memory. A second case writes to a path whose folder is absent and expects
 * false together with a message. The helpers hand out surfaces that the calling test must destroy,
 * and the test deletes the two files it wrote.
 */
#include "tools/bake/PngFile.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// The process id goes into the name so that test processes running at the same time do not
// overwrite each other's files.
std::string temporaryPath(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid()) + ".png";
}

// A picture with every kind of pixel the baker draws: opaque, half covered (antialiased edges),
// faint and fully transparent, in colours whose unpremultiplying rounds up and down.
cairo_surface_t* drawnPicture() {
    // ARGB32 holds colours already multiplied by alpha, while PNG stores them unmultiplied, so a
    // writer has to divide and a reader multiplies again.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 61, 37);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 61, 37);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0.9, 0.2, 0.1, 1.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.6, 0.1, 0.7, 0.3, 0.35);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0.3, 0.2, 0.95, 0.02);
    cairo_arc(cr, 30, 18, 16.3, 0, 6.2831853);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The fractional edges give partly covered pixels: the left edge at 2.5 covers half of column
    // 2. The box ends at x = 11.75 and the circle begins at 13.7, so they do not overlap and
    // untouched transparent pixels remain around both.
    cairo_rectangle(cr, 2.5, 2.5, 9.25, 30.1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.51);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly, as the tests do through
    // its data pointer.
    cairo_surface_flush(surface);
    return surface;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b)) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        // Each row starts at its surface's own stride, and only width * 4 bytes are compared, so
        // padding at the end of a row cannot make equal pictures differ.
        if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                        cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b),
                        static_cast<std::size_t>(width) * 4) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(PngFileTest, APictureReadsBackAsTheSamePixelsAsFromCairosOwnWriter) {
    cairo_surface_t* picture = drawnPicture();
    const std::string ours = temporaryPath("ours");
    const std::string cairos = temporaryPath("cairos");
    std::string error;
    ASSERT_TRUE(bake::PngFile::writeArgb32(ours, cairo_image_surface_get_data(picture), 61, 37,
                                           cairo_image_surface_get_stride(picture), error))
        << error;
    ASSERT_EQ(cairo_surface_write_to_png(picture, cairos.c_str()), CAIRO_STATUS_SUCCESS);

    cairo_surface_t* readOurs = cairo_image_surface_create_from_png(ours.c_str());
    cairo_surface_t* readCairos = cairo_image_surface_create_from_png(cairos.c_str());
    ASSERT_EQ(cairo_surface_status(readOurs), CAIRO_STATUS_SUCCESS);
    EXPECT_TRUE(samePixels(readOurs, readCairos));
    // Matching the original as well shows that dividing by alpha on writing and multiplying on
    // reading gives back the exact premultiplied bytes.
    EXPECT_TRUE(samePixels(readOurs, picture));

    cairo_surface_destroy(readOurs);
    cairo_surface_destroy(readCairos);
    cairo_surface_destroy(picture);
    std::remove(ours.c_str());
    std::remove(cairos.c_str());
}

TEST(PngFileTest, AFileThatCannotBeWrittenIsAFailureWithItsReason) {
    cairo_surface_t* picture = drawnPicture();
    std::string error;
    EXPECT_FALSE(bake::PngFile::writeArgb32("/nonexistent-folder/picture.png",
                                            cairo_image_surface_get_data(picture), 61, 37,
                                            cairo_image_surface_get_stride(picture), error));
    EXPECT_FALSE(error.empty());
    cairo_surface_destroy(picture);
}
