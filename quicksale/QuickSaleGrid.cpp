/*
 * Builds and runs the quick-sale area. The constructor creates every page widget and its buttons,
 * and indexes each button by number and by its three names. It then builds the selector panels
 * from pageSelectorSlots() and applies the design look and a starting layout. Page changes go
 * through showPage, which keeps the visible selector set matching the page. Button contents go
 * through showButtonLook, which records in m_picturePaths the path each button wants, so
 * pictureRead, fired by the background cache, sends a late picture only to the buttons that still
 * want it.
 */
#include "quicksale/QuickSaleGrid.h"

#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleSelectorButton.h"

#include <QDir>
#include <QPalette>

namespace karven {

namespace {

// Any screen will do until the sale screen applies its own.
const QSize kInitialScreen(1366, 768);

// Maps a button number to its slot in m_buttons and m_picturePaths, the lowest number going to 0.
// There is no range check: callers pass numbers already checked by isQuickSaleButton or taken from
// a built button.
int buttonIndex(int number)
{
    return number - kFirstQuickSaleButton;
}

} // namespace

QuickSaleGrid::QuickSaleGrid(QWidget* parent)
    : QWidget(parent), m_defaultColour(quickSaleDesignButtonColour()), m_selectorColour(quickSaleDesignSelectorColour())
{
    setObjectName(QStringLiteral("QuickSaleGrid"));
    // Each picture the cache finishes reading is handed to pictureRead, which passes it to the
    // buttons waiting for it.
    connect(&m_pictures, &QuickSalePictureCache::pictureRead, this, &QuickSaleGrid::pictureRead);

    for (int p = 1; p <= kQuickSalePageCount; ++p) {
        auto* pageWidget = new QWidget(this);
        pageWidget->setObjectName(quickSalePageName(p));
        // Only page 1 starts visible, matching the initial m_currentPage of 1.
        pageWidget->setVisible(p == 1);
        m_pages[p - 1] = pageWidget;
        for (int row = 0; row < kQuickSaleRows; ++row) {
            for (int column = 0; column < kQuickSaleColumns; ++column) {
                const int number = quickSaleButtonAt(p, row, column);
                auto* button = new QuickSaleButton(number, pageWidget);
                m_buttons[buttonIndex(number)] = button;
                // All three names map to the same button, so buttonNamed finds it by its label,
                // panel or picture name.
                m_buttonsByName.insert(button->objectName(), button);
                m_buttonsByName.insert(button->property("panelName").toString(), button);
                m_buttonsByName.insert(button->property("pictureName").toString(), button);
                connect(button, &QuickSaleButton::clicked, this, &QuickSaleGrid::buttonClicked);
                connect(button, &QuickSaleButton::menuRequested, this, &QuickSaleGrid::buttonMenuRequested);
            }
        }
    }

    const auto& selectorSlots = pageSelectorSlots();
    for (std::size_t i = 0; i < selectorSlots.size(); ++i) {
        const SelectorSlot& slot = selectorSlots[i];
        auto* panel = new QWidget(this);
        panel->setObjectName(slot.panelName);
        panel->setAutoFillBackground(true);
        // Set switches get an arrow: the first set's switch points down and the second set's
        // points up. Page slots get no arrow and show their caption instead.
        const auto arrow = !slot.switchesSet                ? QuickSaleSelectorButton::Arrow::None
                           : slot.set == SelectorSet::First ? QuickSaleSelectorButton::Arrow::Down
                                                            : QuickSaleSelectorButton::Arrow::Up;
        auto* button = new QuickSaleSelectorButton(arrow, panel);
        button->setObjectName(slot.buttonName);
        button->setCaption(slot.designCaption);
        // The lambda keeps a reference to the slot inside pageSelectorSlots(), so the clicked slot
        // is known without a lookup.
        connect(button, &QuickSaleSelectorButton::clicked, this, [this, &slot] { selectorClicked(slot); });
        connect(button, &QuickSaleSelectorButton::menuRequested, this, &QuickSaleGrid::selectorMenuRequested);
        // Panels and buttons are stored at the same index as their slot, which showSelectorSet
        // relies on to pair each panel with its slot's set.
        m_selectorPanels[i] = panel;
        m_selectorButtons[i] = button;
    }

    showSelectorSet(SelectorSet::First);
    applyDefaultColour(m_defaultColour);
    // With no stored settings (nullopt) this is the design look. Its titles replace the design
    // captions set above, and its default colour goes on every button.
    QuickSalePageLook designLook = quickSalePageLook(std::nullopt);
    applyPageLook(designLook);
    applyLayout(quickSaleLayout(kInitialScreen));
}

void QuickSaleGrid::applyLayout(const QuickSaleLayout& layout)
{
    // The grid's left edge is the leftmost of the page and selector rectangles, and its bottom the
    // lowest. For example, a page at left 300 and a selector at left 200 give a grid starting at x
    // 200, with the page placed at x 100 inside it.
    int left = layout.page.left();
    int bottom = layout.page.bottom();
    for (const QRect& r : layout.selector) {
        left = qMin(left, r.left());
        bottom = qMax(bottom, r.bottom());
    }
    // The width runs to the screen's right edge. QRect::bottom is inclusive, hence the +1 for the
    // height.
    setGeometry(left, 0, layout.screen.width() - left, bottom + 1);

    for (std::size_t i = 0; i < m_selectorPanels.size(); ++i) {
        m_selectorPanels[i]->setGeometry(layout.selector[i].translated(-left, 0));
        // Each selector button fills its panel, so the panel's palette colour shows through the
        // flat button.
        m_selectorButtons[i]->setGeometry(m_selectorPanels[i]->rect());
        m_selectorButtons[i]->setCaptionPixelSize(layout.selectorFontPixels);
    }
    for (QWidget* pageWidget : m_pages)
        pageWidget->setGeometry(layout.page.translated(-left, 0));
    for (QuickSaleButton* button : m_buttons) {
        // Each button is a child of its page widget, so this geometry is in page coordinates.
        button->setGeometry(layout.buttonRectOf(button->number()));
        button->setCaptionPointSize(layout.labelFontPoints);
    }
}

QuickSaleButton* QuickSaleGrid::button(int number) const
{
    // Out-of-range numbers give nullptr instead of indexing past the end of m_buttons.
    return isQuickSaleButton(number) ? m_buttons[buttonIndex(number)] : nullptr;
}

QuickSaleButton* QuickSaleGrid::buttonNamed(const QString& name) const
{
    // An unknown name gives nullptr, which is QHash::value's default.
    return m_buttonsByName.value(name);
}

QWidget* QuickSaleGrid::page(int page) const
{
    return page >= 1 && page <= kQuickSalePageCount ? m_pages[page - 1] : nullptr;
}

QuickSaleSelectorButton* QuickSaleGrid::selectorButton(int page) const
{
    const SelectorSlot* slot = selectorSlotOfPage(page);
    if (!slot)
        return nullptr;
    // First-set slots sit at indices 0 to 7 and second-set slots from 8, in the order the
    // constructor built them.
    return m_selectorButtons[(slot->set == SelectorSet::First ? 0 : 8) + slot->slot];
}

void QuickSaleGrid::showSelectorSet(SelectorSet set)
{
    m_visibleSet = set;
    const auto& selectorSlots = pageSelectorSlots();
    for (std::size_t i = 0; i < selectorSlots.size(); ++i)
        m_selectorPanels[i]->setVisible(selectorSlots[i].set == set);
}

void QuickSaleGrid::showPage(int page)
{
    // A page with no selector slot, including any out-of-range number, is ignored.
    const SelectorSlot* slot = selectorSlotOfPage(page);
    if (!slot)
        return;
    // Keeps the visible selector set the one that holds this page's slot.
    if (slot->set != m_visibleSet)
        showSelectorSet(slot->set);
    // Show the new page before hiding the old one, so the area never flashes empty.
    m_pages[page - 1]->setVisible(true);
    for (int p = 1; p <= kQuickSalePageCount; ++p) {
        if (p != page)
            m_pages[p - 1]->setVisible(false);
    }
    // pageChanged fires only on a real change, so showing the current page again emits nothing.
    if (page != m_currentPage) {
        m_currentPage = page;
        emit pageChanged(page);
    }
}

void QuickSaleGrid::switchSelectorSet()
{
    const SelectorSet other = m_visibleSet == SelectorSet::First ? SelectorSet::Second : SelectorSet::First;
    showSelectorSet(other);
    // Shows page 1 for the first set and page 8 for the second. The set is already shown, so
    // showPage does not switch it again.
    showPage(other == SelectorSet::First ? 1 : 8);
}

void QuickSaleGrid::selectorClicked(const SelectorSlot& slot)
{
    // Set switches ignore slot.page.
    if (slot.switchesSet)
        switchSelectorSet();
    else
        showPage(slot.page);
}

QString QuickSaleGrid::pageTitle(int page) const
{
    const QuickSaleSelectorButton* button = selectorButton(page);
    // A page with no selector button gives an empty title.
    return button ? button->caption() : QString();
}

void QuickSaleGrid::applyPageLook(const QuickSalePageLook& look)
{
    for (int p = 1; p <= kQuickSalePageCount; ++p)
        selectorButton(p)->setCaption(look.titles[p - 1]);
    m_selectorColour = look.selectorColour;
    for (QWidget* panel : m_selectorPanels) {
        QPalette palette = panel->palette();
        // The panels fill their own background, so this Window colour is what shows behind the
        // flat selector buttons.
        palette.setColor(QPalette::Window, m_selectorColour);
        panel->setPalette(palette);
    }
    applyDefaultColour(look.defaultButtonColour);
}

void QuickSaleGrid::applyDefaultColour(const QColor& colour)
{
    // Every panel, own colours included, as the settings do when saved; the next load gives the products'
    // own colours back.
    m_defaultColour = colour;
    for (QuickSaleButton* button : m_buttons)
        button->setColour(colour);
}

QString QuickSaleGrid::pictureFolder() const
{
    return m_pictureFolder.isEmpty() ? QDir::currentPath() : m_pictureFolder;
}

void QuickSaleGrid::showButtonLook(QuickSaleButton* button, const QuickSaleButtonLook& look)
{
    button->setCaption(look.caption);
    button->setColour(look.colour);
    // The picture read last shows at once; a newer one follows from the cache (pictureRead).
    m_picturePaths[buttonIndex(button->number())] = look.picturePath;
    button->setPicture(m_pictures.picture(look.picturePath), look.picturePath);
}

void QuickSaleGrid::pictureRead(const QString& path, const QImage& picture)
{
    for (QuickSaleButton* button : m_buttons) {
        // Several buttons may want the same path, and each of them gets the picture.
        if (m_picturePaths[buttonIndex(button->number())] == path)
            button->setPicture(picture, path);
    }
}

void QuickSaleGrid::loadAll(const std::vector<QuickSaleButtonProduct>& products)
{
    const QuickSaleButtonTable table = quickSaleButtonTable(products);
    const QString folder = pictureFolder();
    // Built once and reused for every button without a product.
    const QuickSaleButtonLook empty = quickSaleEmptyLook(m_defaultColour);
    for (QuickSaleButton* button : m_buttons) {
        // The table is indexed like m_buttons, with one optional product per button.
        const std::optional<QuickSaleButtonProduct>& product = table[buttonIndex(button->number())];
        showButtonLook(button, product ? quickSaleButtonLook(*product, m_priceMode, m_defaultColour, folder) : empty);
    }
}

bool QuickSaleGrid::reload(const QSqlDatabase& db, QString* error)
{
    const std::optional<std::vector<QuickSaleButtonProduct>> products = loadQuickSaleProducts(db, error);
    // A failed read leaves every button as it was.
    if (!products)
        return false;
    loadAll(*products);
    return true;
}

void QuickSaleGrid::setButton(const QuickSaleButtonProduct& product)
{
    // Numbers outside the grid are ignored silently, here and in clearButton, blankCaption and
    // clearPicture.
    if (QuickSaleButton* target = button(product.number))
        showButtonLook(target, quickSaleButtonLook(product, m_priceMode, m_defaultColour, pictureFolder()));
}

void QuickSaleGrid::clearButton(int number)
{
    if (QuickSaleButton* target = button(number))
        showButtonLook(target, quickSaleEmptyLook(m_defaultColour));
}

void QuickSaleGrid::blankCaption(int number)
{
    if (QuickSaleButton* target = button(number))
        target->setCaption(QString());
}

void QuickSaleGrid::clearPicture(int number)
{
    if (QuickSaleButton* target = button(number)) {
        // The wanted path is cleared too, so a read still pending for the old picture cannot bring
        // it back.
        m_picturePaths[buttonIndex(number)].clear();
        target->clearPicture();
    }
}

void QuickSaleGrid::relabelAll(const std::vector<QuickSaleButtonProduct>& products, QuickSalePriceMode mode)
{
    // The mode is stored before the table is built, so later loads and setButton use it.
    m_priceMode = mode;
    const QuickSaleButtonTable table = quickSaleButtonTable(products);
    for (QuickSaleButton* button : m_buttons) {
        // Buttons without a product keep whatever caption they already show.
        if (const std::optional<QuickSaleButtonProduct>& product = table[buttonIndex(button->number())])
            button->setCaption(quickSaleCaption(*product, mode));
    }
}

bool QuickSaleGrid::relabel(const QSqlDatabase& db, QuickSalePriceMode mode, QString* error)
{
    // The mode holds for later loads even when this read fails.
    m_priceMode = mode;
    const std::optional<std::vector<QuickSaleButtonProduct>> products = loadQuickSaleProducts(db, error);
    if (!products)
        return false;
    relabelAll(*products, mode);
    return true;
}

} // namespace karven
