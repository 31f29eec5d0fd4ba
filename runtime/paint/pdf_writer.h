#pragma once
// Our own PDF writer: pages of display lists to a PDF 1.4 file. Nothing is embedded: single-byte
// text uses the standard Helvetica faces, Chinese text the standard CID font STSong-Light with
// the UniGB-UCS2-H encoding, which every PDF reader supplies. Content streams are left
// uncompressed.

#include "runtime/paint/display_list.h"
#include "runtime/paint/page_setup.h"

#include <filesystem>
#include <span>
#include <string>

namespace rt {

// The bytes of a PDF file with one page per display list; an empty list of pages gives one blank
// page, since a document without pages is refused by readers.
std::string pdf_document(std::span<const DisplayList> pages, const PageSetup& setup);

// Writes pdf_document to `path`; false when the file cannot be written.
bool write_pdf_file(const std::filesystem::path& path, std::span<const DisplayList> pages,
                    const PageSetup& setup);

} // namespace rt
