#pragma once
// PDF files of display lists, written through cairo's PDF surface: one page per display list, the
// page's size in points, every font embedded as the subset of the glyphs the document uses (the
// Chinese text in the CJK face the set-up installs), so that any reader shows the text as printed.

#include "runtime/paint/display_list.h"
#include "runtime/paint/page_setup.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// The face every text of a PDF is set in: it holds the Chinese characters and the Latin ones.
inline constexpr const char* k_pdf_font_family = "WenQuanYi Zen Hei";
// Its variant with Latin letters and digits half as wide as a Chinese character, for the texts in
// the Chinese system faces (宋体, 黑体, ...), whose boxes are measured in those widths, as on the
// printed page.
inline constexpr const char* k_pdf_half_width_font_family = "WenQuanYi Zen Hei Mono";

// The family a text of that face (GBK) is set in.
const char* pdf_font_family(std::string_view face);

// The bytes of a PDF file with one page per display list; an empty list of pages gives one blank
// page, since a document without pages is refused by readers. "" when cairo fails.
// `go_on`, when given, is asked before each page (its index from 0, and the number of pages)
// whether to go on: a "no" stops the document, which then is "".
using PageProgress = std::function<bool(std::size_t page, std::size_t pages)>;
std::string pdf_document(std::span<const DisplayList> pages, const PageSetup& setup, const PageProgress& go_on = {});

// Writes pdf_document to `path`: into a file beside it first, put in place only when complete, so
// that a failure or a stop leaves no partial file (and an earlier file of that name as it was).
// False when the file cannot be written, or `go_on` stopped it.
bool write_pdf_file(const std::filesystem::path& path, std::span<const DisplayList> pages, const PageSetup& setup,
                    const PageProgress& go_on = {});

} // namespace rt
