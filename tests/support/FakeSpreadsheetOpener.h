#pragma once

#include "spreadsheet/SpreadsheetOpener.h"

#include <QStringList>
#include <QTemporaryDir>

namespace karven {

// Records the workbooks that would have been opened in the spreadsheet program, and keeps them in a folder of
// its own; installs itself while it lives. With fail set, opening is refused as when no program is found.
class FakeSpreadsheetOpener final : public SpreadsheetOpener
{
public:
    FakeSpreadsheetOpener()
    {
        setWorkbookFolder(folder.path());
        SpreadsheetOpener::setInstance(this);
    }
    ~FakeSpreadsheetOpener() override
    {
        SpreadsheetOpener::setInstance(nullptr);
        setWorkbookFolder(QString());
    }
    FakeSpreadsheetOpener(const FakeSpreadsheetOpener&) = delete;
    FakeSpreadsheetOpener& operator=(const FakeSpreadsheetOpener&) = delete;

    bool open(const QString& path, QString* error) override
    {
        if (fail) {
            *error = QStringLiteral("Excel dosyası açılamadı.");
            return false;
        }
        opened << path;
        return true;
    }

    QTemporaryDir folder;
    QStringList opened;
    bool fail = false;
};

} // namespace karven
