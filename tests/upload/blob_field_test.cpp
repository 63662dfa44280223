/*
 * Tests the blob-field helpers on in-memory data sets. CopyBlobField copies one record's blob into
 * another record's field, but only while the target is being edited. OpenBlobAsTempFile writes a
 * field to a temp file under the given name and passes the path to the opener set by
 * SetTempFileOpener. DeleteTempFiles removes the file afterwards.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "library/data/memdataset.h"
#include "library/files.h"
#include "platform/data/errors.h"

// The field forms of the attachment helpers the callers of the upload dialogs use.
TEST(BlobFields, CopyNeedsAnEditedTargetAndCopiesEveryByte)
{
    TMemDataSet source;
    source.AddLField(QStringLiteral("BLOBFILE"), QStringLiteral("附件"));
    source.Open();
    QByteArray contents(70'000, '\0');
    for (int i = 0; i < contents.size(); ++i)
        contents[i] = char(i * 7);
    source.append();
    source.fieldByName("BLOBFILE").setValue(contents);
    source.post();

    TMemDataSet target;
    target.AddLField(QStringLiteral("CGMFILE"), QStringLiteral("檔案"));
    target.Open();
    target.append();
    target.post();

    // The target record is posted, not in edit, so the copy throws and the field stays null.
    EXPECT_THROW(CopyBlobField(&target.fieldByName("CGMFILE"), &source.fieldByName("BLOBFILE")),
                 platform::data::DataError);
    EXPECT_TRUE(target.fieldByName("CGMFILE").isNull());

    target.edit();
    CopyBlobField(&target.fieldByName("CGMFILE"), &source.fieldByName("BLOBFILE"));
    target.post();
    EXPECT_EQ(target.fieldByName("CGMFILE").asBytes(), contents);
}

TEST(BlobFields, OpenAsTempFileSavesTheFieldsContents)
{
    TMemDataSet files;
    files.AddLField(QStringLiteral("CCMFILE"), QStringLiteral("檔案"));
    files.Open();
    files.append();
    files.fieldByName("CCMFILE").setValue(QByteArray("%PDF-1.4 declaration"));
    files.post();

    QByteArray seen;
    QString seenPath;
    SetTempFileOpener(
        [&](const QString &path) {
            QFile file(path);
            seenPath = path;
            seen = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return true;
        },
        std::chrono::milliseconds(0));
    EXPECT_TRUE(OpenBlobAsTempFile(&files.fieldByName("CCMFILE"), QStringLiteral("{A}-申報書.pdf")));
    EXPECT_EQ(seen, QByteArray("%PDF-1.4 declaration"));
    EXPECT_TRUE(seenPath.endsWith(QStringLiteral("{A}-申報書.pdf")));
    DeleteTempFiles();
    EXPECT_FALSE(QFile::exists(seenPath));
    // The opener is reset to one that opens nothing, so later calls never reach this lambda's
    // references to locals that are gone.
    SetTempFileOpener([](const QString &) { return false; });
}
