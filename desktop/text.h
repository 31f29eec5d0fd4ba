#pragma once
// The screen's side of the text border: the runtime's GBK bytes become QStrings here and what a
// person types becomes GBK again. Nothing else in the front end converts text.

#include <QString>

#include <string>
#include <string_view>

namespace desktop {

QString qt_text(std::string_view gbk);
std::string gbk_text(const QString& text);

// A runtime text whose line breaks may be "\r\n", a lone "\n" or a lone "\r", with Qt's "\n".
QString qt_lines(std::string_view gbk);
// Qt's "\n" line breaks as the runtime's "\r\n".
std::string gbk_lines(const QString& text);

} // namespace desktop
