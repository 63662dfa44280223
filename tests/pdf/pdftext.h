#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// A PDF read back by poppler's pdftotext: the text of one page (or of all with page 0) and
// the page count, through a temporary file that is removed again.
namespace pdftext {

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

    std::string text(int page = 0) const
    {
        std::string args = "-layout -enc UTF-8 ";
        if (page > 0)
            args += "-f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
        return run(std::string(PDFTOTEXT) + " " + args + "'" + path_ + "' - 2>&1");
    }

    int pages() const
    {
        const std::string info = run(std::string(PDFINFO) + " '" + path_ + "' 2>&1");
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
