// The pictures the set-up draws, as the desktop loads them: each name the windows use, read from
// the working directory by the desktop's picture loader and by QImage, at its drawn size.

#include "apps/setup/working_directory.h"
#include "desktop/widgets.h"
#include "tools/gen_pictures/pictures.h"

#include <QApplication>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

QApplication& application() {
    static int argc = 1;
    static char name[] = "vqcare_setup_desktop_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class PicturesShown : public testing::Test {
protected:
    void SetUp() override {
        application();
        std::string pattern = (fs::temp_directory_path() / "vqcare_pictures_XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        m_previous = fs::current_path();
    }
    void TearDown() override {
        std::error_code ec;
        fs::current_path(m_previous, ec);
        fs::remove_all(m_root, ec);
    }

    fs::path m_root;
    fs::path m_previous;
};

TEST_F(PicturesShown, EveryNameLoadsAtItsDrawnSize) {
    std::ostringstream log;
    std::string error;
    ASSERT_TRUE(vqcare::install_pictures(m_root, log, error)) << error;
    fs::current_path(m_root); // the application runs in its working directory
    for (const pictures::Picture& p : pictures::workshop_pictures()) {
        const QPixmap shown = desktop::load_picture(p.name);
        ASSERT_FALSE(shown.isNull()) << p.name;
        EXPECT_EQ(shown.width(), p.image.width()) << p.name;
        EXPECT_EQ(shown.height(), p.image.height()) << p.name;

        QString path = QString::fromStdString(p.name);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QImage read(path);
        ASSERT_FALSE(read.isNull()) << p.name;
        // A pixel in the middle and a corner, as drawn (the GIF's clear corner reads as clear).
        const int cx = p.image.width() / 2, cy = p.image.height() / 2;
        const pictures::Rgb mid = p.image.at(cx, cy);
        EXPECT_EQ(read.pixel(cx, cy) & 0xFFFFFFu, (static_cast<unsigned>(mid.r) << 16) | (mid.g << 8) | mid.b)
            << p.name;
        if (p.format == pictures::Format::Gif)
            EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0) << p.name;
        else
            EXPECT_EQ(qAlpha(read.pixel(0, 0)), 255) << p.name;
    }
}

} // namespace
