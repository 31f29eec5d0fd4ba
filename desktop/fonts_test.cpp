// Faces on screen: the Chinese system faces keep their widths (a Latin letter or digit half a
// Chinese character), which the windows' and reports' boxes were measured in; other faces keep
// a CJK family behind them.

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
        desktop::FontSpec spec;
        spec.face = QString::fromUtf8(c.face);
        spec.points = 9;
        spec.charset = 134;
        const QFont font = desktop::qt_font(spec);
        const QFontMetricsF metrics(font);
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QString::fromUtf8("显")), em);
        if (c.half_width) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(mixed), 27 * em / 2 + 7 * em);
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("i")), metrics.horizontalAdvance(QStringLiteral("W")));
        }
    }
}

} // namespace
