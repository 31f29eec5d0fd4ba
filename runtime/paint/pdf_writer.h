#pragma once
// PDF files of display lists, written through cairo's PDF surface: one page per display list, the
// page's size in points, every font embedded as the subset of the glyphs the document uses (the
// Chinese text in the CJK face the set-up installs), so that any reader shows the text as printed.

#include "runtime/paint/display_list.h"
#include "runtime/paint/page_setup.h"

#include <filesystem>
#include <span>
#include <string>

namespace rt {

// The face every text of a PDF is set in: it holds the Chinese characters and the Latin ones.
inline constexpr const char* k_pdf_font_family = "WenQuanYi Zen Hei";

// The bytes of a PDF file with one page per display list; an empty list of pages gives one blank
// page, since a document without pages is refused by readers. "" when cairo fails.
std::string pdf_document(std::span<const DisplayList> pages, const PageSetup& setup);

// Writes pdf_document to `path`: into a file beside it first, put in place only when complete, so
// that a failure leaves no partial file (and an earlier file of that name as it was). False when
// the file cannot be written.
bool write_pdf_file(const std::filesystem::path& path, std::span<const DisplayList> pages,
                    const PageSetup& setup);

} // namespace rt
