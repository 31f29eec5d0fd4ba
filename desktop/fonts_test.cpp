// Faces on screen: the Chinese system faces keep their widths (a Latin letter or digit half a
// Chinese character), which the windows' and reports' boxes were measured in; the Latin faces
// are drawn in families of their own widths; other faces keep a CJK family behind them.

#include "desktop/desktop_test_fixture.h"
#include "desktop/fonts.h"

#include <QFontMetricsF>

namespace {

struct FaceCase {
    const char* face;
    bool half_width;
};

TEST(Fonts, ChineseSystemFacesDrawLatinHalfAsWideAsAChineseCharacter) {
    desktop::test::application();
    const QString mixed = QString::fromUtf8("F10显示成本，2024-03-15 960.00 Delete删除");
    // 27 single-byte and 7 double-byte characters.
    const double em = 12; // 9 points at 96 dots per inch
    const FaceCase cases[] = {
        {"宋体", true}, {"新宋体", true}, {"SimSun", true}, {"仿宋_GB2312", true},
        {"楷体_GB2312", true}, {"黑体", true}, {"SimHei", true}, {"微软雅黑", false},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(desktop::test::gbk(c.face));
        desktop::FontSpec asked;
        asked.face = QString::fromUtf8(c.face);
        asked.points = 9;
        asked.charset = 134;
        const QFont font = desktop::qt_font(asked);
        const QFontMetricsF metrics(font);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString::fromUtf8("显")), em);
        if (c.half_width) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(mixed), 27 * em / 2 + 7 * em);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("i")), metrics.horizontalAdvance(QStringLiteral("W")));
        }
    }
}

struct LatinCase {
    const char* face;
    const char* text;
    double ems; // the text's width in the face's own advance widths
};

// A list's bill numbers, dates and phone numbers measured for Arial (or Times New Roman, Courier
// New) fit their columns: the face is drawn as wide as it is, not in a wider family (a bill
// number of a 9-point Arial column took 112 pixels for the 99 it was measured in).
TEST(Fonts, LatinFacesAreDrawnAsWideAsTheirOwnWidths) {
    desktop::test::application();
    const double em = 12; // 9 points at 96 dots per inch
    const LatinCase cases[] = {
        {"Arial", "WX202009150002", 0.944 + 0.667 + 12 * 0.556},
        {"Arial", "2024-03-15 13:05", 12 * 0.556 + 2 * 0.333 + 2 * 0.278},
        {"Times New Roman", "2024-03-15", 8 * 0.5 + 2 * 0.333},
        {"Courier New", "WX202009150002", 14 * 0.6},
    };
    for (const LatinCase& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.text);
        desktop::FontSpec asked;
        asked.face = QString::fromUtf8(c.face);
        asked.points = 9;
        const QFontMetricsF metrics(desktop::qt_font(asked));
        EXPECT_NEAR(metrics.horizontalAdvance(QString::fromUtf8(c.text)), c.ems * em, 0.02 * c.ems * em);
    }
}

} // namespace
