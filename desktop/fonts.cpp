// Face mapping: the scripts' face names to installed families, with a CJK family behind each.

#include "desktop/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace desktop {

namespace {

// The Chinese looks are kept apart from the others because font_families adds a Latin family
// behind them.
enum class Look { Sans, Serif, Mono, ChineseSans, ChineseSerif };

struct FaceRule {
    const char* face; // UTF-8, compared without regard to case
    Look look;
    // The Chinese system faces are monospaced: a Latin letter or digit half as wide as a Chinese
    // character. The windows' and reports' boxes are measured in them.
    bool half_width = false;
};

// The faces the windows and print layouts use, and their look.
const std::array<FaceRule, 22> k_faces{{
    {"宋体", Look::ChineseSerif, true},
    {"新宋体", Look::ChineseSerif, true},
    {"SimSun", Look::ChineseSerif, true},
    {"NSimSun", Look::ChineseSerif, true},
    {"仿宋_GB2312", Look::ChineseSerif, true},
    {"仿宋", Look::ChineseSerif, true},
    {"楷体_GB2312", Look::ChineseSerif, true},
    {"楷体", Look::ChineseSerif, true},
    {"黑体", Look::ChineseSans, true},
    {"SimHei", Look::ChineseSans, true},
    {"微软雅黑", Look::ChineseSans},
    {"Microsoft YaHei", Look::ChineseSans},
    {"Arial", Look::Sans},
    {"MS Sans Serif", Look::Sans},
    {"System", Look::Sans},
    {"Tahoma", Look::Sans},
    {"Verdana", Look::Sans},
    {"Times New Roman", Look::Serif},
    {"MS Serif", Look::Serif},
    {"Courier New", Look::Mono},
    {"Courier", Look::Mono},
    {"Fixedsys", Look::Mono},
}};

// The installed families by name; a family that two foundries supply is listed with the foundry
// ("Nimbus Sans [urw]"), and is installed under its plain name too.
const QStringList& installed_families() {
    static const QStringList families = [] {
        QStringList names = QFontDatabase::families();
        for (qsizetype i = 0, n = names.size(); i < n; ++i) {
            if (const qsizetype foundry = names[i].indexOf(QLatin1String(" [")); foundry > 0)
                names.push_back(names[i].left(foundry));
        }
        return names;
    }();
    return families;
}

bool is_installed(const QString& family) {
    return installed_families().contains(family, Qt::CaseInsensitive);
}

// The first installed family of the candidates; "" when none is.
QString first_installed(std::initializer_list<const char*> candidates) {
    // The order of the candidates is the order of preference.
    for (const char* c : candidates) {
        const QString family = QString::fromUtf8(c);
        if (is_installed(family))
            return family;
    }
    return QString();
}

// The Latin faces map to families of their widths first (Arial's and Helvetica's widths are the
// same, so are Times New Roman's and Times's, Courier New's and Courier's): a column or caption
// measured for its face holds its text. The wider families come only when none of those is there.
QString family_for(Look look) {
    switch (look) {
    case Look::Sans:
        return first_installed({"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans", "FreeSans"});
    case Look::Serif:
        return first_installed({"Liberation Serif", "Tinos", "Nimbus Roman", "DejaVu Serif", "FreeSerif"});
    case Look::Mono:
        return first_installed({"Liberation Mono", "Cousine", "Nimbus Mono PS", "DejaVu Sans Mono", "FreeMono"});
    case Look::ChineseSerif:
        return first_installed({"Noto Serif CJK SC", "AR PL UMing CN", "AR PL SungtiL GB"});
    case Look::ChineseSans:
        return first_installed({"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei",
                                "WenQuanYi Micro Hei"});
    }
    return QString();
}

const FaceRule* rule_of(const FontSpec& wanted) {
    for (const FaceRule& rule : k_faces) {
        if (wanted.face.compare(QString::fromUtf8(rule.face), Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// An installed Chinese family whose Latin letters and digits are half a Chinese character wide,
// as in the Chinese system faces; "" when none is.
QString half_width_family() {
    return first_installed({"Noto Sans Mono CJK SC", "WenQuanYi Zen Hei Mono", "WenQuanYi Micro Hei Mono"});
}

// The look of a face the windows name; for another face, the look its pitch and family ask for.
Look look_of(const FontSpec& wanted) {
    if (const FaceRule* rule = rule_of(wanted))
        return rule->look;
    if (wanted.pitch == 1 || wanted.family == 3)
        return Look::Mono;
    if (wanted.family == 1)
        return Look::Serif;
    return Look::Sans;
}

QFont::StyleHint style_hint(Look look) {
    switch (look) {
    case Look::Serif:
    case Look::ChineseSerif:
        return QFont::Serif;
    case Look::Mono:
        return QFont::Monospace;
    default:
        return QFont::SansSerif;
    }
}

} // namespace

// 72 points to 96 pixels gives the 0.75: -9 is 9 points, 12 is also 9 points. 0 stays 0, which
// qt_font replaces with 9.
double size_in_points(int runtime_size) {
    return runtime_size < 0 ? -runtime_size : runtime_size * 0.75;
}

// Worked out once. When no preferred family is there, the first one the font database lists for
// Simplified Chinese serves.
const QString& cjk_family() {
    static const QString family = [] {
        QString found = first_installed({"Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei",
                                         "Source Han Sans SC", "Droid Sans Fallback", "AR PL UMing CN"});
        if (!found.isEmpty())
            return found;
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        return chinese.isEmpty() ? QString() : chinese.front();
    }();
    return family;
}

QStringList font_families(const FontSpec& wanted) {
    const Look look = look_of(wanted);
    QStringList families;
    auto add = [&](const QString& family) {
        if (!family.isEmpty() && !families.contains(family, Qt::CaseInsensitive))
            families.push_back(family);
    };
    // An installed face of that very name wins; otherwise, for a Chinese system face, a family of
    // its widths, then the mapped family of the same look.
    if (is_installed(wanted.face))
        add(wanted.face);
    if (const FaceRule* rule = rule_of(wanted); rule != nullptr && rule->half_width)
        add(half_width_family());
    add(family_for(look));
    if (look == Look::ChineseSerif || look == Look::ChineseSans) {
        add(cjk_family());
        add(family_for(Look::Sans));
    } else {
        add(cjk_family());
    }
    if (families.isEmpty())
        add(wanted.face);
    return families;
}

QFont qt_font(const FontSpec& wanted) {
    QFont font;
    font.setFamilies(font_families(wanted));
    // Guides Qt's own choice when the named families cannot be matched.
    font.setStyleHint(style_hint(look_of(wanted)));
    // Qt takes only sizes above zero, so a missing size becomes 9 points.
    font.setPointSizeF(wanted.points > 0 ? wanted.points : 9);
    // Qt's weights run from 1 to 1000: 400 and 700 pass unchanged, 0 becomes 1.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(wanted.weight, 1, 1000)));
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    if (wanted.pitch == 1)
        font.setFixedPitch(true);
    return font;
}

// Needs the QApplication to exist, since it reads and replaces that object's font. If the family
// drawn is already the CJK one, the list keeps a single entry.
void install_application_font() {
    QFont font = QApplication::font();
    // The family really drawn, not an alias ("Sans Serif") that a second family would displace.
    QStringList families{QFontInfo(font).family()};
    if (!cjk_family().isEmpty() && !families.contains(cjk_family(), Qt::CaseInsensitive))
        families.push_back(cjk_family());
    font.setFamilies(families);
    QApplication::setFont(font);
}

} // namespace desktop
