/*
 * Bridges data-set fields to the blob helpers, opening a field's bytes as a temporary file or
 * copying bytes from one field to another.
 */
#include "library/files.h"

#include "platform/data/dataset.h"
#include "platform/data/errors.h"
#include "platform/data/field.h"

bool OpenBlobAsTempFile(const platform::data::Field *aField, const QString &aFileName)
{
    return OpenBlobAsTempFile(aField->asBytes(), aFileName);
}

void CopyBlobField(platform::data::Field *aTarget, const platform::data::Field *aSource)
{
    // Writing is refused with a DataError unless the target's set is being edited or inserted.
    if (!aTarget->dataSet().inEditOrInsert())
        throw platform::data::DataError(QString::fromLatin1(platform::data::text::NotEditing));
    aTarget->setValue(aSource->asBytes());
}
