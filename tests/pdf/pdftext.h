#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A PDF read back by poppler's pdftotext: the text of one page (or of all with page 0) and
// the page count, through a temporary file that is removed again. The text comes in the
// reading order pdftotext makes of the page's layout, or (Order::Drawn) in the order the
// document drew it.
namespace pdftext {

enum class Order { Layout, Drawn };

// A picture of a page in shades of grey, 0 black to 255 white.
struct Gray {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

class File
{
public:
    explicit File(const std::vector<std::uint8_t> &bytes)
    {
        char name[] = "/tmp/fire-pdf-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp");
        close(fd);
        path_ = name;
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~File() { std::remove(path_.c_str()); }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    std::string text(int page = 0, Order order = Order::Layout) const
    {
        std::string args = order == Order::Layout ? "-layout -enc UTF-8 " : "-raw -enc UTF-8 ";
        if (page > 0)
            args += "-f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
        return run(command({PDFTOTEXT, " ", args, "'", path_, "' - 2>&1"}));
    }

    const std::string &path() const { return path_; }

    // A shell command of its pieces, appended into one string.
    static std::string command(std::initializer_list<std::string_view> pieces)
    {
        std::string line;
        for (std::string_view piece : pieces)
            line.append(piece);
        return line;
    }

#ifdef PDFTOPPM
    // The page drawn by poppler's pdftoppm at `dpi` dots to the inch (96: one pixel of a
    // drawing is one pixel of the picture).
    Gray picture(int page, int dpi) const
    {
        char dir[] = "/tmp/fire-ppm-XXXXXX";
        if (!mkdtemp(dir))
            throw std::runtime_error("mkdtemp");
        const std::string prefix = std::string(dir) + "/page";
        run(command({PDFTOPPM, " -gray -singlefile -r ", std::to_string(dpi), " -f ", std::to_string(page), " -l ",
                     std::to_string(page), " '", path_, "' '", prefix, "' 2>&1"}));
        Gray g;
        {
            std::ifstream in(prefix + ".pgm", std::ios::binary);
            std::string magic;
            int maximum = 0;
            in >> magic >> g.width >> g.height >> maximum;
            in.get();
            if (magic == "P5" && maximum == 255 && g.width > 0 && g.height > 0) {
                g.pixels.resize(std::size_t(g.width) * std::size_t(g.height));
                in.read(reinterpret_cast<char *>(g.pixels.data()), std::streamsize(g.pixels.size()));
            } else {
                g = Gray();
            }
        }
        std::remove((prefix + ".pgm").c_str());
        rmdir(dir);
        return g;
    }
#endif

    int pages() const
    {
        const std::string info = run(command({PDFINFO, " '", path_, "' 2>&1"}));
        const auto at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }

private:
    static std::string run(const std::string &command)
    {
        std::string out;
        FILE *p = popen(command.c_str(), "r");
        if (!p)
            return out;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
        return out;
    }

    std::string path_;
};

// The text without any white space (the ideographic space U+3000 included): pdftotext breaks
// and spaces lines as it sees fit.
inline std::string squeezed(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 3, "\u3000") == 0)
            i += 2;
        else if (static_cast<unsigned char>(s[i]) > ' ')
            out += s[i];
    }
    return out;
}

inline int count(const std::string &haystack, const std::string &needle)
{
    int n = 0;
    for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + needle.size()))
        ++n;
    return n;
}

} // namespace pdftext
