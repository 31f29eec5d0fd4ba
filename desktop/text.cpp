// GBK and QString: the one place where the runtime's text meets the screen's.

#include "desktop/text.h"

#include "runtime/core/encoding.h"

namespace desktop {

QString qt_text(std::string_view gbk) {
    const std::string utf8 = rt::gbk_to_utf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string gbk_text(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return rt::utf8_to_gbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString qt_lines(std::string_view gbk) {
    QString text = qt_text(gbk);
    // Pairs are joined before lone "\r" is replaced; the other order would make two breaks of each
    // "\r\n". "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string gbk_lines(const QString& text) {
    QString crlf = text;
    // Any pair already in the text is first reduced to "\n", or the next step would turn "\r\n"
    // into "\r\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return gbk_text(crlf);
}

} // namespace desktop
