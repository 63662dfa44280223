// libFuzzer target: the stored text of a form page and the comma texts of its memos.
// Reading a stored text and writing it sorted must be stable (a second round gives the same
// text), no value may ever bring a line break into the data, and a comma text must read back
// as the list it was written from.
#include <cstdint>
#include <cstdlib>

#include <QString>
#include <QStringList>

#include "declarations/ebook/ebookpagedata.h"
#include "platform/text/qt/commatext.h"

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest is read: as UTF-16 code units (lone surrogates
    // included) or as UTF-8.
    QString text;
    if (data[0] & 1)
        text = QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    TEBookPageData stored(text);
    const QString once = stored.SortedData();
    check(TEBookPageData(once).SortedData() == once);

    // A value typed into control n: one line, trimmed, never a break.
    TEBookPageData edited(once);
    const int seq = 1 + int(data[0] >> 1);
    edited.SetData(seq, text);
    const QString value = edited.GetData(seq);
    check(!value.contains(u'\r') && !value.contains(u'\n'));
    check(value
          == TrimPageValue(QString(text)
                               .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                               .replace(u'\r', u' ')
                               .replace(u'\n', u' ')));
    const QString after = edited.SortedData();
    check(TEBookPageData(after).Lines().size() == edited.Lines().size());

    // Any list of items (split at U+001E) reads back from its comma text.
    const QStringList items = text.split(QChar(0x1E));
    check(platform::text::SplitCommaText(platform::text::JoinCommaText(items)) == items);
    return 0;
}
