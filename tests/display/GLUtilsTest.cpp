/*
 * Tests the GL helper layer. It covers colour conversion, RawBitmap writes, fills and size limits,
 * the pixel format check and its messages, texture loading from image files and from bitmaps, and
 * the bitmap font's display lists and text mode. Tests that need GL run their calls inside
 * DrawingSurface::Draw so a live context is current. They then sample the returned frame within a
 * tolerance. MessageRecorder captures the messages the display layer would otherwise show.
 */
#include "display/GLUtils.h"

#include "display/DisplayMessages.h"
#include "display/GLFont.h"
#include "display/GLTestSupport.h"
#include "display/RawBitmap.h"
#include "support/TestSupport.h"

#include <GL/glu.h>
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvelle;
using orvelle::test::Describe;
using orvelle::test::DrawingSurface;
using orvelle::test::Near;
using orvelle::test::PixelAt;

namespace {

// Collects the display's plain messages instead of showing boxes.
class MessageRecorder {
public:
    // SetMessageHandler returns the handler it replaced. The destructor puts that handler back, so
    // later tests see the earlier behaviour.
    MessageRecorder() {
        previous_ = SetMessageHandler([this](const std::string& m) { messages.push_back(m); });
    }
    ~MessageRecorder() { SetMessageHandler(std::move(previous_)); }
    std::vector<std::string> messages;

private:
    GLMessageHandler previous_;
};

// Pixel coordinates with y downward, no depth test, texturing on: how the text mode and the
// tests below draw.
void PixelProjection(int width, int height) {
    // gluOrtho2D with bottom = height and top = 0 makes y grow downward. The alpha test discards
    // fully transparent texels, so the clear parts of glyphs leave the black background showing.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
}

// With this projection, texture coordinate (0, 0) lands at the top-left corner (x0, y0).
void TexturedQuad(GLuint texture, float x0, float y0, float x1, float y1, float s1 = 1,
                  float t1 = 1) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(s1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, t1);
    glVertex2f(x0, y1);
    glEnd();
}

} // namespace

TEST(GLColors, BuildsColoursFromBytes) {
    // FromArgb takes alpha first, and each byte is divided by 255: 204 / 255 = 0.8.
    EXPECT_EQ(Color::FromBytes(255, 0, 0), (Color{1, 0, 0, 1}));
    const Color c = Color::FromArgb(79, 0, 204, 255);
    EXPECT_FLOAT_EQ(c.red, 0);
    EXPECT_FLOAT_EQ(c.green, 0.8f);
    EXPECT_FLOAT_EQ(c.blue, 1);
    EXPECT_FLOAT_EQ(c.alpha, 79.0f / 255);
}

TEST(GLColors, ConvertsToAWindowsColourValue) {
    // Red goes into the low byte, then green, then blue: 1 + 2*256 + 3*65536. 0.5 becomes 127, so
    // the value is truncated rather than rounded. Alpha is ignored, and channels outside 0..1
    // throw.
    EXPECT_EQ(ColorToRGB(Color::FromBytes(1, 2, 3)), 1u + 2u * 256 + 3u * 65536);
    EXPECT_EQ(ColorToRGB({0.5f, 1, 0, 0}), 127u + 255u * 256);
    EXPECT_THROW(ColorToRGB({1.5f, 0, 0, 1}), std::out_of_range);
    EXPECT_THROW(ColorToRGB({0, -0.1f, 0, 1}), std::out_of_range);
}

TEST(RawBitmap, TruncatesChannelsAndRefusesPixelsOutside) {
    MessageRecorder recorder;
    RawBitmap bitmap(4, 3);
    bitmap.SetPixel(1, 2, Color{1, 0.5f, 0, 1});
    // Pixels are stored row-major at 4 bytes each: (y * width + x) * 4 = (2*4 + 1) * 4 = 36.
    const uint8_t* p = bitmap.Pixels() + (2 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{255, 127, 0, 255}));
    EXPECT_TRUE(recorder.messages.empty());

    const std::vector<uint8_t> before(bitmap.Pixels(), bitmap.Pixels() + 4 * 3 * 4);
    // Each write outside the bitmap changes no byte and posts one message: the prefix followed by
    // "x y".
    const struct { int x, y; } outside[] = {{4, 0}, {-1, 0}, {0, 3}, {0, -1}};
    for (const auto& o : outside) {
        bitmap.SetPixel(o.x, o.y, 1, 1, 1, 1);
    }
    EXPECT_EQ(std::vector<uint8_t>(bitmap.Pixels(), bitmap.Pixels() + 4 * 3 * 4), before);
    const std::string outsideMessage = RawBitmap::kOutsideMessage;
    EXPECT_EQ(recorder.messages,
              (std::vector<std::string>{outsideMessage + "4 0", outsideMessage + "-1 0",
                                        outsideMessage + "0 3", outsideMessage + "0 -1"}));
}

TEST(RawBitmap, FillsOnlyItsUsedPixels) {
    RawBitmap bitmap(2, 2);
    // Fill takes alpha first, but each pixel is stored as red, green, blue, alpha.
    bitmap.Fill(255, 10, 20, 30);
    const uint8_t* p = bitmap.Pixels();
    EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{10, 20, 30, 255}));
    EXPECT_EQ(std::vector<int>(p + 12, p + 16), (std::vector<int>{10, 20, 30, 255}));
    // Byte 16 lies just past the 2 x 2 used pixels, so the buffer is larger than width * height *
    // 4 and Fill stops at the used ones. A width of 513 is refused.
    EXPECT_EQ(p[16], 0);
    EXPECT_THROW(RawBitmap(513, 1), std::invalid_argument);
}

TEST(PixelFormat, ReportsASurfaceWithoutContext) {
    MessageRecorder recorder;
    // A surface that is never shown has no context, and the check reports this with exactly one
    // message.
    GLSurface never;
    CheckPixelFormat(never);
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{kNoContextMessage}));
}

TEST(PixelFormat, AcceptsTheSurfacesOfThisSystem) {
    MessageRecorder recorder;
    DrawingSurface surface(16, 16);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_GE(surface.Surface().format().depthBufferSize(), 16);
}

TEST(Textures, GivesZeroForMissingOrUndecodableFiles) {
    test::TempDir dir;
    EXPECT_EQ(LoadTexture(dir / "missing.png"), 0u); // no context needed: GL is not touched
    test::WriteFileBytes(dir / "broken.png", "not an image");
    DrawingSurface surface(8, 8);
    // Starting from 1 proves that LoadTexture itself returned 0 for the broken file.
    GLuint broken = 1;
    surface.Draw([&] { broken = LoadTexture(dir / "broken.png"); });
    EXPECT_EQ(broken, 0u);
}

TEST(Textures, PutsTheTopImageRowAtTheTopOfTheTexture) {
    test::TempDir dir;
    // Top row red, bottom row blue, in both file formats the skin uses.
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.setPixel(x, y, y < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
    // Saving at quality 100 keeps JPEG artefacts within the tolerance of 12. If the image were
    // uploaded upside down, the samples at y = 2 and y = 29 would swap colours.
    for (const char* name : {"cell.png", "cell.jpg"}) {
        ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string()), nullptr, 100));
        DrawingSurface surface(32, 32);
        const QImage frame = surface.Draw([&] {
            PixelProjection(32, 32);
            const GLuint texture = LoadTexture(dir / name);
            ASSERT_NE(texture, 0u);
            TexturedQuad(texture, 0, 0, 32, 32);
        });
        EXPECT_TRUE(Near(PixelAt(frame, 16, 2), QColor(255, 0, 0), 12))
            << name << Describe(PixelAt(frame, 16, 2));
        EXPECT_TRUE(Near(PixelAt(frame, 16, 29), QColor(0, 0, 255), 12))
            << name << Describe(PixelAt(frame, 16, 29));
        // Clamped at the edges: the top border shows no blue from the opposite row.
        EXPECT_TRUE(Near(PixelAt(frame, 16, 0), QColor(255, 0, 0), 12))
            << name << Describe(PixelAt(frame, 16, 0));
    }
}

// The 2 x 2 bitmap is stretched over 16 x 16. (2, 2) falls in texel (0, 0), which is green, and
// (13, 13) falls in texel (1, 1), which is yellow. Bitmap row 0 therefore also lands at the top.
TEST(Textures, UploadsARawBitmap) {
    DrawingSurface surface(16, 16);
    RawBitmap bitmap(2, 2);
    bitmap.Fill(255, 0, 255, 0);
    bitmap.SetPixel(1, 1, Color::FromBytes(255, 255, 0));
    const QImage frame = surface.Draw([&] {
        PixelProjection(16, 16);
        TexturedQuad(bitmap.MakeTexture(), 0, 0, 16, 16);
    });
    EXPECT_TRUE(Near(PixelAt(frame, 2, 2), QColor(0, 255, 0))) << Describe(PixelAt(frame, 2, 2));
    EXPECT_TRUE(Near(PixelAt(frame, 13, 13), QColor(255, 255, 0)))
        << Describe(PixelAt(frame, 13, 13));
}

class FontTest : public ::testing::Test {
protected:
    // A font image of 16 x 16 cells of 8 x 16 pixels: "A" is solid white, everything else clear.
    void WriteFont() {
        QImage image(128, 256, QImage::Format_RGBA8888);
        image.fill(Qt::transparent);
        // 'A' is 65, so its cell is column 1 and row 4, which is pixels x 8..15 and y 64..79.
        const int column = 'A' % 16;
        const int row = 'A' / 16;
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            for (int x = column * 8; x < column * 8 + 8; ++x) {
                image.setPixelColor(x, y, Qt::white);
            }
        }
        ASSERT_TRUE(image.save(QString::fromStdString((dir_ / "font.png").string())));
    }

    // Lit columns of a pixel row.
    static std::string Row(const QImage& frame, int y, int from, int to) {
        std::string row;
        for (int x = from; x < to; ++x) {
            row += PixelAt(frame, x, y).green() > 128 ? '#' : '.';
        }
        return row;
    }

    test::TempDir dir_;
};

TEST_F(FontTest, PrintsOneGlyphEveryEightPixels) {
    WriteFont();
    DrawingSurface surface(64, 32);
    GLFont font;
    const QImage frame = surface.Draw([&] {
        PixelProjection(64, 32);
        // The font is built inside Draw because building its texture and display lists needs the
        // current context.
        font = BuildFont(dir_ / "font.png", 8, 16);
        glColor4f(0, 1, 0, 1); // glyphs are tinted by the current colour
        BeginText(font, 64, 32);
        PrintText(font, "A A", 4, 8);
        EndText();
    });
    EXPECT_NE(font.texture, 0u);
    EXPECT_FLOAT_EQ(font.glyphWidth, 8);
    EXPECT_FLOAT_EQ(font.glyphHeight, 16);
    // "A A" starts at x = 4. The first glyph covers 4..11, the space 12..19 stays clear, and the
    // second glyph covers 20..27. Glyph rows run from y = 8 to 23, so rows 7 and 24 stay dark.
    EXPECT_EQ(Row(frame, 16, 0, 32), "....########........########....");
    EXPECT_EQ(Row(frame, 7, 0, 32), std::string(32, '.'));
    EXPECT_EQ(Row(frame, 8, 0, 12), "....########");
    EXPECT_EQ(Row(frame, 23, 0, 12), "....########");
    EXPECT_EQ(Row(frame, 24, 0, 12), std::string(12, '.'));
}

TEST_F(FontTest, AMissingImageStillGivesListsThatDrawPlainQuads) {
    DrawingSurface surface(32, 32);
    const QImage frame = surface.Draw([&] {
        PixelProjection(32, 32);
        const GLFont font = BuildFont(dir_ / "missing.png", 8, 16);
        EXPECT_EQ(font.texture, 0u);
        // Even without a texture, 256 display lists exist starting at listBase; the check on
        // listBase + 255 proves the last one.
        EXPECT_NE(font.listBase, 0u);
        EXPECT_EQ(glIsList(font.listBase + 255), GL_TRUE);
        glColor4f(0, 1, 0, 1);
        BeginText(font, 32, 32);
        PrintText(font, "xy", 0, 0);
        EndText();
    });
    // Without a texture each character draws a solid quad, so "xy" lights two 8-wide glyphs, which
    // gives 16 columns.
    EXPECT_EQ(Row(frame, 8, 0, 20), "################....");
}

TEST_F(FontTest, TextModeRestoresMatricesAndDepthTest) {
    DrawingSurface surface(16, 16);
    surface.Draw([&] {
        const GLFont font = BuildFont(dir_ / "missing.png", 8, 16);
        // In both depth states, BeginText turns the depth test off and EndText restores the
        // earlier state. The translations survive as well: element 12 of the column-major
        // projection matrix and element 13 of the model-view matrix.
        for (const bool depth : {false, true}) {
            depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glTranslatef(3, 0, 0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef(0, 5, 0);
            BeginText(font, 16, 16);
            EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_FALSE);
            PrintText(font, "a", 1, 1);
            EndText();
            EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), depth ? GL_TRUE : GL_FALSE);
            GLfloat projection[16];
            GLfloat modelView[16];
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
            EXPECT_FLOAT_EQ(projection[12], 3);
            EXPECT_FLOAT_EQ(modelView[13], 5);
        }
    });
}
