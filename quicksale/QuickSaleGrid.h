#pragma once

#include "quicksale/logic/QuickSaleButtons.h"
#include "quicksale/logic/QuickSaleLayout.h"
#include "quicksale/logic/QuickSalePictureCache.h"

#include <QHash>
#include <QPoint>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace karven {

class QuickSaleButton;
class QuickSaleSelectorButton;

// The quick-sale area of the sale screen: the page selector (two sets of eight slots, one set shown) and
// the 14 pages Panel1..Panel14 of 32 buttons each, one page shown. The widget covers the strip from the
// selector's left edge to the right edge of the screen; applyLayout places it in its parent.
class QuickSaleGrid : public QWidget
{
    Q_OBJECT

public:
    explicit QuickSaleGrid(QWidget* parent = nullptr);

    // Geometry and caption font size for a screen; the grid's own bounds are set in its parent's
    // coordinates, which are the screen's for the full-screen sale screen.
    void applyLayout(const QuickSaleLayout& layout);

    QuickSaleButton* button(int number) const; // nullptr outside 2 to 449
    // A button by any of its names: "Label2", "sPanel25" or "Image8".
    QuickSaleButton* buttonNamed(const QString& name) const;
    QWidget* page(int page) const;                           // Panel1..Panel14; nullptr outside 1 to 14
    QuickSaleSelectorButton* selectorButton(int page) const; // the button that shows page 1..14

    // Pages and selector sets. showPage also brings up the set whose slot shows that page.
    int currentPage() const { return m_currentPage; }
    void showPage(int page);
    // As the set switches do: the other set, with its first page.
    void switchSelectorSet();

    // Titles, selector colour and the default colour given to every button panel.
    void applyPageLook(const QuickSalePageLook& look);
    void applyPageTitles(const std::array<QString, kQuickSalePageCount>& titles);
    void applySelectorColour(const QColor& colour);
    void applyDefaultColour(const QColor& colour);
    QColor defaultColour() const { return m_defaultColour; }
    QColor selectorColour() const { return m_selectorColour; }
    QString pageTitle(int page) const;

    // Price mode whose price the captions show; relabelAll switches it. setPriceMode only sets the price
    // that the next load writes, for a load that follows anyway.
    QuickSalePriceMode priceMode() const { return m_priceMode; }
    void setPriceMode(QuickSalePriceMode mode) { m_priceMode = mode; }

    // Picture paths are resolved against this folder (the working folder when not set).
    void setPictureFolder(const QString& folder) { m_pictureFolder = folder; }

    // Every button from the products that carry one: a button with a product shows it, every other
    // button the empty look.
    void loadAll(const std::vector<QuickSaleButtonProduct>& products);
    // loadAll from the database in one query; on failure nothing changes and *error says why.
    bool reload(const QSqlDatabase& db, QString* error = nullptr);
    // Shows product on its button (after it was put on the button).
    void setButton(const QuickSaleButtonProduct& product);
    // The empty look: no caption, no picture, the default colour.
    void clearButton(int number);
    void blankCaption(int number);
    void clearPicture(int number);
    // The picture file at path (resolved) on button number, once read; a file that does not read leaves the
    // picture.
    void showPicture(int number, const QString& path);
    // Rewrites the captions of the buttons that carry a product, with the price of mode; nothing else.
    void relabelAll(const std::vector<QuickSaleButtonProduct>& products, QuickSalePriceMode mode);
    bool relabel(const QSqlDatabase& db, QuickSalePriceMode mode, QString* error = nullptr);

    const QuickSalePictureCache& pictureCache() const { return m_pictures; }
    // Pictures asked for and not yet read (they are read in the background).
    bool picturesLoading() const { return m_pictures.busy(); }

signals:
    void buttonClicked(int number);
    // Right press or press-and-hold on a button or on a selector button.
    void buttonMenuRequested(int number, QPoint globalPos);
    void selectorMenuRequested(QPoint globalPos);
    void pageChanged(int page);

private:
    void showButtonLook(QuickSaleButton* button, const QuickSaleButtonLook& look);
    void pictureRead(const QString& path, const QImage& picture);
    void selectorClicked(const SelectorSlot& slot);
    void showSelectorSet(SelectorSet set);
    QString pictureFolder() const;

    std::array<QWidget*, kQuickSalePageCount> m_pages{};
    std::array<QuickSaleButton*, kLastQuickSaleButton - kFirstQuickSaleButton + 1> m_buttons{};
    std::array<QWidget*, 16> m_selectorPanels{}; // in the order of pageSelectorSlots()
    std::array<QuickSaleSelectorButton*, 16> m_selectorButtons{};
    QHash<QString, QuickSaleButton*> m_buttonsByName;
    // The picture each button is to show, by button: its own may still be on its way.
    std::array<QString, kLastQuickSaleButton - kFirstQuickSaleButton + 1> m_picturePaths;

    int m_currentPage = 1;
    SelectorSet m_visibleSet = SelectorSet::First;
    QColor m_defaultColour;
    QColor m_selectorColour;
    QuickSalePriceMode m_priceMode = QuickSalePriceMode::First;
    QString m_pictureFolder;
    QuickSalePictureCache m_pictures;
};

} // namespace karven
