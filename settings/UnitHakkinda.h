#pragma once

#include "platform/ui/ToolWindow.h"

class QLabel;
class QPushButton;

namespace karven {

class ClickLabel;
struct QuickSalePageSettings;

// The about window: thanks, the supplier's contact block and three tiles that open the links kept in the
// settings row (remote support, messaging, reviews) in the desktop's browser. The main window stays
// disabled while it is open.
class TFormHakkinda : public ToolWindow
{
    Q_OBJECT

public:
    static TFormHakkinda* open(QWidget* mainWindow);

    void Image1Click();
    void Image2Click();
    void Image3Click();
    void OKButtonClick();

private:
    friend class ToolWindow;
    explicit TFormHakkinda(QWidget* mainWindow);
    void addTile(int index, const QString& panel, const QString& button, const QString& image, const QString& caption,
                 const QColor& colour, void (TFormHakkinda::*handler)());
    // Opens the link kept in this field of the settings row.
    void openLink(QString QuickSalePageSettings::*field);

    QPushButton* OKButton = nullptr;
};

} // namespace karven
