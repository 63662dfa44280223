/*
 * Builds a complete one-page PDF 1.4 file in a string, showing the given line in 14-point
 * Helvetica on a 595 by 842 point page, with a cross-reference table of the byte offsets of its
 * five objects.
 */
#include "pdf.h"

#include <cstdio>
#include <vector>

namespace fireserver {

std::string onePagePdf(const std::string &asciiLine)
{
    std::string text;
    // Parentheses and backslashes are escaped for a PDF literal string, and any byte outside
    // printable ASCII becomes '?': "a(b" becomes "a\(b".
    for (char c : asciiLine) {
        if (c == '(' || c == ')' || c == '\\')
            text += '\\';
        text += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) ? '?' : c;
    }
    const std::string stream = "BT /F1 14 Tf 72 760 Td (" + text + ") Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 5 0 R >> >>"
        " /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each object's offset is taken before it is appended, since the xref entry must point at
        // its "N 0 obj" line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        // Each entry is exactly 20 bytes: ten digits, a space, 00000, a space, n, a space and LF.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace fireserver
