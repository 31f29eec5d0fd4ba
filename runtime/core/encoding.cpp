// GBK <-> UTF-8 through the C library's iconv. One converter per direction and thread, opened on
// first use; the conversion is done a character at a time only where iconv stops on a bad byte.

#include "runtime/core/encoding.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <stdexcept>

namespace rt {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on an invalid or unconvertible sequence calls on_bad(remaining input) which
    // appends its replacement to out and answers how many bytes to skip.
    template <typename OnBad> std::string run(std::string_view in, OnBad on_bad) {
        std::string out;
        out.reserve(in.size() * 3 / 2 + 8);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t src_left = in.size();
        char buffer[4096];
        while (src_left > 0) {
            char* dst = buffer;
            size_t dst_left = sizeof buffer;
            size_t r = iconv(m_cd, &src, &src_left, &dst, &dst_left);
            out.append(buffer, dst - buffer);
            if (r != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (truncated sequence at the end)
            size_t skip = on_bad(std::string_view(src, src_left), out);
            if (skip == 0 || skip > src_left)
                skip = 1;
            src += skip;
            src_left -= skip;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

Converter& gbk_to_utf8_converter() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

Converter& utf8_to_gbk_converter() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}

size_t utf8_sequence_length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

std::string gbk_to_utf8(std::string_view gbk) {
    return gbk_to_utf8_converter().run(gbk, [](std::string_view rest, std::string& out) -> size_t {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(rest[0]));
        out += escape;
        return 1;
    });
}

std::string utf8_to_gbk(std::string_view utf8) {
    return utf8_to_gbk_converter().run(utf8, [](std::string_view rest, std::string& out) -> size_t {
        out += '?';
        size_t n = utf8_sequence_length(static_cast<unsigned char>(rest[0]));
        return n <= rest.size() ? n : 1;
    });
}

bool utf8_fits_gbk(std::string_view utf8) {
    bool ok = true;
    utf8_to_gbk_converter().run(utf8, [&ok](std::string_view, std::string&) -> size_t {
        ok = false;
        return 1;
    });
    return ok;
}

} // namespace rt
