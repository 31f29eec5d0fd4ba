#pragma once
// Fonts on screen and paper. The runtime names a face as the scripts do (宋体, 黑体, Arial, MS Sans
// Serif, ...); each is mapped to an installed family of the same look, with an installed CJK family
// behind it, so Chinese text always has glyphs whatever face a control asks for.
//
// A FontSpec is the runtime's font after the border: the face already UTF-8, the size in points.
// The two runtime font types (a control's and a painter's) are converted to it in the files that
// use them.

#include <QFont>
#include <QString>
#include <QStringList>

namespace desktop {

struct FontSpec {
    QString face{QStringLiteral("Arial")};
    double points{9};
    int weight{400}; // 400 normal, 700 bold
    bool italic{false};
    bool underline{false};
    int charset{1};  // 134 GB2312
    int pitch{0};    // 0 default, 1 fixed, 2 variable
    int family{0};   // 0 any, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative
};

// The runtime's text size in points: negative is points, positive pixels at 96 dots per inch.
double size_in_points(int runtime_size);

// The installed families that stand for a face, best first, the CJK family last (or first, for a
// Chinese face). A Chinese system face (the Song, Hei, Fangsong and Kai faces) is stood for by a
// family of its widths first, Latin letters and digits half a Chinese character wide, so that
// texts fill the boxes the windows measured for them.
QStringList font_families(const FontSpec& wanted);
QFont qt_font(const FontSpec& wanted);

// The installed family that draws Chinese text; "" when none is installed.
const QString& cjk_family();

// Puts the CJK family behind the application's default font, so that every widget without a font
// of its own shows Chinese text too.
void install_application_font();

} // namespace desktop
