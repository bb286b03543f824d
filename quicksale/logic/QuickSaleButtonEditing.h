#pragma once

#include "data/QuickSaleButtonStore.h"
#include "quicksale/logic/QuickSaleButtons.h"

#include <QColor>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace karven {

class PreparedFile;

// The size of a button picture for a screen h pixels high: W = R((h × 87.99 / 100 + 45) / 4 − 1),
// H = R((h × 87.99 / 100 + 45) / 8 − 1); both from the height, a 768-pixel screen gives 179 × 89.
QSize quickSaleThumbnailSize(int screenHeight);

// The stored path of button number's picture file, relative to the working folder: "RESIMLER/buton37.JPG"
// for the extension "JPG" (letter case kept).
QString quickSalePictureFile(int number, const QString& extension);

// What the button menu, the product list in button mode, the picture items and the colour editor change on
// the products of the quick-sale buttons. Picture files live in "RESIMLER" under the working folder; paths are
// stored relative to it. Only files there named "buton<N>.<ext>" (and their temporary files) are ever deleted
// or replaced.
//
// A picture file and the rows naming it cannot change in one step. So the new bytes are written under a
// temporary name first, rows that would name another product's file let go of it, the file that the new one
// replaces is kept under a temporary name, the new file takes its name, and only then the rows are stored;
// a refused transaction puts the kept file back. Whenever the program stops, each product names either its
// old picture or its new one. Files left over by a stop are removed at the next assignment.
class QuickSaleButtonEditing
{
public:
    QuickSaleButtonEditing(const QSqlDatabase& db, const QString& workingFolder);

    // The steps of a picture change, in order, as a test sees them.
    enum class Step { FilePrepared, OthersReleased, OldFileKept, FilePlaced, RowsStored };
    // Tests only: called after each step; false stops the change there, as if the program had been killed.
    void setStepHook(std::function<bool(Step)> hook) { m_stepHook = std::move(hook); }

    // Whether a product is on the button; nullopt with *error when the read failed.
    std::optional<bool> hasProduct(int number, QString* error = nullptr) const;

    // Puts product urunNo on button number: its former button and any other product on that button are taken
    // off, and its picture file moves to the button's name once the rows are stored. When the move fails the
    // rows are put back as they were.
    struct Assignment
    {
        bool ok = false;
        QString error;
        int formerButton = 0;         // the product's button before, 0 for none
        QuickSaleButtonProduct shown; // what the button shows now
    };
    Assignment assign(qint64 urunNo, int number);

    // Takes the product off the button: button number and colour emptied, picture kept. False when there was
    // no product (nothing written) or the write failed (*error set).
    bool takeOff(int number, QString* error = nullptr);

    enum class Outcome { Done, NoProduct, Failed };
    // Stores the chosen picture file as button number's thumbnail for a screen screenHeight pixels high.
    // *resolved is the file the button shows; *error a Turkish message when not Done.
    Outcome addPicture(int number, const QString& chosenFile, int screenHeight, QString* resolved,
                       QString* error = nullptr);
    // Deletes the picture file of the button's product and empties its picture path.
    Outcome removePicture(int number, QString* error = nullptr);
    // Stores colour as the button's own colour.
    Outcome saveColour(int number, const QColor& colour, QString* error = nullptr);

    // The button's colour as it shows now: its own, else the default.
    QColor colourOf(int number, const QColor& defaultColour) const;

private:
    QString resolve(const QString& stored) const;
    QString pictureFolder() const;
    bool isButtonPictureFile(const QString& resolvedPath) const;
    // Empties the picture path of every product but exceptUrunNo that names resolvedPath; *released, when
    // given, receives those rows as they were.
    bool releasePicture(const QString& resolvedPath, qint64 exceptUrunNo, QString* error,
                        QList<ButtonFields>* released = nullptr);
    // Places file (prepared for its target) around the transaction rows in the order above; *error is a
    // Turkish message when false.
    bool placeWithRows(PreparedFile& file, qint64 owner, const std::function<bool(QString*)>& rows, QString* error);
    // Deletes a button picture file that no product names any more.
    void removeIfUnnamed(const QString& resolvedPath) const;
    // Removes button picture files and temporary files in the picture folder that no product names.
    void removeUnnamedPictures() const;
    bool goOn(Step step) const { return !m_stepHook || m_stepHook(step); }

    QSqlDatabase m_db;
    QString m_folder;
    std::function<bool(Step)> m_stepHook;
};

} // namespace karven
